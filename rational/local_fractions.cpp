// Local coordinates of a local vertex as fractions over one denominator (rational/local_fractions.h),
// read straight from the exact pair: the steps of GetRationalLocalQuotients (rational/local_coords.cpp)
// without its copies into quotients.
#include "rational/local_fractions.h"

#include "arith/local_frame.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/exact_quotient.h"
#include "vertex/barycentric_block.h"

namespace {

const ZYLExactFraction kFractionZero(0);
const ZYLExactFraction kFractionOne(1);

}  // namespace

int32_t GetRationalLocalFractions(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                  ZYLR3DLocalVertexDataForPredicates* lv, ZYLExactFraction* u, ZYLExactFraction* v) {
  // Null record.
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  // Triangle corners are constants and read no block.
  if (ZYLCornerLocalCoords(lv->Position, kFractionZero, kFractionOne, u, v)) {
    return kZYLSuccess;
  }
  // Other positions read the exact pair, computed on first need.
  const ZYLCldExactQuotient* pair = ObtainExactPairOrFlag(exact, lv);
  if (pair == nullptr) {
    return kZYLGeneralFailure;
  }
  // Edge and interior positions; anything else fails.
  if (lv->Position == InIT) {
    // Inside the triangle the pair's values are (u, v) themselves: read in place.
    u->Assign(pair[0]);
    v->Assign(pair[1]);
  } else {
    const ZYLExactFraction t(pair[0]);
    if (!ZYLLocalCoordsFromBarycentric(lv->Position, t, kFractionZero, kFractionZero, kFractionOne, u, v)) {
      return kZYLGeneralFailure;
    }
  }
  // u and v over one denominator, values unchanged. OverOneDenominator takes defined fractions only, so
  // the check stays: an undefined pair value reaches here as an undefined u or v, left as it is.
  if (!u->IsUndefined() && !v->IsUndefined()) {
    ZYLExactFraction::OverOneDenominator(*u, *v);
  }
  return kZYLSuccess;
}
