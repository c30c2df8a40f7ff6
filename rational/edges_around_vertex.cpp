// Exact object: cyclic order of local edges around a local vertex (operation 13). Directions are taken
// in the triangle's local frame (u, v) and ordered by angle counter-clockwise from growing u towards
// growing v, in [0, 2pi), as in rational/cyclic_order.h, on the exact local coordinates as gcd-free
// fractions. The exact object always computes; only the filter reads quadrants from positions.
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "rational/cyclic_order.h"
#include "rational/local_fractions.h"

namespace {

// Code of operation 13 besides -1, 0, +1, 7, 8 and 666.
constexpr int32_t kZYLLocalCoordsFailed = 11;  // local coordinates of a, b or c failed

}  // namespace

// Operation 13: order of the local edge a->b relative to a->c around a.
//   -1   a->b comes first
//   +1   a->c comes first
//   0    same direction
//   7    b lies at a's place (message, ErrorFlag set)
//   8    c lies at a's place (message, ErrorFlag set)
//   11   local coordinates of a, b or c failed
//   666  a null argument
// Counted on entry.
int32_t ZYLR3DPredicates2FromRationalCoordinates::CompareLEAroundLVonIT(ZYLR3DLocalVertexDataForPredicates* a,
                                                                        ZYLR3DLocalVertexDataForPredicates* b,
                                                                        ZYLR3DLocalVertexDataForPredicates* c) {
  ZYLFpEnvScope fp;
  // Counted on entry; null arguments: 666.
  ++CallCount;
  if (a == nullptr || b == nullptr || c == nullptr) {
    return kZYLNullArgument;
  }
  // The exact local coordinates of a, b and c.
  ZYLExactFraction ua;
  ZYLExactFraction va;
  ZYLExactFraction ub;
  ZYLExactFraction vb;
  ZYLExactFraction uc;
  ZYLExactFraction vc;
  if (GetRationalLocalFractions(*this, a, &ua, &va) != kZYLSuccess) {
    return kZYLLocalCoordsFailed;
  }
  if (GetRationalLocalFractions(*this, b, &ub, &vb) != kZYLSuccess) {
    return kZYLLocalCoordsFailed;
  }
  if (GetRationalLocalFractions(*this, c, &uc, &vc) != kZYLSuccess) {
    return kZYLLocalCoordsFailed;
  }
  // Each direction's two coordinates share a denominator.
  const ZYLExactFraction dub = ub - ua;
  const ZYLExactFraction dvb = vb - va;
  const ZYLExactFraction duc = uc - ua;
  const ZYLExactFraction dvc = vc - va;
  // A zero direction is b or c at a's place.
  const ZYLExactCyclicOrder result = CompareRationalInCyclicOrder(*this, dub, dvb, duc, dvc);
  switch (result.zero) {
    case ZYLZeroDirection::kFirst:
      return kZYLFirstDirectionZero;
    case ZYLZeroDirection::kSecond:
      return kZYLSecondDirectionZero;
    case ZYLZeroDirection::kNone:
      break;
  }
  return result.order;
}
