// Exact object: quadrants and the cyclic order of plane vectors, on exact coordinates. Every sign is
// decided; only a zero vector gives a failure code.
#pragma once

#include <cstdint>

#include "platform/exact_number.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// The half-open quadrant of (x, y) (0 to 3, as in the filter), or 666 for the zero vector.
int32_t GetQuadrant(ZYLR3DPredicates2FromRationalCoordinates& exact, const ZYLCldFloatFieldExtension& x,
                    const ZYLCldFloatFieldExtension& y);

// Cyclic order of d1 = (x1, y1) and d2 = (x2, y2) by angle in [0, 2pi) from the positive x axis:
//   -1  d1 comes first
//   +1  d2 comes first
//   0   same direction
//   7   d1 is the zero vector (message, ErrorFlag set)
//   8   d2 is the zero vector (message, ErrorFlag set)
int32_t CompareRationalInCyclicOrder(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                     const ZYLCldFloatFieldExtension& x1, const ZYLCldFloatFieldExtension& y1,
                                     const ZYLCldFloatFieldExtension& x2, const ZYLCldFloatFieldExtension& y2);
