// Exact object: lexicographic order of two local vertices in their triangle (operation 14) and the
// orientation of two local edges (operation 12), on exact local coordinates (u, v). The exact object
// always computes from the coordinates; only the filter reads orders from positions.
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "rational/local_coords.h"

namespace {

// Code of operations 12 and 14 besides -1, 0, +1 and 666.
constexpr int32_t kZYLLocalCoordsFailed = 11;  // local coordinates of any argument failed

// Scaling of the four differences before the determinant: an exact power of two, sign-neutral.
constexpr int kZYLOrientationShift = 120;

}  // namespace

// Operation 12: sign of the cross product (ub - ua)(vd - vc) - (vb - va)(ud - uc) of the local edges a->b
// and c->d; positive when c->d turns counter-clockwise from a->b within a half-turn.
//   +1, 0, -1  the sign
//   666        a null argument
//   11         local coordinates of any of the four failed
// Counted on entry.
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfOrientationOfLVs(ZYLR3DLocalVertexDataForPredicates* a,
                                                                         ZYLR3DLocalVertexDataForPredicates* b,
                                                                         ZYLR3DLocalVertexDataForPredicates* c,
                                                                         ZYLR3DLocalVertexDataForPredicates* d) {
  ZYLFpEnvScope fp;
  // 1.
  ++CallCount;
  if (a == nullptr || b == nullptr || c == nullptr || d == nullptr) {
    return kZYLNullArgument;
  }
  // 2.
  ZYLR3DLocalVertexDataForPredicates* const lvs[4] = {a, b, c, d};
  ZYLCldFloatFieldExtension u[4];
  ZYLCldFloatFieldExtension v[4];
  for (int i = 0; i < 4; ++i) {
    if (GetRationalLocalCoords(*this, lvs[i], &u[i], &v[i]) != kZYLSuccess) {
      return kZYLLocalCoordsFailed;
    }
  }
  // 3.
  ZYLCldFloatFieldExtension dub = u[1] - u[0];
  ZYLCldFloatFieldExtension dvb = v[1] - v[0];
  ZYLCldFloatFieldExtension dud = u[3] - u[2];
  ZYLCldFloatFieldExtension dvd = v[3] - v[2];
  dub.ShiftExponents(kZYLOrientationShift);
  dvb.ShiftExponents(kZYLOrientationShift);
  dud.ShiftExponents(kZYLOrientationShift);
  dvd.ShiftExponents(kZYLOrientationShift);
  return SignOfRationalDeterminant(dub, dvb, dud, dvd);
}

// Operation 14: lexicographic order of a and b by u, then v.
//   -1   a comes first
//   0    same place
//   +1   b comes first
//   666  a or b null
//   11   local coordinates of a or b failed
// Not counted.
int32_t ZYLR3DPredicates2FromRationalCoordinates::GiveLexicographicOrderInTriangle(
    ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  // 1.
  if (a == nullptr || b == nullptr) {
    return kZYLNullArgument;
  }
  // 2.
  ZYLCldFloatFieldExtension ua;
  ZYLCldFloatFieldExtension va;
  ZYLCldFloatFieldExtension ub;
  ZYLCldFloatFieldExtension vb;
  if (GetRationalLocalCoords(*this, a, &ua, &va) != kZYLSuccess) {
    return kZYLLocalCoordsFailed;
  }
  if (GetRationalLocalCoords(*this, b, &ub, &vb) != kZYLSuccess) {
    return kZYLLocalCoordsFailed;
  }
  // 3.
  const ZYLCldFloatFieldExtension du = ua - ub;
  const int32_t c = du.Sign();
  if (c == -1 || c == 1) {
    return c;
  }
  const ZYLCldFloatFieldExtension dv = va - vb;
  return dv.Sign();
}
