// ReadMesh's choice of format: a signature in the content decides, else the extension, else a first OBJ
// statement; and what a failed read leaves behind.
#include <gtest/gtest.h>

#include "io/read_mesh_internal.h"
#include "io_test_support.h"
#include "mesh.h"

using zylr3d_test::PutLittle;
using zylr3d_test::ReadMeshFromBytes;
using zylr3d_test::TempDir;
using zylr3d_tool::Mesh;
using zylr3d_tool::io::MeshFormat;

namespace {

// The four texts and BinaryStl describe the same triangle with its points in the same order, so
// one expected mesh serves them all below.
const char kOff[] = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
const char kObj[] = "# a triangle\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
const char kStl[] =
    "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
    "endfacet\nendsolid t\n";
const char kPly[] =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

std::string BinaryStl() {
  // The header is 80 spaces and so lacks the word "solid" that opens an ASCII file. With the count
  // (4 bytes), twelve floats for the normal and three corners (48) and the closing 16-bit field
  // (2), the file has 134 bytes.
  std::string out(80, ' ');
  PutLittle(&out, static_cast<uint32_t>(1));
  for (float c : {0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) {
    PutLittle(&out, c);
  }
  PutLittle(&out, static_cast<uint16_t>(0));
  return out;
}

TEST(ReadMesh, FormatByContentThenExtension) {
  struct Row {
    const char* name;
    std::string bytes;
    MeshFormat format;
  };
  // clang-format off
  const Row rows[] = {
      {"a.off", kOff, MeshFormat::kOff},
      {"a.txt", kOff, MeshFormat::kOff},
      {"a.obj", kOff, MeshFormat::kOff},
      {"a.obj", kObj, MeshFormat::kObj},
      {"a.OBJ", kObj, MeshFormat::kObj},
      {"a", kObj, MeshFormat::kObj},
      {"a.stl", kStl, MeshFormat::kStl},
      {"a.off", kStl, MeshFormat::kStl},
      {"a.ply", kPly, MeshFormat::kPly},
      {"a.stl", kPly, MeshFormat::kPly},
      {"a.data", kPly, MeshFormat::kPly},
      {"a.stl", BinaryStl(), MeshFormat::kStl},
      {"a.obj", BinaryStl(), MeshFormat::kStl},
      {"a.Stl", "not an stl", MeshFormat::kStl},
      {"dir.off/a", kObj, MeshFormat::kObj},
      {"a.dat", "hello\n", MeshFormat::kFailed},
      {"a.dat", "", MeshFormat::kFailed},
  };
  // clang-format on
  for (const Row& row : rows) {
    // The choice is made from the name and bytes in memory, so these names need not exist on disk.
    // The row "dir.off/a" shows that a dot in a folder name is no extension, and "a.Stl" that
    // letter case is ignored and the extension suffices when the content has no signature.
    zylr3d_tool::io::Source source{row.name, row.bytes};
    std::string error;
    EXPECT_EQ(zylr3d_tool::io::ChooseFormat(&source, &error), row.format) << row.name << ": " << row.bytes;
  }
  TempDir dir;
  // In these rows the extension is absent, says nothing or contradicts the content, and the file
  // must still be read in full.
  const Row readable[] = {{"a.txt", kOff, MeshFormat::kOff},
                          {"a", kObj, MeshFormat::kObj},
                          {"a.dat", kStl, MeshFormat::kStl},
                          {"a.dat", kPly, MeshFormat::kPly},
                          {"a.obj", BinaryStl(), MeshFormat::kStl}};
  for (const Row& row : readable) {
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(ReadMeshFromBytes(dir, row.name, row.bytes, &mesh, &error)) << error;
    EXPECT_EQ(mesh.triangles, (std::vector<std::array<uint32_t, 3>>{{0, 1, 2}})) << row.name;
    // The coordinates are 0 and 1, exact in float as well, so the binary STL row can be compared
    // for equality too.
    EXPECT_EQ(mesh.points, (std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})) << row.name;
  }
  Mesh mesh;
  std::string error;
  EXPECT_FALSE(ReadMeshFromBytes(dir, "a.dat", "hello\n", &mesh, &error));
  EXPECT_EQ(error, dir.File("a.dat") + ": unknown format (OFF, OBJ, STL and PLY are read)");
  EXPECT_FALSE(ReadMeshFromBytes(dir, "a.dat", "", &mesh, &error));
  EXPECT_EQ(error, dir.File("a.dat") + ": empty file");
}

// A failed read leaves an empty mesh that keeps the file's name, whatever the mesh held before, and a
// null error pointer is allowed.
TEST(ReadMesh, FailureLeavesAnEmptyNamedMesh) {
  TempDir dir;
  // Starting from a full mesh makes anything left over from before the failed read visible.
  Mesh mesh = zylr3d_tool::EmbeddedBunny();
  std::string error;
  // The header announces three points and the file ends after two.
  EXPECT_FALSE(ReadMeshFromBytes(dir, "cut.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n", &mesh, &error));
  EXPECT_TRUE(mesh.points.empty());
  EXPECT_TRUE(mesh.triangles.empty());
  EXPECT_TRUE(mesh.notes.empty());
  EXPECT_EQ(mesh.name, dir.File("cut.off"));
  // The damaged file is still in the folder from the call above, so this read fails again, now
  // with nowhere to put the message.
  EXPECT_FALSE(zylr3d_tool::ReadMesh(dir.File("cut.off"), &mesh, nullptr));
  // A mesh that went through failed reads can be used again for a good one.
  EXPECT_TRUE(zylr3d_tool::ReadMesh(ZYLR3D_PROJECT_DIR "/data/bunny.off", &mesh, nullptr));
  EXPECT_EQ(mesh.triangles.size(), 3674u);
}

}  // namespace
