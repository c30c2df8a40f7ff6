// The 3D point of a local vertex in both arithmetics, from the points of its own element (geometry
// callback, own element only) and its barycentric values t, s: on an edge (A, B) t A + (1 - t) B, on a
// triangle (A, B, C) t A + s B + (1 - t - s) C, for a vertex-owned type A itself.
#pragma once

#include <cstdint>

#include "arith/vector.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromIntervalCoordinates;
class ZYLR3DPredicates2FromRationalCoordinates;

// Filter. Computes the block through the filter's own ComputeBarycentricCoordinates when it is missing.
//   0    out holds an enclosure of the point
//   666  lv or out is null (with a message)
//   1    vertex type outside 0 to 9, or block still missing after its computation (error flag set for
//        triangle-owned types)
//   22   the block's first interval is not available, or the point is not finite: the exact object
//        must answer
//   else the non-zero result of ComputeBarycentricCoordinates, unchanged
int32_t GetInterval3DCoords(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* lv,
                            ZYLR3DIntervalVector* out);

// Exact object. Computes the exact pair through the object's own ComputeBarycentricCoordinates when it
// is missing.
//   0    out holds the point
//   666  lv or out is null (no message)
//   1    vertex type outside 0 to 9, computation failed, or pair still missing (error flag set then)
int32_t GetRational3DCoords(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                            ZYLR3DRationalVector* out);
