// The floating-point expansions behind the exact object's fast path: whenever an expansion reports
// itself exact, its sign is that of the GMP rational value of the same formula; out of range it must
// report itself not exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "arith/expansion_vector.h"
#include "platform/fp_env.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {

// Points built near-degenerate with a wide spread of exponents, so that two-sums and two-products
// leave long, sparse expansions to compress; a quarter exactly coplanar.
void WideSpreadPoints(std::mt19937_64& rng, int spread, double (&p)[6][3]) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-spread, spread);
  double a[3];
  double b[3];
  double c[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = std::ldexp(unit(rng), exponent(rng));
    b[k] = std::ldexp(unit(rng), exponent(rng));
    c[k] = std::ldexp(unit(rng), exponent(rng));
  }
  const int map[6] = {0, 1, 0, 2, 0, 3};
  double q[4][3];
  const bool coplanar = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
  std::uniform_int_distribution<int> integer(-100000, 100000);
  const double scale = std::ldexp(1.0, exponent(rng) / 2);
  for (int i = 0; i < 4; ++i) {
    const double s = unit(rng);
    const double t = unit(rng);
    if (coplanar) {
      // Exactly coplanar: integers on z = 3 x - 7 y + 11, scaled by a power of two.
      const double x = integer(rng);
      const double y = integer(rng);
      q[i][0] = x * scale;
      q[i][1] = y * scale;
      q[i][2] = (3 * x - 7 * y + 11) * scale;
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      q[i][k] = a[k] + s * (b[k] - a[k]) + t * (c[k] - a[k]);
    }
  }
  for (int i = 0; i < 6; ++i) {
    for (int k = 0; k < 3; ++k) {
      p[i][k] = q[map[i]][k];
    }
  }
}

TEST(Expansion, MixedProductSignMatchesRationals) {
  std::mt19937_64 rng(TestSeed("Expansion.MixedProductSignMatchesRationals"));
  ZYLFpEnvScope fp;
  for (int spread : {0, 30, 120, 300}) {
    SCOPED_TRACE(::testing::Message() << "exponent spread " << spread);
    int exact = 0;
    int failures = 0;
    int zeros = 0;
    for (int i = 0; i < 4000 && failures < 5; ++i) {
      double p[6][3];
      WideSpreadPoints(rng, spread, p);
      const ZYLR3DExpansionVector u = ZYLDifference<ZYLR3DExpansionVector>(p[1], p[0]);
      const ZYLR3DExpansionVector v = ZYLDifference<ZYLR3DExpansionVector>(p[3], p[2]);
      const ZYLR3DExpansionVector w = ZYLDifference<ZYLR3DExpansionVector>(p[5], p[4]);
      const ZYLCldExpansion m = MixedProduct(u, v, w);
      if (!m.IsExact()) {
        continue;
      }
      ++exact;
      const int reference = rawref::MixedProductSign(p[0], p[1], p[2], p[3], p[4], p[5]);
      zeros += reference == 0;
      if (m.Sign() != reference) {
        ++failures;
        double flat[18];
        for (int j = 0; j < 18; ++j) {
          flat[j] = p[j / 3][j % 3];
        }
        ADD_FAILURE() << "expansion " << m.Sign() << ", reference " << reference << " on {" << rawref::Hex(flat, 18)
                      << "}";
      }
    }
    EXPECT_EQ(failures, 0);
    std::printf("spread %3d: exact on %d of 4000, exact zeros %d\n", spread, exact, zeros);
    EXPECT_GT(zeros, 0);
    if (spread <= 120) {
      EXPECT_EQ(exact, 4000);
    }
  }
}

TEST(Expansion, LeavesTheExactRangeAsNotExact) {
  ZYLFpEnvScope fp;
  const struct {
    double a, b, c, d;
    bool exact;
    // clang-format off
  } rows[] = {
      {1.0, 2.0, 3.0, 4.0, true},
      {0x1p-480, 0x1p-480, 1.0, 1.0, true},
      {0x1p-500, 0x1p-500, 0x1p-500, 0x1p-500, false},  // products underflow
      {0x1p+500, 0x1p+500, 0x1p+500, 0x1p+500, false},  // products overflow
      {0x1p+1000, 1.0, 0x1p-600, 1.0, false},           // the split of a factor would overflow
      {NAN, 1.0, 1.0, 1.0, false},
      {HUGE_VAL, 1.0, 1.0, 1.0, false},
      {0x1p-1074, 0.0, 0.0, 1.0, false},                 // a subnormal product
      {0.0, 0.0, 0.0, 0x1p-1074, true},                  // no product at all
  };
  // clang-format on
  for (const auto& row : rows) {
    const ZYLCldExpansion det =
        Determinant2x2(ZYLCldExpansion(row.a), ZYLCldExpansion(row.b), ZYLCldExpansion(row.c), ZYLCldExpansion(row.d));
    EXPECT_EQ(det.IsExact(), row.exact) << row.a << " " << row.b << " " << row.c << " " << row.d;
    if (det.IsExact()) {
      EXPECT_EQ(det.Sign(), rawref::Determinant2x2Sign(row.a, row.b, row.c, row.d));
    }
  }
}

}  // namespace
