// The exact object's higher operations on real intersection vertices: orientation of local edges (12),
// local edges around a local vertex (13), lexicographic order (14), above (16), sense of rotation (17)
// and faces around a built (18) or an initial edge (19). Each runs twice in one binary: the exact
// object as built now ("Exact"), and the reference evaluation on GMP rationals it replaced
// ("Reference", tests/support/reference_exact_higher.h). Local vertices are FE records of edges
// piercing one triangle (inside it) and EF records of its edges piercing other triangles (on its
// edges), their exact pairs computed once outside the timed loops; "near" inputs are built a rounding
// away from a degenerate configuration (three local vertices on a line, a built edge in the faces'
// planes). Where CGAL's Epeck has the same predicate on the same constructed points (op 12: sign of
// the cross product of two differences of intersection points about the triangle's normal; op 17: the
// mixed product of two normals and the difference of two intersection points) it runs on the same
// inputs, its points constructed once outside the timed loop as our exact pairs are.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "bench_arena.h"
#include "frame/rational_predicates.h"
#include "platform/exact_number.h"
#include "public/ZYLR3DDiagnostics.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "rational/local_coords.h"
#include "support/reference_exact_higher.h"

#ifdef ZYLR3D_BENCH_WITH_CGAL
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>
#endif

namespace {

// The triangle whose local vertices are ordered: T0, T1, T2.
constexpr double kTriangle[9] = {0.1370526, 0.2191114, 0.0513337, 1.0693317, 0.3322819,
                                 0.4137705, 0.2713002, 0.9509132, 0.7336210};

// Edge E0, E1 and triangle T0, T1, T2 of one EF / FE pair of records.
struct Piercing {
  double e[6];
  double t[9];
};

std::deque<Piercing> g_piercings;

// keys[0]: the piercing; the record's type says which element comes first (as the EF helper asks).
int PiercingCallback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  const Piercing& p = g_piercings[keys[0]];
  const bool edgeFirst = vertexType == EF;
  const double* first = edgeFirst ? p.e : p.t;
  const int firstCount = edgeFirst ? 6 : 9;
  for (int i = 0; i < firstCount; ++i) {
    out[i] = first[i];
  }
  if (!ownElementOnly) {
    const double* second = edgeFirst ? p.t : p.e;
    for (int i = 0; i < 15 - firstCount; ++i) {
      out[firstCount + i] = second[i];
    }
  }
  return 0;
}

void Ignore(const char*, void*) {}

// Local vertices of kTriangle that are intersection vertices, with their exact pairs.
class PiercingScene {
 public:
  PiercingScene() : rng_(20261222u) {
    exact_.SetAllocator(&arena_);
    ZYLR3DSetDiagnosticSink(&Ignore, nullptr);
  }
  ~PiercingScene() {
    for (ZYLR3DLocalVertexDataForPredicates& r : records_) {
      exact_.DeleteBarycentricCoordinates(&r);
    }
    ZYLR3DSetDiagnosticSink(nullptr, nullptr);
  }
  PiercingScene(const PiercingScene&) = delete;
  PiercingScene& operator=(const PiercingScene&) = delete;

  ZYLR3DPredicates2FromRationalCoordinates& Exact() { return exact_; }
  std::mt19937_64& Rng() { return rng_; }

  // An FE record inside the triangle at about the point of weights (w0, w1, 1 - w0 - w1): an edge of
  // random direction through that point pierces it.
  ZYLR3DLocalVertexDataForPredicates* Inside(double w0, double w1) {
    Piercing p;
    for (int i = 0; i < 9; ++i) {
      p.t[i] = kTriangle[i];
    }
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int k = 0; k < 3; ++k) {
      const double x = w0 * kTriangle[k] + w1 * kTriangle[3 + k] + (1.0 - w0 - w1) * kTriangle[6 + k];
      const double d = unit(rng_) + (k == 2 ? 2.0 : 0.0);  // never parallel to the triangle
      p.e[k] = x + 0.5 * d;
      p.e[3 + k] = x - 0.5 * d;
    }
    return Add(p, FE, InIT);
  }
  // An EF record on the triangle's edge k (from T_{k+1} to T_{k+2}), at about weight w of T_{k+1}: the
  // edge pierces a random triangle through that point.
  ZYLR3DLocalVertexDataForPredicates* OnEdge(int k, double w) {
    Piercing p;
    const double* a = kTriangle + 3 * ((k + 1) % 3);
    const double* b = kTriangle + 3 * ((k + 2) % 3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 3; ++i) {
      p.e[i] = a[i];
      p.e[3 + i] = b[i];
      const double x = w * a[i] + (1.0 - w) * b[i];
      p.t[i] = x + unit(rng_);
      p.t[3 + i] = x + unit(rng_);
      p.t[6 + i] = 3.0 * x - p.t[i] - p.t[3 + i] + 1e-3 * unit(rng_);
    }
    return Add(p, EF, OnIE0 + k);
  }
  ZYLR3DLocalVertexDataForPredicates* Corner(int32_t position) {
    records_.emplace_back();
    records_.back().Position = position;
    return &records_.back();
  }
  // Any kind: inside (most), on an edge, or a corner.
  ZYLR3DLocalVertexDataForPredicates* Any() {
    std::uniform_real_distribution<double> weight(0.02, 0.96);
    const int kind = static_cast<int>(rng_() % 12);
    if (kind < 8) {
      double w0;
      double w1;
      do {
        w0 = weight(rng_);
        w1 = weight(rng_);
      } while (w0 + w1 >= 0.98);
      return Inside(w0, w1);
    }
    if (kind < 11) {
      return OnEdge(kind - 8, weight(rng_));
    }
    return Corner(static_cast<int32_t>(rng_() % 3));
  }
  // The exact local coordinates (the exact pair's values) of a record made here.
  void LocalCoords(ZYLR3DLocalVertexDataForPredicates* lv, ZYLCldFloatFieldExtension* u, ZYLCldFloatFieldExtension* v) {
    GetRationalLocalCoords(exact_, lv, u, v);
  }
  // The piercing behind a record made by Inside or OnEdge.
  static const Piercing& PiercingOf(const ZYLR3DLocalVertexDataForPredicates* lv) {
    return g_piercings[lv->SupportKeys[0]];
  }

 private:
  ZYLR3DLocalVertexDataForPredicates* Add(const Piercing& p, int32_t type, int32_t position) {
    g_piercings.push_back(p);
    const uint64_t key = g_piercings.size() - 1;
    records_.emplace_back();
    ZYLR3DLocalVertexDataForPredicates* lv = &records_.back();
    records_.emplace_back();
    ZYLR3DLocalVertexDataForPredicates* twin = &records_.back();
    lv->VertexType = type;
    lv->Position = position;
    lv->GeometryCallback = &PiercingCallback;
    lv->SupportKeys[0] = key;
    lv->Twin = twin;
    twin->VertexType = type == FE ? EF : FE;
    twin->Position = InIT;
    twin->GeometryCallback = &PiercingCallback;
    twin->SupportKeys[0] = key;
    twin->Twin = lv;
    exact_.ComputeBarycentricCoordinates(lv, nullptr);
    return lv;
  }

  ZYLBenchArena arena_;
  ZYLR3DPredicates2FromRationalCoordinates exact_;
  std::deque<ZYLR3DLocalVertexDataForPredicates> records_;
  std::mt19937_64 rng_;
};

using E = ZYLCldFloatFieldExtension;

int SignOfCross(const E& au, const E& av, const E& bu, const E& bv) { return (au * bv - av * bu).Sign(); }

constexpr int kCases = 512;

// Quadruples for operation 12: random, or d placed a rounding away from c + l (b - a).
struct Quadruple {
  ZYLR3DLocalVertexDataForPredicates* lv[4];
};

std::vector<Quadruple> MakeQuadruples(PiercingScene& scene, bool near) {
  std::vector<Quadruple> out;
  std::uniform_real_distribution<double> weight(0.1, 0.8);
  std::uniform_real_distribution<double> along(-0.5, 0.5);
  while (out.size() < kCases) {
    Quadruple q;
    if (!near) {
      for (auto*& lv : q.lv) {
        lv = scene.Any();
      }
      out.push_back(q);
      continue;
    }
    double w[4][2];
    for (int i = 0; i < 3; ++i) {
      w[i][0] = weight(scene.Rng()) * 0.5;
      w[i][1] = weight(scene.Rng()) * 0.5;
    }
    const double l = along(scene.Rng());
    w[3][0] = w[2][0] + l * (w[1][0] - w[0][0]);
    w[3][1] = w[2][1] + l * (w[1][1] - w[0][1]);
    if (w[3][0] <= 0.01 || w[3][1] <= 0.01 || w[3][0] + w[3][1] >= 0.99) {
      continue;
    }
    for (int i = 0; i < 4; ++i) {
      q.lv[i] = scene.Inside(w[i][0], w[i][1]);
    }
    out.push_back(q);
  }
  return out;
}

// Triples for operation 13: random, or c a rounding away from the ray a -> b.
struct Triple {
  ZYLR3DLocalVertexDataForPredicates* lv[3];
};

std::vector<Triple> MakeTriples(PiercingScene& scene, bool near) {
  std::vector<Triple> out;
  std::uniform_real_distribution<double> weight(0.05, 0.45);
  std::uniform_real_distribution<double> along(0.2, 1.5);
  while (out.size() < kCases) {
    Triple t;
    if (!near) {
      for (auto*& lv : t.lv) {
        lv = scene.Any();
      }
      out.push_back(t);
      continue;
    }
    double w[3][2];
    for (int i = 0; i < 2; ++i) {
      w[i][0] = weight(scene.Rng());
      w[i][1] = weight(scene.Rng());
    }
    const double l = along(scene.Rng());
    w[2][0] = w[0][0] + l * (w[1][0] - w[0][0]);
    w[2][1] = w[0][1] + l * (w[1][1] - w[0][1]);
    if (w[2][0] <= 0.01 || w[2][1] <= 0.01 || w[2][0] + w[2][1] >= 0.99) {
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      t.lv[i] = scene.Inside(w[i][0], w[i][1]);
    }
    out.push_back(t);
  }
  return out;
}

// Pairs of local edges for operation 16 that do not meet: random inner edges, or b's ends a rounding
// away from a's line, both exactly on one side of it.
std::vector<Quadruple> MakeEdgePairs(PiercingScene& scene, bool near) {
  std::vector<Quadruple> out;
  std::uniform_real_distribution<double> weight(0.05, 0.45);
  std::uniform_real_distribution<double> along(-0.3, 1.3);
  while (out.size() < kCases) {
    double w[4][2];
    for (int i = 0; i < 4; ++i) {
      w[i][0] = weight(scene.Rng());
      w[i][1] = weight(scene.Rng());
    }
    if (near) {
      for (int i = 2; i < 4; ++i) {
        const double l = along(scene.Rng());
        w[i][0] = w[0][0] + l * (w[1][0] - w[0][0]);
        w[i][1] = w[0][1] + l * (w[1][1] - w[0][1]);
      }
    }
    bool inside = true;
    for (const auto& p : w) {
      inside = inside && p[0] > 0.01 && p[1] > 0.01 && p[0] + p[1] < 0.99;
    }
    if (!inside) {
      continue;
    }
    Quadruple q;
    for (int i = 0; i < 4; ++i) {
      q.lv[i] = scene.Inside(w[i][0], w[i][1]);
    }
    // Exact sides of b's ends against a's line, and of a's ends against b's line: the edges do not
    // meet when the ends of one are strictly on one side of the other's line.
    E u[4];
    E v[4];
    for (int i = 0; i < 4; ++i) {
      scene.LocalCoords(q.lv[i], &u[i], &v[i]);
    }
    const int s2 = SignOfCross(u[1] - u[0], v[1] - v[0], u[2] - u[0], v[2] - v[0]);
    const int s3 = SignOfCross(u[1] - u[0], v[1] - v[0], u[3] - u[0], v[3] - v[0]);
    const int s0 = SignOfCross(u[3] - u[2], v[3] - v[2], u[0] - u[2], v[0] - v[2]);
    const int s1 = SignOfCross(u[3] - u[2], v[3] - v[2], u[1] - u[2], v[1] - v[2]);
    if ((s2 != 0 && s2 == s3) || (s0 != 0 && s0 == s1)) {
      out.push_back(q);
    }
  }
  return out;
}

template <class Call>
void RunCases(benchmark::State& state, size_t count, Call call) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(i));
    i = i + 1 == count ? 0 : i + 1;
  }
}

// Operation 12.
void BM_Higher_Orientation(benchmark::State& state) {
  PiercingScene scene;
  const std::vector<Quadruple> cases = MakeQuadruples(scene, state.range(1) != 0);
  ZYLR3DPredicates2FromRationalCoordinates& exact = scene.Exact();
  if (state.range(0) != 0) {
    RunCases(state, cases.size(), [&](size_t i) {
      const Quadruple& q = cases[i];
      return reference::SignOfOrientationOfLVs(exact, q.lv[0], q.lv[1], q.lv[2], q.lv[3]);
    });
  } else {
    RunCases(state, cases.size(), [&](size_t i) {
      const Quadruple& q = cases[i];
      return exact.SignOfOrientationOfLVs(q.lv[0], q.lv[1], q.lv[2], q.lv[3]);
    });
  }
}
BENCHMARK(BM_Higher_Orientation)->ArgNames({"reference", "near"})->ArgsProduct({{0, 1}, {0, 1}});

// Operation 13.
void BM_Higher_AroundVertex(benchmark::State& state) {
  PiercingScene scene;
  const std::vector<Triple> cases = MakeTriples(scene, state.range(1) != 0);
  ZYLR3DPredicates2FromRationalCoordinates& exact = scene.Exact();
  if (state.range(0) != 0) {
    RunCases(state, cases.size(), [&](size_t i) {
      const Triple& t = cases[i];
      return reference::CompareLEAroundLVonIT(exact, t.lv[0], t.lv[1], t.lv[2]);
    });
  } else {
    RunCases(state, cases.size(), [&](size_t i) {
      const Triple& t = cases[i];
      return exact.CompareLEAroundLVonIT(t.lv[0], t.lv[1], t.lv[2]);
    });
  }
}
BENCHMARK(BM_Higher_AroundVertex)->ArgNames({"reference", "near"})->ArgsProduct({{0, 1}, {0, 1}});

// Operation 14.
void BM_Higher_Lexicographic(benchmark::State& state) {
  PiercingScene scene;
  const std::vector<Quadruple> cases = MakeQuadruples(scene, false);
  ZYLR3DPredicates2FromRationalCoordinates& exact = scene.Exact();
  if (state.range(0) != 0) {
    RunCases(state, cases.size(), [&](size_t i) {
      return reference::GiveLexicographicOrderInTriangle(exact, cases[i].lv[0], cases[i].lv[1]);
    });
  } else {
    RunCases(state, cases.size(),
             [&](size_t i) { return exact.GiveLexicographicOrderInTriangle(cases[i].lv[0], cases[i].lv[1]); });
  }
}
BENCHMARK(BM_Higher_Lexicographic)->ArgName("reference")->Arg(0)->Arg(1);

// Operation 16.
void BM_Higher_Above(benchmark::State& state) {
  PiercingScene scene;
  const std::vector<Quadruple> cases = MakeEdgePairs(scene, state.range(1) != 0);
  ZYLR3DPredicates2FromRationalCoordinates& exact = scene.Exact();
  if (state.range(0) != 0) {
    RunCases(state, cases.size(), [&](size_t i) {
      const Quadruple& q = cases[i];
      return reference::IsAbove(exact, q.lv[0], q.lv[1], q.lv[2], q.lv[3]);
    });
  } else {
    RunCases(state, cases.size(), [&](size_t i) {
      const Quadruple& q = cases[i];
      return exact.IsAbove(q.lv[0], q.lv[1], q.lv[2], q.lv[3]);
    });
  }
}
BENCHMARK(BM_Higher_Above)->ArgNames({"reference", "near"})->ArgsProduct({{0, 1}, {0, 1}});

// Faces around a built edge between two FE vertices of the scene: triangles through the rounded ends
// and a random apex, or ("near") an apex a rounding away from the plane of the first face.
struct BuiltEdgeCase {
  ZYLR3DLocalVertexDataForPredicates* start;
  ZYLR3DLocalVertexDataForPredicates* end;
  double t1[9];
  double t2[9];
};

std::vector<BuiltEdgeCase> MakeBuiltEdges(PiercingScene& scene, bool near) {
  std::vector<BuiltEdgeCase> out;
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> weight(0.05, 0.45);
  while (out.size() < kCases) {
    BuiltEdgeCase c;
    c.start = scene.Inside(weight(scene.Rng()), weight(scene.Rng()));
    c.end = scene.Inside(weight(scene.Rng()), weight(scene.Rng()));
    double s[3];
    double e[3];
    scene.Exact().RoundToInitialCoordinatesType(c.start, s);
    scene.Exact().RoundToInitialCoordinatesType(c.end, e);
    double apex1[3];
    double apex2[3];
    const double l = unit(scene.Rng());
    for (int k = 0; k < 3; ++k) {
      apex1[k] = s[k] + unit(scene.Rng());
      apex2[k] = near ? apex1[k] + l * (e[k] - s[k]) : s[k] + unit(scene.Rng());
    }
    for (int k = 0; k < 3; ++k) {
      c.t1[k] = s[k];
      c.t1[3 + k] = e[k];
      c.t1[6 + k] = apex1[k];
      c.t2[k] = s[k];
      c.t2[3 + k] = e[k];
      c.t2[6 + k] = apex2[k];
    }
    out.push_back(c);
  }
  return out;
}

// Operation 17.
void BM_Higher_Rotation(benchmark::State& state) {
  PiercingScene scene;
  const std::vector<BuiltEdgeCase> cases = MakeBuiltEdges(scene, state.range(1) != 0);
  ZYLR3DPredicates2FromRationalCoordinates& exact = scene.Exact();
  if (state.range(0) != 0) {
    RunCases(state, cases.size(), [&](size_t i) {
      const BuiltEdgeCase& c = cases[i];
      return reference::SignOfRotationOfFaceAroundEdgeBuiltEdge(exact, c.start, c.end, c.t1, c.t2);
    });
  } else {
    RunCases(state, cases.size(), [&](size_t i) {
      const BuiltEdgeCase& c = cases[i];
      return exact.SignOfRotationOfFaceAroundEdgeBuiltEdge(c.start, c.end, c.t1, c.t2);
    });
  }
}
BENCHMARK(BM_Higher_Rotation)->ArgNames({"reference", "near"})->ArgsProduct({{0, 1}, {0, 1}});

// Operation 18, each call with direction 0 (the exact object chooses the axis).
void BM_Higher_BuiltEdge(benchmark::State& state) {
  PiercingScene scene;
  const std::vector<BuiltEdgeCase> cases = MakeBuiltEdges(scene, state.range(1) != 0);
  ZYLR3DPredicates2FromRationalCoordinates& exact = scene.Exact();
  if (state.range(0) != 0) {
    RunCases(state, cases.size(), [&](size_t i) {
      const BuiltEdgeCase& c = cases[i];
      uint32_t direction = 0;
      return reference::CompareFaceAroundEdgeBuiltEdge(exact, c.start, c.end, c.t1, c.t2, 1, -1, &direction);
    });
  } else {
    RunCases(state, cases.size(), [&](size_t i) {
      const BuiltEdgeCase& c = cases[i];
      uint32_t direction = 0;
      return exact.CompareFaceAroundEdgeBuiltEdge(c.start, c.end, c.t1, c.t2, 1, -1, &direction);
    });
  }
}
BENCHMARK(BM_Higher_BuiltEdge)->ArgNames({"reference", "near"})->ArgsProduct({{0, 1}, {0, 1}});

// Operation 19 on random doubles: an edge in [-1, 1]^3 and faces through it, or ("near") a second face a
// rounding away from the first one's plane.
struct InitEdgeCase {
  ZYLR3DInitEdgeDataForPredicates edge;
  double t1[9];
  double t2[9];
};

std::vector<InitEdgeCase> MakeInitEdges(bool near) {
  std::mt19937_64 rng(20261223u);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<InitEdgeCase> out(kCases);
  for (InitEdgeCase& c : out) {
    const double l = unit(rng);
    for (int k = 0; k < 3; ++k) {
      c.edge.Start[k] = unit(rng);
      c.edge.End[k] = unit(rng);
      const double apex1 = unit(rng);
      const double apex2 = near ? apex1 + l * (c.edge.End[k] - c.edge.Start[k]) : unit(rng);
      c.t1[k] = c.edge.Start[k];
      c.t1[3 + k] = c.edge.End[k];
      c.t1[6 + k] = apex1;
      c.t2[k] = c.edge.Start[k];
      c.t2[3 + k] = c.edge.End[k];
      c.t2[6 + k] = apex2;
    }
    c.edge.Direction = 0;
  }
  return out;
}

void BM_Higher_InitEdge(benchmark::State& state) {
  std::vector<InitEdgeCase> cases = MakeInitEdges(state.range(1) != 0);
  ZYLR3DPredicates2FromRationalCoordinates exact;
  if (state.range(0) != 0) {
    RunCases(state, cases.size(), [&](size_t i) {
      InitEdgeCase& c = cases[i];
      uint32_t direction = 0;
      return reference::CompareFaceAroundEdgeInitEdge(exact, &c.edge, c.t1, c.t2, 1, -1, &direction);
    });
  } else {
    RunCases(state, cases.size(), [&](size_t i) {
      InitEdgeCase& c = cases[i];
      uint32_t direction = 0;
      return exact.CompareFaceAroundEdgeInitEdge(&c.edge, c.t1, c.t2, 1, -1, &direction);
    });
  }
}
BENCHMARK(BM_Higher_InitEdge)->ArgNames({"reference", "near"})->ArgsProduct({{0, 1}, {0, 1}});

#ifdef ZYLR3D_BENCH_WITH_CGAL
using Epeck = CGAL::Exact_predicates_exact_constructions_kernel;

Epeck::Point_3 EpeckPoint(const double* p) { return Epeck::Point_3(p[0], p[1], p[2]); }

// The intersection point of a piercing, constructed lazily.
Epeck::Point_3 EpeckPiercingPoint(const Piercing& p) {
  const Epeck::Segment_3 s(EpeckPoint(p.e), EpeckPoint(p.e + 3));
  const Epeck::Triangle_3 t(EpeckPoint(p.t), EpeckPoint(p.t + 3), EpeckPoint(p.t + 6));
  const auto result = CGAL::intersection(s, t);
  if (result) {
    if (const Epeck::Point_3* point = boost::get<Epeck::Point_3>(&*result)) {
      return *point;
    }
  }
  return EpeckPoint(p.e);
}

// Operation 12's sign on the same vertices: (B - A) x (D - C) against the triangle's normal, on the
// intersection points constructed once (as the exact object's pairs are computed once).
void BM_Higher_OrientationEpeck(benchmark::State& state) {
  PiercingScene scene;
  const std::vector<Quadruple> cases = MakeQuadruples(scene, state.range(0) != 0);
  const Epeck::Vector_3 normal = CGAL::cross_product(EpeckPoint(kTriangle + 3) - EpeckPoint(kTriangle),
                                                     EpeckPoint(kTriangle + 6) - EpeckPoint(kTriangle));
  std::vector<std::array<Epeck::Point_3, 4>> points(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    for (int j = 0; j < 4; ++j) {
      points[i][j] = EpeckPiercingPoint(PiercingScene::PiercingOf(cases[i].lv[j]));
    }
  }
  RunCases(state, cases.size(), [&](size_t i) {
    const std::array<Epeck::Point_3, 4>& p = points[i];
    return CGAL::sign(CGAL::scalar_product(CGAL::cross_product(p[1] - p[0], p[3] - p[2]), normal));
  });
}
BENCHMARK(BM_Higher_OrientationEpeck)->ArgName("near")->Arg(0)->Arg(1);

// Operation 17's sign on the same inputs: (N1 x N2) . (P2 - P1) with the two ends constructed once as
// intersection points and the normals from the rounded edge vectors in each call.
Epeck::Vector_3 EpeckRoundedNormal(const double* t) {
  const Epeck::Vector_3 a(t[3] - t[0], t[4] - t[1], t[5] - t[2]);
  const Epeck::Vector_3 b(t[6] - t[0], t[7] - t[1], t[8] - t[2]);
  return CGAL::cross_product(a, b);
}

void BM_Higher_RotationEpeck(benchmark::State& state) {
  PiercingScene scene;
  const std::vector<BuiltEdgeCase> cases = MakeBuiltEdges(scene, state.range(0) != 0);
  std::vector<std::array<Epeck::Point_3, 2>> ends(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    ends[i][0] = EpeckPiercingPoint(PiercingScene::PiercingOf(cases[i].start));
    ends[i][1] = EpeckPiercingPoint(PiercingScene::PiercingOf(cases[i].end));
  }
  RunCases(state, cases.size(), [&](size_t i) {
    const BuiltEdgeCase& c = cases[i];
    return CGAL::sign(CGAL::scalar_product(CGAL::cross_product(EpeckRoundedNormal(c.t1), EpeckRoundedNormal(c.t2)),
                                           ends[i][1] - ends[i][0]));
  });
}
BENCHMARK(BM_Higher_RotationEpeck)->ArgName("near")->Arg(0)->Arg(1);
#endif

}  // namespace
