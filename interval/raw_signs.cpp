// Filter: orientation signs of raw double points (operations 25, 26, 28, 29, 30).
// Signs: 26 and 25 are +1 when ((p2 - p1) x (p4 - p3)) . (p6 - p5) > 0, i.e. for 25 when s lies on the
// side of the plane (p, q, r) towards which (q - p) x (r - p) points; 29 is the sign of a d - b c, so 30
// is +1 when p, q, r turn counter-clockwise. 26, 28 and 30 first run a static stage (interval/raw_signs.h)
// in the caller's environment, without touching the control word; then, under the rounding scope, 26 and
// 29 try a semi-static error bound on doubles, the interval enclosure, the exact object. Each stage answers
// only where it proves the exact sign. A non-finite input is left to the exact object. 26 answers for the
// exact differences of the inputs (its bounds cover the rounding of the differences, its intervals
// enclose them); 28 and 30 give the sign for the differences rounded to double (the same doubles as the
// exact object's), as their callers are told.
#include "interval/raw_signs.h"

#include <cmath>

#include "arith/finite.h"
#include "arith/signs.h"
#include "arith/vector.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

// Semi-static stages: the bounds and their derivation are in interval/raw_signs.h.
int32_t SemiStaticSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                     const double* p5, const double* p6) {
  double m;
  double permanent;
  if (!SemiStaticMixedProductParts(p1, p2, p3, p4, p5, p6, m, permanent)) {
    return 0;
  }
  double bound = kMixedProductErrorFactor * permanent;
  ZYLFpBarrier(m, bound);
  return static_cast<int32_t>(m > bound) - static_cast<int32_t>(m < -bound);
}

int32_t SemiStaticSignOfDeterminant2x2(double a, double b, double c, double d) {
  double det;
  if (!SemiStaticDeterminant2x2Value(a, b, c, d, det)) {
    return 0;
  }
  ZYLFpBarrier(det);
  return static_cast<int32_t>(det > 0.0) - static_cast<int32_t>(det < 0.0);
}

namespace {

// Stages 3 to 5 of operation 26, for a call that its static stage left undecided. Out of line, so that a
// decided call runs none of their set-up.
__attribute__((noinline)) int32_t ScopedSignOfMixedProduct(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                           const double* p1, const double* p2, const double* p3,
                                                           const double* p4, const double* p5, const double* p6) {
  ZYLFpEnvScope fp;
  // 3. Semi-static bound on the rounded differences.
  const int32_t semiStatic = SemiStaticSignOfMixedProduct(p1, p2, p3, p4, p5, p6);
  if (!Undecided(semiStatic)) {
    return semiStatic;
  }
  // 4. Interval enclosure of the exact differences and of their mixed product; a non-finite
  // coordinate leaves the question undecided.
  if (AllFinite(p1, p2, p3, p4, p5, p6)) {
    const ZYLR3DIntervalVector u = ZYLDifference<ZYLR3DIntervalVector>(p2, p1);
    const ZYLR3DIntervalVector v = ZYLDifference<ZYLR3DIntervalVector>(p4, p3);
    const ZYLR3DIntervalVector w = ZYLDifference<ZYLR3DIntervalVector>(p6, p5);
    ZYLCldInterval m = MixedProduct(u, v, w);
    ZYLFpBarrier(m);
    const int32_t sign = SignOfInterval(m);
    if (!Undecided(sign)) {
      return sign;
    }
  }
  // 5. Undecided: the exact object answers, or 0 without one.
  if (filter.RationalPredicates == nullptr) {
    return 0;
  }
  return filter.RationalPredicates->SignOfMixedProductOfSegments3D(p1, p2, p3, p4, p5, p6);
}

// Operations 28 and 30 past their static stage: the rows q - p and s - r rounded to nearest, under the
// rounding scope, and operation 29 on them, called through the interface. A difference of finite
// coordinates that overflows goes to the exact object's 28 or 30, which takes it exactly (666 without
// one, as for any undecided determinant). Out of line, so that a decided call runs none of its set-up.
__attribute__((noinline)) int32_t ScopedSignOfRoundedDifferences(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                                 const double* p, const double* q, const double* r,
                                                                 const double* s, bool orientation) {
  ZYLFpEnvScope fp;
  if (AnyOverflowingDifference(q, p, 2) || AnyOverflowingDifference(s, r, 2)) {
    if (filter.RationalPredicates == nullptr) {
      return kZYLUndecided666;
    }
    return orientation ? filter.RationalPredicates->SignOfOrientation2D(p, q, s)
                       : filter.RationalPredicates->SignOfCrossProductOfSegments2D(p, q, r, s);
  }
  const double a = q[0] - p[0];
  const double b = q[1] - p[1];
  const double c = s[0] - r[0];
  const double d = s[1] - r[1];
  ZYLIR3DPredicates2* self = &filter;
  return self->SignOfDeterminant2x2(a, b, c, d);
}

}  // namespace

// 25. Sign of the orientation of s against the plane (p, q, r): operation 26 on (p, q, p, r, p, s),
// called through the interface and counted as 26 is. It computes nothing itself, so it sets no rounding
// scope: 26 sets its own where it needs one.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfOrientation3D(const double* p, const double* q, const double* r,
                                                                      const double* s) {
  ZYLIR3DPredicates2* self = this;
  return self->SignOfMixedProductOfSegments3D(p, q, p, r, p, s);
}

// 26. Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for the exact input points. Counted.
//   +1 / -1 / 0  positive / negative / zero (0 also when undecided and no exact object is held)
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfMixedProductOfSegments3D(const double* p1, const double* p2,
                                                                                 const double* p3, const double* p4,
                                                                                 const double* p5, const double* p6) {
  // 1. Count the call.
  ++CallCount;
  // 2. Static stage in the caller's environment; only an undecided call pays for the rounding scope.
  const int32_t fast = StaticSignOfMixedProduct(p1, p2, p3, p4, p5, p6);
  if (!Undecided(fast)) {
    return fast;
  }
  // 3.-5. Under the rounding scope: semi-static bound, interval enclosure, exact object.
  return ScopedSignOfMixedProduct(*this, p1, p2, p3, p4, p5, p6);
}

// 28. Sign of the 2x2 determinant of the rows q - p and s - r, each difference rounded to double:
// operation 29 on them, called through the interface and counted as 29 is (the filter does not count).
// A static stage first proves the sign for those differences, when it can, without the rounding scope.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfCrossProductOfSegments2D(const double* p, const double* q,
                                                                                 const double* r, const double* s) {
  const int32_t fast = StaticSignOfRoundedDeterminant2x2(p, q, r, s);
  if (!Undecided(fast)) {
    return fast;
  }
  return ScopedSignOfRoundedDifferences(*this, p, q, r, s, false);
}

// 29. Sign of a d - b c. Not counted by the filter.
//   +1 / -1 / 0  positive / negative / zero (0 here only for a zero row)
//   666          undecided and no exact object is held
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfDeterminant2x2(double a, double b, double c, double d) {
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b, c, d);
  // 1. A zero row (-0.0 equals 0.0) gives 0 without evaluation.
  if (a == 0.0 && b == 0.0) {
    return 0;
  }
  if (c == 0.0 && d == 0.0) {
    return 0;
  }
  // 2. Semi-static bound, then the interval determinant of the point intervals; a non-finite entry
  // leaves the question undecided.
  const int32_t semiStatic = SemiStaticSignOfDeterminant2x2(a, b, c, d);
  if (!Undecided(semiStatic)) {
    return semiStatic;
  }
  int32_t sign = kZYLUndecided666;
  if (std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d)) {
    sign = SignOfIntervalDeterminant(ZYLCldInterval(a), ZYLCldInterval(b), ZYLCldInterval(c), ZYLCldInterval(d));
  }
  // 3. Undecided: the exact object answers, or 666 without one.
  if (sign == kZYLUndecided666 && RationalPredicates != nullptr) {
    return RationalPredicates->SignOfDeterminant2x2(a, b, c, d);
  }
  return sign;
}

// 30. Sign of the 2x2 determinant of the rows q - p and r - p, each difference rounded to double:
// operation 29 on them, called through the interface and counted as 29 is (the filter does not count).
// A static stage first proves the sign for those differences, when it can, without the rounding scope.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfOrientation2D(const double* p, const double* q,
                                                                      const double* r) {
  const int32_t fast = StaticSignOfRoundedDeterminant2x2(p, q, p, r);
  if (!Undecided(fast)) {
    return fast;
  }
  return ScopedSignOfRoundedDifferences(*this, p, q, p, r, true);
}
