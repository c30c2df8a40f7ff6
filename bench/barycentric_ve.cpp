// Barycentric coordinates of EV vertices (operation 11) and their rounded 3D points (operation 22): the
// filter against the exact object on random edges with a vertex of the other mesh rounded onto them.
// Blocks are created in the first pass, outside the timed loop; each timed call recomputes t (op 11) or
// reads it (op 22).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <new>
#include <random>
#include <vector>

#include "bench_arena.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLIR3DPredicatesAllocator.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

namespace {

// P0, P1, V of vertex i; the record's first key is i.
std::vector<std::array<double, 9>> g_points;

int VEBenchCallback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  (void)vertexType;
  const std::array<double, 9>& p = g_points[keys[0]];
  const int count = ownElementOnly ? 6 : 9;
  for (int i = 0; i < count; ++i) {
    out[i] = p[i];
  }
  return 0;
}

constexpr int kVertices = 1024;

struct VEBenchSet {
  VEBenchSet() : records(kVertices) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    g_points.assign(kVertices, {});
    for (int i = 0; i < kVertices; ++i) {
      std::array<double, 9>& p = g_points[i];
      const double t = 0.5 + 0.5 * unit(random);
      for (int k = 0; k < 3; ++k) {
        p[k] = 10.0 * unit(random);
        p[3 + k] = 10.0 * unit(random);
        p[6 + k] = t * p[k] + (1.0 - t) * p[3 + k];
      }
      ZYLR3DLocalVertexDataForPredicates& lv = records[i];
      lv.VertexType = EV;
      lv.SupportKeys[0] = static_cast<uint64_t>(i);
      lv.GeometryCallback = &VEBenchCallback;
    }
    filter.SetAllocator(&arena);
    exact.SetAllocator(&arena);
  }
  ~VEBenchSet() {
    for (ZYLR3DLocalVertexDataForPredicates& lv : records) {
      filter.DeleteBarycentricCoordinates(&lv);
    }
  }
  ZYLBenchArena arena;
  std::vector<ZYLR3DLocalVertexDataForPredicates> records;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  ZYLR3DPredicates2FromRationalCoordinates exact;
};

template <bool kFilter>
void BM_ComputeBarycentricCoordinatesEV(benchmark::State& state) {
  VEBenchSet set;
  ZYLIR3DPredicates2* object =
      kFilter ? static_cast<ZYLIR3DPredicates2*>(&set.filter) : static_cast<ZYLIR3DPredicates2*>(&set.exact);
  for (auto& lv : set.records) {
    object->ComputeBarycentricCoordinates(nullptr, &lv);
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(object->ComputeBarycentricCoordinates(nullptr, &set.records[i]));
    i = (i + 1) % kVertices;
  }
  state.SetItemsProcessed(state.iterations());
}

template <bool kFilter>
void BM_RoundToInitialCoordinatesTypeEV(benchmark::State& state) {
  VEBenchSet set;
  ZYLIR3DPredicates2* object =
      kFilter ? static_cast<ZYLIR3DPredicates2*>(&set.filter) : static_cast<ZYLIR3DPredicates2*>(&set.exact);
  double out[3];
  for (auto& lv : set.records) {
    object->RoundToInitialCoordinatesType(&lv, out);
  }
  size_t i = 0;
  for (auto _ : state) {
    object->RoundToInitialCoordinatesType(&set.records[i], out);
    benchmark::DoNotOptimize(out[0]);
    i = (i + 1) % kVertices;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_TEMPLATE(BM_ComputeBarycentricCoordinatesEV, true)->Name("VE/Op11/Filter");
BENCHMARK_TEMPLATE(BM_ComputeBarycentricCoordinatesEV, false)->Name("VE/Op11/Exact");
BENCHMARK_TEMPLATE(BM_RoundToInitialCoordinatesTypeEV, true)->Name("VE/Op22/Filter");
BENCHMARK_TEMPLATE(BM_RoundToInitialCoordinatesTypeEV, false)->Name("VE/Op22/Exact");

}  // namespace
