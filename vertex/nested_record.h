// The nested record of a CoplanarIE vertex (the same point on the coplanar input edge), held in its
// fourth support key. A malformed chain of CoplanarIE records that leads back to itself, or that is
// longer than kZYLMaxNestedDepth, is treated as a missing nested record: nothing recurses without bound.
#pragma once

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

// Nested records followed, here and by IsSameVertex, before a chain counts as missing its nested record.
constexpr int kZYLMaxNestedDepth = 8;

// The pointer held in the fourth support key, unchecked.
inline ZYLR3DLocalVertexDataForPredicates* ZYLNestedRecordPointer(const ZYLR3DLocalVertexDataForPredicates* lv) {
  return reinterpret_cast<ZYLR3DLocalVertexDataForPredicates*>(static_cast<uintptr_t>(lv->SupportKeys[3]));
}

// The nested record of a CoplanarIE record, or null when it is missing or its chain is malformed.
inline ZYLR3DLocalVertexDataForPredicates* ZYLNestedRecord(const ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLR3DLocalVertexDataForPredicates* nested = ZYLNestedRecordPointer(lv);
  const ZYLR3DLocalVertexDataForPredicates* link = nested;
  for (int depth = 0; link != nullptr && link->VertexType == CoplanarIE; ++depth) {
    if (depth >= kZYLMaxNestedDepth) {
      return nullptr;
    }
    link = ZYLNestedRecordPointer(link);
  }
  return nested;
}
