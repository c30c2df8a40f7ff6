// Local coordinates (u, v) of a local vertex in its triangle's frame, as exact numbers (exact object).
#pragma once

#include <cstdint>

#include "platform/exact_number.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// Writes u and v (on success only) from the LV's position and its block's exact pair, which is computed
// through the exact object's own ComputeBarycentricCoordinates(lv, null) when missing.
//   0      u and v written
//   1      any failure (a pair still missing after a successful computation also sets ErrorFlag)
int32_t GetRationalLocalCoords(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                               ZYLCldFloatFieldExtension* u, ZYLCldFloatFieldExtension* v);
