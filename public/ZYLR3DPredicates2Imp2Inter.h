// The library's entry points: three factories, and a marker function.
#pragma once

#include "ZYLIR3DPredicates2.h"
#include "ZYLR3DPredicates2Export.h"

class ZYLR3D_API ZYLR3DPredicates2Imp2Inter {
 public:
  // Null: there is no double-precision implementation.
  static ZYLIR3DPredicates2* CreateZYLR3DPredicates2FromDoubleCoordinates();
  // A new interval filter holding its own exact object.
  static ZYLIR3DPredicates2* CreateZYLR3DPredicates2FromIntervalCoordinates();
  // A new exact object.
  static ZYLIR3DPredicates2* CreateZYLR3DPredicates2FromRationalCoordinates();

  // Both return the object unchanged.
  ZYLR3DPredicates2Imp2Inter& operator=(const ZYLR3DPredicates2Imp2Inter& other);
  ZYLR3DPredicates2Imp2Inter& operator=(ZYLR3DPredicates2Imp2Inter&& other) noexcept;
};

// Returns 1.
extern "C" ZYLR3D_API int VANTREX_PQE2_INTERNAL_ZYLR3DPredicates2Imp2();
