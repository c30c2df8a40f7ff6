// Exact object: the 3D point of a local vertex in homogeneous form (three integer numerators over one
// denominator, times a power of two), as an exact vector (GetRational3DCoords) and rounded straight
// from that form to the nearest doubles (RoundToInitialCoordinatesType, operation 22). A point that
// would be undefined (non-finite input) is a failure, never written as NaN.
#include "arith/vertex_point.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"
#include "vertex/vertex_coords.h"
#include "vertex/vertex_type.h"

namespace {

// The point (x, y, z) / Denominator * 2^Scale.
struct HomogeneousPoint {
  ZYLCldExactInteger x;
  ZYLCldExactInteger y;
  ZYLCldExactInteger z;
  ZYLCldExactInteger Denominator;
  int32_t Scale = 0;

  bool IsUndefined() const {
    return x.IsUndefined() || y.IsUndefined() || z.IsUndefined() || Denominator.IsUndefined();
  }
};

// The fixed-width path of the point: t and s over their common denominator in at most K - 1 limbs (3 for
// the EF, VF and EE vertices, 6 for TTT), scaled points below 2^62. The numbers t, s, d, d - t and
// (d - t) - s stay below 3 2^(64 (K - 1)) (K limbs), each product by a coordinate below
// 3 2^(64 (K - 1) + 62) and a sum of three below 2^(64 K + 2) (K + 1 limbs).
constexpr int kPointFixedBits = 62;

// Writes the rounded point of an edge- or triangle-owned type from t (and s) in fixed-width integers;
// false, with out untouched, when the values are undefined or they or the points do not fit.
template <int K>
bool RoundedPointFixed(const ZYLCldExactQuotient* pair, int32_t type, const double* points, double* out) {
  using Number = ZYLCldFixedInteger<K>;
  using Coordinate = ZYLCldFixedInteger<K + 1>;
  const bool triangle = ZYLIsTriangleOwned(type);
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
  if (!ZYLSmallIntegerPoints(points, count, kPointFixedBits, p)) {
    return false;
  }
  const int32_t scale = ZYLCommonScaleExponent(points, 3 * count);
  uint64_t magnitude[K + 1];
  uint64_t denominator[K];
  const ZYLCldLimbSpan den = ZYLMagnitudeSpan(d, denominator);
  const Number oneMinusT = d - t;
  double rounded[3];
  for (uint32_t axis = 1; axis <= 3; ++axis) {
    const ZYLCldFixedInteger<1>& a = ZYLAxisCoordinate(p[0], axis);
    const ZYLCldFixedInteger<1>& b = ZYLAxisCoordinate(p[1], axis);
    Coordinate x;
    if (triangle) {
      const ZYLCldFixedInteger<1>& c = ZYLAxisCoordinate(p[2], axis);
      const Number rest = oneMinusT - s;
      x = ZYLTrianglePointCoordinate(t, s, rest, a, b, c);
    } else {
      x = ZYLEdgePointCoordinate(t, oneMinusT, a, b);
    }
    rounded[axis - 1] = ZYLRoundQuotient(ZYLMagnitudeSpan(x, magnitude), den, scale);
  }
  out[0] = rounded[0];
  out[1] = rounded[1];
  out[2] = rounded[2];
  return true;
}

// Steps 2 and 3: the own element's points, and for an edge- or triangle-owned type the exact pair
// (computed when missing; null for a vertex-owned type). 1 for another type, a failed computation or a
// pair still missing (then with the error flag).
int32_t ObtainPointData(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                        double* points, const ZYLCldExactQuotient** pair) {
  ZYLReadRecordPoints(lv, points, true);
  const ZYLOwnElement own = ZYLOwnElementOf(lv->VertexType);
  *pair = nullptr;
  if (own == ZYLOwnElement::kVertex) {
    return kZYLSuccess;
  }
  if (own == ZYLOwnElement::kNone) {
    return kZYLGeneralFailure;
  }
  ZYLCldExactQuotient* found = nullptr;
  if (ObtainBarycentricData(exact, lv, &found) != kZYLSuccess) {
    return kZYLGeneralFailure;
  }
  if (found == nullptr) {
    exact.ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  *pair = found;
  return kZYLSuccess;
}

// Step 4: the point from t (and s): t A + (1 - t) B with t = n / d is (n A + (d - n) B) / d;
// t A + s B + (1 - t - s) C over the common denominator of t and s (their product when they differ).
void HomogeneousPointOf(int32_t type, const double* points, const ZYLCldExactQuotient* pair, HomogeneousPoint* out) {
  ZYLR3DIntegerVector p[3];
  out->Scale = ZYLScaledIntegerPoints(points, ZYLOwnPointCount(type), p);
  const ZYLOwnElement own = ZYLOwnElementOf(type);
  if (own == ZYLOwnElement::kVertex) {
    out->x = p[0].x;
    out->y = p[0].y;
    out->z = p[0].z;
    out->Denominator = ZYLCldExactInteger(1);
  } else if (own == ZYLOwnElement::kEdge) {
    const ZYLCldExactInteger t = pair[0].Numerator();
    out->Denominator = pair[0].Denominator();
    const ZYLCldExactInteger oneMinusT = out->Denominator - t;
    out->x = ZYLEdgePointCoordinate(t, oneMinusT, p[0].x, p[1].x);
    out->y = ZYLEdgePointCoordinate(t, oneMinusT, p[0].y, p[1].y);
    out->z = ZYLEdgePointCoordinate(t, oneMinusT, p[0].z, p[1].z);
  } else {
    ZYLCldExactInteger t = pair[0].Numerator();
    ZYLCldExactInteger s = pair[1].Numerator();
    if (ZYLEqualSpans(pair[0].DenominatorSpan(), pair[1].DenominatorSpan())) {
      out->Denominator = pair[0].Denominator();
    } else {
      const ZYLCldExactInteger tDenominator = pair[0].Denominator();
      const ZYLCldExactInteger sDenominator = pair[1].Denominator();
      t = t * sDenominator;
      s = s * tDenominator;
      out->Denominator = tDenominator * sDenominator;
    }
    const ZYLCldExactInteger oneMinusT = out->Denominator - t;
    const ZYLCldExactInteger rest = oneMinusT - s;
    out->x = ZYLTrianglePointCoordinate(t, s, rest, p[0].x, p[1].x, p[2].x);
    out->y = ZYLTrianglePointCoordinate(t, s, rest, p[0].y, p[1].y, p[2].y);
    out->z = ZYLTrianglePointCoordinate(t, s, rest, p[0].z, p[1].z, p[2].z);
  }
}

// Steps 2 to 4; an undefined point sets the error flag and answers 1.
int32_t GetHomogeneousPoint(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                            HomogeneousPoint* out) {
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  const ZYLCldExactQuotient* pair = nullptr;
  if (ObtainPointData(exact, lv, points, &pair) != kZYLSuccess) {
    return kZYLGeneralFailure;
  }
  HomogeneousPointOf(lv->VertexType, points, pair, out);
  if (out->IsUndefined()) {
    exact.ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  return kZYLSuccess;
}

ZYLCldFloatFieldExtension ExactCoordinate(const ZYLCldExactInteger& numerator, const HomogeneousPoint& point) {
  ZYLCldFloatFieldExtension value = ZYLCldFloatFieldExtension::FromQuotient(numerator.Span(), point.Denominator.Span());
  value.ShiftExponents(point.Scale);
  return value;
}

}  // namespace

int32_t GetRational3DCoords(ZYLR3DPredicates2FromRationalCoordinates& exact,
                            ZYLR3DLocalVertexDataForPredicates* lv, ZYLR3DRationalVector* out) {
  if (lv == nullptr || out == nullptr) {
    return kZYLNullArgument;
  }
  HomogeneousPoint point;
  const int32_t result = GetHomogeneousPoint(exact, lv, &point);
  if (result != kZYLSuccess) {
    return result;
  }
  out->x = ExactCoordinate(point.x, point);
  out->y = ExactCoordinate(point.y, point);
  out->z = ExactCoordinate(point.z, point);
  return kZYLSuccess;
}

// Writes the nearest doubles of the vertex's exact point, or a message and nothing. Not counted.
void ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv, double* out) {
  ZYLFpEnvScope fp;
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  const ZYLCldExactQuotient* pair = nullptr;
  if (out == nullptr || lv == nullptr || ObtainPointData(*this, lv, points, &pair) != kZYLSuccess) {
    ZYLWriteDiagnostic(" ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType : error in computing 3D rational coordinates !!!");
    return;
  }
  if (pair != nullptr) {
    const int32_t type = lv->VertexType;
    if (RoundedPointFixed<4>(pair, type, points, out) || RoundedPointFixed<7>(pair, type, points, out)) {
      return;
    }
  }
  HomogeneousPoint point;
  HomogeneousPointOf(lv->VertexType, points, pair, &point);
  if (point.IsUndefined()) {
    ErrorFlag = 1;
    ZYLWriteDiagnostic(" ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType : error in computing 3D rational coordinates !!!");
    return;
  }
  const ZYLCldLimbSpan denominator = point.Denominator.Span();
  out[0] = ZYLRoundQuotient(point.x.Span(), denominator, point.Scale);
  out[1] = ZYLRoundQuotient(point.y.Span(), denominator, point.Scale);
  out[2] = ZYLRoundQuotient(point.z.Span(), denominator, point.Scale);
}
