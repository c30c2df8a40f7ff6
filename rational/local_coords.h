// Local coordinates (u, v) of a local vertex in its triangle's frame, exact object: as exact numbers for
// the readers that compute on them, and as the quotients the exact pair holds.
#pragma once

#include <cstdint>

#include "platform/exact_number.h"
#include "platform/exact_quotient.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// Writes u and v (on success only) from the LV's position and its block's exact pair, which is computed
// through the exact object's own ComputeBarycentricCoordinates(lv, null) when missing.
//   0      u and v written
//   1      any failure (a pair still missing after a successful computation also sets ErrorFlag)
int32_t GetRationalLocalCoords(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                               ZYLCldFloatFieldExtension* u, ZYLCldFloatFieldExtension* v);

// The same values as quotients (1 - t formed over t's denominator), with the same results.
int32_t GetRationalLocalQuotients(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                  ZYLR3DLocalVertexDataForPredicates* lv, ZYLCldExactQuotient* u,
                                  ZYLCldExactQuotient* v);
