// Filter helpers of ComputeBarycentricCoordinates (operation 11), one per kind of vertex. Each receives
// its two records in a fixed role order, writes intervals only into the block of a record whose own
// element is an edge or a triangle, and never consults the exact object: when its intervals do not
// decide it answers 22 (with the marker -1 where its kind says so).
//
// Defined in: barycentric.cpp (VE), barycentric_vf.cpp (VF), barycentric_ee.cpp (EE),
// barycentric_ef.cpp (EF).
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromIntervalCoordinates;

// t of the EV record on its edge (the VE record is not read). 0, 1 (no EV record), 3 (EV record of
// another type), 12 (no block), 22 (undecided).
int32_t ComputeBarycentricCoordinatesVE(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* veRecord,
                                        ZYLR3DLocalVertexDataForPredicates* evRecord);

// t and s of the FV record in its triangle (the VF record is not read).
int32_t ComputeBarycentricCoordinatesVF(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* vfRecord,
                                        ZYLR3DLocalVertexDataForPredicates* fvRecord);

// t of each EE record on its own edge.
int32_t ComputeBarycentricCoordinatesEE(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* first,
                                        ZYLR3DLocalVertexDataForPredicates* second);

// t of the EF record on its edge, t and s of the FE record in its triangle.
int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* efRecord,
                                        ZYLR3DLocalVertexDataForPredicates* feRecord);
