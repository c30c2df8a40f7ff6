// What the operations read from a record's vertex type (public/ZYLR3DLocalVertexDataForPredicates.h),
// in one place: the element of its own mesh that the record lies on, how many points its geometry
// callback gives, and the mirror type its twin must have. Every function takes any int32_t; a value
// outside 0 to 9 has no own element, no points and no twin.
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

// The element of its own mesh that a record lies on, which says which barycentric values it receives:
// none (a vertex), t (an edge), t and s (a triangle).
enum class ZYLOwnElement : int32_t { kNone, kVertex, kEdge, kTriangle };

constexpr ZYLOwnElement ZYLOwnElementOf(int32_t type) {
  switch (type) {
    case VV:
    case VE:
    case VF:
      return ZYLOwnElement::kVertex;
    case EV:
    case EE:
    case EF:
      return ZYLOwnElement::kEdge;
    case FV:
    case FE:
    case TTT:
    case CoplanarIE:
      return ZYLOwnElement::kTriangle;
    default:
      return ZYLOwnElement::kNone;
  }
}

constexpr bool ZYLIsVertexOwned(int32_t type) { return ZYLOwnElementOf(type) == ZYLOwnElement::kVertex; }
constexpr bool ZYLIsEdgeOwned(int32_t type) { return ZYLOwnElementOf(type) == ZYLOwnElement::kEdge; }
constexpr bool ZYLIsTriangleOwned(int32_t type) { return ZYLOwnElementOf(type) == ZYLOwnElement::kTriangle; }

// Points the callback gives with own element only = true: the own vertex, edge or triangle.
constexpr int ZYLOwnPointCount(int32_t type) {
  switch (ZYLOwnElementOf(type)) {
    case ZYLOwnElement::kVertex:
      return 1;
    case ZYLOwnElement::kEdge:
      return 2;
    case ZYLOwnElement::kTriangle:
      return 3;
    default:
      return 0;
  }
}

// Points the callback gives with own element only = false: all defining elements, own element first.
// A vertex-owned record is never asked for them; its one point is counted.
constexpr int ZYLDefiningPointCount(int32_t type) {
  switch (type) {
    case VV:
    case VE:
    case VF:
      return 1;
    case EV:
      return 3;
    case FV:
    case EE:
      return 4;
    case EF:
    case FE:
    case CoplanarIE:
      return 5;
    case TTT:
      return 9;
    default:
      return 0;
  }
}

// The type a twin must have (VE and EV, VF and FV, EF and FE; VV and EE their own mirrors); -1 for TTT
// and CoplanarIE, which use no twin, and for unknown types.
constexpr int32_t ZYLTwinType(int32_t type) {
  switch (type) {
    case VV:
      return VV;
    case VE:
      return EV;
    case EV:
      return VE;
    case VF:
      return FV;
    case FV:
      return VF;
    case EE:
      return EE;
    case EF:
      return FE;
    case FE:
      return EF;
    default:
      return -1;
  }
}
