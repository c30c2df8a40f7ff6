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
