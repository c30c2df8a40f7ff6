// Exact object: the null-area triangle test (operation 21). Decides exactly whether the edge vectors,
// rounded to double as in the filter, are parallel, and names the longest edge of a null triangle. When a
// coordinate difference of finite points overflows a double, every edge vector is taken exactly instead
// (an infinite edge would make any large triangle look null; arith/finite.h).
#include "arith/finite.h"
#include "arith/vector.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"

// Operation 21: whether the triangle P0, P1, P2 (nine doubles) has zero area. Counted.
//   false  the area is not zero; the output is not touched
//   true   null area; the output holds the longest edge k (edge k is opposite Pk; the first of equal
//          longest edges wins), or -1 when the three points coincide (with a message)
bool ZYLR3DPredicates2FromRationalCoordinates::IsANullAreaTriangle(const double* triangle,
                                                                   int32_t* longestEdge) {
  ZYLFpEnvScope fp;
  // Count the call.
  ++CallCount;
  const double* p0 = triangle;
  const double* p1 = triangle + 3;
  const double* p2 = triangle + 6;
  // Shortcut: two of the coordinates are each the same in the three points. It answers as the normal
  // would (each of its terms is then zero, or undefined, which compares equal to zero) and spares its
  // exact products.
  const bool sameX = p0[0] == p1[0] && p1[0] == p2[0];
  const bool sameY = p0[1] == p1[1] && p1[1] == p2[1];
  const bool sameZ = p0[2] == p1[2] && p1[2] == p2[2];
  const bool shortcut = (sameX && sameY) || (sameX && sameZ) || (sameY && sameZ);
  // Edge vectors P1 - P0, P2 - P0 and P2 - P1 rounded to double (all exact when a finite difference
  // overflows), taken exactly.
  const bool exact = AnyOverflowingDifference(p1, p0, 3) || AnyOverflowingDifference(p2, p0, 3) ||
                     AnyOverflowingDifference(p2, p1, 3);
  const ZYLR3DRationalVector e1 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p1, p0, exact);
  const ZYLR3DRationalVector e2 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p2, p0, exact);
  const ZYLR3DRationalVector e3 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p2, p1, exact);
  // Otherwise null when the squared norm of the cross product of the first two, the normal, is exactly zero.
  bool isNull = shortcut;
  if (!shortcut) {
    ZYLR3DRationalVector n;
    CrossProduct(e1, e2, n);
    isNull = DotProduct(n, n) == kZYLExactZero;
  }
  // Not null: the output is left alone.
  if (!isNull) {
    return false;
  }
  // Squared lengths of edges 0, 1, 2 (edge k is opposite Pk).
  const ZYLCldFloatFieldExtension lengths[3] = {DotProduct(e3, e3), DotProduct(e2, e2), DotProduct(e1, e1)};
  // The longest edge; a strict comparison keeps the first of equal ones.
  int32_t longest = 0;
  for (int32_t k = 1; k < 3; ++k) {
    if (lengths[k] > lengths[longest]) {
      longest = k;
    }
  }
  *longestEdge = longest;
  // A segment: its longest edge has a non-zero length.
  if (lengths[longest] != kZYLExactZero) {
    return true;
  }
  // A point: the three edges have zero length, and no edge is the longest.
  ZYLWriteDiagnostic(" ZYLR3DPredicates2FromRationalCoordinates::IsANullAreaTriangle : nul lmax length !!!");
  *longestEdge = -1;
  return true;
}
