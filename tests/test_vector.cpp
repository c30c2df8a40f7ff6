// Vector arithmetic in both arithmetics: the products' edge cases, the two interval comparisons, exact
// vector equality, and a differential check on random, near-degenerate and exactly degenerate inputs:
// the interval mixed product and 2x2 determinant enclose the exact value computed with plain GMP, the
// filter's sign never contradicts it, and the exact versions give it, in every caller environment.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "arith/signs.h"
#include "arith/vector.h"
#include "frame/codes.h"
#include "platform/fp_env.h"
#include "support/caller_env.h"
#include "support/exact_reference.h"
#include "support/gmp_exact_bridge.h"

namespace {

using RV = ZYLR3DRationalVector;
using IV = ZYLR3DIntervalVector;

// Takes both bounds as given, so the tables below can state infinite and NaN bounds directly.
ZYLCldInterval I(double lo, double hi) { return ZYLCldInterval::FromBounds(lo, hi); }

// Holds the inputs as plain doubles, so the same bits feed the interval type, the exact type and
// the GMP reference.
struct P3 {
  double v[3];
};

// Computes (a x b) . c as the independent reference. Each finite double is a rational number, so
// nothing is rounded. The operand order fixes the sign: the unit vectors e1, e2, e3 give +1.
mpq_class ExactMixed(const P3& a, const P3& b, const P3& c) {
  const mpq_class ax = ExactOf(a.v[0]), ay = ExactOf(a.v[1]), az = ExactOf(a.v[2]);
  const mpq_class bx = ExactOf(b.v[0]), by = ExactOf(b.v[1]), bz = ExactOf(b.v[2]);
  const mpq_class cx = ExactOf(c.v[0]), cy = ExactOf(c.v[1]), cz = ExactOf(c.v[2]);
  return (ay * bz - az * by) * cx + (az * bx - ax * bz) * cy + (ax * by - ay * bx) * cz;
}

}  // namespace

// Pins the orientation that both arithmetics must share: e1 x e2 = e3, and a mixed product of +1
// for the ordered unit vectors.
TEST(VectorProducts, UnitVectors) {
  const double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, e3[3] = {0, 0, 1};
  RV r;
  CrossProduct(ZYLPoint<RV>(e1), ZYLPoint<RV>(e2), r);
  EXPECT_TRUE(r == ZYLPoint<RV>(e3));
  EXPECT_EQ(compare(MixedProduct(ZYLPoint<RV>(e1), ZYLPoint<RV>(e2), ZYLPoint<RV>(e3)), ZYLCldFloatFieldExtension(1.0)),
            0);
  // Swapping the first two operands must flip the sign to -1, which catches a cross product with
  // reversed terms.
  EXPECT_EQ(
      compare(MixedProduct(ZYLPoint<RV>(e2), ZYLPoint<RV>(e1), ZYLPoint<RV>(e3)), ZYLCldFloatFieldExtension(-1.0)), 0);
  IV i;
  CrossProduct(ZYLPoint<IV>(e1), ZYLPoint<IV>(e2), i);
  EXPECT_TRUE(IntervalContains(i.x, 0) && IntervalContains(i.y, 0) && IntervalContains(i.z, 1));
  const ZYLCldInterval m = MixedProduct(ZYLPoint<IV>(e1), ZYLPoint<IV>(e2), ZYLPoint<IV>(e3));
  EXPECT_TRUE(IntervalContains(m, 1));
  EXPECT_EQ(SignOfInterval(m), 1);
  // out may be one of the operands.
  RV a = ZYLPoint<RV>(e1);
  // The result is written over the first operand. If x were stored before z is computed, z = ax *
  // by - ay * bx would read the new ax = 0 and give 0 in place of 1.
  CrossProduct(a, ZYLPoint<RV>(e2), a);
  EXPECT_TRUE(a == ZYLPoint<RV>(e3));
  // Default exact vector is (0, 0, 0).
  const double zero[3] = {0, 0, 0};
  EXPECT_TRUE(RV() == ZYLPoint<RV>(zero));
}

// Repeats a vector in each pair of positions: first and third, second and third, first and second.
// The terms cancel algebraically, so exact arithmetic must give sign 0 whatever the magnitudes,
// with no tolerance.
TEST(VectorProducts, TwoEqualVectorsGiveExactlyZero) {
  std::mt19937_64 rng(TestSeed() + 10);
  for (int i = 0; i < 200; ++i) {
    P3 p[2];
    for (P3& q : p) {
      for (double& x : q.v) {
        x = RandomMixedDouble(rng);
      }
    }
    const RV a = ZYLPoint<RV>(p[0].v), b = ZYLPoint<RV>(p[1].v);
    EXPECT_EQ(MixedProduct(a, b, a).Sign(), 0);
    EXPECT_EQ(MixedProduct(a, b, b).Sign(), 0);
    EXPECT_EQ(MixedProduct(a, a, b).Sign(), 0);
  }
}

TEST(VectorEquality, ExactValuesNoTolerance) {
  struct Row {
    double a[3], b[3];
    bool equal;
  };
  // Signed zeros count as equal. The unequal rows differ by the smallest possible step: 2^-51 next
  // to 3, 2^-1074 next to 0, and one unit in the last place at 2^1000.
  const Row rows[] = {
      {{1, 2, 3}, {1, 2, 3}, true},
      {{0, 0, 0}, {-0.0, 0, -0.0}, true},
      {{1, 2, 3}, {1, 2, 0x1.8000000000001p+1}, false},
      {{0, 0, 0}, {0, 0x1p-1074, 0}, false},
      {{0x1p+1000, 0, 0}, {0x1.0000000000001p+1000, 0, 0}, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ZYLPoint<RV>(r.a) == ZYLPoint<RV>(r.b), r.equal);
  }
  // Differences below any double's resolution, made exactly.
  const double one[3] = {1, 1, 1};
  RV third = ZYLPoint<RV>(one);
  // One third is not a double. Multiplying by 3 below returns exactly 1 just because the quotient
  // is kept as a fraction.
  third.z = third.z / ZYLCldFloatFieldExtension(3.0);
  RV back = third;
  back.z = back.z * ZYLCldFloatFieldExtension(3.0);
  EXPECT_TRUE(back == ZYLPoint<RV>(one));
  RV nudged = third;
  // The added amount is 2^-2148. The factors must be converted before they are multiplied, since
  // the product of the two doubles would underflow to 0 and leave the vectors equal.
  nudged.z = nudged.z + ZYLCldFloatFieldExtension(0x1p-1074) * ZYLCldFloatFieldExtension(0x1p-1074);
  EXPECT_FALSE(nudged == third);
  // a - b and a -= b.
  const double p[3] = {0.1, 0x1p-1074, -3}, q[3] = {0.2, 0x1p-1073, 4};
  RV d = ZYLPoint<RV>(p) - ZYLPoint<RV>(q);
  RV e = ZYLPoint<RV>(p);
  e -= ZYLPoint<RV>(q);
  EXPECT_TRUE(d == e);
  EXPECT_TRUE(d == ZYLDifference<RV>(p, q));
  // 2^-1074 - 2^-1073 = -2^-1074, so the sign and the last subnormal bit must both survive the
  // subtraction.
  EXPECT_EQ(compare(d.y, ZYLCldFloatFieldExtension(-0x1p-1074)), 0);
}

TEST(IntervalSigns, CompareIntervalsAndSignOfInterval) {
  struct CompareRow {
    ZYLCldInterval a, b;
    int32_t expected;
  };
  // clang-format off
  const CompareRow compares[] = {
      {I(0, 1), I(1, 2), 0},     {I(1.5, 2), I(0, 1), 1},    {I(0, 1), I(1.5, 2), -1},
      {I(0, 0), I(0, 0), 0},     {I(-HUGE_VAL, -1), I(1, HUGE_VAL), -1},
      {I(std::nan(""), 1), I(5, 6), 0},
  };
  // clang-format on
  for (const CompareRow& r : compares) {
    // The result is nonzero when the intervals are disjoint. Sharing a single value, as [0, 1] and
    // [1, 2] share 1, gives 0, and so does a NaN bound.
    EXPECT_EQ(CompareIntervals(r.a, r.b), r.expected) << r.a.Lower() << " " << r.a.Upper();
  }
  struct SignRow {
    ZYLCldInterval a;
    int32_t expected;
  };
  const SignRow signs[] = {{I(-1, 0), 0},
                           {I(0.5, 1), 1},
                           {I(-2, -0.5), -1},
                           {I(0x1p-1074, 1), 1},
                           {I(-0x1p-1074, -0x1p-1074), -1},
                           {I(-0.0, 0.0), 0},
                           {I(std::nan(""), std::nan("")), 0}};
  for (const SignRow& r : signs) {
    EXPECT_EQ(SignOfInterval(r.a), r.expected) << r.a.Lower() << " " << r.a.Upper();
    // Sign 0 means undecided, even for [0, 0], where the value is known to be zero. Callers cannot
    // read it as proof of a zero.
    EXPECT_EQ(Undecided(SignOfInterval(r.a)), r.expected == 0);
  }
  EXPECT_EQ(SignOfIntervalDeterminant(I(1, 1), I(0, 0), I(0, 0), I(1, 1)), 1);
  // The determinant is [0, 1] * 1 - 0 * 0 = [0, 1], which touches zero. This function reports that
  // as its own code and not as 0.
  EXPECT_EQ(SignOfIntervalDeterminant(I(0, 1), I(0, 0), I(0, 0), I(1, 1)), kZYLUndecided666);
  // In exact arithmetic 0 is a real answer: 1 * 4 - 2 * 2 = 0.
  EXPECT_EQ(SignOfRationalDeterminant(1.0, 2.0, 2.0, 4.0), 0);
  EXPECT_EQ(SignOfRationalDeterminant(0.0, 1.0, -1.0, 0.0), 1);  // a d - c b = 0 - (-1)(1)
}

namespace {

enum class Kind { kRandom, kNearDegenerate, kDegenerate };

// Three vectors: random of mixed magnitude, coplanar (c = a + b, rounded) nudged by ulps, or exactly
// coplanar (c a small integer combination of integer vectors).
void Draw(std::mt19937_64& rng, Kind kind, P3& a, P3& b, P3& c) {
  for (int k = 0; k < 3; ++k) {
    switch (kind) {
      case Kind::kRandom:
        a.v[k] = RandomMixedDouble(rng);
        b.v[k] = RandomMixedDouble(rng);
        c.v[k] = RandomMixedDouble(rng);
        break;
      case Kind::kNearDegenerate: {
        a.v[k] = RandomDoubleInBinades(rng, -8, 8);
        b.v[k] = RandomDoubleInBinades(rng, -8, 8);
        // The point is a weighted combination, 0.75 a + 0.25 b, so it would lie in the plane of a
        // and b but for rounding.
        double s = a.v[k] * 0.75 + b.v[k] * 0.25;
        // Takes zero, one or two steps to a neighbouring double, each in a random direction, so
        // two steps may cancel.
        for (int n = static_cast<int>(rng() % 3); n > 0; --n) {
          s = std::nextafter(s, (rng() & 1) ? HUGE_VAL : -HUGE_VAL);
        }
        c.v[k] = s;
        break;
      }
      case Kind::kDegenerate:
        // The remainder 0 to 20 becomes an int before 10 is subtracted. Subtracting in the
        // generator's unsigned type would wrap for remainders below 10.
        a.v[k] = static_cast<double>(static_cast<int>(rng() % 21) - 10);
        b.v[k] = static_cast<double>(static_cast<int>(rng() % 21) - 10);
        // Small integers keep this exact: a = 4 and b = 5 give 8 - 15 = -7. The mixed product is
        // therefore exactly zero, while the 2x2 determinant can still be nonzero.
        c.v[k] = 2 * a.v[k] - 3 * b.v[k];
        break;
    }
  }
}

}  // namespace

TEST(VectorDifferential, FilterEnclosesAndNeverContradictsExact) {
  std::mt19937_64 rng(TestSeed() + 11);
  struct Case {
    P3 a, b, c;
    mpq_class mixed;
    mpq_class det;
  };
  // The 450 inputs and their references are prepared once, before an environment is switched, so
  // each environment is judged against the same numbers.
  std::vector<Case> cases;
  for (Kind kind : {Kind::kRandom, Kind::kNearDegenerate, Kind::kDegenerate}) {
    for (int i = 0; i < 150; ++i) {
      Case c;
      Draw(rng, kind, c.a, c.b, c.c);
      c.mixed = ExactMixed(c.a, c.b, c.c);
      // Same layout as the calls below: x1 * y2 - x2 * y1, with a as the first row and b as the
      // second.
      c.det = ExactOf(c.a.v[0]) * ExactOf(c.b.v[1]) - ExactOf(c.b.v[0]) * ExactOf(c.a.v[1]);
      cases.push_back(c);
    }
  }
  for (const CallerEnv& env : AllCallerEnvs()) {
    std::vector<ZYLCldInterval> mixed(cases.size()), det(cases.size());
    std::vector<int32_t> filterDet(cases.size()), exactMixed(cases.size()), exactDet(cases.size());
    {
      // The guard sets up the caller's environment first and the scope then works on top of it.
      // Destruction runs in reverse, so the scope ends before the guard. Results go into vectors
      // sized beforehand, and checking waits until both are gone.
      CallerEnvGuard guard(env);
      ZYLFpEnvScope fp;
      for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        mixed[i] = MixedProduct(ZYLPoint<IV>(c.a.v), ZYLPoint<IV>(c.b.v), ZYLPoint<IV>(c.c.v));
        const ZYLCldInterval x1(c.a.v[0]), y1(c.a.v[1]), x2(c.b.v[0]), y2(c.b.v[1]);
        det[i] = Determinant2x2(x1, y1, x2, y2);
        filterDet[i] = SignOfIntervalDeterminant(x1, y1, x2, y2);
        exactMixed[i] = MixedProduct(ZYLPoint<RV>(c.a.v), ZYLPoint<RV>(c.b.v), ZYLPoint<RV>(c.c.v)).Sign();
        exactDet[i] = SignOfRationalDeterminant(c.a.v[0], c.a.v[1], c.b.v[0], c.b.v[1]);
      }
    }
    int failures = 0;
    // Stops after five failures per environment, so one systematic error does not flood the log.
    for (size_t i = 0; i < cases.size() && failures < 5; ++i) {
      const Case& c = cases[i];
      const int s = sgn(c.mixed);
      const int d = sgn(c.det);
      const int filterMixed = SignOfInterval(mixed[i]);
      // The filter may abstain, signalled by 0 for the mixed product and by 666 for the
      // determinant, but a decided sign must match. The exact signs have no such way out and must
      // equal the reference, zero included.
      const bool ok = IntervalContains(mixed[i], c.mixed) && IntervalContains(det[i], c.det) &&
                      (Undecided(filterMixed) || filterMixed == s) &&
                      (filterDet[i] == kZYLUndecided666 || filterDet[i] == d) && exactMixed[i] == s && exactDet[i] == d;
      if (!ok) {
        ++failures;
        // Hexadecimal output shows the inputs bit for bit, so a failing case can be reproduced.
        ADD_FAILURE() << env.Name() << std::hexfloat << " a=(" << c.a.v[0] << ", " << c.a.v[1] << ", " << c.a.v[2]
                      << ") b=(" << c.b.v[0] << ", " << c.b.v[1] << ", " << c.b.v[2] << ") c=(" << c.c.v[0] << ", "
                      << c.c.v[1] << ", " << c.c.v[2] << ")";
      }
    }
  }
}

// The operands are chosen so that directed rounding would show. Rounding 1 + 2^-53 upward gives 1
// + 2^-52, and rounding 2^60 - 1 downward gives 2^60 - 128.
TEST(VectorDifferences, EnclosedAndRoundedToNearestInEveryEnvironment) {
  const double q[3] = {1.0, 0x1p-1074, 0x1p+60};
  const double p[3] = {-0x1p-53, -0x1p-1074, 1.0};
  const double nearest[3] = {1.0, 0x1p-1073, 0x1p+60};  // 1 + 2^-53 ties to 1; 2^60 - 1 rounds to 2^60
  for (const CallerEnv& env : AllCallerEnvs()) {
    IV enclosed;
    RV roundedExact;
    IV roundedInterval;
    {
      CallerEnvGuard guard(env);
      ZYLFpEnvScope fp;
      enclosed = ZYLDifference<IV>(q, p);
      roundedExact = ZYLRoundedDifference<RV>(q, p);
      roundedInterval = ZYLRoundedDifference<IV>(q, p);
    }
    const ZYLCldInterval* e[3] = {&enclosed.x, &enclosed.y, &enclosed.z};
    const ZYLCldFloatFieldExtension* r[3] = {&roundedExact.x, &roundedExact.y, &roundedExact.z};
    const ZYLCldInterval* ri[3] = {&roundedInterval.x, &roundedInterval.y, &roundedInterval.z};
    for (int k = 0; k < 3; ++k) {
      // The plain difference must enclose the true value q - p, while the rounded variants checked
      // next must equal the nearest double.
      EXPECT_TRUE(IntervalContains(*e[k], ExactOf(q[k]) - ExactOf(p[k]))) << env.Name() << " " << k;
      EXPECT_EQ(to_double(*r[k]), nearest[k]) << env.Name() << " " << k;
      EXPECT_EQ(ri[k]->Lower(), nearest[k]) << env.Name() << " " << k;
      // Together with the lower bound this requires an interval of zero width, so the rounded
      // difference is a single double in the interval type too.
      EXPECT_EQ(ri[k]->Upper(), nearest[k]) << env.Name() << " " << k;
    }
  }
}
