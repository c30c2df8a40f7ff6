// Exact quotients against GMP's C++ classes: comparison by cross multiplication, differences (1 - t
// included), rounding to the nearest double, reduction, conversion to and from the exact number, and
// undefined values.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"
#include "support/exact_reference.h"
#include "support/gmp_exact_bridge.h"
#include "support/quotient_reference.h"
#include "support/test_seed.h"

namespace {

TEST(ExactQuotient, CompareSubtractRoundAndReduceAgainstGmp) {
  std::mt19937_64 rng(TestSeed("ExactQuotient.CompareSubtractRoundAndReduceAgainstGmp"));
  for (int i = 0; i < 20000; ++i) {
    const int maxLimbs = i % 10 == 0 ? 12 : 3;
    mpz_class n1 = RandomInteger(rng, maxLimbs);
    mpz_class d1 = RandomInteger(rng, maxLimbs);
    // A zero denominator would give an undefined quotient and no GMP rational to compare with. The
    // replacement is negative, which exercises sign handling too.
    if (d1 == 0) {
      d1 = -3;
    }
    mpz_class n2 = RandomInteger(rng, maxLimbs);
    mpz_class d2 = RandomInteger(rng, maxLimbs);
    if (d2 == 0) {
      d2 = 5;
    }
    switch (i % 5) {
      case 0:  // equal values, other representations
        // With 2/-3 the second pair is 14/-21, which compare must find equal although neither
        // component matches.
        n2 = n1 * 7;
        d2 = d1 * 7;
        break;
      case 1:  // the same denominator
        d2 = d1;
        break;
      case 2:  // the constant 1, as in 1 - t
        n1 = 1;
        d1 = 1;
        break;
      default:
        break;
    }
    const ZYLCldExactQuotient a = QuotientOf(n1, d1);
    const ZYLCldExactQuotient b = QuotientOf(n2, d2);
    const mpq_class qa = Fraction(n1, d1);
    const mpq_class qb = Fraction(n2, d2);
    ASSERT_EQ(MpqOf(a), qa);
    // The denominator must read back positive even for a d1 such as -3, so the sign of the value
    // has to be carried by the numerator.
    ASSERT_GT(MpzOf(a.DenominatorSpan()), 0);
    // GMP's sgn gives -1, 0 or 1, so compare has to return exactly these and not just a number of
    // the right sign.
    ASSERT_EQ(compare(a, b), sgn(qa - qb)) << qa << " vs " << qb;
    ASSERT_EQ(compare(b, a), sgn(qb - qa));
    ASSERT_EQ(compare(a, a), 0);
    ASSERT_EQ(a.Sign(), sgn(qa));
    ASSERT_EQ(MpqOf(a - b), qa - qb);
    ASSERT_EQ(BitsOf(to_double(a)), BitsOf(NearestDouble(qa)));
    mpq_class reduced = qa;
    // get_str prints the parts as stored, so they are brought to lowest terms first: 6/-4 gives
    // -3/2, and 6/3 gives plain 2 with no denominator.
    reduced.canonicalize();
    ASSERT_EQ(a.ToFractionString(), reduced.get_str());
    ASSERT_TRUE(ExactEquals(a.Exact(), qa));
    // From the exact number and back.
    ZYLCldExactQuotient fromExact;
    fromExact = ExactFromMpq(qa);
    ASSERT_EQ(MpqOf(fromExact), qa);
    ASSERT_EQ(compare(fromExact, a), 0);
    const ZYLCldExactQuotient copy(a);
    ASSERT_EQ(MpqOf(copy), qa);
  }
}

TEST(ExactQuotient, UndefinedValues) {
  const ZYLCldExactQuotient undefined(ZYLCldFloatFieldExtension(NAN));
  const ZYLCldExactQuotient byZero(ZYLCldExactInteger(3), ZYLCldExactInteger(0));
  const ZYLCldExactQuotient fromUndefined(ZYLCldExactInteger::Undefined(), ZYLCldExactInteger(2));
  const ZYLCldExactQuotient two(2);
  for (const ZYLCldExactQuotient* q : {&undefined, &byZero, &fromUndefined}) {
    EXPECT_TRUE(q->IsUndefined());
    EXPECT_EQ(q->Sign(), 0);
    // compare also gives 0 for an undefined operand, in either order, so 0 proves equality only
    // once both sides are known to be defined.
    EXPECT_EQ(compare(*q, two), 0);
    EXPECT_EQ(compare(two, *q), 0);
    EXPECT_TRUE(std::isnan(to_double(*q)));
    EXPECT_EQ(q->ToFractionString(), "undefined");
    EXPECT_TRUE(q->Exact().IsUndefined());
    EXPECT_TRUE((two - *q).IsUndefined());
    // Undefinedness reaches the numerator even for byZero, which was built with the numerator 3.
    EXPECT_TRUE(q->Numerator().IsUndefined());
  }
  EXPECT_EQ(MpqOf(ZYLCldExactQuotient(-1)), -1);
  EXPECT_EQ(MpqOf(ZYLCldExactQuotient()), 0);
}

}  // namespace
