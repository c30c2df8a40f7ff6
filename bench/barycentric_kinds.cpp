// Barycentric coordinates of the vertex kinds that bench/barycentric_ve.cpp and bench_ef.cpp do not
// cover: VF (operation 11), EE (operation 11), TTT (operation 15) and vertices on a coplanar input edge
// (operation 20), the filter against the exact object alone, on random general-position geometry.
// Blocks are created in a first pass, outside the timed loop; each timed call recomputes the values.
// The counter "undecided" is the share of filter calls that answered 22 (left to the exact object).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "bench_arena.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"

namespace {

constexpr int kVertices = 512;

// The points of record i are held in the geometry of its first key: up to 9 points.
struct Geometry {
  std::array<double, 27> points{};
  int count = 0;  // points for all defining elements
  int own = 0;    // points of the own element
};
std::deque<Geometry> g_geometry;

int WriteGeometry(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  (void)vertexType;
  const Geometry& g = g_geometry[keys[0]];
  const int n = ownElementOnly ? g.own : g.count;
  for (int i = 0; i < 3 * n; ++i) {
    out[i] = g.points[i];
  }
  return 0;
}

uint64_t AddGeometry(const std::vector<std::array<double, 3>>& points, int own) {
  Geometry& g = g_geometry.emplace_back();
  g.count = static_cast<int>(points.size());
  g.own = own;
  for (int i = 0; i < g.count; ++i) {
    for (int k = 0; k < 3; ++k) {
      g.points[3 * i + k] = points[i][k];
    }
  }
  return g_geometry.size() - 1;
}

std::array<double, 3> Combine(const std::array<double, 3>& a, const std::array<double, 3>& b,
                              const std::array<double, 3>& c, double t, double s) {
  return {t * a[0] + s * b[0] + (1.0 - t - s) * c[0], t * a[1] + s * b[1] + (1.0 - t - s) * c[1],
          t * a[2] + s * b[2] + (1.0 - t - s) * c[2]};
}

enum Kind { kVF, kEE, kTTT, kCoplanar };

// kVertices vertices of one kind. `records` are the records the timed call is made on; `partners` the
// EE partners and the nested records of coplanar vertices.
struct Scene {
  explicit Scene(Kind kind) {
    g_geometry.clear();
    std::mt19937_64 rng(0x5eed + kind);
    std::uniform_real_distribution<double> unit(-10.0, 10.0);
    std::uniform_real_distribution<double> weight(0.05, 0.45);
    auto point = [&]() { return std::array<double, 3>{unit(rng), unit(rng), unit(rng)}; };
    for (int i = 0; i < kVertices; ++i) {
      ZYLR3DLocalVertexDataForPredicates& lv = records.emplace_back();
      lv.GeometryCallback = &WriteGeometry;
      lv.Position = InIT;
      const std::array<double, 3> a = point();
      const std::array<double, 3> b = point();
      const std::array<double, 3> c = point();
      const double t = weight(rng);
      const double s = weight(rng);
      if (kind == kVF) {
        lv.VertexType = FV;
        lv.SupportKeys[0] = AddGeometry({a, b, c, Combine(a, b, c, t, s)}, 3);
      } else if (kind == kEE) {
        // Q0, Q1 through the point of P0 P1 at t: coplanar up to rounding.
        const std::array<double, 3> x = Combine(a, b, b, t, 0.0);
        const std::array<double, 3> q1 = {2.0 * x[0] - c[0], 2.0 * x[1] - c[1], 2.0 * x[2] - c[2]};
        lv.VertexType = EE;
        lv.Position = OnIE0;
        lv.SupportKeys[0] = AddGeometry({a, b, c, q1}, 2);
        ZYLR3DLocalVertexDataForPredicates& partner = partners.emplace_back();
        partner.VertexType = EE;
        partner.Position = OnIE0;
        lv.Twin = &partner;
        partner.Twin = &lv;
      } else if (kind == kTTT) {
        lv.VertexType = TTT;
        lv.SupportKeys[0] = AddGeometry({a, b, c, point(), point(), point(), point(), point(), point()}, 3);
      } else {
        // The edge D, E lies in the triangle's plane (up to rounding); the nested EV record places the
        // vertex on it at lambda.
        const std::array<double, 3> d = Combine(a, b, c, t, s);
        const std::array<double, 3> e = Combine(a, b, c, s, 1.0 - t - 2.0 * s);
        ZYLR3DLocalVertexDataForPredicates& nested = partners.emplace_back();
        nested.VertexType = EV;
        nested.Position = OnIE0;
        nested.GeometryCallback = &WriteGeometry;
        nested.SupportKeys[0] = AddGeometry({d, e, Combine(d, e, e, weight(rng) + 0.3, 0.0)}, 2);
        lv.VertexType = CoplanarIE;
        lv.SupportKeys[0] = AddGeometry({a, b, c, d, e}, 3);
        lv.SupportKeys[3] = reinterpret_cast<uintptr_t>(&nested);
      }
    }
  }
  std::deque<ZYLR3DLocalVertexDataForPredicates> records;
  std::deque<ZYLR3DLocalVertexDataForPredicates> partners;
};

int32_t Compute(ZYLIR3DPredicates2& object, Kind kind, ZYLR3DLocalVertexDataForPredicates& lv) {
  switch (kind) {
    case kEE:
      return object.ComputeBarycentricCoordinates(&lv, lv.Twin);
    case kTTT:
      return object.ComputeCoordinateForTTTVertex(&lv);
    case kCoplanar:
      return object.ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv);
    default:
      return object.ComputeBarycentricCoordinates(nullptr, &lv);
  }
}

template <bool kFilter>
void BM_BarycentricKind(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  ZYLBenchArena arena;
  Scene scene(kind);
  ZYLIR3DPredicates2* object = kFilter ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates()
                                       : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  object->SetAllocator(&arena);
  for (ZYLR3DLocalVertexDataForPredicates& lv : scene.records) {
    Compute(*object, kind, lv);
  }
  size_t i = 0;
  int64_t undecided = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    const int32_t code = Compute(*object, kind, scene.records[i]);
    benchmark::DoNotOptimize(code);
    undecided += code == 22 ? 1 : 0;
    ++calls;
    i = (i + 1) % kVertices;
  }
  state.counters["undecided"] = calls == 0 ? 0.0 : static_cast<double>(undecided) / static_cast<double>(calls);
  ZYLIR3DPredicates2* releaser = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  for (auto* records : {&scene.records, &scene.partners}) {
    for (ZYLR3DLocalVertexDataForPredicates& lv : *records) {
      releaser->DeleteBarycentricCoordinates(&lv);
    }
  }
  delete releaser;
  delete object;
}

void KindArguments(benchmark::internal::Benchmark* b) {
  b->ArgName("kind");
  for (int kind : {kVF, kEE, kTTT, kCoplanar}) {
    b->Arg(kind);
  }
}

// kind: 0 VF (op 11), 1 EE (op 11), 2 TTT (op 15), 3 coplanar input edge (op 20).
BENCHMARK_TEMPLATE(BM_BarycentricKind, true)->Name("Kinds/Filter")->Apply(KindArguments);
BENCHMARK_TEMPLATE(BM_BarycentricKind, false)->Name("Kinds/Exact")->Apply(KindArguments);

}  // namespace
