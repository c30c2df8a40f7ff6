// Damaged files: seeded random cuts, byte changes, inserted digits and swapped lines applied to valid
// files of every format. Whatever the damage, ReadMesh returns (under the sanitizers too) and either
// reads a mesh whose indices are all in range, or fails with a message that names the file and leaves
// the mesh empty; the check runs on every mesh read.
#include <gtest/gtest.h>

#include <random>

#include "io_test_support.h"
#include "mesh.h"
#include "support/test_seed.h"

using zylr3d_test::ReadBytes;
using zylr3d_test::TempDir;
using zylr3d_test::WriteBytes;

namespace {

std::string Mutate(const std::string& original, std::mt19937_64& rng) {
  std::string s = original;
  const int kind = static_cast<int>(rng() % 5);
  const size_t at = s.empty() ? 0 : rng() % s.size();
  switch (kind) {
    case 0:  // cut
      s.resize(at);
      break;
    case 1:  // a few bytes changed to anything
      for (int i = 0; i < 1 + static_cast<int>(rng() % 4) && !s.empty(); ++i) {
        s[rng() % s.size()] = static_cast<char>(rng());
      }
      break;
    case 2: {  // digits inserted (counts and indices become huge)
      const std::string digits = std::to_string(rng());
      s.insert(at, digits.substr(0, 1 + rng() % digits.size()));
      break;
    }
    case 3:  // a character typical of the formats
      if (!s.empty()) {
        const char kChars[] = " \n-./e#\r\t0";
        s[at] = kChars[rng() % (sizeof kChars - 1)];
      }
      break;
    default: {  // a stretch moved elsewhere
      const size_t length = std::min<size_t>(s.size() - at, rng() % 64);
      const std::string piece = s.substr(at, length);
      s.erase(at, length);
      s.insert(s.empty() ? 0 : rng() % (s.size() + 1), piece);
      break;
    }
  }
  return s;
}

TEST(DamagedFiles, NeverCrashAndAlwaysExplain) {
  std::mt19937_64 rng(TestSeed("DamagedFiles.NeverCrashAndAlwaysExplain"));
  const std::string data = ZYLR3D_IO_TEST_DATA_DIR;
  struct Seed {
    std::string name;
    std::string bytes;
  };
  // clang-format off
  const std::vector<Seed> seeds = {
      {"m.off", ReadBytes(ZYLR3D_PROJECT_DIR "/data/bunny.off").substr(0, 4000) + "\n"},
      {"m.ply", ReadBytes(data + "/octahedron_be_double.ply")},
      {"m.obj", ReadBytes(data + "/cube_quads.obj")},
      {"m.stl", ReadBytes(data + "/tetrahedron_ascii.stl")},
      {"m.stl", ReadBytes(data + "/tetrahedron_binary.stl")},
      {"m.ply", "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
                "element face 4\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
                "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n"},
  };
  // clang-format on
  TempDir dir;
  size_t read = 0;
  size_t refused = 0;
  for (const Seed& seed : seeds) {
    ASSERT_FALSE(seed.bytes.empty()) << seed.name;
    for (int round = 0; round < 400; ++round) {
      std::string bytes = seed.bytes;
      const int damages = 1 + static_cast<int>(rng() % 3);
      for (int d = 0; d < damages; ++d) {
        bytes = Mutate(bytes, rng);
      }
      const std::string path = dir.File(seed.name);
      WriteBytes(path, bytes);
      zylr3d_tool::Mesh mesh;
      std::string error;
      if (zylr3d_tool::ReadMesh(path, &mesh, &error)) {
        ++read;
        EXPECT_EQ(error, "");
        for (const auto& t : mesh.triangles) {
          ASSERT_TRUE(t[0] < mesh.points.size() && t[1] < mesh.points.size() && t[2] < mesh.points.size());
        }
        const zylr3d_tool::MeshReport report = zylr3d_tool::CheckMesh(mesh, false);
        EXPECT_EQ(report.ok, report.errors.empty());
      } else {
        ++refused;
        EXPECT_EQ(error.rfind(path + ":", 0), 0u) << error;
        EXPECT_GT(error.size(), path.size() + 2);
        EXPECT_TRUE(mesh.points.empty() && mesh.triangles.empty() && mesh.notes.empty());
      }
    }
  }
  // Both outcomes occur (a damage that only touches a comment or a normal leaves a readable file).
  EXPECT_GT(read, 100u);
  EXPECT_GT(refused, 500u);
}

}  // namespace
