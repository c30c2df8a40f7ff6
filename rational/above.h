// Internal helper of the exact object's above test (operation 16).
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// Where X lies against the line through Y and Z, in the triangle's local frame:
//   +1  above the line            -1  below it
//    0  on it; for a vertical Y-Z (uY = uZ): X neither above both nor below both of Y and Z
//  666  X, Y or Z is null          11  a local coordinate could not be had
int32_t SignOfLVAboveLE(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* x,
                        ZYLR3DLocalVertexDataForPredicates* y, ZYLR3DLocalVertexDataForPredicates* z);
