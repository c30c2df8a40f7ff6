// The mesh check: tables of small meshes with the errors and notes each must give; the built-in bunny
// passes; zero area decided exactly, against GMP, on exactly collinear, nudged and rounded triangles.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "mesh.h"
#include "support/test_seed.h"

using zylr3d_tool::CheckMesh;
using zylr3d_tool::Mesh;
using zylr3d_tool::MeshReport;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The two triangles at each edge run along it in opposite directions: edge 1-2 goes 2 to 1 in
// triangle 0 and 1 to 2 in triangle 3. The rows below damage a copy of this mesh, so each finding
// they expect comes from that damage alone.
Mesh Tetrahedron() {
  Mesh mesh;
  mesh.name = "tet";
  mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh.triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  return mesh;
}

TEST(CheckMesh, ClosedMeshesPass) {
  const MeshReport tet = CheckMesh(Tetrahedron(), false);
  EXPECT_TRUE(tet.ok);
  EXPECT_TRUE(tet.errors.empty());
  EXPECT_TRUE(tet.notes.empty());
  EXPECT_EQ(tet.boundaryEdges, 0u);
  EXPECT_EQ(tet.nonManifoldEdges, 0u);
  const MeshReport bunny = CheckMesh(zylr3d_tool::EmbeddedBunny(), false);
  // The message must not call front() on an empty list, hence the choice; the line below needs
  // none, as its message is only evaluated when notes is not empty.
  EXPECT_TRUE(bunny.ok) << (bunny.errors.empty() ? "" : bunny.errors.front());
  EXPECT_TRUE(bunny.notes.empty()) << bunny.notes.front();
}

TEST(CheckMesh, NonFiniteCoordinatesAndIndicesOutOfRange) {
  struct Row {
    const char* what;
    Mesh mesh;
    std::vector<std::string> errors;
  };
  std::vector<Row> rows;
  {
    Mesh m = Tetrahedron();
    m.points[3][2] = kNaN;
    rows.push_back({"NaN", m, {"tet: 1 point(s) with a non-finite coordinate (point 3 (0, 0, nan))"}});
  }
  {
    Mesh m = Tetrahedron();
    m.points[0][0] = kInf;
    m.points[1][1] = -kInf;
    rows.push_back(
        {"Inf", m, {"tet: 2 point(s) with a non-finite coordinate (point 0 (inf, 0, 0); point 1 (1, -inf, 0))"}});
  }
  {
    Mesh m = Tetrahedron();
    // Index 4 is one past the last point. The bad triangle takes no part in the edge counts, so
    // the three edges of the former triangle 3 are left with one triangle each and are reported as
    // open too.
    m.triangles[3] = {1, 2, 4};
    rows.push_back(
        {"index 4 of 4 points",
         m,
         {"tet: 1 triangle(s) with an index out of range (4 points) (triangle 3 refers to point 4)",
          "tet: open mesh: 3 boundary edge(s) (edge 1-2; edge 1-3; edge 2-3); --allow-open accepts open meshes"}});
  }
  {
    Mesh m;
    m.name = "empty";
    rows.push_back({"no triangles", m, {"empty: no triangles"}});
  }
  for (const Row& row : rows) {
    const MeshReport report = CheckMesh(row.mesh, false);
    EXPECT_FALSE(report.ok) << row.what;
    EXPECT_EQ(report.errors, row.errors) << row.what;
  }
}

TEST(CheckMesh, TopologyTable) {
  struct Row {
    const char* what;
    Mesh mesh;
    bool allowOpen;
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    uint64_t boundary;
    uint64_t nonManifold;
  };
  std::vector<Row> rows;
  {
    Mesh m = Tetrahedron();
    // Edges 1-2, 1-3 and 2-3 each go from two triangles to three, so the copy is reported both as
    // a duplicate and through its edges.
    m.triangles.push_back({1, 2, 3});
    rows.push_back({"a triangle twice",
                    m,
                    false,
                    {"tet: 1 duplicate triangle(s) (triangle 4 repeats triangle 3)",
                     "tet: non-manifold mesh: 3 edge(s) shared by more than two triangles (edge 1-2 in 3 triangles; "
                     "edge 1-3 in 3 triangles; edge 2-3 in 3 triangles)"},
                    {},
                    0,
                    3});
  }
  {
    Mesh m = Tetrahedron();
    // A duplicate is recognised by its three points whatever their order, so the reversed triangle
    // gives the same messages as the plain copy above.
    m.triangles.push_back({3, 2, 1});
    rows.push_back({"a triangle and its reverse",
                    m,
                    false,
                    {"tet: 1 duplicate triangle(s) (triangle 4 repeats triangle 3)",
                     "tet: non-manifold mesh: 3 edge(s) shared by more than two triangles (edge 1-2 in 3 triangles; "
                     "edge 1-3 in 3 triangles; edge 2-3 in 3 triangles)"},
                    {},
                    0,
                    3});
  }
  {
    Mesh m = Tetrahedron();
    // The flipped triangle runs 1 to 3, 3 to 2 and 2 to 1, the same way as its neighbours 1, 2 and
    // 0. Each edge still has two triangles, so none is a boundary edge, yet all three count in
    // nonManifoldEdges.
    m.triangles[3] = {1, 3, 2};
    rows.push_back({"one triangle flipped",
                    m,
                    false,
                    {"tet: non-manifold mesh: 3 edge(s) that two triangles run along in the same direction "
                     "(inconsistent orientation) (edge 1-2 in triangles 0 and 3; edge 1-3 in triangles 1 and 3; edge "
                     "2-3 in triangles 2 and 3)"},
                    {},
                    0,
                    3});
  }
  {
    Mesh m;
    m.name = "book";
    m.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    // Edge 0-1 has three triangles and the other six edges have one each. Allowing open meshes
    // turns the boundary finding into a note but leaves the shared edge an error. With six edges
    // and three listed, the text says "first:", which is absent when three or fewer are found.
    m.triangles = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}};
    rows.push_back({"three pages on an edge, open",
                    m,
                    true,
                    {"book: non-manifold mesh: 1 edge(s) shared by more than two triangles (edge 0-1 in 3 triangles)"},
                    {"book: open mesh: 6 boundary edge(s) (first: edge 0-2; edge 0-3; edge 0-4), accepted"},
                    6,
                    1});
  }
  {
    Mesh m;
    m.name = "one";
    m.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.triangles = {{0, 1, 2}};
    rows.push_back({"an open triangle",
                    m,
                    false,
                    {"one: open mesh: 3 boundary edge(s) (edge 0-1; edge 0-2; edge 1-2); --allow-open accepts open "
                     "meshes"},
                    {},
                    3,
                    0});
    // Same mesh as the row before: allowOpen moves the finding from errors to notes and changes
    // its ending, while boundaryEdges stays 3.
    rows.push_back({"an open triangle, allowed",
                    m,
                    true,
                    {},
                    {"one: open mesh: 3 boundary edge(s) (edge 0-1; edge 0-2; edge 1-2), accepted"},
                    3,
                    0});
  }
  {
    Mesh m = Tetrahedron();
    // Point 4 repeats point 3 and point 5 is new, but no triangle uses either, so the notes count
    // one copy and two unused points. Notes alone do not fail the check.
    m.points.push_back({0, 0, 1});
    m.points.push_back({5, 5, 5});
    rows.push_back({"points unused and sharing coordinates",
                    m,
                    false,
                    {},
                    {"tet: 1 point(s) with the coordinates of another point, kept apart (point 4 = point 3)",
                     "tet: 2 point(s) used by no triangle"},
                    0,
                    0});
  }
  {
    // Two tetrahedra glued at a split copy of a point: the copy makes the glued faces open.
    Mesh m = Tetrahedron();
    m.points.push_back({0, 0, 1});
    // Edges are matched by point index, not by coordinates. Triangle 1 now has edges 0-4 and 1-4
    // to itself, which leaves 0-3 to triangle 2 and 1-3 to triangle 3: four boundary edges in all.
    m.triangles[1] = {0, 1, 4};
    rows.push_back({"a split point opens the mesh",
                    m,
                    false,
                    {"tet: open mesh: 4 boundary edge(s) (first: edge 0-3; edge 0-4; edge 1-3); --allow-open accepts "
                     "open meshes"},
                    {"tet: 1 point(s) with the coordinates of another point, kept apart (point 4 = point 3)"},
                    4,
                    0});
  }
  {
    Mesh m = Tetrahedron();
    // This is the midpoint of points 1 and 2, so triangle 3 is collinear. The other three
    // triangles lie in the same plane but keep an area, and a solid without volume is not
    // reported.
    m.points[3] = {0.5, 0.5, 0};
    rows.push_back(
        {"a flat tetrahedron", m, false, {"tet: 1 zero-area triangle(s) (triangle 3 on points 1 2 3)"}, {}, 0, 0});
  }
  {
    Mesh m = Tetrahedron();
    // Such a triangle adds one to edge 0-1, not two, although it runs along it both ways, which
    // makes 3 with triangles 0 and 1. The step from 0 to 0 counts as no edge.
    m.triangles.push_back({0, 0, 1});
    rows.push_back({"a repeated index",
                    m,
                    false,
                    {"tet: 1 zero-area triangle(s) (triangle 4 on points 0 0 1)",
                     "tet: non-manifold mesh: 1 edge(s) shared by more than two triangles (edge 0-1 in 3 triangles)"},
                    {},
                    0,
                    1});
  }
  for (const Row& row : rows) {
    const MeshReport report = CheckMesh(row.mesh, row.allowOpen);
    EXPECT_EQ(report.ok, row.errors.empty()) << row.what;
    EXPECT_EQ(report.errors, row.errors) << row.what;
    EXPECT_EQ(report.notes, row.notes) << row.what;
    EXPECT_EQ(report.boundaryEdges, row.boundary) << row.what;
    EXPECT_EQ(report.nonManifoldEdges, row.nonManifold) << row.what;
  }
}

// Findings of one kind are counted in full and the message lists the first three.
TEST(CheckMesh, LongListsAreCut) {
  // Ten points on the x axis give the triangles i = 0 to 7, eight in all and each collinear.
  // Triangles 0 and 1 both run from 1 to 2, so errors about edges can follow; for that reason only
  // the first error is compared.
  Mesh m;
  m.name = "strip";
  for (int i = 0; i < 10; ++i) {
    m.points.push_back({static_cast<double>(i), 0, 0});
  }
  for (uint32_t i = 0; i + 2 < 10; ++i) {
    m.triangles.push_back({i, i + 1, i + 2});
  }
  const MeshReport report = CheckMesh(m, true);
  ASSERT_FALSE(report.errors.empty());
  EXPECT_EQ(report.errors[0],
            "strip: 8 zero-area triangle(s) (first: triangle 0 on points 0 1 2; triangle 1 on "
            "points 1 2 3; triangle 2 on points 2 3 4)");
}

// The conversion does not round, since a finite double is a rational number. Infinity and NaN have
// no such value and must not get here.
mpq_class Exact(double x) { return mpq_class(x); }

// True when p, q, r are collinear, in exact rational arithmetic.
bool CollinearByGmp(const std::array<double, 3>& p, const std::array<double, 3>& q, const std::array<double, 3>& r) {
  mpq_class u[3];
  mpq_class v[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = Exact(q[k]) - Exact(p[k]);
    v[k] = Exact(r[k]) - Exact(p[k]);
  }
  // The cross product of q - p and r - p is zero exactly when the points are collinear, which
  // includes two or three of them coinciding.
  const mpq_class nx = u[1] * v[2] - u[2] * v[1];
  const mpq_class ny = u[2] * v[0] - u[0] * v[2];
  const mpq_class nz = u[0] * v[1] - u[1] * v[0];
  return nx == 0 && ny == 0 && nz == 0;
}

// A single triangle is an open mesh, so open meshes are allowed and only an error whose text
// contains "zero-area" counts. The helper therefore depends on the wording of that message.
bool ReportsZeroArea(const std::array<double, 3>& p, const std::array<double, 3>& q, const std::array<double, 3>& r) {
  Mesh m;
  m.name = "t";
  m.points = {p, q, r};
  m.triangles = {{0, 1, 2}};
  const MeshReport report = CheckMesh(m, true);
  for (const std::string& e : report.errors) {
    if (e.find("zero-area") != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string Hex(const std::array<double, 3>& p) {
  char buffer[96];
  // %a shows the exact bits, so a failing triangle can be typed back in. Three numbers of at most
  // 24 characters and the punctuation fit in 96 bytes.
  std::snprintf(buffer, sizeof buffer, "(%a, %a, %a)", p[0], p[1], p[2]);
  return buffer;
}

// Zero area exactly: triangles built collinear with exact arithmetic, the same nudged by one ulp, points
// rounded onto a line (collinear or not by a hair), at every magnitude from subnormal to near overflow;
// the check agrees with GMP on each, and both kinds occur.
TEST(CheckMesh, ZeroAreaIsExact) {
  std::mt19937_64 rng(TestSeed("CheckMesh.ZeroAreaIsExact"));
  std::uniform_int_distribution<int> small(-50, 50);
  // The rounds cycle through 8 scales and 3 ways of making r. As 8 and 3 share no factor, the 3000
  // rounds cover each of the 24 combinations 125 times.
  const int scales[] = {-1074, -1000, -500, -30, 0, 30, 500, 960};
  int collinear = 0;
  int general = 0;
  for (int i = 0; i < 3000; ++i) {
    const int e = scales[i % 8];
    std::array<double, 3> p{};
    std::array<double, 3> d{};
    for (int k = 0; k < 3; ++k) {
      // p is a multiple of 2^20 in units of 2^e, and a * d[k] is at most 2500 such units. The sums
      // below stay under 52431300 units, far inside the 53 bits of a double, even at e = -1074
      // where the unit is the smallest subnormal.
      p[k] = std::ldexp(static_cast<double>(small(rng)), e + 20);
      d[k] = std::ldexp(static_cast<double>(small(rng)), e);
    }
    const double a = static_cast<double>(small(rng));
    const double b = static_cast<double>(small(rng));
    std::array<double, 3> q{};
    std::array<double, 3> r{};
    for (int k = 0; k < 3; ++k) {
      q[k] = p[k] + a * d[k];  // exact: small integers times a power of two
      r[k] = p[k] + b * d[k];
    }
    switch (i % 3) {
      case 1: {  // nudged off the line by one ulp
        const int k = static_cast<int>(rng() % 3);
        // The nudged point can still be on the line, for example when a is 0 and q equals p, so
        // the expected answer comes from GMP and not from the case.
        r[k] = std::nextafter(r[k], rng() % 2 ? INFINITY : -INFINITY);
        break;
      }
      case 2: {  // a point of the line through p and q at a random parameter, rounded
        // Dropping 11 of 64 bits leaves a 53-bit integer, which a double holds exactly, so t lies
        // in [0, 1).
        const double t = std::ldexp(static_cast<double>(rng() >> 11), -53);
        for (int k = 0; k < 3; ++k) {
          r[k] = p[k] + t * (q[k] - p[k]);
        }
        break;
      }
      default:
        break;
    }
    // Only finite coordinates can be handed to GMP.
    if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2])) {
      continue;
    }
    const bool expected = CollinearByGmp(p, q, r);
    (expected ? collinear : general) += 1;
    ASSERT_EQ(ReportsZeroArea(p, q, r), expected) << Hex(p) << " " << Hex(q) << " " << Hex(r);
  }
  // Both kinds must be common, or a check that gave one fixed answer could pass. The 1000 rounds
  // with i % 3 == 0 are collinear by construction.
  EXPECT_GT(collinear, 500);
  EXPECT_GT(general, 500);
  // Points on a line through the origin at scales 2^60, 1 and 2^-60: their differences are not doubles,
  // and rounded differences stay parallel even when the last point is nudged off the line by one ulp.
  // Only the exact points tell the two apart.
  for (int i = 0; i < 200; ++i) {
    std::array<double, 3> d{};
    for (double& c : d) {
      // Setting the lowest bit makes the number odd and so never 0. With a zero coordinate, d
      // could lie along an axis and the nudge below could slide r along the line instead of off
      // it.
      c = static_cast<double>(small(rng) | 1);
    }
    std::array<double, 3> p{};
    std::array<double, 3> q = d;
    std::array<double, 3> r{};
    for (int k = 0; k < 3; ++k) {
      // With a coordinate of 1, q - p is 1 - 2^60, which needs 60 bits and rounds to -2^60.
      p[k] = std::ldexp(d[k], 60);
      r[k] = std::ldexp(d[k], -60);
    }
    EXPECT_TRUE(ReportsZeroArea(p, q, r)) << Hex(p) << " " << Hex(q) << " " << Hex(r);
    r[i % 3] = std::nextafter(r[i % 3], INFINITY);
    ASSERT_FALSE(CollinearByGmp(p, q, r));
    EXPECT_FALSE(ReportsZeroArea(p, q, r)) << Hex(p) << " " << Hex(q) << " " << Hex(r);
  }
  // Coordinates whose differences overflow in double: the sign still comes from the exact points.
  const double big = std::numeric_limits<double>::max();
  // big - (-big) is infinite in double, though the three points plainly lie on the line y = x.
  EXPECT_TRUE(ReportsZeroArea({-big, -big, 0}, {big, big, 0}, {0, 0, 0}));
  // The third point leaves that line by the smallest subnormal, the least step a double can make
  // from 0.
  EXPECT_FALSE(ReportsZeroArea({-big, -big, 0}, {big, big, 0}, {0, std::nextafter(0.0, 1.0), 0}));
  EXPECT_TRUE(ReportsZeroArea({1, 2, 3}, {1, 2, 3}, {1, 2, 3}));
  // The first two points coincide, so the area is zero wherever the third one lies.
  EXPECT_TRUE(ReportsZeroArea({0, 0, 0}, {0, 0, 0}, {-0.0, 0, 5}));
}

}  // namespace
