// Interval conversions that are not worth inlining.
#include "platform/interval.h"

double to_double(const ZYLCldInterval& a) {
  const double lo = a.Lower();
  const double hi = a.Upper();
  if (std::isnan(lo) || std::isnan(hi)) {
    return NAN;
  }
  if (std::isinf(lo) || std::isinf(hi)) {
    if (std::isfinite(lo)) {
      return lo;
    }
    if (std::isfinite(hi)) {
      return hi;
    }
    return lo == hi ? lo : 0.0;
  }
  double mid = 0.5 * lo + 0.5 * hi;  // no overflow; at most a subnormal's rounding off the midpoint
  if (mid < lo) {
    mid = lo;
  }
  if (mid > hi) {
    mid = hi;
  }
  return mid;
}
