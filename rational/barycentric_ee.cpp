// EE vertices, exact object: the crossing point of an edge of each mesh, one barycentric value on each
// edge, stored exactly in the exact pairs of both records from one callback of the main record. The
// products run on the input points as integers over their common power of two; each value is kept as
// a quotient along the first axis where N = U x V is not zero.
//
// Roles: the main record is the first argument, or the second when the first is null; the partner is
// the second argument when the first is given. The main record's callback lists its own edge P0, P1,
// then the partner's edge Q0, Q1; l (on P) goes to the main record, m (on Q) to the partner.
//
// Result codes of ComputeBarycentricCoordinatesEE:
//   0   values stored (l only when there is no partner)
//   1   both records null
//   2   the main record's type is not EE
//   3   the partner's type is not EE
//   12  the main record's exact pair could not be obtained
//   13  the partner's exact pair could not be obtained
//   20  parallel edges or an edge of zero length (N = 0), or a value that would be undefined
#include "arith/barycentric_formulas.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/output.h"
#include "rational/barycentric.h"
#include "vertex/barycentric_block.h"

namespace {
constexpr int32_t kEEFirstRecordWrongType = 2;
constexpr int32_t kEESecondRecordWrongType = 3;
constexpr int32_t kEEMainBlockMissing = 12;
constexpr int32_t kEEPartnerBlockMissing = 13;
}  // namespace

int32_t ComputeBarycentricCoordinatesEE(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* first,
                                        ZYLR3DLocalVertexDataForPredicates* second) {
  // 1. Roles and types.
  ZYLR3DLocalVertexDataForPredicates* main = first != nullptr ? first : second;
  ZYLR3DLocalVertexDataForPredicates* partner = first != nullptr ? second : nullptr;
  if (main == nullptr) {
    return kZYLGeneralFailure;
  }
  if (main->VertexType != EE) {
    return kEEFirstRecordWrongType;
  }
  if (partner != nullptr && partner->VertexType != EE) {
    return kEESecondRecordWrongType;
  }
  // 2. P0, P1 (the main record's edge), then Q0, Q1.
  double g[12] = {};
  if (main->GeometryCallback != nullptr) {
    main->GeometryCallback(main->SupportKeys, main->VertexType, g, false);
  }
  // 3. N, E, F exactly.
  ZYLR3DIntegerVector points[4];
  ZYLScaledIntegerPoints(g, 4, points);
  ZYLEEBarycentricTerms<ZYLR3DIntegerVector> terms;
  EEBarycentricTerms(&points[0], &points[1], &points[2], &points[3], terms);
  // 4.
  const uint32_t k = ZYLFirstNonZeroAxis(terms.N);
  ZYLCldExactQuotient lambda;
  ZYLCldExactQuotient mu;
  if (k != 0) {
    const ZYLCldExactInteger& nk = ZYLAxisCoordinate(terms.N, k);
    lambda = ZYLCldExactQuotient(ZYLAxisCoordinate(terms.E, k), nk);
    mu = ZYLCldExactQuotient(ZYLAxisCoordinate(terms.F, k), nk);
  }
  // 5. N = 0, or a value that would be undefined (a non-finite input point); nothing is stored.
  if (k == 0 || lambda.IsUndefined() || (partner != nullptr && mu.IsUndefined())) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEE  : Error: colinear or zero lenghth edges !!! ");
    exact.ErrorFlag = 1;
    return kZYLDegenerateIntersection;
  }
  // 6. The main record keeps its value when the partner's pair cannot be had.
  ZYLCldExactQuotient* mainPair = GetOrCreateRationalPair(exact, main);
  if (mainPair == nullptr) {
    return kEEMainBlockMissing;
  }
  mainPair[0] = lambda;
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLCldExactQuotient* partnerPair = GetOrCreateRationalPair(exact, partner);
  if (partnerPair == nullptr) {
    return kEEPartnerBlockMissing;
  }
  partnerPair[0] = mu;
  return kZYLSuccess;
}
