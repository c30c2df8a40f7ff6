// Finiteness checks, all of them. The filter leaves a question with a non-finite input (or value) to the
// exact object, which answers it as for degenerate input: intervals built from infinities may look
// decided, and the two objects must never answer differently.
#pragma once

#include <cmath>

#include "arith/vector.h"
#include "platform/interval.h"

// True when none of the `count` doubles is NaN or infinite.
inline bool ZYLAllFinite(const double* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) {
      return false;
    }
  }
  return true;
}

// True when none of the given doubles is NaN or infinite.
template <class... Rest>
bool ZYLFiniteValues(double a, Rest... rest) {
  return std::isfinite(a) && (std::isfinite(static_cast<double>(rest)) && ...);
}

// True when the three coordinates of each given point are finite.
inline bool AllFinite(const double* p) { return ZYLAllFinite(p, 3); }

template <class... Points>
bool AllFinite(const double* p, const Points*... rest) {
  return AllFinite(p) && AllFinite(rest...);
}

// True when each coordinate of the vector of point intervals is finite (a point interval's lower bound
// stands for both).
inline bool AllFinitePoints(const ZYLR3DIntervalVector& v) {
  return std::isfinite(v.x.Lower()) && std::isfinite(v.y.Lower()) && std::isfinite(v.z.Lower());
}

// True when every bound of the given intervals is a finite number: false for NaN and unbounded
// intervals, and also for finite bounds so large (near 2^1020 and beyond) that their sum overflows, which
// the callers treat alike. One test of one sum, whatever the number of intervals.
template <class... Rest>
bool ZYLFiniteBounds(const ZYLCldInterval& a, const Rest&... rest) {
  double sum = a.Low + a.NegHigh;
  ((sum += rest.Low + rest.NegHigh), ...);
  return std::isfinite(sum);
}

// True when both bounds of each coordinate are finite, however far apart (for vectors whose bounds may
// be finite but wider apart than a double reaches).
inline bool AllBoundsFinite(const ZYLR3DIntervalVector& v) {
  const ZYLCldInterval* coordinates[3] = {&v.x, &v.y, &v.z};
  for (const ZYLCldInterval* c : coordinates) {
    if (!std::isfinite(c->Lower()) || !std::isfinite(c->Upper())) {
      return false;
    }
  }
  return true;
}

// An operation on rounded differences takes each coordinate difference q - p rounded to double, as its
// callers are told, unless one of its differences of finite coordinates overflows. Rounded, that one would
// be infinite and make a finite triangle, segment or determinant look degenerate or not; taken exactly
// beside rounded ones, it would measure a figure that is neither the rounded one nor the true one (a
// non-degenerate triangle could look null, an exactly collinear one not). So the operation then takes
// every one of its differences exactly, and answers for the true points.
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

// q - p exactly when `exact` (some difference of the operation overflows), else rounded to double.
template <class N>
N MeasuredDifference(double q, double p, bool exact) {
  if (exact) {
    return N(q) - N(p);
  }
  return N(q - p);
}

template <class V>
V ZYLMeasuredDifference(const double* q, const double* p, bool exact) {
  V v;
  using N = decltype(v.x);
  v.x = MeasuredDifference<N>(q[0], p[0], exact);
  v.y = MeasuredDifference<N>(q[1], p[1], exact);
  v.z = MeasuredDifference<N>(q[2], p[2], exact);
  return v;
}
