// Broad phase: a bounding-box hierarchy over each mesh's triangles, and the pairs of triangles of two
// trees whose boxes meet. The triangles are sorted along a Morton curve of their box centres (ties by
// index) and the tree splits that order at the middle, so the layout depends only on the mesh, never on
// the number of threads that build it. Boxes are closed, so triangles that touch have boxes that meet;
// the tree holds them in floats rounded outwards, and a pair is kept only when the exact boxes (in
// doubles, from the corners, computed where needed rather than stored) meet.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/raw_array.h"
#include "core/records.h"
#include "core/workers.h"

namespace zylr3d_tool {
namespace core {

class BoxTree;

// Boxes in floats, rounded outwards.
struct FloatBox {
  float lo[3];
  float hi[3];
};

// The largest float not above x and the smallest float not below it, in any rounding mode (x finite;
// beyond the floats' range, the largest float or an infinity on the outer side).
float FloatDown(double x);
float FloatUp(double x);

// Scratch space of the builds, reused from tree to tree.
struct TreeScratch {
  RawArray<uint64_t> keys;
  RawArray<uint64_t> buffer;
  RawArray<FloatBox> boxes;  // by triangle index, read in tree order (one load per triangle)
};

class BoxTree {
 public:
  // Builds over the mesh's triangles (the mesh is kept by reference) on the pool's threads.
  bool Build(const PreparedMesh& mesh, WorkerPool* pool, TreeScratch* scratch, std::string* error);

  // Pairs of nodes (this tree's, the other's) whose boxes meet and whose subtrees hold every pair of
  // boxes that meet, each once: the simultaneous descent of both trees stopped when at least `wanted`
  // pairs are open (or none can be split), in a fixed order.
  std::vector<std::pair<uint32_t, uint32_t>> Frontier(const BoxTree& other, size_t wanted) const;

  // Appends the pairs (triangle of this tree's mesh, triangle of the other's) whose boxes meet under the
  // node pair (node, otherNode), in a fixed order.
  void PairsWith(uint32_t node, const BoxTree& other, uint32_t otherNode,
                 std::vector<std::pair<uint32_t, uint32_t>>* out) const;

 private:
  struct Node {
    FloatBox box;
    uint32_t first;  // leaf: first index in order_; inner: index of the right child (left is next)
    uint32_t count;  // leaf: number of triangles; inner: 0
  };
  uint32_t NodesFor(uint32_t size) const;
  void BuildRange(uint32_t node, uint32_t begin, uint32_t end);
  void Join(uint32_t node, uint32_t left, uint32_t right);
  struct Task {
    uint32_t node, begin, end;
    bool leafTask;  // built by a worker; otherwise an inner node of the top, joined afterwards
  };

  const PreparedMesh* mesh_ = nullptr;
  RawArray<uint32_t> order_;   // triangles in tree order
  RawArray<FloatBox> sorted_;  // their boxes in floats, in tree order (a first test; the exact follows)
  RawArray<Node> nodes_;
  std::vector<std::pair<uint32_t, uint32_t>> nodeCounts_;  // (range size, nodes of its subtree), sorted
};

}  // namespace core
}  // namespace zylr3d_tool
