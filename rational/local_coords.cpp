// Local coordinates of a local vertex, exact object: GetRationalLocalCoords, GetRationalLocalQuotients
// and GetApproximateLocalCoordinates (operation 24). u and v are the weights of triangle vertices 0 and
// 1 (arith/local_frame.h).
#include "rational/local_coords.h"

#include "arith/local_frame.h"
#include "frame/codes.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "vertex/barycentric_block.h"

namespace {

const ZYLCldExactQuotient kQuotientZero(0);
const ZYLCldExactQuotient kQuotientOne(1);

// What both readers do first, the exact pair of a position that needs one: 1 with *pair untouched on
// failure (a pair still missing after a successful computation also sets ErrorFlag), 0 otherwise, with
// *pair null for a corner position.
int32_t ObtainPairForPosition(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                              const ZYLCldExactQuotient** pair) {
  if (IsTriangleCornerPosition(lv->Position)) {
    *pair = nullptr;
    return kZYLSuccess;
  }
  *pair = ObtainExactPairOrFlag(exact, lv);
  return *pair != nullptr ? kZYLSuccess : kZYLGeneralFailure;
}

}  // namespace

// GetRationalLocalCoords:
//   0      u and v written
//   1      every failure; a pair still missing after a successful computation also sets ErrorFlag
int32_t GetRationalLocalCoords(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                               ZYLCldFloatFieldExtension* u, ZYLCldFloatFieldExtension* v) {
  // Null record.
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  // Triangle corners are constants and read no block; other positions read the exact pair, computed on
  // first need.
  const ZYLCldExactQuotient* pair = nullptr;
  if (ObtainPairForPosition(exact, lv, &pair) != kZYLSuccess) {
    return kZYLGeneralFailure;
  }
  if (pair == nullptr) {
    ZYLCornerLocalCoords(lv->Position, kZYLExactZero, kZYLExactOne, u, v);
    return kZYLSuccess;
  }
  // Edge and interior positions; anything else fails.
  if (ZYLLocalCoordsFromBarycentric(lv->Position, pair[0].Exact(), pair[1].Exact(), kZYLExactZero, kZYLExactOne, u,
                                    v)) {
    return kZYLSuccess;
  }
  return kZYLGeneralFailure;
}

int32_t GetRationalLocalQuotients(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                  ZYLR3DLocalVertexDataForPredicates* lv, ZYLCldExactQuotient* u,
                                  ZYLCldExactQuotient* v) {
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  const ZYLCldExactQuotient* pair = nullptr;
  if (ObtainPairForPosition(exact, lv, &pair) != kZYLSuccess) {
    return kZYLGeneralFailure;
  }
  if (pair == nullptr) {
    ZYLCornerLocalCoords(lv->Position, kQuotientZero, kQuotientOne, u, v);
    return kZYLSuccess;
  }
  if (ZYLLocalCoordsFromBarycentric(lv->Position, pair[0], pair[1], kQuotientZero, kQuotientOne, u, v)) {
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
  ZYLCldExactQuotient u;
  ZYLCldExactQuotient v;
  if (GetRationalLocalQuotients(*this, lv, &u, &v) != kZYLSuccess) {
    return;
  }
  out[0] = to_double(u);
  out[1] = to_double(v);
}
