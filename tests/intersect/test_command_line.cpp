// The command line as a user runs it: the default pair, the report (text and JSON), the curves file, and
// every kind of bad input: a clear message, a non-zero exit, no crash, and no half-written output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report.h"

namespace {

// The -1 default cannot come out of RunTool: exit statuses lie in 0 to 255, and deaths by signal
// come out above 128.
struct Outcome {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string, just as an empty file does, so a comparison
// with known contents also fails when the file has vanished.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Folder {
 public:
  Folder() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/zylr3d-cli-XXXXXX";
    path_ = mkdtemp(name) != nullptr ? name : "";
  }
  ~Folder() {
    // An empty path_ means that no folder was made, so there is nothing to remove.
    if (!path_.empty()) {
      const std::string command = "rm -rf '" + path_ + "'";
      (void)std::system(command.c_str());
    }
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is handed to a child process. An existing file of that name is replaced.
    std::ofstream(File(name), std::ios::binary) << text;
    return File(name);
  }

 private:
  std::string path_;
};

// Runs the tool in a child process with its two output streams sent to files, waits for it, then
// reads the files back. The files are truncated at each start, so one folder serves several runs
// in turn, but not at once; tests must not use stdout.txt or stderr.txt for their own files.
Outcome RunTool(const std::vector<std::string>& args, const Folder& folder) {
  Outcome outcome;
  const std::string outPath = folder.File("stdout.txt"), errPath = folder.File("stderr.txt");
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptors 1 and 2 survive execv, so what the tool prints lands in the files. Standard
    // error is then a regular file, which is why no progress line is expected.
    dup2(out, 1);
    dup2(err, 2);
    // A cross build runs the tool through the emulator that runs the tests (its words joined by '|').
    std::vector<std::string> words;
    const std::string emulator = ZYLR3D_TOOL_EMULATOR;
    // For "a|b" the first pass finds the bar at 1, takes "a" and goes on at 2; the second finds no
    // bar, min turns npos into the size 3, "b" is taken, and start = 4 ends the loop. With no
    // emulator the loop adds no word and the tool itself becomes argv[0].
    for (size_t start = 0; start < emulator.size();) {
      const size_t bar = std::min(emulator.find('|', start), emulator.size());
      words.push_back(emulator.substr(start, bar - start));
      start = bar + 1;
    }
    words.push_back(ZYLR3D_INTERSECT_TOOL);
    words.insert(words.end(), args.begin(), args.end());
    // The pointers refer to the characters inside words, so they are collected only after the last
    // insertion; a later one could move the strings.
    std::vector<char*> argv;
    for (std::string& w : words) {
      argv.push_back(&w[0]);
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. 127 matches no status the tests expect, and _exit leaves
    // without running the exit handlers or flushing the stream buffers copied from the test
    // process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A tool killed by signal 11 gives 139, so a crash cannot pass for one of the statuses 0 to 4
  // that the tests expect.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = Slurp(outPath);
  outcome.err = Slurp(errPath);
  return outcome;
}

const char kTetrahedron[] = "OFF\n4 4 0\n0 0 0\n4 0 0\n0 4 0\n0 0 4\n3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n";
// The base lies at z = -1 and the tip, at z = 1, is inside the other tetrahedron (1.25 + 1.25 + 1
// = 3.5, below 4). Only the face on z = 0 is pierced, by the three edges to the tip, each at its
// midpoint: (1, 1, -1) to (1.25, 1.25, 1) gives (1.125, 1.125, 0).
const char kPiercing[] = "OFF\n4 4 0\n1 1 -1\n2 1 -1\n1 2 -1\n1.25 1.25 1\n3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n";

TEST(CommandLine, DefaultPairPrintsTheReport) {
  Folder folder;
  const Outcome run = RunTool({"--threads", "2"}, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* part : {"mesh A: bunny (built-in)", "candidate pairs:", "vertices:", "polylines:", "closed",
                           "broad phase", "narrow phase", "orders along edges", "orders in triangles", "total"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  EXPECT_TRUE(run.err.empty()) << run.err;  // not a terminal: no progress line
}

TEST(CommandLine, JsonReportAndCurvesFile) {
  Folder folder;
  const std::string a = folder.Write("a.off", kTetrahedron), b = folder.Write("b.off", kPiercing);
  const std::string curves = folder.File("curves.obj");
  const Outcome run = RunTool({a, b, "-o", curves, "--json", "--threads", "1"}, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.front(), '{');
  // The FE count depends on the argument order: edges of the second mesh pass through a face of
  // the first.
  for (const char* part : {"\"vertices\": {\"total\": 3", "\"FE\": 3", "\"closed\": 1", "\"stages\": [",
                           "\"filterCalls\"", "\"exactCalls\"", "\"handedOver\""}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  // Three points (rounded by the library: within 2^-40 of the exact ones), one closed polyline.
  std::istringstream obj(Slurp(curves));
  std::string line;
  std::vector<std::array<double, 3>> points;
  int lines = 0;
  while (std::getline(obj, line)) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    if (tag == "v") {
      std::array<double, 3> p;
      fields >> p[0] >> p[1] >> p[2];
      points.push_back(p);
    } else if (tag == "l") {
      ++lines;
      // OBJ indices start at 1, and a closed polyline repeats its first vertex at the end.
      EXPECT_EQ(line, "l 1 2 3 1");
    }
  }
  EXPECT_EQ(lines, 1);
  const std::array<double, 3> expected[] = {{1.125, 1.125, 0}, {1.625, 1.125, 0}, {1.125, 1.625, 0}};
  // The expected points are 0.5 or more apart, so with exactly three points read, finding each
  // expected one makes the match one to one, whatever order the file has them in.
  ASSERT_EQ(points.size(), 3u);
  for (const auto& e : expected) {
    bool near = false;
    for (const auto& p : points) {
      near =
          near || (std::fabs(p[0] - e[0]) < 1e-11 && std::fabs(p[1] - e[1]) < 1e-11 && std::fabs(p[2] - e[2]) < 1e-11);
    }
    EXPECT_TRUE(near) << e[0] << " " << e[1] << " " << e[2];
  }
}

TEST(CommandLine, BadInputsExitWithAMessage) {
  Folder folder;
  const std::string good = folder.Write("good.off", kTetrahedron);
  const struct {
    const char* name;
    const char* text;  // null: the file does not exist
    const char* message;
    // clang-format off
  } cases[] = {
      {"missing.off", nullptr, "missing.off"},
      {"truncated.off", "OFF\n4 4 0\n0 0 0\n4 0 0\n", "truncated.off"},
      {"garbage.off", "OFF\n4 4 0\n0 0 zero\n4 0 0\n0 4 0\n0 0 4\n3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n",
       "garbage.off"},
      {"nan.off", "OFF\n4 4 0\n0 0 nan\n4 0 0\n0 4 0\n0 0 4\n3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n", "nan.off"},
      {"flat.off", "OFF\n4 4 0\n0 0 0\n4 0 0\n8 0 0\n0 0 4\n3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n", "zero-area"},
      {"range.off", "OFF\n4 4 0\n0 0 0\n4 0 0\n0 4 0\n0 0 4\n3 0 2 1\n3 0 1 7\n3 1 2 3\n3 2 0 3\n", "range"},
      {"open.off", "OFF\n4 3 0\n0 0 0\n4 0 0\n0 4 0\n0 0 4\n3 0 2 1\n3 0 1 3\n3 1 2 3\n", "open"},
      {"fin.off",
       "OFF\n5 5 0\n0 0 0\n4 0 0\n0 4 0\n0 0 4\n1 -3 1\n3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n3 0 1 4\n",
       "non-manifold"},
      {"empty.off", "", "empty.off"},
  };
  // clang-format on
  const std::string sentinel = folder.Write("keep.obj", "previous contents\n");
  // The good mesh comes first and the bad one second, with the output path naming a file that
  // already has contents: a rejected input must leave that file untouched and standard output
  // empty.
  for (const auto& c : cases) {
    const std::string path = c.text != nullptr ? folder.Write(c.name, c.text) : folder.File(c.name);
    const Outcome run = RunTool({good, path, "-o", sentinel}, folder);
    EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.name;
    EXPECT_EQ(Slurp(sentinel), "previous contents\n") << c.name;
  }
  // An open mesh is accepted when asked for.
  const Outcome open = RunTool({good, folder.File("open.off"), "--allow-open"}, folder);
  // The loop left open.off in the folder; the same file that gave status 1 above is now accepted.
  EXPECT_EQ(open.status, 0) << open.err;
}

TEST(CommandLine, UsageErrors) {
  Folder folder;
  const std::string good = folder.Write("good.off", kTetrahedron);
  // good.off is a valid mesh, so status 2 for one or three paths comes from their number and not
  // from reading them.
  const std::vector<std::vector<std::string>> cases = {
      {good}, {good, good, good}, {"--threads", "0"}, {"--threads", "many"}, {"--threads"}, {"-o"}, {"--frobnicate"}};
  for (const auto& args : cases) {
    const Outcome run = RunTool(args, folder);
    EXPECT_EQ(run.status, 2) << args[0] << ": " << run.err;
    EXPECT_NE(run.err.find("usage: zylr3d-intersect"), std::string::npos) << run.err;
  }
  // Help that was asked for goes to standard output with status 0; the same usage text after an
  // error goes to standard error.
  const Outcome help = RunTool({"--help"}, folder);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: zylr3d-intersect"), std::string::npos);
}

TEST(CommandLine, OutputThatCannotBeWritten) {
  Folder folder;
  const std::string a = folder.Write("a.off", kTetrahedron), b = folder.Write("b.off", kPiercing);
  const Outcome run = RunTool({a, b, "-o", folder.File("no/such/folder/curves.obj")}, folder);
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_NE(run.err.find("curves.obj"), std::string::npos) << run.err;
  struct stat info;
  // The first missing folder must still be missing: the tool reports the path and does not create
  // folders for it.
  EXPECT_NE(stat(folder.File("no").c_str(), &info), 0);
}

// Curves crossing inside a triangle (the second mesh crosses itself): the intersection fails, and an
// existing output file is left as it was.
TEST(CommandLine, FailedIntersectionLeavesTheOutputAlone) {
  Folder folder;
  const std::string slab = folder.Write(
      "slab.off",
      "OFF\n8 12 0\n0 0 0\n10 0 0\n0 10 0\n10 10 0\n0 0 1\n10 0 1\n0 10 1\n10 10 1\n"
      "3 0 2 1\n3 1 2 3\n3 4 5 6\n3 5 7 6\n3 0 1 4\n3 1 5 4\n3 2 6 3\n3 3 6 7\n3 0 4 2\n3 2 4 6\n3 1 3 5\n3 3 7 5\n");
  // Two tetrahedra with bases at z = 0.5, inside the slab, and tips at z = 3, above its top at z =
  // 1. A fifth of the way up, one has a side along y = 2.2 from x = 2.7 to 8.3, the other a side
  // along x = 4.2 from y = 1.7 to 7.3; they cross at (4.2, 2.2), inside a top triangle.
  const std::string crossing =
      folder.Write("crossing.off",
                   "OFF\n8 8 0\n2 2 0.5\n9 2 0.5\n5.5 4 0.5\n5.5 3 3\n4 1 0.5\n4 8 0.5\n6 4.5 0.5\n5 4.5 3\n"
                   "3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n3 4 5 6\n3 4 7 5\n3 5 7 6\n3 6 7 4\n");
  const std::string sentinel = folder.Write("keep.obj", "previous contents\n");
  const Outcome run = RunTool({slab, crossing, "-o", sentinel}, folder);
  EXPECT_EQ(run.status, 3) << run.err << run.out;
  EXPECT_NE(run.err.find("intersects itself"), std::string::npos) << run.err;
  EXPECT_EQ(Slurp(sentinel), "previous contents\n");
}

}  // namespace

namespace {

// The progress line: nothing when standard error is not a terminal (the runs above check that the tool
// writes nothing there); on a terminal, written after the delay, rewritten in place, cleared at the end.
TEST(ProgressLine, OnlyOnATerminalAndAfterTheDelay) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&text, &size);
  ASSERT_NE(stream, nullptr);
  {
    // Each silent line has one reason to be silent: this one has no delay but no terminal, the
    // next has a terminal but a delay that cannot have passed.
    zylr3d_tool::ProgressLine quiet(stream, false, 0.0);
    quiet.Update("narrow phase", 0.5);
    quiet.Clear();
    zylr3d_tool::ProgressLine early(stream, true, 3600.0);
    early.Update("narrow phase", 0.5);
    early.Clear();
  }
  // text and size are up to date only after a flush or a close of the memory stream.
  std::fflush(stream);
  EXPECT_EQ(size, 0u);
  zylr3d_tool::ProgressLine shown(stream, true, 0.0);
  shown.Update("narrow phase", 0.5);
  EXPECT_TRUE(shown.Shown());
  shown.Update("vertices", 1.0);
  shown.Clear();
  // Closing settles text and size for the copy below; the buffer then belongs to the test, which
  // frees it.
  std::fclose(stream);
  const std::string written(text, size);
  std::free(text);
  EXPECT_NE(written.find("\rnarrow phase"), std::string::npos) << written;
  EXPECT_NE(written.find(" 50%"), std::string::npos) << written;
  EXPECT_NE(written.find("\rvertices"), std::string::npos) << written;
  EXPECT_EQ(written.back(), '\r');  // cleared: blanks, back to the start of the line
}

}  // namespace
