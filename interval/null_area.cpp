// Filter: the null-area triangle test (operation 21). The filter only rules a null area out; whenever
// its interval touches zero the exact object decides and names the longest edge. Both measure the
// triangle on its edge vectors rounded to double, as their callers are told. Edge vectors that are not
// finite (non-finite input, or a difference that overflows, after which the exact object takes every edge
// vector exactly) are left to the exact object, and so is a triangle whose third edge, P2 - P1, overflows
// (the filter needs that edge for nothing else).
#include "arith/finite.h"
#include "arith/signs.h"
#include "arith/vector.h"
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

// Operation 21: whether the triangle P0, P1, P2 (nine doubles) has zero area. Counted.
//   false  the area is certainly not zero, or no exact object is held; the output is not touched
//   true   (from the exact object) null area; the output holds the longest edge, -1 for a point

bool ZYLR3DPredicates2FromIntervalCoordinates::IsANullAreaTriangle(const double* triangle,
                                                                   int32_t* longestEdge) {
  ZYLFpEnvScope fp;
  // Count the call; without an exact object nothing can be affirmed.
  ++CallCount;
  if (RationalPredicates == nullptr) {
    return false;
  }
  // Edge vectors P1 - P0 and P2 - P0 rounded to double, as point intervals.
  const double* p0 = triangle;
  const double* p1 = triangle + 3;
  const double* p2 = triangle + 6;
  const ZYLR3DIntervalVector u = ZYLRoundedDifference<ZYLR3DIntervalVector>(p1, p0);
  const ZYLR3DIntervalVector v = ZYLRoundedDifference<ZYLR3DIntervalVector>(p2, p0);
  // Squared norm of their cross product, the normal; the barrier keeps its evaluation inside the rounding
  // scope whatever the compiler's scheduling (platform/fp_env.h).
  ZYLR3DIntervalVector n;
  CrossProduct(u, v, n);
  ZYLCldInterval q = DotProduct(n, n);
  ZYLFpBarrier(q);
  // Bounded away from zero, from finite edge vectors and a third edge that does not overflow: certainly
  // not null.
  if (!Undecided(CompareIntervals(q, ZYLCldInterval(0.0))) && AllFinitePoints(u) && AllFinitePoints(v) &&
      !AnyOverflowingDifference(p2, p1, 3)) {
    return false;
  }
  // Anything else: the exact object decides, and names the longest edge.
  return RationalPredicates->IsANullAreaTriangle(triangle, longestEdge);
}
