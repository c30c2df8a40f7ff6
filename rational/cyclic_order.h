// Exact object: quadrants and the cyclic order of plane vectors, on exact coordinates of any exact
// arithmetic (exact numbers, the gcd-free fractions of local coordinates, scaled integers). Every sign
// is decided; only a zero vector gives a failure code. An undefined coordinate has sign 0.
// Angles run counter-clockwise from the positive x axis, in [0, 2pi); the vector with the smaller angle
// comes first. Across quadrants the quadrant numbers decide; within one quadrant two directions are less
// than a quarter-turn apart and the order is minus the sign of the cross product x1 y2 - y1 x2.
#pragma once

#include <cstdint>

#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/output.h"

// The half-open quadrant of (x, y) (0 to 3, as in the filter), or 666 for the zero vector.
template <class N>
int32_t GetQuadrant(ZYLR3DPredicates2FromRationalCoordinates& /*exact*/, const N& x, const N& y) {
  // 1.
  const int sx = x.Sign();
  const int sy = y.Sign();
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

// Cyclic order of d1 = (x1, y1) and d2 = (x2, y2) by angle in [0, 2pi) from the positive x axis:
//   -1  d1 comes first
//   +1  d2 comes first
//   0   same direction
//   7   d1 is the zero vector (message, ErrorFlag set)
//   8   d2 is the zero vector (message, ErrorFlag set)
template <class N>
int32_t CompareRationalInCyclicOrder(ZYLR3DPredicates2FromRationalCoordinates& exact, const N& x1, const N& y1,
                                     const N& x2, const N& y2) {
  // 1., 2. A zero vector has no direction.
  if (x1.Sign() == 0 && y1.Sign() == 0) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be compared !!!");
    exact.ErrorFlag = 1;
    return kZYLFirstDirectionZero;
  }
  if (x2.Sign() == 0 && y2.Sign() == 0) {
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
