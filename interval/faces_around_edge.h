// Internal helpers of the filter's face-around-edge operations (17, 18, 19).
#pragma once

#include <cstdint>

#include "arith/vector.h"

class ZYLR3DPredicates2FromIntervalCoordinates;

// Order of two faces about the edge vector d, from their interval normals n1, n2 and orientation
// factors s1, s2, in the frame of the axis *direction (0: the filter chooses the axis and writes it).
// Results: -1 face 1 first, +1 face 2 first; 666 or -666 undecided (no frame in intervals, an unknown
// direction, or an undecided cyclic comparison): the caller asks the exact object.
int32_t CompareFaceAroundEdgeCore(ZYLR3DPredicates2FromIntervalCoordinates& filter, const ZYLR3DIntervalVector& d,
                                  const ZYLR3DIntervalVector& n1, const ZYLR3DIntervalVector& n2, int32_t s1,
                                  int32_t s2, uint32_t* direction);
