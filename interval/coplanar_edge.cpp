// Vertices on a coplanar input edge, filter (operation 20): the nested vertex's parameter lambda on the
// input edge (D, E) becomes barycentric values (t, s) on the triangle (A, B, C), by projecting D and E
// onto the triangle along the axis where its normal has the largest guaranteed magnitude.
#include "arith/finite.h"
#include "arith/plane_vertices.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/dominant_direction.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/nested_record.h"
#include "vertex/record_points.h"

// Result codes of ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge, filter:
//   0   t and s stored in the block's intervals
//   2   record null, not of type CoplanarIE, or its nested record missing
//   13  no barycentric block could be had
//   22  undecided: no usable axis of the normal, the nested vertex's intervals unavailable, an input
//       coordinate or a value not finite; the block is set to the not-computed marker (not when the
//       chosen axis touches zero)
namespace {
constexpr int32_t kCoplanarWrongRecord = 2;
constexpr int32_t kCoplanarNoBlock = 13;

// Marks the record's block as not computed; 13 when there is no block.
int32_t MarkNotComputed(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(filter, lv);
  if (block == nullptr) {
    return kCoplanarNoBlock;
  }
  block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
  block->SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
  return kZYLUndecided;
}
}  // namespace

int32_t ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(
    ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  // The record and its nested record. The type is checked first: for other types the fourth key is
  // an opaque key, not a record.
  if (lv == nullptr || lv->VertexType != CoplanarIE) {
    return kCoplanarWrongRecord;
  }
  ZYLR3DLocalVertexDataForPredicates* nested = ZYLNestedRecord(lv);
  if (nested == nullptr) {
    return kCoplanarWrongRecord;
  }
  // The triangle A, B, C, then the edge ends D, E.
  double points[15] = {};
  ZYLReadRecordPoints(lv, points, false);
  ZYLR3DIntervalVector p[5];
  for (int i = 0; i < 5; ++i) {
    p[i] = ZYLPoint<ZYLR3DIntervalVector>(points + 3 * i);
  }
  // Barycentric values of D and of E on the triangle.
  ZYLCldInterval alpha[2];
  ZYLCldInterval beta[2];
  for (int end = 0; end < 2; ++end) {
    const ZYLTriangleProjection<ZYLR3DIntervalVector> projection = ZYLProjectOntoTriangle(p[0], p[1], p[2], p[3 + end]);
    const uint32_t axis = GetDominantDirection(projection.normal.x, projection.normal.y, projection.normal.z);
    if (axis == kZYLNoDominantDirection) {
      ZYLWriteDiagnostic(
          "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge "
          ": nul dir!!!");
      return MarkNotComputed(*this, lv);
    }
    // Kept although the axis is bounded away from zero: GetDominantDirection reads one bound, and a NaN
    // as the other leaves the sign undecided.
    const ZYLCldInterval& normalK = ZYLAxisCoordinate(projection.normal, axis);
    if (Undecided(SignOfInterval(normalK))) {
      ZYLWriteDiagnostic(
          "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge "
          ": nul dir!!!");
      return kZYLUndecided;
    }
    alpha[end] = ZYLAxisCoordinate(projection.c1, axis) / normalK;
    beta[end] = ZYLAxisCoordinate(projection.c2, axis) / normalK;
  }
  // A non-finite input gives no enclosure worth storing: not computed.
  if (!ZYLAllFinite(points, 15)) {
    return MarkNotComputed(*this, lv);
  }
  // The nested vertex's parameter on the edge.
  ZYLR3DBarycentricBlock* nestedBlock = nullptr;
  const int32_t nestedResult = ObtainBarycentricData(*this, nested, &nestedBlock);
  if (nestedResult != kZYLSuccess || nestedBlock == nullptr || IsNotComputed(nestedBlock->FirstInterval)) {
    return MarkNotComputed(*this, lv);
  }
  // t and s, along the edge from the nested vertex's parameter.
  ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*this, lv);
  if (block == nullptr) {
    return kCoplanarNoBlock;
  }
  const ZYLCldInterval lambda = nestedBlock->FirstInterval;
  const ZYLCldInterval oneMinusLambda = ZYLCldInterval(1.0) - lambda;
  const ZYLCldInterval t = ZYLAlongEdge(lambda, oneMinusLambda, alpha[0], alpha[1]);
  const ZYLCldInterval s = ZYLAlongEdge(lambda, oneMinusLambda, beta[0], beta[1]);
  // Finite input whose values are not finite (an overflow): not computed.
  if (!ZYLFiniteBounds(t, s)) {
    block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    block->SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
    return kZYLUndecided;
  }
  block->FirstInterval = t;
  block->SecondInterval = s;
  return kZYLSuccess;
}
