// TTT vertices, filter: the common point of three triangle planes, as barycentric values (lambda, mu) in
// the first triangle, from interval arithmetic on the 27 input doubles (operation 15). The filter asks
// for the block before it looks at the determinant, and never calls the exact object itself.
#include "arith/finite.h"
#include "arith/plane_vertices.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"

// Result codes of ComputeCoordinateForTTTVertex, filter:
//   0   lambda and mu stored as intervals
//   2   record null, or not of type TTT
//   13  no barycentric block could be had
//   22  the determinant's interval contains zero, an input coordinate is not finite, or a value is not
//       finite: both intervals set to the not-computed marker
namespace {
constexpr int32_t kTTTWrongRecord = 2;
constexpr int32_t kTTTNoBlock = 13;
}  // namespace

int32_t ZYLR3DPredicates2FromIntervalCoordinates::ComputeCoordinateForTTTVertex(
    ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  // The TTT record.
  if (lv == nullptr || lv->VertexType != TTT) {
    return kTTTWrongRecord;
  }
  // Three triangles, own triangle first.
  double points[27] = {};
  ZYLReadRecordPoints(lv, points, false);
  // The plane equations and their determinant.
  const ZYLThreePlanes<ZYLCldInterval> planes = ZYLSolveThreePlanes<ZYLR3DIntervalVector>(points);
  // The block that receives lambda and mu.
  ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*this, lv);
  if (block == nullptr) {
    return kTTTNoBlock;
  }
  // lambda and mu. An undecided determinant, a non-finite input (no enclosure worth storing) and
  // values that are not finite (finite input whose products overflow) leave the coordinates marked as
  // not computed.
  bool decided = ZYLAllFinite(points, 27) && !Undecided(SignOfInterval(planes.det));
  ZYLCldInterval lambda;
  ZYLCldInterval mu;
  if (decided) {
    lambda = planes.lambdaNumerator / planes.det;
    mu = planes.muNumerator / planes.det;
    decided = ZYLFiniteBounds(lambda, mu);
  }
  if (!decided) {
    block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    block->SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
    return kZYLUndecided;
  }
  block->FirstInterval = lambda;
  block->SecondInterval = mu;
  return kZYLSuccess;
}
