// The exact object's integer arithmetic against GMP's C++ classes: integers of any size (sums,
// differences, products, comparisons, scaling of doubles, undefined values), products compared,
// quotient keys and their bound, and quotients rounded to doubles. Common sizes take no memory from the
// heap.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"
#include "support/counting_gmp_memory.h"
#include "support/exact_reference.h"
#include "support/gmp_exact_bridge.h"
#include "support/quotient_reference.h"
#include "support/test_seed.h"

namespace {

TEST(ExactInteger, ArithmeticAgainstGmp) {
  std::mt19937_64 rng(TestSeed("ExactInteger.ArithmeticAgainstGmp"));
  for (int i = 0; i < 20000; ++i) {
    // Mostly the inline sizes, sometimes far beyond them.
    const int maxLimbs = i % 10 == 0 ? 40 : 5;
    const mpz_class a = RandomInteger(rng, maxLimbs);
    const mpz_class b = RandomInteger(rng, maxLimbs);
    const ZYLCldExactInteger x = IntegerOf(a);
    const ZYLCldExactInteger y = IntegerOf(b);
    ASSERT_EQ(MpzOf(x + y), a + b) << a << " " << b;
    ASSERT_EQ(MpzOf(x - y), a - b) << a << " " << b;
    ASSERT_EQ(MpzOf(y - x), b - a) << a << " " << b;
    ASSERT_EQ(MpzOf(x * y), a * b) << a << " " << b;
    ASSERT_EQ(MpzOf(-x), -a);
    ASSERT_EQ(compare(x, y), sgn(a - b));
    ASSERT_EQ(x.Sign(), sgn(a));
    ASSERT_EQ(x.BitLength(), a == 0 ? 0 : static_cast<int64_t>(mpz_sizeinbase(a.get_mpz_t(), 2)));
    ZYLCldExactInteger shifted = x;
    const int shift = static_cast<int>(rng() % 200);
    shifted.ShiftLeft(shift);
    ASSERT_EQ(MpzOf(shifted), a << shift);
    // Copies and moves keep the value, inline or on the heap.
    ZYLCldExactInteger copy(x);
    ZYLCldExactInteger moved(std::move(copy));
    ZYLCldExactInteger assigned;
    assigned = moved;
    ZYLCldExactInteger moveAssigned = IntegerOf(b);
    moveAssigned = std::move(assigned);
    ASSERT_EQ(MpzOf(moveAssigned), a);
  }
}

TEST(ExactInteger, ScaledDoublesAreExact) {
  std::mt19937_64 rng(TestSeed("ExactInteger.ScaledDoublesAreExact"));
  for (int i = 0; i < 5000; ++i) {
    double values[6];
    for (double& v : values) {
      v = i % 3 == 0 ? RandomMixedDouble(rng) : RandomDoubleInBinades(rng, -40, 40);
    }
    if (i % 7 == 0) {
      values[2] = 0.0;
      values[3] = -0.0;
    }
    const int32_t scale = ZYLCommonScaleExponent(values, 6);
    for (double v : values) {
      const ZYLCldExactInteger x = ZYLCldExactInteger::FromScaledDouble(v, scale);
      ASSERT_FALSE(x.IsUndefined());
      // x 2^scale == v exactly.
      mpq_class back(MpzOf(x));
      if (scale >= 0) {
        back *= mpq_class(mpz_class(1) << scale);
      } else {
        back /= mpq_class(mpz_class(1) << -scale);
      }
      ASSERT_EQ(back, ExactOf(v)) << v << " scale " << scale;
    }
    // The scale is the largest that works: some value is odd after scaling.
    bool someOdd = false;
    for (double v : values) {
      someOdd = someOdd || mpz_odd_p(MpzOf(ZYLCldExactInteger::FromScaledDouble(v, scale)).get_mpz_t()) != 0;
    }
    const bool allZero =
        values[0] == 0 && values[1] == 0 && values[4] == 0 && values[5] == 0 && values[2] == 0 && values[3] == 0;
    ASSERT_TRUE(someOdd || allZero);
  }
  // Non-finite values are undefined and never set the scale; a value that is no multiple of 2^scale is
  // undefined too.
  const double withNonFinite[4] = {NAN, 3.0, HUGE_VAL, -0.5};
  EXPECT_EQ(ZYLCommonScaleExponent(withNonFinite, 4), -1);
  EXPECT_TRUE(ZYLCldExactInteger::FromScaledDouble(NAN, 0).IsUndefined());
  EXPECT_TRUE(ZYLCldExactInteger::FromScaledDouble(-HUGE_VAL, 0).IsUndefined());
  EXPECT_TRUE(ZYLCldExactInteger::FromScaledDouble(0.75, -1).IsUndefined());
  EXPECT_EQ(MpzOf(ZYLCldExactInteger::FromScaledDouble(0.75, -2)), 3);
  EXPECT_EQ(ZYLCommonScaleExponent(withNonFinite, 1), 0);
}

TEST(ExactInteger, UndefinedPropagatesAndComparesEqual) {
  const ZYLCldExactInteger undefined = ZYLCldExactInteger::FromScaledDouble(NAN, 0);
  const ZYLCldExactInteger zero;
  const ZYLCldExactInteger five(5);
  for (const ZYLCldExactInteger& r :
       {undefined + five, five - undefined, undefined * zero, zero * undefined, -undefined}) {
    EXPECT_TRUE(r.IsUndefined());
    EXPECT_EQ(r.Sign(), 0);
  }
  EXPECT_EQ(compare(undefined, five), 0);
  EXPECT_EQ(compare(five, undefined), 0);
  EXPECT_FALSE((five * five).IsUndefined());
  EXPECT_EQ(MpzOf(ZYLCldExactInteger(std::numeric_limits<int64_t>::min())), mpz_class("-9223372036854775808"));
}

TEST(ExactInteger, ProductsComparedAgainstGmp) {
  std::mt19937_64 rng(TestSeed("ExactInteger.ProductsComparedAgainstGmp"));
  for (int i = 0; i < 20000; ++i) {
    const int maxLimbs = i % 10 == 0 ? 30 : 4;
    mpz_class a = RandomInteger(rng, maxLimbs);
    mpz_class b = RandomInteger(rng, maxLimbs);
    mpz_class c = RandomInteger(rng, maxLimbs);
    mpz_class d = RandomInteger(rng, maxLimbs);
    switch (i % 4) {
      case 0: {  // the same product factored otherwise: a b = c d
        const mpz_class x = RandomInteger(rng, 2);
        const mpz_class y = RandomInteger(rng, 2);
        const mpz_class z = RandomInteger(rng, 2);
        a = x * y;
        b = z;
        c = x;
        d = y * z;
        break;
      }
      case 1:  // products one unit apart, or nearly so
        c = a;
        d = b;
        if (d != 0) {
          d += (rng() & 1) != 0 ? 1 : -1;
        }
        break;
      default:
        break;
    }
    const std::vector<uint64_t> la = LimbsOf(a);
    const std::vector<uint64_t> lb = LimbsOf(b);
    const std::vector<uint64_t> lc = LimbsOf(c);
    const std::vector<uint64_t> ld = LimbsOf(d);
    const ZYLCldLimbSpan sa{la.data(), static_cast<int32_t>(la.size()), a < 0};
    const ZYLCldLimbSpan sb{lb.data(), static_cast<int32_t>(lb.size()), b < 0};
    const ZYLCldLimbSpan sc{lc.data(), static_cast<int32_t>(lc.size()), c < 0};
    const ZYLCldLimbSpan sd{ld.data(), static_cast<int32_t>(ld.size()), d < 0};
    ASSERT_EQ(ZYLCompareProducts(sa, sb, sc, sd), sgn(a * b - c * d)) << a << " " << b << " " << c << " " << d;
    ASSERT_EQ(ZYLCompareSpans(sa, sb), sgn(a - b));
    ASSERT_EQ(ZYLEqualSpans(sa, sc), a == c);
  }
}

// The key's interval holds the quotient, and the bound is not loose by design only: errors beyond one
// unit occur, so a half-width of 1 would be wrong.
TEST(ExactInteger, QuotientKeysEncloseTheQuotient) {
  std::mt19937_64 rng(TestSeed("ExactInteger.QuotientKeysEncloseTheQuotient"));
  double largestError = 0.0;
  auto check = [&](const mpz_class& num, const mpz_class& den) {
    const std::vector<uint64_t> ln = LimbsOf(num);
    const std::vector<uint64_t> ld = LimbsOf(den);
    const ZYLCldQuotientKey key = ZYLQuotientKey({ln.data(), static_cast<int32_t>(ln.size()), false},
                                                 {ld.data(), static_cast<int32_t>(ld.size()), false});
    ASSERT_GE(key.mantissa, uint64_t{1} << 63);
    mpq_class scaled = Fraction(num, den);
    if (key.exponent >= 0) {
      scaled /= mpq_class(mpz_class(1) << key.exponent);
    } else {
      scaled *= mpq_class(mpz_class(1) << -key.exponent);
    }
    const mpq_class error = scaled - mpq_class(mpz_class(static_cast<unsigned long>(key.mantissa)));
    ASSERT_LT(abs(error), 4) << num << " / " << den;
    largestError = std::max(largestError, std::fabs(error.get_d()));
  };
  for (int i = 0; i < 20000; ++i) {
    mpz_class num = abs(RandomInteger(rng, 6));
    mpz_class den = abs(RandomInteger(rng, 6));
    if (num == 0) {
      num = 1;
    }
    if (den == 0) {
      den = 1;
    }
    check(num, den);
  }
  // Denominators just below a power of two with many low bits set lose the most: d = 2^k - 1 is read
  // as 2^(k-1) + ... , numerators at the bottom of their leading window.
  for (int k = 65; k < 200; k += 7) {
    const mpz_class den = (mpz_class(1) << k) - 1;
    for (int j = 1; j < 8; ++j) {
      check((mpz_class(1) << (k + 126)) + j, den);
      check((mpz_class(1) << (k + 127)) - j, den);
      check(((mpz_class(1) << 128) - 1) << 70, (mpz_class(1) << 64) + j);
    }
  }
  EXPECT_GT(largestError, 1.0);
}

TEST(ExactInteger, QuotientKeysNeverContradictTheOrder) {
  std::mt19937_64 rng(TestSeed("ExactInteger.QuotientKeysNeverContradictTheOrder"));
  int decided = 0;
  for (int i = 0; i < 20000; ++i) {
    mpz_class n1 = abs(RandomInteger(rng, 4)) + 1;
    mpz_class d1 = abs(RandomInteger(rng, 4)) + 1;
    mpz_class n2 = n1;
    mpz_class d2 = d1;
    switch (i % 3) {
      case 0:  // a nearby quotient
        n2 = n1 * 1000003 + static_cast<long>(rng() % 5) - 2;
        d2 = d1 * 1000003;
        break;
      case 1:
        n2 = abs(RandomInteger(rng, 4)) + 1;
        d2 = abs(RandomInteger(rng, 4)) + 1;
        break;
      default:  // equal values, other representation
        n2 = n1 * 3;
        d2 = d1 * 3;
        break;
    }
    const std::vector<uint64_t> a = LimbsOf(n1);
    const std::vector<uint64_t> b = LimbsOf(d1);
    const std::vector<uint64_t> c = LimbsOf(n2);
    const std::vector<uint64_t> d = LimbsOf(d2);
    const ZYLCldQuotientKey k1 = ZYLQuotientKey({a.data(), static_cast<int32_t>(a.size()), false},
                                                {b.data(), static_cast<int32_t>(b.size()), false});
    const ZYLCldQuotientKey k2 = ZYLQuotientKey({c.data(), static_cast<int32_t>(c.size()), false},
                                                {d.data(), static_cast<int32_t>(d.size()), false});
    const int byKeys = ZYLCompareQuotientKeys(k1, k2);
    const int exact = sgn(Fraction(n1, d1) - Fraction(n2, d2));
    if (byKeys != 0) {
      ++decided;
      ASSERT_EQ(byKeys, exact) << n1 << "/" << d1 << " vs " << n2 << "/" << d2;
    }
  }
  EXPECT_GT(decided, 6000);
}

TEST(ExactInteger, RoundedQuotientsAgainstNearestDouble) {
  std::mt19937_64 rng(TestSeed("ExactInteger.RoundedQuotientsAgainstNearestDouble"));
  auto check = [&](const mpz_class& num, const mpz_class& den, int64_t exp2) {
    const std::vector<uint64_t> ln = LimbsOf(num);
    const std::vector<uint64_t> ld = LimbsOf(den);
    const double got = ZYLRoundQuotient({ln.data(), static_cast<int32_t>(ln.size()), num < 0},
                                        {ld.data(), static_cast<int32_t>(ld.size()), den < 0}, exp2);
    mpq_class value = Fraction(num, den);
    if (exp2 >= 0) {
      value *= mpq_class(mpz_class(1) << exp2);
    } else {
      value /= mpq_class(mpz_class(1) << -exp2);
    }
    double expected = NearestDouble(value);
    if (expected == 0.0 && value < 0) {
      expected = -0.0;  // a negative quotient too small for any double keeps its sign
    }
    ASSERT_EQ(BitsOf(got), BitsOf(expected)) << num << " / " << den << " * 2^" << exp2;
  };
  for (int i = 0; i < 30000; ++i) {
    mpz_class num = RandomInteger(rng, 5);
    mpz_class den = RandomInteger(rng, 5);
    if (den == 0) {
      den = 7;
    }
    // Exponents across the whole range: normal, subnormal, overflowing, below every subnormal.
    const int64_t bits = static_cast<int64_t>(mpz_sizeinbase(num.get_mpz_t(), 2)) -
                         static_cast<int64_t>(mpz_sizeinbase(den.get_mpz_t(), 2));
    const int64_t target = static_cast<int64_t>(rng() % 2300) - 1150;
    check(num, den, target - bits);
  }
  // Ties: (2m + 1) / 2 ulps of every kind, normal and subnormal, and the boundary to infinity.
  for (int i = 0; i < 2000; ++i) {
    const mpz_class m = mpz_class(static_cast<unsigned long>(rng() >> 11)) | (mpz_class(1) << 52);
    const int64_t e = static_cast<int64_t>(rng() % 2100) - 1130;
    check(2 * m + 1, 2, e);
    check(-(2 * m + 1), 2, e);
    check(2 * m + 1, -2, e);
  }
  // Within a few parts in 2^64 of a half-way point, either side: where the quick rounding from the
  // leading bits must give way to the division.
  for (int i = 0; i < 4000; ++i) {
    const mpz_class m = mpz_class(static_cast<unsigned long>(rng() >> 11)) | (mpz_class(1) << 52);
    const mpz_class scale =
        (mpz_class(1) << (64 + static_cast<int>(rng() % 64))) + static_cast<unsigned long>(rng() % 1000);
    const long offset = static_cast<long>(rng() % 64) - 32;
    const int64_t e = static_cast<int64_t>(rng() % 200) - 100;
    check((2 * m + 1) * scale + offset, 2 * scale, e);
    check(-((2 * m + 1) * scale - offset), 2 * scale, e);
    check(m * scale + offset, scale, e);  // near a double itself
  }
  // Around the ends of the normal range, where the quick rounding hands over.
  for (int64_t e = -1090; e <= -1060; ++e) {
    check((mpz_class(1) << 60) + 12345, mpz_class(1) << 7, e);
  }
  for (int64_t e = 960; e <= 975; ++e) {
    check((mpz_class(1) << 60) - 1, 3, e);
  }
  check((mpz_class(1) << 53) - 1, 1, 971);  // DBL_MAX
  check((mpz_class(1) << 54) - 1, 2, 971);  // DBL_MAX + half an ulp: a tie going to infinity
  check((mpz_class(1) << 54) - 3, 2, 971);  // just below that: DBL_MAX
  check(1, 1, -1075);                       // half the smallest subnormal: a tie to +0
  check(3, 2, -1075);                       // three quarters of it: the smallest subnormal
  check(-1, 3, -1074);                      // a third of it, negative: -0
  check(-1, 1, -1100);                      // far below it, negative: -0
  check(1, -7, -2000);
  check(0, 5, 100);
}

TEST(ExactInteger, CommonSizesTakeNoHeapAndLargeOnesGiveItBack) {
  const ZYLCldExactInteger small(1234567);
  const ZYLCldExactInteger big = IntegerOf(mpz_class(1) << 2000);
  CountingGmpMemory counting;
  const long allocationsBefore = CountingGmpMemory::Allocations();
  {
    // Degree-3 terms of 64-bit inputs: at most 4 limbs, inline.
    ZYLCldExactInteger x = small * small * small * small;
    x = x + small - small * small;
    const ZYLCldExactQuotient q(x, small * small);
    const ZYLCldExactQuotient r = ZYLCldExactQuotient(1) - q;
    EXPECT_NE(compare(q, r), 2);
    EXPECT_GT(to_double(q), 0.0);
  }
  EXPECT_EQ(CountingGmpMemory::Allocations(), allocationsBefore);
  const long releasesBefore = CountingGmpMemory::Releases();
  {
    const ZYLCldExactInteger huge = big * big;
    const ZYLCldExactQuotient q(huge, small);
    EXPECT_GT(q.Sign(), 0);
  }
  EXPECT_GT(CountingGmpMemory::Allocations(), allocationsBefore);
  EXPECT_EQ(CountingGmpMemory::Releases() - releasesBefore, CountingGmpMemory::Allocations() - allocationsBefore);
}

}  // namespace
