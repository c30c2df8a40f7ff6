// Mesh preparation, the records' geometry callback, positions of records in a triangle, and the arena.
#include "core/records.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "ZYLR3DPredicates2Imp2Inter.h"
#include "core/counting_exact.h"

namespace zylr3d_tool {
namespace core {
namespace {

// Writes the points of one element (x, y, z per point): 1 for a vertex, 2 for an edge (smaller vertex
// first), 3 for a triangle (in the mesh's order). Returns the end of what it wrote.
double* WriteElement(const PreparedMesh& mesh, ElementCode code, ElementKind expected, double* out) {
  if (KindOf(code) != expected) {
    return out;  // not this type's element: the points stay at zero and the library cannot place it
  }
  auto put = [&](uint32_t v) {
    const double* p = mesh.Point(v);
    *out++ = p[0];
    *out++ = p[1];
    *out++ = p[2];
  };
  switch (expected) {
    case ElementKind::kVertex:
      put(VertexOf(code));
      break;
    case ElementKind::kEdge:
      put(EdgeLow(code));
      put(EdgeHigh(code));
      break;
    case ElementKind::kTriangle: {
      const std::array<uint32_t, 3>& t = mesh.Triangle(TriangleOf(code));
      put(t[0]);
      put(t[1]);
      put(t[2]);
      break;
    }
  }
  return out;
}

// Own and other element kinds by vertex type; the other is written only when the library asks for all
// defining points (never for the vertex-owned types).
struct TypeLayout {
  ElementKind own;
  ElementKind other;
  bool hasOther;
};

bool LayoutOf(int32_t type, TypeLayout* layout) {
  switch (type) {
    case VV:
    case VE:
    case VF:
      *layout = {ElementKind::kVertex, ElementKind::kVertex, false};
      return true;
    case EV:
      *layout = {ElementKind::kEdge, ElementKind::kVertex, true};
      return true;
    case EE:
      *layout = {ElementKind::kEdge, ElementKind::kEdge, true};
      return true;
    case EF:
      *layout = {ElementKind::kEdge, ElementKind::kTriangle, true};
      return true;
    case FV:
      *layout = {ElementKind::kTriangle, ElementKind::kVertex, true};
      return true;
    case FE:
      *layout = {ElementKind::kTriangle, ElementKind::kEdge, true};
      return true;
    default:
      return false;
  }
}

int GeometryCallback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  const SideGeometry* geometry = reinterpret_cast<const SideGeometry*>(static_cast<uintptr_t>(keys[3]));
  TypeLayout layout;
  if (geometry == nullptr || !LayoutOf(vertexType, &layout)) {
    return 0;
  }
  double* next = WriteElement(*geometry->own, keys[0], layout.own, out);
  if (!ownElementOnly && layout.hasOther) {
    WriteElement(*geometry->other, keys[1], layout.other, next);
  }
  return 0;
}

}  // namespace

bool PrepareMesh(const Mesh& mesh, const char* which, WorkerPool* pool, PointTable* table, PreparedMesh* out,
                 std::string* error) {
  const std::string name = std::string("mesh ") + which + " (" + mesh.name + ")";
  if (mesh.points.size() >= kMaxPoints) {
    *error = name + ": too many points (at most 2^31 - 1)";
    return false;
  }
  if (mesh.triangles.size() > UINT32_MAX) {
    *error = name + ": too many triangles (at most 2^32 - 1)";
    return false;
  }
  const size_t n = mesh.points.size();
  auto bits = [](double x) {
    uint64_t b;
    const double y = x == 0.0 ? 0.0 : x;  // -0 and 0 are one coordinate
    std::memcpy(&b, &y, sizeof b);
    return b;
  };
  // 1. Points sharing coordinates, through a hash table of point indices filled by all threads: a
  // slot holds the smallest index of the points with its coordinates (an atomic minimum), whatever the
  // order in which the threads reach it.
  size_t size = 16;
  while (size < 2 * n) {
    size *= 2;
  }
  if (table->size < size) {
    table->slots.reset(new std::atomic<uint32_t>[size]);
    table->size = size;
  }
  std::atomic<uint32_t>* slots = table->slots.get();
  constexpr size_t kChunk = 4096;
  // Clearing a slot is one store: the table (2 to 4 slots a point) goes in chunks eight times as large,
  // so that a small mesh's table is cleared by the calling thread alone, without waking the others.
  constexpr size_t kTableChunk = 8 * kChunk;
  const size_t tableChunks = (size + kTableChunk - 1) / kTableChunk;
  const size_t pointChunks = (n + kChunk - 1) / kChunk;
  auto hashOf = [&](const std::array<double, 3>& p) {
    uint64_t h = bits(p[0]) * 0x9e3779b97f4a7c15ull;
    h = (h ^ (h >> 29) ^ bits(p[1])) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 31) ^ bits(p[2])) * 0x94d049bb133111ebull;
    return static_cast<size_t>(h ^ (h >> 32)) & (size - 1);
  };
  std::atomic<bool> repeated{false};
  if (!pool->Run(
          "meshes", tableChunks, nullptr,
          [&](unsigned, size_t chunk, std::string*) {
            const size_t end = std::min(size, (chunk + 1) * kTableChunk);
            for (size_t k = chunk * kTableChunk; k < end; ++k) {
              slots[k].store(UINT32_MAX, std::memory_order_relaxed);
            }
            return true;
          },
          error) ||
      !pool->Run(
          "meshes", pointChunks, nullptr,
          [&](unsigned, size_t chunk, std::string* message) {
            const size_t end = std::min(n, (chunk + 1) * kChunk);
            for (size_t i = chunk * kChunk; i < end; ++i) {
              const std::array<double, 3>& p = mesh.points[i];
              if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
                *message = name + ": point " + std::to_string(i) + " has a non-finite coordinate";
                return false;
              }
              const uint32_t index = static_cast<uint32_t>(i);
              for (size_t slot = hashOf(p);; slot = (slot + 1) & (size - 1)) {
                uint32_t held = slots[slot].load(std::memory_order_acquire);
                if (held == UINT32_MAX && slots[slot].compare_exchange_strong(held, index, std::memory_order_acq_rel)) {
                  break;  // a new coordinate triple
                }
                // `held` is the slot's point (a failed exchange reloads it): the same coordinates, or go on.
                if (mesh.points[held] == p) {
                  repeated.store(true, std::memory_order_relaxed);
                  while (index < held && !slots[slot].compare_exchange_weak(held, index, std::memory_order_acq_rel)) {
                  }
                  break;
                }
              }
            }
            return true;
          },
          error)) {
    return false;
  }
  out->points = &mesh.points;
  out->count = mesh.triangles.size();
  out->triangles = mesh.triangles.data();
  out->mergedPoints = 0;
  // 2. With repeated points, each point mapped to its slot's (smallest) index, and the triangles on the
  // merged points (a copy).
  RawArray<uint32_t> merged;
  if (repeated.load()) {
    merged.Resize(n);
    std::vector<uint64_t> mergedPerChunk(pointChunks, 0);
    pool->Run(
        "meshes", pointChunks, nullptr,
        [&](unsigned, size_t chunk, std::string*) {
          const size_t end = std::min(n, (chunk + 1) * kChunk);
          for (size_t i = chunk * kChunk; i < end; ++i) {
            const std::array<double, 3>& p = mesh.points[i];
            size_t slot = hashOf(p);
            while (!(mesh.points[slots[slot].load(std::memory_order_relaxed)] == p)) {
              slot = (slot + 1) & (size - 1);
            }
            merged[i] = slots[slot].load(std::memory_order_relaxed);
            mergedPerChunk[chunk] += merged[i] != i ? 1 : 0;
          }
          return true;
        },
        error);
    for (uint64_t m : mergedPerChunk) {
      out->mergedPoints += m;
    }
    out->merged.Resize(out->count);
    out->triangles = out->merged.data();
  }
  // 3. Every triangle: indices in range, three distinct (merged) corners.
  const size_t triangles = out->count;
  return pool->Run(
      "meshes", (triangles + kChunk - 1) / kChunk, nullptr,
      [&](unsigned, size_t chunk, std::string* message) {
        const size_t end = std::min(triangles, (chunk + 1) * kChunk);
        for (size_t t = chunk * kChunk; t < end; ++t) {
          const std::array<uint32_t, 3>& tri = mesh.triangles[t];
          std::array<uint32_t, 3> m;
          for (int k = 0; k < 3; ++k) {
            if (tri[k] >= n) {
              *message = name + ": triangle " + std::to_string(t) + " refers to point " + std::to_string(tri[k]) +
                         " (" + std::to_string(n) + " points)";
              return false;
            }
            m[k] = merged.empty() ? tri[k] : merged[tri[k]];
          }
          if (m[0] == m[1] || m[1] == m[2] || m[2] == m[0]) {
            *message = name + ": triangle " + std::to_string(t) + " has two corners at the same point";
            return false;
          }
          if (!merged.empty()) {
            out->merged[t] = m;
          }
        }
        return true;
      },
      error);
}

void InitRecord(LV* lv, int32_t type, ElementCode own, ElementCode other, const SideGeometry* geometry) {
  *lv = LV();
  lv->VertexType = type;
  lv->GeometryCallback = &GeometryCallback;
  lv->SupportKeys[0] = own;
  lv->SupportKeys[1] = other;
  lv->SupportKeys[2] = 0;
  lv->SupportKeys[3] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(geometry));
}

int32_t PositionInTriangle(ElementCode own, const std::array<uint32_t, 3>& t) {
  switch (KindOf(own)) {
    case ElementKind::kVertex:
      for (int k = 0; k < 3; ++k) {
        if (t[k] == VertexOf(own)) {
          return OnIV0 + k;
        }
      }
      return PositionUndefined;
    case ElementKind::kEdge: {
      const uint32_t lo = EdgeLow(own), hi = EdgeHigh(own);
      for (int k = 0; k < 3; ++k) {
        const uint32_t v1 = t[(k + 1) % 3], v2 = t[(k + 2) % 3];
        if (v1 == lo && v2 == hi) {
          return OnIE0 + k;  // t weights triangle vertex k + 1
        }
        if (v2 == lo && v1 == hi) {
          return OnIE0Opposite + k;  // t weights triangle vertex k + 2
        }
      }
      return PositionUndefined;
    }
    case ElementKind::kTriangle:
      return InIT;
  }
  return PositionUndefined;
}

void* Arena::Allocate(std::size_t size) {
  constexpr std::size_t kAlign = alignof(std::max_align_t);
  constexpr std::size_t kChunk = 64 * 1024;
  if (size == 0) {
    size = 1;
  }
  size = (size + kAlign - 1) / kAlign * kAlign;
  if (chunks_.empty() || used_ + size > capacity_) {
    const std::size_t capacity = std::max(kChunk, size);
    unsigned char* memory = static_cast<unsigned char*>(::operator new[](capacity, std::nothrow));
    if (memory == nullptr) {
      return nullptr;
    }
    chunks_.emplace_back(memory);
    used_ = 0;
    capacity_ = capacity;
  }
  void* block = chunks_.back().get() + used_;
  used_ += size;
  bytes_ += size;
  return block;
}

bool CreateThreadPredicates(ThreadPredicates* predicates) {
  predicates->filter.reset(ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  ZYLIR3DPredicates2* exact = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  if (predicates->filter == nullptr || exact == nullptr) {
    delete exact;
    return false;
  }
  // The filter destroys the exact object it created and owns the counting one from here on.
  predicates->exact = new CountingExactObject(exact);
  predicates->filter->SetRationalPredicates(predicates->exact);
  predicates->filter->SetAllocator(&predicates->arena);
  return true;
}

}  // namespace core
}  // namespace zylr3d_tool
