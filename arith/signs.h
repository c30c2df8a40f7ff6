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

// Filter: sign of a d - b c, or 666 when the interval contains zero.
int32_t SignOfIntervalDeterminant(const ZYLCldInterval& a, const ZYLCldInterval& b,
                                  const ZYLCldInterval& c, const ZYLCldInterval& d);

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
    return ZYLCompareProducts(a.Numerator().Span(), d.Numerator().Span(), b.Numerator().Span(),
                              c.Numerator().Span());
  }
  return Determinant2x2(a, b, c, d).Sign();
}
