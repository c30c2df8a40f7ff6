// Turning an interval into a decided or undecided sign, and the 2x2 determinant signs of both
// arithmetics. In the filter a 0 from these comparisons means "overlap", never "equal".
#pragma once

#include <cstdint>

#include "arith/vector.h"
#include "platform/inline_fraction.h"
#include "platform/inline_integer.h"

// 0 when a and b overlap (undecided), +1 when a lies entirely above b, -1 when entirely below.
inline int32_t CompareIntervals(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  if (a.do_overlap(b)) {
    return 0;
  }
  return a.Lower() > b.Upper() ? 1 : -1;
}

// 0 when a contains or touches zero (undecided), otherwise the sign of its values.
inline int32_t SignOfInterval(const ZYLCldInterval& a) { return CompareIntervals(a, ZYLCldInterval(0.0)); }

// Names the undecided answer of the two comparisons above.
inline bool Undecided(int32_t intervalSign) { return intervalSign == 0; }

// The undecided answer of the filter's internal steps that answer a sign or an order in int32_t
// (SignOfIntervalDeterminant below, the cyclic order's steps), and its negation by a step that reverses
// an order: callers test both. A step's answer, not a result code: an operation whose step stays
// undecided asks its exact object, and without one answers what its own table says.
constexpr int32_t kZYLUndecided666 = 666;
constexpr int32_t kZYLUndecidedNegated = -666;

inline bool IsUndecided666(int32_t answer) { return answer == kZYLUndecided666 || answer == kZYLUndecidedNegated; }

// Filter: sign of a d - b c, or kZYLUndecided666 when the interval contains zero.
int32_t SignOfIntervalDeterminant(const ZYLCldInterval& a, const ZYLCldInterval& b, const ZYLCldInterval& c,
                                  const ZYLCldInterval& d);

// Exact object: sign of a d - c b: -1, 0, +1.
int32_t SignOfRationalDeterminant(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b,
                                  const ZYLCldFloatFieldExtension& c, const ZYLCldFloatFieldExtension& d);

// Exact object on integers: the same sign, by cross multiplication (the products are compared, never
// formed); 0 when any operand is undefined, as the undefined determinant's sign.
template <int K>
int32_t SignOfRationalDeterminant(const ZYLCldInlineInteger<K>& a, const ZYLCldInlineInteger<K>& b,
                                  const ZYLCldInlineInteger<K>& c, const ZYLCldInlineInteger<K>& d) {
  if (a.IsUndefined() || b.IsUndefined() || c.IsUndefined() || d.IsUndefined()) {
    return 0;
  }
  return ZYLCompareProducts(a.Span(), d.Span(), b.Span(), c.Span());
}

// Exact object on fractions: when (a, b) and (c, d) are each written over one denominator (the two
// coordinates of one plane vector), a d - b c has the positive denominator d_a d_c and the sign of
// n_a n_d - n_b n_c, compared by cross multiplication; otherwise the determinant is formed.
template <int K>
int32_t SignOfRationalDeterminant(const ZYLCldInlineFraction<K>& a, const ZYLCldInlineFraction<K>& b,
                                  const ZYLCldInlineFraction<K>& c, const ZYLCldInlineFraction<K>& d) {
  if (a.IsUndefined() || b.IsUndefined() || c.IsUndefined() || d.IsUndefined()) {
    return 0;
  }
  if (SameDenominator(a, b) && SameDenominator(c, d)) {
    return ZYLCompareProducts(a.Numerator().Span(), d.Numerator().Span(), b.Numerator().Span(), c.Numerator().Span());
  }
  return Determinant2x2(a, b, c, d).Sign();
}

// ---------------------------------------------------------------------------------------------------------
// Exact signs of raw double determinants, without rationals.

// Inputs that make every operation of a double evaluation exact, tested in the caller's environment with
// an answer that does not depend on it (the test raises nothing but inexact). For callers whose inputs already passed
// the static window of interval/raw_signs.h (zero or [2^-250, 2^262): no NaN, no infinity, no subnormal). Mixed
// product: integers of magnitude at most 2^14 - 1. The differences are then below 2^15, products below 2^30, minors
// 2^31, products by a third difference 2^46, sums 2^48: every operation exact in any rounding mode, so the double value
// is the exact value. (And a nonzero exact value, at least 1, lies above 3.5 2^-52 times the permanent, at most 6 2^45:
// the semi-static bound decides it.)
bool SmallIntegerPoints3D(const double* p1, const double* p2, const double* p3, const double* p4, const double* p5,
                          const double* p6);
// 2x2 determinant of differences: integers of magnitude at most 2^25 - 1, differences below 2^26, products
// below 2^52, their difference below 2^53.
bool SmallIntegerPoints2D(const double* p, const double* q, const double* r, const double* s);

// Exact sign of a d - b c, when each entry is zero or of magnitude in [2^-450, 2^450] (else false: the
// caller decides another way). Runs in the caller's floating-point environment, raising nothing but
// inexact: rounding is monotone in every mode, so fl(a d) and fl(b c) in that order already give the
// order of a d and b c when they differ; when they are equal, products whose significands fit 53 bits
// together are exact (the determinant is 0), and otherwise the answer needs the exact product errors,
// which only rounding to nearest gives: `needsNearest` is set and the caller asks SignOfDeterminant2x2Nearest
// inside its rounding scope.
bool FastSignOfDeterminant2x2(double a, double b, double c, double d, int32_t& sign, bool& needsNearest);
// The same entries, under a ZYLFpEnvScope: compares the rounded products, then their exact errors.
int32_t SignOfDeterminant2x2Nearest(double a, double b, double c, double d);

// Input window of the adaptive exact mixed product: every coordinate zero or of magnitude in
// [2^-250, 2^262), the window of the filter's static stages too. Its range argument is in arith/signs.cpp.
bool AdaptiveMixedProductInputs(const double* p1, const double* p2, const double* p3, const double* p4,
                                const double* p5, const double* p6);
// Exact sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for inputs in that window, under a ZYLFpEnvScope:
// stages on doubles and floating-point expansions that stop as soon as the sign is certain; no heap.
int32_t AdaptiveSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                   const double* p5, const double* p6);
// The same for a call that a filter's semi-static stage (the same bound as stage A on the same doubles)
// left undecided: stage A is skipped.
int32_t AdaptiveSignOfMixedProductPastSemiStatic(const double* p1, const double* p2, const double* p3, const double* p4,
                                                 const double* p5, const double* p6);
// The same, telling which stage decided ('A' to 'D'), for the tests.
int32_t AdaptiveSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                   const double* p5, const double* p6, int& stage);
