// Filter: helpers of the cyclic order of local edges around a local vertex (operation 13).
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromIntervalCoordinates;

// The quadrant (0 to 3, half-open as in interval/cyclic_order.h) of the local direction from Q to P, as
// forced by the two positions on the triangle's corners and edges and, where they leave one sign open,
// by non-overlapping local coordinate intervals; 666 when these do not give it (the caller then works
// the quadrant out from the direction's own intervals). Null P or Q: message, 666.
int32_t GetQuadrantForLVOnIVIE(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                               ZYLR3DLocalVertexDataForPredicates* p, ZYLR3DLocalVertexDataForPredicates* q);
