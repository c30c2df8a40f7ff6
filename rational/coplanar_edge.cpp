// Vertices on a coplanar input edge, exact object (operation 20): the nested vertex's parameter lambda
// on the input edge (D, E) becomes barycentric values (t, s) on the triangle (A, B, C), by projecting D
// and E onto the triangle along the first axis where its normal is not zero. The five points are
// integers over their common power of two; with lambda = n / d and alpha = c1_k / N_k for both ends
// (one normal, one axis), t = (n c1_k(D) + (d - n) c1_k(E)) / (d N_k), and s likewise.
#include "arith/barycentric_formulas.h"
#include "arith/plane_vertices.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/nested_record.h"
#include "vertex/record_points.h"

// Result codes of ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge, exact object:
//   0   t and s stored in the block's exact pair
//   1   record null; or a zero-area triangle or undefined (non-finite) values: nothing stored, error flag
//   2   record not of type CoplanarIE
//   3   nested record missing
//   10  computing the nested record's barycentric data failed
//   11  the nested record's exact pair still missing after the computation (error flag)
//   12  no exact pair could be had for the record
namespace {
constexpr int32_t kCoplanarWrongType = 2;
constexpr int32_t kCoplanarNoNested = 3;
constexpr int32_t kCoplanarNestedFailed = 10;
constexpr int32_t kCoplanarNestedMissing = 11;
constexpr int32_t kCoplanarNoPair = 12;

// Scaled inputs below 2^62 keep the projections in fixed-width integers: differences below 2^63 (one
// limb), cross products below 2 (2^63)^2 = 2^127 (two).
constexpr int kCoplanarFixedBits = 62;

// On the points of either integer arithmetic: the numerators of the barycentric values of
// D and of E on the triangle, and the normal's coordinate they are over (one normal, one axis for both
// ends). False for a zero normal.
template <class Vec>
bool ProjectEdgeEnds(const Vec* p, ZYLCldExactInteger* alpha, ZYLCldExactInteger* beta, ZYLCldExactInteger* normalK) {
  for (int end = 0; end < 2; ++end) {
    const auto projection = ZYLProjectOntoTriangle(p[0], p[1], p[2], p[3 + end]);
    const std::optional<uint32_t> axis = ZYLFirstNonZeroAxis(projection.normal);
    if (!axis) {
      return false;
    }
    *normalK = ZYLIntegerOf(ZYLAxisCoordinate(projection.normal, *axis));
    alpha[end] = ZYLIntegerOf(ZYLAxisCoordinate(projection.c1, *axis));
    beta[end] = ZYLIntegerOf(ZYLAxisCoordinate(projection.c2, *axis));
  }
  return true;
}
}  // namespace

int32_t ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(
    ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  // The record and its nested record.
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  if (lv->VertexType != CoplanarIE) {
    return kCoplanarWrongType;
  }
  ZYLR3DLocalVertexDataForPredicates* nested = ZYLNestedRecord(lv);
  if (nested == nullptr) {
    return kCoplanarNoNested;
  }
  // The triangle A, B, C, then the edge ends D, E.
  double points[15] = {};
  ZYLReadRecordPoints(lv, points, false);
  // Numerators of the barycentric values of D and of E on the triangle, over the normal's
  // coordinate, on the points as integers over their common power of two (fixed-width when they are
  // small enough). A zero normal leaves nothing to combine: the record is degenerate input.
  ZYLCldExactInteger alpha[2];
  ZYLCldExactInteger beta[2];
  ZYLCldExactInteger normalK;
  ZYLR3DFixedVector small[5];
  bool projected;
  if (ZYLSmallIntegerPoints(points, 5, kCoplanarFixedBits, small)) {
    projected = ProjectEdgeEnds(small, alpha, beta, &normalK);
  } else {
    ZYLR3DIntegerVector p[5];
    ZYLScaledIntegerPoints(points, 5, p);
    projected = ProjectEdgeEnds(p, alpha, beta, &normalK);
  }
  if (!projected) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge  : "
        "Error: zero area triangle !!! ");
    ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  // The nested vertex's parameter on the edge.
  ZYLCldExactQuotient* nestedPair = nullptr;
  if (ObtainBarycentricData(*this, nested, &nestedPair) != kZYLSuccess) {
    return kCoplanarNestedFailed;
  }
  if (nestedPair == nullptr) {
    ErrorFlag = 1;
    return kCoplanarNestedMissing;
  }
  // The record's exact pair.
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*this, lv);
  if (pair == nullptr) {
    return kCoplanarNoPair;
  }
  // t and s over d N_k, with lambda = n / d and 1 - lambda = (d - n) / d; a value left undefined by
  // non-finite input is never stored.
  const ZYLCldExactInteger lambda = nestedPair[0].Numerator();
  const ZYLCldExactInteger lambdaDenominator = nestedPair[0].Denominator();
  const ZYLCldExactInteger oneMinusLambda = lambdaDenominator - lambda;
  const ZYLCldExactInteger denominator = lambdaDenominator * normalK;
  const ZYLCldExactQuotient t(ZYLAlongEdge(lambda, oneMinusLambda, alpha[0], alpha[1]), denominator);
  const ZYLCldExactQuotient s(ZYLAlongEdge(lambda, oneMinusLambda, beta[0], beta[1]), denominator);
  if (t.IsUndefined() || s.IsUndefined()) {
    ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  pair[0] = t;
  pair[1] = s;
  return kZYLSuccess;
}
