// Internal helpers of the exact object's face-around-edge operations (17, 18, 19).
#pragma once

#include <cstdint>

#include "rational/exact_numbers.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// Order of two faces about the edge vector d, from their normals n1, n2 and orientation factors s1,
// s2, in the frame of the axis *direction (0: the first axis x, y, z whose cross product with d is not
// zero, written to *direction). d, n1 and n2 are integers: each a positive multiple of the exact
// vector (the inputs scaled to powers of two, denominators cleared), which changes no sign and no
// order of the result. Results: -1, 0, +1; 666 when no frame can be built; 7 or 8 when the first or
// second projected normal is the zero vector.
int32_t CompareFaceAroundEdgeCore(ZYLR3DPredicates2FromRationalCoordinates& exact, const ZYLExactWideVector& d,
                                  const ZYLExactWideVector& n1, const ZYLExactWideVector& n2, int32_t s1, int32_t s2,
                                  uint32_t* direction);
