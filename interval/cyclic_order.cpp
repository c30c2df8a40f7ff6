// Filter: quadrants, half-planes and cyclic order of plane vectors (internal operations).
// Angles run counter-clockwise from the positive x axis, in [0, 2pi); the vector with the smaller angle
// comes first. The cross product x1 y2 - y1 x2 is positive when d2 lies counter-clockwise of d1 within a
// half-turn, so within one quadrant (or any sector narrower than a half-turn) d1 comes first exactly when
// it is positive: the order is minus its sign.
#include "interval/cyclic_order.h"

#include "arith/signs.h"
#include "frame/codes.h"
#include "platform/output.h"

namespace {

// Entries of the two order tables besides -1 and +1.
constexpr int32_t kDet = 7;                   // the sign of the determinant decides
constexpr int32_t kUnd = kZYLUndecided666;    // the filter cannot decide

// Order of a relative to b, [half-plane of b * 4 + quadrant of a].
// A half-plane says on which side of an axis b lies: where a's quadrant lies wholly on one side of b's
// possible angles the entry is final, where both can lie within a quarter-turn of each other the
// determinant decides, and near the positive x axis (code 1, where the angle wraps) nothing is known.
constexpr int32_t kOrderByHalfPlaneAndQuadrant[16] = {
    // a: q0  q1    q2    q3        half-plane of b
    -1,    kDet, kDet, +1,      // 0 (near pi)
    kUnd,  kUnd, kUnd, kUnd,    // 1 (near 0)
    -1,    -1,   kDet, kDet,    // 2 (near 3pi/2)
    kDet,  kDet, +1,   +1,      // 3 (near pi/2)
};

// Order of a relative to b, [half-plane of a * 4 + half-plane of b].
constexpr int32_t kOrderByTwoHalfPlanes[16] = {
    // b: 0   1     2     3         half-plane of a
    kDet,  kUnd, kUnd, kUnd,    // 0
    kUnd,  kUnd, kUnd, kUnd,    // 1
    kUnd,  kUnd, kDet, +1,      // 2
    kUnd,  kUnd, -1,   kDet,    // 3
};

constexpr int32_t kNoHalfPlane = 4;

}  // namespace

int32_t GetQuadrant(ZYLR3DPredicates2FromIntervalCoordinates& /*filter*/, ZYLCldInterval x, ZYLCldInterval y) {
  // 1. A coordinate whose sign is not proven leaves the quadrant unknown.
  if (Undecided(SignOfInterval(x)) || Undecided(SignOfInterval(y))) {
    return kZYLUndecided666;
  }
  // 2. Both signs are proven.
  const ZYLCldInterval zero(0.0);
  const int sx = compare(x, zero);
  const int sy = compare(y, zero);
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
  ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::GetQuadrant : Quadran not found ! ");
  return kZYLUndecided666;
}

int32_t GetHalfPlane(ZYLR3DPredicates2FromIntervalCoordinates& /*filter*/, ZYLCldInterval x, ZYLCldInterval y) {
  // 1.
  const ZYLCldInterval zero(0.0);
  const int32_t c1 = CompareIntervals(x, zero);
  const int32_t c2 = CompareIntervals(y, zero);
  // 2. Two known signs: the caller should have had a quadrant; the sign of x still answers.
  if (!Undecided(c1) && !Undecided(c2)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::GetHalfPlane : Should have found quadrant !!!");
  }
  // 3.
  if (c1 > 0) {
    return 1;
  }
  if (c1 < 0) {
    return 0;
  }
  if (c2 > 0) {
    return 3;
  }
  if (c2 < 0) {
    return 2;
  }
  return kNoHalfPlane;
}

int32_t CompareIntervalInCyclicOrder(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval x1,
                                     ZYLCldInterval y1, ZYLCldInterval x2, ZYLCldInterval y2, int32_t q1,
                                     int32_t q2) {
  // 1. Quadrants the caller does not know.
  if (q1 == kZYLUndecided666) {
    q1 = GetQuadrant(filter, x1, y1);
  }
  if (q2 == kZYLUndecided666) {
    q2 = GetQuadrant(filter, x2, y2);
  }
  // 2.
  if (q1 == kZYLUndecided666 && q2 == kZYLUndecided666) {
    return CompareHalfPlanes(filter, x1, y1, x2, y2);
  }
  // 3. The order of d2 relative to d1, turned around; an undecided answer stays 666.
  if (q1 == kZYLUndecided666) {
    const int32_t r = CompareHalfPlaneAndQuadrant(filter, x2, y2, x1, y1, q2);
    if (IsUndecided666(r)) {
      return kZYLUndecided666;
    }
    return -r;
  }
  // 4. Passed on unchanged: -666 can come out.
  if (q2 == kZYLUndecided666) {
    return CompareHalfPlaneAndQuadrant(filter, x1, y1, x2, y2, q1);
  }
  // 5.
  if (q1 < q2) {
    return -1;
  }
  if (q1 > q2) {
    return 1;
  }
  return -SignOfIntervalDeterminant(x1, y1, x2, y2);
}

int32_t CompareHalfPlaneAndQuadrant(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval xa,
                                    ZYLCldInterval ya, ZYLCldInterval xb, ZYLCldInterval yb, int32_t qa) {
  // 1.
  const int32_t h = GetHalfPlane(filter, xb, yb);
  if (h == kNoHalfPlane) {
    return kZYLUndecided666;
  }
  // 2. A quadrant outside 0 to 3 would index past the table: left to the exact object.
  if (qa < 0 || qa > 3) {
    return kZYLUndecided666;
  }
  int32_t r = kOrderByHalfPlaneAndQuadrant[h * 4 + qa];
  // 3. -666 when the determinant is undecided.
  if (r == kDet) {
    r = -SignOfIntervalDeterminant(xa, ya, xb, yb);
  }
  // 4.
  return r;
}

int32_t CompareHalfPlanes(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval xa,
                          ZYLCldInterval ya, ZYLCldInterval xb, ZYLCldInterval yb) {
  // 1.
  const int32_t ha = GetHalfPlane(filter, xa, ya);
  const int32_t hb = GetHalfPlane(filter, xb, yb);
  if (ha == kNoHalfPlane || hb == kNoHalfPlane) {
    return kZYLUndecided666;
  }
  // 2.
  int32_t r = kOrderByTwoHalfPlanes[ha * 4 + hb];
  // 3.
  if (r == kDet) {
    r = -SignOfIntervalDeterminant(xa, ya, xb, yb);
  }
  // 4.
  return r;
}
