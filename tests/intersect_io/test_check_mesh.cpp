// The mesh check: a table of small meshes with the errors and notes each must give; the built-in bunny
// passes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mesh.h"

using zylr3d_tool::CheckMesh;
using zylr3d_tool::Mesh;
using zylr3d_tool::MeshReport;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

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
    rows.push_back({"Inf", m, {"tet: 2 point(s) with a non-finite coordinate (point 0 (inf, 0, 0); point 1 (1, -inf, 0))"}});
  }
  {
    Mesh m = Tetrahedron();
    m.triangles[3] = {1, 2, 4};
    rows.push_back({"index 4 of 4 points",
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

}  // namespace
