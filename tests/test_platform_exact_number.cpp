// The exact number against plain GMP: values of doubles (subnormals under denormals-are-zero included),
// the field operations on random values of mixed magnitude, to_double rounding to nearest with ties to
// even through the subnormal range and at overflow in every caller environment, exact ShiftExponents,
// and the undefined value of non-finite input and division by zero.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "platform/exact_number.h"
#include "platform/fp_env.h"
#include "support/caller_env.h"
#include "support/exact_reference.h"

using Ext = ZYLCldFloatFieldExtension;

namespace {

Ext ExtOfInteger(mpz_class z) {
  Ext acc(0.0);
  Ext scale(1.0);
  const bool negative = sgn(z) < 0;
  if (negative) {
    z = -z;
  }
  while (sgn(z) != 0) {
    const mpz_class chunk = z % (mpz_class(1) << 32);
    acc = acc + Ext(chunk.get_d()) * scale;
    scale.ShiftExponents(32);
    z >>= 32;
  }
  return negative ? -acc : acc;
}

// The rational q built with the library's exact type from 32-bit chunks of its numerator and denominator.
Ext ExtOf(const mpq_class& q) { return ExtOfInteger(q.get_num()) / ExtOfInteger(q.get_den()); }

// 0 when ours equals the reference exactly; also checks that to_double agrees with the independent
// nearest rounding of the reference.
int SignAgainst(const Ext& ours, const mpq_class& ref) {
  EXPECT_EQ(to_double(ours), NearestDouble(ref));
  return compare(ours, ExtOf(ref));
}

}  // namespace

TEST(ExactValue, DoublesFromTheirBitsInEveryEnvironment) {
  std::mt19937_64 rng(TestSeed());
  std::vector<double> values = {0.0,      -0.0, 0x1p-1074, -0x1p-1074, 0x0.fffffffffffffp-1022, 0x1p-1022, DBL_MAX,
                                -DBL_MAX, 1.0,  0.1,       -3.0};
  for (int i = 0; i < 200; ++i) {
    values.push_back(RandomMixedDouble(rng));
  }
  for (const CallerEnv& env : AllCallerEnvs()) {
    std::vector<Ext> built;
    {
      CallerEnvGuard guard(env);
      for (double x : values) {
        built.emplace_back(x);
      }
    }
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(SignAgainst(built[i], ExactOf(values[i])), 0) << env.Name() << " " << std::hexfloat << values[i];
      EXPECT_EQ(built[i].Sign(), sgn(ExactOf(values[i])));
      EXPECT_FALSE(built[i].IsUndefined());
    }
  }
}

TEST(ExactArithmetic, AgainstPlainGmpOnRandomValues) {
  std::mt19937_64 rng(TestSeed() + 1);
  for (int i = 0; i < 400; ++i) {
    const double a = RandomMixedDouble(rng), b = RandomMixedDouble(rng), c = RandomMixedDouble(rng);
    const mpq_class qa = ExactOf(a), qb = ExactOf(b), qc = ExactOf(c);
    const Ext ea(a), eb(b), ec(c);
    SCOPED_TRACE(testing::Message() << std::hexfloat << "a=" << a << " b=" << b << " c=" << c);
    EXPECT_EQ(SignAgainst(ea + eb, qa + qb), 0);
    EXPECT_EQ(SignAgainst(ea - eb, qa - qb), 0);
    EXPECT_EQ(SignAgainst(ea * eb, qa * qb), 0);
    EXPECT_EQ(SignAgainst(-ea, -qa), 0);
    EXPECT_EQ(SignAgainst(ea * eb - ec * ea, qa * qb - qc * qa), 0);
    if (b != 0.0) {
      EXPECT_EQ(SignAgainst(ea / eb, qa / qb), 0);
      EXPECT_EQ(SignAgainst((ea + ec) / eb * eb, qa + qc), 0);
    }
    Ext acc(a);
    acc -= eb;
    acc += ec;
    EXPECT_EQ(SignAgainst(acc, qa - qb + qc), 0);
    Ext self(a);
    const Ext& alias = self;
    self -= alias;  // both operands the same object
    EXPECT_EQ(self.Sign(), 0);
    const int expected = cmp(qa * qb, qc);
    const int got = compare(ea * eb, ec);
    EXPECT_EQ(got, (expected > 0) - (expected < 0));
    EXPECT_EQ(ea * eb < ec, expected < 0);
    EXPECT_EQ(ea * eb > ec, expected > 0);
    EXPECT_EQ(ea * eb != ec, expected != 0);
    EXPECT_EQ(ea * eb == ec, expected == 0);
  }
}

TEST(ExactArithmetic, NearDegenerateSignsThatDoublesGetWrong) {
  // a*b - c*d with c*d the rounded double of a*b nudged by a few ulps: the exact sign is known.
  std::mt19937_64 rng(TestSeed() + 2);
  for (int i = 0; i < 300; ++i) {
    const double a = RandomDoubleInBinades(rng, -30, 30), b = RandomDoubleInBinades(rng, -30, 30);
    double p = a * b;
    for (int k = static_cast<int>(rng() % 5) - 2; k != 0; k += k > 0 ? -1 : 1) {
      p = std::nextafter(p, k > 0 ? HUGE_VAL : -HUGE_VAL);
    }
    const mpq_class exact = ExactOf(a) * ExactOf(b) - ExactOf(p);
    const Ext ours = Ext(a) * Ext(b) - Ext(p) * Ext(1.0);
    EXPECT_EQ(ours.Sign(), sgn(exact)) << std::hexfloat << a << " " << b << " " << p;
  }
}

TEST(ExactToDouble, NearestTiesToEvenInEveryEnvironment) {
  const mpq_class ulp1 = ExactOf(0x1p-52);
  const mpq_class tiny = ExactOf(0x1p-1074);
  const mpq_class maxHalfUlp = ExactOf(0x1p+970);
  struct Row {
    mpq_class value;
    double expected;
  };
  // clang-format off
  std::vector<Row> rows = {
      {ExactOf(1.0) + ulp1 / 2, 1.0},                                   // tie, down to even
      {ExactOf(1.0) + ulp1 * 3 / 2, 0x1.0000000000002p+0},              // tie, up to even
      {ExactOf(1.0) + ulp1 / 2 + tiny, 0x1.0000000000001p+0},           // just above the tie
      {ExactOf(1.0) - ulp1 / 4, 1.0},                                   // half an ulp below 1 is a tie
      {ExactOf(1.0) - ulp1 / 4 - tiny, 0x1.fffffffffffffp-1},
      {mpq_class(1, 3), 0x1.5555555555555p-2},
      {mpq_class(-2, 3), -0x1.5555555555555p-1},
      {tiny / 2, 0.0},                                                  // tie at zero: to even (zero)
      {tiny / 2 + tiny * tiny, 0x1p-1074},                              // just above
      {tiny * 3 / 2, 0x1p-1073},                                        // subnormal tie, up to even
      {tiny * 5 / 2, 0x1p-1073},                                        // subnormal tie, down to even
      {-tiny * 3 / 2, -0x1p-1073},
      {ExactOf(0x1p-1022) - tiny / 2, 0x1p-1022},                       // tie to the smallest normal
      {ExactOf(0x1p-1022) - tiny * 3 / 4, 0x0.fffffffffffffp-1022},
      {ExactOf(DBL_MAX) + maxHalfUlp, HUGE_VAL},                        // overflow tie goes to +Inf
      {ExactOf(DBL_MAX) + maxHalfUlp - tiny, DBL_MAX},
      {-(ExactOf(DBL_MAX) + maxHalfUlp), -HUGE_VAL},
      {ExactOf(0x1p+1023) * 4, HUGE_VAL},
      {tiny * tiny, 0.0},
  };
  // clang-format on
  // Random quotients against the reference rounding.
  std::mt19937_64 rng(TestSeed() + 3);
  for (int i = 0; i < 300; ++i) {
    const double a = RandomMixedDouble(rng), b = RandomMixedDouble(rng);
    if (b != 0.0) {
      const mpq_class q = ExactOf(a) / ExactOf(b);
      rows.push_back({q, NearestDouble(q)});
    }
  }
  std::vector<Ext> built;
  for (const Row& r : rows) {
    built.push_back(ExtOf(r.value));
  }
  for (const CallerEnv& env : AllCallerEnvs()) {
    std::vector<double> got;
    {
      CallerEnvGuard guard(env);
      for (const Ext& e : built) {
        got.push_back(to_double(e));
      }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(got[i], rows[i].expected)
          << env.Name() << " row " << i << std::hexfloat << " got " << got[i] << " expected " << rows[i].expected;
      EXPECT_EQ(std::signbit(got[i]), std::signbit(rows[i].expected)) << env.Name() << " row " << i;
    }
  }
}

TEST(ExactShift, ExactPowerOfTwoScaling) {
  struct Row {
    double x;
    int n;
    double expected;  // to_double of the result
  };
  // clang-format off
  const Row rows[] = {
      {1.0, 120, 0x1p+120},        {1.0, -1074, 0x1p-1074},   {1.0, -1075, 0.0},
      {3.0, -1075, 0x1p-1073},     {0x1p-1074, 1074, 1.0},   {2.0, 1023, HUGE_VAL},
      {-0x1.8p+3, -4, -0.75},       {5.0, 0, 5.0},            {0x1p-1074, 2200, HUGE_VAL},
  };
  // clang-format on
  for (const Row& r : rows) {
    Ext e(r.x);
    e.ShiftExponents(r.n);
    EXPECT_EQ(to_double(e), r.expected) << r.x << " " << r.n;
    // Exactness: shifting back restores the value.
    e.ShiftExponents(-r.n);
    EXPECT_EQ(compare(e, Ext(r.x)), 0);
  }
  // The only caller shifts several values by 120: differences survive exactly.
  Ext a(1.0), b(std::nextafter(1.0, 2.0));
  a.ShiftExponents(120);
  b.ShiftExponents(120);
  const mpq_class expected = (ExactOf(std::nextafter(1.0, 2.0)) - 1) * (mpz_class(1) << 120);
  EXPECT_EQ(SignAgainst(b - a, expected), 0);
  Ext approx(0.1);
  approx.Approximate();
  EXPECT_EQ(SignAgainst(approx, ExactOf(0.1)), 0);
}

TEST(ExactUndefined, NonFiniteInputAndDivisionByZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Ext undefinedValues[] = {Ext(nan),
                                 Ext(HUGE_VAL),
                                 Ext(-HUGE_VAL),
                                 Ext(1.0) / Ext(0.0),
                                 Ext(0.0) / Ext(0.0),
                                 Ext(1.0) / (Ext(0.5) - Ext(0.5))};
  const Ext others[] = {Ext(0.0), Ext(1.0), Ext(-0x1p-1074), Ext(nan)};
  for (const Ext& u : undefinedValues) {
    EXPECT_TRUE(u.IsUndefined());
    EXPECT_TRUE(std::isnan(to_double(u)));
    EXPECT_EQ(u.Sign(), 0);
    for (const Ext& o : others) {
      EXPECT_EQ(compare(u, o), 0);
      EXPECT_EQ(compare(o, u), 0);
      EXPECT_TRUE(u == o);
      EXPECT_FALSE(u != o);
      EXPECT_FALSE(u < o);
      EXPECT_FALSE(u > o);
      EXPECT_FALSE(o < u);
      // Propagation through every operation.
      EXPECT_TRUE((u + o).IsUndefined());
      EXPECT_TRUE((o - u).IsUndefined());
      EXPECT_TRUE((u * o).IsUndefined());
      EXPECT_TRUE((o / u).IsUndefined());
      EXPECT_TRUE((-u).IsUndefined());
      Ext acc = o;
      acc -= u;
      EXPECT_TRUE(acc.IsUndefined());
      Ext acc2 = o;
      acc2 += u;
      EXPECT_TRUE(acc2.IsUndefined());
    }
    Ext shifted = u;
    shifted.ShiftExponents(120);
    EXPECT_TRUE(shifted.IsUndefined());
    Ext copy(u);
    Ext moved(std::move(copy));
    EXPECT_TRUE(moved.IsUndefined());
  }
  // Non-finite doubles never reach GMP in any environment (GMP would trap on them).
  for (const CallerEnv& env : AllCallerEnvs()) {
    CallerEnvGuard guard(env);
    const Ext e(nan);
    EXPECT_TRUE(e.IsUndefined());
  }
}
