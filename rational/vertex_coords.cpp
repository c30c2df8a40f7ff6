// Exact object: the 3D point of a local vertex as an exact vector (GetRational3DCoords) and its
// rounding to the nearest doubles (RoundToInitialCoordinatesType, operation 22). A point that would be
// undefined (non-finite input) is a failure, never written as NaN.
#include "arith/vertex_point.h"
#include "frame/codes.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/vertex_coords.h"

namespace {

bool IsVertexOwned(int32_t type) { return type == VV || type == VE || type == VF; }
bool IsEdgeOwned(int32_t type) { return type == EV || type == EE || type == EF; }
bool IsTriangleOwned(int32_t type) { return type == FV || type == FE || type == TTT || type == CoplanarIE; }

bool IsUndefined(const ZYLR3DRationalVector& v) {
  return v.x.IsUndefined() || v.y.IsUndefined() || v.z.IsUndefined();
}

}  // namespace

// 1. Arguments. 2. The own element's points. 3. The exact pair, computed when missing. 4. The point
// from t (and s). An undefined point sets the error flag and answers 1.
int32_t GetRational3DCoords(ZYLR3DPredicates2FromRationalCoordinates& exact,
                            ZYLR3DLocalVertexDataForPredicates* lv, ZYLR3DRationalVector* out) {
  if (lv == nullptr || out == nullptr) {
    return kZYLNullArgument;
  }
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (lv->GeometryCallback != nullptr) {
    lv->GeometryCallback(lv->SupportKeys, lv->VertexType, points, true);
  }
  const double* a = points;
  const double* b = points + 3;
  const double* c = points + 6;
  const int32_t type = lv->VertexType;
  ZYLR3DRationalVector point;
  if (IsVertexOwned(type)) {
    point = ZYLPoint<ZYLR3DRationalVector>(a);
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
    const ZYLCldFloatFieldExtension& t = lv->BarycentricData->RationalPair[0];
    const ZYLCldFloatFieldExtension oneMinusT = kZYLExactOne - t;
    if (IsEdgeOwned(type)) {
      point.x = ZYLEdgePointCoordinate(t, oneMinusT, a[0], b[0]);
      point.y = ZYLEdgePointCoordinate(t, oneMinusT, a[1], b[1]);
      point.z = ZYLEdgePointCoordinate(t, oneMinusT, a[2], b[2]);
    } else {
      const ZYLCldFloatFieldExtension& s = lv->BarycentricData->RationalPair[1];
      const ZYLCldFloatFieldExtension rest = oneMinusT - s;
      point.x = ZYLTrianglePointCoordinate(t, s, rest, a[0], b[0], c[0]);
      point.y = ZYLTrianglePointCoordinate(t, s, rest, a[1], b[1], c[1]);
      point.z = ZYLTrianglePointCoordinate(t, s, rest, a[2], b[2], c[2]);
    }
  } else {
    return kZYLGeneralFailure;
  }
  if (IsUndefined(point)) {
    exact.ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  *out = point;
  return kZYLSuccess;
}

// Writes the nearest doubles of the vertex's exact point, or a message and nothing. Not counted.
void ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv, double* out) {
  ZYLFpEnvScope fp;
  ZYLR3DRationalVector point;
  if (out == nullptr || GetRational3DCoords(*this, lv, &point) != kZYLSuccess) {
    ZYLWriteDiagnostic(" ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType : error in computing 3D rational coordinates !!!");
    return;
  }
  out[0] = to_double(point.x);
  out[1] = to_double(point.y);
  out[2] = to_double(point.z);
}
