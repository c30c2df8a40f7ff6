// Finiteness of raw inputs. The filter leaves a question with a non-finite input to the exact object,
// which answers it as for degenerate input: intervals built from infinities may look decided, and the
// two objects must never answer differently.
#pragma once

#include <cmath>

#include "arith/vector.h"

// True when the three coordinates of each given point are finite.
inline bool AllFinite(const double* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

template <class... Points>
bool AllFinite(const double* p, const Points*... rest) {
  return AllFinite(p) && AllFinite(rest...);
}

// True when each coordinate of the vector of point intervals is finite.
inline bool AllFinitePoints(const ZYLR3DIntervalVector& v) {
  return std::isfinite(v.x.Lower()) && std::isfinite(v.y.Lower()) && std::isfinite(v.z.Lower());
}

// q - p rounded to double, as the operations on rounded differences take it, except where two finite
// coordinates have a difference too large for a double: that one is taken exactly (an infinity there
// would make a finite triangle, segment or determinant look degenerate).
inline bool OverflowingDifference(double q, double p) {
  return std::isfinite(q) && std::isfinite(p) && !std::isfinite(q - p);
}

// True when some coordinate difference q - p of finite coordinates overflows (dims coordinates).
inline bool AnyOverflowingDifference(const double* q, const double* p, int dims) {
  bool any = false;
  for (int k = 0; k < dims; ++k) {
    any = any || OverflowingDifference(q[k], p[k]);
  }
  return any;
}

template <class N>
N MeasuredDifference(double q, double p) {
  if (OverflowingDifference(q, p)) {
    return N(q) - N(p);
  }
  return N(q - p);
}

template <class V>
V ZYLMeasuredDifference(const double* q, const double* p) {
  V v;
  using N = decltype(v.x);
  v.x = MeasuredDifference<N>(q[0], p[0]);
  v.y = MeasuredDifference<N>(q[1], p[1]);
  v.z = MeasuredDifference<N>(q[2], p[2]);
  return v;
}
