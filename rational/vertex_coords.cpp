// Exact object: the 3D point of a local vertex in homogeneous form (three integer numerators over one
// denominator, times a power of two), as an exact vector (GetRational3DCoords) and rounded straight
// from that form to the nearest doubles (RoundToInitialCoordinatesType, operation 22). A point that
// would be undefined (non-finite input) is a failure, never written as NaN.
#include "vertex/vertex_coords.h"

#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "rational/vertex_point_form.h"

namespace {

using HomogeneousPoint = ZYLHomogeneousPointOver<ZYLCldExactInteger>;

// Writes the rounded point of an edge- or triangle-owned type from its fixed-width form (K - 1 limbs
// for t, s and d: 3 for the EF, VF and EE vertices, 6 for TTT); false, with out untouched, when the
// values are undefined or they or the points do not fit.
template <int K>
bool RoundedPointFixed(int32_t type, const double* points, const ZYLCldExactQuotient* pair, double* out) {
  ZYLFixedHomogeneousPoint<K> point;
  if (!ZYLFixedHomogeneousPointOf(type, points, pair, &point)) {
    return false;
  }
  uint64_t magnitude[K + 1];
  uint64_t denominator[K];
  const ZYLCldLimbSpan den = ZYLMagnitudeSpan(point.denominator, denominator);
  double rounded[3];
  for (int k = 0; k < 3; ++k) {
    rounded[k] = ZYLRoundQuotient(ZYLMagnitudeSpan(point.coordinates[k], magnitude), den, point.scale);
  }
  out[0] = rounded[0];
  out[1] = rounded[1];
  out[2] = rounded[2];
  return true;
}

// The point of any integer size; an undefined point sets the error flag and answers 1.
int32_t GetHomogeneousPoint(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                            HomogeneousPoint* out) {
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  const ZYLCldExactQuotient* pair = nullptr;
  if (ZYLObtainVertexPointData(exact, lv, points, &pair) != kZYLSuccess) {
    return kZYLGeneralFailure;
  }
  ZYLHomogeneousPointOf(lv->VertexType, points, pair, out);
  if (out->IsUndefined()) {
    exact.ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  return kZYLSuccess;
}

ZYLCldFloatFieldExtension ExactCoordinate(const ZYLCldExactInteger& numerator, const HomogeneousPoint& point) {
  ZYLCldFloatFieldExtension value = ZYLCldFloatFieldExtension::FromQuotient(numerator.Span(), point.denominator.Span());
  value.ShiftExponents(point.scale);
  return value;
}

}  // namespace

int32_t GetRational3DCoords(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                            ZYLR3DRationalVector* out) {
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
void ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv,
                                                                             double* out) {
  ZYLFpEnvScope fp;
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  const ZYLCldExactQuotient* pair = nullptr;
  if (out == nullptr || lv == nullptr || ZYLObtainVertexPointData(*this, lv, points, &pair) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        " ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType : error in computing 3D rational "
        "coordinates !!!");
    return;
  }
  if (pair != nullptr) {
    const int32_t type = lv->VertexType;
    if (RoundedPointFixed<4>(type, points, pair, out) || RoundedPointFixed<7>(type, points, pair, out)) {
      return;
    }
  }
  HomogeneousPoint point;
  ZYLHomogeneousPointOf(lv->VertexType, points, pair, &point);
  if (point.IsUndefined()) {
    ErrorFlag = 1;
    ZYLWriteDiagnostic(
        " ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType : error in computing 3D rational "
        "coordinates !!!");
    return;
  }
  const ZYLCldLimbSpan denominator = point.denominator.Span();
  out[0] = ZYLRoundQuotient(point.x.Span(), denominator, point.scale);
  out[1] = ZYLRoundQuotient(point.y.Span(), denominator, point.scale);
  out[2] = ZYLRoundQuotient(point.z.Span(), denominator, point.scale);
}
