// 3D vectors of floating-point expansions, for the exact object's fast path on division-free formulas
// (the same templates as in arith/vector.h).
#pragma once

#include "arith/vector.h"
#include "platform/expansion.h"

struct ZYLR3DExpansionVector : ZYLR3DVector<ZYLCldExpansion> {};
