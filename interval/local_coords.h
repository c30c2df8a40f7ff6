// Local coordinates (u, v) of a local vertex in its triangle's frame, as intervals (filter).
#pragma once

#include <cstdint>

#include "platform/interval.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromIntervalCoordinates;

// Writes u and v (on success only) from the LV's position and its barycentric block, which is computed
// through the filter's own ComputeBarycentricCoordinates(lv, null) when missing.
//   0      u and v written
//   1      null LV; undefined or unknown position; block still missing after computation (ErrorFlag set)
//   22     the block's intervals are not computed, or u or v would not be finite: the exact object
//          must answer
//   other  the non-zero result of ComputeBarycentricCoordinates, unchanged (22 among them)
int32_t GetIntervalLocalCoords(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* lv,
                               ZYLCldInterval* u, ZYLCldInterval* v);
