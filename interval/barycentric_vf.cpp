// VF and FV vertices, filter: the barycentric values (t, s) of a mesh vertex inside a triangle of the
// other mesh, stored as intervals in the FV record's block. Divides along the axis where the triangle's
// normal is farthest from zero; never asks the exact object (an undecided case answers 22).
//
// Result codes of ComputeBarycentricCoordinatesVF:
//   0   t and s stored in the FV record's block
//   1   the FV record is null
//   3   the FV record's type is not FV
//   12  the FV record's block could not be obtained
//   22  no axis decides, the chosen coordinate of the normal touches zero, or an input coordinate or
//       a value is not finite (then both intervals hold the marker)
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

// The VF record is not read: its own element is a vertex and it receives nothing.
int32_t ComputeBarycentricCoordinatesVF(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* vf,
                                        ZYLR3DLocalVertexDataForPredicates* fv) {
  (void)vf;
  // The record that receives the values.
  if (fv == nullptr) {
    return kZYLGeneralFailure;
  }
  if (fv->VertexType != FV) {
    return kZYLBarycentricSecondRecordWrongType;
  }
  // T0, T1, T2 (the FV record's triangle), then V.
  double g[12] = {};
  ZYLReadRecordPoints(fv, g, false);
  // Normal N and the two cross products E, F, from enclosures of the exact differences.
  ZYLVFBarycentricTerms<ZYLR3DIntervalVector> terms;
  VFBarycentricTerms(g, g + 3, g + 6, g + 9, terms);
  // The axis along which the normal is bounded farthest from zero.
  const uint32_t k = GetDominantDirection(terms.N.x, terms.N.y, terms.N.z);
  // No coordinate of the normal is bounded away from zero.
  if (k == kZYLNoDominantDirection) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesVF : nul dir!!!");
    ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(filter, fv);
    if (block == nullptr) {
      return kZYLBarycentricMainBlockMissing;
    }
    block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    block->SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
    return kZYLUndecided;
  }
  // N_k on that axis. Kept although the axis is bounded away from zero: GetDominantDirection reads one
  // bound, and a NaN as the other leaves the sign undecided.
  const ZYLCldInterval& nk = ZYLAxisCoordinate(terms.N, k);
  if (Undecided(SignOfInterval(nk))) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesVF : nul dir!!!");
    return kZYLUndecided;
  }
  // A non-finite input gives no enclosure worth storing, and neither do values that are not finite
  // (finite input whose products overflow): not computed.
  ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(filter, fv);
  if (block == nullptr) {
    return kZYLBarycentricMainBlockMissing;
  }
  const ZYLCldInterval t = ZYLAxisCoordinate(terms.E, k) / nk;
  const ZYLCldInterval s = ZYLAxisCoordinate(terms.F, k) / nk;
  if (!ZYLAllFinite(g, 12) || !ZYLFiniteBounds(t, s)) {
    block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    block->SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
    return kZYLUndecided;
  }
  // t and s to the FV record.
  block->FirstInterval = t;
  block->SecondInterval = s;
  return kZYLSuccess;
}
