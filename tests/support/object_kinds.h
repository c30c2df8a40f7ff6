// The three objects the raw-coordinate tests run each row on: the filter with the exact object it
// creates, the filter without exact object, and the exact object alone.
#pragma once

#include <memory>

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
