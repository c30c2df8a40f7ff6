// Exact object: orientation signs of raw double points (operations 25, 26, 28, 29, 30).
// Signs as in the filter: 26 and 25 are +1 when ((p2 - p1) x (p4 - p3)) . (p6 - p5) > 0; 29 is the sign
// of a d - b c, so 30 is +1 when p, q, r turn counter-clockwise. 26 works on the exact differences of
// the inputs; 28 and 30 hand 29 the differences rounded to double, exactly as the filter does, except
// that a difference of finite coordinates that overflows a double is taken exactly (they then decide
// themselves, counted as 29 would be). 26 and 29
// evaluate on floating-point expansions first (no normalisation, no heap) and on exact rationals only
// when an expansion step leaves the range where it is exact.
#include "arith/expansion_vector.h"
#include "arith/finite.h"
#include "arith/signs.h"
#include "arith/vector.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

// 25. Sign of the orientation of s against the plane (p, q, r): operation 26 on (p, q, p, r, p, s),
// called through the interface and counted as 26 is.
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfOrientation3D(const double* p, const double* q,
                                                                      const double* r, const double* s) {
  ZYLFpEnvScope fp;
  ZYLIR3DPredicates2* self = this;
  return self->SignOfMixedProductOfSegments3D(p, q, p, r, p, s);
}

// 26. Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for the exact input points. Counted.
//   +1 / -1 / 0  positive / negative / zero (0 also for non-finite input)
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfMixedProductOfSegments3D(
    const double* p1, const double* p2, const double* p3, const double* p4, const double* p5,
    const double* p6) {
  ZYLFpEnvScope fp;
  // 1. Count the call.
  ++CallCount;
  // 2. Exact differences and their mixed product as floating-point expansions; their sign is final
  // when every step was exact (finite input of moderate range).
  const ZYLR3DExpansionVector ue = ZYLDifference<ZYLR3DExpansionVector>(p2, p1);
  const ZYLR3DExpansionVector ve = ZYLDifference<ZYLR3DExpansionVector>(p4, p3);
  const ZYLR3DExpansionVector we = ZYLDifference<ZYLR3DExpansionVector>(p6, p5);
  const ZYLCldExpansion me = MixedProduct(ue, ve, we);
  if (me.IsExact()) {
    return me.Sign();
  }
  // 3. Otherwise on exact numbers: the differences, the mixed product, its sign.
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

namespace {

// The sign of the 2x2 determinant of the rows q - p and s - r, with the differences rounded to double
// except those of finite coordinates that overflow, which are exact.
int32_t SignOfMeasuredDeterminant2x2(const double* p, const double* q, const double* r, const double* s) {
  using N = ZYLCldFloatFieldExtension;
  return SignOfRationalDeterminant(MeasuredDifference<N>(q[0], p[0]), MeasuredDifference<N>(q[1], p[1]),
                                   MeasuredDifference<N>(s[0], r[0]), MeasuredDifference<N>(s[1], r[1]));
}

bool RowsOverflow(const double* p, const double* q, const double* r, const double* s) {
  return AnyOverflowingDifference(q, p, 2) || AnyOverflowingDifference(s, r, 2);
}

}  // namespace

// 28. Sign of the 2x2 determinant of the rows q - p and s - r, each difference rounded to double:
// operation 29 on them, called through the interface and counted as 29 is.
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfCrossProductOfSegments2D(const double* p,
                                                                                 const double* q,
                                                                                 const double* r,
                                                                                 const double* s) {
  ZYLFpEnvScope fp;
  if (RowsOverflow(p, q, r, s)) {
    ++CallCount;
    return SignOfMeasuredDeterminant2x2(p, q, r, s);
  }
  const double a = q[0] - p[0];
  const double b = q[1] - p[1];
  const double c = s[0] - r[0];
  const double d = s[1] - r[1];
  ZYLIR3DPredicates2* self = this;
  return self->SignOfDeterminant2x2(a, b, c, d);
}

// 29. Sign of a d - b c, exactly. Counted.
//   +1 / -1 / 0  positive / negative / zero (0 also for non-finite input)
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfDeterminant2x2(double a, double b, double c,
                                                                       double d) {
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b, c, d);
  // 1. Count the call.
  ++CallCount;
  // 2. Exact determinant, no zero-row shortcut: as a floating-point expansion when its steps are exact,
  // otherwise on exact numbers.
  const ZYLCldExpansion e = Determinant2x2(ZYLCldExpansion(a), ZYLCldExpansion(b), ZYLCldExpansion(c),
                                           ZYLCldExpansion(d));
  if (e.IsExact()) {
    return e.Sign();
  }
  return SignOfRationalDeterminant(ZYLCldFloatFieldExtension(a), ZYLCldFloatFieldExtension(b),
                                   ZYLCldFloatFieldExtension(c), ZYLCldFloatFieldExtension(d));
}

// 30. Sign of the 2x2 determinant of the rows q - p and r - p, each difference rounded to double:
// operation 29 on them, called through the interface and counted as 29 is.
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfOrientation2D(const double* p, const double* q,
                                                                      const double* r) {
  ZYLFpEnvScope fp;
  if (RowsOverflow(p, q, p, r)) {
    ++CallCount;
    return SignOfMeasuredDeterminant2x2(p, q, p, r);
  }
  const double a = q[0] - p[0];
  const double b = q[1] - p[1];
  const double c = r[0] - p[0];
  const double d = r[1] - p[1];
  ZYLIR3DPredicates2* self = this;
  return self->SignOfDeterminant2x2(a, b, c, d);
}
