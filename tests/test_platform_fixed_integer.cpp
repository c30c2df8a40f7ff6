// Fixed-width integers (platform/fixed_integer.h) against GMP's C++ classes: products, sums,
// differences, negation and signs across the whole width, and doubles scaled to small integers as the
// general scaling of the exact integers gives them.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/exact_integer.h"
#include "platform/fixed_integer.h"
#include "support/exact_reference.h"
#include "support/quotient_reference.h"
#include "support/test_seed.h"

namespace {

template <int K>
mpz_class MpzOf(const ZYLCldFixedInteger<K>& x) {
  uint64_t magnitude[K];
  return MpzOf(ZYLMagnitudeSpan(x, magnitude));
}

// Checks product and sign over the full range of K and L limbs, then sums, differences and
// negation in K limbs on halved values. A product can reach 2^(64(K+L) - 2), or 2^126 for one limb
// each, so its type has to be wider than either factor.
template <int K, int L>
void CheckFixedProduct(std::mt19937_64& rng) {
  // Values across the whole width, the extremes included.
  auto draw = [&](int limbs) -> mpz_class {
    mpz_class z = 0;
    for (int i = 0; i < limbs; ++i) {
      z <<= 64;
      z += mpz_class(static_cast<unsigned long>(rng()));
    }
    return z - (mpz_class(1) << (64 * limbs - 1));  // [-2^(64 limbs - 1), 2^(64 limbs - 1))
  };
  for (int i = 0; i < 3000; ++i) {
    mpz_class a = draw(K);
    mpz_class b = draw(L);
    // Random draws would hardly hit the most negative values, whose magnitude, 2^63 for one limb,
    // has no positive counterpart in the same width.
    if (i == 0) {
      a = -(mpz_class(1) << (64 * K - 1));
      b = -(mpz_class(1) << (64 * L - 1));
    }
    ZYLCldFixedInteger<K> x;
    ZYLCldFixedInteger<L> y;
    // Adding 2^(64 K) turns a negative value into the unsigned number with the same two's
    // complement bits: for K = 1, -1 becomes 2^64 - 1.
    const mpz_class ua = a < 0 ? mpz_class(a + (mpz_class(1) << (64 * K))) : a;
    const mpz_class ub = b < 0 ? mpz_class(b + (mpz_class(1) << (64 * L))) : b;
    const std::vector<uint64_t> la = LimbsOf(ua);
    const std::vector<uint64_t> lb = LimbsOf(ub);
    // limb[0] is the least significant. Zero padding suits negatives too, since their wrapped
    // value has its top bit set and already fills K limbs.
    for (int j = 0; j < K; ++j) {
      x.limb[j] = j < static_cast<int>(la.size()) ? la[j] : 0;
    }
    for (int j = 0; j < L; ++j) {
      y.limb[j] = j < static_cast<int>(lb.size()) ? lb[j] : 0;
    }
    ASSERT_EQ(MpzOf(x), a);
    ASSERT_EQ(MpzOf(x * y), a * b) << a << " * " << b;
    ASSERT_EQ(x.Sign(), sgn(a));
    // Sums and differences that fit the width.
    const ZYLCldFixedInteger<K> half = x;
    ZYLCldFixedInteger<K> other;
    // Halving both operands keeps them in [-2^(64 K - 2), 2^(64 K - 2)), so sum and difference
    // stay within K limbs, and negation cannot overflow as it would for the most negative a.
    const mpz_class c = draw(K) / 2;
    const mpz_class uc = c < 0 ? mpz_class(c + (mpz_class(1) << (64 * K))) : c;
    const std::vector<uint64_t> lc = LimbsOf(uc);
    for (int j = 0; j < K; ++j) {
      other.limb[j] = j < static_cast<int>(lc.size()) ? lc[j] : 0;
    }
    const mpz_class a2 = a / 2;
    ZYLCldFixedInteger<K> halfA = half;
    // a / 2 equals a for 0 alone, and then halfA already holds the right limbs as a copy of x.
    if (a2 != a) {
      const mpz_class ua2 = a2 < 0 ? mpz_class(a2 + (mpz_class(1) << (64 * K))) : a2;
      const std::vector<uint64_t> la2 = LimbsOf(ua2);
      for (int j = 0; j < K; ++j) {
        halfA.limb[j] = j < static_cast<int>(la2.size()) ? la2[j] : 0;
      }
    }
    ASSERT_EQ(MpzOf(halfA + other), a2 + c);
    ASSERT_EQ(MpzOf(halfA - other), a2 - c);
    ASSERT_EQ(MpzOf(-halfA), -a2);
  }
}

TEST(FixedInteger, ProductsSumsAndSignsAgainstGmp) {
  std::mt19937_64 rng(TestSeed("FixedInteger.ProductsSumsAndSignsAgainstGmp"));
  CheckFixedProduct<1, 1>(rng);
  CheckFixedProduct<2, 1>(rng);
  CheckFixedProduct<1, 2>(rng);
  CheckFixedProduct<2, 2>(rng);
  CheckFixedProduct<3, 3>(rng);
  EXPECT_EQ(ZYLCldFixedInteger<3>(0).Sign(), 0);
  EXPECT_EQ(MpzOf(ZYLCldFixedInteger<3>(-5)), -5);
}

TEST(FixedInteger, SmallScaledIntegersMatchTheGeneralScaling) {
  std::mt19937_64 rng(TestSeed("FixedInteger.SmallScaledIntegersMatchTheGeneralScaling"));
  int accepted = 0;
  for (int i = 0; i < 5000; ++i) {
    double values[9];
    for (double& v : values) {
      v = i % 4 == 0 ? RandomMixedDouble(rng) : RandomDoubleInBinades(rng, -3, 3);
    }
    if (i % 5 == 0) {
      values[4] = 0.0;
    }
    // bits runs from 40 to 63, so an accepted value, below 2^bits in magnitude, fits an int64_t.
    const int bits = 40 + static_cast<int>(rng() % 24);
    int64_t small[9];
    const bool fits = ZYLScaleToSmallIntegers(values, 9, bits, small);
    const int32_t scale = ZYLCommonScaleExponent(values, 9);
    bool expectFits = true;
    for (int j = 0; j < 9; ++j) {
      const mpz_class x = MpzOf(ZYLCldExactInteger::FromScaledDouble(values[j], scale));
      expectFits = expectFits && abs(x) < (mpz_class(1) << bits);
      if (fits) {
        ASSERT_EQ(mpz_class(static_cast<long>(small[j])), x);
      }
    }
    ASSERT_EQ(fits, expectFits) << "bits " << bits;
    accepted += fits ? 1 : 0;
  }
  // Guards against a run in which most arrays are refused and the values in small go largely
  // unchecked.
  EXPECT_GT(accepted, 1000);
  const double withNaN[3] = {1.0, NAN, 2.0};
  int64_t out[3];
  EXPECT_FALSE(ZYLScaleToSmallIntegers(withNaN, 3, 62, out));
  const double zeros[3] = {0.0, -0.0, 0.0};
  // Zeros give no exponent to scale by, yet they must be accepted even with a limit of 1 bit, and
  // -0.0 must become the integer 0.
  ASSERT_TRUE(ZYLScaleToSmallIntegers(zeros, 3, 1, out));
  EXPECT_EQ(out[0] | out[1] | out[2], 0);
}

}  // namespace
