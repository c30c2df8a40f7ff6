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

// An entry of the two order tables: the order of a relative to b, or how the filter finds it.
enum class ZYLOrderEntry : int32_t {
  kAFirst,         // a comes first: -1
  kBFirst,         // b comes first: +1
  kByDeterminant,  // the sign of the determinant decides
  kUndecided,      // the filter cannot decide: 666
};

// Short names for the tables.
constexpr ZYLOrderEntry kA = ZYLOrderEntry::kAFirst;
constexpr ZYLOrderEntry kB = ZYLOrderEntry::kBFirst;
constexpr ZYLOrderEntry kDet = ZYLOrderEntry::kByDeterminant;
constexpr ZYLOrderEntry kUnd = ZYLOrderEntry::kUndecided;

// Order of a relative to b, [half-plane of b * 4 + quadrant of a].
// A half-plane says on which side of an axis b lies: where a's quadrant lies wholly on one side of b's
// possible angles the entry is final, where both can lie within a quarter-turn of each other the
// determinant decides, and near the positive x axis (where the angle wraps) nothing is known.
// clang-format off
constexpr ZYLOrderEntry kOrderByHalfPlaneAndQuadrant[16] = {
    // a in q0, q1, q2, q3       half-plane of b
    kA,   kDet, kDet, kB,     // x < 0 (near pi)
    kUnd, kUnd, kUnd, kUnd,   // x > 0 (near 0)
    kA,   kA,   kDet, kDet,   // y < 0 (near 3pi/2)
    kDet, kDet, kB,   kB,     // y > 0 (near pi/2)
};

// Order of a relative to b, [half-plane of a * 4 + half-plane of b].
constexpr ZYLOrderEntry kOrderByTwoHalfPlanes[16] = {
    // b: x < 0, x > 0, y < 0, y > 0     half-plane of a
    kDet, kUnd, kUnd, kUnd,   // x < 0
    kUnd, kUnd, kUnd, kUnd,   // x > 0
    kUnd, kUnd, kDet, kB,     // y < 0
    kUnd, kUnd, kA,   kDet,   // y > 0
};
// clang-format on

int32_t TableIndex(ZYLHalfPlane row, int32_t column) { return static_cast<int32_t>(row) * 4 + column; }

// The order an entry gives for a relative to b: -1, +1, 666, or minus the determinant's sign (-666 when
// the determinant is undecided).
int32_t OrderOfEntry(ZYLOrderEntry entry, ZYLCldInterval xa, ZYLCldInterval ya, ZYLCldInterval xb, ZYLCldInterval yb) {
  switch (entry) {
    case ZYLOrderEntry::kAFirst:
      return -1;
    case ZYLOrderEntry::kBFirst:
      return 1;
    case ZYLOrderEntry::kByDeterminant:
      return -SignOfIntervalDeterminant(xa, ya, xb, yb);
    case ZYLOrderEntry::kUndecided:
      break;
  }
  return kZYLUndecided666;
}

}  // namespace

ZYLQuadrant GetQuadrant(ZYLR3DPredicates2FromIntervalCoordinates& /*filter*/, ZYLCldInterval x, ZYLCldInterval y) {
  // A coordinate whose sign is not proven leaves the quadrant unknown.
  if (Undecided(SignOfInterval(x)) || Undecided(SignOfInterval(y))) {
    return ZYLQuadrant::kUnknown;
  }
  // Both signs are proven.
  const ZYLCldInterval zero(0.0);
  const int sx = compare(x, zero);
  const int sy = compare(y, zero);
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
  // Unreachable: every pair of proven signs matches a row above; the message stays as the guard of a broken sign.
  ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::GetQuadrant : Quadran not found ! ");
  return ZYLQuadrant::kUnknown;
}

ZYLHalfPlane GetHalfPlane(ZYLR3DPredicates2FromIntervalCoordinates& /*filter*/, ZYLCldInterval x, ZYLCldInterval y) {
  // The signs the intervals prove (0: not proven).
  const ZYLCldInterval zero(0.0);
  const int32_t c1 = CompareIntervals(x, zero);
  const int32_t c2 = CompareIntervals(y, zero);
  // Two known signs: the caller should have had a quadrant; the sign of x still answers.
  if (!Undecided(c1) && !Undecided(c2)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::GetHalfPlane : Should have found quadrant !!!");
  }
  // The first proven sign, x before y, gives the half-plane.
  if (c1 > 0) {
    return ZYLHalfPlane::kPositiveX;
  }
  if (c1 < 0) {
    return ZYLHalfPlane::kNegativeX;
  }
  if (c2 > 0) {
    return ZYLHalfPlane::kPositiveY;
  }
  if (c2 < 0) {
    return ZYLHalfPlane::kNegativeY;
  }
  return ZYLHalfPlane::kNone;
}

int32_t CompareIntervalInCyclicOrder(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval x1,
                                     ZYLCldInterval y1, ZYLCldInterval x2, ZYLCldInterval y2, ZYLQuadrant q1,
                                     ZYLQuadrant q2) {
  // Quadrants the caller does not know.
  if (q1 == ZYLQuadrant::kUnknown) {
    q1 = GetQuadrant(filter, x1, y1);
  }
  if (q2 == ZYLQuadrant::kUnknown) {
    q2 = GetQuadrant(filter, x2, y2);
  }
  // Neither quadrant known: the two half-planes decide.
  if (q1 == ZYLQuadrant::kUnknown && q2 == ZYLQuadrant::kUnknown) {
    return CompareHalfPlanes(filter, x1, y1, x2, y2);
  }
  // The order of d2 relative to d1, turned around; an undecided answer stays 666.
  if (q1 == ZYLQuadrant::kUnknown) {
    const int32_t r = CompareHalfPlaneAndQuadrant(filter, x2, y2, x1, y1, q2);
    if (IsUndecided666(r)) {
      return kZYLUndecided666;
    }
    return -r;
  }
  // Passed on unchanged: -666 can come out.
  if (q2 == ZYLQuadrant::kUnknown) {
    return CompareHalfPlaneAndQuadrant(filter, x1, y1, x2, y2, q1);
  }
  // Both quadrants known: different quadrants decide, one quadrant the determinant (-666 when undecided).
  if (q1 < q2) {
    return -1;
  }
  if (q1 > q2) {
    return 1;
  }
  return -SignOfIntervalDeterminant(x1, y1, x2, y2);
}

int32_t CompareHalfPlaneAndQuadrant(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval xa,
                                    ZYLCldInterval ya, ZYLCldInterval xb, ZYLCldInterval yb, ZYLQuadrant qa) {
  // b's half-plane; none known: undecided.
  const ZYLHalfPlane h = GetHalfPlane(filter, xb, yb);
  if (h == ZYLHalfPlane::kNone) {
    return kZYLUndecided666;
  }
  // A quadrant outside 0 to 3 (kUnknown, or a cast value) would index past the table: left to the
  // exact object.
  const int32_t column = static_cast<int32_t>(qa);
  if (column < 0 || column > 3) {
    return kZYLUndecided666;
  }
  // The entry's order; -666 when the determinant is undecided.
  return OrderOfEntry(kOrderByHalfPlaneAndQuadrant[TableIndex(h, column)], xa, ya, xb, yb);
}

int32_t CompareHalfPlanes(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLCldInterval xa, ZYLCldInterval ya,
                          ZYLCldInterval xb, ZYLCldInterval yb) {
  // Both half-planes; either unknown: undecided.
  const ZYLHalfPlane ha = GetHalfPlane(filter, xa, ya);
  const ZYLHalfPlane hb = GetHalfPlane(filter, xb, yb);
  if (ha == ZYLHalfPlane::kNone || hb == ZYLHalfPlane::kNone) {
    return kZYLUndecided666;
  }
  // The entry's order, as above.
  return OrderOfEntry(kOrderByTwoHalfPlanes[TableIndex(ha, static_cast<int32_t>(hb))], xa, ya, xb, yb);
}
