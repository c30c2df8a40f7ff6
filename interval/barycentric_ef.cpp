// EF and FE vertices, filter: the point where an edge of one mesh pierces a triangle of the other, one
// barycentric value on the edge (EF record) and two in the triangle (FE record), stored as intervals in
// both blocks from one callback of the main record. Decides on the whole denominator D, not along an
// axis; never asks the exact object and writes no message when undecided (22).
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
//   12  the main record's block could not be obtained
//   13  the partner's block could not be obtained; with D undecided, either block
//   22  D touches zero, or an input coordinate is not finite (then the markers, as for D)
#include "arith/barycentric_formulas.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/barycentric.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"

namespace {
constexpr int32_t kEFFirstRecordWrongType = 2;
constexpr int32_t kEFSecondRecordWrongType = 3;
constexpr int32_t kEFMainBlockMissing = 12;
constexpr int32_t kEFPartnerBlockMissing = 13;

// Writes the values of the record's type: l for an EF record, (alpha, beta) for an FE record.
void StoreEFValues(ZYLR3DBarycentricBlock& block, int32_t vertexType,
                   const ZYLEFBarycentricTerms<ZYLCldInterval>& terms) {
  if (vertexType == EF) {
    block.FirstInterval = terms.L / terms.D;
    return;
  }
  block.FirstInterval = terms.A / terms.D;
  block.SecondInterval = terms.B / terms.D;
}

// Writes the not-computed marker into the values of the record's type.
void MarkEFValuesNotComputed(ZYLR3DBarycentricBlock& block, int32_t vertexType) {
  block.FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
  if (vertexType == FE) {
    block.SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
  }
}
}  // namespace

int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromIntervalCoordinates& filter,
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
  // 3. L, A, B and D from enclosures of the exact differences.
  ZYLEFBarycentricTerms<ZYLCldInterval> terms;
  EFBarycentricTerms(e0, e1, t0, t1, t2, terms);
  // 4. D undecided, or a non-finite input (no enclosure worth storing): markers in every value this call
  // would have computed.
  if (Undecided(SignOfInterval(terms.D)) || !ZYLAllFinite(g, 15)) {
    ZYLR3DBarycentricBlock* partnerBlock = nullptr;
    if (partner != nullptr) {
      partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
    }
    ZYLR3DBarycentricBlock* mainBlock = GetOrCreateBarycentricBlock(filter, main);
    if (mainBlock == nullptr || (partner != nullptr && partnerBlock == nullptr)) {
      return kEFPartnerBlockMissing;
    }
    MarkEFValuesNotComputed(*mainBlock, main->VertexType);
    if (partnerBlock != nullptr) {
      MarkEFValuesNotComputed(*partnerBlock, partner->VertexType);
    }
    return kZYLUndecided;
  }
  // 5.
  ZYLR3DBarycentricBlock* mainBlock = GetOrCreateBarycentricBlock(filter, main);
  if (mainBlock == nullptr) {
    return kEFMainBlockMissing;
  }
  StoreEFValues(*mainBlock, main->VertexType, terms);
  // 6. The main record keeps its values when the partner's block cannot be had.
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLR3DBarycentricBlock* partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
  if (partnerBlock == nullptr) {
    return kEFPartnerBlockMissing;
  }
  StoreEFValues(*partnerBlock, partner->VertexType, terms);
  return kZYLSuccess;
}
