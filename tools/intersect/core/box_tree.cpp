// The box trees and their pairs: Morton order by radix sort, nodes laid out depth first with sizes fixed
// by the range lengths alone, boxes gathered bottom-up; pairs by a simultaneous descent of both trees.
#include "core/box_tree.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace zylr3d_tool {
namespace core {
namespace {

constexpr uint32_t kLeafSize = 8;
// Trees of at most 2^32 boxes split at the middle are at most 32 levels deep.
constexpr int kMaxStack = 3 * 64 + 1;

// The 10 low bits of x spread to every third bit.
uint32_t Spread(uint32_t x) {
  x &= 0x3ffu;
  x = (x | (x << 16)) & 0x030000ffu;
  x = (x | (x << 8)) & 0x0300f00fu;
  x = (x | (x << 4)) & 0x030c30c3u;
  x = (x | (x << 2)) & 0x09249249u;
  return x;
}

// Sorts (code << 32 | index) by the code, by radix, 8 bits a pass, on the pool's threads: each chunk
// counts its keys per byte value, the counts give every chunk its places, each chunk moves its keys in
// order. The keys come in index order and every pass is stable, so equal codes stay in index order.
bool RadixSortHigh(RawArray<uint64_t>* keys, RawArray<uint64_t>* spare, size_t n, WorkerPool* pool,
                   std::string* error) {
  constexpr size_t kChunk = 4096;
  const size_t chunks = (n + kChunk - 1) / kChunk;
  RawArray<uint64_t>& buffer = *spare;
  std::vector<size_t> counts(chunks * 256);
  for (int shift = 32; shift < 64; shift += 8) {
    std::fill(counts.begin(), counts.end(), 0);
    const RawArray<uint64_t>& in = *keys;
    if (!pool->Run(
            "box trees", chunks, nullptr,
            [&](unsigned, size_t chunk, std::string*) {
              const size_t end = std::min(n, (chunk + 1) * kChunk);
              size_t* c = &counts[chunk * 256];
              for (size_t i = chunk * kChunk; i < end; ++i) {
                ++c[(in[i] >> shift) & 0xff];
              }
              return true;
            },
            error)) {
      return false;
    }
    size_t at = 0;
    bool same = false;
    for (size_t b = 0; b < 256; ++b) {
      size_t total = 0;
      for (size_t chunk = 0; chunk < chunks; ++chunk) {
        const size_t c = counts[chunk * 256 + b];
        counts[chunk * 256 + b] = at;
        at += c;
        total += c;
      }
      same = same || total == n;
    }
    if (same) {
      continue;  // every key has the same byte here
    }
    if (!pool->Run(
            "box trees", chunks, nullptr,
            [&](unsigned, size_t chunk, std::string*) {
              const size_t end = std::min(n, (chunk + 1) * kChunk);
              size_t* c = &counts[chunk * 256];
              for (size_t i = chunk * kChunk; i < end; ++i) {
                buffer[c[(in[i] >> shift) & 0xff]++] = in[i];
              }
              return true;
            },
            error)) {
      return false;
    }
    keys->swap(buffer);
  }
  return true;
}

// The largest float not above x, and the smallest not below (whatever the rounding mode): the float
// nearest to x in the current mode, stepped by one unit on its bits when it lies on the wrong side. The
// step and the choice are done on the bits with masks rather than branches: which side the conversion
// lands on is data, and a branch on it is mispredicted for about every other coordinate.
uint32_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float FloatOf(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// `bits` moved one float down (down) or up: away from zero on the side of the step, towards zero on the
// other; from either zero to the smallest subnormal of the needed sign.
uint32_t StepBits(uint32_t bits, bool down) {
  const uint32_t sign = bits >> 31;
  const uint32_t zero = 0u - static_cast<uint32_t>((bits & 0x7fffffffu) == 0);
  // Down: magnitude - 1 for a positive value, + 1 for a negative one; up: the opposite.
  const uint32_t moved = down ? bits - 1u + 2u * sign : bits + 1u - 2u * sign;
  const uint32_t fromZero = down ? 0x80000001u : 0x00000001u;
  return (zero & fromZero) | (~zero & moved);
}

// Asks for the cache line at p ahead of its use: the loops over the triangles read their corners, and
// the gather reads boxes, at places the mesh's numbering scatters over arrays larger than the caches.
void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}
constexpr uint32_t kPrefetchAhead = 16;

bool BoxesMeet(const FloatBox& a, const FloatBox& b) {
  return (a.lo[0] <= b.hi[0]) & (b.lo[0] <= a.hi[0]) & (a.lo[1] <= b.hi[1]) & (b.lo[1] <= a.hi[1]) &
         (a.lo[2] <= b.hi[2]) & (b.lo[2] <= a.hi[2]);
}

}  // namespace

float FloatDown(double x) {
  if (x > static_cast<double>(FLT_MAX)) {
    return FLT_MAX;
  }
  if (x < -static_cast<double>(FLT_MAX)) {
    return -HUGE_VALF;
  }
  const float f = static_cast<float>(x);
  const uint32_t bits = BitsOf(f);
  const uint32_t wrong = 0u - static_cast<uint32_t>(static_cast<double>(f) > x);
  return FloatOf((wrong & StepBits(bits, true)) | (~wrong & bits));
}

float FloatUp(double x) {
  if (x > static_cast<double>(FLT_MAX)) {
    return HUGE_VALF;
  }
  if (x < -static_cast<double>(FLT_MAX)) {
    return -FLT_MAX;
  }
  const float f = static_cast<float>(x);
  const uint32_t bits = BitsOf(f);
  const uint32_t wrong = 0u - static_cast<uint32_t>(static_cast<double>(f) < x);
  return FloatOf((wrong & StepBits(bits, false)) | (~wrong & bits));
}

uint32_t BoxTree::NodesFor(uint32_t size) const {
  const auto found = std::lower_bound(nodeCounts_.begin(), nodeCounts_.end(), std::make_pair(size, 0u));
  return found->second;
}

bool BoxTree::Build(const PreparedMesh& mesh, WorkerPool* pool, TreeScratch* scratch, std::string* error) {
  mesh_ = &mesh;
  nodes_.Resize(0);
  const uint32_t n = static_cast<uint32_t>(mesh.Triangles());
  if (n == 0) {
    return true;
  }
  // 1. Morton order of the centres in the box of all centres.
  constexpr size_t kChunk = 4096;
  const size_t chunks = (n + kChunk - 1) / kChunk;
  // The scratch arrays grow to the largest mesh and are not shrunk: their pages are touched once.
  if (scratch->keys.size() < n) {
    scratch->keys.Resize(n);
    scratch->buffer.Resize(n);
    scratch->boxes.Resize(n);
  }
  RawArray<FloatBox>& boxes = scratch->boxes;
  // The box of the mesh's points holds every triangle's box centre: the frame of the Morton codes.
  const std::vector<std::array<double, 3>>& points = *mesh.points;
  const size_t pointChunks = (points.size() + kChunk - 1) / kChunk;
  std::vector<std::array<double, 6>> ranges(pointChunks);
  if (!pool->Run(
          "box trees", pointChunks, nullptr,
          [&](unsigned, size_t chunk, std::string*) {
            const size_t first = chunk * kChunk, end = std::min(points.size(), (chunk + 1) * kChunk);
            std::array<double, 6>& r = ranges[chunk];
            for (int c = 0; c < 3; ++c) {
              r[c] = r[3 + c] = points[first][c];
            }
            for (size_t i = first + 1; i < end; ++i) {
              for (int c = 0; c < 3; ++c) {
                r[c] = std::min(r[c], points[i][c]);
                r[3 + c] = std::max(r[3 + c], points[i][c]);
              }
            }
            return true;
          },
          error)) {
    return false;
  }
  double lo[3], hi[3];
  for (int c = 0; c < 3; ++c) {
    lo[c] = ranges[0][c];
    hi[c] = ranges[0][3 + c];
    for (const auto& r : ranges) {
      lo[c] = std::min(lo[c], r[c]);
      hi[c] = std::max(hi[c], r[3 + c]);
    }
  }
  double scale[3];
  for (int c = 0; c < 3; ++c) {
    const double extent = hi[c] - lo[c];
    scale[c] = extent > 0 && std::isfinite(extent) ? 1023.0 / extent : 0.0;
  }
  RawArray<uint64_t>& keys = scratch->keys;
  if (!pool->Run(
          "box trees", chunks, nullptr,
          [&](unsigned, size_t chunk, std::string*) {
            const uint32_t end = static_cast<uint32_t>(std::min<size_t>(n, (chunk + 1) * kChunk));
            for (uint32_t i = static_cast<uint32_t>(chunk * kChunk); i < end; ++i) {
              if (i + kPrefetchAhead < end) {
                const std::array<uint32_t, 3>& ahead = mesh.Triangle(i + kPrefetchAhead);
                Prefetch(mesh.Point(ahead[0]));
                Prefetch(mesh.Point(ahead[1]));
                Prefetch(mesh.Point(ahead[2]));
              }
              const Box b = mesh.BoxOf(i);
              uint32_t q[3];
              for (int c = 0; c < 3; ++c) {
                boxes[i].lo[c] = FloatDown(b.lo[c]);
                boxes[i].hi[c] = FloatUp(b.hi[c]);
                const double x = ((b.lo[c] * 0.5 + b.hi[c] * 0.5) - lo[c]) * scale[c];
                q[c] = x >= 1023.0 ? 1023u : x > 0.0 ? static_cast<uint32_t>(x) : 0u;
              }
              const uint64_t code = (Spread(q[0]) << 2) | (Spread(q[1]) << 1) | Spread(q[2]);
              keys[i] = (code << 32) | i;
            }
            return true;
          },
          error) ||
      !RadixSortHigh(&keys, &scratch->buffer, n, pool, error)) {
    return false;
  }
  order_.Resize(n);
  sorted_.Resize(n);
  if (!pool->Run(
          "box trees", chunks, nullptr,
          [&](unsigned, size_t chunk, std::string*) {
            const uint32_t end = static_cast<uint32_t>(std::min<size_t>(n, (chunk + 1) * kChunk));
            for (uint32_t i = static_cast<uint32_t>(chunk * kChunk); i < end; ++i) {
              if (i + kPrefetchAhead < end) {
                Prefetch(&boxes[static_cast<uint32_t>(keys[i + kPrefetchAhead])]);
              }
              order_[i] = static_cast<uint32_t>(keys[i]);
              sorted_[i] = boxes[order_[i]];
            }
            return true;
          },
          error)) {
    return false;
  }
  // 2. Node counts of the range sizes that occur (at most two per level).
  nodeCounts_.clear();
  std::vector<uint32_t> sizes = {n};
  std::vector<uint32_t> all;
  while (!sizes.empty()) {
    std::vector<uint32_t> next;
    for (uint32_t m : sizes) {
      all.push_back(m);
      if (m > kLeafSize) {
        next.push_back(m / 2);
        next.push_back(m - m / 2);
      }
    }
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    sizes.swap(next);
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  for (uint32_t m : all) {  // ascending, so the halves are known before m
    const uint32_t count = m <= kLeafSize ? 1 : 1 + NodesFor(m / 2) + NodesFor(m - m / 2);
    nodeCounts_.emplace_back(m, count);
  }
  nodes_.Resize(NodesFor(n));
  // 3. The top of the tree split into subtrees for the workers (depth first), then joined bottom-up.
  std::vector<Task> tasks = {{0, 0, n, true}};
  for (int level = 0; level < 8; ++level) {
    std::vector<Task> next;
    for (const Task& t : tasks) {
      if (!t.leafTask || t.end - t.begin <= 4096) {
        next.push_back(t);
        continue;
      }
      const uint32_t mid = t.begin + (t.end - t.begin) / 2;
      const uint32_t left = t.node + 1;
      const uint32_t right = left + NodesFor(mid - t.begin);
      next.push_back({t.node, t.begin, t.end, false});
      next.push_back({left, t.begin, mid, true});
      next.push_back({right, mid, t.end, true});
    }
    tasks.swap(next);
  }
  std::vector<uint32_t> work;
  for (uint32_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].leafTask) {
      work.push_back(i);
    }
  }
  if (!pool->Run(
          "box trees", work.size(), nullptr,
          [&](unsigned, size_t k, std::string*) {
            const Task& t = tasks[work[k]];
            BuildRange(t.node, t.begin, t.end);
            return true;
          },
          error)) {
    return false;
  }
  // Inner nodes of the top: their children are built; in decreasing node order a node's children come
  // before it.
  std::vector<Task> inner;
  for (const Task& t : tasks) {
    if (!t.leafTask) {
      inner.push_back(t);
    }
  }
  std::sort(inner.begin(), inner.end(), [](const Task& x, const Task& y) { return x.node > y.node; });
  for (const Task& t : inner) {
    const uint32_t mid = t.begin + (t.end - t.begin) / 2;
    const uint32_t left = t.node + 1;
    const uint32_t right = left + NodesFor(mid - t.begin);
    Join(t.node, left, right);
  }
  return true;
}

void BoxTree::Join(uint32_t node, uint32_t left, uint32_t right) {
  Node& current = nodes_[node];
  for (int c = 0; c < 3; ++c) {
    current.box.lo[c] = std::min(nodes_[left].box.lo[c], nodes_[right].box.lo[c]);
    current.box.hi[c] = std::max(nodes_[left].box.hi[c], nodes_[right].box.hi[c]);
  }
  current.first = right;
  current.count = 0;
}

void BoxTree::BuildRange(uint32_t node, uint32_t begin, uint32_t end) {
  const uint32_t size = end - begin;
  if (size <= kLeafSize) {
    Node& current = nodes_[node];
    current.box = sorted_[begin];
    for (uint32_t i = begin + 1; i < end; ++i) {
      for (int c = 0; c < 3; ++c) {
        current.box.lo[c] = std::min(current.box.lo[c], sorted_[i].lo[c]);
        current.box.hi[c] = std::max(current.box.hi[c], sorted_[i].hi[c]);
      }
    }
    current.first = begin;
    current.count = size;
    return;
  }
  const uint32_t mid = begin + size / 2;
  const uint32_t left = node + 1;
  const uint32_t right = left + NodesFor(mid - begin);
  BuildRange(left, begin, mid);
  BuildRange(right, mid, end);
  Join(node, left, right);
}

std::vector<std::pair<uint32_t, uint32_t>> BoxTree::Frontier(const BoxTree& other, size_t wanted) const {
  std::vector<std::pair<uint32_t, uint32_t>> open;
  if (nodes_.empty() || other.nodes_.empty()) {
    return open;
  }
  if (BoxesMeet(nodes_[0].box, other.nodes_[0].box)) {
    open.emplace_back(0, 0);
  }
  while (open.size() < wanted) {
    std::vector<std::pair<uint32_t, uint32_t>> next;
    bool split = false;
    for (const auto& [i, j] : open) {
      const Node& a = nodes_[i];
      const Node& b = other.nodes_[j];
      uint32_t as[2] = {i, i}, bs[2] = {j, j};
      int na = 1, nb = 1;
      if (a.count == 0) {
        as[0] = i + 1;
        as[1] = a.first;
        na = 2;
      }
      if (b.count == 0) {
        bs[0] = j + 1;
        bs[1] = b.first;
        nb = 2;
      }
      if (na == 1 && nb == 1) {
        next.emplace_back(i, j);
        continue;
      }
      split = true;
      for (int x = 0; x < na; ++x) {
        for (int y = 0; y < nb; ++y) {
          if (BoxesMeet(nodes_[as[x]].box, other.nodes_[bs[y]].box)) {
            next.emplace_back(as[x], bs[y]);
          }
        }
      }
    }
    open.swap(next);
    if (!split) {
      break;
    }
  }
  return open;
}

void BoxTree::PairsWith(uint32_t node, const BoxTree& other, uint32_t otherNode,
                        std::vector<std::pair<uint32_t, uint32_t>>* out) const {
  if (nodes_.empty() || other.nodes_.empty()) {
    return;
  }
  // Each step takes one pair and puts back at most four, one level lower in one tree or both: the
  // stack never holds more than 3 * (depth of this tree + depth of the other) + 1 pairs.
  std::pair<uint32_t, uint32_t> stack[kMaxStack];
  int top = 0;
  stack[top++] = {node, otherNode};
  while (top > 0) {
    const auto [i, j] = stack[--top];
    const Node& a = nodes_[i];
    const Node& b = other.nodes_[j];
    if (!BoxesMeet(a.box, b.box)) {
      continue;
    }
    if (a.count > 0 && b.count > 0) {
      // The other leaf's float boxes that meet this leaf's node, then this leaf's against them; pairs
      // whose float boxes meet are kept when their exact boxes do.
      uint32_t near[kLeafSize];
      uint32_t nearCount = 0;
      for (uint32_t y = b.first; y < b.first + b.count; ++y) {
        near[nearCount] = y;
        nearCount += BoxesMeet(other.sorted_[y], a.box) ? 1 : 0;
      }
      if (nearCount == 0) {
        continue;
      }
      for (uint32_t x = a.first; x < a.first + a.count; ++x) {
        const FloatBox& fa = sorted_[x];
        if (!BoxesMeet(fa, b.box)) {
          continue;
        }
        bool exact = false;
        Box ba;
        for (uint32_t k = 0; k < nearCount; ++k) {
          if (!BoxesMeet(fa, other.sorted_[near[k]])) {
            continue;
          }
          if (!exact) {
            ba = mesh_->BoxOf(order_[x]);
            exact = true;
          }
          const uint32_t tb = other.order_[near[k]];
          if (core::BoxesMeet(ba, other.mesh_->BoxOf(tb))) {
            out->emplace_back(order_[x], tb);
          }
        }
      }
    } else if (a.count == 0 && b.count == 0) {
      // Both inner: the four pairs of children (pushed in reverse, so left with left comes first).
      stack[top++] = {a.first, b.first};
      stack[top++] = {a.first, j + 1};
      stack[top++] = {i + 1, b.first};
      stack[top++] = {i + 1, j + 1};
    } else if (b.count > 0) {
      stack[top++] = {a.first, j};
      stack[top++] = {i + 1, j};
    } else {
      stack[top++] = {i, b.first};
      stack[top++] = {i, j + 1};
    }
  }
}

}  // namespace core
}  // namespace zylr3d_tool
