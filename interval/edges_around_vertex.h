// Filter: helpers of the cyclic order of local edges around a local vertex (operation 13).
#pragma once

#include <cstdint>

#include "arith/quadrant.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromIntervalCoordinates;

// The half-open quadrant (arith/quadrant.h) of the local direction from Q to P, as forced by the two
// positions on the triangle's corners and edges and, where they leave one sign open, by non-overlapping
// local coordinate intervals; kUnknown when these do not give it (the caller then works the quadrant out
// from the direction's own intervals). Null P or Q: message, kUnknown.
ZYLQuadrant GetQuadrantForLVOnIVIE(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                   ZYLR3DLocalVertexDataForPredicates* p, ZYLR3DLocalVertexDataForPredicates* q);
