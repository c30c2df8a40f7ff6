// EF vertices: barycentric coordinates of an edge piercing a triangle, through operation 11 of the
// filter and of the exact object, against CGAL's lazy exact kernel constructing the same intersection
// point (when built with CGAL). Inputs: random triangles in [-1, 1]^3 pierced by a random edge through a
// random interior point, and grazing edges (direction a few ulps off the triangle's plane).
// Each record keeps its block between iterations, so allocation is paid once and not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <new>
#include <random>
#include <vector>

#include "bench_arena.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLIR3DPredicatesAllocator.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

#ifdef ZYLR3D_BENCH_WITH_CGAL
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>
#endif

namespace {

constexpr int kConfigurations = 1024;

// Edge E0, E1 and triangle T0, T1, T2.
struct EFConfiguration {
  double e[2][3];
  double t[3][3];
};

const std::vector<EFConfiguration>* g_configurations = nullptr;

// keys[0]: index of the configuration; the record's type says which element comes first.
int EFCallback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  const EFConfiguration& c = (*g_configurations)[keys[0]];
  const double* edge = &c.e[0][0];
  const double* triangle = &c.t[0][0];
  const bool edgeFirst = vertexType == EF;
  const double* firstElement = edgeFirst ? edge : triangle;
  const int firstCount = edgeFirst ? 6 : 9;
  for (int i = 0; i < firstCount; ++i) {
    out[i] = firstElement[i];
  }
  if (ownElementOnly) {
    return 0;
  }
  const double* secondElement = edgeFirst ? triangle : edge;
  const int secondCount = edgeFirst ? 9 : 6;
  for (int i = 0; i < secondCount; ++i) {
    out[firstCount + i] = secondElement[i];
  }
  return 0;
}

std::vector<EFConfiguration> MakeConfigurations(bool grazing, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> coord(-1.0, 1.0);
  std::uniform_real_distribution<double> weight(0.05, 1.0);
  std::vector<EFConfiguration> out;
  while (static_cast<int>(out.size()) < kConfigurations) {
    EFConfiguration c;
    for (auto& p : c.t) {
      for (double& x : p) {
        x = coord(rng);
      }
    }
    const double w0 = weight(rng);
    const double w1 = weight(rng);
    const double w2 = weight(rng);
    const double sum = (w0 + w1) + w2;
    double x[3];
    double dir[3];
    double u[3];
    double v[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = (w0 * c.t[0][k] + w1 * c.t[1][k] + w2 * c.t[2][k]) / sum;
      dir[k] = coord(rng);
      u[k] = c.t[1][k] - c.t[0][k];
      v[k] = c.t[2][k] - c.t[0][k];
    }
    if (grazing) {
      // Direction in the plane up to rounding, plus a nudge of a few ulps out of it.
      const double a = coord(rng);
      const double b = coord(rng);
      for (int k = 0; k < 3; ++k) {
        dir[k] = a * u[k] + b * v[k];
      }
      dir[0] = std::nextafter(std::nextafter(dir[0], 2.0), 2.0);
    }
    for (int k = 0; k < 3; ++k) {
      c.e[0][k] = x[k] + 0.5 * dir[k];
      c.e[1][k] = x[k] - 0.5 * dir[k];
    }
    // Keep configurations whose edge is not parallel to the plane in doubles (exact D != 0 is checked
    // by the exact object; a parallel one would only measure the failure path).
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double a[3] = {c.e[1][0] - c.e[0][0], c.e[1][1] - c.e[0][1], c.e[1][2] - c.e[0][2]};
    const double d = n[0] * a[0] + n[1] * a[1] + n[2] * a[2];
    if (d == 0.0 || std::isnan(d)) {
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// Records of kConfigurations EF/FE twins, their blocks created by a first pass.
struct EFRecords {
  std::deque<ZYLR3DLocalVertexDataForPredicates> ef;
  std::deque<ZYLR3DLocalVertexDataForPredicates> fe;
  explicit EFRecords(int count) : ef(count), fe(count) {
    for (int i = 0; i < count; ++i) {
      ef[i].VertexType = EF;
      ef[i].GeometryCallback = EFCallback;
      ef[i].SupportKeys[0] = static_cast<uint64_t>(i);
      ef[i].Twin = &fe[i];
      fe[i].VertexType = FE;
      fe[i].Position = InIT;
      fe[i].GeometryCallback = EFCallback;
      fe[i].SupportKeys[0] = static_cast<uint64_t>(i);
      fe[i].Twin = &ef[i];
    }
  }
};

const std::vector<EFConfiguration>& Configurations(bool grazing) {
  static const std::vector<EFConfiguration> random = MakeConfigurations(false, 20261222u);
  static const std::vector<EFConfiguration> nearlyParallel = MakeConfigurations(true, 20261223u);
  return grazing ? nearlyParallel : random;
}

// One pass of op 11 over every configuration; the number of calls that did not answer 0.
int32_t RunOperation11(ZYLIR3DPredicates2& object, EFRecords& records) {
  int32_t failures = 0;
  for (int i = 0; i < kConfigurations; ++i) {
    failures += object.ComputeBarycentricCoordinates(&records.ef[i], &records.fe[i]) != 0 ? 1 : 0;
  }
  return failures;
}

// The objects and records of one benchmark; the destructor releases every block's contents.
struct EFSetup {
  ZYLBenchArena arena;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  ZYLR3DPredicates2FromRationalCoordinates exact;
  EFRecords filterRecords{kConfigurations};
  EFRecords exactRecords{kConfigurations};
  explicit EFSetup(bool grazing) {
    g_configurations = &Configurations(grazing);
    filter.SetAllocator(&arena);
    exact.SetAllocator(&arena);
    RunOperation11(filter, filterRecords);
    RunOperation11(exact, exactRecords);
  }
  ~EFSetup() {
    for (int i = 0; i < kConfigurations; ++i) {
      filter.DeleteBarycentricCoordinates(&filterRecords.ef[i]);
      filter.DeleteBarycentricCoordinates(&filterRecords.fe[i]);
      filter.DeleteBarycentricCoordinates(&exactRecords.ef[i]);
      filter.DeleteBarycentricCoordinates(&exactRecords.fe[i]);
    }
  }
};

// Vertices per second (items), and how many of one pass of kConfigurations did not answer 0. The time
// per vertex in nanoseconds is in BM_EF_RatiosAgainstCGAL, or Time / 1024 here.
void SetPerVertex(benchmark::State& state, int32_t undecided) {
  state.SetItemsProcessed(state.iterations() * kConfigurations);
  state.counters["not_0_per_pass"] = undecided;
}

void BM_EF_Filter(benchmark::State& state) {
  EFSetup setup(state.range(0) != 0);
  int32_t undecided = 0;
  for (auto _ : state) {
    undecided = RunOperation11(setup.filter, setup.filterRecords);
    benchmark::DoNotOptimize(undecided);
  }
  SetPerVertex(state, undecided);
}

void BM_EF_Exact(benchmark::State& state) {
  EFSetup setup(state.range(0) != 0);
  int32_t failures = 0;
  for (auto _ : state) {
    failures = RunOperation11(setup.exact, setup.exactRecords);
    benchmark::DoNotOptimize(failures);
  }
  SetPerVertex(state, failures);
}

BENCHMARK(BM_EF_Filter)->ArgName("grazing")->Arg(0)->Arg(1);
BENCHMARK(BM_EF_Exact)->ArgName("grazing")->Arg(0)->Arg(1);

#ifdef ZYLR3D_BENCH_WITH_CGAL
using Epeck = CGAL::Exact_predicates_exact_constructions_kernel;

// The intersection point, constructed lazily, and one filtered comparison on it (its x against the
// edge's second end), so that the construction is used as a caller would use a vertex.
int CGALPass(const std::vector<EFConfiguration>& configurations) {
  int smaller = 0;
  for (const EFConfiguration& c : configurations) {
    const Epeck::Point_3 e0(c.e[0][0], c.e[0][1], c.e[0][2]);
    const Epeck::Point_3 e1(c.e[1][0], c.e[1][1], c.e[1][2]);
    const Epeck::Segment_3 s(e0, e1);
    const Epeck::Triangle_3 t(Epeck::Point_3(c.t[0][0], c.t[0][1], c.t[0][2]),
                              Epeck::Point_3(c.t[1][0], c.t[1][1], c.t[1][2]),
                              Epeck::Point_3(c.t[2][0], c.t[2][1], c.t[2][2]));
    const auto result = CGAL::intersection(s, t);
    if (result) {
      if (const Epeck::Point_3* p = boost::get<Epeck::Point_3>(&*result)) {
        smaller += CGAL::compare_x(*p, e1) == CGAL::SMALLER ? 1 : 0;
      }
    }
  }
  return smaller;
}

void BM_EF_CGALEpeck(benchmark::State& state) {
  const std::vector<EFConfiguration>& configurations = Configurations(state.range(0) != 0);
  int smaller = 0;
  for (auto _ : state) {
    smaller = CGALPass(configurations);
    benchmark::DoNotOptimize(smaller);
  }
  SetPerVertex(state, 0);
}
BENCHMARK(BM_EF_CGALEpeck)->ArgName("grazing")->Arg(0)->Arg(1);

// The three in one run, passes interleaved, as ratios of CGAL's time to ours.
void BM_EF_RatiosAgainstCGAL(benchmark::State& state) {
  EFSetup setup(state.range(0) != 0);
  const std::vector<EFConfiguration>& configurations = *g_configurations;
  using Clock = std::chrono::steady_clock;
  Clock::duration filterTime{};
  Clock::duration exactTime{};
  Clock::duration cgalTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(RunOperation11(setup.filter, setup.filterRecords));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(RunOperation11(setup.exact, setup.exactRecords));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(CGALPass(configurations));
    const auto t3 = Clock::now();
    filterTime += t1 - t0;
    exactTime += t2 - t1;
    cgalTime += t3 - t2;
  }
  const double vertices = static_cast<double>(state.iterations()) * kConfigurations;
  const double f = std::chrono::duration<double, std::nano>(filterTime).count() / vertices;
  const double e = std::chrono::duration<double, std::nano>(exactTime).count() / vertices;
  const double g = std::chrono::duration<double, std::nano>(cgalTime).count() / vertices;
  state.counters["filter_ns"] = f;
  state.counters["exact_ns"] = e;
  state.counters["cgal_ns"] = g;
  state.counters["cgal_over_filter"] = g / f;
  state.counters["cgal_over_exact"] = g / e;
}
BENCHMARK(BM_EF_RatiosAgainstCGAL)->ArgName("grazing")->Arg(0)->Arg(1);
#endif

}  // namespace
