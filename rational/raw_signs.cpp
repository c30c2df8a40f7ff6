// Exact object: orientation signs of raw double points (operations 25, 26, 28, 29, 30).
// Signs as in the filter: 26 and 25 are +1 when ((p2 - p1) x (p4 - p3)) . (p6 - p5) > 0; 29 is the sign
// of a d - b c, so 30 is +1 when p, q, r turn counter-clockwise. 26 works on the exact differences of
// the inputs; 28 and 30 hand 29 the differences rounded to double, exactly as the filter does, except
// that a difference of finite coordinates that overflows a double is taken exactly (they then decide
// themselves, counted as 29 would be).
//
// Stages, each exact, the first that applies answering:
// - in the caller's environment, without touching the control word: small integer coordinates make the
//   double evaluation exact in any rounding mode (26, 28, 30); the order of the two rounded products
//   decides a 2x2 determinant when they differ, or products that are exact when they do not (29);
// - under the rounding scope: the adaptive stages of arith/signs.h on doubles and fixed-size expansions
//   (26: stops as soon as the sign is certain; 29: the two products and their exact errors);
// - outside those stages' input windows: the evaluation on exact numbers of rational/raw_signs.h.
#include "rational/raw_signs.h"

#include "arith/expansion_vector.h"
#include "arith/finite.h"
#include "arith/signs.h"
#include "arith/vector.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "interval/raw_signs.h"
#include "platform/fp_env.h"

int32_t ExactNumberSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                      const double* p5, const double* p6) {
  // Exact differences and their mixed product as floating-point expansions; their sign is final when
  // every step was exact.
  const ZYLR3DExpansionVector ue = ZYLDifference<ZYLR3DExpansionVector>(p2, p1);
  const ZYLR3DExpansionVector ve = ZYLDifference<ZYLR3DExpansionVector>(p4, p3);
  const ZYLR3DExpansionVector we = ZYLDifference<ZYLR3DExpansionVector>(p6, p5);
  const ZYLCldExpansion me = MixedProduct(ue, ve, we);
  if (me.IsExact()) {
    return me.Sign();
  }
  // Otherwise on exact numbers: the differences, the mixed product, its sign.
  const ZYLR3DRationalVector u = ZYLDifference<ZYLR3DRationalVector>(p2, p1);
  const ZYLR3DRationalVector v = ZYLDifference<ZYLR3DRationalVector>(p4, p3);
  const ZYLR3DRationalVector w = ZYLDifference<ZYLR3DRationalVector>(p6, p5);
  const ZYLCldFloatFieldExtension m = MixedProduct(u, v, w);
  if (m > kZYLExactZero) {
    return 1;
  }
  if (m < kZYLExactZero) {
    return -1;
  }
  return 0;
}

int32_t ExactNumberSignOfDeterminant2x2(double a, double b, double c, double d) {
  const ZYLCldExpansion e =
      Determinant2x2(ZYLCldExpansion(a), ZYLCldExpansion(b), ZYLCldExpansion(c), ZYLCldExpansion(d));
  if (e.IsExact()) {
    return e.Sign();
  }
  return SignOfRationalDeterminant(ZYLCldFloatFieldExtension(a), ZYLCldFloatFieldExtension(b),
                                   ZYLCldFloatFieldExtension(c), ZYLCldFloatFieldExtension(d));
}

namespace {

bool RowsOverflow(const double* p, const double* q, const double* r, const double* s) {
  return AnyOverflowingDifference(q, p, 2) || AnyOverflowingDifference(s, r, 2);
}

// The sign of the 2x2 determinant of the rows q - p and s - r on exact differences: the answer when a
// difference of finite coordinates overflows (arith/finite.h).
int32_t SignOfExactDeterminant2x2(const double* p, const double* q, const double* r, const double* s) {
  using N = ZYLCldFloatFieldExtension;
  return SignOfRationalDeterminant(N(q[0]) - N(p[0]), N(q[1]) - N(p[1]), N(s[0]) - N(r[0]), N(s[1]) - N(r[1]));
}

// Operation 26 past its first stage, under the rounding scope: repeated ends give an exact 0 at once,
// otherwise the adaptive stages or exact numbers. Out of line, so that a call decided before it runs none
// of its set-up.
__attribute__((noinline)) int32_t ScopedSignOfMixedProduct(const double* p1, const double* p2, const double* p3,
                                                           const double* p4, const double* p5, const double* p6) {
  ZYLFpEnvScope fp;
  if (RepeatedEndsGiveZero(p1, p2, p3, p4, p5, p6)) {
    return 0;
  }
  int32_t sign = AdaptiveMixedProductInputs(p1, p2, p3, p4, p5, p6)
                     ? AdaptiveSignOfMixedProduct(p1, p2, p3, p4, p5, p6)
                     : ExactNumberSignOfMixedProduct(p1, p2, p3, p4, p5, p6);
  ZYLFpBarrier(sign);
  return sign;
}

// Operation 29's evaluation once counted, under the rounding scope; inWindow when its entries passed the
// fast stage's range test.
int32_t SignOfDeterminant2x2InScope(double a, double b, double c, double d, bool inWindow) {
  int32_t sign = inWindow ? SignOfDeterminant2x2Nearest(a, b, c, d) : ExactNumberSignOfDeterminant2x2(a, b, c, d);
  ZYLFpBarrier(sign);
  return sign;
}

__attribute__((noinline)) int32_t ScopedSignOfDeterminant2x2(double a, double b, double c, double d, bool inWindow) {
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b, c, d);
  return SignOfDeterminant2x2InScope(a, b, c, d, inWindow);
}

// Operation 29 (counted by the caller), in any environment: the fast stage, else the scoped ones.
int32_t CountedSignOfDeterminant2x2(double a, double b, double c, double d) {
  int32_t sign = 0;
  bool needsNearest = false;
  if (FastSignOfDeterminant2x2(a, b, c, d, sign, needsNearest) && !needsNearest) {
    return sign;
  }
  return ScopedSignOfDeterminant2x2(a, b, c, d, needsNearest);
}

// Operations 28 and 30: small integer points have exact differences in any mode, which are the rounded
// ones; otherwise the differences are rounded to nearest under the scope. Operation 29 on them, counted as
// 29 is (the class is final: its 29 is this one).
int32_t SignOfRoundedDifferences(ZYLR3DPredicates2FromRationalCoordinates& exact, const double* p, const double* q,
                                 const double* r, const double* s) {
  double det;
  double permanent;
  if (StaticDeterminant2x2Parts(p, q, r, s, det, permanent) && SmallIntegerPoints2D(p, q, r, s)) {
    ++exact.CallCount;
    return static_cast<int32_t>(det > 0.0) - static_cast<int32_t>(det < 0.0);
  }
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (RowsOverflow(p, q, r, s)) {
    return SignOfExactDeterminant2x2(p, q, r, s);
  }
  const double a = q[0] - p[0];
  const double b = q[1] - p[1];
  const double c = s[0] - r[0];
  const double d = s[1] - r[1];
  int32_t sign = 0;
  bool needsNearest = false;
  if (FastSignOfDeterminant2x2(a, b, c, d, sign, needsNearest) && !needsNearest) {
    ZYLFpBarrier(sign);
    return sign;
  }
  return SignOfDeterminant2x2InScope(a, b, c, d, needsNearest);
}

}  // namespace

int32_t HandedOverSignOfMixedProduct(ZYLIR3DPredicates2* exact, const double* p1, const double* p2, const double* p3,
                                     const double* p4, const double* p5, const double* p6, bool inWindow) {
  ++static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(exact)->CallCount;
  int32_t sign = (inWindow || AdaptiveMixedProductInputs(p1, p2, p3, p4, p5, p6))
                     ? AdaptiveSignOfMixedProductPastSemiStatic(p1, p2, p3, p4, p5, p6)
                     : ExactNumberSignOfMixedProduct(p1, p2, p3, p4, p5, p6);
  ZYLFpBarrier(sign);
  return sign;
}

int32_t HandedOverExactAnswer(ZYLIR3DPredicates2* exact, int32_t sign) {
  ++static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(exact)->CallCount;
  return sign;
}

int32_t HandedOverSignOfDeterminant2x2(ZYLIR3DPredicates2* exact, double a, double b, double c, double d) {
  ++static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(exact)->CallCount;
  int32_t sign = 0;
  bool needsNearest = false;
  if (FastSignOfDeterminant2x2(a, b, c, d, sign, needsNearest) && !needsNearest) {
    ZYLFpBarrier(sign);
    return sign;
  }
  return SignOfDeterminant2x2InScope(a, b, c, d, needsNearest);
}

// Operation 25: Sign of the orientation of s against the plane (p, q, r): operation 26 on (p, q, p, r, p, s),
// called through the interface and counted as 26 is. It computes nothing itself, so it sets no rounding
// scope.
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfOrientation3D(const double* p, const double* q, const double* r,
                                                                      const double* s) {
  ZYLIR3DPredicates2* self = this;
  return self->SignOfMixedProductOfSegments3D(p, q, p, r, p, s);
}

// Operation 26: Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for the exact input points. Counted.
//   +1 / -1 / 0  positive / negative / zero (0 also for non-finite input)
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfMixedProductOfSegments3D(const double* p1, const double* p2,
                                                                                 const double* p3, const double* p4,
                                                                                 const double* p5, const double* p6) {
  ++CallCount;
  // Small integer coordinates: the double evaluation, in the caller's environment, is exact.
  double m;
  double maxX;
  double maxY;
  double maxZ;
  if (StaticMixedProductParts(p1, p2, p3, p4, p5, p6, m, maxX, maxY, maxZ) &&
      SmallIntegerPoints3D(p1, p2, p3, p4, p5, p6)) {
    return static_cast<int32_t>(m > 0.0) - static_cast<int32_t>(m < 0.0);
  }
  // Otherwise the adaptive stages, or exact numbers.
  return ScopedSignOfMixedProduct(p1, p2, p3, p4, p5, p6);
}

// Operation 28: Sign of the 2x2 determinant of the rows q - p and s - r, each difference rounded to double:
// operation 29 on them, counted as 29 is.
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfCrossProductOfSegments2D(const double* p, const double* q,
                                                                                 const double* r, const double* s) {
  return SignOfRoundedDifferences(*this, p, q, r, s);
}

// Operation 29: Sign of a d - b c, exactly. Counted.
//   +1 / -1 / 0  positive / negative / zero (0 also for non-finite input)
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfDeterminant2x2(double a, double b, double c, double d) {
  ++CallCount;
  // Exact determinant, no zero-row shortcut.
  return CountedSignOfDeterminant2x2(a, b, c, d);
}

// Operation 30: Sign of the 2x2 determinant of the rows q - p and r - p, each difference rounded to double:
// operation 29 on them, counted as 29 is.
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfOrientation2D(const double* p, const double* q,
                                                                      const double* r) {
  return SignOfRoundedDifferences(*this, p, q, p, r);
}
