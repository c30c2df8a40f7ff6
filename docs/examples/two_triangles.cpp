// Worked example of the guide: the vertices where a triangle T of mesh A meets the triangles U and W of
// mesh B, described as local vertex records, placed, rounded, and ordered along the edge of T that
// carries two of them. Uses only the public headers; returns 0 when every result is the expected one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "ZYLR3DDiagnostics.h"
#include "ZYLR3DPredicates2Imp2Inter.h"
#include "arena.h"

namespace {

int g_failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++g_failures;
  }
}

// [guide:meshes]
struct Mesh {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> triangles;  // indices into points, counter-clockwise seen from outside
};

// Mesh A: one triangle T in the plane z = 0. Mesh B: U in the plane y = 1, and W, its neighbour across
// the edge (1, 2).
const Mesh kMeshA = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1, 2}}};
const Mesh kMeshB = {{{1, 1, -1}, {1, 1, 3}, {9, 1, 1}, {1, 3, -2.5}}, {{0, 1, 2}, {2, 1, 3}}};
// [/guide:meshes]

// [guide:callback]
// A vertex, edge or triangle of a mesh as the callback hands it out: its points, x, y, z each, in the
// order that the records' positions assume. A support key is the address of an Element, so equal keys
// mean the same element.
struct Element {
  int count = 0;  // 1, 2 or 3 points
  double points[9] = {};
};

uint64_t KeyOf(const Element& element) { return reinterpret_cast<uintptr_t>(&element); }

const Element& ElementOf(uint64_t key) { return *reinterpret_cast<const Element*>(static_cast<uintptr_t>(key)); }

// The own element (key 0) first; when all defining elements are asked for, then the other mesh's
// element (key 1) and, for a TTT vertex, the third triangle (key 2).
int WritePoints(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  int n = 0;
  const auto append = [&](uint64_t key) {
    const Element& element = ElementOf(key);
    for (int i = 0; i < 3 * element.count; ++i) {
      out[n++] = element.points[i];
    }
  };
  append(keys[0]);
  if (!ownElementOnly) {
    append(keys[1]);
    if (vertexType == TTT) {
      append(keys[2]);
    }
  }
  return 0;
}
// [/guide:callback]

// The elements of one mesh, made on first use. Every edge is listed once, from its smaller to its larger
// vertex index, whichever triangle it is seen from.
class MeshElements {
 public:
  explicit MeshElements(const Mesh& mesh) : mesh_(mesh) {}

  const Element& Edge(int a, int b) {
    Element& element = edges_[{a, b}];
    if (element.count == 0) {
      Fill(element, {a, b});
    }
    return element;
  }

  const Element& Triangle(int t) {
    Element& element = triangles_[t];
    if (element.count == 0) {
      const std::array<int, 3>& tri = mesh_.triangles[t];
      Fill(element, {tri[0], tri[1], tri[2]});
    }
    return element;
  }

 private:
  void Fill(Element& element, std::initializer_list<int> vertices) {
    for (int v : vertices) {
      for (int k = 0; k < 3; ++k) {
        element.points[3 * element.count + k] = mesh_.points[v][k];
      }
      ++element.count;
    }
  }

  const Mesh& mesh_;
  std::map<std::pair<int, int>, Element> edges_;  // map nodes never move: the keys stay valid
  std::map<int, Element> triangles_;
};

// [guide:edge-position]
// Position, in triangle `tri`, of a vertex on the mesh edge (a, b) listed from a to b. Triangle edge k
// joins the triangle's vertices k+1 and k+2 (mod 3): OnIEk when a is vertex k+1, OnIEkOpposite when a is
// vertex k+2. Either way t weights a, so every record on this edge measures the same t.
int32_t EdgePosition(const std::array<int, 3>& tri, int a, int b) {
  for (int k = 0; k < 3; ++k) {
    const int first = tri[(k + 1) % 3];
    const int second = tri[(k + 2) % 3];
    if (first == a && second == b) {
      return OnIE0 + k;
    }
    if (first == b && second == a) {
      return OnIE0Opposite + k;
    }
  }
  return PositionUndefined;
}
// [/guide:edge-position]

// [guide:pierces]
// Whether the edge (p, q) crosses the triangle (a, b, c) at one point inside it: p and q strictly on
// opposite sides of the triangle's plane, and the edge's line passing each of the triangle's edges on
// the same side. The signs are exact. A zero sign means a contact of another kind (a vertex on the plane,
// an edge through an edge...), which this example does not meet.
bool Pierces(ZYLIR3DPredicates2& predicates, const double* p, const double* q, const double* a, const double* b,
             const double* c) {
  const int32_t sideP = predicates.SignOfOrientation3D(a, b, c, p);
  const int32_t sideQ = predicates.SignOfOrientation3D(a, b, c, q);
  if (sideP == 0 || sideQ == 0 || sideP == sideQ) {
    return false;
  }
  const int32_t s0 = predicates.SignOfOrientation3D(p, q, a, b);
  const int32_t s1 = predicates.SignOfOrientation3D(p, q, b, c);
  const int32_t s2 = predicates.SignOfOrientation3D(p, q, c, a);
  return s0 != 0 && s0 == s1 && s1 == s2;
}
// [/guide:pierces]

// A local vertex record and the triangle it lies in.
struct LocalVertex {
  ZYLR3DLocalVertexDataForPredicates record;
  int mesh = 0;
  int triangle = 0;
};

bool Near(const double* point, double x, double y, double z) {
  return std::fabs(point[0] - x) < 1e-12 && std::fabs(point[1] - y) < 1e-12 && std::fabs(point[2] - z) < 1e-12;
}

}  // namespace

int main() {
  // [guide:objects]
  ExampleArena arena;  // declared first: it must outlive the objects and the records
  ZYLIR3DPredicates2* filter = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  // The filter holds an exact object of its own. This one replaces it so that its error flag can be
  // read; the filter owns it from now on and destroys it.
  ZYLIR3DPredicates2* exact = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  filter->SetRationalPredicates(exact);
  filter->SetAllocator(&arena);  // after linking: it reaches the exact object held now
  // Diagnostic lines are counted here instead of going to standard error.
  int diagnostics = 0;
  ZYLR3DSetDiagnosticSink(
      [](const char* line, void* count) {
        std::fprintf(stderr, "diagnostic: %s\n", line);
        ++*static_cast<int*>(count);
      },
      &diagnostics);
  // [/guide:objects]

  const Mesh* meshes[2] = {&kMeshA, &kMeshB};
  MeshElements elements[2] = {MeshElements(kMeshA), MeshElements(kMeshB)};
  std::deque<LocalVertex> vertices;  // a deque never moves its elements: Twin pointers stay valid

  // [guide:describe]
  // Every edge of one mesh against every triangle of the other. A piercing gives one FE record in the
  // pierced triangle and one EF record in each triangle that holds the edge.
  for (int m = 0; m < 2; ++m) {
    const Mesh& own = *meshes[m];
    const Mesh& other = *meshes[1 - m];
    std::map<std::pair<int, int>, std::vector<int>> edges;  // (a < b) -> the triangles holding it
    for (int t = 0; t < static_cast<int>(own.triangles.size()); ++t) {
      for (int k = 0; k < 3; ++k) {
        const int a = own.triangles[t][(k + 1) % 3];
        const int b = own.triangles[t][(k + 2) % 3];
        edges[{std::min(a, b), std::max(a, b)}].push_back(t);
      }
    }
    for (const auto& [edge, holders] : edges) {
      const auto [a, b] = edge;
      for (int pierced = 0; pierced < static_cast<int>(other.triangles.size()); ++pierced) {
        const std::array<int, 3>& tri = other.triangles[pierced];
        if (!Pierces(*filter, own.points[a].data(), own.points[b].data(), other.points[tri[0]].data(),
                     other.points[tri[1]].data(), other.points[tri[2]].data())) {
          continue;
        }
        LocalVertex& fe = vertices.emplace_back();
        fe.mesh = 1 - m;
        fe.triangle = pierced;
        fe.record.VertexType = FE;
        fe.record.Position = InIT;
        fe.record.SupportKeys[0] = KeyOf(elements[1 - m].Triangle(pierced));
        fe.record.SupportKeys[1] = KeyOf(elements[m].Edge(a, b));
        fe.record.GeometryCallback = &WritePoints;
        for (int holder : holders) {
          LocalVertex& ef = vertices.emplace_back();
          ef.mesh = m;
          ef.triangle = holder;
          ef.record.VertexType = EF;
          ef.record.Position = EdgePosition(own.triangles[holder], a, b);
          ef.record.SupportKeys[0] = KeyOf(elements[m].Edge(a, b));
          ef.record.SupportKeys[1] = KeyOf(elements[1 - m].Triangle(pierced));
          ef.record.GeometryCallback = &WritePoints;
          ef.record.Twin = &fe.record;
          if (fe.record.Twin == nullptr) {
            fe.record.Twin = &ef.record;
          }
        }
      }
    }
  }
  // [/guide:describe]
  Check(vertices.size() == 8, "four vertices, two records each");

  // [guide:place]
  // Barycentric values are computed on first need by any predicate; operation 11 asks for them at once.
  // 22 would mean that the intervals did not decide: the exact object then places the vertex when a
  // predicate needs it.
  for (LocalVertex& vertex : vertices) {
    const int32_t code = filter->ComputeBarycentricCoordinates(&vertex.record, nullptr);
    Check(code == 0 || code == 22, "barycentric coordinates");
  }
  for (LocalVertex& vertex : vertices) {
    double point[3] = {0, 0, 0};
    filter->RoundToInitialCoordinatesType(&vertex.record, point);
    double uv[2] = {-1, -1};
    filter->GetApproximateLocalCoordinates(&vertex.record, uv, true);
    std::printf("mesh %c triangle %d  %s  point (%g, %g, %g)  local (u, v) = (%g, %g)\n", "AB"[vertex.mesh],
                vertex.triangle, vertex.record.VertexType == EF ? "EF" : "FE", point[0], point[1], point[2], uv[0],
                uv[1]);
  }
  // [/guide:place]

  // [guide:order]
  // The vertices on the edge (1, 2) of T, the mesh A records of type EF held by triangle 0 whose edge is
  // (1, 2), in the order of growing t (from point 2, t = 0, towards point 1, t = 1).
  const uint64_t edgeKey = KeyOf(elements[0].Edge(1, 2));
  std::vector<ZYLR3DLocalVertexDataForPredicates*> onEdge;
  for (LocalVertex& vertex : vertices) {
    if (vertex.mesh == 0 && vertex.record.VertexType == EF && vertex.record.SupportKeys[0] == edgeKey) {
      onEdge.push_back(&vertex.record);
    }
  }
  bool ordered = true;
  std::sort(onEdge.begin(), onEdge.end(),
            [&](ZYLR3DLocalVertexDataForPredicates* p, ZYLR3DLocalVertexDataForPredicates* q) {
              const int32_t order = filter->CompareLVOnEdge(p, q);  // -1, 0, +1; anything else: a failure
              ordered = ordered && (order == -1 || order == 0 || order == 1);
              return order == -1;
            });
  // [/guide:order]
  Check(ordered && onEdge.size() == 2, "two vertices ordered on the edge");
  if (onEdge.size() == 2) {
    double first[3] = {0, 0, 0};
    double second[3] = {0, 0, 0};
    filter->RoundToInitialCoordinatesType(onEdge[0], first);
    filter->RoundToInitialCoordinatesType(onEdge[1], second);
    std::printf("on the edge (1, 2) of T: (%g, %g, %g), then (%g, %g, %g)\n", first[0], first[1], first[2], second[0],
                second[1], second[2]);
    Check(Near(first, 2, 2, 0) && Near(second, 3, 1, 0), "the vertex from W comes before the vertex from U");
  }

  // The four points of the arrangement, read on the records of mesh A.
  std::vector<std::array<double, 3>> points;
  for (LocalVertex& vertex : vertices) {
    if (vertex.mesh == 0) {
      double point[3] = {0, 0, 0};
      filter->RoundToInitialCoordinatesType(&vertex.record, point);
      points.push_back({point[0], point[1], point[2]});
    }
  }
  const auto found = [&](double x, double y, double z) {
    return std::any_of(points.begin(), points.end(),
                       [&](const std::array<double, 3>& p) { return Near(p.data(), x, y, z); });
  };
  Check(points.size() == 4, "four vertices in T");
  Check(found(1, 1, 0), "U's edge (0, 1) pierces T at (1, 1, 0)");
  Check(found(3, 1, 0), "T's edge (1, 2) pierces U at (3, 1, 0)");
  Check(found(2, 2, 0), "T's edge (1, 2) pierces W at (2, 2, 0)");
  Check(found(1, 23.0 / 11.0, 0), "W's edge (1, 3) pierces T at (1, 23/11, 0)");

  // [guide:statistics]
  const unsigned calls = filter->GetIntervalCallCount();       // counted calls the filter answered or passed on
  const unsigned exactCalls = filter->GetRationalCallCount();  // the exact object's counted calls
  std::printf("filter calls %u, exact object calls %u (%.1f%%); error flags %u (filter), %u (exact); %d diagnostics\n",
              calls, exactCalls, calls == 0 ? 0.0 : 100.0 * exactCalls / calls, filter->GetErrorFlag(),
              exact->GetErrorFlag(), diagnostics);
  // [/guide:statistics]
  Check(exactCalls == 0, "every counted call decided by the filter");
  Check(filter->GetErrorFlag() == 0 && exact->GetErrorFlag() == 0 && diagnostics == 0, "no internal failure");

  // [guide:release]
  // Ends the life of each record's cached values (exact numbers hold heap memory of their own) and
  // detaches the blocks; the blocks' memory goes back with the arena.
  for (LocalVertex& vertex : vertices) {
    filter->DeleteBarycentricCoordinates(&vertex.record);
  }
  delete filter;                              // destroys its exact object too
  ZYLR3DSetDiagnosticSink(nullptr, nullptr);  // back to standard error
  // [/guide:release]
  return g_failures == 0 ? 0 : 1;
}
