// zylr3d-intersect: intersects two triangle meshes and reports the curves where they meet.
// Exit status: 0 done; 1 a mesh could not be read or used; 2 bad command line; 3 the intersection
// failed (the message says why); 4 the curves could not be written.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZYLR3DDiagnostics.h"
#include "intersect.h"
#include "mesh.h"
#include "report.h"
#include "transform.h"

namespace {

using namespace zylr3d_tool;

// The exit statuses, the 50,000 triangles per thread and the option names are written out again in
// the code below, so a change to one needs the other.
const char kUsage[] =
    "usage: zylr3d-intersect [A B] [-o curves.obj] [--threads N] [--json] [--allow-open]\n"
    "  A B           meshes to intersect (OFF, OBJ, STL, PLY); without them, the built-in bunny\n"
    "                against a rotated and shifted copy of itself\n"
    "  -o FILE       write the intersection curves to FILE as OBJ polylines\n"
    "  --threads N   threads to use (default: one per 50,000 triangles, at most the number of processors)\n"
    "  --json        print the report as JSON\n"
    "  --allow-open  accept meshes with boundary edges\n"
    "exit status: 0 done, 1 unusable input, 2 bad command line, 3 intersection failed, 4 output not written\n";

struct Arguments {
  std::vector<std::string> meshes;
  std::string output;
  // 0 means not given, which ParseThreads never produces; main then picks a number from the mesh
  // sizes.
  unsigned threads = 0;
  bool json = false;
  bool allowOpen = false;
};

// Returns the exit status 2 so that main can return the call directly.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "zylr3d-intersect: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Library diagnostics are collected, then reported as a failure of the run.
struct Diagnostics {
  // Guards lines while the sink is installed, so that it may be called from several threads at
  // once.
  std::mutex mutex;
  std::vector<std::string> lines;
};

void CollectDiagnostic(const char* line, void* context) {
  Diagnostics* diagnostics = static_cast<Diagnostics*>(context);
  std::lock_guard<std::mutex> lock(diagnostics->mutex);
  // Stops at 100 lines to bound memory and output, so the count main prints is at most 100.
  if (diagnostics->lines.size() < 100) {
    diagnostics->lines.emplace_back(line);
  }
}

bool ParseThreads(const char* text, unsigned* threads) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // The end tests refuse text without digits and trailing text such as "4x". Numbers too big for
  // long come back from strtol as its limits, which the range test refuses.
  if (end == text || *end != '\0' || value < 1 || value > 256) {
    return false;
  }
  *threads = static_cast<unsigned>(value);
  return true;
}

// Prints its own errors, so the caller only has to return the exit status. Notes are appended only
// when the mesh is accepted, the reader's before those of the check.
bool LoadAndCheck(const std::string& path, bool allowOpen, Mesh* mesh, std::vector<std::string>* notes) {
  std::string error;
  if (!ReadMesh(path, mesh, &error)) {
    std::fprintf(stderr, "zylr3d-intersect: %s\n", error.c_str());
    return false;
  }
  const MeshReport report = CheckMesh(*mesh, allowOpen);
  // Printed before ok is tested, so that the user sees all the reported errors at once.
  for (const std::string& e : report.errors) {
    std::fprintf(stderr, "zylr3d-intersect: %s\n", e.c_str());
  }
  if (!report.ok) {
    return false;
  }
  notes->insert(notes->end(), mesh->notes.begin(), mesh->notes.end());
  notes->insert(notes->end(), report.notes.begin(), report.notes.end());
  return true;
}

}  // namespace

// Runs in a fixed order: options, meshes, intersection, curve file, report. Only the report and
// the help text go to stdout; errors and progress go to stderr, so the JSON can be piped.
int main(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "-o") {
      if (i + 1 >= argc) {
        return UsageError("-o needs a file name");
      }
      args.output = argv[++i];
    } else if (arg == "--threads") {
      // The bounds test comes first so that a missing value is never read. i moves on only once
      // the number is accepted.
      if (i + 1 >= argc || !ParseThreads(argv[i + 1], &args.threads)) {
        return UsageError("--threads needs a number from 1 to 256");
      }
      ++i;
    } else if (arg == "--json") {
      args.json = true;
    } else if (arg == "--allow-open") {
      args.allowOpen = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else {
      // A lone "-" lands here too, as a mesh name. A file whose name starts with a dash has to be
      // given with a folder, as in "./-a.stl".
      args.meshes.push_back(arg);
    }
  }
  if (args.meshes.size() != 0 && args.meshes.size() != 2) {
    return UsageError("give two meshes, or none for the built-in pair");
  }
  Diagnostics diagnostics;
  ZYLR3DSetDiagnosticSink(&CollectDiagnostic, &diagnostics);

  Mesh a, b;
  RunDescription run;
  if (args.meshes.empty()) {
    std::pair<Mesh, Mesh> pair = DefaultPair();
    a = std::move(pair.first);
    b = std::move(pair.second);
    // A note on the built-in mesh counts as a failure, whereas notes on meshes from files go into
    // the report.
    if (!a.notes.empty() || a.triangles.empty()) {
      std::fprintf(stderr, "zylr3d-intersect: the built-in mesh could not be read\n");
      return 1;
    }
  } else {
    // A is loaded first, so its notes precede those of B, and B is not read when A fails.
    if (!LoadAndCheck(args.meshes[0], args.allowOpen, &a, &run.notes) ||
        !LoadAndCheck(args.meshes[1], args.allowOpen, &b, &run.notes)) {
      return 1;
    }
  }
  if (args.threads == 0) {
    // Small meshes gain nothing from many threads (starting them costs more than they save).
    const size_t wanted = (a.triangles.size() + b.triangles.size()) / 50000 + 1;
    // hardware_concurrency returns 0 when the number is unknown; max turns that into 1.
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    // 120,000 + 40,000 triangles give 160000 / 50000 + 1 = 4 threads, or 2 on a machine with two
    // processors. A number given with --threads skips this and is not limited by the processors.
    args.threads = static_cast<unsigned>(std::min<size_t>({wanted, processors, 256}));
  }
  run.nameA = a.name;
  run.nameB = b.name;
  run.pointsA = a.points.size();
  run.pointsB = b.points.size();

  ProgressLine progress(stderr, isatty(STDERR_FILENO) == 1);
  IntersectOptions options;
  options.threads = args.threads;
  options.progress = [&](const char* stage, double done) { progress.Update(stage, done); };
  IntersectionResult result;
  std::string error;
  // The reported time covers the intersection alone, without reading, checking or writing, and a
  // steady clock is immune to changes of the system time.
  const auto start = std::chrono::steady_clock::now();
  const bool ok = IntersectMeshes(a, b, options, &result, &error);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  progress.Clear();
  // The sink is removed before lines is read below without the lock.
  ZYLR3DSetDiagnosticSink(nullptr, nullptr);
  if (!ok) {
    std::fprintf(stderr, "zylr3d-intersect: intersection failed: %s\n", error.c_str());
    return 3;
  }
  // Even when IntersectMeshes returned true, one collected diagnostic makes the run fail, before
  // curves or a report are written.
  if (!diagnostics.lines.empty()) {
    std::fprintf(stderr, "zylr3d-intersect: intersection failed: the predicates library reported %zu inconsistenc%s:\n",
                 diagnostics.lines.size(), diagnostics.lines.size() == 1 ? "y" : "ies");
    for (const std::string& line : diagnostics.lines) {
      std::fprintf(stderr, "  %s\n", line.c_str());
    }
    return 3;
  }
  if (!args.output.empty()) {
    if (!WriteCurvesObj(args.output, CurvesForOutput(result), &error)) {
      std::fprintf(stderr, "zylr3d-intersect: %s\n", error.c_str());
      return 4;
    }
    // Set only after the write succeeded, so the report cannot name a file that was not written.
    run.output = args.output;
  }
  const std::string report = args.json ? JsonReport(run, result) : TextReport(run, result);
  std::fputs(report.c_str(), stdout);
  // Flushing here brings out a write error, such as a full disk, while it can still change the
  // exit status.
  return std::fflush(stdout) == 0 ? 0 : 4;
}
