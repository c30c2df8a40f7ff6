// The 3D point of a local vertex in homogeneous form, exact object: three integer numerators over one
// positive denominator, times a power of two, straight from the quotients of the exact pair (no
// division, no gcd), for the operations that compute on points. One formation serves every integer
// type: t A + (1 - t) B with t = n / d is (n A + (d - n) B) / d; t A + s B + (1 - t - s) C is taken
// over the common denominator of t and s (their product when they differ). The input points are
// integers over their common power of two: fixed-width ones when they and t, s, d are small enough (the
// common vertices), else integers of any size.
#pragma once

#include <cstdint>

#include "arith/vector.h"
#include "arith/vertex_point.h"
#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"
#include "platform/fixed_integer.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "rational/exact_numbers.h"
#include "vertex/vertex_type.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// The point (x, y, z) / denominator * 2^scale, denominator > 0, over integers I.
template <class I>
struct ZYLHomogeneousPointOver {
  I x;
  I y;
  I z;
  I denominator;
  int32_t scale = 0;

  bool IsUndefined() const {
    return x.IsUndefined() || y.IsUndefined() || z.IsUndefined() || denominator.IsUndefined();
  }
};

using ZYLHomogeneousPoint = ZYLHomogeneousPointOver<ZYLExactWideInteger>;

// The own element's points of a local vertex (callback with own element only) and, for an edge- or
// triangle-owned type, its exact pair, computed when missing (*pair null for a vertex-owned type):
//   0    points (and pair) read
//   1    vertex type outside 0 to 9, computation failed, or pair still missing (then with the error flag)
int32_t ZYLObtainVertexPointData(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                 ZYLR3DLocalVertexDataForPredicates* lv, double* points,
                                 const ZYLCldExactQuotient** pair);

// The point of a vertex of the given type from its own element's points and its exact pair (unread for
// a vertex-owned type), in integers of any size; undefined coordinates for undefined inputs.
template <class I>
void ZYLHomogeneousPointOf(int32_t type, const double* points, const ZYLCldExactQuotient* pair,
                           ZYLHomogeneousPointOver<I>* out) {
  ZYLR3DVector<I> p[3];
  out->scale = ZYLScaledIntegerPoints(points, ZYLOwnPointCount(type), p);
  const ZYLOwnElement own = ZYLOwnElementOf(type);
  if (own == ZYLOwnElement::kVertex) {
    out->x = p[0].x;
    out->y = p[0].y;
    out->z = p[0].z;
    out->denominator = I(1);
  } else if (own == ZYLOwnElement::kEdge) {
    const I t = I::FromSpan(pair[0].NumeratorSpan(), pair[0].IsUndefined());
    out->denominator = I::FromSpan(pair[0].DenominatorSpan(), pair[0].IsUndefined());
    const I oneMinusT = out->denominator - t;
    out->x = ZYLEdgePointCoordinate(t, oneMinusT, p[0].x, p[1].x);
    out->y = ZYLEdgePointCoordinate(t, oneMinusT, p[0].y, p[1].y);
    out->z = ZYLEdgePointCoordinate(t, oneMinusT, p[0].z, p[1].z);
  } else {
    I t = I::FromSpan(pair[0].NumeratorSpan(), pair[0].IsUndefined());
    I s = I::FromSpan(pair[1].NumeratorSpan(), pair[1].IsUndefined());
    if (ZYLEqualSpans(pair[0].DenominatorSpan(), pair[1].DenominatorSpan())) {
      out->denominator = I::FromSpan(pair[0].DenominatorSpan(), pair[0].IsUndefined());
    } else {
      const I tDenominator = I::FromSpan(pair[0].DenominatorSpan(), pair[0].IsUndefined());
      const I sDenominator = I::FromSpan(pair[1].DenominatorSpan(), pair[1].IsUndefined());
      t = t * sDenominator;
      s = s * tDenominator;
      out->denominator = tDenominator * sDenominator;
    }
    const I oneMinusT = out->denominator - t;
    const I rest = oneMinusT - s;
    out->x = ZYLTrianglePointCoordinate(t, s, rest, p[0].x, p[1].x, p[2].x);
    out->y = ZYLTrianglePointCoordinate(t, s, rest, p[0].y, p[1].y, p[2].y);
    out->z = ZYLTrianglePointCoordinate(t, s, rest, p[0].z, p[1].z, p[2].z);
  }
}

// The fixed-width path of an edge- or triangle-owned point, for t, s and d in at most K - 1 limbs and
// scaled points below 2^62: t, s, d, d - t and (d - t) - s stay below 3 2^(64 (K - 1)) (K limbs), each
// product by a coordinate below 3 2^(64 (K - 1) + 62) and a sum of three below 2^(64 K + 2) (K + 1
// limbs).
constexpr int kZYLPointFixedBits = 62;

template <int K>
struct ZYLFixedHomogeneousPoint {
  ZYLCldFixedInteger<K + 1> coordinates[3];  // x, y, z
  ZYLCldFixedInteger<K> denominator;
  int32_t scale = 0;
};

// False, with out untouched, for another type, undefined values, or values or points that do not fit.
template <int K>
bool ZYLFixedHomogeneousPointOf(int32_t type, const double* points, const ZYLCldExactQuotient* pair,
                                ZYLFixedHomogeneousPoint<K>* out) {
  using Number = ZYLCldFixedInteger<K>;
  const ZYLOwnElement own = ZYLOwnElementOf(type);
  if (own != ZYLOwnElement::kEdge && own != ZYLOwnElement::kTriangle) {
    return false;
  }
  const bool triangle = own == ZYLOwnElement::kTriangle;
  const int count = ZYLOwnPointCount(type);
  if (pair[0].IsUndefined() || (triangle && pair[1].IsUndefined())) {
    return false;
  }
  Number t;
  Number s;
  Number d;
  if (!ZYLFixedFromSpan(pair[0].NumeratorSpan(), &t) || !ZYLFixedFromSpan(pair[0].DenominatorSpan(), &d)) {
    return false;
  }
  if (triangle && (!ZYLEqualSpans(pair[0].DenominatorSpan(), pair[1].DenominatorSpan()) ||
                   !ZYLFixedFromSpan(pair[1].NumeratorSpan(), &s))) {
    return false;
  }
  ZYLR3DFixedVector p[3];
  if (!ZYLSmallIntegerPoints(points, count, kZYLPointFixedBits, p)) {
    return false;
  }
  out->scale = ZYLCommonScaleExponent(points, 3 * count);
  out->denominator = d;
  const Number oneMinusT = d - t;
  const Number rest = oneMinusT - s;
  for (uint32_t axis = 1; axis <= 3; ++axis) {
    const ZYLCldFixedInteger<1>& a = ZYLAxisCoordinate(p[0], axis);
    const ZYLCldFixedInteger<1>& b = ZYLAxisCoordinate(p[1], axis);
    if (triangle) {
      const ZYLCldFixedInteger<1>& c = ZYLAxisCoordinate(p[2], axis);
      out->coordinates[axis - 1] = ZYLTrianglePointCoordinate(t, s, rest, a, b, c);
    } else {
      out->coordinates[axis - 1] = ZYLEdgePointCoordinate(t, oneMinusT, a, b);
    }
  }
  return true;
}

// The point of GetRational3DCoords (vertex/vertex_coords.h) in homogeneous form, with the same results
// and side effects (the callback, the computation of a missing exact pair, the error flag):
//   0    out holds the point
//   666  lv or out is null (no message)
//   1    vertex type outside 0 to 9, computation failed, pair still missing or point undefined (error
//        flag set for those two)
int32_t GetRationalHomogeneous3DCoords(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                       ZYLR3DLocalVertexDataForPredicates* lv, ZYLHomogeneousPoint* out);

// D = q - p as integers: a positive multiple of the exact difference of the two points (their
// denominators and the smaller power of two left out), which has the direction of q - p.
void ZYLHomogeneousDifference(const ZYLHomogeneousPoint& p, const ZYLHomogeneousPoint& q, ZYLExactWideVector& d);
