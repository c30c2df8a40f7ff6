// The filter's axis choice: the axis whose interval keeps farthest away from zero, earlier axis on ties,
// none when every interval contains or touches zero.
#include <gtest/gtest.h>

#include <cmath>

#include "interval/dominant_direction.h"

namespace {

// Runs a table of interval triples through GetDominantDirection and compares the returned code: 1,
// 2 and 3 for x, y and z, 0 for no axis. An interval counts by its smallest distance from zero: in
// the first row x in [1, 2] offers 1, y in [-3, -2.5] offers 2.5 and z in [-5, 5] offers nothing,
// so the answer is 2.
struct Row {
  const char* name;
  double xl, xh, yl, yh, zl, zh;
  uint32_t expected;
};

ZYLCldInterval I(double lo, double hi) { return ZYLCldInterval::FromBounds(lo, hi); }

}  // namespace

TEST(DominantDirection, Table) {
  const double inf = HUGE_VAL;
  const double nan = NAN;
  // The smallest positive double, 2^-1074: the row using it needs a strict comparison with zero,
  // since any tolerance would turn its answer from 2 into 0.
  const double tiny = 4.9406564584124654e-324;
  const Row rows[] = {
      {"y offers more than x, z straddles", 1, 2, -3, -2.5, -5, 5, 2},
      {"tie stays with x", 2, 3, 2, 4, -1, 1, 1},
      {"tie of y and z stays with y", -1, 1, 2, 4, 2, 3, 2},
      {"all contain zero", -1, 1, -2, 2, -3, 3, 0},
      {"touching zero from above guarantees nothing", 0, 7, 0, 1, -0.0, 9, 0},
      {"touching zero from below guarantees nothing", -7, 0, -1, 0, -9, -0.0, 0},
      {"negative z is largest", 1, 2, 1, 2, -9, -8, 3},
      {"a NaN interval guarantees nothing", nan, nan, 0.5, 1, -1, 1, 2},
      {"NaN in x does not block z", nan, 1, -1, 1, 0.25, 0.5, 3},
      {"all NaN", nan, nan, nan, nan, nan, nan, 0},
      {"infinite upper bound, finite lower bound counts", 1, inf, 2, inf, -1, 1, 2},
      {"whole line guarantees nothing", -inf, inf, -inf, inf, 3, 3, 3},
      {"smallest subnormal magnitude still decides", -1, 1, tiny, tiny, -1, 1, 2},
      {"lower bound of a strictly negative interval is not its magnitude", -10, -1, 2, 3, -1, 1, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(GetDominantDirection(I(r.xl, r.xh), I(r.yl, r.yh), I(r.zl, r.zh)), r.expected);
  }
}
