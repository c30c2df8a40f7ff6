// Orders along an edge, exact object: helpers shared by operations 8, 9 and 10.
#pragma once

#include <cstdint>

#include "platform/exact_quotient.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// The exact pair (t, s) of the LV's block, computed through the exact object's own
// ComputeBarycentricCoordinates(lv, null) when missing. Returns 0 with *pair set (null when the pair is
// still missing after a successful computation), or the non-zero result of the computation with *pair
// untouched.
int32_t ObtainBarycentricData(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                              ZYLCldExactQuotient** pair);
