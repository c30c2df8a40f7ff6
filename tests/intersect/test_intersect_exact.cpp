// The tool against an independent exact computation: every vertex lies exactly inside the elements it
// names, and the vertices and segments are exactly those of a brute-force intersection by rational
// constructions, on meshes in general position, on integer meshes full of exact contacts (vertices on
// vertices, edges and faces, crossing edges, coplanar faces), on nearly coincident meshes and on
// coincident ones.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "ZYLR3DLocalVertexDataForPredicates.h"
#include "exact_intersection.h"
#include "intersect.h"
#include "shapes.h"
#include "support/test_seed.h"
#include "transform.h"

namespace {

using namespace zylr3d_tool;
using namespace zylr3d_test;

// Runs the tool on two checked meshes and compares with the reference; returns the result.
IntersectionResult RunAndCompare(const Mesh& a, const Mesh& b, unsigned threads, const std::string& what) {
  // Checked first, so that a faulty test mesh is reported as such and not only as a difference in
  // the result. The checks are EXPECT and not ASSERT because a function that returns a value
  // cannot use ASSERT.
  for (const Mesh* m : {&a, &b}) {
    const MeshReport report = CheckMesh(*m, false);
    EXPECT_TRUE(report.ok) << what << ": test mesh " << m->name << ": "
                           << (report.errors.empty() ? "" : report.errors[0]);
  }
  IntersectOptions options;
  options.threads = threads;
  IntersectionResult result;
  std::string error;
  EXPECT_TRUE(IntersectMeshes(a, b, options, &result, &error)) << what << ": " << error;
  const std::vector<std::string> differences = CompareWithReference(a, b, result);
  // Prints ten differences at most; the check after the loop gives the full number.
  for (size_t i = 0; i < differences.size() && i < 10; ++i) {
    ADD_FAILURE() << what << ": " << differences[i];
  }
  EXPECT_TRUE(differences.empty()) << what << ": " << differences.size() << " difference(s)";
  return result;
}

// Counts the segment ends at each vertex: 2 on a plain stretch of curve, 0 for an isolated point.
std::vector<uint32_t> Degrees(const IntersectionResult& result) {
  std::vector<uint32_t> degree(result.vertices.size(), 0);
  for (const auto& s : result.segments) {
    ++degree[s[0]];
    ++degree[s[1]];
  }
  return degree;
}

// Random offsets make exact contacts practically impossible, so the vertices must be edges passing
// through faces, two segments must meet at each one, and the polylines must close.
TEST(IntersectAgainstExact, GeneralPositionSpheresGiveClosedCurves) {
  std::mt19937_64 rng(TestSeed("IntersectAgainstExact.GeneralPositionSpheres"));
  std::uniform_real_distribution<double> offset(-0.6, 0.6);
  int withCurves = 0;
  for (int round = 0; round < 12; ++round) {
    const Mesh a = Icosphere(1 + round % 2, {offset(rng), offset(rng), offset(rng)}, 1.0, "sphere A");
    const Mesh b = RandomMotion(Icosphere(2, {0, 0, 0}, 0.8, "sphere B"), {0, 0, 0}, 0.3, rng, "sphere B moved");
    // The thread count cycles through 1, 2 and 3, so the same expectations hold for serial and
    // parallel runs.
    const IntersectionResult result = RunAndCompare(a, b, 1 + round % 3, "round " + std::to_string(round));
    withCurves += result.vertices.empty() ? 0 : 1;
    for (const CurvePolyline& line : result.polylines) {
      EXPECT_TRUE(line.closed) << "round " << round << ": an open polyline of " << line.vertices.size() << " vertices";
      EXPECT_GE(line.vertices.size(), 3u) << "round " << round;
    }
    for (uint32_t d : Degrees(result)) {
      EXPECT_EQ(d, 2u) << "round " << round;
    }
    for (const CurveVertex& v : result.vertices) {
      EXPECT_TRUE(v.type == EF || v.type == FE) << "round " << round << ": " << VertexTypeName(v.type);
    }
  }
  // The smaller sphere can lie wholly inside the larger one and give no curve, but ten of the
  // twelve rounds must give one, or the checks above would pass on empty results.
  EXPECT_GE(withCurves, 10);
}

// Integer meshes placed at integer and half-integer offsets: most contacts are exact degeneracies.
TEST(IntersectAgainstExact, IntegerMeshesWithExactContacts) {
  std::mt19937_64 rng(TestSeed("IntersectAgainstExact.IntegerMeshes"));
  std::uniform_int_distribution<int> coordinate(0, 4);
  std::uniform_int_distribution<int> kind(0, 2);
  // Draws a box, a tetrahedron or an octahedron and shifts it by whole multiples of step: a shift
  // of 3 with step 0.5 moves it by 1.5. The coordinates stay small multiples of 0.5, which doubles
  // hold exactly.
  auto randomMesh = [&](const std::string& name, double step) {
    std::uniform_int_distribution<int> shift(-4, 4);
    const P3 at = {step * shift(rng), step * shift(rng), step * shift(rng)};
    switch (kind(rng)) {
      case 0: {
        P3 lo = {0, 0, 0}, hi = {0, 0, 0};
        for (int c = 0; c < 3; ++c) {
          int x = coordinate(rng), y = coordinate(rng);
          // Draws again until the two ends differ, since equal ends would give a box without
          // thickness. Ends 3 and 1 with a shift of -2 give the range -1 to 1.
          while (y == x) {
            y = coordinate(rng);
          }
          lo[c] = std::min(x, y) + at[c];
          hi[c] = std::max(x, y) + at[c];
        }
        return Box(lo, hi, name + " (box)");
      }
      case 1: {
        for (;;) {
          P3 p[4];
          for (P3& q : p) {
            q = {coordinate(rng) + at[0], coordinate(rng) + at[1], coordinate(rng) + at[2]};
          }
          const double ux = p[1][0] - p[0][0], uy = p[1][1] - p[0][1], uz = p[1][2] - p[0][2];
          const double vx = p[2][0] - p[0][0], vy = p[2][1] - p[0][1], vz = p[2][2] - p[0][2];
          const double wx = p[3][0] - p[0][0], wy = p[3][1] - p[0][1], wz = p[3][2] - p[0][2];
          // Six times the signed volume; zero means that the four points lie in one plane, and new
          // ones are drawn.
          const double det = ux * (vy * wz - vz * wy) - uy * (vx * wz - vz * wx) + uz * (vx * wy - vy * wx);
          if (det != 0) {  // small integers: exact
            return Tetrahedron(p[0], p[1], p[2], p[3], name + " (tetrahedron)");
          }
        }
      }
      default: {
        const P3 c = {2 + at[0], 2 + at[1], 2 + at[2]};
        // The size is 1 or 2. Around the centre (2, 2, 2), before the shift, size 2 spans the same
        // 0 to 4 range as the other shapes.
        return Octahedron(c, 1 + coordinate(rng) % 2, name + " (octahedron)");
      }
    }
  };
  std::map<int32_t, int> kinds;
  uint64_t coplanar = 0;
  for (int round = 0; round < 150; ++round) {
    const Mesh a = randomMesh("A", 1.0);
    const Mesh b = randomMesh("B", round % 2 == 0 ? 1.0 : 0.5);
    const IntersectionResult result = RunAndCompare(a, b, 1 + round % 4, "round " + std::to_string(round));
    for (const CurveVertex& v : result.vertices) {
      ++kinds[v.type];
    }
    coplanar += result.coplanarPairs;
    // Stops at the first round that fails, to keep the output short. The totals below then cover
    // fewer rounds and may fail as well, as a consequence.
    if (HasFailure()) {
      break;
    }
  }
  // The rounds must have met every kind of contact.
  for (int32_t t = VV; t <= FE; ++t) {
    // Indexing the map gives 0 for a kind never met, so a gap in coverage fails here. The loop
    // relies on the kinds being numbered without gaps from VV to FE.
    EXPECT_GT(kinds[t], 0) << "no vertex of kind " << VertexTypeName(t);
  }
  EXPECT_GT(coplanar, 0u);
}

// Single triangles (open meshes) on a small integer grid, half of them in one plane: every contact of
// two triangles, without the neighbours that meet the same points in a closed mesh.
TEST(IntersectAgainstExact, SingleTrianglesWithExactContacts) {
  std::mt19937_64 rng(TestSeed("IntersectAgainstExact.SingleTriangles"));
  std::uniform_int_distribution<int> coordinate(0, 3);
  auto triangle = [&](bool flat, const std::string& name) {
    for (;;) {
      P3 p[3];
      for (P3& q : p) {
        // A flat triangle has z = 0 throughout, so in the even rounds both triangles lie in the
        // same plane.
        q = {double(coordinate(rng)), double(coordinate(rng)), flat ? 0.0 : double(coordinate(rng))};
      }
      const double ux = p[1][0] - p[0][0], uy = p[1][1] - p[0][1], uz = p[1][2] - p[0][2];
      const double vx = p[2][0] - p[0][0], vy = p[2][1] - p[0][1], vz = p[2][2] - p[0][2];
      // The three terms are the components of the cross product of two sides; if all are zero the
      // points are collinear and are drawn again. Small integers keep the test exact.
      if (uy * vz - uz * vy != 0 || uz * vx - ux * vz != 0 || ux * vy - uy * vx != 0) {
        Mesh m;
        m.name = name;
        m.points = {p[0], p[1], p[2]};
        m.triangles = {{0, 1, 2}};
        return m;
      }
    }
  };
  std::map<int32_t, int> kinds;
  int polygons = 0;
  for (int round = 0; round < 1500 && !HasFailure(); ++round) {
    const bool flat = round % 2 == 0;
    const Mesh a = triangle(flat, "A"), b = triangle(flat, "B");
    IntersectionResult result;
    std::string error;
    IntersectOptions options;
    // RunAndCompare is not used here, as it first checks its meshes and these are open. ASSERT
    // ends the test at once, so no failed result is compared.
    ASSERT_TRUE(IntersectMeshes(a, b, options, &result, &error)) << "round " << round << ": " << error;
    const std::vector<std::string> differences = CompareWithReference(a, b, result);
    for (size_t i = 0; i < differences.size() && i < 5; ++i) {
      ADD_FAILURE() << "round " << round << ": " << differences[i];
    }
    for (const CurveVertex& v : result.vertices) {
      ++kinds[v.type];
    }
    // Counts the rounds where coplanar triangles share an area: touching at a point or along a
    // segment gives fewer than three vertices.
    polygons += result.coplanarPairs > 0 && result.vertices.size() >= 3 ? 1 : 0;
  }
  for (int32_t t = VV; t <= FE; ++t) {
    EXPECT_GT(kinds[t], 0) << "no vertex of kind " << VertexTypeName(t);
  }
  EXPECT_GT(polygons, 50);
}

TEST(IntersectAgainstExact, NearlyCoincidentMeshes) {
  const Mesh a = Icosphere(1, {0.1, 0.2, 0.3}, 1.0, "sphere");
  // This is the centre of the sphere itself, so rotating or scaling about it keeps the two
  // surfaces almost on top of each other. At radius 1, a turn of 1e-9 degree moves a point by
  // about 1.7e-11 at most.
  const P3 centre = {0.1, 0.2, 0.3};
  const struct {
    const char* what;
    Mesh b;
    // clang-format off
  } cases[] = {
      {"rotated by 1e-9 degree", Rotated(a, {1, 2, 3}, 1e-9, centre, "rotated")},
      {"rotated by 1e-13 degree", Rotated(a, {3, 1, 2}, 1e-13, centre, "rotated")},
      {"shifted by 1e-12", Shifted(a, {1e-12, -2e-12, 0.5e-12}, "shifted")},
      {"shifted by one ulp in x", Shifted(a, {1e-16, 0, 0}, "shifted")},
      {"scaled by 1 + 1e-12", [&] {
         // Only the points of the copy move, outwards by about 1e-12 at radius 1; the triangles
         // keep their indices.
         Mesh m = a;
         for (auto& p : m.points) {
           for (int c = 0; c < 3; ++c) {
             p[c] = centre[c] + (p[c] - centre[c]) * (1 + 1e-12);
           }
         }
         return m;
       }()},
  };
  // clang-format on
  for (const auto& c : cases) {
    RunAndCompare(a, c.b, 3, c.what);
  }
}

TEST(IntersectAgainstExact, CoincidentMeshesMeetAlongEveryEdge) {
  const Mesh meshes[] = {Box({0, 0, 0}, {1, 2, 3}, "box"), Octahedron({0.5, 0.25, 0}, 2, "octahedron"),
                         Icosphere(1, {0.1, 0.2, 0.3}, 1.0, "sphere")};
  for (const Mesh& m : meshes) {
    const IntersectionResult result = RunAndCompare(m, m, 2, m.name);
    // Each mesh vertex meets its own copy and must appear once, although several triangles share
    // it.
    EXPECT_EQ(result.vertices.size(), m.points.size()) << m.name;
    // In a closed mesh each triangle has three edges and each edge two triangles, hence 3T / 2
    // edges: 18 for a box of 12 triangles, the diagonals of its sides included.
    EXPECT_EQ(result.segments.size(), 3 * m.triangles.size() / 2) << m.name;
    for (const CurveVertex& v : result.vertices) {
      EXPECT_EQ(v.type, VV) << m.name;
    }
    // Every vertex meets three or more edges: every edge is a polyline of its own.
    EXPECT_EQ(result.polylines.size(), result.segments.size()) << m.name;
  }
}

}  // namespace
