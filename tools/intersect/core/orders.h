// Orders of the curve vertices on the meshes' elements, and the polylines.
// - Along an edge: the vertices inside it sorted by their parameter on it (operation 8 on the records
//   whose own element is the edge); a segment that runs along the edge is cut at every vertex between
//   its ends (none between two meshes without self-intersections; the count is reported). A piece whose
//   ends are no longer both on its carrier of the other mesh keeps no carrier there (kNoCarrier).
// - In a triangle crossed by two or more segments: the segments' ends sorted lexicographically in the
//   triangle's frame (operation 14), and every two segments whose lexicographic spans overlap tested
//   with the orientation of local vertices (operation 12): segments of a curve meet only at shared ends,
//   so any other contact means that the other mesh intersects itself there, which is reported.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/records.h"
#include "core/workers.h"
#include "intersect.h"

namespace zylr3d_tool {
namespace core {

struct SegmentPiece {
  uint32_t p;
  uint32_t q;
  ElementCode carrierA;
  ElementCode carrierB;
};

struct EdgeOrderInput {
  int side = 0;  // 0: A's edges, 1: B's
  const std::vector<NodeKey>* keys = nullptr;
  std::vector<LV>* records = nullptr;  // the side's records of the vertices, by vertex index
  const PreparedMesh* otherMesh = nullptr;
};

// The carrier of a piece that lies on no single element of a mesh in terms of its ends' elements (a
// piece cut at a vertex of the other mesh that lies inside it, which only a mesh touching itself gives).
constexpr ElementCode kNoCarrier = uint64_t{3} << kKindShift;

struct EdgeOrderOutput {
  uint64_t edgesOrdered = 0;
  uint64_t segmentsSplit = 0;
};

bool OrderAlongEdges(const EdgeOrderInput& input, WorkerPool* pool,
                     std::vector<std::unique_ptr<ThreadPredicates>>* predicates, const ProgressFunction& progress,
                     std::vector<SegmentPiece>* pieces, EdgeOrderOutput* output, std::string* error);

struct TriangleOrderInput {
  int side = 0;
  const std::vector<NodeKey>* keys = nullptr;
  const PreparedMesh* mesh = nullptr;
  const SideGeometry* geometry = nullptr;
};

bool CheckTriangles(const TriangleOrderInput& input, WorkerPool* pool,
                    std::vector<std::unique_ptr<ThreadPredicates>>* predicates, const ProgressFunction& progress,
                    const std::vector<SegmentPiece>& pieces, uint64_t* trianglesChecked, std::string* error);

// Chains sorted, unique segments over `vertices` vertices: first from every vertex whose degree is not 2
// (in vertex order), then the remaining cycles (from their smallest vertex, towards its smaller
// neighbour); a vertex on no segment is a polyline of one point.
std::vector<CurvePolyline> ChainPolylines(uint32_t vertices, const std::vector<std::array<uint32_t, 2>>& segments);

}  // namespace core
}  // namespace zylr3d_tool
