// The intersection tool against CGAL's Polygon_mesh_processing::surface_intersection (exact predicates,
// exact constructions) on the same pairs in one run: times and their ratio, vertex and polyline counts
// side by side, the exact object's share of the calls, and the tool's time at several thread counts.
//
//   zylr3d_intersect_bench [--pairs rotated,shifted,sphere,large,coincident] [--threads 1,2,4,8] [--repeat 3]
//                          [--no-cgal] [--large-levels 4] [--stages]
//
// --stages prints, for each pair, the time of every stage of the tool at each thread count (the run
// with the median total) and each stage's speed-up over the first thread count.
// Times are medians of the repeats (wall clock): CGAL's call alone (its meshes built before), the
// tool's whole run (its meshes prepared inside). The machine may be shared, so pin the run (taskset,
// scripts/bench-intersect.sh) and read ratios within one run; a reference loop without memory traffic
// shows how much parallelism the machine gave at the time. Every thread count must give the same
// vertices and segments, or the run stops.
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZYLR3DPredicates2Imp2Inter.h"
#include "intersect.h"
#include "mesh.h"
#include "report.h"
#include "transform.h"

namespace {

using namespace zylr3d_tool;
using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;
using Clock = std::chrono::steady_clock;

struct Pair {
  std::string name;
  Mesh a;
  Mesh b;
};

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    if (!part.empty()) {
      parts.push_back(part);
    }
  }
  return parts;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

Pair MakePair(const std::string& name, int largeLevels) {
  const Mesh bunny = EmbeddedBunny();
  const std::array<double, 3> centre = BoxCentre(bunny);
  const std::array<double, 3> d = BoxDiagonal(bunny);
  if (name == "rotated") {
    return {name, bunny, Rotated(bunny, {0.3, 1.0, 0.2}, 15.0, centre, "bunny rotated by 15 degrees")};
  }
  if (name == "shifted") {
    return {name, bunny,
            Shifted(bunny, {1e-9 * d[0], 1e-9 * d[1], 1e-9 * d[2]}, "bunny shifted by 1e-9 of its diagonal")};
  }
  if (name == "sphere") {
    const double radius = 0.3 * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return {name, bunny, Icosphere(5, centre, radius, "sphere (20480 triangles)")};
  }
  if (name == "coincident") {
    return {name, bunny, Shifted(bunny, {0, 0, 0}, "the same bunny")};
  }
  if (name == "large") {
    const Mesh fine = LoopSubdivided(bunny, largeLevels, "bunny, Loop-subdivided");
    return {name, fine, Rotated(fine, {0.3, 1.0, 0.2}, 15.0, BoxCentre(fine), "the same rotated by 15 degrees")};
  }
  std::fprintf(stderr, "unknown pair %s\n", name.c_str());
  std::exit(2);
}

SurfaceMesh ToSurfaceMesh(const Mesh& mesh) {
  SurfaceMesh out;
  std::vector<SurfaceMesh::Vertex_index> vertices;
  vertices.reserve(mesh.points.size());
  for (const auto& p : mesh.points) {
    vertices.push_back(out.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
  }
  for (const auto& t : mesh.triangles) {
    if (out.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]) == SurfaceMesh::null_face()) {
      std::fprintf(stderr, "CGAL: cannot add a face of %s\n", mesh.name.c_str());
      std::exit(1);
    }
  }
  return out;
}

struct CgalCounts {
  size_t vertices = 0;
  size_t polylines = 0;
  size_t closed = 0;
};

CgalCounts RunCgal(const SurfaceMesh& a, const SurfaceMesh& b, double* seconds) {
  std::vector<std::vector<Kernel::Point_3>> polylines;
  const auto start = Clock::now();
  PMP::surface_intersection(a, b, std::back_inserter(polylines));
  *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  CgalCounts counts;
  std::set<Kernel::Point_3> points;
  for (const auto& line : polylines) {
    points.insert(line.begin(), line.end());
    counts.closed += line.size() > 1 && line.front() == line.back() ? 1 : 0;
  }
  counts.vertices = points.size();
  counts.polylines = polylines.size();
  return counts;
}

// What the machine gives in parallel at the moment: the same amount of work per thread (orientation
// signs of points that stay in the cache, no memory traffic), timed on 1 and on `threads` threads; the
// speed-up is threads * t1 / tN (threads when every thread has a core of its own).
double ParallelReference(unsigned threads) {
  auto work = [](unsigned seed, double* sink) {
    ZYLIR3DPredicates2* filter = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
    double p[16][3];
    uint64_t x = 0x9e3779b97f4a7c15ull * (seed + 1);
    for (auto& q : p) {
      for (double& c : q) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        c = static_cast<double>(x >> 11) / 9007199254740992.0;
      }
    }
    int sum = 0;
    for (int round = 0; round < 400000; ++round) {
      sum += filter->SignOfOrientation3D(p[round & 15], p[(round + 3) & 15], p[(round + 7) & 15], p[(round + 12) & 15]);
    }
    *sink = sum;
    delete filter;
  };
  auto timed = [&](unsigned n) {
    std::vector<double> sinks(n);
    const auto start = Clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t) {
      pool.emplace_back(work, t, &sinks[t]);
    }
    for (std::thread& t : pool) {
      t.join();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  const double one = std::min(timed(1), timed(1));
  const double many = std::min(timed(threads), timed(threads));
  return threads * one / many;
}

bool RunTool(const Pair& pair, unsigned threads, IntersectionResult* result, double* seconds) {
  IntersectOptions options;
  options.threads = threads;
  std::string error;
  const auto start = Clock::now();
  const bool ok = IntersectMeshes(pair.a, pair.b, options, result, &error);
  *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", pair.name.c_str(), error.c_str());
  }
  return ok;
}

// Stage times (ms) by thread count, with each stage's speed-up over the first thread count.
void PrintStages(const std::string& pair, const std::vector<unsigned>& threads,
                 std::map<unsigned, std::vector<StageReport>>& byThreads) {
  std::printf("  stages of %s, ms (speed-up over %u thread%s):\n", pair.c_str(), threads.front(),
              threads.front() == 1 ? "" : "s");
  const std::vector<StageReport>& first = byThreads[threads.front()];
  for (size_t k = 0; k < first.size(); ++k) {
    std::printf("  %-20s", first[k].name.c_str());
    for (unsigned t : threads) {
      const std::vector<StageReport>& run = byThreads[t];
      const double ms = k < run.size() ? run[k].seconds * 1e3 : 0.0;
      std::printf(" | %u: %9.2f (%5.2f)", t, ms, ms > 0 ? first[k].seconds * 1e3 / ms : 0.0);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> pairs = {"rotated", "shifted", "sphere", "large"};
  std::vector<unsigned> threads = {1, 2, 4, 8};
  int repeat = 3;
  bool cgal = true;
  int largeLevels = 4;
  bool stages = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--pairs" && i + 1 < argc) {
      pairs = Split(argv[++i]);
    } else if (arg == "--threads" && i + 1 < argc) {
      threads.clear();
      for (const std::string& t : Split(argv[++i])) {
        threads.push_back(static_cast<unsigned>(std::stoul(t)));
      }
    } else if (arg == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--no-cgal") {
      cgal = false;
    } else if (arg == "--stages") {
      stages = true;
    } else if (arg == "--large-levels" && i + 1 < argc) {
      largeLevels = std::atoi(argv[++i]);
    } else {
      std::fprintf(
          stderr,
          "usage: %s [--pairs a,b] [--threads 1,2,4,8] [--repeat N] [--no-cgal] [--large-levels L] [--stages]\n",
          argv[0]);
      return 2;
    }
  }
  for (unsigned t : threads) {
    if (t > 1) {
      std::printf("reference loop (no memory traffic): speed-up %.2f on %u threads\n", ParallelReference(t), t);
    }
  }
  std::printf(
      "| pair | triangles A + B | tool 1 thread ms | CGAL ms | CGAL / tool | vertices tool / CGAL | "
      "polylines tool / CGAL (closed) | exact calls / filter calls | handed over |");
  for (unsigned t : threads) {
    std::printf(" %u thr ms (speed-up) |", t);
  }
  std::printf("\n|---|---|---|---|---|---|---|---|---|");
  for (size_t k = 0; k < threads.size(); ++k) {
    std::printf("---|");
  }
  std::printf("\n");
  for (const std::string& name : pairs) {
    const Pair pair = MakePair(name, largeLevels);
    // The tool, one thread, repeated; then each thread count.
    std::vector<double> times;
    IntersectionResult result;
    for (int r = 0; r < repeat; ++r) {
      double s = 0;
      if (!RunTool(pair, 1, &result, &s)) {
        return 1;
      }
      times.push_back(s);
    }
    const double one = Median(times);
    uint64_t filterCalls = 0, exactCalls = 0, handOvers = 0;
    for (const StageReport& stage : result.stages) {
      filterCalls += stage.filterCalls;
      exactCalls += stage.exactCalls;
      handOvers += stage.handOvers;
    }
    const PolylineCounts lines = CountPolylines(result);
    std::map<unsigned, double> byThreads;
    std::map<unsigned, std::vector<StageReport>> stagesByThreads;
    for (unsigned t : threads) {
      std::vector<double> ts;
      std::vector<std::pair<double, std::vector<StageReport>>> runs;
      for (int r = 0; r < repeat; ++r) {
        IntersectionResult other;
        double s = 0;
        if (!RunTool(pair, t, &other, &s)) {
          return 1;
        }
        if (other.vertices.size() != result.vertices.size() || other.segments != result.segments) {
          std::fprintf(stderr, "%s: %u threads gave another result\n", name.c_str(), t);
          return 1;
        }
        ts.push_back(s);
        runs.emplace_back(s, other.stages);
      }
      byThreads[t] = Median(ts);
      std::sort(runs.begin(), runs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      stagesByThreads[t] = runs[runs.size() / 2].second;
    }
    CgalCounts counts;
    double cgalTime = 0;
    if (cgal) {
      const SurfaceMesh a = ToSurfaceMesh(pair.a), b = ToSurfaceMesh(pair.b);
      std::vector<double> cs;
      for (int r = 0; r < repeat; ++r) {
        double s = 0;
        counts = RunCgal(a, b, &s);
        cs.push_back(s);
      }
      cgalTime = Median(cs);
    }
    std::printf("| %s | %zu + %zu | %.2f | %s | %s | %zu / %s | %zu (%llu) / %s | %llu / %llu (%.3g%%) | %llu |",
                name.c_str(), pair.a.triangles.size(), pair.b.triangles.size(), one * 1e3,
                cgal ? std::to_string(cgalTime * 1e3).c_str() : "-",
                cgal ? std::to_string(cgalTime / one).c_str() : "-", result.vertices.size(),
                cgal ? std::to_string(counts.vertices).c_str() : "-", result.polylines.size(),
                static_cast<unsigned long long>(lines.closed),
                cgal ? (std::to_string(counts.polylines) + " (" + std::to_string(counts.closed) + ")").c_str() : "-",
                static_cast<unsigned long long>(exactCalls), static_cast<unsigned long long>(filterCalls),
                filterCalls == 0 ? 0.0 : 100.0 * static_cast<double>(exactCalls) / static_cast<double>(filterCalls),
                static_cast<unsigned long long>(handOvers));
    for (unsigned t : threads) {
      std::printf(" %.2f (%.2f) |", byThreads[t] * 1e3, byThreads[threads.front()] / byThreads[t]);
    }
    std::printf("\n");
    if (stages) {
      PrintStages(name, threads, stagesByThreads);
    }
    std::fflush(stdout);
  }
  return 0;
}
