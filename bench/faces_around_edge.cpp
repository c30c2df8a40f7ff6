// Faces around an initial edge (operation 19): the filter on generic faces (decided in intervals), the
// filter on a fan where every other pair is coplanar (handed to the exact object), and the exact object
// alone.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"

namespace {

struct FanInput {
  ZYLR3DInitEdgeDataForPredicates edge;
  std::vector<double> triangles;  // 9 doubles per face
};

// Faces (start, end, apex) around a random edge; with `coplanar` every other apex is the previous one
// shifted along the edge, so that neighbouring faces have the same direction.
FanInput MakeFanInput(bool coplanar) {
  std::mt19937_64 rng(42);
  std::uniform_int_distribution<int> small(-64, 64);
  FanInput in;
  for (int k = 0; k < 3; ++k) {
    in.edge.Start[k] = small(rng) / 8.0;
    in.edge.End[k] = small(rng) / 8.0 + 9.0;
  }
  for (int f = 0; f < 64; ++f) {
    double apex[3];
    for (int k = 0; k < 3; ++k) {
      apex[k] = small(rng) / 8.0;
      if (coplanar && f % 2 == 1) {
        apex[k] = in.triangles[9 * (f - 1) + 6 + k] + (in.edge.End[k] - in.edge.Start[k]);
      }
    }
    for (int k = 0; k < 3; ++k) {
      in.triangles.push_back(in.edge.Start[k]);
    }
    for (int k = 0; k < 3; ++k) {
      in.triangles.push_back(in.edge.End[k]);
    }
    for (int k = 0; k < 3; ++k) {
      in.triangles.push_back(apex[k]);
    }
  }
  return in;
}

template <class Object>
void RunFan(benchmark::State& state, Object& object, FanInput& in, int step) {
  const int faces = static_cast<int>(in.triangles.size() / 9);
  int i = 0;
  for (auto _ : state) {
    const int j = (i + step) % faces;
    uint32_t direction = 0;
    benchmark::DoNotOptimize(object.CompareFaceAroundEdgeInitEdge(&in.edge, &in.triangles[9 * i],
                                                                  &in.triangles[9 * j], 1, 1, &direction));
    i = (i + 1) % faces;
  }
}

void BM_InitEdgeFilterGeneric(benchmark::State& state) {
  FanInput in = MakeFanInput(false);
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  RunFan(state, filter, in, 7);
}
BENCHMARK(BM_InitEdgeFilterGeneric);

void BM_InitEdgeFilterCoplanarPairs(benchmark::State& state) {
  FanInput in = MakeFanInput(true);
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  RunFan(state, filter, in, 1);
}
BENCHMARK(BM_InitEdgeFilterCoplanarPairs);

void BM_InitEdgeExact(benchmark::State& state) {
  FanInput in = MakeFanInput(false);
  ZYLR3DPredicates2FromRationalCoordinates exact;
  RunFan(state, exact, in, 7);
}
BENCHMARK(BM_InitEdgeExact);

}  // namespace
