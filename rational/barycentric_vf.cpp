// VF and FV vertices, exact object: the barycentric values (t, s) of a mesh vertex inside a triangle of
// the other mesh, stored exactly in the exact pair of the FV record's block. The products run on the
// input points as integers over their common power of two; t and s are kept as quotients along the
// first axis where the triangle's normal is not zero (they equal the filter's whatever its axis).
//
// Result codes of ComputeBarycentricCoordinatesVF:
//   0   t and s stored; also a zero-area triangle or an undefined value (message, error flag, nothing
//       stored), so that a calling predicate finds the values missing
//   1   the FV record is null
//   3   the FV record's type is not FV
//   12  the FV record's exact pair could not be obtained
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
constexpr int kVFFixedBits = 62;

// Chooses the axis, divides and stores, on the terms of either integer arithmetic.
template <class Vec>
int32_t StoreVF(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* fv,
                const ZYLVFBarycentricTerms<Vec>& terms) {
  // The first axis where the normal is not zero.
  const std::optional<uint32_t> axis = ZYLFirstNonZeroAxis(terms.N);
  // Zero-area triangle, or a value that would be undefined (the vertex's point is not finite).
  if (!axis || ZYLAxisCoordinate(terms.E, *axis).IsUndefined() || ZYLAxisCoordinate(terms.F, *axis).IsUndefined()) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesVF  : Error: zero area triangle !!! ");
    exact.ErrorFlag = 1;
    return kZYLSuccess;
  }
  // t = E_k / N_k, s = F_k / N_k.
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(exact, fv);
  if (pair == nullptr) {
    return kZYLBarycentricMainBlockMissing;
  }
  const uint32_t k = *axis;
  ZYLSetQuotient(pair[0], ZYLAxisCoordinate(terms.E, k), ZYLAxisCoordinate(terms.N, k));
  ZYLSetQuotient(pair[1], ZYLAxisCoordinate(terms.F, k), ZYLAxisCoordinate(terms.N, k));
  return kZYLSuccess;
}
}  // namespace

// The VF record is not read: its own element is a vertex and it receives nothing.
int32_t ComputeBarycentricCoordinatesVF(ZYLR3DPredicates2FromRationalCoordinates& exact,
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
  // Normal N and the two cross products E, F, exactly, on the points as integers over their common
  // power of two: fixed-width when they are small enough.
  ZYLR3DFixedVector small[4];
  if (ZYLSmallIntegerPoints(g, 4, kVFFixedBits, small)) {
    ZYLVFBarycentricTerms<ZYLR3DVector<ZYLCldFixedInteger<2>>> terms;
    VFBarycentricTerms(&small[0], &small[1], &small[2], &small[3], terms);
    return StoreVF(exact, fv, terms);
  }
  ZYLR3DIntegerVector points[4];
  ZYLScaledIntegerPoints(g, 4, points);
  ZYLVFBarycentricTerms<ZYLR3DIntegerVector> terms;
  VFBarycentricTerms(&points[0], &points[1], &points[2], &points[3], terms);
  return StoreVF(exact, fv, terms);
}
