// The caller's records: a local vertex (LV), the vertex types and position codes, the geometry callback,
// and an initial edge. The library reads these records; the only field it writes is an LV's
// `BarycentricData` (its cache) and an initial edge's `Direction`.
#pragma once

#include <cstdint>

struct ZYLR3DBarycentricBlock;  // the library's cache, opaque to the caller

// Kind of symbolic vertex. First letter: the LV's own element (Vertex, Edge, Face); second: the element
// of the other mesh that it meets.
enum ZYLR3DVertexType : int32_t {
  VV = 0,
  VE = 1,
  EV = 2,
  VF = 3,
  FV = 4,
  EE = 5,
  EF = 6,
  FE = 7,
  TTT = 8,         // three triangles; keys 2 and 3 are the two other triangles
  CoplanarIE = 9,  // on an input edge coplanar with the own triangle; key 4 points to the nested LV
};

// Where an LV lies in its own triangle. Triangle edge k joins vertices k+1 and k+2 (mod 3).
enum ZYLR3DPosition : int32_t {
  OnIV0 = 0,
  OnIV1 = 1,
  OnIV2 = 2,
  OnIE0 = 3,  // t weights vertex 1
  OnIE1 = 4,  // t weights vertex 2
  OnIE2 = 5,  // t weights vertex 0
  OnIE0Opposite = 6,  // t weights vertex 2
  OnIE1Opposite = 7,  // t weights vertex 0
  OnIE2Opposite = 8,  // t weights vertex 1
  InIT = 9,
  PositionUndefined = 10,
};

// Writes the double coordinates (x, y, z per point, in a row) of the points that define a vertex.
// `keys` are the record's four SupportKeys, `vertexType` its VertexType. The library zeroes `out` before
// each call and ignores the result; a record without callback stands for points all at the origin (so an
// edge- or triangle-owned vertex without callback cannot be placed). Points per type:
//   type        ownElementOnly = true       ownElementOnly = false (own element first)
//   VV, VE, VF  1: the vertex               not asked
//   EV          2: the edge A, B            3: A, B, the other mesh's vertex
//   FV          3: the triangle             4: the triangle, the other mesh's vertex
//   EE          2: the own edge             4: the own edge, the other edge
//   EF          2: the edge                 5: the edge, the other mesh's triangle
//   FE          3: the triangle             5: the triangle, the other mesh's edge
//   TTT         3: the own triangle         9: the own triangle, then the two other triangles
//   CoplanarIE  3: the triangle             5: the triangle, the two ends of the coplanar input edge
// true is asked where the vertex's 3D point is formed, false where its barycentric values are computed.
// An edge (A, B) places the vertex at t A + (1 - t) B, a triangle (A, B, C) at t A + s B + (1 - t - s) C,
// and the points come in the order the record's Position assumes.
typedef int (*ZYLR3DGeometryCallback)(const uint64_t* keys, int32_t vertexType, double* out,
                                      bool ownElementOnly);

struct ZYLR3DLocalVertexDataForPredicates {
  int32_t Position = PositionUndefined;
  void* CallerData = nullptr;  // never read by the library
  // The library's cache, created on first need in memory of the caller's allocator (never handed back to
  // it). DeleteBarycentricCoordinates ends the life of its contents (the filter's also clears this
  // pointer); the memory itself goes back with the caller's allocator.
  ZYLR3DBarycentricBlock* BarycentricData = nullptr;
  int32_t VertexType = VV;
  ZYLR3DGeometryCallback GeometryCallback = nullptr;
  // Opaque keys of the defining elements, compared for equality and handed to the callback. For
  // CoplanarIE the fourth key holds a pointer to the nested LV.
  uint64_t SupportKeys[4] = {0, 0, 0, 0};
  ZYLR3DLocalVertexDataForPredicates* Twin = nullptr;  // the same vertex on the other mesh, or null
};

// An edge of an input mesh.
struct ZYLR3DInitEdgeDataForPredicates {
  double Start[3] = {0, 0, 0};
  double End[3] = {0, 0, 0};
  // Reference axis cached for this edge: 0 none yet, 1 x, 2 y, 3 z. Written by the filter while 0.
  uint32_t Direction = 0;
};
