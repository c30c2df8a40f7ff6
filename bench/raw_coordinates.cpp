// Raw-coordinate operations that bench/bench_orientation.cpp does not cover: the null-area test
// (operation 21), the simulation-of-simplicity coefficients (27), and the 2x2 signs (28, 29), the filter
// against the exact object alone. "random": general position in [-1, 1]; "degenerate": points rounded
// onto a line (21), or coefficients and determinants that are exactly zero (27, 29), where every filter
// call needs the exact object. The counter "handed_over" is the share of filter calls the exact object
// answered (27 is counted by neither object: its degenerate workload is exact zeros, which always reach
// the exact object).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "public/ZYLR3DPredicates2Imp2Inter.h"

namespace {

constexpr int kCases = 2048;

std::vector<double> RandomDoubles(int count, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<double> out(static_cast<size_t>(count));
  for (double& x : out) {
    x = unit(rng);
  }
  return out;
}

// Nine doubles per case: random triangles, or three points rounded from one line.
std::vector<double> Triangles(bool degenerate) {
  std::vector<double> p = RandomDoubles(9 * kCases, degenerate ? 21 : 12);
  if (degenerate) {
    for (int i = 0; i < kCases; ++i) {
      double* q = &p[9 * static_cast<size_t>(i)];
      for (int j = 1; j < 3; ++j) {
        const double s = q[3 * j];
        for (int k = 0; k < 3; ++k) {
          q[3 * j + k] = q[k] + s * (q[3 + k] - q[k]);
        }
      }
    }
  }
  return p;
}

void BM_NullArea(benchmark::State& state, bool filter) {
  const bool degenerate = state.range(0) != 0;
  const std::vector<double> p = Triangles(degenerate);
  ZYLIR3DPredicates2* object = filter ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates()
                                      : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  int i = 0;
  int32_t longest = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(object->IsANullAreaTriangle(&p[9 * static_cast<size_t>(i)], &longest));
    i = (i + 1) % kCases;
  }
  if (filter && object->GetIntervalCallCount() > 0) {
    state.counters["handed_over"] =
        static_cast<double>(object->GetRationalCallCount()) / static_cast<double>(object->GetIntervalCallCount());
  }
  delete object;
}

// Six points per case. Degenerate: three segments in one plane through the origin, for which the
// coefficient about the plane's normal axis (contrib 3, degree 1: S1, S2 in z = 0) is exactly zero.
std::vector<double> Segments(bool degenerate) {
  std::vector<double> p = RandomDoubles(18 * kCases, degenerate ? 27 : 72);
  if (degenerate) {
    for (size_t k = 2; k < p.size(); k += 3) {
      p[k] = 0.0;
    }
  }
  return p;
}

void BM_SOSCoefficient(benchmark::State& state, bool filter) {
  const bool degenerate = state.range(0) != 0;
  const std::vector<double> p = Segments(degenerate);
  ZYLIR3DPredicates2* object = filter ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates()
                                      : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  int i = 0;
  for (auto _ : state) {
    const double* q = &p[18 * static_cast<size_t>(i)];
    const int32_t contrib = degenerate ? 3 : i % 4;
    const int32_t degree = degenerate ? 1 : 1 + i % 3;
    benchmark::DoNotOptimize(object->ComputeCoeffForSOSInMS(q, q + 3, q + 6, q + 9, q + 12, q + 15, contrib, degree));
    i = (i + 1) % kCases;
  }
  delete object;
}

// Four doubles per case for 29 (exact zeros: rows (a, b) and (2a, 2b)); four plane points for 28.
void BM_Determinant2x2(benchmark::State& state, bool filter) {
  const bool degenerate = state.range(0) != 0;
  std::vector<double> p = RandomDoubles(4 * kCases, degenerate ? 29 : 92);
  if (degenerate) {
    for (size_t k = 0; k < p.size(); k += 4) {
      p[k + 2] = 2.0 * p[k];
      p[k + 3] = 2.0 * p[k + 1];
    }
  }
  ZYLIR3DPredicates2* object = filter ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates()
                                      : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  int i = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    const double* q = &p[4 * static_cast<size_t>(i)];
    benchmark::DoNotOptimize(object->SignOfDeterminant2x2(q[0], q[1], q[2], q[3]));
    ++calls;
    i = (i + 1) % kCases;
  }
  if (filter && calls > 0) {
    state.counters["handed_over"] = static_cast<double>(object->GetRationalCallCount()) / static_cast<double>(calls);
  }
  delete object;
}

void BM_CrossProductOfSegments2D(benchmark::State& state, bool filter) {
  const std::vector<double> p = RandomDoubles(8 * kCases, 28);
  ZYLIR3DPredicates2* object = filter ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates()
                                      : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  int i = 0;
  for (auto _ : state) {
    const double* q = &p[8 * static_cast<size_t>(i)];
    benchmark::DoNotOptimize(object->SignOfCrossProductOfSegments2D(q, q + 2, q + 4, q + 6));
    i = (i + 1) % kCases;
  }
  delete object;
}

void Workloads(benchmark::internal::Benchmark* b) { b->ArgName("degenerate")->Arg(0)->Arg(1); }

BENCHMARK_CAPTURE(BM_NullArea, Filter, true)->Name("Op21/Filter")->Apply(Workloads);
BENCHMARK_CAPTURE(BM_NullArea, Exact, false)->Name("Op21/Exact")->Apply(Workloads);
BENCHMARK_CAPTURE(BM_SOSCoefficient, Filter, true)->Name("Op27/Filter")->Apply(Workloads);
BENCHMARK_CAPTURE(BM_SOSCoefficient, Exact, false)->Name("Op27/Exact")->Apply(Workloads);
BENCHMARK_CAPTURE(BM_Determinant2x2, Filter, true)->Name("Op29/Filter")->Apply(Workloads);
BENCHMARK_CAPTURE(BM_Determinant2x2, Exact, false)->Name("Op29/Exact")->Apply(Workloads);
BENCHMARK_CAPTURE(BM_CrossProductOfSegments2D, Filter, true)->Name("Op28/Filter");
BENCHMARK_CAPTURE(BM_CrossProductOfSegments2D, Exact, false)->Name("Op28/Exact");

}  // namespace
