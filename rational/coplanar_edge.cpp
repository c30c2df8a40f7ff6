// Vertices on a coplanar input edge, exact object (operation 20): the nested vertex's parameter lambda
// on the input edge (D, E) becomes barycentric values (t, s) on the triangle (A, B, C), by projecting D
// and E onto the triangle along the first axis where its normal is not zero.
#include "arith/plane_vertices.h"
#include "frame/codes.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/nested_record.h"

// Result codes of ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge, exact object:
//   0   t and s stored in the block's exact pair
//   1   record null; or a zero-area triangle or undefined (non-finite) values: nothing stored, error flag
//   2   record not of type CoplanarIE
//   3   nested record missing
//   10  computing the nested record's barycentric data failed
//   11  the nested record's exact pair still missing after the computation (error flag)
//   12  no exact pair could be had for the record
namespace {
constexpr int32_t kCoplanarNullRecord = 1;
constexpr int32_t kCoplanarDegenerate = 1;
constexpr int32_t kCoplanarWrongType = 2;
constexpr int32_t kCoplanarNoNested = 3;
constexpr int32_t kCoplanarNestedFailed = 10;
constexpr int32_t kCoplanarNestedMissing = 11;
constexpr int32_t kCoplanarNoPair = 12;

// The first axis (1 x, 2 y, 3 z) where v is not zero, or 0.
uint32_t FirstNonZeroAxis(const ZYLR3DRationalVector& v) {
  if (compare(v.x, kZYLExactZero) != 0) {
    return 1;
  }
  if (compare(v.y, kZYLExactZero) != 0) {
    return 2;
  }
  if (compare(v.z, kZYLExactZero) != 0) {
    return 3;
  }
  return 0;
}
}  // namespace

int32_t ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(
    ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  // 1. The record and its nested record.
  if (lv == nullptr) {
    return kCoplanarNullRecord;
  }
  if (lv->VertexType != CoplanarIE) {
    return kCoplanarWrongType;
  }
  ZYLR3DLocalVertexDataForPredicates* nested = ZYLNestedRecord(lv);
  if (nested == nullptr) {
    return kCoplanarNoNested;
  }
  // 2. The triangle A, B, C, then the edge ends D, E.
  double points[15] = {};
  if (lv->GeometryCallback != nullptr) {
    lv->GeometryCallback(lv->SupportKeys, lv->VertexType, points, false);
  }
  ZYLR3DRationalVector p[5];
  for (int i = 0; i < 5; ++i) {
    p[i] = ZYLPoint<ZYLR3DRationalVector>(points + 3 * i);
  }
  // 3, 4. Barycentric values of D and of E on the triangle. A zero normal leaves nothing to combine:
  // the record is degenerate input.
  ZYLCldFloatFieldExtension alpha[2];
  ZYLCldFloatFieldExtension beta[2];
  for (int end = 0; end < 2; ++end) {
    const ZYLTriangleProjection<ZYLR3DRationalVector> projection =
        ZYLProjectOntoTriangle(p[0], p[1], p[2], p[3 + end]);
    const uint32_t axis = FirstNonZeroAxis(projection.normal);
    if (axis == 0) {
      ZYLWriteDiagnostic(
          "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge  : Error: zero area triangle !!! ");
      ErrorFlag = 1;
      return kCoplanarDegenerate;
    }
    const ZYLCldFloatFieldExtension& normalK = ZYLAxisCoordinate(projection.normal, axis);
    alpha[end] = ZYLAxisCoordinate(projection.c1, axis) / normalK;
    beta[end] = ZYLAxisCoordinate(projection.c2, axis) / normalK;
  }
  // 5. The nested vertex's parameter on the edge.
  const ZYLCldFloatFieldExtension* nestedPair =
      nested->BarycentricData != nullptr ? nested->BarycentricData->RationalPair : nullptr;
  if (nestedPair == nullptr) {
    if (ComputeBarycentricCoordinates(nested, nullptr) != kZYLSuccess) {
      return kCoplanarNestedFailed;
    }
    nestedPair = nested->BarycentricData != nullptr ? nested->BarycentricData->RationalPair : nullptr;
    if (nestedPair == nullptr) {
      ErrorFlag = 1;
      return kCoplanarNestedMissing;
    }
  }
  // 6. The record's exact pair.
  ZYLCldFloatFieldExtension* pair = GetOrCreateRationalPair(*this, lv);
  if (pair == nullptr) {
    return kCoplanarNoPair;
  }
  // 7. t and s; a value left undefined by non-finite input is never stored.
  const ZYLCldFloatFieldExtension& lambda = nestedPair[0];
  const ZYLCldFloatFieldExtension oneMinusLambda = kZYLExactOne - lambda;
  ZYLCldFloatFieldExtension t = ZYLAlongEdge(lambda, oneMinusLambda, alpha[0], alpha[1]);
  ZYLCldFloatFieldExtension s = ZYLAlongEdge(lambda, oneMinusLambda, beta[0], beta[1]);
  if (t.IsUndefined() || s.IsUndefined()) {
    ErrorFlag = 1;
    return kCoplanarDegenerate;
  }
  pair[0] = t;
  pair[1] = s;
  return kZYLSuccess;
}
