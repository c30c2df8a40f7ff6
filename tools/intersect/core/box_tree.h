// Broad phase: a bounding-box hierarchy over one mesh's triangle boxes, split at the median of the
// centroids along the longest side. The layout depends only on the boxes, so a tree built on several
// threads is the tree built on one. Boxes are closed: triangles that touch have boxes that meet.
#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

namespace zylr3d_tool {
namespace core {

class BoxTree {
 public:
  // Builds over `boxes` (kept by reference until the tree is destroyed); `threads` build the subtrees.
  void Build(const std::vector<Box>& boxes, unsigned threads);

  // Appends to *out the indices of the boxes that meet `query`, in a fixed order.
  void Query(const Box& query, std::vector<uint32_t>* out) const;

 private:
  struct Node {
    Box box;
    uint32_t first;  // leaf: first index in order_; inner: index of the right child (left is next)
    uint32_t count;  // leaf: number of boxes; inner: 0
  };
  static uint32_t NodesFor(uint32_t size);
  void BuildRange(uint32_t node, uint32_t begin, uint32_t end, unsigned threads);

  const std::vector<Box>* boxes_ = nullptr;
  std::vector<double> centers_;  // three per box
  std::vector<uint32_t> order_;
  std::vector<Node> nodes_;
};

}  // namespace core
}  // namespace zylr3d_tool
