// The filter's choice of the axis of largest guaranteed magnitude.
#include "interval/dominant_direction.h"

namespace {

// The distance from zero that every value of `a` keeps; 0 when `a` contains or touches zero (or holds a
// NaN, for which both comparisons fail).
double GuaranteedMagnitude(const ZYLCldInterval& a) {
  if (a.Lower() > 0.0) {
    return a.Lower();
  }
  if (a.NegHigh > 0.0) {
    return a.NegHigh;
  }
  return 0.0;
}

}  // namespace

uint32_t GetDominantDirection(const ZYLCldInterval& x, const ZYLCldInterval& y, const ZYLCldInterval& z) {
  uint32_t axis = 1;
  double best = GuaranteedMagnitude(x);
  const double my = GuaranteedMagnitude(y);
  if (my > best) {
    axis = 2;
    best = my;
  }
  const double mz = GuaranteedMagnitude(z);
  if (mz > best) {
    axis = 3;
    best = mz;
  }
  if (!(best > 0.0)) {
    return kZYLNoDominantDirection;
  }
  return axis;
}
