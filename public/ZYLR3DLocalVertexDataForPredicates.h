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
// `keys` are the record's four SupportKeys, `vertexType` its VertexType. With ownElementOnly true: the
// points of the own element (1 for a vertex, 2 for an edge, 3 for a triangle). With false: the points of
// all defining elements, own element first. The library zeroes `out` before each call; the result is
// ignored. See the README for the full table per vertex type.
typedef int (*ZYLR3DGeometryCallback)(const uint64_t* keys, int32_t vertexType, double* out,
                                      bool ownElementOnly);

struct ZYLR3DLocalVertexDataForPredicates {
  int32_t Position = PositionUndefined;
  void* CallerData = nullptr;  // never read by the library
  // The library's cache, in memory of the caller's allocator. Released by the predicate objects'
  // DeleteBarycentricCoordinates; the memory itself goes back with the caller's allocator.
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
