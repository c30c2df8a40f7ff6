// Exact helpers of ComputeBarycentricCoordinates (operation 11), one per kind of vertex. Each receives
// its two records in a fixed role order and writes exact numbers only into the exact pair of a record
// whose own element is an edge or a triangle. A value that would be undefined (non-finite input) is
// never stored: the helper answers as for degenerate input, with the error flag set.
//
// Defined in: barycentric.cpp (VE), barycentric_vf.cpp (VF), barycentric_ee.cpp (EE),
// barycentric_ef.cpp (EF).
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// t of the EV record on its edge (the VE record is not read). 0 (also for a zero-length edge, then with
// the error flag and no pair), 1 (no EV record), 3 (EV record of another type), 12 (no exact pair).
int32_t ComputeBarycentricCoordinatesVEE(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                         ZYLR3DLocalVertexDataForPredicates* veRecord,
                                         ZYLR3DLocalVertexDataForPredicates* evRecord);

// t and s of the FV record in its triangle (the VF record is not read).
int32_t ComputeBarycentricCoordinatesVF(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* vfRecord,
                                        ZYLR3DLocalVertexDataForPredicates* fvRecord);

// t of each EE record on its own edge.
int32_t ComputeBarycentricCoordinatesEE(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* first,
                                        ZYLR3DLocalVertexDataForPredicates* second);

// t of the EF record on its edge, t and s of the FE record in its triangle.
int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* efRecord,
                                        ZYLR3DLocalVertexDataForPredicates* feRecord);
