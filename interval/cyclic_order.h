// Filter: quadrants, half-planes and the cyclic order of plane vectors, on interval coordinates.
// Nothing here decides a sign its intervals do not prove: where that would be needed the answer is 666
// or -666, and the caller (which must test both, IsUndecided666) asks its exact object.
#pragma once

#include <cstdint>

#include "arith/quadrant.h"
#include "platform/interval.h"

class ZYLR3DPredicates2FromIntervalCoordinates;

// The half-open quadrant of (x, y) (arith/quadrant.h). The filter knows it only when neither interval
// contains zero; otherwise kUnknown.
ZYLQuadrant GetQuadrant(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval x, ZYLCldInterval y);

// The side of an axis on which a vector with at most one known coordinate sign lies (the other's
// interval contains zero), and so the axis it lies near. Its values index the order tables.
enum class ZYLHalfPlane : int32_t {
  kNegativeX = 0,  // x < 0: near angle pi
  kPositiveX = 1,  // x > 0: near angle 0, where the order wraps
  kNegativeY = 2,  // y < 0: near 3pi/2
  kPositiveY = 3,  // y > 0: near pi/2
  kNone = 4,       // neither sign known
};

ZYLHalfPlane GetHalfPlane(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval x, ZYLCldInterval y);

// Cyclic order of d1 = (x1, y1) and d2 = (x2, y2) by angle in [0, 2pi) from the positive x axis:
//   -1    d1 comes first
//   +1    d2 comes first
//   666   undecided
//   -666  undecided (a negated undecided determinant)
// q1 and q2 are the quadrants of d1 and d2 when the caller knows them (trusted, not checked), else
// kUnknown.
int32_t CompareIntervalInCyclicOrder(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval x1,
                                     ZYLCldInterval y1, ZYLCldInterval x2, ZYLCldInterval y2, ZYLQuadrant q1,
                                     ZYLQuadrant q2);

// Order of a relative to b (-1 a first, +1 b first, 666 / -666 undecided), for a of known quadrant qa
// and b without quadrant.
int32_t CompareHalfPlaneAndQuadrant(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval xa,
                                    ZYLCldInterval ya, ZYLCldInterval xb, ZYLCldInterval yb, ZYLQuadrant qa);

// Order of a relative to b (-1, +1, 666, -666), for two vectors without quadrant.
int32_t CompareHalfPlanes(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval xa, ZYLCldInterval ya,
                          ZYLCldInterval xb, ZYLCldInterval yb);
