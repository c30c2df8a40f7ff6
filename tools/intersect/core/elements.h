// Elements of the two meshes as 64-bit codes, and the key of a curve vertex: the pair of elements (one
// of each mesh) in whose insides it lies. For two meshes without self-intersections that pair names
// exactly one point, so equal keys are one vertex and different keys different vertices.
#pragma once

#include <cstdint>
#include <tuple>

#include "ZYLR3DLocalVertexDataForPredicates.h"
#include "intersect.h"

namespace zylr3d_tool {
namespace core {

// Code: the kind in the top two bits; a vertex or triangle index, or an edge's two vertices (31 bits
// each, smaller first) below.
using ElementCode = uint64_t;

constexpr int kKindShift = 62;
constexpr uint64_t kPayloadMask = (uint64_t{1} << kKindShift) - 1;
constexpr uint32_t kMaxPoints = uint32_t{1} << 31;

inline ElementCode VertexCode(uint32_t v) { return static_cast<uint64_t>(v); }
inline ElementCode EdgeCode(uint32_t v, uint32_t w) {
  const uint64_t lo = v < w ? v : w;
  const uint64_t hi = v < w ? w : v;
  return (uint64_t{1} << kKindShift) | (lo << 31) | hi;
}
inline ElementCode TriangleCode(uint32_t t) { return (uint64_t{2} << kKindShift) | t; }

inline ElementKind KindOf(ElementCode code) { return static_cast<ElementKind>(code >> kKindShift); }
inline uint32_t VertexOf(ElementCode code) { return static_cast<uint32_t>(code & kPayloadMask); }
inline uint32_t TriangleOf(ElementCode code) { return static_cast<uint32_t>(code & kPayloadMask); }
inline uint32_t EdgeLow(ElementCode code) { return static_cast<uint32_t>((code & kPayloadMask) >> 31); }
inline uint32_t EdgeHigh(ElementCode code) { return static_cast<uint32_t>(code & ((uint64_t{1} << 31) - 1)); }

inline Element ToElement(ElementCode code) {
  Element e;
  e.kind = KindOf(code);
  switch (e.kind) {
    case ElementKind::kVertex:
      e.first = VertexOf(code);
      break;
    case ElementKind::kEdge:
      e.first = EdgeLow(code);
      e.second = EdgeHigh(code);
      break;
    case ElementKind::kTriangle:
      e.first = TriangleOf(code);
      break;
  }
  return e;
}

// A curve vertex: its element on mesh A, then on mesh B.
struct NodeKey {
  ElementCode a = 0;
  ElementCode b = 0;
  bool operator==(const NodeKey& o) const { return a == o.a && b == o.b; }
  bool operator!=(const NodeKey& o) const { return !(*this == o); }
  bool operator<(const NodeKey& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
};

// The vertex type of a record whose own element has kind `own` and meets an element of kind `other`;
// -1 for two triangles (not a vertex of the curves).
inline int32_t VertexTypeOf(ElementKind own, ElementKind other) {
  static const int32_t kTable[3][3] = {
      {VV, VE, VF},  // own vertex
      {EV, EE, EF},  // own edge
      {FV, FE, -1},  // own triangle
  };
  return kTable[static_cast<int>(own)][static_cast<int>(other)];
}

}  // namespace core
}  // namespace zylr3d_tool
