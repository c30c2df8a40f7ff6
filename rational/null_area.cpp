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

// 21. Whether the triangle P0, P1, P2 (nine doubles) has zero area. Counted.
//   false  the area is not zero; the output is not touched
//   true   null area; the output holds the longest edge k (edge k is opposite Pk; the first of equal
//          longest edges wins), or -1 when the three points coincide (with a message)
bool ZYLR3DPredicates2FromRationalCoordinates::IsANullAreaTriangle(const double* triangle,
                                                                   int32_t* longestEdge) {
  ZYLFpEnvScope fp;
  // 1. Count the call.
  ++CallCount;
  const double* p0 = triangle;
  const double* p1 = triangle + 3;
  const double* p2 = triangle + 6;
  // 2. Shortcut: two of the coordinates are each the same in the three points.
  const bool sameX = p0[0] == p1[0] && p1[0] == p2[0];
  const bool sameY = p0[1] == p1[1] && p1[1] == p2[1];
  const bool sameZ = p0[2] == p1[2] && p1[2] == p2[2];
  const bool shortcut = (sameX && sameY) || (sameX && sameZ) || (sameY && sameZ);
  // 3. Edge vectors rounded to double (all exact when a finite difference overflows), taken exactly.
  const bool exact = AnyOverflowingDifference(p1, p0, 3) || AnyOverflowingDifference(p2, p0, 3) ||
                     AnyOverflowingDifference(p2, p1, 3);
  const ZYLR3DRationalVector e1 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p1, p0, exact);
  const ZYLR3DRationalVector e2 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p2, p0, exact);
  const ZYLR3DRationalVector e3 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p2, p1, exact);
  // 4. Otherwise null when the normal is exactly zero.
  bool isNull = shortcut;
  if (!shortcut) {
    ZYLR3DRationalVector n;
    CrossProduct(e1, e2, n);
    isNull = DotProduct(n, n) == kZYLExactZero;
  }
  // 5. Not null.
  if (!isNull) {
    return false;
  }
  // 6. Squared lengths of edges 0, 1, 2.
  const ZYLCldFloatFieldExtension lengths[3] = {DotProduct(e3, e3), DotProduct(e2, e2), DotProduct(e1, e1)};
  // 7. The first of the longest edges.
  int32_t longest = 0;
  for (int32_t k = 1; k < 3; ++k) {
    if (lengths[k] > lengths[longest]) {
      longest = k;
    }
  }
  *longestEdge = longest;
  // 8. A segment.
  if (lengths[longest] != kZYLExactZero) {
    return true;
  }
  // 9. A point.
  ZYLWriteDiagnostic(" ZYLR3DPredicates2FromRationalCoordinates::IsANullAreaTriangle : nul lmax length !!!");
  *longestEdge = -1;
  return true;
}
