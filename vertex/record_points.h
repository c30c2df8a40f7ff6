// The points of a record, from its geometry callback (public/ZYLR3DLocalVertexDataForPredicates.h): the
// own element only (ZYLOwnPointCount points), or all defining elements, own element first
// (ZYLDefiningPointCount points; vertex/vertex_type.h).
#pragma once

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

// Writes the record's points into out, which the caller has set to zero: a record without callback
// stands for points at the origin.
inline void ZYLReadRecordPoints(const ZYLR3DLocalVertexDataForPredicates* lv, double* out, bool ownElementOnly) {
  if (lv->GeometryCallback != nullptr) {
    lv->GeometryCallback(lv->SupportKeys, lv->VertexType, out, ownElementOnly);
  }
}
