// Broad phase: a bounding-box hierarchy over each mesh's triangle boxes, and the pairs of triangles of
// two trees whose boxes meet. The boxes are sorted along a Morton curve of their centres (ties by
// index) and the tree splits that order at the middle, so the layout depends only on the boxes, never on
// the number of threads that build it. Boxes are closed: triangles that touch have boxes that meet.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/records.h"
#include "core/workers.h"

namespace zylr3d_tool {
namespace core {

class BoxTree {
 public:
  // Builds over `boxes` (kept by reference until the tree is destroyed) on the pool's threads.
  bool Build(const std::vector<Box>& boxes, WorkerPool* pool, std::string* error);

  bool Empty() const { return nodes_.empty(); }

  // Pairs of nodes (this tree's, the other's) whose boxes meet and whose subtrees hold every pair of
  // boxes that meet, each once: the simultaneous descent of both trees stopped when at least `wanted`
  // pairs are open (or none can be split), in a fixed order.
  std::vector<std::pair<uint32_t, uint32_t>> Frontier(const BoxTree& other, size_t wanted) const;

  // Appends the pairs (index in this tree, index in `other`) of boxes that meet under the node pair
  // (node, otherNode), in a fixed order.
  void PairsWith(uint32_t node, const BoxTree& other, uint32_t otherNode,
                 std::vector<std::pair<uint32_t, uint32_t>>* out) const;

 private:
  // Node boxes in floats, rounded outwards (half the memory of doubles); the triangles' own boxes decide.
  struct Node {
    float lo[3];
    float hi[3];
    uint32_t first;  // leaf: first index in order_; inner: index of the right child (left is next)
    uint32_t count;  // leaf: number of boxes; inner: 0
  };
  uint32_t NodesFor(uint32_t size) const;
  void BuildRange(uint32_t node, uint32_t begin, uint32_t end);
  void Join(uint32_t node, uint32_t left, uint32_t right);
  struct Task {
    uint32_t node, begin, end;
    bool leafTask;  // built by a worker; otherwise an inner node of the top, joined afterwards
  };

  const std::vector<Box>* boxes_ = nullptr;
  std::vector<uint32_t> order_;
  std::vector<Box> sorted_;  // the boxes in tree order, for the leaves' tests
  std::vector<Node> nodes_;
  std::vector<std::pair<uint32_t, uint32_t>> nodeCounts_;  // (range size, nodes of its subtree), sorted
};

}  // namespace core
}  // namespace zylr3d_tool
