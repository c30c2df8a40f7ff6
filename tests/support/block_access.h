// What the library cached on a record, as tests read it: the not-computed marker of a filter value and
// the exact pair of a block.
#pragma once

#include "frame/codes.h"
#include "vertex/barycentric_block.h"

// True when both bounds hold the not-computed marker, as a filter leaves a value it could not decide.
inline bool IsMarker(const ZYLCldInterval& value) {
  return value.Lower() == kZYLNotComputedMarker && value.Upper() == kZYLNotComputedMarker;
}

// The record's exact pair (t, s), or null when the record has no block or the block no pair.
inline const ZYLCldExactQuotient* Pair(const ZYLR3DLocalVertexDataForPredicates* lv) {
  return lv->BarycentricData == nullptr ? nullptr : lv->BarycentricData->RationalPair;
}
