// Exact object: quadrants and the cyclic order of plane vectors, on exact coordinates of any exact
// arithmetic (exact numbers, the gcd-free fractions of local coordinates, scaled integers). Every sign
// is decided; only a zero vector gives a failure code. An undefined coordinate has sign 0.
// Angles run counter-clockwise from the positive x axis, in [0, 2pi); the vector with the smaller angle
// comes first. Across quadrants the quadrant numbers decide; within one quadrant two directions are less
// than a quarter-turn apart and the order is minus the sign of the cross product x1 y2 - y1 x2.
#pragma once

#include <cstdint>

#include "arith/quadrant.h"
#include "arith/signs.h"
#include "frame/rational_predicates.h"
#include "platform/output.h"

// The half-open quadrant of (x, y) (arith/quadrant.h), or kUnknown for the zero vector.
template <class N>
ZYLQuadrant GetQuadrant(ZYLR3DPredicates2FromRationalCoordinates& /*exact*/, const N& x, const N& y) {
  // The signs of the coordinates (an undefined one has sign 0).
  const int sx = x.Sign();
  const int sy = y.Sign();
  // The zero vector has no quadrant.
  if (sx == 0 && sy == 0) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::GetQuadrant : nul vector ");
    return ZYLQuadrant::kUnknown;
  }
  // The half-open rows, in this order.
  if (sx == 1 && (sy == 0 || sy == 1)) {
    return ZYLQuadrant::kQ0;
  }
  if (sy == 1 && (sx == 0 || sx == -1)) {
    return ZYLQuadrant::kQ1;
  }
  if (sx == -1 && (sy == 0 || sy == -1)) {
    return ZYLQuadrant::kQ2;
  }
  if (sy == -1 && (sx == 0 || sx == 1)) {
    return ZYLQuadrant::kQ3;
  }
  // Unreachable: every pair of signs but (0, 0) matches a row above; the message stays as the guard of a broken sign.
  ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::GetQuadrant : Quadran not found ! ");
  return ZYLQuadrant::kUnknown;
}

// Which of two compared directions, if either, is the zero vector.
enum class ZYLZeroDirection : int32_t {
  kNone,
  kFirst,
  kSecond,
};

// The exact cyclic order of two directions, an internal result: `order` is -1 when d1 comes first, +1
// when d2 comes first, 0 for the same direction; when `zero` names a zero vector, there is no order
// (`order` 0). Each operation maps it to its own codes.
struct ZYLExactCyclicOrder {
  int32_t order;
  ZYLZeroDirection zero;
};

// Cyclic order of d1 = (x1, y1) and d2 = (x2, y2) by angle in [0, 2pi) from the positive x axis. A zero
// vector (d1 tested first) gives a message and sets ErrorFlag.
template <class N>
ZYLExactCyclicOrder CompareRationalInCyclicOrder(ZYLR3DPredicates2FromRationalCoordinates& exact, const N& x1,
                                                 const N& y1, const N& x2, const N& y2) {
  // A zero vector has no direction.
  if (x1.Sign() == 0 && y1.Sign() == 0) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be "
        "compared !!!");
    exact.ErrorFlag = 1;
    return {0, ZYLZeroDirection::kFirst};
  }
  if (x2.Sign() == 0 && y2.Sign() == 0) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be "
        "compared !!!");
    exact.ErrorFlag = 1;
    return {0, ZYLZeroDirection::kSecond};
  }
  // Different quadrants decide; within one, the cross product (zero when the two point the same way).
  const ZYLQuadrant q1 = GetQuadrant(exact, x1, y1);
  const ZYLQuadrant q2 = GetQuadrant(exact, x2, y2);
  if (q1 < q2) {
    return {-1, ZYLZeroDirection::kNone};
  }
  if (q1 > q2) {
    return {1, ZYLZeroDirection::kNone};
  }
  return {-SignOfRationalDeterminant(x1, y1, x2, y2), ZYLZeroDirection::kNone};
}
