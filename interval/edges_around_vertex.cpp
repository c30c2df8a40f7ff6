// Filter: cyclic order of local edges around a local vertex (operation 13) and the quadrants that the
// positions of the edges' ends force (GetQuadrantForLVOnIVIE). Directions are taken in the triangle's
// local frame (u, v) and ordered by angle counter-clockwise from growing u towards growing v, in
// [0, 2pi), as in interval/cyclic_order.h.
#include "interval/edges_around_vertex.h"

#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/cyclic_order.h"
#include "interval/local_coords.h"
#include "platform/fp_env.h"
#include "platform/output.h"

namespace {

// Codes of operation 13 besides -1, +1, 0 and 666.
constexpr int32_t kZYLCenterCoordsFailed = 11;  // local coordinates of the centre a failed
constexpr int32_t kZYLFirstCoordsFailed = 12;   // ... of b
constexpr int32_t kZYLSecondCoordsFailed = 13;  // ... of c

bool OnEdge0(int32_t position) { return position == OnIE0 || position == OnIE0Opposite; }  // u = 0
bool OnEdge1(int32_t position) { return position == OnIE1 || position == OnIE1Opposite; }  // v = 0
bool OnEdge2(int32_t position) { return position == OnIE2 || position == OnIE2Opposite; }  // u + v = 1

// X lies above Y: X's lower bound is greater than Y's upper bound.
bool LiesAbove(const ZYLCldInterval& x, const ZYLCldInterval& y) { return CompareIntervals(x, y) > 0; }
bool Overlaps(const ZYLCldInterval& x, const ZYLCldInterval& y) { return Undecided(CompareIntervals(x, y)); }

}  // namespace

ZYLQuadrant GetQuadrantForLVOnIVIE(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                   ZYLR3DLocalVertexDataForPredicates* p, ZYLR3DLocalVertexDataForPredicates* q) {
  // Both records are needed.
  if (p == nullptr || q == nullptr) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::GetQuadrantForLVOnIVIE : no operand(s) !!!");
    return ZYLQuadrant::kUnknown;
  }
  const int32_t pp = p->Position;
  const int32_t qp = q->Position;
  // Q at a triangle corner: the first matching row.
  if (qp == OnIV2) {  // the origin
    if (pp == OnIV0 || OnEdge1(pp) || OnEdge2(pp)) {
      return ZYLQuadrant::kQ0;
    }
    if (pp == OnIV1 || OnEdge0(pp)) {
      return ZYLQuadrant::kQ1;
    }
  } else if (qp == OnIV0) {  // (1, 0)
    if (pp == OnIV1 || OnEdge0(pp) || OnEdge2(pp)) {
      return ZYLQuadrant::kQ1;
    }
    if (pp == OnIV2 || OnEdge1(pp)) {
      return ZYLQuadrant::kQ2;
    }
  } else if (qp == OnIV1) {  // (0, 1): every other point of the triangle has u >= 0, v < 1
    return ZYLQuadrant::kQ3;
  }
  // The local coordinates of both, for the cases the positions leave open.
  ZYLCldInterval uq;
  ZYLCldInterval vq;
  ZYLCldInterval up;
  ZYLCldInterval vp;
  if (GetIntervalLocalCoords(filter, q, &uq, &vq) != kZYLSuccess) {
    return ZYLQuadrant::kUnknown;
  }
  if (GetIntervalLocalCoords(filter, p, &up, &vp) != kZYLSuccess) {
    return ZYLQuadrant::kUnknown;
  }
  // Q neither on an edge nor at a corner that the corner rows settled.
  if (!OnEdge0(qp) && !OnEdge1(qp) && !OnEdge2(qp)) {
    return ZYLQuadrant::kUnknown;
  }
  // Q on edge 0 (u = 0).
  if (OnEdge0(qp)) {
    if (pp == OnIV1) {
      return ZYLQuadrant::kQ1;
    }
    if (pp == OnIV2 || pp == OnIV0) {
      return ZYLQuadrant::kQ3;
    }
    if (OnEdge1(pp)) {
      return ZYLQuadrant::kQ3;
    }
    if (Overlaps(vq, vp)) {
      return ZYLQuadrant::kUnknown;
    }
    if (LiesAbove(vp, vq)) {
      if (OnEdge0(pp)) {
        return ZYLQuadrant::kQ1;
      }
      if (OnEdge2(pp)) {
        return ZYLQuadrant::kQ0;
      }
      return ZYLQuadrant::kUnknown;
    }
    if (LiesAbove(vq, vp)) {
      return ZYLQuadrant::kQ3;
    }
    return ZYLQuadrant::kUnknown;
  }
  // Q on edge 1 (v = 0).
  if (OnEdge1(qp)) {
    if (pp == OnIV0) {
      return ZYLQuadrant::kQ0;
    }
    if (pp == OnIV1 || OnEdge0(pp)) {
      return ZYLQuadrant::kQ1;
    }
    if (pp == OnIV2) {
      return ZYLQuadrant::kQ2;
    }
    if (Overlaps(uq, up)) {
      return ZYLQuadrant::kUnknown;
    }
    if (LiesAbove(up, uq)) {
      return ZYLQuadrant::kQ0;
    }
    if (LiesAbove(uq, up)) {
      if (OnEdge1(pp)) {
        return ZYLQuadrant::kQ2;
      }
      if (OnEdge2(pp)) {
        return ZYLQuadrant::kQ1;
      }
      return ZYLQuadrant::kUnknown;
    }
    return ZYLQuadrant::kUnknown;
  }
  // Q on edge 2 (u + v = 1).
  if (pp == OnIV2) {
    return ZYLQuadrant::kQ2;
  }
  if (pp == OnIV0) {
    return ZYLQuadrant::kQ3;
  }
  if (pp == OnIV1) {
    return ZYLQuadrant::kQ1;
  }
  if (Overlaps(uq, up) || Overlaps(vq, vp)) {
    return ZYLQuadrant::kUnknown;
  }
  if (OnEdge2(pp)) {
    if (LiesAbove(uq, up) && LiesAbove(vp, vq)) {
      return ZYLQuadrant::kQ1;
    }
    if (LiesAbove(up, uq) && LiesAbove(vq, vp)) {
      return ZYLQuadrant::kQ3;
    }
    return ZYLQuadrant::kUnknown;
  }
  if (OnEdge0(pp)) {
    if (LiesAbove(vp, vq)) {
      return ZYLQuadrant::kQ1;
    }
    if (LiesAbove(vq, vp)) {
      return ZYLQuadrant::kQ2;
    }
    return ZYLQuadrant::kUnknown;
  }
  if (OnEdge1(pp)) {
    if (LiesAbove(up, uq)) {
      return ZYLQuadrant::kQ3;
    }
    if (LiesAbove(uq, up)) {
      return ZYLQuadrant::kQ2;
    }
    return ZYLQuadrant::kUnknown;
  }
  return ZYLQuadrant::kUnknown;
}

// Operation 13: order of the local edge a->b relative to a->c around a.
//   -1   a->b comes first
//   +1   a->c comes first
//   0    no exact object
//   666  a null argument
//   11   local coordinates of a failed (ErrorFlag set)
//   12   ... of b (ErrorFlag set)
//   13   ... of c (ErrorFlag set)
// and the exact object's answer when the intervals do not decide. Counted on entry.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::CompareLEAroundLVonIT(ZYLR3DLocalVertexDataForPredicates* a,
                                                                        ZYLR3DLocalVertexDataForPredicates* b,
                                                                        ZYLR3DLocalVertexDataForPredicates* c) {
  ZYLFpEnvScope fp;
  // Counted on entry; without an exact object the answer is 0.
  ++CallCount;
  if (RationalPredicates == nullptr) {
    return 0;
  }
  if (a == nullptr || b == nullptr || c == nullptr) {
    return kZYLNullArgument;
  }
  auto askExact = [&]() { return RationalPredicates->CompareLEAroundLVonIT(a, b, c); };
  // The local coordinates of a, b and c; undecided ones go to the exact object.
  ZYLCldInterval ua;
  ZYLCldInterval va;
  ZYLCldInterval ub;
  ZYLCldInterval vb;
  ZYLCldInterval uc;
  ZYLCldInterval vc;
  int32_t r = GetIntervalLocalCoords(*this, a, &ua, &va);
  if (r == kZYLUndecided) {
    return askExact();
  }
  if (r != kZYLSuccess) {
    ErrorFlag = 1;
    return kZYLCenterCoordsFailed;
  }
  r = GetIntervalLocalCoords(*this, b, &ub, &vb);
  if (r == kZYLUndecided) {
    return askExact();
  }
  if (r != kZYLSuccess) {
    ErrorFlag = 1;
    return kZYLFirstCoordsFailed;
  }
  r = GetIntervalLocalCoords(*this, c, &uc, &vc);
  if (r == kZYLUndecided) {
    return askExact();
  }
  if (r != kZYLSuccess) {
    ErrorFlag = 1;
    return kZYLSecondCoordsFailed;
  }
  const ZYLCldInterval dub = ub - ua;
  const ZYLCldInterval dvb = vb - va;
  const ZYLCldInterval duc = uc - ua;
  const ZYLCldInterval dvc = vc - va;
  // Quadrants from the positions where a lies on the boundary, from the intervals where it is inside.
  ZYLQuadrant qb = ZYLQuadrant::kUnknown;
  ZYLQuadrant qc = ZYLQuadrant::kUnknown;
  if (a->Position == InIT) {
    qc = GetQuadrant(*this, duc, dvc);
    qb = GetQuadrant(*this, dub, dvb);
  } else {
    if (b->Position != InIT) {
      qb = GetQuadrantForLVOnIVIE(*this, b, a);
    }
    if (c->Position != InIT) {
      qc = GetQuadrantForLVOnIVIE(*this, c, a);
    }
  }
  // The cyclic order of a->b and a->c.
  r = CompareIntervalInCyclicOrder(*this, dub, dvb, duc, dvc, qb, qc);
  // Undecided (666 or -666): the exact object answers.
  if (IsUndecided666(r)) {
    return askExact();
  }
  return r;
}
