// Orientation signs of raw points (operations 25, 26, 28, 29, 30): the documented cases with their
// counters, non-finite input, the caller's floating-point environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/caller_env.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {

// Calls operation `op` on the points of `v`: 25 (p, q, r, s), 26 (six points), 28 (p, q, r, s in 2D),
// 29 (a, b, c, d = v[0][0], v[0][1], v[1][0], v[1][1]), 30 (p, q, r in 2D).
int32_t Call(ZYLIR3DPredicates2& o, int op, const double (&v)[6][3]) {
  switch (op) {
    case 25:
      return o.SignOfOrientation3D(v[0], v[1], v[2], v[3]);
    case 26:
      return o.SignOfMixedProductOfSegments3D(v[0], v[1], v[2], v[3], v[4], v[5]);
    case 28:
      return o.SignOfCrossProductOfSegments2D(v[0], v[1], v[2], v[3]);
    case 29:
      return o.SignOfDeterminant2x2(v[0][0], v[0][1], v[1][0], v[1][1]);
    case 30:
      return o.SignOfOrientation2D(v[0], v[1], v[2]);
  }
  ADD_FAILURE() << "no operation " << op;
  return 0;
}

constexpr double kNaN = NAN;
constexpr double kInf = HUGE_VAL;

struct Row {
  const char* name;
  Kind kind;
  int op;
  double v[6][3];
  int32_t expected;
  uint32_t intervalCalls;  // GetIntervalCallCount after the call
  uint32_t rationalCalls;  // GetRationalCallCount after the call
};

// clang-format off
const Row kRows[] = {
    // Orientation in the plane; 29 is not counted by the filter.
    {"2d ccw", Kind::kFilter, 30, {{0, 0}, {1, 0}, {0, 1}}, 1, 0, 0},
    {"2d cw", Kind::kFilter, 30, {{0, 0}, {0, 1}, {1, 0}}, -1, 0, 0},
    {"2d collinear defers", Kind::kFilter, 30, {{0, 0}, {1, 1}, {3, 3}}, 0, 0, 1},
    {"2d collinear exact object", Kind::kExact, 30, {{0, 0}, {1, 1}, {3, 3}}, 0, 0, 1},
    {"2d ccw exact object", Kind::kExact, 30, {{0, 0}, {1, 0}, {0, 1}}, 1, 0, 1},
    {"2d collinear no exact", Kind::kFilterWithoutExact, 30, {{0, 0}, {1, 1}, {3, 3}}, 666, 0, 0},
    // Orientation in space, counted as 26.
    {"3d positive", Kind::kFilter, 25, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1, 1, 0},
    {"3d negative", Kind::kFilter, 25, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, -1, 1, 0},
    {"3d coplanar defers", Kind::kFilter, 25, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25, 0.25, 0}}, 0, 1, 1},
    {"3d coplanar no exact", Kind::kFilterWithoutExact, 25, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 0, 1, 0},
    {"3d positive exact object", Kind::kExact, 25, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1, 0, 1},
    // Differences not representable: the rounded differences give +1, the true orientation is -1.
    {"3d unrepresentable filter", Kind::kFilter, 25,
     {{0, 1e17, 3}, {1e17, 3, 1e17}, {-1, 1, -1}, {1e17 + 16, 0, 1e17 + 16}}, -1, 1, 1},
    {"3d unrepresentable exact", Kind::kExact, 25,
     {{0, 1e17, 3}, {1e17, 3, 1e17}, {-1, 1, -1}, {1e17 + 16, 0, 1e17 + 16}}, -1, 0, 1},
    // The same kind of points in the plane: 30 gives the sign of the rounded differences (0 here,
    // though the true orientation is -1, as operation 25 on the lifted points shows).
    {"2d unrepresentable rounded", Kind::kFilter, 30, {{1e17, -1}, {-1, 3}, {1, 3}}, 0, 0, 1},
    {"2d unrepresentable lifted", Kind::kFilter, 25,
     {{1e17, -1, 0}, {-1, 3, 0}, {1, 3, 0}, {0, 0, 1}}, -1, 1, 1},
    // Mixed product of six points.
    {"segments positive", Kind::kFilter, 26,
     {{1, 1, 1}, {2, 1, 1}, {5, 5, 5}, {5, 6, 5}, {0, 0, 0}, {0, 0, 3}}, 1, 1, 0},
    {"segments u = v defers", Kind::kFilter, 26,
     {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {7, 1, 1}}, 0, 1, 1},
    {"segments u = v no exact", Kind::kFilterWithoutExact, 26,
     {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {7, 1, 1}}, 0, 1, 0},
    {"segments negative exact object", Kind::kExact, 26,
     {{1, 1, 1}, {2, 1, 1}, {5, 5, 5}, {5, 6, 5}, {0, 0, 3}, {0, 0, 0}}, -1, 0, 1},
    // The 2x2 determinant: a zero row answers 0 in the filter without evaluation.
    {"det zero first row filter", Kind::kFilter, 29, {{0, 0}, {5, 7}}, 0, 0, 0},
    {"det zero second row filter", Kind::kFilter, 29, {{5, 7}, {0, 0}}, 0, 0, 0},
    {"det negative zero row filter", Kind::kFilter, 29, {{-0.0, 0.0}, {5, 7}}, 0, 0, 0},
    {"det zero row with infinity", Kind::kFilter, 29, {{kInf, kNaN}, {0, 0}}, 0, 0, 0},
    {"det zero row exact object", Kind::kExact, 29, {{0, 0}, {5, 7}}, 0, 0, 1},
    {"det singular filter", Kind::kFilter, 29, {{1, 1}, {1, 1}}, 0, 0, 1},
    {"det singular no exact", Kind::kFilterWithoutExact, 29, {{1, 1}, {1, 1}}, 666, 0, 0},
    {"det positive filter", Kind::kFilter, 29, {{2, 1}, {1, 2}}, 1, 0, 0},
    {"det underflowing products", Kind::kFilter, 29, {{0x1p-600, 0x1p-600}, {0x1p-600, 0x1.0000000000001p-600}}, 1, 0, 1},
    // Segments in the plane, counted as 29.
    {"2d segments ccw", Kind::kFilter, 28, {{0, 0}, {1, 0}, {5, 5}, {5, 6}}, 1, 0, 0},
    {"2d segments parallel defers", Kind::kFilter, 28, {{0, 0}, {1, 2}, {5, 5}, {7, 9}}, 0, 0, 1},
    {"2d segments parallel no exact", Kind::kFilterWithoutExact, 28, {{0, 0}, {1, 2}, {5, 5}, {7, 9}}, 666, 0, 0},
    {"2d segments exact object", Kind::kExact, 28, {{0, 0}, {1, 0}, {5, 5}, {5, 4}}, -1, 0, 1},
    // Non-finite coordinates: the filter defers, the exact object answers 0 as for degenerate input.
    {"3d NaN filter", Kind::kFilter, 25, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, kNaN}}, 0, 1, 1},
    {"3d infinity filter", Kind::kFilter, 25, {{0, 0, 0}, {1, 0, 0}, {0, kInf, 0}, {0, 0, 1}}, 0, 1, 1},
    {"3d infinities filter", Kind::kFilter, 26,
     {{kInf, 0, 0}, {kInf, 1, 0}, {0, 0, 0}, {0, 1, 0}, {-kInf, 0, 0}, {0, 0, 1}}, 0, 1, 1},
    {"3d NaN exact object", Kind::kExact, 26,
     {{kNaN, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}}, 0, 0, 1},
    {"3d NaN no exact", Kind::kFilterWithoutExact, 25, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, kNaN}}, 0, 1, 0},
    {"2d NaN filter", Kind::kFilter, 30, {{0, 0}, {1, kNaN}, {0, 1}}, 0, 0, 1},
    {"2d infinity filter", Kind::kFilter, 30, {{0, 0}, {kInf, 0}, {0, 1}}, 0, 0, 1},
    {"det NaN no exact", Kind::kFilterWithoutExact, 29, {{kNaN, 1}, {1, 1}}, 666, 0, 0},
    {"det infinity exact object", Kind::kExact, 29, {{kInf, 1}, {1, 1}}, 0, 0, 1},
    // Finite points whose differences overflow a double: 28 and 30 take those differences exactly (the
    // rounded ones would be infinite and the answer 0). The exact object decides, counted as 29.
    {"2d overflowing differences filter", Kind::kFilter, 30,
     {{-0x1.6p+1023, 0}, {0x1.6p+1023, 0}, {0, 0x1.6p+1023}}, 1, 0, 1},
    {"2d overflowing differences exact object", Kind::kExact, 30,
     {{-0x1.6p+1023, 0}, {0x1.6p+1023, 0}, {0, 0x1.6p+1023}}, 1, 0, 1},
    {"2d overflowing differences clockwise", Kind::kFilter, 30,
     {{-0x1.6p+1023, 0}, {0, 0x1.6p+1023}, {0x1.6p+1023, 0}}, -1, 0, 1},
    {"2d overflowing differences collinear", Kind::kFilter, 30,
     {{-DBL_MAX, -DBL_MAX}, {DBL_MAX, DBL_MAX}, {0, 0}}, 0, 0, 1},
    {"2d overflowing differences no exact", Kind::kFilterWithoutExact, 30,
     {{-0x1.6p+1023, 0}, {0x1.6p+1023, 0}, {0, 0x1.6p+1023}}, 666, 0, 0},
    {"2d segments overflowing", Kind::kFilter, 28, {{-DBL_MAX, 0}, {DBL_MAX, 1}, {0, 0}, {1, 0}}, -1, 0, 1},
    {"2d segments overflowing exact object", Kind::kExact, 28, {{-DBL_MAX, 0}, {DBL_MAX, 1}, {0, 0}, {1, 0}}, -1, 0, 1},
    {"2d segments overflowing parallel", Kind::kFilter, 28,
     {{-DBL_MAX, 0}, {DBL_MAX, 0}, {0, 5}, {0x1p+1000, 5}}, 0, 0, 1},
    // An overflowing difference makes every difference of the operation exact: p, q = -p / 2, r = p / 2
    // are exactly collinear, and -1.5 p.x rounded beside the exact -1.5 p.y measured them as not.
    {"2d collinear, overflow beside a rounded difference", Kind::kFilter, 30,
     {{0x1.22d6564687669p+919, DBL_MAX}, {-0x1.22d6564687669p+918, -DBL_MAX / 2}, {0x1.22d6564687669p+918, DBL_MAX / 2}},
     0, 0, 1},
    {"2d collinear, overflow beside a rounded difference, exact object", Kind::kExact, 30,
     {{0x1.22d6564687669p+919, DBL_MAX}, {-0x1.22d6564687669p+918, -DBL_MAX / 2}, {0x1.22d6564687669p+918, DBL_MAX / 2}},
     0, 0, 1},
    {"2d segments parallel, overflow beside a rounded difference", Kind::kFilter, 28,
     {{0x1.22d6564687669p+919, DBL_MAX},
      {-0x1.22d6564687669p+918, -DBL_MAX / 2},
      {0x1.22d6564687669p+919, DBL_MAX},
      {0x1.22d6564687669p+918, DBL_MAX / 2}},
     0, 0, 1},
    // 25 and 26 always answer for the exact differences.
    {"3d overflowing differences", Kind::kFilter, 25,
     {{-0x1.6p+1023, 0, 0}, {0x1.6p+1023, 0, 0}, {0, 0x1.6p+1023, 0}, {0, 0, 0x1.6p+1023}}, 1, 1, 1},
};
// clang-format on

TEST(RawSigns, DocumentedCasesAndCounters) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<ZYLIR3DPredicates2> o = Make(row.kind);
    EXPECT_EQ(Call(*o, row.op, row.v), row.expected);
    EXPECT_EQ(o->GetIntervalCallCount(), row.intervalCalls);
    EXPECT_EQ(o->GetRationalCallCount(), row.rationalCalls);
    EXPECT_EQ(o->GetErrorFlag(), 0u);
  }
}

// Operations 25, 28 and 30 count exactly as 26 and 29 do on the same object, call after call.
TEST(RawSigns, WrappersCountAsTheOperationTheyCall) {
  const double p[3] = {0, 0, 0};
  const double q[3] = {1, 0, 0};
  const double r[3] = {0, 1, 0};
  const double flat[3] = {3, -2, 0};
  const double up[3] = {0, 0, 1};
  for (Kind kind : {Kind::kFilter, Kind::kExact}) {
    std::unique_ptr<ZYLIR3DPredicates2> a = Make(kind);
    std::unique_ptr<ZYLIR3DPredicates2> b = Make(kind);
    for (const double* s : {up, flat, up, flat, flat}) {
      EXPECT_EQ(a->SignOfOrientation3D(p, q, r, s), b->SignOfMixedProductOfSegments3D(p, q, p, r, p, s));
      EXPECT_EQ(a->SignOfOrientation2D(p, q, s), b->SignOfDeterminant2x2(1, 0, s[0], s[1]));
      EXPECT_EQ(a->SignOfCrossProductOfSegments2D(p, q, r, s), b->SignOfDeterminant2x2(1, 0, s[0] - r[0], s[1] - r[1]));
      EXPECT_EQ(a->GetIntervalCallCount(), b->GetIntervalCallCount());
      EXPECT_EQ(a->GetRationalCallCount(), b->GetRationalCallCount());
    }
    EXPECT_GT(a->GetRationalCallCount(), 0u);
  }
}

// Repeated points: two equal points of operation 25, or for 26 a segment with equal ends or two segments
// with the same ends, make the product exactly 0, which only the exact object may answer (the filter hands
// over, counting as before); points one ulp apart in the same patterns keep the exact sign, and so do
// segments that share one end only.
TEST(RawSigns, RepeatedPointsGiveZeroFromTheExactObject) {
  std::mt19937_64 rng(TestSeed("RawSigns.RepeatedPoints"));
  std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
  // Operation 26's six points as indices into five random points; 25 is 26 on (p, q, p, r, p, s). `move`
  // is a slot holding a copy, moved by one ulp for the near case.
  struct Pattern {
    const char* name;
    int points[6];
    int move;
  };
  // clang-format off
  const Pattern patterns[] = {
      {"25 p = q", {0, 0, 0, 2, 0, 3}, 1},      {"25 p = r", {0, 1, 0, 0, 0, 3}, 3},
      {"25 p = s", {0, 1, 0, 2, 0, 0}, 5},      {"25 q = r", {0, 1, 0, 1, 0, 3}, 3},
      {"25 q = s", {0, 1, 0, 2, 0, 1}, 5},      {"25 r = s", {0, 1, 0, 2, 0, 2}, 5},
      {"26 first segment", {4, 4, 0, 1, 2, 3}, 1},    {"26 second segment", {0, 1, 4, 4, 2, 3}, 3},
      {"26 third segment", {0, 1, 2, 3, 4, 4}, 5},    {"26 first and second", {0, 1, 0, 1, 2, 3}, 3},
      {"26 first and third", {0, 1, 2, 3, 0, 1}, 5},  {"26 second and third", {0, 1, 2, 3, 2, 3}, 5},
  };
  // clang-format on
  for (int trial = 0; trial < 200; ++trial) {
    double points[5][3];
    for (auto& point : points) {
      for (double& x : point) {
        x = coordinate(rng);
      }
    }
    for (const Pattern& pattern : patterns) {
      SCOPED_TRACE(pattern.name);
      const bool orientation = pattern.points[0] == 0 && pattern.points[2] == 0 && pattern.points[4] == 0;
      double v[6][3];
      for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 3; ++k) {
          v[i][k] = points[pattern.points[i]][k];
        }
      }
      double w[6][3];
      std::copy(&v[0][0], &v[0][0] + 18, &w[0][0]);
      w[pattern.move][trial % 3] = std::nextafter(w[pattern.move][trial % 3], 2.0);
      const int near = rawref::MixedProductSign(w[0], w[1], w[2], w[3], w[4], w[5]);
      for (Kind kind : {Kind::kFilter, Kind::kExact, Kind::kFilterWithoutExact}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::unique_ptr<ZYLIR3DPredicates2> o = Make(kind);
        EXPECT_EQ(o->SignOfMixedProductOfSegments3D(v[0], v[1], v[2], v[3], v[4], v[5]), 0);
        EXPECT_EQ(o->GetRationalCallCount(), kind == Kind::kFilterWithoutExact ? 0u : 1u);
        EXPECT_EQ(o->GetIntervalCallCount(), kind == Kind::kExact ? 0u : 1u);
        if (orientation) {
          EXPECT_EQ(o->SignOfOrientation3D(v[0], v[1], v[3], v[5]), 0);
        }
        // Near: the exact sign; the filter without exact object may only leave it undecided (0).
        const int32_t got = o->SignOfMixedProductOfSegments3D(w[0], w[1], w[2], w[3], w[4], w[5]);
        if (kind == Kind::kFilterWithoutExact && got == 0) {
          continue;
        }
        EXPECT_EQ(got, near) << "moved by one ulp";
        if (orientation) {
          EXPECT_EQ(o->SignOfOrientation3D(w[0], w[1], w[3], w[5]), near) << "moved by one ulp";
        }
      }
    }
  }
}

// In every caller environment (rounding mode, flushing and NaN modes) the answers are those of
// round-to-nearest and the caller's environment comes back unchanged.
TEST(RawSigns, AnswersDoNotDependOnTheCallersFloatingPointEnvironment) {
  rawref::Generator gen(TestSeed("RawSigns.AnswersDoNotDependOnTheCallersFloatingPointEnvironment"));
  std::vector<rawref::PointCase> cases;
  for (rawref::Family f : rawref::kAllFamilies) {
    for (int i = 0; i < 40; ++i) {
      cases.push_back(gen.Draw(f, false));
    }
  }
  for (int i = 0; i < 40; ++i) {
    rawref::PointCase c{};
    c.p[0][0] = 0.5 + i * 0x1p-53;
    c.p[0][1] = 0.5 + (i * 7 % 40) * 0x1p-53;
    c.p[1][0] = 12;
    c.p[1][1] = 12;
    c.p[2][0] = 24;
    c.p[2][1] = 24;
    cases.push_back(c);
  }
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  std::vector<int32_t> nearest;
  for (const rawref::PointCase& c : cases) {
    for (int op : {25, 26, 28, 29, 30}) {
      nearest.push_back(Call(*filter, op, c.p));
    }
  }
  for (const CallerEnv& env : AllCallerEnvs()) {
    SCOPED_TRACE(env.Name());
    std::size_t k = 0;
    bool same = true;
    bool restored = true;
    {
      CallerEnvGuard guard(env);
      const uint32_t callerControl = CurrentControlBits();
      for (const rawref::PointCase& c : cases) {
        for (int op : {25, 26, 28, 29, 30}) {
          same = same && Call(*filter, op, c.p) == nearest[k++];
          restored = restored && CurrentControlBits() == callerControl && CurrentRounding() == env.Rounding;
        }
      }
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(restored);
  }
}

}  // namespace
