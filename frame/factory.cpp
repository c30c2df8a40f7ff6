// The exported factories and marker function.
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"

// Answers null, so a caller must test the result before using it.
ZYLIR3DPredicates2* ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromDoubleCoordinates() { return nullptr; }

// The new filter already holds an exact object and destroys it with itself, so the caller deletes
// only the filter.
ZYLIR3DPredicates2* ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates() {
  return new ZYLR3DPredicates2FromIntervalCoordinates();
}

// The caller owns the result until a filter takes it through SetRationalPredicates.
ZYLIR3DPredicates2* ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates() {
  return new ZYLR3DPredicates2FromRationalCoordinates();
}

ZYLR3DPredicates2Imp2Inter& ZYLR3DPredicates2Imp2Inter::operator=(const ZYLR3DPredicates2Imp2Inter& other) {
  (void)other;
  return *this;
}

ZYLR3DPredicates2Imp2Inter& ZYLR3DPredicates2Imp2Inter::operator=(ZYLR3DPredicates2Imp2Inter&& other) noexcept {
  (void)other;
  return *this;
}

// C linkage keeps the name unmangled for lookup by its plain text.
extern "C" int VANTREX_PQE2_INTERNAL_ZYLR3DPredicates2Imp2() { return 1; }
