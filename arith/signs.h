// Turning an interval into a decided or undecided sign, and the 2x2 determinant signs of both
// arithmetics. In the filter a 0 from these comparisons means "overlap", never "equal".
#pragma once

#include <cstdint>

#include "arith/vector.h"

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
