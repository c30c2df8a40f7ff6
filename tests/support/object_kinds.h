// The objects tests run their cases on. Through the interface: the filter with the exact object it
// creates, the filter without exact object, and the exact object alone (the raw-coordinate tests run
// each row on all three). As the internal classes: a filter and a stand-alone exact object, side by side.
#pragma once

#include <memory>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"

enum class Kind { kFilter, kFilterWithoutExact, kExact };

inline std::unique_ptr<ZYLIR3DPredicates2> Make(Kind kind) {
  if (kind == Kind::kExact) {
    return std::unique_ptr<ZYLIR3DPredicates2>(
        ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
  }
  std::unique_ptr<ZYLIR3DPredicates2> filter(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  if (kind == Kind::kFilterWithoutExact) {
    filter->SetRationalPredicates(nullptr);
  }
  return filter;
}

// One object of each kind, made through the interface.
struct KindObjects {
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  std::unique_ptr<ZYLIR3DPredicates2> exact = Make(Kind::kExact);
  std::unique_ptr<ZYLIR3DPredicates2> alone = Make(Kind::kFilterWithoutExact);  // filter without exact object
  ZYLIR3DPredicates2* Get(Kind kind) const {
    return kind == Kind::kFilter ? filter.get() : kind == Kind::kExact ? exact.get() : alone.get();
  }
};

// A filter (holding the exact object it creates) and a stand-alone exact object, as the internal
// classes, neither with an allocator.
struct FilterAndExact {
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  ZYLR3DPredicates2FromRationalCoordinates exact;  // stand-alone
  ZYLR3DPredicates2FromRationalCoordinates& filterExact() {
    return *static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(filter.RationalPredicates);
  }
};
