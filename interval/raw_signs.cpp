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
#include "rational/raw_signs.h"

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

// The semi-static and interval stages of operation 26, under the rounding scope: the sign, or 0 when
// they do not decide. inWindow chooses the paired evaluation where there is one (SSE2).
int32_t FilterStagesOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                   const double* p5, const double* p6, [[maybe_unused]] bool inWindow) {
  // Semi-static bound on the rounded differences.
  const int32_t semiStatic = SemiStaticSignOfMixedProduct(p1, p2, p3, p4, p5, p6);
  if (!Undecided(semiStatic)) {
    return semiStatic;
  }
  // Interval enclosure of the exact differences and of their mixed product; a non-finite
  // coordinate leaves the question undecided. Inputs in the static window take the paired evaluation
  // of the same enclosure.
#if defined(__SSE2__)
  if (inWindow) {
    __m128d m = PairedIntervalMixedProduct(p1, p2, p3, p4, p5, p6);
    ZYLFpBarrier(m);
    const double low = _mm_cvtsd_f64(m);
    const double negHigh = _mm_cvtsd_f64(_mm_unpackhi_pd(m, m));
    if (low > 0.0) {
      return 1;
    }
    if (negHigh > 0.0) {
      return -1;
    }
  } else
#endif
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
  return 0;
}

// Operation 26 past an undecided static stage: the filter's later stages, then the exact object. Out of
// line, so that a decided call runs none of their set-up.
__attribute__((noinline)) int32_t ScopedSignOfMixedProduct(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                           const double* p1, const double* p2, const double* p3,
                                                           const double* p4, const double* p5, const double* p6,
                                                           bool inWindow) {
  ZYLFpEnvScope fp;
  // Repeated ends make the product exactly 0, which no stage of the filter can prove: straight to the
  // exact object (the stages below would only fail, with the same answer and counts), which the filter's
  // own exact object answers at once.
  const bool repeatedEnds = RepeatedEndsGiveZero(p1, p2, p3, p4, p5, p6);
  if (!repeatedEnds) {
    const int32_t sign = FilterStagesOfMixedProduct(p1, p2, p3, p4, p5, p6, inWindow);
    if (!Undecided(sign)) {
      return sign;
    }
  }
  // Undecided: the exact object answers, or 0 without one. The one this filter created is of this
  // library's class and is asked inside this scope.
  ZYLIR3DPredicates2* exact = filter.RationalPredicates;
  if (exact == nullptr) {
    return 0;
  }
  if (exact == filter.CreatedRationalPredicates) {
    return repeatedEnds ? HandedOverExactAnswer(exact, 0)
                        : HandedOverSignOfMixedProduct(exact, p1, p2, p3, p4, p5, p6, inWindow);
  }
  return exact->SignOfMixedProductOfSegments3D(p1, p2, p3, p4, p5, p6);
}

// Operation 29 past its zero-row test, under the rounding scope (by-value entries already through a
// barrier). In range, the semi-static stage decides whenever fl(a d) != fl(b c); when they are equal the
// interval determinant of the point intervals cannot decide either (each product's interval contains its
// rounded value, so their difference contains 0), so only entries out of range go through the intervals.
int32_t FilterSignOfDeterminant2x2InScope(ZYLR3DPredicates2FromIntervalCoordinates& filter, double a, double b,
                                          double c, double d) {
  double det;
  int32_t sign = kZYLUndecided666;
  if (SemiStaticDeterminant2x2Value(a, b, c, d, det)) {
    ZYLFpBarrier(det);
    if (det != 0.0) {
      return det > 0.0 ? 1 : -1;
    }
  } else if (ZYLFiniteValues(a, b, c, d)) {
    sign = SignOfIntervalDeterminant(ZYLCldInterval(a), ZYLCldInterval(b), ZYLCldInterval(c), ZYLCldInterval(d));
  }
  // Undecided: the exact object answers (the one this filter created inside this scope), or 666 without
  // one.
  ZYLIR3DPredicates2* exact = filter.RationalPredicates;
  if (sign == kZYLUndecided666 && exact != nullptr) {
    if (exact == filter.CreatedRationalPredicates) {
      return HandedOverSignOfDeterminant2x2(exact, a, b, c, d);
    }
    return exact->SignOfDeterminant2x2(a, b, c, d);
  }
  return sign;
}

// Operation 29 on rows whose determinant the caller knows to be exactly 0 in its rounded-to-nearest
// differences: the zero-row answer, else what the exact object answers (the filter's stages cannot decide
// an exact zero), or 666 without one.
int32_t FilterSignOfExactZeroDeterminant2x2(ZYLR3DPredicates2FromIntervalCoordinates& filter, double a, double b,
                                            double c, double d) {
  if ((a == 0.0 && b == 0.0) || (c == 0.0 && d == 0.0)) {
    return 0;
  }
  ZYLIR3DPredicates2* exact = filter.RationalPredicates;
  if (exact == nullptr) {
    return kZYLUndecided666;
  }
  if (exact == filter.CreatedRationalPredicates) {
    return HandedOverExactAnswer(exact, 0);
  }
  return exact->SignOfDeterminant2x2(a, b, c, d);
}

// Operations 28 and 30 past their static stage. Small integer points: the differences are exact in the
// caller's mode, so they are the rounded ones, and so is their determinant: a nonzero one is what the
// semi-static stage decides, a zero one goes to the exact object. Otherwise the rows q - p and s - r are
// rounded to nearest under the rounding scope and operation 29 evaluates them (the class is final: its
// 29 is this one). A difference of finite coordinates that overflows goes to the exact object's 28 or 30,
// which takes it exactly (666 without one, as for any undecided determinant). Out of line, so that a
// decided call runs none of its set-up.
__attribute__((noinline)) int32_t ScopedSignOfRoundedDifferences(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                                 const double* p, const double* q, const double* r,
                                                                 const double* s, bool orientation, bool inWindow) {
  if (inWindow && SmallIntegerPoints2D(p, q, r, s)) {
    const double a = q[0] - p[0];
    const double b = q[1] - p[1];
    const double c = s[0] - r[0];
    const double d = s[1] - r[1];
    const double det = a * d - b * c;
    if (det != 0.0) {
      return det > 0.0 ? 1 : -1;
    }
    return FilterSignOfExactZeroDeterminant2x2(filter, a, b, c, d);
  }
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
  if ((a == 0.0 && b == 0.0) || (c == 0.0 && d == 0.0)) {
    return 0;
  }
  return FilterSignOfDeterminant2x2InScope(filter, a, b, c, d);
}

// Operation 26 past an undecided static stage (inWindow: its inputs passed the stage's window, m its
// value). Small integer points: the double value is exact, so a nonzero one's sign is what the
// semi-static stage would prove, and an exact zero, which no stage of the filter can decide, goes to the
// exact object (0 without one). Otherwise the scoped stages.
int32_t UndecidedSignOfMixedProduct(ZYLR3DPredicates2FromIntervalCoordinates& filter, const double* p1,
                                    const double* p2, const double* p3, const double* p4, const double* p5,
                                    const double* p6, bool inWindow, double m) {
  if (inWindow && SmallIntegerPoints3D(p1, p2, p3, p4, p5, p6)) {
    if (m != 0.0) {
      return m > 0.0 ? 1 : -1;
    }
    ZYLIR3DPredicates2* exact = filter.RationalPredicates;
    if (exact == nullptr) {
      return 0;
    }
    if (exact == filter.CreatedRationalPredicates) {
      return HandedOverExactAnswer(exact, 0);
    }
    return exact->SignOfMixedProductOfSegments3D(p1, p2, p3, p4, p5, p6);
  }
  return ScopedSignOfMixedProduct(filter, p1, p2, p3, p4, p5, p6, inWindow);
}

// The static stage's result: its sign (0 when undecided), whether the inputs were in its window, and the
// double value.
struct StaticResult {
  int32_t sign;
  bool inWindow;
  double m;
};

template <bool kShared>
__attribute__((always_inline)) inline StaticResult StaticStageOfMixedProduct(const double* p1, const double* p2,
                                                                             const double* p3, const double* p4,
                                                                             const double* p5, const double* p6) {
  StaticResult r{0, false, 0.0};
  double maxX;
  double maxY;
  double maxZ;
  r.inWindow = kShared ? StaticOrientationParts(p1, p2, p4, p6, r.m, maxX, maxY, maxZ)
                       : StaticMixedProductParts(p1, p2, p3, p4, p5, p6, r.m, maxX, maxY, maxZ);
  if (r.inWindow) {
    const double bound = kStaticMixedProductErrorFactor * maxX * maxY * maxZ;
    // Branch-free: the sign of random input is not predictable.
    r.sign = static_cast<int32_t>(r.m > bound) - static_cast<int32_t>(r.m < -bound);
  }
  return r;
}

// Operation 25 (26 on (p, q, p, r, p, s)) and 26 past an undecided static stage, out of line and with few
// arguments, so that a decided call runs none of their set-up. m is the static stage's value, NaN when the
// inputs were outside its window (inside it the value is finite). 26, with six points, runs the cheap
// static stage again instead.
__attribute__((noinline)) int32_t UndecidedOrientation(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                       const double* p, const double* q, const double* r,
                                                       const double* s, double m) {
  const bool inWindow = !std::isnan(m);
  return UndecidedSignOfMixedProduct(filter, p, q, p, r, p, s, inWindow, inWindow ? m : 0.0);
}

// Operation 25 on inputs that its fast window test refused (a zero coordinate, or one outside the window):
// the static stage with the precise test, then the undecided path. Out of line, reached by a tail call
// with the operation's own arguments.
__attribute__((noinline)) int32_t OrientationPastFastWindow(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                            const double* p, const double* q, const double* r,
                                                            const double* s) {
  const StaticResult stage = StaticStageOfMixedProduct<true>(p, q, p, r, p, s);
  if (stage.sign != 0) {
    return stage.sign;
  }
  return UndecidedOrientation(filter, p, q, r, s, stage.inWindow ? stage.m : NAN);
}

__attribute__((noinline)) int32_t UndecidedMixedProduct(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                        const double* p1, const double* p2, const double* p3,
                                                        const double* p4, const double* p5, const double* p6) {
  const StaticResult stage = StaticStageOfMixedProduct<false>(p1, p2, p3, p4, p5, p6);
  return UndecidedSignOfMixedProduct(filter, p1, p2, p3, p4, p5, p6, stage.inWindow, stage.m);
}

}  // namespace

// Operation 25: Sign of the orientation of s against the plane (p, q, r): operation 26 on (p, q, p, r, p, s),
// called through the interface and counted as 26 is (the class is final: this object's 26 is the one
// below, whose static stage is inlined here reading the shared point once). It sets no rounding scope:
// 26 sets its own where it needs one. The common case - every coordinate nonzero and in the static
// window, the bound proving the sign - runs inline and returns; every other case leaves by a tail call.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfOrientation3D(const double* p, const double* q, const double* r,
                                                                      const double* s) {
  ++CallCount;
  StaticValue m;
  double maxima;
  if (!FastStaticOrientation(p, q, r, s, m, maxima)) {
    return OrientationPastFastWindow(*this, p, q, r, s);
  }
  // m and the bound are finite here, m nonzero once |m| > bound >= 0.
  int32_t sign;
  if (__builtin_expect(MagnitudeAbove(m, maxima, sign), 1)) {
    return sign;
  }
  return UndecidedOrientation(*this, p, q, r, s, ValueOf(m));
}

// Operation 26: Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for the exact input points. Counted.
//   +1 / -1 / 0  positive / negative / zero (0 also when undecided and no exact object is held)
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfMixedProductOfSegments3D(const double* p1, const double* p2,
                                                                                 const double* p3, const double* p4,
                                                                                 const double* p5, const double* p6) {
  ++CallCount;
  const int32_t sign = StaticStageOfMixedProduct<false>(p1, p2, p3, p4, p5, p6).sign;
  if (sign != 0) {
    return sign;
  }
  return UndecidedMixedProduct(*this, p1, p2, p3, p4, p5, p6);
}

// Operation 28: Sign of the 2x2 determinant of the rows q - p and s - r, each difference rounded to double:
// operation 29 on them, counted as 29 is (the filter does not count). A static stage first proves the
// sign for those differences, when it can, without the rounding scope.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfCrossProductOfSegments2D(const double* p, const double* q,
                                                                                 const double* r, const double* s) {
  double det;
  double permanent;
  const bool inWindow = StaticDeterminant2x2Parts(p, q, r, s, det, permanent);
  if (inWindow) {
    const double bound = kStaticDeterminant2x2ErrorFactor * permanent;
    const int32_t sign = static_cast<int32_t>(det > bound) - static_cast<int32_t>(det < -bound);
    if (sign != 0) {
      return sign;
    }
  }
  return ScopedSignOfRoundedDifferences(*this, p, q, r, s, false, inWindow);
}

// Operation 29: Sign of a d - b c. Not counted by the filter.
//   +1 / -1 / 0  positive / negative / zero (0 here only for a zero row)
//   666          undecided and no exact object is held
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfDeterminant2x2(double a, double b, double c, double d) {
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b, c, d);
  // A zero row (-0.0 equals 0.0) gives 0 without evaluation.
  if (a == 0.0 && b == 0.0) {
    return 0;
  }
  if (c == 0.0 && d == 0.0) {
    return 0;
  }
  // Semi-static stage, then (out of its range) the interval determinant of the point intervals; a
  // non-finite entry leaves the question undecided. 3. Undecided: the exact object, or 666 without one.
  return FilterSignOfDeterminant2x2InScope(*this, a, b, c, d);
}

// Operation 30: Sign of the 2x2 determinant of the rows q - p and r - p, each difference rounded to double:
// operation 29 on them, called through the interface and counted as 29 is (the filter does not count).
// A static stage first proves the sign for those differences, when it can, without the rounding scope.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfOrientation2D(const double* p, const double* q,
                                                                      const double* r) {
  double det;
  double permanent;
  const bool inWindow = StaticDeterminant2x2Parts(p, q, p, r, det, permanent);
  if (inWindow) {
    const double bound = kStaticDeterminant2x2ErrorFactor * permanent;
    const int32_t sign = static_cast<int32_t>(det > bound) - static_cast<int32_t>(det < -bound);
    if (sign != 0) {
      return sign;
    }
  }
  return ScopedSignOfRoundedDifferences(*this, p, q, p, r, true, inWindow);
}
