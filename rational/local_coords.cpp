// Local coordinates of a local vertex, exact object: GetRationalLocalCoords and
// GetApproximateLocalCoordinates (operation 24). u and v are the weights of triangle vertices 0 and 1
// (arith/local_frame.h).
#include "rational/local_coords.h"

#include "arith/local_frame.h"
#include "frame/codes.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "vertex/barycentric_block.h"

// GetRationalLocalCoords:
//   0      u and v written
//   1      every failure; a pair still missing after a successful computation also sets ErrorFlag
int32_t GetRationalLocalCoords(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                               ZYLCldFloatFieldExtension* u, ZYLCldFloatFieldExtension* v) {
  // 1. Null record.
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  // 2. Triangle corners: constants, the block is not read.
  if (ZYLCornerLocalCoords(lv->Position, kZYLExactZero, kZYLExactOne, u, v)) {
    return kZYLSuccess;
  }
  // 3. The exact pair, computed on first need.
  ZYLCldFloatFieldExtension* pair = lv->BarycentricData != nullptr ? lv->BarycentricData->RationalPair : nullptr;
  if (pair == nullptr) {
    const int32_t computed = exact.ComputeBarycentricCoordinates(lv, nullptr);
    if (computed != kZYLSuccess) {
      return kZYLGeneralFailure;
    }
    pair = lv->BarycentricData != nullptr ? lv->BarycentricData->RationalPair : nullptr;
    if (pair == nullptr) {
      exact.ErrorFlag = 1;
      return kZYLGeneralFailure;
    }
  }
  // 4. Edge and interior positions; anything else fails.
  if (ZYLLocalCoordsFromBarycentric(lv->Position, pair[0], pair[1], kZYLExactZero, kZYLExactOne, u, v)) {
    return kZYLSuccess;
  }
  return kZYLGeneralFailure;
}

// Operation 24: out = (u, v) rounded to nearest doubles; on failure out is left as it was. The use exact
// argument has no meaning here. Not counted.
void ZYLR3DPredicates2FromRationalCoordinates::GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv,
                                                                              double* out, bool useExact) {
  ZYLFpEnvScope fp;
  (void)useExact;
  if (out == nullptr) {
    return;
  }
  ZYLCldFloatFieldExtension u;
  ZYLCldFloatFieldExtension v;
  if (GetRationalLocalCoords(*this, lv, &u, &v) != kZYLSuccess) {
    return;
  }
  out[0] = to_double(u);
  out[1] = to_double(v);
}
