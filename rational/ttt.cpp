// TTT vertices, exact object: the common point of three triangle planes, as barycentric values
// (lambda, mu) in the first triangle, computed exactly from the 27 input doubles (operation 15) taken as
// integers over their common power of two, and kept as the quotients of the numerators by the
// determinant. The exact object looks at the determinant before it asks for the block.
#include "arith/plane_vertices.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"

// Result codes of ComputeCoordinateForTTTVertex, exact object:
//   0    lambda and mu stored exactly
//   1    record null
//   2    record not of type TTT
//   12   no exact pair could be had
//   333  the three planes do not meet in one point (also for non-finite input, whose determinant is
//        undefined and compares equal to zero)
namespace {
constexpr int32_t kTTTWrongType = 2;
constexpr int32_t kTTTNoPair = 12;

// Scaled inputs below 2^62 keep every term in fixed-width integers: differences below M = 2^63 (one
// limb), cross products below 2 M^2 = 2^127 (two), the plane coefficients (3x3 determinants of
// differences) below 4 M^3 < 2^191 (three), the determinant and numerators (2x2 determinants of those)
// below 2 (4 M^3)^2 < 2^383 (six).
constexpr int kTTTFixedBits = 62;

// Tests the determinant, then stores lambda and mu, on the planes of either integer arithmetic.
template <class Planes>
int32_t StoreTTT(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                 const Planes& planes) {
  // Planes that do not meet in one point (an undefined determinant has sign 0).
  if (planes.det.Sign() == 0) {
    ZYLWriteDiagnostic(
        " ZYLR3DPredicates2FromRationalCoordinates::ComputeCoordinateForTTTVertex : intersection is not a point !!!");
    exact.ErrorFlag = 1;
    return kZYLPlanesDoNotMeet;
  }
  // The exact pair that receives lambda and mu.
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(exact, lv);
  if (pair == nullptr) {
    return kTTTNoPair;
  }
  // lambda and mu.
  ZYLSetQuotient(pair[0], planes.lambdaNumerator, planes.det);
  ZYLSetQuotient(pair[1], planes.muNumerator, planes.det);
  return kZYLSuccess;
}
}  // namespace

int32_t ZYLR3DPredicates2FromRationalCoordinates::ComputeCoordinateForTTTVertex(
    ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  // The TTT record.
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  if (lv->VertexType != TTT) {
    return kTTTWrongType;
  }
  // Three triangles, own triangle first.
  double points[27] = {};
  ZYLReadRecordPoints(lv, points, false);
  // The plane equations and their determinant, on the points as integers over their common power
  // of two: fixed-width when they are small enough.
  ZYLR3DFixedVector small[9];
  if (ZYLSmallIntegerPoints(points, 9, kTTTFixedBits, small)) {
    return StoreTTT(*this, lv, ZYLSolveThreePlanesOfPoints(small));
  }
  ZYLR3DIntegerVector p[9];
  ZYLScaledIntegerPoints(points, 9, p);
  return StoreTTT(*this, lv, ZYLSolveThreePlanesOfPoints(p));
}
