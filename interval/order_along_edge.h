// Orders along an edge, filter: helpers shared by operations 8, 9 and 10.
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromIntervalCoordinates;
struct ZYLR3DBarycentricBlock;

// The LV's barycentric block, computed through the filter's own ComputeBarycentricCoordinates(lv, null)
// when missing. Returns 0 with *block set (null when the block is still missing after a successful
// computation), or the non-zero result of the computation (22: undecided) with *block untouched.
int32_t ObtainBarycentricData(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* lv,
                              ZYLR3DBarycentricBlock** block);
