// Local coordinates of a local vertex, filter: GetIntervalLocalCoords and GetApproximateLocalCoordinates
// (operation 24). u and v are the weights of triangle vertices 0 and 1 (arith/local_frame.h).
// Operation 24 writes its own doubles only where both intervals are narrow, or where the caller did not
// allow the exact object; otherwise the exact object's rounding is returned.
#include "interval/local_coords.h"

#include "arith/finite.h"
#include "arith/local_frame.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"
#include "vertex/barycentric_block.h"

namespace {

// Widest u or v interval whose double the filter writes itself when it may ask the exact object: u and
// v are barycentric weights, of order 1.
constexpr double kNarrowLocalCoordWidth = 0x1p-40;

bool IsNarrow(const ZYLCldInterval& value) {
  const double width = value.Upper() - value.Lower();
  return width <= kNarrowLocalCoordWidth;
}

}  // namespace

// GetIntervalLocalCoords:
//   0      u and v written
//   1      null LV, undefined or unknown position, block still missing after computation (ErrorFlag)
//   22     block intervals not computed (marker), or u or v not finite: the exact object must answer
//   other  non-zero result of ComputeBarycentricCoordinates, unchanged
int32_t GetIntervalLocalCoords(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* lv,
                               ZYLCldInterval* u, ZYLCldInterval* v) {
  const ZYLCldInterval zero(0.0);
  const ZYLCldInterval one(1.0);
  // Null record.
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  // Triangle corners: constants, the block is not read.
  if (ZYLCornerLocalCoords(lv->Position, zero, one, u, v)) {
    return kZYLSuccess;
  }
  // The block, computed on first need.
  ZYLR3DBarycentricBlock* block = nullptr;
  const int32_t computed = ObtainBarycentricData(filter, lv, &block);
  if (computed != kZYLSuccess) {
    return computed;
  }
  if (block == nullptr) {
    filter.ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  // The marker: intervals never computed.
  if (IsNotComputed(block->FirstInterval)) {
    return kZYLUndecided;
  }
  // Edge and interior positions; anything else fails after the block was computed. Coordinates that
  // are not finite (1 - t overflowing, or a second value the first did not vouch for) are not
  // available in intervals: the exact object must answer.
  ZYLCldInterval uValue;
  ZYLCldInterval vValue;
  if (!ZYLLocalCoordsFromBarycentric(lv->Position, block->FirstInterval, block->SecondInterval, zero, one, &uValue,
                                     &vValue)) {
    return kZYLGeneralFailure;
  }
  if (!ZYLFiniteBounds(uValue, vValue)) {
    return kZYLUndecided;
  }
  *u = uValue;
  *v = vValue;
  return kZYLSuccess;
}

// Operation 24: out = (u, v) as doubles. Not counted.
//   intervals obtained and both at most 2^-40 wide, or use exact false: the filter's own doubles
//   otherwise, use exact true and an exact object held: the exact object's answer (with use exact true)
//   otherwise: (-1, -1)
void ZYLR3DPredicates2FromIntervalCoordinates::GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv,
                                                                              double* out, bool useExact) {
  ZYLFpEnvScope fp;
  if (out == nullptr) {
    return;
  }
  // The interval coordinates first.
  ZYLCldInterval u(0.0);
  ZYLCldInterval v(0.0);
  const int32_t result = GetIntervalLocalCoords(*this, lv, &u, &v);
  const bool mayAskExact = useExact && RationalPredicates != nullptr;
  // Decided: write the filter's doubles; wide intervals go on to the exact object, which overwrites
  //    them when it succeeds.
  if (result == kZYLSuccess) {
    out[0] = to_double(u);
    out[1] = to_double(v);
    if (mayAskExact && !(IsNarrow(u) && IsNarrow(v))) {
      RationalPredicates->GetApproximateLocalCoordinates(lv, out, true);
    }
    return;
  }
  // Failed: the exact object when allowed, otherwise the failure values.
  if (mayAskExact) {
    RationalPredicates->GetApproximateLocalCoordinates(lv, out, true);
    return;
  }
  out[0] = -1.0;
  out[1] = -1.0;
}
