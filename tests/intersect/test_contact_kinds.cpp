// One small pair of meshes per kind of contact, with the vertices (kind and exact point) and the
// polylines expected; each result is also checked against the brute-force reference. Then two pairs
// that only a mesh touching or crossing itself produces: a segment along an edge cut at a vertex of the
// other mesh lying inside it, and curve pieces crossing inside a triangle (an error).
#include <gtest/gtest.h>

#include <algorithm>

#include "ZYLR3DLocalVertexDataForPredicates.h"
#include "exact_intersection.h"
#include "intersect.h"
#include "shapes.h"

namespace {

using namespace zylr3d_tool;
using namespace zylr3d_test;

struct Expected {
  int32_t type;
  P3 point;  // exact in every row (small dyadic coordinates)
};

struct Row {
  const char* name;
  Mesh a;
  Mesh b;
  std::vector<Expected> vertices;
  size_t closed;
  size_t open;  // isolated points included
  size_t isolated;
};

// Tetrahedron with its bottom face on z = 0, x >= 0, y >= 0, x + y + z <= 4.
Mesh Corner() { return Tetrahedron({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, "corner"); }

std::vector<Row> Rows() {
  return {
      {"a vertex of B on a face of A",
       Corner(),
       Tetrahedron({1, 1, 0}, {0, 0, -2}, {3, 0, -2}, {0, 3, -2}, "below"),
       {{FV, {1, 1, 0}}},
       0,
       1,
       1},
      {"a vertex on a vertex",
       Corner(),
       Tetrahedron({0, 0, 0}, {-3, -1, -1}, {-1, -3, -1}, {-1, -1, -3}, "behind"),
       {{VV, {0, 0, 0}}},
       0,
       1,
       1},
      {"a vertex of B on an edge of A",
       Corner(),
       Tetrahedron({2, 0, 0}, {1, -2, -1}, {3, -2, -1}, {2, -1, -3}, "aside"),
       {{EV, {2, 0, 0}}},
       0,
       1,
       1},
      {"an edge of B along a face of A",
       Corner(),
       Tetrahedron({1, 1, 0}, {2, 1, 0}, {1.5, 0.5, -1}, {1.5, 2, -1}, "edge down"),
       {{FV, {1, 1, 0}}, {FV, {2, 1, 0}}},
       0,
       1,
       0},
      {"two edges crossing",
       Corner(),
       Tetrahedron({2, -1, 1}, {2, 1, -1}, {1, -2, -2}, {3, -2, -2}, "crossing"),
       {{EE, {2, 0, 0}}},
       0,
       1,
       1},
      {"two collinear edges overlapping",
       Corner(),
       Tetrahedron({2, 0, 0}, {6, 0, 0}, {4, -2, 1}, {4, 1, -2}, "along"),
       {{EV, {2, 0, 0}}, {VE, {4, 0, 0}}},
       0,
       1,
       0},
      {"coplanar faces overlapping",
       Tetrahedron({0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {1, 1, 3}, "up"),
       Tetrahedron({4, 4, 0}, {-2, 4, 0}, {4, -2, 0}, {2, 2, -3}, "down"),
       {{EE, {0, 2, 0}}, {EE, {0, 4, 0}}, {EE, {2, 0, 0}}, {EE, {4, 0, 0}}, {EE, {4, 2, 0}}, {EE, {2, 4, 0}}},
       1,
       0,
       0},
      {"coplanar faces, one inside the other",
       Tetrahedron({0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {1, 1, 3}, "up"),
       Tetrahedron({1, 1, 0}, {3, 1, 0}, {1, 3, 0}, {1, 1, -2}, "inside"),
       {{FV, {1, 1, 0}}, {FV, {3, 1, 0}}, {FV, {1, 3, 0}}},
       1,
       0,
       0},
      {"coincident meshes",
       Corner(),
       Corner(),
       {{VV, {0, 0, 0}}, {VV, {4, 0, 0}}, {VV, {0, 4, 0}}, {VV, {0, 0, 4}}},
       0,
       6,
       0},
      {"a tetrahedron piercing a face",
       Corner(),
       Tetrahedron({1, 1, -1}, {2, 1, -1}, {1, 2, -1}, {1.25, 1.25, 1}, "through"),
       {{FE, {1.125, 1.125, 0}}, {FE, {1.625, 1.125, 0}}, {FE, {1.125, 1.625, 0}}},
       1,
       0,
       0},
      {"an edge of A through a face of B",
       Tetrahedron({1, 1, -1}, {2, 1, -1}, {1, 2, -1}, {1.25, 1.25, 1}, "through"),
       Corner(),
       {{EF, {1.125, 1.125, 0}}, {EF, {1.625, 1.125, 0}}, {EF, {1.125, 1.625, 0}}},
       1,
       0,
       0},
      {"two parts of B touching at a vertex on an edge of A (one vertex: equal points merged)",
       Corner(),
       Joined(Tetrahedron({2, 0, 0}, {1, -2, -1}, {3, -2, -1}, {2, -1, -3}, "under"),
              Tetrahedron({2, 0, 0}, {1, -1, 1}, {3, -1, 1}, {2, -2, 3}, "over"), "two parts"),
       {{EV, {2, 0, 0}}},
       0,
       1,
       1},
      {"apart", Corner(), Tetrahedron({5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {5, 5, 6}, "far"), {}, 0, 0, 0},
  };
}

TEST(ContactKinds, Table) {
  for (const Row& row : Rows()) {
    IntersectionResult result;
    std::string error;
    ASSERT_TRUE(IntersectMeshes(row.a, row.b, IntersectOptions(), &result, &error)) << row.name << ": " << error;
    // Vertices: kinds and exact points.
    std::vector<std::pair<Q3, int32_t>> got, want;
    for (const CurveVertex& v : result.vertices) {
      Q3 p;
      std::string why;
      EXPECT_TRUE(ExactVertexPoint(row.a, row.b, v, &p, &why)) << row.name << ": " << why;
      got.emplace_back(p, v.type);
    }
    for (const Expected& e : row.vertices) {
      want.emplace_back(Q3{mpq_class(e.point[0]), mpq_class(e.point[1]), mpq_class(e.point[2])}, e.type);
    }
    auto less = [](const std::pair<Q3, int32_t>& x, const std::pair<Q3, int32_t>& y) {
      return x.first < y.first || (x.first == y.first && x.second < y.second);
    };
    std::sort(got.begin(), got.end(), less);
    std::sort(want.begin(), want.end(), less);
    ASSERT_EQ(got.size(), want.size()) << row.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(got[i].first == want[i].first)
          << row.name << ": vertex at " << ToString(got[i].first) << ", expected " << ToString(want[i].first);
      EXPECT_EQ(VertexTypeName(got[i].second), std::string(VertexTypeName(want[i].second))) << row.name;
    }
    size_t closed = 0, open = 0, isolated = 0;
    for (const CurvePolyline& line : result.polylines) {
      closed += line.closed ? 1 : 0;
      open += line.closed ? 0 : 1;
      isolated += line.vertices.size() == 1 ? 1 : 0;
    }
    EXPECT_EQ(closed, row.closed) << row.name;
    EXPECT_EQ(open, row.open) << row.name;
    EXPECT_EQ(isolated, row.isolated) << row.name;
    EXPECT_EQ(result.segmentsSplit, 0u) << row.name;
    const std::vector<std::string> differences = CompareWithReference(row.a, row.b, result);
    EXPECT_TRUE(differences.empty()) << row.name << ": " << (differences.empty() ? "" : differences[0]);
  }
}

// B's first part lies on A's top face and covers part of A's edge along y = 0; B's second part touches
// that edge with a vertex at (2, 0, 4), inside the segment along the edge: the segment is cut there.
TEST(ContactKinds, SegmentAlongAnEdgeCutAtAVertexOfTheOtherMesh) {
  const Mesh a = Box({0, 0, 0}, {4, 4, 4}, "box");
  const Mesh b = Joined(Tetrahedron({1, -1, 4}, {3, -1, 4}, {2, 2, 4}, {2, 0, 6}, "on top"),
                        Tetrahedron({2, 0, 4}, {1, -2, 3}, {3, -2, 3}, {2, -1, 1}, "touching"), "two parts");
  IntersectionResult result;
  std::string error;
  ASSERT_TRUE(IntersectMeshes(a, b, IntersectOptions(), &result, &error)) << error;
  EXPECT_EQ(result.segmentsSplit, 1u);
  // The touching vertex joins the two pieces of the edge's segment.
  const Q3 w = {mpq_class(2), mpq_class(0), mpq_class(4)};
  bool found = false;
  for (uint32_t i = 0; i < result.vertices.size(); ++i) {
    Q3 p;
    std::string why;
    ASSERT_TRUE(ExactVertexPoint(a, b, result.vertices[i], &p, &why)) << why;
    if (p == w) {
      found = true;
      EXPECT_EQ(result.vertices[i].type, EV);
      int degree = 0;
      for (const auto& s : result.segments) {
        degree += (s[0] == i) + (s[1] == i);
      }
      EXPECT_EQ(degree, 2);
    }
  }
  EXPECT_TRUE(found);
}

// B's two parts cross each other above A's top face: their curves on that face cross with no vertex
// of the curves there. The tool reports it instead of giving crossing polylines.
TEST(ContactKinds, CurvesCrossingInsideATriangleAreAnError) {
  const Mesh a = Box({0, 0, 0}, {10, 10, 1}, "slab");
  const Mesh b = Joined(Tetrahedron({2, 2, 0.5}, {9, 2, 0.5}, {5.5, 4, 0.5}, {5.5, 3, 3}, "along x"),
                        Tetrahedron({4, 1, 0.5}, {4, 8, 0.5}, {6, 4.5, 0.5}, {5, 4.5, 3}, "along y"), "crossing parts");
  for (unsigned threads : {1u, 3u}) {
    IntersectionResult result;
    std::string error;
    IntersectOptions options;
    options.threads = threads;
    EXPECT_FALSE(IntersectMeshes(a, b, options, &result, &error));
    EXPECT_NE(error.find("mesh B intersects itself"), std::string::npos) << error;
  }
}

}  // namespace
