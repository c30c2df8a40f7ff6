// Internal operations of the filter's above test (operation 16). Each returns whether the local edge
// b lies above the local edge a, answers false without an exact object, and hands every question its
// intervals do not decide to the exact object's IsAbove. None of them counts a call.
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromIntervalCoordinates;

// Both edges on triangle edge 0 (u = 0): compared by heights, else by the order on edge 0.
// ea and eb (the common triangle edges of a and b) are not used.
bool IsAboveOnEdge0(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* a1,
                    ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
                    ZYLR3DLocalVertexDataForPredicates* b2, int32_t ea, int32_t eb);

// One edge on triangle edge 0 (common edge 0), the other on no single triangle edge (common edge 3).
// ea or eb must be 0: with ea not 0 the question is turned round once (b against a, negated).
bool IsAboveOnEdgeVsInside(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* a1,
                           ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
                           ZYLR3DLocalVertexDataForPredicates* b2, int32_t ea, int32_t eb);

// Two edges sharing the end Z: whether b = (Z, Y) lies above a = (X, Z).
bool IsAbove3Points(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* x,
                    ZYLR3DLocalVertexDataForPredicates* y, ZYLR3DLocalVertexDataForPredicates* z);

// Neither edge on a single triangle edge (both with common edge 3).
bool IsAboveGeneralPosition(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* a1,
                            ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
                            ZYLR3DLocalVertexDataForPredicates* b2);
