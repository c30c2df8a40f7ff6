// The finiteness checks of arith/finite.h: every position of every check sees NaN and both infinities,
// beside finite values from the subnormals to the largest double.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "arith/finite.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Both zeros, the smallest subnormal and the largest magnitudes are included because a finiteness
// check must not confuse extreme or signed values with non-finite ones.
const double kFinite[] = {0.0, -0.0, 1.0, -3.5, DBL_TRUE_MIN, -DBL_MIN, DBL_MAX, -DBL_MAX};
// NaN compares false with everything, itself included, while the infinities are ordered, so a
// check built on comparisons has to reject both kinds.
const double kNonFinite[] = {kNaN, kInf, -kInf};

}  // namespace

TEST(Finite, ScalarsAndPointsReportAnyNonFiniteValue) {
  for (double f : kFinite) {
    EXPECT_TRUE(ZYLFiniteValues(f));
    EXPECT_TRUE(ZYLFiniteValues(f, 1.0, f, -2.0));
    const double point[3] = {f, -f, 1.0};
    EXPECT_TRUE(ZYLAllFinite(point, 3));
    EXPECT_TRUE(AllFinite(point));
    EXPECT_TRUE(AllFinite(point, point, point));
  }
  for (double n : kNonFinite) {
    EXPECT_FALSE(ZYLFiniteValues(n));
    for (int at = 0; at < 4; ++at) {
      // The array is rebuilt on each pass so that exactly one slot is non-finite. Its neighbours
      // include -DBL_MAX and a subnormal, which must not hide the bad value.
      double v[4] = {1.0, -DBL_MAX, DBL_TRUE_MIN, 0.0};
      v[at] = n;
      EXPECT_FALSE(ZYLFiniteValues(v[0], v[1], v[2], v[3])) << "position " << at;
      EXPECT_FALSE(ZYLAllFinite(v, 4)) << "position " << at;
    }
    for (int at = 0; at < 3; ++at) {
      double bad[3] = {1.0, 2.0, 3.0};
      bad[at] = n;
      // The good point beside the bad one shows that a single bad coordinate in either the first
      // or the last argument is enough to fail the whole call.
      const double good[3] = {1.0, 2.0, 3.0};
      EXPECT_FALSE(AllFinite(bad)) << "coordinate " << at;
      EXPECT_FALSE(AllFinite(good, bad)) << "coordinate " << at;
      EXPECT_FALSE(AllFinite(bad, good, good)) << "coordinate " << at;
      EXPECT_FALSE(AllFinite(good, good, bad)) << "coordinate " << at;
    }
  }
  // Only the first `count` values are read.
  const double tail[3] = {1.0, 2.0, kNaN};
  // The NaN sits at index 2, so a count of 2 stops just before it and a count of 3 reaches it.
  EXPECT_TRUE(ZYLAllFinite(tail, 2));
  EXPECT_FALSE(ZYLAllFinite(tail, 3));
}

TEST(Finite, IntervalBoundsAndVectors) {
  const ZYLCldInterval one(1.0);
  for (double f : kFinite) {
    // An interval made from one value has no width, so even DBL_MAX passes here, although the pair
    // -DBL_MAX and DBL_MAX fails below.
    EXPECT_TRUE(ZYLFiniteBounds(ZYLCldInterval(f)));
    EXPECT_TRUE(ZYLFiniteBounds(one, ZYLCldInterval(f), one));
  }
  EXPECT_TRUE(ZYLFiniteBounds(ZYLCldInterval::FromBounds(-1e300, 1e300)));
  // Bounds so far apart that their sum overflows count as not finite.
  EXPECT_FALSE(ZYLFiniteBounds(ZYLCldInterval::FromBounds(-DBL_MAX, DBL_MAX)));
  const ZYLCldInterval unboundedAbove = ZYLCldInterval::FromBounds(0.0, kInf);
  const ZYLCldInterval unboundedBelow = ZYLCldInterval::FromBounds(-kInf, 0.0);
  const ZYLCldInterval nan(kNaN);
  for (const ZYLCldInterval& bad : {unboundedAbove, unboundedBelow, nan}) {
    EXPECT_FALSE(ZYLFiniteBounds(bad));
    EXPECT_FALSE(ZYLFiniteBounds(one, bad));
    EXPECT_FALSE(ZYLFiniteBounds(one, one, bad));
    for (int at = 0; at < 3; ++at) {
      ZYLR3DIntervalVector v{};
      v.x = one;
      v.y = one;
      v.z = one;
      (at == 0 ? v.x : (at == 1 ? v.y : v.z)) = bad;
      EXPECT_FALSE(AllBoundsFinite(v)) << "coordinate " << at;
    }
  }
  // Bounds as far apart as a double reaches are finite for the per-bound vector test.
  ZYLR3DIntervalVector wide{};
  // ZYLFiniteBounds rejects this same x interval, so the two tests are not interchangeable for
  // very wide intervals.
  wide.x = ZYLCldInterval::FromBounds(-DBL_MAX, DBL_MAX);
  wide.y = one;
  wide.z = ZYLCldInterval(-DBL_MAX);
  EXPECT_TRUE(AllBoundsFinite(wide));

  ZYLR3DIntervalVector point{};
  point.x = ZYLCldInterval(DBL_MAX);
  point.y = ZYLCldInterval(-DBL_TRUE_MIN);
  point.z = one;
  EXPECT_TRUE(AllFinitePoints(point));
  for (double n : kNonFinite) {
    for (int at = 0; at < 3; ++at) {
      ZYLR3DIntervalVector v = point;
      (at == 0 ? v.x : (at == 1 ? v.y : v.z)) = ZYLCldInterval(n);
      EXPECT_FALSE(AllFinitePoints(v)) << "coordinate " << at;
    }
  }
}

TEST(Finite, OverflowingDifferencesOfFiniteCoordinates) {
  // The exact difference is twice DBL_MAX, which rounds to infinity although both operands are
  // finite.
  EXPECT_TRUE(OverflowingDifference(DBL_MAX, -DBL_MAX));
  EXPECT_TRUE(OverflowingDifference(-DBL_MAX, DBL_MAX));
  EXPECT_FALSE(OverflowingDifference(DBL_MAX, DBL_MAX));
  EXPECT_FALSE(OverflowingDifference(DBL_MAX, 0.0));
  EXPECT_FALSE(OverflowingDifference(1.0, -1.0));
  // A non-finite coordinate is not an overflow of the difference.
  for (double n : kNonFinite) {
    // Infinity minus 1 is also infinite, so an infinite result alone does not prove overflow; the
    // operands matter too.
    EXPECT_FALSE(OverflowingDifference(n, 1.0));
    EXPECT_FALSE(OverflowingDifference(1.0, n));
    EXPECT_FALSE(OverflowingDifference(n, -DBL_MAX));
  }
  // Only index 1 overflows: the differences are -1, infinity and 0. A count of 1 therefore reports
  // nothing, while a count of 3 finds it.
  const double q[3] = {1.0, DBL_MAX, 0.0};
  const double p[3] = {2.0, -DBL_MAX, 0.0};
  EXPECT_TRUE(AnyOverflowingDifference(q, p, 3));
  EXPECT_FALSE(AnyOverflowingDifference(q, p, 1));
  EXPECT_FALSE(AnyOverflowingDifference(p, p, 3));
}
