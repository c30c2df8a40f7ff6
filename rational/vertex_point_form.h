// The 3D point of a local vertex in homogeneous form, exact object: three integer numerators over one
// positive denominator, times a power of two, straight from the quotients of the exact pair (no
// division, no gcd), for the operations that compute on points.
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "rational/exact_numbers.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// The point (x, y, z) / denominator * 2^scale, denominator > 0.
struct ZYLHomogeneousPoint {
  ZYLExactWideInteger x;
  ZYLExactWideInteger y;
  ZYLExactWideInteger z;
  ZYLExactWideInteger denominator;
  int32_t scale = 0;
};

// The point of GetRational3DCoords (vertex/vertex_coords.h) in homogeneous form, with the same results
// and side effects (the callback, the computation of a missing exact pair, the error flag):
//   0    out holds the point
//   666  lv or out is null (no message)
//   1    vertex type outside 0 to 9, computation failed, pair still missing or point undefined (error
//        flag set for those two)
int32_t GetRationalHomogeneous3DCoords(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                       ZYLR3DLocalVertexDataForPredicates* lv, ZYLHomogeneousPoint* out);

// D = q - p as integers: a positive multiple of the exact difference of the two points (their
// denominators and the smaller power of two left out), which has the direction of q - p.
void ZYLHomogeneousDifference(const ZYLHomogeneousPoint& p, const ZYLHomogeneousPoint& q, ZYLExactWideVector& d);
