// The mesh-intersection core: the curves where two triangle meshes meet, computed through the predicates
// library's public interface. Every curve vertex is described symbolically by the element of each mesh
// on which it lies (a vertex, the inside of an edge, the inside of a triangle); its kind is the type of
// its record on mesh A (VV, VE, EV, VF, FV, EE, EF, FE). Segments join the vertices of the intersection
// of two triangles (its two ends, or the sides of the overlap of two coplanar triangles); polylines chain
// the segments between vertices that end no more or less than two segments. Self-intersections of one
// mesh are not looked for, except where curve pieces would cross or overlap inside one triangle (an error).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mesh.h"

namespace zylr3d_tool {

enum class ElementKind : uint8_t { kVertex = 0, kEdge = 1, kTriangle = 2 };

// An element of one mesh. Vertices are named by the smallest index of the points that share their
// coordinates (so that equal points are one vertex); an edge by its two vertices, smaller first; a
// triangle by its index.
struct Element {
  ElementKind kind = ElementKind::kVertex;
  uint32_t first = 0;   // vertex, smaller vertex of the edge, or triangle
  uint32_t second = 0;  // larger vertex of the edge; 0 otherwise
};

struct CurveVertex {
  Element onA;
  Element onB;
  int32_t type = 0;               // the record's vertex type on mesh A (ZYLR3DVertexType)
  std::array<double, 3> point{};  // rounded to doubles by the library (operation 22)
};

struct CurvePolyline {
  std::vector<uint32_t> vertices;  // indices into IntersectionResult::vertices
  bool closed = false;             // the last vertex joins the first (which is not repeated)
};

// One stage of a run: wall time, the filter's calls (operation 7) and the exact object's calls
// (operation 6) summed over the threads' filters, and every operation the filters handed over to their
// exact objects (operation 6 does not count operations 11, 14, 15, 20, 22 and 24).
struct StageReport {
  std::string name;
  double seconds = 0;
  uint64_t filterCalls = 0;
  uint64_t exactCalls = 0;
  uint64_t handOvers = 0;
};

struct IntersectionResult {
  uint64_t trianglesA = 0;
  uint64_t trianglesB = 0;
  uint64_t candidatePairs = 0;        // pairs of triangles whose boxes meet
  uint64_t intersectingPairs = 0;     // pairs that meet in at least one point
  uint64_t coplanarPairs = 0;         // pairs in one plane (decided exactly)
  uint64_t barycentricCalls = 0;      // operation 11 on the vertices' records
  uint64_t barycentricUndecided = 0;  // of those, answered 22 by the filter (left to the exact object)
  uint64_t edgesOrdered = 0;          // edges holding at least two vertices inside them, sorted by operation 8
  uint64_t trianglesChecked = 0;      // triangles holding at least two curve pieces, checked for crossings
  uint64_t segmentsSplit = 0;         // segments along an edge cut at vertices between their ends
  std::vector<CurveVertex> vertices;
  std::vector<std::array<uint32_t, 2>> segments;  // vertex indices, smaller first, sorted
  std::vector<CurvePolyline> polylines;
  std::vector<StageReport> stages;
  unsigned threads = 1;
};

struct IntersectOptions {
  unsigned threads = 1;
  // Called from the calling thread about ten times a second while a stage runs: the stage's name and
  // the share of its work done (0 to 1).
  std::function<void(const char* stage, double done)> progress;
};

// Intersects two meshes that passed CheckMesh. On failure returns false and writes a message into
// *error; *result is then incomplete.
bool IntersectMeshes(const Mesh& a, const Mesh& b, const IntersectOptions& options, IntersectionResult* result,
                     std::string* error);

// The polylines as points, for WriteCurvesObj.
std::vector<Polyline> CurvesForOutput(const IntersectionResult& result);

// "VV", "VE", ... for a vertex type 0 to 7; "?" otherwise.
const char* VertexTypeName(int32_t type);

}  // namespace zylr3d_tool
