// Integers with inline limbs and gcd-free fractions of the exact object's sign computations, against
// GMP's C++ classes: sums, differences, products, shifts, comparisons and scaled doubles of integers
// (inline and beyond, undefined values); sums, differences, products and comparisons of fractions over
// the same, whole, power-of-two, two-factor and unrelated denominators, two fractions brought over one
// denominator, and the determinant signs built on both. Common sizes take no memory from the heap.
#include <gmp.h>
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "arith/signs.h"
#include "platform/exact_quotient.h"
#include "platform/inline_fraction.h"
#include "platform/inline_integer.h"
#include "support/exact_reference.h"
#include "support/quotient_reference.h"
#include "support/test_seed.h"

namespace {

using Int = ZYLCldInlineInteger<8>;  // a small inline size, so that the heap path is exercised too
using Fraction = ZYLCldInlineFraction<8>;

template <int K>
mpz_class MpzOfInt(const ZYLCldInlineInteger<K>& x) {
  return MpzOf(x.Span());
}

Int IntOf(const mpz_class& z) {
  const std::vector<uint64_t> limbs = LimbsOf(z);
  return Int::FromSpan({limbs.data(), static_cast<int32_t>(limbs.size()), z < 0});
}

mpq_class MpqOf(const Fraction& f) {
  mpq_class q(MpzOfInt(f.Numerator()), MpzOfInt(f.Denominator()));
  q.canonicalize();
  return q;
}

mpz_class RandomPositive(std::mt19937_64& rng, int maxLimbs) {
  mpz_class z = abs(RandomInteger(rng, maxLimbs));
  return z == 0 ? mpz_class(1) : z;
}

TEST(InlineInteger, ArithmeticAgainstGmp) {
  std::mt19937_64 rng(TestSeed("InlineInteger.ArithmeticAgainstGmp"));
  for (int i = 0; i < 20000; ++i) {
    // Mostly within the inline limbs, sometimes far beyond them.
    const int maxLimbs = i % 10 == 0 ? 30 : 4;
    const mpz_class a = RandomInteger(rng, maxLimbs);
    const mpz_class b = RandomInteger(rng, maxLimbs);
    const Int x = IntOf(a);
    const Int y = IntOf(b);
    ASSERT_EQ(MpzOfInt(x + y), a + b) << a << " " << b;
    ASSERT_EQ(MpzOfInt(x - y), a - b) << a << " " << b;
    ASSERT_EQ(MpzOfInt(y - x), b - a) << a << " " << b;
    ASSERT_EQ(MpzOfInt(x * y), a * b) << a << " " << b;
    ASSERT_EQ(MpzOfInt(-x), -a);
    ASSERT_EQ(compare(x, y), sgn(a - b));
    ASSERT_EQ(x.Sign(), sgn(a));
    ASSERT_EQ(SameInteger(x, y), a == b);
    ASSERT_TRUE(SameInteger(x, IntOf(a)));
    ASSERT_EQ(x.IsOne(), a == 1);
    Int into;
    Int::Multiply(x, y, into);
    ASSERT_EQ(MpzOfInt(into), a * b);
    Int::Subtract(x, y, into);
    ASSERT_EQ(MpzOfInt(into), a - b);
    Int::Add(x, y, into);
    ASSERT_EQ(MpzOfInt(into), a + b);
    Int shifted = x;
    const int shift = static_cast<int>(rng() % 200);
    shifted.ShiftLeft(shift);
    ASSERT_EQ(MpzOfInt(shifted), a << shift);
    // Copies and moves keep the value, inline or on the heap.
    Int copy(x);
    Int moved(std::move(copy));
    Int assigned;
    assigned = moved;
    Int moveAssigned = IntOf(b);
    moveAssigned = std::move(assigned);
    ASSERT_EQ(MpzOfInt(moveAssigned), a);
    Int fromSpan;
    fromSpan.Assign(y.Span());
    ASSERT_EQ(MpzOfInt(fromSpan), b);
  }
  EXPECT_EQ(MpzOfInt(Int(std::numeric_limits<int64_t>::min())), mpz_class("-9223372036854775808"));
}

TEST(InlineInteger, ScaledDoublesAreExact) {
  std::mt19937_64 rng(TestSeed("InlineInteger.ScaledDoublesAreExact"));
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
      const Int x = Int::FromScaledDouble(v, scale);
      ASSERT_FALSE(x.IsUndefined());
      // The same integer as the platform's integers of any size give.
      const ZYLCldExactInteger reference = ZYLCldExactInteger::FromScaledDouble(v, scale);
      ASSERT_EQ(MpzOfInt(x), MpzOf(reference.Span())) << v << " scale " << scale;
    }
  }
  EXPECT_TRUE(Int::FromScaledDouble(NAN, 0).IsUndefined());
  EXPECT_TRUE(Int::FromScaledDouble(-HUGE_VAL, 3).IsUndefined());
  EXPECT_TRUE(Int::FromScaledDouble(0.75, -1).IsUndefined());
  EXPECT_EQ(MpzOfInt(Int::FromScaledDouble(0.75, -2)), 3);
  EXPECT_EQ(MpzOfInt(Int::FromScaledDouble(-0x1p-1074, -1074)), -1);
  EXPECT_EQ(MpzOfInt(Int::FromScaledDouble(0x1p1000, 0)), mpz_class(1) << 1000);
}

TEST(InlineInteger, UndefinedPropagatesAndComparesEqual) {
  const Int undefined = Int::FromScaledDouble(NAN, 0);
  const Int zero;
  const Int five(5);
  Int shifted = undefined;
  shifted.ShiftLeft(3);
  for (const Int& r : {undefined + five, five - undefined, undefined * zero, zero * undefined, -undefined, shifted,
                       Int::Undefined(), Int::FromSpan(five.Span(), true)}) {
    EXPECT_TRUE(r.IsUndefined());
    EXPECT_EQ(r.Sign(), 0);
  }
  EXPECT_EQ(compare(undefined, five), 0);
  EXPECT_EQ(compare(five, undefined), 0);
  EXPECT_FALSE((five * five).IsUndefined());
}

// A fraction of a random kind of denominator: 1, a power of two, shared with `other`, two factors, or
// any positive integer.
Fraction RandomFraction(std::mt19937_64& rng, const Fraction& other, int maxLimbs) {
  const mpz_class n = RandomInteger(rng, maxLimbs);
  switch (rng() % 6) {
    case 0:
      return Fraction(IntOf(n), Int(1));
    case 1:
      return Fraction(IntOf(n), IntOf(mpz_class(1) << static_cast<unsigned>(rng() % 150)));
    case 2:
      return Fraction(IntOf(n), other.Denominator());
    case 3: {
      // A difference over two unrelated denominators keeps both as factors.
      const Fraction a(IntOf(RandomInteger(rng, maxLimbs)), IntOf(RandomPositive(rng, maxLimbs)));
      const Fraction b(IntOf(n), IntOf(RandomPositive(rng, maxLimbs)));
      return a - b;
    }
    default:
      return Fraction(IntOf(n), IntOf(RandomPositive(rng, maxLimbs)));
  }
}

TEST(InlineFraction, ArithmeticAndComparisonAgainstGmp) {
  std::mt19937_64 rng(TestSeed("InlineFraction.ArithmeticAndComparisonAgainstGmp"));
  for (int i = 0; i < 20000; ++i) {
    const int maxLimbs = i % 10 == 0 ? 12 : 3;
    const Fraction a = RandomFraction(rng, Fraction(), maxLimbs);
    const Fraction b = RandomFraction(rng, a, maxLimbs);
    const mpq_class qa = MpqOf(a);
    const mpq_class qb = MpqOf(b);
    ASSERT_EQ(MpqOf(a + b), qa + qb);
    ASSERT_EQ(MpqOf(a - b), qa - qb);
    ASSERT_EQ(MpqOf(b - a), qb - qa);
    ASSERT_EQ(MpqOf(a * b), qa * qb);
    ASSERT_EQ(MpqOf(-a), -qa);
    ASSERT_EQ(compare(a, b), sgn(qa - qb)) << qa << " " << qb;
    ASSERT_EQ(compare(b, a), sgn(qb - qa));
    ASSERT_EQ(compare(a, a), 0);
    ASSERT_EQ(a.Sign(), sgn(qa));
    ASSERT_GT(sgn(MpzOfInt(a.Denominator())), 0);
    // Values one part in 2^200 apart: the 64-bit approximations cannot tell them apart, the cross
    // products do.
    const Fraction near = b + Fraction(IntOf(mpz_class(1)), IntOf(mpz_class(1) << 200));
    ASSERT_EQ(compare(b, near), -1);
    ASSERT_EQ(compare(near, b), 1);
    // Over one denominator, in place: the values stay, the denominators become one and the same.
    Fraction a1 = a;
    Fraction b1 = b;
    Fraction::OverOneDenominator(a1, b1);
    ASSERT_EQ(MpqOf(a1), qa);
    ASSERT_EQ(MpqOf(b1), qb);
    ASSERT_TRUE(SameDenominator(a1, b1));
    ASSERT_EQ(compare(a1, b1), sgn(qa - qb));
  }
}

TEST(InlineFraction, ReadsQuotientsAndShareDenominators) {
  const ZYLCldExactInteger three(3);
  const ZYLCldExactInteger seven(-7);
  const ZYLCldExactQuotient q(seven, three);  // -7 / 3
  const Fraction f(q);
  EXPECT_EQ(MpqOf(f), mpq_class(-7, 3));
  // Differences of two points over d1 and d2 share the factors d1, d2: a determinant of them is
  // decided by the numerators, and its sign is the exact one.
  const Fraction u1(Int(1), Int(3));
  const Fraction v1(Int(2), Int(3));
  const Fraction u2(Int(5), Int(7));
  const Fraction v2(Int(-1), Int(7));
  const Fraction du = u2 - u1;
  const Fraction dv = v2 - v1;
  EXPECT_TRUE(SameDenominator(du, dv));
  EXPECT_TRUE(SameDenominator(u1 - u2, dv));  // the factors in either order
  EXPECT_FALSE(SameDenominator(du, u1));
  const Fraction ex(Int(1), Int(5));
  const Fraction ey(Int(4), Int(5));
  const mpq_class det = MpqOf(du) * MpqOf(ey) - MpqOf(dv) * MpqOf(ex);
  EXPECT_EQ(SignOfRationalDeterminant(du, dv, ex, ey), sgn(det));
  // Powers of two: the larger one is the common denominator.
  const Fraction h(Int(3), Int(1) * Int(1024));
  const Fraction k(Int(5), Int(8));
  EXPECT_EQ(MpzOfInt((h - k).Denominator()), 1024);
  EXPECT_EQ(MpqOf(h - k), mpq_class(3, 1024) - mpq_class(5, 8));
}

TEST(InlineFraction, UndefinedPropagatesAndComparesEqual) {
  const ZYLCldExactQuotient undefinedQuotient(ZYLCldExactInteger::Undefined(), ZYLCldExactInteger(1));
  const Fraction undefined(undefinedQuotient);
  const Fraction two(2);
  EXPECT_TRUE(undefined.IsUndefined());
  for (const Fraction& r : {undefined + two, two - undefined, undefined * two, two * undefined, -undefined,
                            Fraction(Int::Undefined(), Int(1)), Fraction(Int(1), Int::Undefined())}) {
    EXPECT_TRUE(r.IsUndefined());
    EXPECT_EQ(r.Sign(), 0);
    EXPECT_EQ(compare(r, two), 0);
    EXPECT_EQ(compare(two, r), 0);
  }
  EXPECT_EQ(SignOfRationalDeterminant(undefined, two, two, two), 0);
  EXPECT_EQ(SignOfRationalDeterminant(Int(2), Int(1), Int::Undefined(), Int(3)), 0);
}

TEST(InlineFraction, DeterminantSignsAgainstGmp) {
  std::mt19937_64 rng(TestSeed("InlineFraction.DeterminantSignsAgainstGmp"));
  for (int i = 0; i < 20000; ++i) {
    const int maxLimbs = i % 10 == 0 ? 10 : 3;
    // Integers, with the determinant often exactly zero.
    const mpz_class a = RandomInteger(rng, maxLimbs);
    const mpz_class b = RandomInteger(rng, maxLimbs);
    const mpz_class k = RandomInteger(rng, 1);
    const mpz_class c = i % 3 == 0 ? a * k : RandomInteger(rng, maxLimbs);
    const mpz_class d = i % 3 == 0 ? b * k : RandomInteger(rng, maxLimbs);
    ASSERT_EQ(SignOfRationalDeterminant(IntOf(a), IntOf(b), IntOf(c), IntOf(d)), sgn(a * d - b * c));
    // Fractions: plane vectors as differences of points, or unrelated values.
    const Fraction p = RandomFraction(rng, Fraction(), maxLimbs);
    const Fraction q = RandomFraction(rng, p, maxLimbs);
    const Fraction r = RandomFraction(rng, q, maxLimbs);
    const Fraction s = i % 3 == 0 ? r * Fraction(IntOf(k), Int(1)) : RandomFraction(rng, r, maxLimbs);
    const Fraction x1 = q - p;
    const Fraction y1 = r - p;
    const Fraction x2 = i % 2 == 0 ? s - p : s;
    const Fraction y2 = i % 2 == 0 ? q - p : r;
    const mpq_class det = MpqOf(x1) * MpqOf(y2) - MpqOf(y1) * MpqOf(x2);
    ASSERT_EQ(SignOfRationalDeterminant(x1, y1, x2, y2), sgn(det));
  }
}

std::atomic<long> gAllocations{0};
void* CountedAllocate(size_t size) {
  gAllocations.fetch_add(1);
  void* p = std::malloc(size);
  if (p == nullptr) {
    std::abort();
  }
  return p;
}
void* CountedReallocate(void* p, size_t, size_t size) {
  void* q = std::realloc(p, size);
  if (q == nullptr) {
    std::abort();
  }
  return q;
}
void PlainFree(void* p, size_t) { std::free(p); }

TEST(InlineFraction, CommonSizesTakeNoHeap) {
  void* (*savedAllocate)(size_t);
  void* (*savedReallocate)(void*, size_t, size_t);
  void (*savedFree)(void*, size_t);
  mp_get_memory_functions(&savedAllocate, &savedReallocate, &savedFree);
  const std::vector<uint64_t> limbs = LimbsOf((mpz_class(1) << 190) - 12345);
  const std::vector<uint64_t> hugeLimbs = LimbsOf(mpz_class(1) << 2000);
  mp_set_memory_functions(&CountedAllocate, &CountedReallocate, &PlainFree);
  const long before = gAllocations.load();
  {
    // Three-limb coordinates over three-limb denominators, their differences and the determinant:
    // within 24 inline limbs.
    using Wide = ZYLCldInlineFraction<24>;
    const ZYLCldLimbSpan span{limbs.data(), static_cast<int32_t>(limbs.size()), false};
    const Wide a(Wide::Integer::FromSpan(span), Wide::Integer::FromSpan(span) + Wide::Integer(7));
    const Wide b(Wide::Integer::FromSpan(span) - Wide::Integer(3), Wide::Integer::FromSpan(span) * Wide::Integer(5));
    const Wide du = b - a;
    const Wide dv = a - b;
    EXPECT_EQ(SignOfRationalDeterminant(du, dv, dv, du), 0);
    EXPECT_NE(compare(a, b), 0);
  }
  EXPECT_EQ(gAllocations.load(), before);
  {
    // Beyond: from GMP's allocation functions.
    const Int huge = Int::FromSpan({hugeLimbs.data(), static_cast<int32_t>(hugeLimbs.size()), false});
    EXPECT_GT((huge * huge).Sign(), 0);
  }
  EXPECT_GT(gAllocations.load(), before);
  mp_set_memory_functions(savedAllocate, savedReallocate, savedFree);
}

}  // namespace
