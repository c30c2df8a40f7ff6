// The Stanford bunny (data/bunny.off) against a copy of itself shifted by 1e-9 of its bounding box's
// diagonal: every edge of either mesh that properly crosses a triangle of the other gives an EF/FE
// vertex, most of them nearly degenerate (the two surfaces nearly coincide). One pass does what a mesh
// intersection does with them, cold (cached data released between passes):
//   - operation 11 on every vertex (both records' blocks),
//   - operation 22 on every vertex (its 3D point rounded to doubles),
//   - the vertices of every edge sorted along it with operation 8,
// all through the filter, against CGAL's Epeck doing the same work: the intersection point of each edge
// with its triangle's plane constructed lazily, its coordinates converted with to_double, the points of
// every edge sorted by distance from its first end. The crossing pairs are found once, with operation 25
// (exact orientations), outside the timing. Counters: ns per vertex for each phase and in all, the shares
// of vertices and of comparisons the filter's exact object had to answer, and our time over CGAL's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_arena.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "vertex/barycentric_block.h"

#ifdef ZYLR3D_BENCH_WITH_CGAL
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>
#endif

namespace {

using Point = std::array<double, 3>;

struct Mesh {
  std::vector<Point> vertices;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::array<int, 2>> edges;  // each once, lower index first
};

bool ReadOff(const std::string& path, Mesh& mesh) {
  std::ifstream in(path);
  std::string magic;
  int vertices = 0;
  int faces = 0;
  int unused = 0;
  if (!(in >> magic >> vertices >> faces >> unused) || magic != "OFF") {
    return false;
  }
  mesh.vertices.resize(static_cast<size_t>(vertices));
  for (Point& p : mesh.vertices) {
    in >> p[0] >> p[1] >> p[2];
  }
  for (int f = 0; f < faces; ++f) {
    int count = 0;
    std::array<int, 3> t{};
    in >> count >> t[0] >> t[1] >> t[2];
    if (count != 3) {
      return false;
    }
    mesh.triangles.push_back(t);
  }
  std::map<std::pair<int, int>, int> seen;
  for (const std::array<int, 3>& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) {
      const int a = std::min(t[k], t[(k + 1) % 3]);
      const int b = std::max(t[k], t[(k + 1) % 3]);
      if (seen.emplace(std::make_pair(a, b), 0).second) {
        mesh.edges.push_back({a, b});
      }
    }
  }
  return static_cast<bool>(in);
}

// An edge of one mesh crossing a triangle of the other.
struct Crossing {
  const Mesh* edgeMesh;
  int edge;
  const Mesh* triangleMesh;
  int triangle;
  int group;  // the edge's index among all edges of both meshes
};

struct Scene {
  Mesh bunny;
  Mesh shifted;
  std::vector<Crossing> crossings;
  std::vector<std::vector<int>> byEdge;  // crossings of each edge that has any
  bool ok = false;
};

const Scene* g_scene = nullptr;

void EdgePoints(const Crossing& c, double* out) {
  const std::array<int, 2>& e = c.edgeMesh->edges[static_cast<size_t>(c.edge)];
  for (int i = 0; i < 2; ++i) {
    const Point& p = c.edgeMesh->vertices[static_cast<size_t>(e[i])];
    out[3 * i] = p[0];
    out[3 * i + 1] = p[1];
    out[3 * i + 2] = p[2];
  }
}

void TrianglePoints(const Crossing& c, double* out) {
  const std::array<int, 3>& t = c.triangleMesh->triangles[static_cast<size_t>(c.triangle)];
  for (int i = 0; i < 3; ++i) {
    const Point& p = c.triangleMesh->vertices[static_cast<size_t>(t[i])];
    out[3 * i] = p[0];
    out[3 * i + 1] = p[1];
    out[3 * i + 2] = p[2];
  }
}

// keys[0]: the crossing. EF: E0, E1, T0, T1, T2; FE: T0, T1, T2, E0, E1.
int Callback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  const Crossing& c = g_scene->crossings[keys[0]];
  if (vertexType == EF) {
    EdgePoints(c, out);
    if (!ownElementOnly) {
      TrianglePoints(c, out + 6);
    }
  } else {
    TrianglePoints(c, out);
    if (!ownElementOnly) {
      EdgePoints(c, out + 9);
    }
  }
  return 0;
}

bool BoxesOverlap(const Point& lo1, const Point& hi1, const Point& lo2, const Point& hi2) {
  for (int k = 0; k < 3; ++k) {
    if (hi1[k] < lo2[k] || hi2[k] < lo1[k]) {
      return false;
    }
  }
  return true;
}

// Edges of `edges` that properly cross triangles of `triangles`, by exact orientations: the edge's ends
// strictly on both sides of the triangle's plane, the triangle's corners strictly turning one way around
// the edge's line.
void FindCrossings(ZYLIR3DPredicates2& predicates, const Mesh& edges, const Mesh& triangles, int groupBase,
                   std::vector<Crossing>& out) {
  std::vector<std::pair<Point, Point>> boxes;
  for (const std::array<int, 3>& t : triangles.triangles) {
    Point lo = triangles.vertices[static_cast<size_t>(t[0])];
    Point hi = lo;
    for (int i = 1; i < 3; ++i) {
      const Point& p = triangles.vertices[static_cast<size_t>(t[i])];
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    }
    boxes.emplace_back(lo, hi);
  }
  for (size_t e = 0; e < edges.edges.size(); ++e) {
    const Point& p = edges.vertices[static_cast<size_t>(edges.edges[e][0])];
    const Point& q = edges.vertices[static_cast<size_t>(edges.edges[e][1])];
    Point lo;
    Point hi;
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(p[k], q[k]);
      hi[k] = std::max(p[k], q[k]);
    }
    for (size_t t = 0; t < triangles.triangles.size(); ++t) {
      if (!BoxesOverlap(lo, hi, boxes[t].first, boxes[t].second)) {
        continue;
      }
      const std::array<int, 3>& tri = triangles.triangles[t];
      const double* a = triangles.vertices[static_cast<size_t>(tri[0])].data();
      const double* b = triangles.vertices[static_cast<size_t>(tri[1])].data();
      const double* c = triangles.vertices[static_cast<size_t>(tri[2])].data();
      const int sp = predicates.SignOfOrientation3D(a, b, c, p.data());
      const int sq = predicates.SignOfOrientation3D(a, b, c, q.data());
      if (sp == 0 || sq == 0 || sp == sq) {
        continue;
      }
      const int s1 = predicates.SignOfOrientation3D(p.data(), q.data(), a, b);
      const int s2 = predicates.SignOfOrientation3D(p.data(), q.data(), b, c);
      const int s3 = predicates.SignOfOrientation3D(p.data(), q.data(), c, a);
      if (s1 == 0 || s1 != s2 || s2 != s3) {
        continue;
      }
      out.push_back({&edges, static_cast<int>(e), &triangles, static_cast<int>(t), groupBase + static_cast<int>(e)});
    }
  }
}

const Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = [] {
    auto s = std::make_unique<Scene>();
    if (!ReadOff(std::string(ZYLR3D_BENCH_DATA_DIR) + "/bunny.off", s->bunny)) {
      return s;
    }
    Point lo = s->bunny.vertices[0];
    Point hi = lo;
    for (const Point& p : s->bunny.vertices) {
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    }
    s->shifted = s->bunny;
    for (Point& p : s->shifted.vertices) {
      for (int k = 0; k < 3; ++k) {
        p[k] += 1e-9 * (hi[k] - lo[k]);
      }
    }
    ZYLR3DPredicates2FromIntervalCoordinates filter;
    FindCrossings(filter, s->bunny, s->shifted, 0, s->crossings);
    FindCrossings(filter, s->shifted, s->bunny, static_cast<int>(s->bunny.edges.size()), s->crossings);
    std::map<int, std::vector<int>> groups;
    for (size_t i = 0; i < s->crossings.size(); ++i) {
      groups[s->crossings[i].group].push_back(static_cast<int>(i));
    }
    for (auto& g : groups) {
      s->byEdge.push_back(g.second);
    }
    s->ok = !s->crossings.empty();
    return s;
  }();
  return *scene;
}

// The EF and FE records of every crossing.
struct Records {
  explicit Records(size_t count) : ef(count), fe(count) {
    for (size_t i = 0; i < count; ++i) {
      ef[i].VertexType = EF;
      ef[i].Position = OnIE0;
      fe[i].VertexType = FE;
      fe[i].Position = InIT;
      for (ZYLR3DLocalVertexDataForPredicates* lv : {&ef[i], &fe[i]}) {
        lv->GeometryCallback = &Callback;
        lv->SupportKeys[0] = i;
        lv->SupportKeys[1] = i;
      }
      ef[i].Twin = &fe[i];
      fe[i].Twin = &ef[i];
    }
  }
  std::vector<ZYLR3DLocalVertexDataForPredicates> ef;
  std::vector<ZYLR3DLocalVertexDataForPredicates> fe;
};

using Clock = std::chrono::steady_clock;

// One pass through the filter; the time of each phase added to `phases`.
void FilterPass(ZYLR3DPredicates2FromIntervalCoordinates& filter, Records& records, const Scene& scene,
                std::array<Clock::duration, 3>& phases, double* checksum) {
  const size_t n = scene.crossings.size();
  const auto t0 = Clock::now();
  for (size_t i = 0; i < n; ++i) {
    benchmark::DoNotOptimize(filter.ComputeBarycentricCoordinates(&records.ef[i], &records.fe[i]));
  }
  const auto t1 = Clock::now();
  double out[3] = {0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    filter.RoundToInitialCoordinatesType(&records.ef[i], out);
    *checksum += out[0];
  }
  const auto t2 = Clock::now();
  std::vector<ZYLR3DLocalVertexDataForPredicates*> order;
  for (const std::vector<int>& group : scene.byEdge) {
    order.clear();
    for (int i : group) {
      order.push_back(&records.ef[static_cast<size_t>(i)]);
    }
    std::sort(order.begin(), order.end(),
              [&](ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
                return filter.CompareLVOnEdge(a, b) < 0;
              });
    benchmark::DoNotOptimize(order.data());
  }
  const auto t3 = Clock::now();
  phases[0] += t1 - t0;
  phases[1] += t2 - t1;
  phases[2] += t3 - t2;
}

void Release(ZYLR3DPredicates2FromIntervalCoordinates& filter, Records& records) {
  for (size_t i = 0; i < records.ef.size(); ++i) {
    filter.DeleteBarycentricCoordinates(&records.ef[i]);
    filter.DeleteBarycentricCoordinates(&records.fe[i]);
  }
}

#ifdef ZYLR3D_BENCH_WITH_CGAL
using Epeck = CGAL::Exact_predicates_exact_constructions_kernel;

void CGALPass(const Scene& scene, std::array<Clock::duration, 3>& phases, double* checksum) {
  const size_t n = scene.crossings.size();
  const auto t0 = Clock::now();
  std::vector<Epeck::Point_3> points;
  std::vector<Epeck::Point_3> starts;
  points.reserve(n);
  starts.reserve(n);
  for (const Crossing& c : scene.crossings) {
    double e[6];
    double t[9];
    EdgePoints(c, e);
    TrianglePoints(c, t);
    const Epeck::Point_3 e0(e[0], e[1], e[2]);
    const Epeck::Point_3 e1(e[3], e[4], e[5]);
    const Epeck::Plane_3 plane(Epeck::Point_3(t[0], t[1], t[2]), Epeck::Point_3(t[3], t[4], t[5]),
                               Epeck::Point_3(t[6], t[7], t[8]));
    const auto crossing = CGAL::intersection(Epeck::Segment_3(e0, e1), plane);
    const Epeck::Point_3* p = crossing ? boost::get<Epeck::Point_3>(&*crossing) : nullptr;
    points.push_back(p != nullptr ? *p : e0);
    starts.push_back(e0);
  }
  const auto t1 = Clock::now();
  for (const Epeck::Point_3& p : points) {
    *checksum += CGAL::to_double(p.x()) + CGAL::to_double(p.y()) + CGAL::to_double(p.z());
  }
  const auto t2 = Clock::now();
  std::vector<int> order;
  for (const std::vector<int>& group : scene.byEdge) {
    order = group;
    const Epeck::Point_3& start = starts[static_cast<size_t>(group[0])];
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return CGAL::has_smaller_distance_to_point(start, points[static_cast<size_t>(a)], points[static_cast<size_t>(b)]);
    });
    benchmark::DoNotOptimize(order.data());
  }
  const auto t3 = Clock::now();
  phases[0] += t1 - t0;
  phases[1] += t2 - t1;
  phases[2] += t3 - t2;
}
#endif

double PerVertex(Clock::duration d, double vertices) {
  return std::chrono::duration<double, std::nano>(d).count() / vertices;
}

// The filter's pass and CGAL's, interleaved in one run.
void BM_BunnyShiftedCopy(benchmark::State& state) {
  const Scene& scene = TheScene();
  if (!scene.ok) {
    state.SkipWithError("data/bunny.off not read, or no crossing found");
    return;
  }
  g_scene = &scene;
  Records records(scene.crossings.size());
  ZYLBenchArena arena;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  filter.SetAllocator(&arena);
  std::array<Clock::duration, 3> ours{};
  [[maybe_unused]] std::array<Clock::duration, 3> theirs{};
  double checksum = 0.0;
  double exactVertices = 0.0;
  for (auto _ : state) {
    FilterPass(filter, records, scene, ours, &checksum);
    state.PauseTiming();
    // Vertices whose values the exact object had to compute (its pair exists).
    exactVertices = 0.0;
    for (const ZYLR3DLocalVertexDataForPredicates& lv : records.ef) {
      exactVertices += lv.BarycentricData != nullptr && lv.BarycentricData->RationalPair != nullptr ? 1.0 : 0.0;
    }
    Release(filter, records);
    state.ResumeTiming();
#ifdef ZYLR3D_BENCH_WITH_CGAL
    CGALPass(scene, theirs, &checksum);
#endif
  }
  benchmark::DoNotOptimize(checksum);
  const double vertices = static_cast<double>(state.iterations()) * static_cast<double>(scene.crossings.size());
  const double op11 = PerVertex(ours[0], vertices);
  const double op22 = PerVertex(ours[1], vertices);
  const double sort = PerVertex(ours[2], vertices);
  state.counters["vertices"] = static_cast<double>(scene.crossings.size());
  state.counters["edges"] = static_cast<double>(scene.byEdge.size());
  state.counters["op11_ns"] = op11;
  state.counters["op22_ns"] = op22;
  state.counters["sort_ns"] = sort;
  state.counters["filter_ns"] = op11 + op22 + sort;
  state.counters["exact_vertex_share"] = exactVertices / static_cast<double>(scene.crossings.size());
  state.counters["exact_order_share"] = static_cast<double>(filter.GetRationalCallCount()) /
                                        static_cast<double>(std::max(1u, filter.GetIntervalCallCount()));
  state.counters["error_flag"] = static_cast<double>(filter.GetErrorFlag() | filter.RationalPredicates->GetErrorFlag());
#ifdef ZYLR3D_BENCH_WITH_CGAL
  const double cgal = PerVertex(theirs[0] + theirs[1] + theirs[2], vertices);
  state.counters["cgal_construct_ns"] = PerVertex(theirs[0], vertices);
  state.counters["cgal_round_ns"] = PerVertex(theirs[1], vertices);
  state.counters["cgal_sort_ns"] = PerVertex(theirs[2], vertices);
  state.counters["cgal_ns"] = cgal;
  state.counters["filter_over_cgal"] = (op11 + op22 + sort) / cgal;
#endif
  Release(filter, records);
  g_scene = nullptr;
}
BENCHMARK(BM_BunnyShiftedCopy)->Unit(benchmark::kMillisecond);

}  // namespace
