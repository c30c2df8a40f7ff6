// Local coordinates (u, v) of a local vertex as gcd-free fractions over one denominator, for the exact
// object's orders and signs inside a triangle.
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "rational/exact_numbers.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// The values, results and side effects of GetRationalLocalQuotients (rational/local_coords.h), with u
// and v then written over one common denominator: differences between two local vertices share their
// denominator, so that a 2x2 determinant of them is decided by its numerators.
//   0      u and v written
//   1      any failure (a pair still missing after a successful computation also sets ErrorFlag)
int32_t GetRationalLocalFractions(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                  ZYLR3DLocalVertexDataForPredicates* lv, ZYLExactFraction* u, ZYLExactFraction* v);
