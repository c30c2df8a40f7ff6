// The null-area triangle test (operation 21): the documented cases with output, counters and messages,
// and the filter against the exact object and an independent GMP computation on the point families.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/diagnostics_capture.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {

constexpr int32_t kUntouched = 99;
const std::string kPointMessage =
    " ZYLR3DPredicates2FromRationalCoordinates::IsANullAreaTriangle : nul lmax length !!!";

struct Row {
  const char* name;
  Kind kind;
  double t[9];
  bool expected;
  int32_t longest;  // kUntouched when the output must not be written
  uint32_t intervalCalls;
  uint32_t rationalCalls;
  int messages;  // number of point messages
};

// clang-format off
const Row kRows[] = {
    {"proper triangle, filter alone", Kind::kFilter, {0, 0, 0, 1, 0, 0, 0, 1, 0}, false, kUntouched, 1, 0, 0},
    {"proper triangle, exact", Kind::kExact, {0, 0, 0, 1, 0, 0, 0, 1, 0}, false, kUntouched, 0, 1, 0},
    {"P2 between P0 and P1", Kind::kFilter, {0, 0, 0, 2, 0, 0, 1, 0, 0}, true, 2, 1, 1, 0},
    {"collinear through the cross product", Kind::kFilter, {0, 0, 0, 1, 1, 1, 3, 3, 3}, true, 1, 1, 1, 0},
    {"collinear through the cross product, exact", Kind::kExact, {0, 0, 0, 1, 1, 1, 3, 3, 3}, true, 1, 0, 1, 0},
    {"parallel to z: shortcut", Kind::kFilter, {1, 2, 0, 1, 2, 5, 1, 2, 7}, true, 1, 1, 1, 0},
    {"P0 between P1 and P2", Kind::kFilter, {0, 0, 0, 1, 0, 0, -1, 0, 0}, true, 0, 1, 1, 0},
    {"two equal longest edges: the first", Kind::kFilter, {0, 0, 0, 0, 0, 0, 1, 0, 0}, true, 0, 1, 1, 0},
    {"three equal points", Kind::kFilter, {4, 5, 6, 4, 5, 6, 4, 5, 6}, true, -1, 1, 1, 1},
    {"three equal points, exact", Kind::kExact, {4, 5, 6, 4, 5, 6, 4, 5, 6}, true, -1, 0, 1, 1},
    {"no exact object: collinear", Kind::kFilterWithoutExact, {0, 0, 0, 2, 0, 0, 1, 0, 0}, false, kUntouched, 1, 0, 0},
    {"no exact object: point", Kind::kFilterWithoutExact, {1, 1, 1, 1, 1, 1, 1, 1, 1}, false, kUntouched, 1, 0, 0},
    // Edge vectors rounded to double: P0 = (1, 0, 0) is off the line through P1 and P2, but 1e17 - 1 and
    // 2e17 - 1 round to 1e17 and 2e17, so the rounded edge vectors are parallel.
    {"parallel rounded differences", Kind::kFilter, {1, 0, 0, 1e17, 1e17, 0, 2e17, 2e17, 0}, true, 1, 1, 1, 0},
    {"not null, the intervals too wide", Kind::kFilter, {1, 1, 0, 1e17, 1e17, 0, 1e17 + 16, 1e17 + 16, 1}, false, kUntouched, 1, 1, 0},
    {"subnormal collinear", Kind::kFilter, {0, 0, 0, 0x1p-1074, 0x1p-1073, 0, 0x1p-1073, 0x1p-1072, 0}, true, 1, 1, 1, 0},
    {"subnormal proper", Kind::kFilter, {0, 0, 0, 0x1p-1074, 0, 0, 0, 0x1p-1074, 0}, false, kUntouched, 1, 1, 0},
    // Non-finite input: the exact object answers on undefined values (null, and a point when no length
    // compares unequal to zero).
    {"NaN coordinate", Kind::kFilter, {0, 0, 0, 1, NAN, 0, 0, 1, 0}, true, -1, 1, 1, 1},
    {"infinite coordinate", Kind::kFilter, {0, 0, 0, HUGE_VAL, 0, 0, 0, 1, 0}, true, -1, 1, 1, 1},
    // Finite points whose differences overflow a double: measured on the exact differences there.
    {"overflowing difference", Kind::kFilter, {-1e308, 0, 0, 1e308, 0, 0, 0, 1, 0}, false, kUntouched, 1, 1, 0},
    {"overflowing differences, a huge triangle", Kind::kFilter,
     {-0x1.6p+1023, 0, 0, 0x1.6p+1023, 0, 0, 0, 0x1.6p+1023, 0}, false, kUntouched, 1, 1, 0},
    {"overflowing differences, a huge triangle, exact", Kind::kExact,
     {-0x1.6p+1023, 0, 0, 0x1.6p+1023, 0, 0, 0, 0x1.6p+1023, 0}, false, kUntouched, 0, 1, 0},
    {"overflowing differences, collinear", Kind::kFilter, {-1e308, 0, 0, 1e308, 0, 0, 0, 0, 0}, true, 2, 1, 1, 0},
    {"overflowing differences, collinear, exact", Kind::kExact, {-DBL_MAX, -DBL_MAX, 0, DBL_MAX, DBL_MAX, 0, 0, 0, 0},
     true, 2, 0, 1, 0},
    // Only the third edge (P1 to P2) overflows: the filter leaves it to the exact object, which measures
    // all three edges with that one exact.
    {"only the edge P1 P2 overflows", Kind::kFilter, {0, 0, 0, -1e308, 1, 0, 1e308, -1, 0}, true, 0, 1, 1, 0},
    // One overflowing difference makes every edge vector exact. Taken exactly beside rounded ones, it
    // measured a figure that is neither: P2 off the line of P0 and P1 (the rounded P2 - P0 lost its x)
    // was called null, and exactly collinear points (P1 = -P0 / 2, P2 = P0 / 2; -1.5 P0.x is inexact)
    // were not.
    {"overflow beside a rounded difference, not null", Kind::kFilter,
     {DBL_MAX, 7, 7, -DBL_MAX, -7, -7, 0x1.9p-1067, 0, 0}, false, kUntouched, 1, 1, 0},
    {"overflow beside a rounded difference, not null, exact", Kind::kExact,
     {DBL_MAX, 7, 7, -DBL_MAX, -7, -7, 0x1.9p-1067, 0, 0}, false, kUntouched, 0, 1, 0},
    {"exactly collinear with an overflowing difference", Kind::kFilter,
     {0x1.019p+1003, DBL_MAX, 0x1.22d6564687669p+919, -0x1.019p+1002, -DBL_MAX / 2, -0x1.22d6564687669p+918,
      0x1.019p+1002, DBL_MAX / 2, 0x1.22d6564687669p+918},
     true, 2, 1, 1, 0},
    {"exactly collinear with an overflowing difference, exact", Kind::kExact,
     {0x1.019p+1003, DBL_MAX, 0x1.22d6564687669p+919, -0x1.019p+1002, -DBL_MAX / 2, -0x1.22d6564687669p+918,
      0x1.019p+1002, DBL_MAX / 2, 0x1.22d6564687669p+918},
     true, 2, 0, 1, 0},
};
// clang-format on

TEST(NullArea, DocumentedCasesOutputCountersAndMessages) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<ZYLIR3DPredicates2> o = Make(row.kind);
    DiagnosticsCapture capture;
    int32_t longest = kUntouched;
    EXPECT_EQ(o->IsANullAreaTriangle(row.t, &longest), row.expected);
    EXPECT_EQ(longest, row.longest);
    EXPECT_EQ(o->GetIntervalCallCount(), row.intervalCalls);
    EXPECT_EQ(o->GetRationalCallCount(), row.rationalCalls);
    EXPECT_EQ(o->GetErrorFlag(), 0u);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>(row.messages, kPointMessage));
  }
}

TEST(NullArea, FilterExactAndReferenceAgreeOnEveryFamily) {
  rawref::Generator gen(TestSeed("NullArea.FilterExactAndReferenceAgreeOnEveryFamily"));
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  std::unique_ptr<ZYLIR3DPredicates2> exact = Make(Kind::kExact);
  DiagnosticsCapture capture;
  int points = 0;
  for (rawref::Family f : rawref::kAllFamilies) {
    SCOPED_TRACE(rawref::Name(f));
    int failures = 0;
    int nulls = 0;
    for (int i = 0; i < 2000 && failures < 5; ++i) {
      // General cases in space, collinear ones (the plane families lie on a line), and repeated points.
      const rawref::PointCase c = gen.Draw(f, i % 2 == 0);
      const int pick[4][3] = {{0, 1, 3}, {0, 0, 3}, {1, 3, 1}, {5, 5, 5}};
      const int* k = pick[i % 8 == 7 ? 1 + (i / 8) % 3 : 0];
      double t[9];
      for (int j = 0; j < 3; ++j) {
        for (int d = 0; d < 3; ++d) {
          t[3 * j + d] = c.p[k[j]][d];
        }
      }
      int32_t refLongest = kUntouched;
      int32_t filterLongest = kUntouched;
      int32_t exactLongest = kUntouched;
      const bool ref = rawref::NullArea(t, &refLongest);
      const bool byFilter = filter->IsANullAreaTriangle(t, &filterLongest);
      const bool byExact = exact->IsANullAreaTriangle(t, &exactLongest);
      nulls += ref;
      points += ref && refLongest == -1;
      if (byFilter != ref || byExact != ref || filterLongest != refLongest || exactLongest != refLongest) {
        ++failures;
        ADD_FAILURE() << "filter " << byFilter << "/" << filterLongest << ", exact " << byExact << "/" << exactLongest
                      << ", reference " << ref << "/" << refLongest << " on {" << rawref::Hex(t, 9) << "}";
      }
    }
    EXPECT_EQ(failures, 0);
    std::printf("%-28s null %d of 2000\n", rawref::Name(f), nulls);
  }
  // One message per point triangle from each object.
  EXPECT_EQ(capture.Lines().size(), 2u * points);
  EXPECT_GT(points, 0);
}

}  // namespace
