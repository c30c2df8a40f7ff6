// The exact object's vertices, every kind: barycentric coordinates (operation 11; 15 and 20 reached
// through it), the rounded 3D point (operation 22) and the rounded local coordinates (operation 24), per
// vertex, on 1024 configurations of each kind:
//   random:  general position, the other mesh's element meeting the vertex's own up to rounding
//   grazing: nearly degenerate (a triangle nearly flat for VF, edges nearly parallel for EE, an edge a few
//            ulps off the triangle's plane for EF, nearly parallel planes for TTT)
// Records keep their blocks between iterations (allocation is paid once and not timed); each timed call
// recomputes (operation 11) or reads the stored values (operations 22 and 24).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "bench_arena.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

namespace {

// Every AddConfiguration call puts exactly one record in `main` and one in `rounded`, so a pass
// over either list handles this many vertices; the per-vertex counters rely on that.
constexpr int kConfigurations = 1024;

// `own` is a prefix of `all`: the coordinates of the record's own element come first, the other
// elements' follow.
struct Geometry {
  std::vector<double> all;
  std::vector<double> own;
};

// Every record's points; keys[0] indexes this table.
std::deque<Geometry> g_geometry;

// Fills `out` from the table and always reports success. The caller's buffer must hold the largest
// configuration: 27 doubles for TTT, which has three triangles of three points.
int Callback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  (void)vertexType;
  const Geometry& g = g_geometry[keys[0]];
  const std::vector<double>& points = ownElementOnly ? g.own : g.all;
  for (size_t i = 0; i < points.size(); ++i) {
    out[i] = points[i];
  }
  return 0;
}

using Point = std::vector<double>;

class Draw {
 public:
  explicit Draw(uint64_t seed) : rng_(seed) {}
  double Unit() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng_); }
  // Stays clear of 0 and 1, so interpolated points keep away from the ends of the edge they are
  // placed on.
  double Weight() { return std::uniform_real_distribution<double>(0.05, 0.95)(rng_); }
  // Braced initializers are evaluated left to right, so x, y and z take successive draws.
  Point Random() { return {Unit(), Unit(), Unit()}; }
  // a + w (b - a), rounded.
  Point Between(const Point& a, const Point& b, double w) {
    // Weights outside [0, 1] extrapolate, which callers use: w = 2 gives 2b - a, the reflection of
    // a through b, and w = -0.5 lies half a length before a.
    return {a[0] + w * (b[0] - a[0]), a[1] + w * (b[1] - a[1]), a[2] + w * (b[2] - a[2])};
  }
  // p moved by a few ulps in every coordinate.
  Point Nudge(Point p) {
    for (double& x : p) {
      const int n = std::uniform_int_distribution<int>(1, 4)(rng_);
      for (int i = 0; i < n; ++i) {
        // For a coordinate between -2 and 2 the target only chooses the direction. Each step
        // chooses again, so steps can cancel: two up and two down give back the starting value.
        x = std::nextafter(x, (rng_() & 1) != 0 ? 2.0 : -2.0);
      }
    }
    return p;
  }

 private:
  std::mt19937_64 rng_;
};

Point Concat(std::initializer_list<Point> parts) {
  Point r;
  for (const Point& p : parts) {
    r.insert(r.end(), p.begin(), p.end());
  }
  return r;
}

// The values are also benchmark arguments, indices into kNames and part of the seed. The
// registration loops run from kVE to kCoplanar, so these must stay first and last.
enum Kind { kVE, kVF, kEE, kEF, kTTT, kCoplanar };

const char* KindName(int kind) {
  static const char* const kNames[] = {"VE", "VF", "EE", "EF", "TTT", "CoplanarIE"};
  return kNames[kind];
}

// The records of one kind: `main` are the ones operation 11 is called on (the twin is found through
// Twin), `rounded` the ones operations 22 and 24 read.
struct Scene {
  // A deque, because its emplace_back leaves earlier elements in place: `main`, `rounded`, Twin
  // and a CoplanarIE record's SupportKeys[3] all hold addresses of records.
  std::deque<ZYLR3DLocalVertexDataForPredicates> records;
  std::vector<ZYLR3DLocalVertexDataForPredicates*> main;
  std::vector<ZYLR3DLocalVertexDataForPredicates*> rounded;

  // `ownCount` counts doubles, not points: 3 for a vertex, 6 for an edge, 9 for a triangle.
  ZYLR3DLocalVertexDataForPredicates* Add(int32_t type, int32_t position, Point all, size_t ownCount) {
    g_geometry.push_back({all, Point(all.begin(), all.begin() + static_cast<long>(ownCount))});
    records.emplace_back();
    ZYLR3DLocalVertexDataForPredicates* lv = &records.back();
    lv->VertexType = type;
    lv->Position = position;
    lv->GeometryCallback = &Callback;
    // Index of the geometry pushed above, which is what Callback looks up, so the push has to come
    // first.
    lv->SupportKeys[0] = g_geometry.size() - 1;
    lv->SupportKeys[1] = records.size();
    return lv;
  }
  static void Twins(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
    a->Twin = b;
    b->Twin = a;
  }
};

void AddConfiguration(Scene& s, Draw& d, int kind, bool grazing) {
  switch (kind) {
    case kVE: {
      const Point p0 = d.Random();
      const Point p1 = d.Random();
      const Point v = d.Between(p0, p1, d.Weight());
      ZYLR3DLocalVertexDataForPredicates* ev = s.Add(EV, OnIE0, Concat({p0, p1, v}), 6);
      ZYLR3DLocalVertexDataForPredicates* ve = s.Add(VE, OnIV0, v, 3);
      Scene::Twins(ev, ve);
      s.main.push_back(ev);
      s.rounded.push_back(ev);
      break;
    }
    case kVF: {
      const Point t0 = d.Random();
      const Point t1 = d.Random();
      // Grazing puts t2 within a few ulps of edge (t0, t1), leaving a sliver with almost no area.
      const Point t2 = grazing ? d.Nudge(d.Between(t0, t1, d.Weight())) : d.Random();
      // A convex combination of the corners: with both weights 0.5 it is t0/4 + t1/4 + t2/2,
      // inside the triangle up to rounding.
      const Point v = d.Between(d.Between(t0, t1, d.Weight()), t2, d.Weight());
      ZYLR3DLocalVertexDataForPredicates* fv = s.Add(FV, InIT, Concat({t0, t1, t2, v}), 9);
      ZYLR3DLocalVertexDataForPredicates* vf = s.Add(VF, OnIV0, v, 3);
      Scene::Twins(fv, vf);
      s.main.push_back(fv);
      s.rounded.push_back(fv);
      break;
    }
    case kEE: {
      const Point p0 = d.Random();
      const Point p1 = d.Random();
      const Point x = d.Between(p0, p1, d.Weight());
      const Point q0 = grazing ? d.Nudge(d.Between(p0, p1, -0.5)) : d.Random();
      // Reflects q0 through x, so the edges cross at the middle of the second one. In the grazing
      // case, with x at parameter 0.4 of (p0, p1), q0 is near -0.5 and q1 near 1.3: almost the
      // same line.
      const Point q1 = d.Between(q0, x, 2.0);
      ZYLR3DLocalVertexDataForPredicates* a = s.Add(EE, OnIE0, Concat({p0, p1, q0, q1}), 6);
      ZYLR3DLocalVertexDataForPredicates* b = s.Add(EE, OnIE0, Concat({q0, q1, p0, p1}), 6);
      Scene::Twins(a, b);
      s.main.push_back(a);
      s.rounded.push_back(a);
      break;
    }
    case kEF: {
      const Point t0 = d.Random();
      const Point t1 = d.Random();
      const Point t2 = d.Random();
      const Point x = d.Between(d.Between(t0, t1, d.Weight()), t2, d.Weight());
      Point dir = d.Random();
      if (grazing) {
        const double a = d.Unit();
        const double b = d.Unit();
        for (int k = 0; k < 3; ++k) {
          // A combination of two triangle edges, so the direction lies in the triangle's plane up
          // to rounding; the two ulps added to x below then tilt it slightly.
          dir[k] = a * (t1[k] - t0[k]) + b * (t2[k] - t0[k]);
        }
        dir[0] = std::nextafter(std::nextafter(dir[0], 2.0), 2.0);
      }
      const Point e0 = {x[0] + 0.5 * dir[0], x[1] + 0.5 * dir[1], x[2] + 0.5 * dir[2]};
      const Point e1 = {x[0] - 0.5 * dir[0], x[1] - 0.5 * dir[1], x[2] - 0.5 * dir[2]};
      ZYLR3DLocalVertexDataForPredicates* ef = s.Add(EF, OnIE0, Concat({e0, e1, t0, t1, t2}), 6);
      ZYLR3DLocalVertexDataForPredicates* fe = s.Add(FE, InIT, Concat({t0, t1, t2, e0, e1}), 9);
      Scene::Twins(ef, fe);
      s.main.push_back(ef);
      // Unlike the other twinned kinds, the rounding operations read the twin here, not the record
      // operation 11 is called on.
      s.rounded.push_back(fe);
      break;
    }
    case kTTT: {
      const Point x = d.Random();
      Point all;
      // Three triangles through x (up to rounding); grazing: the third nearly parallel to the second.
      Point second[3];
      for (int j = 0; j < 3; ++j) {
        const Point a = d.Random();
        const Point b = d.Random();
        // Works out to c = 3x - 1.5a - 0.5b, that is x = a/2 + b/6 + c/3. The weights are positive
        // and sum to 1, so x lies inside the triangle.
        Point c = d.Between(d.Between(x, a, -1.0), b, -0.5);
        Point tri[3] = {a, b, c};
        if (j == 1) {
          for (int i = 0; i < 3; ++i) {
            second[i] = tri[i];
          }
        }
        if (j == 2 && grazing) {
          for (int i = 0; i < 3; ++i) {
            tri[i] = d.Nudge(second[i]);
          }
        }
        all = Concat({all, tri[0], tri[1], tri[2]});
      }
      s.main.push_back(s.Add(TTT, InIT, all, 9));
      s.rounded.push_back(s.main.back());
      break;
    }
    default: {  // kCoplanar: an input edge (D, E) in the triangle, the nested EV record on it
      const Point a = d.Random();
      const Point b = d.Random();
      const Point c = d.Random();
      const Point dd = d.Between(d.Between(a, b, d.Weight()), c, d.Weight());
      const Point e = d.Between(d.Between(b, c, d.Weight()), a, d.Weight());
      const Point v = d.Between(dd, e, d.Weight());
      ZYLR3DLocalVertexDataForPredicates* nested = s.Add(EV, OnIE0, Concat({dd, e, v}), 6);
      ZYLR3DLocalVertexDataForPredicates* r = s.Add(CoplanarIE, InIT, Concat({a, b, c, dd, e}), 9);
      // Passes the nested record's address as an integer key. The nested record is in neither
      // list, but it is in `records`, so the cleanup reaches it.
      r->SupportKeys[3] = reinterpret_cast<uintptr_t>(nested);
      s.main.push_back(r);
      s.rounded.push_back(r);
      break;
    }
  }
}

struct Setup {
  // Each (kind, grazing) pair gets its own seed offset, e.g. 3 * 2 + 1 = 7 for grazing EF.
  Setup(int kind, bool grazing) {
    Draw d(20261222u + static_cast<uint64_t>(kind) * 2 + (grazing ? 1 : 0));
    // Indices restart at 0 and older records' keys lose their meaning, so only one Setup may be
    // alive at a time.
    g_geometry.clear();
    for (int i = 0; i < kConfigurations; ++i) {
      AddConfiguration(scene, d, kind, grazing);
    }
    exact.SetAllocator(&arena);
    // The untimed first pass allocates the blocks and stores the coordinates that BM_ExactRound
    // later reads without computing them.
    Pass();
  }
  ~Setup() {
    // Walks all records, not just `main`, so twins and nested records are released too. The
    // members still exist while this body runs.
    for (ZYLR3DLocalVertexDataForPredicates& lv : scene.records) {
      exact.DeleteBarycentricCoordinates(&lv);
    }
  }
  int32_t Pass() {
    int32_t failures = 0;
    for (ZYLR3DLocalVertexDataForPredicates* lv : scene.main) {
      failures += exact.ComputeBarycentricCoordinates(lv, nullptr) != 0 ? 1 : 0;
    }
    return failures;
  }
  // Declared first and so destroyed last, after the `exact` object that allocates from it.
  ZYLBenchArena arena;
  Scene scene;
  ZYLR3DPredicates2FromRationalCoordinates exact;
};

void BM_ExactVertex(benchmark::State& state) {
  Setup setup(static_cast<int>(state.range(0)), state.range(1) != 0);
  int32_t failures = 0;
  for (auto _ : state) {
    failures = setup.Pass();
    benchmark::DoNotOptimize(failures);
  }
  state.SetItemsProcessed(state.iterations() * kConfigurations);
  // An inverted rate is elapsed time over count, in seconds: 100 iterations taking 10.24 ms cover
  // 102400 vertices, giving 1e-7, printed as 100n.
  state.counters["ns_per_vertex"] = benchmark::Counter(static_cast<double>(state.iterations() * kConfigurations),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The count from the last pass only, not a sum over iterations.
  state.counters["failures_per_pass"] = failures;
  state.SetLabel(std::string(KindName(static_cast<int>(state.range(0)))) +
                 (state.range(1) != 0 ? " grazing" : " random"));
}

void BM_ExactRound(benchmark::State& state) {
  Setup setup(static_cast<int>(state.range(0)), state.range(1) != 0);
  const bool local = state.range(2) != 0;
  double out[3] = {0, 0, 0};
  for (auto _ : state) {
    for (ZYLR3DLocalVertexDataForPredicates* lv : setup.scene.rounded) {
      if (local) {
        setup.exact.GetApproximateLocalCoordinates(lv, out, true);
      } else {
        setup.exact.RoundToInitialCoordinatesType(lv, out);
      }
      benchmark::DoNotOptimize(out[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kConfigurations);
  state.counters["ns_per_vertex"] = benchmark::Counter(static_cast<double>(state.iterations() * kConfigurations),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(std::string(local ? "op 24 " : "op 22 ") + KindName(static_cast<int>(state.range(0))) +
                 (state.range(1) != 0 ? " grazing" : " random"));
}

void Kinds(benchmark::internal::Benchmark* b) {
  for (int kind = kVE; kind <= kCoplanar; ++kind) {
    for (int grazing = 0; grazing < 2; ++grazing) {
      if (grazing != 0 && (kind == kVE || kind == kCoplanar)) {
        continue;  // no nearly degenerate variant of these
      }
      b->Args({kind, grazing});
    }
  }
}

// Grazing is run for EF alone. The argument order (kind, grazing, local) must match the
// state.range indices in BM_ExactRound and the ArgNames below.
void KindsRounded(benchmark::internal::Benchmark* b) {
  for (int local = 0; local < 2; ++local) {
    for (int kind = kVE; kind <= kCoplanar; ++kind) {
      b->Args({kind, 0, local});
    }
    b->Args({kEF, 1, local});
  }
}

BENCHMARK(BM_ExactVertex)->ArgNames({"kind", "grazing"})->Apply(Kinds);
BENCHMARK(BM_ExactRound)->ArgNames({"kind", "grazing", "local"})->Apply(KindsRounded);

}  // namespace
