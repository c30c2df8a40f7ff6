// What the core hands the predicates library: the prepared meshes (vertices merged by equal coordinates), local vertex
// records whose support keys are element codes, the geometry callback that reads the points of those elements, and a
// per-thread arena from which the library takes its blocks.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ZYLIR3DPredicates2.h"
#include "ZYLIR3DPredicatesAllocator.h"
#include "ZYLR3DLocalVertexDataForPredicates.h"
#include "core/elements.h"
#include "core/raw_array.h"
#include "core/workers.h"
#include "mesh.h"

namespace zylr3d_tool {
namespace core {

using LV = ZYLR3DLocalVertexDataForPredicates;

struct Box {
  double lo[3];
  double hi[3];
};

// Closed boxes meet; all six comparisons are made (one branch for the caller, not six).
inline bool BoxesMeet(const Box& a, const Box& b) {
  return (a.lo[0] <= b.hi[0]) & (b.lo[0] <= a.hi[0]) & (a.lo[1] <= b.hi[1]) & (b.lo[1] <= a.hi[1]) &
         (a.lo[2] <= b.hi[2]) & (b.lo[2] <= a.hi[2]);
}

// A mesh as the core reads it: its points, and its triangles on merged vertices (the smallest index of
// the points with the same coordinates): the mesh's own triangles when no two points share coordinates,
// else a merged copy.
struct PreparedMesh {
  const std::vector<std::array<double, 3>>* points = nullptr;
  const std::array<uint32_t, 3>* triangles = nullptr;
  size_t count = 0;
  RawArray<std::array<uint32_t, 3>> merged;  // the copy, when needed
  uint64_t mergedPoints = 0;                 // points mapped to another one

  const double* Point(uint32_t v) const { return (*points)[v].data(); }
  size_t Triangles() const { return count; }
  const std::array<uint32_t, 3>& Triangle(uint32_t t) const { return triangles[t]; }
  // The box of a triangle: the smallest and largest of its corners' coordinates (exact).
  Box BoxOf(uint32_t t) const {
    const std::array<uint32_t, 3>& m = triangles[t];
    const double* p0 = Point(m[0]);
    const double* p1 = Point(m[1]);
    const double* p2 = Point(m[2]);
    Box box;
    for (int c = 0; c < 3; ++c) {
      box.lo[c] = std::min(p0[c], std::min(p1[c], p2[c]));
      box.hi[c] = std::max(p0[c], std::max(p1[c], p2[c]));
    }
    return box;
  }
};

// Prepares a mesh on the pool's threads; false with a message naming the mesh (`which`: "A" or "B")
// when it cannot be used. `table` is scratch space, reused between calls.
struct PointTable {
  std::unique_ptr<std::atomic<uint32_t>[]> slots;  // not filled when made: the threads fill it
  size_t size = 0;
};
bool PrepareMesh(const Mesh& mesh, const char* which, WorkerPool* pool, PointTable* table, PreparedMesh* out,
                 std::string* error);

// The geometry a record's callback reads: the record's own mesh and the other mesh. A record holds a
// pointer to it in its fourth support key.
struct SideGeometry {
  const PreparedMesh* own = nullptr;
  const PreparedMesh* other = nullptr;
};

// Sets up a record of the given type on its own element and the element of the other mesh it meets.
void InitRecord(LV* lv, int32_t type, ElementCode own, ElementCode other, const SideGeometry* geometry);

// The position code of a record on element `own` in the triangle with (merged) vertices `t`, or
// PositionUndefined when the element is not part of that triangle. An edge's records list its smaller
// vertex first, so the position says which way the triangle runs along it.
int32_t PositionInTriangle(ElementCode own, const std::array<uint32_t, 3>& t);

// Bump allocator: one per thread, never shared. Blocks are aligned for any object and live until the
// arena is destroyed.
class Arena : public ZYLIR3DPredicatesAllocator {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  void* Allocate(std::size_t size) override;
  std::size_t BytesInUse() const { return bytes_; }

 private:
  struct Free {
    void operator()(unsigned char* p) const { ::operator delete[](p); }
  };
  std::vector<std::unique_ptr<unsigned char[], Free>> chunks_;
  std::size_t used_ = 0;      // bytes used in the last chunk
  std::size_t capacity_ = 0;  // size of the last chunk
  std::size_t bytes_ = 0;
};

class CountingExactObject;

// One thread's predicates: a filter holding its own exact object (behind a counter of the operations
// handed over), both fed from the thread's arena.
struct ThreadPredicates {
  Arena arena;
  std::unique_ptr<ZYLIR3DPredicates2> filter;
  CountingExactObject* exact = nullptr;  // owned by the filter
  uint32_t filterMark = 0;               // counters at the start of the current stage
  uint32_t exactMark = 0;
  uint64_t handOverMark = 0;
};

// Creates the filter; false when the library gives none.
bool CreateThreadPredicates(ThreadPredicates* predicates);

}  // namespace core
}  // namespace zylr3d_tool
