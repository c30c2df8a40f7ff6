// Exact object: lexicographic order of two local vertices in their triangle (operation 14) and the
// orientation of two local edges (operation 12), on exact local coordinates (u, v): the quotients of the
// exact pairs, compared by cross multiplication, and their differences as gcd-free fractions. The exact
// object always computes from the coordinates; only the filter reads orders from positions.
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/exact_quotient.h"
#include "platform/fp_env.h"
#include "rational/local_coords.h"
#include "rational/local_fractions.h"

namespace {

// Code of operations 12 and 14 besides -1, 0, +1 and 666.
constexpr int32_t kZYLLocalCoordsFailed = 11;  // local coordinates of any argument failed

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
  // Counted on entry; null arguments: 666.
  ++CallCount;
  if (a == nullptr || b == nullptr || c == nullptr || d == nullptr) {
    return kZYLNullArgument;
  }
  // The exact local coordinates of the four.
  ZYLR3DLocalVertexDataForPredicates* const lvs[4] = {a, b, c, d};
  ZYLExactFraction u[4];
  ZYLExactFraction v[4];
  for (int i = 0; i < 4; ++i) {
    if (GetRationalLocalFractions(*this, lvs[i], &u[i], &v[i]) != kZYLSuccess) {
      return kZYLLocalCoordsFailed;
    }
  }
  // Exact differences (each pair over one denominator) and the sign of their determinant. Scaling
  // the four differences by the same power of two first would not change that sign; it is left out.
  const ZYLExactFraction dub = u[1] - u[0];
  const ZYLExactFraction dvb = v[1] - v[0];
  const ZYLExactFraction dud = u[3] - u[2];
  const ZYLExactFraction dvd = v[3] - v[2];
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
  // Null arguments: 666.
  if (a == nullptr || b == nullptr) {
    return kZYLNullArgument;
  }
  // The exact local coordinates of a and b.
  ZYLCldExactQuotient ua;
  ZYLCldExactQuotient va;
  ZYLCldExactQuotient ub;
  ZYLCldExactQuotient vb;
  if (GetRationalLocalQuotients(*this, a, &ua, &va) != kZYLSuccess) {
    return kZYLLocalCoordsFailed;
  }
  if (GetRationalLocalQuotients(*this, b, &ub, &vb) != kZYLSuccess) {
    return kZYLLocalCoordsFailed;
  }
  // The signs of ua - ub and va - vb.
  const int32_t c = compare(ua, ub);
  if (c == -1 || c == 1) {
    return c;
  }
  return compare(va, vb);
}
