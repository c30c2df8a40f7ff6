// The diagnostic stream: insertions build one line per thread, the separate "\n" hands it whole to the
// sink (the caller's, or standard error), byte for byte; lines written by two threads at once arrive
// whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/output.h"
#include "public/ZYLR3DDiagnostics.h"
#include "support/diagnostics_capture.h"

TEST(DiagnosticLines, CapturedByteForByte) {
  struct Row {
    std::vector<std::string> texts;  // inserted one by one; "#n" inserts the integer n
    // Expected lines without their terminator; text never followed by a separate "\n" leaves this
    // empty.
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {{"ZYLR3DPredicates2FromIntervalCoordinates::GetInterval3DCoords : error !!!", "\n"},
       {"ZYLR3DPredicates2FromIntervalCoordinates::GetInterval3DCoords : error !!!"}},
      {{"ZYLR3DPredicates2FromRationalCoordinates::X  : bad type ", "#-7", " and ", "#2147483647", "\n"},
       {"ZYLR3DPredicates2FromRationalCoordinates::X  : bad type -7 and 2147483647"}},
      {{"a", "\n", "b", "#-2147483648", "\n"}, {"a", "b-2147483648"}},
      {{"\n"}, {""}},
      {{"no end of line yet"}, {}},
      {{"x\n", "\n"}, {"x\n"}},  // only a separate "\n" ends a line
  };
  for (const Row& r : rows) {
    std::vector<std::string> got;
    {
      DiagnosticsCapture capture;
      for (const std::string& t : r.texts) {
        // A lone "#" is too short to be a number and is inserted as text; "#-7" drops its first
        // character and inserts the integer -7.
        if (t.size() > 1 && t[0] == '#') {
          ZYLHRTOutput::GetOut() << static_cast<int32_t>(std::stoll(t.substr(1)));
        } else {
          ZYLHRTOutput::GetOut() << t.c_str();
        }
      }
      // Taken before the closing "\n" below, so a row with unfinished text compares as having no
      // line; without that "\n" the leftover would open the next row's first line.
      got = capture.Lines();
      ZYLHRTOutput::GetOut() << "\n";  // ends an unfinished row inside the capture
    }
    EXPECT_EQ(got, r.lines);
  }
  DiagnosticsCapture capture;
  ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::CompareLVOnEdge : error");
  // The cast selects the C string insertion; a null pointer adds no text, so the line comes out
  // empty.
  ZYLHRTOutput::GetOut() << static_cast<const char*>(nullptr) << "\n";
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"ZYLR3DPredicates2FromIntervalCoordinates::CompareLVOnEdge : error", ""}));
}

TEST(DiagnosticLines, StandardErrorByDefault) {
  // Anything still buffered must reach the real standard error before descriptor 2 is redirected.
  std::fflush(stderr);
  FILE* tmp = std::tmpfile();
  ASSERT_NE(tmp, nullptr);
  // Keeps the original descriptor, which is put back before the final check so that a failure
  // message does not land in the temporary file.
  const int saved = ::dup(2);
  ::dup2(::fileno(tmp), 2);
  ZYLR3DSetDiagnosticSink(nullptr, nullptr);
  ZYLWriteDiagnostic("first line !!!");
  ZYLHRTOutput::GetOut() << "second " << 12 << "\n";
  {
    DiagnosticsCapture capture;  // redirected while it lives
    ZYLWriteDiagnostic("captured");
    EXPECT_EQ(capture.Lines().size(), 1u);
  }
  ZYLWriteDiagnostic("third");  // back to standard error
  ::dup2(saved, 2);
  ::close(saved);
  // Descriptor 2 shared this file's offset, which now stands after the last line written, so
  // reading must restart at the beginning.
  std::rewind(tmp);
  char buf[256] = {0};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, tmp);
  std::fclose(tmp);
  EXPECT_EQ(std::string(buf, n), "first line !!!\nsecond 12\nthird\n");
}

TEST(DiagnosticLines, TwoThreadsWriteWholeLines) {
  constexpr int kLines = 2000;
  DiagnosticsCapture capture;
  auto writer = [](const char* name) {
    for (int i = 0; i < kLines; ++i) {
      ZYLHRTOutput::GetOut() << name << "::Op : line " << i << " of " << kLines << " !!!"
                             << "\n";
    }
  };
  std::thread t1(writer, "First");
  std::thread t2(writer, "Second");
  t1.join();
  t2.join();
  ASSERT_EQ(capture.Lines().size(), static_cast<size_t>(2 * kLines));
  // The next line number expected from each thread: the two may interleave freely, but each one's
  // own lines must arrive in order.
  int next[2] = {0, 0};
  for (const std::string& line : capture.Lines()) {
    // A prefix test; any other line is taken as the second thread's, and a mangled one then fails
    // the full comparison.
    const int who = line.rfind("First", 0) == 0 ? 0 : 1;
    const std::string expected = std::string(who == 0 ? "First" : "Second") + "::Op : line " +
                                 std::to_string(next[who]) + " of " + std::to_string(kLines) + " !!!";
    ASSERT_EQ(line, expected);
    ++next[who];
  }
  EXPECT_EQ(next[0], kLines);
  EXPECT_EQ(next[1], kLines);
}

namespace {
struct Reentrant {
  std::vector<std::string> lines;
  // Counts sink calls and is never lowered, so only the first line gets an echo.
  int depth = 0;
};
void ReentrantSink(const char* line, void* context) {
  auto* r = static_cast<Reentrant*>(context);
  r->lines.emplace_back(line);
  // The increment happens before the nested write, so the inner call sees 1 and the recursion
  // stops there.
  if (r->depth++ == 0) {
    ZYLHRTOutput::GetOut() << "echo of " << line << "\n";  // a line written from inside the sink
  }
}
}  // namespace

TEST(DiagnosticLines, SinkMayWriteDiagnosticsItself) {
  Reentrant r;
  ZYLR3DSetDiagnosticSink(&ReentrantSink, &r);
  ZYLHRTOutput::GetOut() << "half ";
  ZYLHRTOutput::GetOut() << "line"
                         << "\n";
  // The sink holds a pointer to the local r, so it must be removed before r goes out of scope.
  ZYLR3DSetDiagnosticSink(nullptr, nullptr);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"half line", "echo of half line"}));
}
