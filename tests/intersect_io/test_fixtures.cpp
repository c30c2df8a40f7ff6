// The committed fixtures (tests/intersect_io/data): each reads into the expected closed mesh with exact
// coordinates and passes the mesh check.
#include <gtest/gtest.h>

#include <cstring>

#include "mesh.h"

using zylr3d_tool::Mesh;

namespace {

using Points = std::vector<std::array<double, 3>>;

// Comparing bytes also tells -0.0 from 0.0, which == would not. The sizes are compared first
// because memcmp reads a.size() entries from both.
bool SameBits(const Points& a, const Points& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

TEST(Fixtures, ReadExactlyAndPassTheCheck) {
  // The same rounded quotient stands for both signs in the octahedron row, so the reader has to
  // round its value to this very double.
  const double third = 1.0 / 3.0;
  struct Row {
    const char* file;
    Points points;
    size_t triangles;
    size_t notes;
  };
  // clang-format off
  const Row rows[] = {
      {"octahedron_be_double.ply",
       {{0.1, 0, 0}, {-0.1, 0, 0}, {0, third, 0}, {0, -third, 0}, {0, 0, 0.7}, {0, 0, -0.7}},
       8,
       0},
      {"cube_quads.obj",
       {{-0.5, -0.5, -0.5},
        {0.5, -0.5, -0.5},
        {0.5, 0.5, -0.5},
        {-0.5, 0.5, -0.5},
        {-0.5, -0.5, 0.30000000000000004},
        {0.5, -0.5, 0.30000000000000004},
        {0.5, 0.5, 0.30000000000000004},
        {-0.5, 0.5, 0.30000000000000004}},
       12,
       1},
      {"tetrahedron_ascii.stl", {{0, 0, 0}, {0, 0.2, 0}, {0.1, 0, 0}, {0, 0, 0.3}}, 4, 0},
      {"tetrahedron_binary.stl",
       {{0, 0, 0}, {0, static_cast<double>(0.2f), 0}, {static_cast<double>(0.1f), 0, 0},
        {0, 0, static_cast<double>(0.3f)}},
       4,
       0},
  };
  // clang-format on
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    // Nothing after a failed read is worth comparing, so this stops the test at the first file
    // that cannot be read.
    ASSERT_TRUE(zylr3d_tool::ReadMesh(std::string(ZYLR3D_IO_TEST_DATA_DIR "/") + row.file, &mesh, &error)) << error;
    EXPECT_TRUE(SameBits(mesh.points, row.points)) << row.file;
    EXPECT_EQ(mesh.triangles.size(), row.triangles) << row.file;
    // These are the notes ReadMesh left in the mesh, one for the cube; the notes of CheckMesh are
    // separate and must be empty for every file.
    EXPECT_EQ(mesh.notes.size(), row.notes) << row.file;
    const zylr3d_tool::MeshReport report = zylr3d_tool::CheckMesh(mesh, false);
    EXPECT_TRUE(report.ok) << row.file << ": " << (report.errors.empty() ? "" : report.errors.front());
    EXPECT_TRUE(report.notes.empty()) << row.file;
  }
  // Keeps the two tetrahedron rows distinct: the ASCII file must give the double 0.1, the binary
  // one the float 0.1f widened to about 0.10000000149.
  EXPECT_NE(0.1, static_cast<double>(0.1f));
}

}  // namespace
