// EF and FE vertices, exact object: the point where an edge of one mesh pierces a triangle of the
// other, one barycentric value on the edge (EF record) and two in the triangle (FE record), stored
// exactly in both records' exact pairs from one callback of the main record. L, A, B and D run on the
// five points as integers over their common power of two; the values are kept as the quotients L / D,
// A / D, B / D.
//
// Roles: the main record is the first argument (EF), or the second (FE) when the first is null; the
// partner is the second argument when the first is given. The main record's callback lists its own
// element first: E0, E1, T0, T1, T2 for an EF record, T0, T1, T2, E0, E1 for an FE record.
//
// Result codes of ComputeBarycentricCoordinatesEF:
//   0   values stored (the main record's only, when there is no partner)
//   1   both records null
//   2   the first record is given and its type is not EF
//   3   the second record is given and its type is not FE
//   12  the main record's exact pair could not be obtained
//   13  the partner's exact pair could not be obtained
//   20  D is zero, or a value that would be undefined
#include "arith/barycentric_formulas.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/output.h"
#include "rational/barycentric.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"

namespace {
// Scaled inputs below 2^62 keep every term in fixed-width integers: differences stay below 2^63 (one
// limb) and cross products below 2 (2^63)^2 = 2^127 (two), both exact before they are multiplied again;
// L, K, A, B and D are 3x3 determinants of such differences (D = a . ((T1 - T0) x (T2 - T0))), at most
// 4 M^3 < 2^191 by Hadamard's bound for entries in [-M, M], M < 2^63 (three). A sum of two's-complement
// terms may wrap on the way; the result is right as it fits.
constexpr int kEFFixedBits = 62;

// Writes the values of the record's type: l = L / D for an EF record, (alpha, beta) = (A, B) / D for an
// FE record.
template <class Num>
void StoreEFValues(ZYLCldExactQuotient* pair, int32_t vertexType, const ZYLEFBarycentricTerms<Num>& terms) {
  if (vertexType == EF) {
    ZYLSetQuotient(pair[0], terms.L, terms.D);
    return;
  }
  ZYLSetQuotient(pair[0], terms.A, terms.D);
  ZYLSetQuotient(pair[1], terms.B, terms.D);
}

// Divides and stores, on the terms of either integer arithmetic. D = 0 (an undefined D has sign 0 too), or a
// value some record would receive undefined: nothing is stored (a partner is always the FE record).
template <class Num>
int32_t StoreEFTerms(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* main,
                     ZYLR3DLocalVertexDataForPredicates* partner, const ZYLEFBarycentricTerms<Num>& terms) {
  const bool wantsLambda = main->VertexType == EF;
  const bool wantsAlphaBeta = main->VertexType == FE || partner != nullptr;
  const bool degenerate = terms.D.Sign() == 0;
  const bool undefined =
      (wantsLambda && terms.L.IsUndefined()) || (wantsAlphaBeta && (terms.A.IsUndefined() || terms.B.IsUndefined()));
  if (degenerate || undefined) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEF  : Error: coplanar or degenerate "
        "edges and triangles !!! ");
    exact.ErrorFlag = 1;
    return kZYLDegenerateIntersection;
  }
  // The main record's values.
  ZYLCldExactQuotient* mainPair = GetOrCreateRationalPair(exact, main);
  if (mainPair == nullptr) {
    return kZYLBarycentricMainBlockMissing;
  }
  StoreEFValues(mainPair, main->VertexType, terms);
  // The partner's values; the main record keeps its values when the partner's pair cannot be had.
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLCldExactQuotient* partnerPair = GetOrCreateRationalPair(exact, partner);
  if (partnerPair == nullptr) {
    return kZYLBarycentricPartnerBlockMissing;
  }
  StoreEFValues(partnerPair, partner->VertexType, terms);
  return kZYLSuccess;
}
}  // namespace

int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* ef,
                                        ZYLR3DLocalVertexDataForPredicates* fe) {
  // Types, then roles.
  if (ef != nullptr && ef->VertexType != EF) {
    return kZYLBarycentricFirstRecordWrongType;
  }
  if (fe != nullptr && fe->VertexType != FE) {
    return kZYLBarycentricSecondRecordWrongType;
  }
  ZYLR3DLocalVertexDataForPredicates* main = ef != nullptr ? ef : fe;
  ZYLR3DLocalVertexDataForPredicates* partner = ef != nullptr ? fe : nullptr;
  if (main == nullptr) {
    return kZYLGeneralFailure;
  }
  // Five points, the main record's own element first.
  double g[15] = {};
  ZYLReadRecordPoints(main, g, false);
  const bool edgeFirst = main->VertexType == EF;
  // L, K, A, B and D exactly, on the five points as integers over their common power of two: in
  // fixed-width integers when they are small enough, else in integers of any size.
  const int edgeAt = edgeFirst ? 0 : 3;
  const int triangleAt = edgeFirst ? 2 : 0;
  ZYLR3DFixedVector small[5];
  if (ZYLSmallIntegerPoints(g, 5, kEFFixedBits, small)) {
    const ZYLR3DFixedVector* points = small;
    ZYLEFBarycentricTerms<ZYLCldFixedInteger<3>> terms;
    EFBarycentricTerms(&points[edgeAt], &points[edgeAt + 1], &points[triangleAt], &points[triangleAt + 1],
                       &points[triangleAt + 2], terms);
    return StoreEFTerms(exact, main, partner, terms);
  }
  ZYLR3DIntegerVector points[5];
  ZYLScaledIntegerPoints(g, 5, points);
  ZYLEFBarycentricTerms<ZYLCldExactInteger> terms;
  EFBarycentricTerms(&points[edgeAt], &points[edgeAt + 1], &points[triangleAt], &points[triangleAt + 1],
                     &points[triangleAt + 2], terms);
  return StoreEFTerms(exact, main, partner, terms);
}
