// Exact object: ComputeBarycentricCoordinates (operation 11), its dispatch on the vertex type with the
// twin's mirror-type check, and the VE/EV helper. Values go into the exact pair of a record's block;
// the block's intervals are left as they are (the marker in a block this object created). TTT and
// CoplanarIE records go to operations 15 and 20 of this object.
#include "rational/barycentric.h"

#include "arith/vertex_point.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"
#include "vertex/vertex_type.h"

namespace {

// The exact object's one text for a wrong twin and for an unknown own type; written only when the twin
// is known.
void WriteDispatchFailure(const ZYLR3DLocalVertexDataForPredicates* twin) {
  if (twin == nullptr) {
    return;
  }
  ZYLHRTOutput::GetOut()
      << "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinates : inconsistent vertex type ("
      << " mess "
      << " != " << twin->VertexType << " !!!"
      << "\n";
}

}  // namespace

// Places a record that lies on an edge or in a triangle of its own mesh on that element, as exact
// numbers in its block's exact pair (and in its twin's where one computation gives both). Records as in
// the filter. Not counted.
//   0       values stored, or nothing to compute (VV), or a degenerate VE/VF input (error flag set,
//           nothing stored)
//   1       twin of the wrong type, own type outside 0 to 9, or the receiving record is missing
//   2, 3    a helper was handed a record of the wrong type
//   12, 13  no exact pair for the first / the partner record
//   20      degenerate EE or EF configuration
//   666     both records null
//   other   operations 15 and 20, unchanged
int32_t ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinates(
    ZYLR3DLocalVertexDataForPredicates* first, ZYLR3DLocalVertexDataForPredicates* second) {
  ZYLFpEnvScope fp;
  // The record and its twin.
  ZYLR3DLocalVertexDataForPredicates* record = nullptr;
  ZYLR3DLocalVertexDataForPredicates* twin = nullptr;
  if (first != nullptr) {
    record = first;
    twin = second != nullptr ? second : first->Twin;
  } else if (second != nullptr) {
    record = second;
  } else {
    return kZYLNullArgument;
  }
  // Types handed on whole, unknown types, and the twin's mirror type.
  const int32_t type = record->VertexType;
  if (type == TTT) {
    return ComputeCoordinateForTTTVertex(record);
  }
  if (type == CoplanarIE) {
    return ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(record);
  }
  if (type < VV || type > FE) {
    WriteDispatchFailure(twin);
    return kZYLGeneralFailure;
  }
  if (twin != nullptr && twin->VertexType != ZYLTwinType(type)) {
    WriteDispatchFailure(twin);
    return kZYLGeneralFailure;
  }
  // The helper of the type, records in its role order.
  switch (type) {
    case VV:
      GetOrCreateRationalPair(*this, record);
      return kZYLSuccess;
    case VE:
      return ComputeBarycentricCoordinatesVEE(*this, record, twin);
    case EV:
      return ComputeBarycentricCoordinatesVEE(*this, twin, record);
    case VF:
      return ComputeBarycentricCoordinatesVF(*this, record, twin);
    case FV:
      return ComputeBarycentricCoordinatesVF(*this, twin, record);
    case EE:
      return ComputeBarycentricCoordinatesEE(*this, record, twin);
    case EF:
      return ComputeBarycentricCoordinatesEF(*this, record, twin);
    default:  // FE
      return ComputeBarycentricCoordinatesEF(*this, twin, record);
  }
}

// t of the EV record on its edge (P0, P1) for the other mesh's vertex V: V = t P0 + (1 - t) P1, from
// t = (P1_k - V_k) / (P1_k - P0_k) on the first axis k (x, y, z) where the edge has an extent. Both
// differences are exact: the three coordinates of an axis are integers over their common power of two,
// and t is kept as the quotient of the two differences. A zero-length edge, or a t that would be
// undefined (non-finite input), stores nothing: message, error flag, 0, so that a reader finds the pair
// missing.
int32_t ComputeBarycentricCoordinatesVEE(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                         ZYLR3DLocalVertexDataForPredicates* veRecord,
                                         ZYLR3DLocalVertexDataForPredicates* evRecord) {
  (void)veRecord;
  // The EV record, which receives t.
  if (evRecord == nullptr) {
    return kZYLGeneralFailure;
  }
  if (evRecord->VertexType != EV) {
    return kZYLBarycentricSecondRecordWrongType;
  }
  // P0, P1, then V.
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  ZYLReadRecordPoints(evRecord, points, false);
  const double* p0 = points;
  const double* p1 = points + 3;
  const double* v = points + 6;
  // The first axis with a non-zero extent.
  int k = -1;
  ZYLCldExactInteger denominator;
  ZYLCldExactInteger end;
  ZYLCldExactInteger point;
  for (int axis = 0; axis < 3; ++axis) {
    const double axisValues[3] = {p0[axis], p1[axis], v[axis]};
    const int32_t scale = ZYLCommonScaleExponent(axisValues, 3);
    const ZYLCldExactInteger start = ZYLCldExactInteger::FromScaledDouble(p0[axis], scale);
    end = ZYLCldExactInteger::FromScaledDouble(p1[axis], scale);
    denominator = ZYLEdgeParameterDenominator(start, end);
    if (denominator.Sign() != 0) {
      k = axis;
      point = ZYLCldExactInteger::FromScaledDouble(v[axis], scale);
      break;
    }
  }
  // t; none for a zero-length edge or an undefined quotient.
  ZYLCldExactQuotient t;
  if (k >= 0) {
    t = ZYLCldExactQuotient(ZYLEdgeParameterNumerator(end, point), denominator);
  }
  if (k < 0 || t.IsUndefined()) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesVEE  : Error: zero length edge !!! ");
    exact.ErrorFlag = 1;
    return kZYLSuccess;
  }
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(exact, evRecord);
  if (pair == nullptr) {
    return kZYLBarycentricMainBlockMissing;
  }
  pair[0] = t;
  return kZYLSuccess;
}
