// Internal helpers of the exact object's face-around-edge operations (17, 18, 19).
#pragma once

#include <cstdint>

#include "arith/vector.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// Order of two faces about the edge vector d (approximated in place), from their exact normals n1, n2
// and orientation factors s1, s2, in the frame of the axis *direction (0: the first axis x, y, z whose
// cross product with d is not zero, written to *direction). Results: -1, 0, +1; 666 when no frame can
// be built; 7 or 8 when the first or second projected normal is the zero vector.
int32_t CompareFaceAroundEdgeCore(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DRationalVector& d,
                                  const ZYLR3DRationalVector& n1, const ZYLR3DRationalVector& n2,
                                  int32_t s1, int32_t s2, uint32_t* direction);
