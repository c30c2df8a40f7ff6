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

// The record's exact pair, computed when missing (ObtainBarycentricData): null when the computation
// fails, or (with the error flag) when it succeeds without a pair.
const ZYLCldExactQuotient* ObtainPair(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                      ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLCldExactQuotient* found = nullptr;
  if (ObtainBarycentricData(exact, lv, &found) != kZYLSuccess) {
    return nullptr;
  }
  if (found == nullptr) {
    exact.ErrorFlag = 1;
  }
  return found;
}

}  // namespace

// 1. Null record. 2. Triangle corners: constants, the block is not read. 3. The exact pair, computed on
// first need. 4. Edge and interior positions from the table; anything else fails. 5. One denominator
// for u and v (the values are unchanged; an undefined one is left as it is).
int32_t GetRationalLocalFractions(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                  ZYLR3DLocalVertexDataForPredicates* lv, ZYLExactFraction* u, ZYLExactFraction* v) {
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  if (ZYLCornerLocalCoords(lv->Position, kFractionZero, kFractionOne, u, v)) {
    return kZYLSuccess;
  }
  const ZYLCldExactQuotient* pair = ObtainPair(exact, lv);
  if (pair == nullptr) {
    return kZYLGeneralFailure;
  }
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
  if (!u->IsUndefined() && !v->IsUndefined()) {
    ZYLExactFraction::OverOneDenominator(*u, *v);
  }
  return kZYLSuccess;
}
