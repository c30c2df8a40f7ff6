// The 3D point of a local vertex in homogeneous form (rational/vertex_point_form.h): from t (and s),
// t A + (1 - t) B with t = n / d is (n A + (d - n) B) / d; t A + s B + (1 - t - s) C is taken over the
// common denominator of t and s (their product when they differ). The input points are integers over
// their common power of two: fixed-width ones when they and t, s, d are small enough (the common
// vertices), else integers of any size.
#include "rational/vertex_point_form.h"

#include "arith/vertex_point.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"
#include "platform/fixed_integer.h"
#include "vertex/barycentric_block.h"

namespace {

bool IsVertexOwned(int32_t type) { return type == VV || type == VE || type == VF; }
bool IsEdgeOwned(int32_t type) { return type == EV || type == EE || type == EF; }
bool IsTriangleOwned(int32_t type) { return type == FV || type == FE || type == TTT || type == CoplanarIE; }

// `count` points of three doubles as integers over their common power of two (NaN and infinities
// undefined); returns the power.
int32_t ScaledPoints(const double* values, int count, ZYLExactWideVector* points) {
  const int32_t scale = ZYLCommonScaleExponent(values, 3 * count);
  for (int i = 0; i < count; ++i) {
    points[i].x = ZYLExactWideInteger::FromScaledDouble(values[3 * i], scale);
    points[i].y = ZYLExactWideInteger::FromScaledDouble(values[3 * i + 1], scale);
    points[i].z = ZYLExactWideInteger::FromScaledDouble(values[3 * i + 2], scale);
  }
  return scale;
}

// The fixed-width path of the point, for t, s and d in at most K - 1 limbs and scaled points below
// 2^62: t, s, d, d - t and (d - t) - s stay below 3 2^(64 (K - 1)) (K limbs), each product by a
// coordinate below 3 2^(64 (K - 1) + 62) and a sum of three below 2^(64 K + 2) (K + 1 limbs). False,
// with out untouched, when the values are undefined or they or the points do not fit.
constexpr int kPointFixedBits = 62;

template <int K>
bool HomogeneousPointFixed(bool triangle, const double* points, const ZYLCldExactQuotient* pair,
                           ZYLHomogeneousPoint* out) {
  using Number = ZYLCldFixedInteger<K>;
  using Coordinate = ZYLCldFixedInteger<K + 1>;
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
  if (!ZYLSmallIntegerPoints(points, triangle ? 3 : 2, kPointFixedBits, p)) {
    return false;
  }
  out->scale = ZYLCommonScaleExponent(points, triangle ? 9 : 6);
  out->denominator.Assign(pair[0].DenominatorSpan());
  const Number oneMinusT = d - t;
  const Number rest = oneMinusT - s;
  ZYLExactWideInteger* coordinates[3] = {&out->x, &out->y, &out->z};
  for (int k = 0; k < 3; ++k) {
    const ZYLCldFixedInteger<1>& a = k == 0 ? p[0].x : (k == 1 ? p[0].y : p[0].z);
    const ZYLCldFixedInteger<1>& b = k == 0 ? p[1].x : (k == 1 ? p[1].y : p[1].z);
    Coordinate x;
    if (triangle) {
      const ZYLCldFixedInteger<1>& c = k == 0 ? p[2].x : (k == 1 ? p[2].y : p[2].z);
      x = ZYLTrianglePointCoordinate(t, s, rest, a, b, c);
    } else {
      x = ZYLEdgePointCoordinate(t, oneMinusT, a, b);
    }
    uint64_t magnitude[K + 1];
    coordinates[k]->Assign(ZYLMagnitudeSpan(x, magnitude));
  }
  return true;
}

ZYLExactWideInteger NumeratorOf(const ZYLCldExactQuotient& q) {
  return ZYLExactWideInteger::FromSpan(q.NumeratorSpan(), q.IsUndefined());
}

ZYLExactWideInteger DenominatorOf(const ZYLCldExactQuotient& q) {
  return ZYLExactWideInteger::FromSpan(q.DenominatorSpan(), q.IsUndefined());
}

}  // namespace

// 1. Arguments. 2. The own element's points. 3. The exact pair, computed when missing. 4. The point.
int32_t GetRationalHomogeneous3DCoords(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                       ZYLR3DLocalVertexDataForPredicates* lv, ZYLHomogeneousPoint* out) {
  if (lv == nullptr || out == nullptr) {
    return kZYLNullArgument;
  }
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (lv->GeometryCallback != nullptr) {
    lv->GeometryCallback(lv->SupportKeys, lv->VertexType, points, true);
  }
  const int32_t type = lv->VertexType;
  ZYLExactWideVector p[3];
  if (IsVertexOwned(type)) {
    out->scale = ScaledPoints(points, 1, p);
    out->x = p[0].x;
    out->y = p[0].y;
    out->z = p[0].z;
    out->denominator = ZYLExactWideInteger(1);
  } else if (IsEdgeOwned(type) || IsTriangleOwned(type)) {
    if (lv->BarycentricData == nullptr || lv->BarycentricData->RationalPair == nullptr) {
      if (exact.ComputeBarycentricCoordinates(lv, nullptr) != kZYLSuccess) {
        return kZYLGeneralFailure;
      }
    }
    if (lv->BarycentricData == nullptr || lv->BarycentricData->RationalPair == nullptr) {
      exact.ErrorFlag = 1;
      return kZYLGeneralFailure;
    }
    const ZYLCldExactQuotient* pair = lv->BarycentricData->RationalPair;
    if (HomogeneousPointFixed<4>(IsTriangleOwned(type), points, pair, out)) {
      return kZYLSuccess;
    }
    if (IsEdgeOwned(type)) {
      out->scale = ScaledPoints(points, 2, p);
      const ZYLExactWideInteger t = NumeratorOf(pair[0]);
      out->denominator = DenominatorOf(pair[0]);
      const ZYLExactWideInteger oneMinusT = out->denominator - t;
      out->x = ZYLEdgePointCoordinate(t, oneMinusT, p[0].x, p[1].x);
      out->y = ZYLEdgePointCoordinate(t, oneMinusT, p[0].y, p[1].y);
      out->z = ZYLEdgePointCoordinate(t, oneMinusT, p[0].z, p[1].z);
    } else {
      out->scale = ScaledPoints(points, 3, p);
      ZYLExactWideInteger t = NumeratorOf(pair[0]);
      ZYLExactWideInteger s = NumeratorOf(pair[1]);
      if (ZYLEqualSpans(pair[0].DenominatorSpan(), pair[1].DenominatorSpan())) {
        out->denominator = DenominatorOf(pair[0]);
      } else {
        const ZYLExactWideInteger tDenominator = DenominatorOf(pair[0]);
        const ZYLExactWideInteger sDenominator = DenominatorOf(pair[1]);
        t = t * sDenominator;
        s = s * tDenominator;
        out->denominator = tDenominator * sDenominator;
      }
      const ZYLExactWideInteger oneMinusT = out->denominator - t;
      const ZYLExactWideInteger rest = oneMinusT - s;
      out->x = ZYLTrianglePointCoordinate(t, s, rest, p[0].x, p[1].x, p[2].x);
      out->y = ZYLTrianglePointCoordinate(t, s, rest, p[0].y, p[1].y, p[2].y);
      out->z = ZYLTrianglePointCoordinate(t, s, rest, p[0].z, p[1].z, p[2].z);
    }
  } else {
    return kZYLGeneralFailure;
  }
  if (out->x.IsUndefined() || out->y.IsUndefined() || out->z.IsUndefined() || out->denominator.IsUndefined()) {
    exact.ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  return kZYLSuccess;
}

// q - p = (Xq Wp 2^(sq - m) - Xp Wq 2^(sp - m)) 2^m / (Wp Wq) with m the smaller power: the bracket.
void ZYLHomogeneousDifference(const ZYLHomogeneousPoint& p, const ZYLHomogeneousPoint& q, ZYLExactWideVector& d) {
  const int32_t low = p.scale < q.scale ? p.scale : q.scale;
  const ZYLExactWideInteger* qc[3] = {&q.x, &q.y, &q.z};
  const ZYLExactWideInteger* pc[3] = {&p.x, &p.y, &p.z};
  ZYLExactWideInteger* dc[3] = {&d.x, &d.y, &d.z};
  for (int k = 0; k < 3; ++k) {
    ZYLExactWideInteger left = *qc[k] * p.denominator;
    ZYLExactWideInteger right = *pc[k] * q.denominator;
    left.ShiftLeft(static_cast<int64_t>(q.scale) - low);
    right.ShiftLeft(static_cast<int64_t>(p.scale) - low);
    *dc[k] = left - right;
  }
}
