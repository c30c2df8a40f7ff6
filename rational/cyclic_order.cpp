// Exact object: quadrants and cyclic order of plane vectors (internal operations).
// Angles run counter-clockwise from the positive x axis, in [0, 2pi); the vector with the smaller angle
// comes first. Across quadrants the quadrant numbers decide; within one quadrant two directions are less
// than a quarter-turn apart and the order is minus the sign of the cross product x1 y2 - y1 x2.
#include "rational/cyclic_order.h"

#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/output.h"

int32_t GetQuadrant(ZYLR3DPredicates2FromRationalCoordinates& /*exact*/, const ZYLCldFloatFieldExtension& x,
                    const ZYLCldFloatFieldExtension& y) {
  // 1.
  const int sx = compare(x, kZYLExactZero);
  const int sy = compare(y, kZYLExactZero);
  // 2.
  if (sx == 0 && sy == 0) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::GetQuadrant : nul vector ");
    return kZYLUndecided666;
  }
  // 3. The half-open rows, in this order.
  if (sx == 1 && (sy == 0 || sy == 1)) {
    return 0;
  }
  if (sy == 1 && (sx == 0 || sx == -1)) {
    return 1;
  }
  if (sx == -1 && (sy == 0 || sy == -1)) {
    return 2;
  }
  if (sy == -1 && (sx == 0 || sx == 1)) {
    return 3;
  }
  // 4.
  ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::GetQuadrant : Quadran not found ! ");
  return kZYLUndecided666;
}

int32_t CompareRationalInCyclicOrder(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                     const ZYLCldFloatFieldExtension& x1, const ZYLCldFloatFieldExtension& y1,
                                     const ZYLCldFloatFieldExtension& x2, const ZYLCldFloatFieldExtension& y2) {
  // 1., 2. A zero vector has no direction.
  if (compare(x1, kZYLExactZero) == 0 && compare(y1, kZYLExactZero) == 0) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be compared !!!");
    exact.ErrorFlag = 1;
    return kZYLFirstDirectionZero;
  }
  if (compare(x2, kZYLExactZero) == 0 && compare(y2, kZYLExactZero) == 0) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be compared !!!");
    exact.ErrorFlag = 1;
    return kZYLSecondDirectionZero;
  }
  // 3.
  const int32_t q1 = GetQuadrant(exact, x1, y1);
  const int32_t q2 = GetQuadrant(exact, x2, y2);
  // 4. Zero when the two point the same way.
  if (q1 < q2) {
    return -1;
  }
  if (q1 > q2) {
    return 1;
  }
  return -SignOfRationalDeterminant(x1, y1, x2, y2);
}
