// EF and FE vertices, exact object: the point where an edge of one mesh pierces a triangle of the
// other, one barycentric value on the edge (EF record) and two in the triangle (FE record), stored
// exactly in both records' exact pairs from one callback of the main record.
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

namespace {
constexpr int32_t kEFFirstRecordWrongType = 2;
constexpr int32_t kEFSecondRecordWrongType = 3;
constexpr int32_t kEFMainBlockMissing = 12;
constexpr int32_t kEFPartnerBlockMissing = 13;

// The exact values l, alpha, beta.
struct EFValues {
  ZYLCldFloatFieldExtension Lambda;
  ZYLCldFloatFieldExtension Alpha;
  ZYLCldFloatFieldExtension Beta;
};

// Writes the values of the record's type: l for an EF record, (alpha, beta) for an FE record.
void StoreEFValues(ZYLCldFloatFieldExtension* pair, int32_t vertexType, const EFValues& values) {
  if (vertexType == EF) {
    pair[0] = values.Lambda;
    return;
  }
  pair[0] = values.Alpha;
  pair[1] = values.Beta;
}
}  // namespace

int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* ef,
                                        ZYLR3DLocalVertexDataForPredicates* fe) {
  // 1. Types, then roles.
  if (ef != nullptr && ef->VertexType != EF) {
    return kEFFirstRecordWrongType;
  }
  if (fe != nullptr && fe->VertexType != FE) {
    return kEFSecondRecordWrongType;
  }
  ZYLR3DLocalVertexDataForPredicates* main = ef != nullptr ? ef : fe;
  ZYLR3DLocalVertexDataForPredicates* partner = ef != nullptr ? fe : nullptr;
  if (main == nullptr) {
    return kZYLGeneralFailure;
  }
  // 2. Five points, the main record's own element first.
  double g[15] = {};
  if (main->GeometryCallback != nullptr) {
    main->GeometryCallback(main->SupportKeys, main->VertexType, g, false);
  }
  const bool edgeFirst = main->VertexType == EF;
  const double* e0 = edgeFirst ? g : g + 9;
  const double* e1 = e0 + 3;
  const double* t0 = edgeFirst ? g + 6 : g;
  const double* t1 = t0 + 3;
  const double* t2 = t0 + 6;
  // 3. L, A, B and D exactly.
  ZYLEFBarycentricTerms<ZYLCldFloatFieldExtension> terms;
  EFBarycentricTerms(e0, e1, t0, t1, t2, terms);
  // 4. D = 0 (an undefined D has sign 0 too), or a value that would be undefined; nothing is stored.
  // Only the values some record receives are divided out (a partner is always the FE record).
  const bool degenerate = terms.D.Sign() == 0;
  const bool wantsLambda = main->VertexType == EF;
  const bool wantsAlphaBeta = main->VertexType == FE || partner != nullptr;
  EFValues values;
  bool undefined = false;
  if (!degenerate && wantsLambda) {
    values.Lambda = terms.L / terms.D;
    undefined = undefined || values.Lambda.IsUndefined();
  }
  if (!degenerate && wantsAlphaBeta) {
    values.Alpha = terms.A / terms.D;
    values.Beta = terms.B / terms.D;
    undefined = undefined || values.Alpha.IsUndefined() || values.Beta.IsUndefined();
  }
  if (degenerate || undefined) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEF  : Error: coplanar or degenerate edges and triangles !!! ");
    exact.ErrorFlag = 1;
    return kZYLDegenerateIntersection;
  }
  // 5.
  ZYLCldFloatFieldExtension* mainPair = GetOrCreateRationalPair(exact, main);
  if (mainPair == nullptr) {
    return kEFMainBlockMissing;
  }
  StoreEFValues(mainPair, main->VertexType, values);
  // 6. The main record keeps its values when the partner's pair cannot be had.
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLCldFloatFieldExtension* partnerPair = GetOrCreateRationalPair(exact, partner);
  if (partnerPair == nullptr) {
    return kEFPartnerBlockMissing;
  }
  StoreEFValues(partnerPair, partner->VertexType, values);
  return kZYLSuccess;
}
