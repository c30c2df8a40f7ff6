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
#include "vertex/record_points.h"

namespace {
// Scaled inputs below 2^62 keep every term in fixed-width integers: differences below 2^63 (one limb),
// cross products below 2 (2^63)^2 = 2^127 (two).
constexpr int kEEFixedBits = 62;

// Chooses the axis, divides and stores, on the terms of either integer arithmetic.
template <class Vec>
int32_t StoreEE(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* main,
                ZYLR3DLocalVertexDataForPredicates* partner, const ZYLEEBarycentricTerms<Vec>& terms) {
  // The first axis where N is not zero.
  const std::optional<uint32_t> axis = ZYLFirstNonZeroAxis(terms.N);
  // N = 0, or a value that would be undefined (a non-finite input point); nothing is stored.
  if (!axis || ZYLAxisCoordinate(terms.E, *axis).IsUndefined() ||
      (partner != nullptr && ZYLAxisCoordinate(terms.F, *axis).IsUndefined())) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEE  : Error: colinear or zero lenghth "
        "edges !!! ");
    exact.ErrorFlag = 1;
    return kZYLDegenerateIntersection;
  }
  // l = E_k / N_k to the main record, m = F_k / N_k to the partner; the main record keeps its value
  // when the partner's pair cannot be had.
  const uint32_t k = *axis;
  ZYLCldExactQuotient* mainPair = GetOrCreateRationalPair(exact, main);
  if (mainPair == nullptr) {
    return kZYLBarycentricMainBlockMissing;
  }
  ZYLSetQuotient(mainPair[0], ZYLAxisCoordinate(terms.E, k), ZYLAxisCoordinate(terms.N, k));
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLCldExactQuotient* partnerPair = GetOrCreateRationalPair(exact, partner);
  if (partnerPair == nullptr) {
    return kZYLBarycentricPartnerBlockMissing;
  }
  ZYLSetQuotient(partnerPair[0], ZYLAxisCoordinate(terms.F, k), ZYLAxisCoordinate(terms.N, k));
  return kZYLSuccess;
}
}  // namespace

int32_t ComputeBarycentricCoordinatesEE(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* first,
                                        ZYLR3DLocalVertexDataForPredicates* second) {
  // Roles and types.
  ZYLR3DLocalVertexDataForPredicates* main = first != nullptr ? first : second;
  ZYLR3DLocalVertexDataForPredicates* partner = first != nullptr ? second : nullptr;
  if (main == nullptr) {
    return kZYLGeneralFailure;
  }
  if (main->VertexType != EE) {
    return kZYLBarycentricFirstRecordWrongType;
  }
  if (partner != nullptr && partner->VertexType != EE) {
    return kZYLBarycentricSecondRecordWrongType;
  }
  // P0, P1 (the main record's edge), then Q0, Q1.
  double g[12] = {};
  ZYLReadRecordPoints(main, g, false);
  // N, E, F exactly, on the points as integers over their common power of two: fixed-width when they
  // are small enough.
  ZYLR3DFixedVector small[4];
  if (ZYLSmallIntegerPoints(g, 4, kEEFixedBits, small)) {
    ZYLEEBarycentricTerms<ZYLR3DVector<ZYLCldFixedInteger<2>>> terms;
    EEBarycentricTerms(&small[0], &small[1], &small[2], &small[3], terms);
    return StoreEE(exact, main, partner, terms);
  }
  ZYLR3DIntegerVector points[4];
  ZYLScaledIntegerPoints(g, 4, points);
  ZYLEEBarycentricTerms<ZYLR3DIntegerVector> terms;
  EEBarycentricTerms(&points[0], &points[1], &points[2], &points[3], terms);
  return StoreEE(exact, main, partner, terms);
}
