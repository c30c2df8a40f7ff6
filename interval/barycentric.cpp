// Filter: ComputeBarycentricCoordinates (operation 11), its dispatch on the vertex type with the twin's
// mirror-type check, and the VE/EV helper. The filter's barycentric computation never calls the exact
// object: when its intervals do not decide it answers 22 and the calling predicate asks the exact
// object. TTT and CoplanarIE records go to operations 15 and 20 of this object.
#include "interval/barycentric.h"

#include <cmath>

#include "arith/finite.h"
#include "arith/signs.h"
#include "arith/vertex_point.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"
#include "vertex/vertex_type.h"

namespace {

// Per own type 0 to 7: the filter's text when the twin's type is not the mirror type (followed by the
// twin's type and " !!!").
constexpr const char* kTwinMismatchSuffixes[8] = {
    "inconsistent vertex type (VV != ",  // VV
    "invalid vertex type (EV !=",        // VE
    "invalid vertex type (VE !=",        // EV
    "invalid vertex type (FV !=",        // VF
    "invalid vertex type (VF !=",        // FV
    "invalid vertex type (EE !=",        // EE
    "invalid vertex type (FE !=",        // EF
    "invalid vertex type (EF !=",        // FE
};

void WriteDispatchFailure(const char* suffix, int32_t type) {
  ZYLHRTOutput::GetOut() << "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinates : " << suffix
                         << type << " !!!"
                         << "\n";
}

}  // namespace

// Places a record that lies on an edge or in a triangle of its own mesh on that element, as intervals
// in its block (and in its twin's where one computation gives both). Records: (first, second) when both
// are given, (first, first's Twin) when only first is, (second, none) when only second is. Not counted.
//   0       values stored, or nothing to compute (VV)
//   1       twin of the wrong type, own type outside 0 to 9, or the receiving record is missing
//   2, 3    a helper was handed a record of the wrong type
//   12, 13  no block for the first / the partner record
//   22      the intervals did not decide: ask the exact object
//   666     both records null
//   other   operations 15 and 20, unchanged
int32_t ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinates(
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
    WriteDispatchFailure("invalid vertex type =", type);
    return kZYLGeneralFailure;
  }
  if (twin != nullptr && twin->VertexType != ZYLTwinType(type)) {
    WriteDispatchFailure(kTwinMismatchSuffixes[type], twin->VertexType);
    return kZYLGeneralFailure;
  }
  // The helper of the type, records in its role order.
  switch (type) {
    case VV:
      GetOrCreateBarycentricBlock(*this, record);
      return kZYLSuccess;
    case VE:
      return ComputeBarycentricCoordinatesVE(*this, record, twin);
    case EV:
      return ComputeBarycentricCoordinatesVE(*this, twin, record);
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
// t = (P1_k - V_k) / (P1_k - P0_k) on the axis k of the edge's largest rounded extent. The differences
// are interval differences of the input doubles, so the interval encloses the exact t.
int32_t ComputeBarycentricCoordinatesVE(ZYLR3DPredicates2FromIntervalCoordinates& filter,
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
  // The axis of the largest rounded extent; a tie stays with the earlier axis.
  int k = 0;
  double best = std::fabs(p1[0] - p0[0]);
  const double extentY = std::fabs(p1[1] - p0[1]);
  if (extentY > best) {
    k = 1;
    best = extentY;
  }
  const double extentZ = std::fabs(p1[2] - p0[2]);
  if (extentZ > best) {
    k = 2;
    best = extentZ;
  }
  // No axis: a zero-length edge.
  if (best <= 0.0) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesVE : nul dir!!!");
    ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(filter, evRecord);
    if (block == nullptr) {
      return kZYLBarycentricMainBlockMissing;
    }
    block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    return kZYLUndecided;
  }
  // The denominator's enclosure touches zero.
  const ZYLCldInterval denominator = ZYLEdgeParameterDenominator<ZYLCldInterval>(p0, p1, k);
  if (Undecided(SignOfInterval(denominator))) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesVE : nul dir!!!");
    return kZYLUndecided;
  }
  // A non-finite input on the axis gives no enclosure worth storing: not computed.
  ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(filter, evRecord);
  if (block == nullptr) {
    return kZYLBarycentricMainBlockMissing;
  }
  if (!ZYLFiniteValues(p0[k], p1[k], v[k])) {
    block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    return kZYLUndecided;
  }
  // t; finite input whose quotient is not finite (an overflow) is not computed either.
  const ZYLCldInterval numerator = ZYLEdgeParameterNumerator<ZYLCldInterval>(p1, v, k);
  const ZYLCldInterval t = numerator / denominator;
  if (!ZYLFiniteBounds(t)) {
    block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    return kZYLUndecided;
  }
  block->FirstInterval = t;
  return kZYLSuccess;
}
