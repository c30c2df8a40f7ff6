// Sorting k EF vertices (one edge pierced by k triangles) along the edge with CompareLVOnEdge: the
// filter against the exact object alone, and CGAL's Epeck sorting the same constructed points (the
// segment cut by each triangle's plane) by distance from the segment's start. Cold runs compute every
// vertex during the sort (cached data released between iterations); warm runs sort vertices whose
// data are already cached. Counter time_per_cmp: seconds per comparison (printed as e.g. "18.8n", i.e. ns),
// the construction of the points included in cold runs.
//   random:    crossing parameters uniform on the edge
//   clustered: every triangle built around a point a few ulps from one point of the edge
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

#ifdef ZYLR3D_BENCH_WITH_CGAL
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>
#endif

namespace {

// Bump allocator whose memory is reused once every record's cached data has been released.
class BenchArena : public ZYLIR3DPredicatesAllocator {
 public:
  void* Allocate(std::size_t size) override {
    const std::size_t align = alignof(std::max_align_t);
    size = (size + align - 1) / align * align;
    if (size > kChunk) {
      return nullptr;
    }
    std::size_t chunk = used_ / kChunk;
    std::size_t offset = used_ % kChunk;
    if (offset + size > kChunk) {
      ++chunk;
      offset = 0;
    }
    if (chunk >= chunks_.size()) {
      chunks_.emplace_back(new Chunk);
    }
    used_ = chunk * kChunk + offset + size;
    return chunks_[chunk]->bytes + offset;
  }
  void Reset() { used_ = 0; }

 private:
  static constexpr std::size_t kChunk = 1 << 20;
  struct Chunk {
    alignas(std::max_align_t) unsigned char bytes[kChunk];
  };
  std::vector<std::unique_ptr<Chunk>> chunks_{};
  std::size_t used_ = 0;
};

struct Scene {
  std::array<double, 6> edge;                    // E0, E1
  std::vector<std::array<double, 9>> triangles;  // T0, T1, T2 per vertex
};

const Scene* g_scene = nullptr;

// keys[1]: index of the triangle. EF: E0, E1, T0, T1, T2; FE: T0, T1, T2, E0, E1.
int SceneCallback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  const std::array<double, 9>& t = g_scene->triangles[keys[1]];
  const bool ef = vertexType == EF;
  double* edgeOut = ef ? out : out + 9;
  double* triangleOut = ef ? out + 6 : out;
  if (ownElementOnly) {
    if (ef) {
      std::copy(g_scene->edge.begin(), g_scene->edge.end(), out);
    } else {
      std::copy(t.begin(), t.end(), out);
    }
    return 0;
  }
  std::copy(g_scene->edge.begin(), g_scene->edge.end(), edgeOut);
  std::copy(t.begin(), t.end(), triangleOut);
  return 0;
}

// k triangles crossing the edge from (0.1, 0.2, 0.3) to (10.7, 3.9, -2.2), each around a point of the
// edge (rounded to doubles, so the crossing is near it, not at it).
Scene MakeScene(int k, bool clustered, uint64_t seed) {
  Scene scene;
  scene.edge = {0.1, 0.2, 0.3, 10.7, 3.9, -2.2};
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> spread(-1.0, 1.0);
  std::uniform_int_distribution<int> ulps(-4, 4);
  const double lambdaCluster = 0.4375;
  for (int i = 0; i < k; ++i) {
    const double lambda = clustered ? lambdaCluster : unit(rng);
    std::array<double, 3> x;
    for (int c = 0; c < 3; ++c) {
      x[c] = scene.edge[c] + lambda * (scene.edge[3 + c] - scene.edge[c]);
      if (clustered) {
        for (int n = ulps(rng); n != 0; n += n > 0 ? -1 : 1) {
          x[c] = std::nextafter(x[c], n > 0 ? HUGE_VAL : -HUGE_VAL);
        }
      }
    }
    // Corner offsets summing to zero give a triangle whose centroid is x.
    std::array<double, 9> t;
    std::array<double, 3> d0, d1;
    for (int c = 0; c < 3; ++c) {
      d0[c] = spread(rng);
      d1[c] = spread(rng);
    }
    for (int c = 0; c < 3; ++c) {
      t[c] = x[c] + d0[c];
      t[3 + c] = x[c] + d1[c];
      t[6 + c] = x[c] - d0[c] - d1[c];
    }
    scene.triangles.push_back(t);
  }
  return scene;
}

struct Records {
  std::vector<ZYLR3DLocalVertexDataForPredicates> ef;
  std::vector<ZYLR3DLocalVertexDataForPredicates> fe;
  std::vector<ZYLR3DLocalVertexDataForPredicates*> shuffled;

  explicit Records(int k) : ef(k), fe(k) {
    for (int i = 0; i < k; ++i) {
      for (auto* lv : {&ef[i], &fe[i]}) {
        lv->GeometryCallback = &SceneCallback;
        lv->SupportKeys[0] = lv == &ef[i] ? 0 : 1;
        lv->SupportKeys[1] = static_cast<uint64_t>(i);
      }
      ef[i].VertexType = EF;
      ef[i].Position = OnIE0;
      fe[i].VertexType = FE;
      fe[i].Position = InIT;
      ef[i].Twin = &fe[i];
      fe[i].Twin = &ef[i];
      shuffled.push_back(&ef[i]);
    }
  }
};

enum Object { kFilter, kExact };

// One sort of the EF records by operation 8 of `object`; returns the number of comparisons.
int64_t SortOnce(ZYLIR3DPredicates2& object, std::vector<ZYLR3DLocalVertexDataForPredicates*>& order) {
  int64_t comparisons = 0;
  std::sort(order.begin(), order.end(),
            [&](ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
              ++comparisons;
              return object.CompareLVOnEdge(a, b) < 0;
            });
  return comparisons;
}

void SortEF(benchmark::State& state, Object which, bool clustered, bool cold) {
  const int k = static_cast<int>(state.range(0));
  const Scene scene = MakeScene(k, clustered, 12345);
  g_scene = &scene;
  Records records(k);
  BenchArena arena;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  filter.SetAllocator(&arena);
  ZYLIR3DPredicates2& object = which == kFilter ? static_cast<ZYLIR3DPredicates2&>(filter) : *filter.RationalPredicates;
  auto release = [&]() {
    for (int i = 0; i < k; ++i) {
      filter.DeleteBarycentricCoordinates(&records.ef[i]);
      filter.DeleteBarycentricCoordinates(&records.fe[i]);
    }
    arena.Reset();
  };
  std::vector<ZYLR3DLocalVertexDataForPredicates*> order = records.shuffled;
  SortOnce(object, order);  // warms the cache (and checks that the records compute)
  int64_t comparisons = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      release();
      order = records.shuffled;
      state.ResumeTiming();
    } else {
      order = records.shuffled;
    }
    comparisons += SortOnce(object, order);
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["time_per_cmp"] =
      benchmark::Counter(static_cast<double>(comparisons), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (which == kFilter) {
    // Share of the filter's calls (warm-up sort included) that its exact object answered.
    state.counters["fallback_share"] =
        static_cast<double>(filter.GetRationalCallCount()) / static_cast<double>(filter.GetIntervalCallCount());
  }
  state.counters["error_flag"] = static_cast<double>(filter.GetErrorFlag() | filter.RationalPredicates->GetErrorFlag());
  release();
  g_scene = nullptr;
}

void BM_SortEF_Filter_Random_Cold(benchmark::State& s) { SortEF(s, kFilter, false, true); }
void BM_SortEF_Exact_Random_Cold(benchmark::State& s) { SortEF(s, kExact, false, true); }
void BM_SortEF_Filter_Clustered_Cold(benchmark::State& s) { SortEF(s, kFilter, true, true); }
void BM_SortEF_Exact_Clustered_Cold(benchmark::State& s) { SortEF(s, kExact, true, true); }
void BM_SortEF_Filter_Random_Warm(benchmark::State& s) { SortEF(s, kFilter, false, false); }
void BM_SortEF_Exact_Random_Warm(benchmark::State& s) { SortEF(s, kExact, false, false); }
void BM_SortEF_Filter_Clustered_Warm(benchmark::State& s) { SortEF(s, kFilter, true, false); }
void BM_SortEF_Exact_Clustered_Warm(benchmark::State& s) { SortEF(s, kExact, true, false); }

BENCHMARK(BM_SortEF_Filter_Random_Cold)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_Exact_Random_Cold)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_Filter_Clustered_Cold)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_Exact_Clustered_Cold)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_Filter_Random_Warm)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_Exact_Random_Warm)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_Filter_Clustered_Warm)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_Exact_Clustered_Warm)->Arg(10)->Arg(100)->Arg(1000);

#ifdef ZYLR3D_BENCH_WITH_CGAL
using Epeck = CGAL::Exact_predicates_exact_constructions_kernel;

// The crossing points of the segment with each triangle's plane, constructed lazily.
std::vector<Epeck::Point_3> ConstructCrossings(const Scene& scene) {
  const Epeck::Point_3 e0(scene.edge[0], scene.edge[1], scene.edge[2]);
  const Epeck::Point_3 e1(scene.edge[3], scene.edge[4], scene.edge[5]);
  const Epeck::Segment_3 segment(e0, e1);
  std::vector<Epeck::Point_3> points;
  points.reserve(scene.triangles.size());
  for (const std::array<double, 9>& t : scene.triangles) {
    const Epeck::Plane_3 plane(Epeck::Point_3(t[0], t[1], t[2]), Epeck::Point_3(t[3], t[4], t[5]),
                               Epeck::Point_3(t[6], t[7], t[8]));
    const auto crossing = CGAL::intersection(segment, plane);
    const Epeck::Point_3* p = crossing ? boost::get<Epeck::Point_3>(&*crossing) : nullptr;
    points.push_back(p != nullptr ? *p : e0);
  }
  return points;
}

void SortCGAL(benchmark::State& state, bool clustered, bool cold) {
  const int k = static_cast<int>(state.range(0));
  const Scene scene = MakeScene(k, clustered, 12345);
  const Epeck::Point_3 e0(scene.edge[0], scene.edge[1], scene.edge[2]);
  std::vector<Epeck::Point_3> warm = ConstructCrossings(scene);
  std::vector<int> order;
  int64_t comparisons = 0;
  auto sortOnce = [&](const std::vector<Epeck::Point_3>& points) {
    order.resize(points.size());
    for (int i = 0; i < k; ++i) {
      order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      ++comparisons;
      return CGAL::has_smaller_distance_to_point(e0, points[a], points[b]);
    });
  };
  sortOnce(warm);
  comparisons = 0;
  for (auto _ : state) {
    if (cold) {
      // Fresh lazy points: constructed, then compared, inside the timing.
      const std::vector<Epeck::Point_3> points = ConstructCrossings(scene);
      sortOnce(points);
    } else {
      sortOnce(warm);
    }
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["time_per_cmp"] =
      benchmark::Counter(static_cast<double>(comparisons), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SortEF_CGALEpeck_Random_Cold(benchmark::State& s) { SortCGAL(s, false, true); }
void BM_SortEF_CGALEpeck_Clustered_Cold(benchmark::State& s) { SortCGAL(s, true, true); }
void BM_SortEF_CGALEpeck_Random_Warm(benchmark::State& s) { SortCGAL(s, false, false); }
void BM_SortEF_CGALEpeck_Clustered_Warm(benchmark::State& s) { SortCGAL(s, true, false); }

BENCHMARK(BM_SortEF_CGALEpeck_Random_Cold)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_CGALEpeck_Clustered_Cold)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_CGALEpeck_Random_Warm)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SortEF_CGALEpeck_Clustered_Warm)->Arg(10)->Arg(100)->Arg(1000);
#endif

}  // namespace
