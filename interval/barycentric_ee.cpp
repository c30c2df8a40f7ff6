// EE vertices, filter: the crossing point of an edge of each mesh, one barycentric value on each edge,
// stored as intervals in the blocks of both records from one callback of the main record. Divides along
// the axis where N = U x V is farthest from zero; never asks the exact object (undecided: 22).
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
//   12  the main record's block could not be obtained
//   13  the partner's block could not be obtained; with no decidable axis, either block
//   22  no axis decides, the chosen coordinate of N touches zero, or an input coordinate or a value is
//       not finite (then the marker in the first interval of both records)
#include "arith/barycentric_formulas.h"
#include "arith/finite.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/barycentric.h"
#include "interval/dominant_direction.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"

int32_t ComputeBarycentricCoordinatesEE(ZYLR3DPredicates2FromIntervalCoordinates& filter,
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
  // N, E, F from enclosures of the exact differences.
  ZYLEEBarycentricTerms<ZYLR3DIntervalVector> terms;
  EEBarycentricTerms(g, g + 3, g + 6, g + 9, terms);
  // The axis along which N is bounded farthest from zero.
  const uint32_t k = GetDominantDirection(terms.N.x, terms.N.y, terms.N.z);
  // Parallel edges, an edge of zero length, or N too uncertain on every axis.
  if (k == kZYLNoDominantDirection) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesEE : nul dir!!!");
    ZYLR3DBarycentricBlock* mainBlock = GetOrCreateBarycentricBlock(filter, main);
    if (mainBlock == nullptr) {
      return kZYLBarycentricPartnerBlockMissing;
    }
    mainBlock->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    if (partner != nullptr) {
      ZYLR3DBarycentricBlock* partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
      if (partnerBlock == nullptr) {
        return kZYLBarycentricPartnerBlockMissing;
      }
      partnerBlock->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    }
    return kZYLUndecided;
  }
  // N_k on that axis. Kept although the axis is bounded away from zero: GetDominantDirection reads one
  // bound, and a NaN as the other leaves the sign undecided.
  const ZYLCldInterval& nk = ZYLAxisCoordinate(terms.N, k);
  if (Undecided(SignOfInterval(nk))) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesEE : nul dir!!!");
    return kZYLUndecided;
  }
  // A non-finite input gives no enclosure worth storing, and neither do values that are not finite
  // (finite input whose products overflow): not computed.
  ZYLR3DBarycentricBlock* mainBlock = GetOrCreateBarycentricBlock(filter, main);
  if (mainBlock == nullptr) {
    return kZYLBarycentricMainBlockMissing;
  }
  const ZYLCldInterval lambda = ZYLAxisCoordinate(terms.E, k) / nk;
  ZYLCldInterval mu = ZYLCldInterval(kZYLNotComputedMarker);  // finite: no partner, nothing to check
  if (partner != nullptr) {
    mu = ZYLAxisCoordinate(terms.F, k) / nk;
  }
  if (!ZYLAllFinite(g, 12) || !ZYLFiniteBounds(lambda, mu)) {
    mainBlock->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    if (partner == nullptr) {
      return kZYLUndecided;
    }
    ZYLR3DBarycentricBlock* partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
    if (partnerBlock == nullptr) {
      return kZYLBarycentricPartnerBlockMissing;
    }
    partnerBlock->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    return kZYLUndecided;
  }
  // l to the main record, m to the partner; the main record keeps its value when the partner's block cannot be had.
  mainBlock->FirstInterval = lambda;
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLR3DBarycentricBlock* partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
  if (partnerBlock == nullptr) {
    return kZYLBarycentricPartnerBlockMissing;
  }
  partnerBlock->FirstInterval = mu;
  return kZYLSuccess;
}
