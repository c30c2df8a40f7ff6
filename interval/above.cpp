// Above test of two local edges, filter (operation 16). The triangle edges that carry the two local
// edges decide many cases from positions alone (a 16-entry table); the rest go to four internal
// operations in interval arithmetic, each handing what its intervals do not decide to the exact
// object. On triangle edge 0 an undecided order goes to CompareLVOnEdge instead, which has its own
// exact fallback. For edges that touch or share no u these rules may answer true where the exact
// object's votes answer false (see IsAbove in the interface header).
#include "interval/above.h"

#include "arith/above.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/local_coords.h"
#include "platform/fp_env.h"
#include "platform/interval.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"

namespace {

using ZYLIntervalPoint = ZYLLocalPoint<ZYLCldInterval>;

// An entry of the dispatch table: a final answer, or the internal operation that answers.
enum class ZYLAboveRule : int32_t {
  kFalse,
  kTrue,
  kOnEdge0,
  kOnEdgeVsInside,
  kGeneralPosition,
};

// Short names for the table.
constexpr ZYLAboveRule kNo = ZYLAboveRule::kFalse;
constexpr ZYLAboveRule kYes = ZYLAboveRule::kTrue;
constexpr ZYLAboveRule kEdge0 = ZYLAboveRule::kOnEdge0;
constexpr ZYLAboveRule kEdgeVsIn = ZYLAboveRule::kOnEdgeVsInside;
constexpr ZYLAboveRule kGeneral = ZYLAboveRule::kGeneralPosition;

// Indexed [eb * 4 + ea] by the common triangle edges of b (rows) and of a (columns): 0 on u = 0 (left
// side), 1 on v = 0 (bottom), 2 on u + v = 1 (top), 3 on no single triangle edge.
// clang-format off
constexpr ZYLAboveRule kZYLAboveDispatch[16] = {
    // ea: 0     1     2     3
    kEdge0,    kYes, kNo,  kEdgeVsIn,  // eb = 0
    kNo,       kNo,  kNo,  kNo,        // eb = 1
    kYes,      kYes, kNo,  kYes,       // eb = 2
    kEdgeVsIn, kYes, kNo,  kGeneral,   // eb = 3
};
// clang-format on

// The one way to ask the exact object; the callers have checked that there is one.
bool AskExact(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* a1,
              ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
              ZYLR3DLocalVertexDataForPredicates* b2) {
  return filter.RationalPredicates->IsAbove(a1, a2, b1, b2);
}

bool GetLocalPoint(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* lv,
                   ZYLIntervalPoint& p) {
  return GetIntervalLocalCoords(filter, lv, &p.u, &p.v) == kZYLSuccess;
}

bool Overlap(const ZYLCldInterval& x, const ZYLCldInterval& y) { return Undecided(CompareIntervals(x, y)); }

// x lies entirely above y.
bool LiesAbove(const ZYLCldInterval& x, const ZYLCldInterval& y) { return CompareIntervals(x, y) == 1; }

bool IsPointOnEdge0(const ZYLR3DLocalVertexDataForPredicates* lv) {
  return lv->Position == OnIV1 || lv->Position == OnIV2 || lv->Position == OnIE0 || lv->Position == OnIE0Opposite;
}

// Whether P lies above Q on triangle edge 0, by the filter's own CompareLVOnEdge. Any answer but +1
// (0 and error codes included) reads as "not above"; the answer is inverted when Q's position is not
// OnIE0, since OnIE0Opposite measures edge 0 from the other end.
bool OrderOnEdge0(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* p,
                  ZYLR3DLocalVertexDataForPredicates* q) {
  bool above = filter.CompareLVOnEdge(p, q) == 1;
  if (q->Position != OnIE0) {
    above = !above;
  }
  return above;
}

// side(P; Q->R): +1 P left of Q->R, -1 right of it, 0 undecided.
int32_t Side(const ZYLIntervalPoint& p, const ZYLIntervalPoint& q, const ZYLIntervalPoint& r) {
  return SignOfInterval(SideDeterminant(p, q, r));
}

// A decided side test: b lies above a when the side has the sign `signForAbove`.
bool DecidedBySide(int32_t side, int32_t signForAbove, bool& answer) {
  if (Undecided(side)) {
    return false;
  }
  answer = side == signForAbove;
  return true;
}

}  // namespace

bool IsAboveOnEdge0(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* a1,
                    ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
                    ZYLR3DLocalVertexDataForPredicates* b2, int32_t ea, int32_t eb) {
  // The dispatch calls this rule only for ea = eb = 0; the two stay for the signature the rules share.
  (void)ea;
  (void)eb;
  if (a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::IsAboveOnEdge0 : null operand(s) !!!");
    return false;
  }
  if (filter.RationalPredicates == nullptr) {
    return false;
  }
  ZYLIntervalPoint pa1;
  ZYLIntervalPoint pb1;
  ZYLIntervalPoint pa2;
  ZYLIntervalPoint pb2;
  if (!GetLocalPoint(filter, a1, pa1) || !GetLocalPoint(filter, b1, pb1) || !GetLocalPoint(filter, a2, pa2) ||
      !GetLocalPoint(filter, b2, pb2)) {
    return AskExact(filter, a1, a2, b1, b2);
  }
  // All four lie on u = 0: only the heights v count. A shared end leaves the two other ends.
  if (a1 == b1) {
    return Overlap(pa2.v, pb2.v) ? OrderOnEdge0(filter, b2, a2) : LiesAbove(pb2.v, pa2.v);
  }
  if (a1 == b2) {
    return Overlap(pa2.v, pb1.v) ? OrderOnEdge0(filter, b1, a2) : LiesAbove(pb1.v, pa2.v);
  }
  if (a2 == b1) {
    return Overlap(pa1.v, pb2.v) ? OrderOnEdge0(filter, b2, a1) : LiesAbove(pb2.v, pa1.v);
  }
  if (a2 == b2) {
    return Overlap(pa1.v, pb1.v) ? OrderOnEdge0(filter, b1, a1) : LiesAbove(pb1.v, pa1.v);
  }
  // No shared end: the first pair (b end, a end) that does not overlap decides.
  if (!Overlap(pb1.v, pa1.v)) {
    return LiesAbove(pb1.v, pa1.v);
  }
  if (!Overlap(pb2.v, pa1.v)) {
    return LiesAbove(pb2.v, pa1.v);
  }
  if (!Overlap(pb2.v, pa2.v)) {
    return LiesAbove(pb2.v, pa2.v);
  }
  if (!Overlap(pb1.v, pa2.v)) {
    return LiesAbove(pb1.v, pa2.v);
  }
  return OrderOnEdge0(filter, b2, a2);
}

bool IsAboveOnEdgeVsInside(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* a1,
                           ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
                           ZYLR3DLocalVertexDataForPredicates* b2, int32_t ea, int32_t eb) {
  if (a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::IsAboveOnEdgeVsInside : null operand(s) !!!");
    return false;
  }
  if (filter.RationalPredicates == nullptr) {
    return false;
  }
  ZYLIntervalPoint pa1;
  ZYLIntervalPoint pb1;
  ZYLIntervalPoint pa2;
  ZYLIntervalPoint pb2;
  if (!GetLocalPoint(filter, a1, pa1) || !GetLocalPoint(filter, b1, pb1) || !GetLocalPoint(filter, a2, pa2) ||
      !GetLocalPoint(filter, b2, pb2)) {
    return AskExact(filter, a1, a2, b1, b2);
  }
  // An edge touching the one on edge 0 lies to its right: above exactly when the edge-0 edge is b.
  if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2) {
    return eb == 0;
  }
  if (ea != 0) {
    return !IsAboveOnEdgeVsInside(filter, b1, b2, a1, a2, eb, ea);
  }
  // a lies on edge 0; only an end of b on edge 0 has a u in common with a.
  if (IsPointOnEdge0(b1)) {
    if (!Overlap(pb1.v, pa1.v)) {
      return LiesAbove(pb1.v, pa1.v);
    }
    if (!Overlap(pb1.v, pa2.v)) {
      return LiesAbove(pb1.v, pa2.v);
    }
    return OrderOnEdge0(filter, b1, a1);
  }
  if (IsPointOnEdge0(b2)) {
    if (!Overlap(pb2.v, pa1.v)) {
      return LiesAbove(pb2.v, pa1.v);
    }
    if (!Overlap(pb2.v, pa2.v)) {
      return LiesAbove(pb2.v, pa2.v);
    }
    return OrderOnEdge0(filter, b2, a1);
  }
  return false;
}

bool IsAbove3Points(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* x,
                    ZYLR3DLocalVertexDataForPredicates* y, ZYLR3DLocalVertexDataForPredicates* z) {
  if (x == nullptr || y == nullptr || z == nullptr) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::IsAbove3Points : null operand(s) !!!");
    return false;
  }
  if (filter.RationalPredicates == nullptr) {
    return false;
  }
  // Local coordinates.
  ZYLIntervalPoint px;
  ZYLIntervalPoint py;
  ZYLIntervalPoint pz;
  if (!GetLocalPoint(filter, x, px) || !GetLocalPoint(filter, y, py) || !GetLocalPoint(filter, z, pz)) {
    return AskExact(filter, x, z, z, y);
  }
  // Heights along the path X, Z, Y.
  const int32_t c1 = CompareIntervals(px.v, pz.v);
  const int32_t c2 = CompareIntervals(pz.v, py.v);
  if (c1 == -1 && c2 == -1) {
    return true;
  }
  if (c1 == 1 && c2 == 1) {
    return false;
  }
  // A path running on in one direction of u: the edges share no u but Z's.
  const int32_t c3 = CompareIntervals(px.u, pz.u);
  const int32_t c4 = CompareIntervals(pz.u, py.u);
  if ((c3 == -1 && c4 == -1) || (c3 == 1 && c4 == 1)) {
    return false;
  }
  // Both edges leave Z the same way: Y left of Z->X puts b above a when they go towards greater u.
  const int32_t s = Side(py, pz, px);
  bool answer = false;
  if (c3 == 1 || c4 == -1) {
    if (DecidedBySide(s, 1, answer)) {
      return answer;
    }
  } else if (c3 == -1 || c4 == 1) {
    if (DecidedBySide(s, -1, answer)) {
      return answer;
    }
  }
  return AskExact(filter, x, z, z, y);
}

bool IsAboveGeneralPosition(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* a1,
                            ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
                            ZYLR3DLocalVertexDataForPredicates* b2) {
  if (a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::IsAboveGeneralPosition : null operand(s) !!!");
    return false;
  }
  if (filter.RationalPredicates == nullptr) {
    return false;
  }
  // Shared ends, by record identity.
  if (a1 == b1) {
    return IsAbove3Points(filter, a2, b2, a1);
  }
  if (a1 == b2) {
    return IsAbove3Points(filter, a2, b1, a1);
  }
  if (a2 == b1) {
    return IsAbove3Points(filter, a1, b2, a2);
  }
  if (a2 == b2) {
    return IsAbove3Points(filter, a1, b1, a2);
  }
  // Local coordinates.
  ZYLIntervalPoint pa1;
  ZYLIntervalPoint pb1;
  ZYLIntervalPoint pa2;
  ZYLIntervalPoint pb2;
  if (!GetLocalPoint(filter, a1, pa1) || !GetLocalPoint(filter, b1, pb1) || !GetLocalPoint(filter, a2, pa2) ||
      !GetLocalPoint(filter, b2, pb2)) {
    return AskExact(filter, a1, a2, b1, b2);
  }
  // Heights.
  const ZYLHeightSigns c = CompareHeights(pa1, pa2, pb1, pb2);
  if (c.c11 == -1 && c.c12 == -1 && c.c21 == -1 && c.c22 == -1) {
    return true;
  }
  if (c.c11 == 1 && c.c12 == 1 && c.c21 == 1 && c.c22 == 1) {
    return false;
  }
  // Both edges oriented from left to right; an edge of undecided direction keeps its order.
  const int32_t ca = CompareIntervals(pa1.u, pa2.u);
  const int32_t cb = CompareIntervals(pb1.u, pb2.u);
  if (Undecided(ca) && Undecided(cb)) {
    return AskExact(filter, a1, a2, b1, b2);
  }
  const ZYLIntervalPoint& al = ca == 1 ? pa2 : pa1;
  const ZYLIntervalPoint& ar = ca == 1 ? pa1 : pa2;
  const ZYLIntervalPoint& bl = cb == 1 ? pb2 : pb1;
  const ZYLIntervalPoint& br = cb == 1 ? pb1 : pb2;
  const int32_t k1 = CompareIntervals(al.u, br.u);
  const int32_t k2 = CompareIntervals(bl.u, ar.u);
  const int32_t k3 = CompareIntervals(al.u, bl.u);
  const int32_t k4 = CompareIntervals(ar.u, br.u);

  // Cases in order; an undecided side passes on to the next case. b is above a when an end of b
  // lies left of a's line (+1), or an end of a right of b's line (-1).
  bool answer = false;
  // Case 1: BL strictly within a's u-range.
  if (k3 == -1 && k2 == -1 && DecidedBySide(Side(bl, al, ar), 1, answer)) {
    return answer;
  }
  // Case 2: BR strictly within a's u-range.
  if (k1 == -1 && k4 == 1 && DecidedBySide(Side(br, al, ar), 1, answer)) {
    return answer;
  }
  // Case 3: AL strictly within b's u-range.
  if (k3 == 1 && k1 == -1 && DecidedBySide(Side(al, bl, br), -1, answer)) {
    return answer;
  }
  // Case 4: AR strictly within b's u-range.
  if (k2 == -1 && k4 == -1 && DecidedBySide(Side(ar, bl, br), -1, answer)) {
    return answer;
  }
  // Case 5: a starts and ends further left than b.
  if (k3 == -1 && k4 == -1) {
    if (!Undecided(ca) && DecidedBySide(Side(bl, al, ar), 1, answer)) {
      return answer;
    }
    if (!Undecided(cb) && DecidedBySide(Side(ar, bl, br), -1, answer)) {
      return answer;
    }
  }
  // Case 6: b starts and ends further left than a.
  if (k3 == 1 && k4 == 1) {
    if (!Undecided(ca) && DecidedBySide(Side(br, al, ar), 1, answer)) {
      return answer;
    }
    if (!Undecided(cb) && DecidedBySide(Side(al, bl, br), -1, answer)) {
      return answer;
    }
  }

  // Final tests: both ends of one edge on one side of the other's line.
  if (!Undecided(ca)) {
    const int32_t s1 = Side(bl, al, ar);
    const int32_t s2 = Side(br, al, ar);
    if (s1 == -1 && s2 == -1) {
      return false;
    }
    if (s1 == 1 && s2 == 1) {
      return true;
    }
  }
  if (!Undecided(cb)) {
    const int32_t s3 = Side(al, bl, br);
    const int32_t s4 = Side(ar, bl, br);
    if (s3 == -1 && s4 == -1) {
      return true;
    }
    if (s3 == 1 && s4 == 1) {
      return false;
    }
  }
  return AskExact(filter, a1, a2, b1, b2);
}

// True when the local edge b (b1, b2) lies above the local edge a (a1, a2); false also for null
// arguments and for the same edge given twice. Counted; the internal operations are not.
// - The same pair of records, or of vertices: false.
// - The common triangle edges ea of a and eb of b select a table answer or an internal operation.
bool ZYLR3DPredicates2FromIntervalCoordinates::IsAbove(ZYLR3DLocalVertexDataForPredicates* a1,
                                                       ZYLR3DLocalVertexDataForPredicates* a2,
                                                       ZYLR3DLocalVertexDataForPredicates* b1,
                                                       ZYLR3DLocalVertexDataForPredicates* b2) {
  ZYLFpEnvScope fp;
  ++CallCount;
  if (a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr) {
    return false;
  }
  // One edge given twice.
  if ((a1 == b1 && a2 == b2) || (a2 == b1 && a1 == b2)) {
    return false;
  }
  if ((IsSameVertex(a1, b1) && IsSameVertex(a2, b2)) || (IsSameVertex(a2, b1) && IsSameVertex(a1, b2))) {
    return false;
  }
  // Dispatch; a code outside 0..3 (not given by GetPositionIntoTriangle) reads as "no single edge".
  int32_t ea = GetPositionIntoTriangle(a1, a2);
  int32_t eb = GetPositionIntoTriangle(b1, b2);
  if (ea < 0 || ea > 3) {
    ea = 3;
  }
  if (eb < 0 || eb > 3) {
    eb = 3;
  }
  switch (kZYLAboveDispatch[eb * 4 + ea]) {
    case ZYLAboveRule::kTrue:
      return true;
    case ZYLAboveRule::kOnEdge0:
      return IsAboveOnEdge0(*this, a1, a2, b1, b2, ea, eb);
    case ZYLAboveRule::kOnEdgeVsInside:
      return IsAboveOnEdgeVsInside(*this, a1, a2, b1, b2, ea, eb);
    case ZYLAboveRule::kGeneralPosition:
      return IsAboveGeneralPosition(*this, a1, a2, b1, b2);
    case ZYLAboveRule::kFalse:
      break;
  }
  return false;
}
