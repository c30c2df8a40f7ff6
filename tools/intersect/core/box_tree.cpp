// The box tree: median split, nodes laid out depth first, sizes fixed by the range lengths alone.
#include "core/box_tree.h"

#include <algorithm>
#include <thread>

namespace zylr3d_tool {
namespace core {
namespace {

constexpr uint32_t kLeafSize = 4;

}  // namespace

uint32_t BoxTree::NodesFor(uint32_t size) {
  if (size <= kLeafSize) {
    return 1;
  }
  const uint32_t left = size / 2;
  return 1 + NodesFor(left) + NodesFor(size - left);
}

void BoxTree::Build(const std::vector<Box>& boxes, unsigned threads) {
  boxes_ = &boxes;
  const uint32_t n = static_cast<uint32_t>(boxes.size());
  centers_.resize(3 * static_cast<size_t>(n));
  order_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    order_[i] = i;
    for (int c = 0; c < 3; ++c) {
      // Half sums: no overflow for finite coordinates.
      centers_[3 * static_cast<size_t>(i) + c] = boxes[i].lo[c] * 0.5 + boxes[i].hi[c] * 0.5;
    }
  }
  nodes_.clear();
  if (n == 0) {
    return;
  }
  nodes_.resize(NodesFor(n));
  BuildRange(0, 0, n, threads == 0 ? 1 : threads);
}

void BoxTree::BuildRange(uint32_t node, uint32_t begin, uint32_t end, unsigned threads) {
  const std::vector<Box>& boxes = *boxes_;
  Node& current = nodes_[node];
  Box box = boxes[order_[begin]];
  double clo[3], chi[3];
  for (int c = 0; c < 3; ++c) {
    clo[c] = chi[c] = centers_[3 * static_cast<size_t>(order_[begin]) + c];
  }
  for (uint32_t i = begin + 1; i < end; ++i) {
    const Box& b = boxes[order_[i]];
    for (int c = 0; c < 3; ++c) {
      box.lo[c] = std::min(box.lo[c], b.lo[c]);
      box.hi[c] = std::max(box.hi[c], b.hi[c]);
      const double x = centers_[3 * static_cast<size_t>(order_[i]) + c];
      clo[c] = std::min(clo[c], x);
      chi[c] = std::max(chi[c], x);
    }
  }
  current.box = box;
  const uint32_t size = end - begin;
  if (size <= kLeafSize) {
    current.first = begin;
    current.count = size;
    return;
  }
  int axis = 0;
  for (int c = 1; c < 3; ++c) {
    if (chi[c] - clo[c] > chi[axis] - clo[axis]) {
      axis = c;
    }
  }
  const uint32_t mid = begin + size / 2;
  const double* centers = centers_.data();
  std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end, [&](uint32_t x, uint32_t y) {
    const double cx = centers[3 * static_cast<size_t>(x) + axis];
    const double cy = centers[3 * static_cast<size_t>(y) + axis];
    return cx < cy || (cx == cy && x < y);
  });
  const uint32_t left = node + 1;
  const uint32_t right = left + NodesFor(mid - begin);
  current.first = right;
  current.count = 0;
  if (threads > 1 && size > 4096) {
    const unsigned leftThreads = threads / 2;
    std::thread helper([&] { BuildRange(left, begin, mid, leftThreads); });
    BuildRange(right, mid, end, threads - leftThreads);
    helper.join();
  } else {
    BuildRange(left, begin, mid, 1);
    BuildRange(right, mid, end, 1);
  }
}

void BoxTree::Query(const Box& query, std::vector<uint32_t>* out) const {
  if (nodes_.empty()) {
    return;
  }
  const std::vector<Box>& boxes = *boxes_;
  uint32_t stack[128];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if (!BoxesMeet(node.box, query)) {
      continue;
    }
    if (node.count > 0) {
      for (uint32_t i = node.first; i < node.first + node.count; ++i) {
        if (BoxesMeet(boxes[order_[i]], query)) {
          out->push_back(order_[i]);
        }
      }
    } else {
      const uint32_t self = static_cast<uint32_t>(&node - nodes_.data());
      stack[top++] = node.first;  // right child, visited after the left
      stack[top++] = self + 1;
    }
  }
}

}  // namespace core
}  // namespace zylr3d_tool
