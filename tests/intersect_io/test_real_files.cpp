// Real files: every OFF, OBJ, STL and PLY file of Debian's assimp-testmodels package is read without a
// crash; the listed malformed ones are refused with the given message, every other one is read. Where
// assimp also reads a file, the two readers agree on the triangles: the same count, and the same corners
// once our exact coordinates are rounded to assimp's float.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <map>
#include <set>

#include "io/formats.h"
#include "io_test_support.h"
#include "mesh.h"

namespace {

const char kModels[] = "/usr/share/assimp/models";

void Collect(const std::string& folder, std::vector<std::string>* files) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    const std::string path = folder + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      Collect(path, files);
      continue;
    }
    std::string extension = name.substr(name.find_last_of('.') + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension == "off" || extension == "obj" || extension == "stl" || extension == "ply") {
      files->push_back(path);
    }
  }
  closedir(dir);
  std::sort(files->begin(), files->end());
}

// The files refused, with why (relative to the models folder, message after the path).
const std::map<std::string, std::string> kRefused = {
    // Deliberately malformed numbers ("3.1+e2", "3.1-e2").
    {"OBJ/number_formats.obj", ":11: bad number '3.1+e2'"},
    // A face of 2 corners with no indices (the package's invalid OFF).
    {"OFF/invalid.off", ":7: face 1: expected 2 indices, found 0"},
    // The header gives each vertex a list property that the data lines do not have.
    {"PLY/issue623.ply", ":13: vertex 0 of 24: too few values"},
    // 69 bytes short of its 70051 declared vertices.
    {"PLY/pond.0.ply", ": unexpected end of the data in vertex 70048 of 70051 (at byte 2171788)"},
    {"invalid/OutOfMemory.off", ":2: the header declares 353535235358 points, more than 4294967295"},
    {"invalid/empty.obj", ": empty file"},
    {"invalid/empty.off", ": empty file"},
    {"invalid/empty.ply", ": empty file"},
    {"invalid/malformed.obj", ":23: index 12 out of range (8 points so far)"},
};

using FloatPoint = std::array<float, 3>;

// Within `ulps` float steps of each other on every axis.
bool Near(const FloatPoint& a, const FloatPoint& b, int ulps) {
  for (int k = 0; k < 3; ++k) {
    float low = a[k];
    float high = a[k];
    for (int i = 0; i < ulps; ++i) {
      low = std::nextafter(low, -INFINITY);
      high = std::nextafter(high, INFINITY);
    }
    if (b[k] < low || b[k] > high) {
      return false;
    }
  }
  return true;
}

// Triangles as triples of point numbers, each rotated to start at its smallest (orientation kept).
using Triple = std::array<uint32_t, 3>;
Triple Rotated(Triple t) {
  const size_t first = static_cast<size_t>(std::min_element(t.begin(), t.end()) - t.begin());
  std::rotate(t.begin(), t.begin() + first, t.end());
  return t;
}

// Compares our triangles with assimp's: assimp's distinct corner positions are numbered, each of our
// points is matched with the nearest position within `ulps` float steps, and the two multisets of
// numbered triangles must be equal. Returns how many of our points (used by a triangle) did not sit
// exactly on assimp's float.
size_t CompareWithAssimp(const zylr3d_tool::Mesh& mesh, const aiScene* scene, int ulps, const std::string& what) {
  std::vector<FloatPoint> positions;  // distinct, sorted
  std::vector<std::array<FloatPoint, 3>> theirs;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* part = scene->mMeshes[m];
    for (unsigned f = 0; f < part->mNumFaces; ++f) {
      const aiFace& face = part->mFaces[f];
      if (face.mNumIndices != 3) {
        continue;
      }
      std::array<FloatPoint, 3> t{};
      for (int c = 0; c < 3; ++c) {
        const aiVector3D& v = part->mVertices[face.mIndices[c]];
        t[c] = {v.x, v.y, v.z};
        positions.push_back(t[c]);
      }
      theirs.push_back(t);
    }
  }
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  auto number = [&](const FloatPoint& p) {
    return static_cast<uint32_t>(std::lower_bound(positions.begin(), positions.end(), p) - positions.begin());
  };
  std::multiset<Triple> theirTriples;
  for (const auto& t : theirs) {
    theirTriples.insert(Rotated({number(t[0]), number(t[1]), number(t[2])}));
  }
  // Our points: the nearest assimp position within the tolerance (positions sorted by x first).
  size_t inexact = 0;
  std::vector<char> used(mesh.points.size(), 0);
  for (const auto& t : mesh.triangles) {
    used[t[0]] = used[t[1]] = used[t[2]] = 1;
  }
  std::vector<uint32_t> match(mesh.points.size(), UINT32_MAX);
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    if (!used[i]) {
      continue;
    }
    const FloatPoint p = {static_cast<float>(mesh.points[i][0]), static_cast<float>(mesh.points[i][1]),
                          static_cast<float>(mesh.points[i][2])};
    float low = p[0];
    for (int k = 0; k < ulps; ++k) {
      low = std::nextafter(low, -INFINITY);
    }
    double best = INFINITY;
    for (auto it = std::lower_bound(positions.begin(), positions.end(), FloatPoint{low, -INFINITY, -INFINITY});
         it != positions.end() && Near(FloatPoint{p[0], 0, 0}, FloatPoint{(*it)[0], 0, 0}, ulps); ++it) {
      if (Near(p, *it, ulps)) {
        const double d =
            std::abs(double{(*it)[0]} - p[0]) + std::abs(double{(*it)[1]} - p[1]) + std::abs(double{(*it)[2]} - p[2]);
        if (d < best) {
          best = d;
          match[i] = static_cast<uint32_t>(it - positions.begin());
        }
      }
    }
    inexact += best > 0 ? 1 : 0;
  }
  std::multiset<Triple> ourTriples;
  for (const auto& t : mesh.triangles) {
    ourTriples.insert(Rotated({match[t[0]], match[t[1]], match[t[2]]}));
  }
  EXPECT_EQ(ourTriples.size(), theirTriples.size()) << what;
  EXPECT_TRUE(ourTriples == theirTriples) << what;
  return inexact;
}

TEST(RealFiles, AssimpTestModels) {
  std::vector<std::string> files;
  Collect(kModels, &files);
  if (files.empty()) {
    GTEST_SKIP() << "assimp-testmodels is not installed (scripts/install-deps.sh installs it)";
  }
  size_t read = 0;
  size_t compared = 0;
  std::set<std::string> refusedSeen;
  for (const std::string& path : files) {
    const std::string relative = path.substr(sizeof kModels);
    zylr3d_tool::Mesh mesh;
    std::string error;
    const bool ok = zylr3d_tool::ReadMesh(path, &mesh, &error);
    const auto refused = kRefused.find(relative);
    if (refused != kRefused.end()) {
      EXPECT_FALSE(ok) << relative;
      EXPECT_EQ(error, path + refused->second);
      refusedSeen.insert(relative);
      continue;
    }
    EXPECT_TRUE(ok) << error;
    if (!ok) {
      continue;
    }
    ++read;
    // The check runs on every mesh read (most of these are open or non-manifold: reported, not crashed).
    const zylr3d_tool::MeshReport report = zylr3d_tool::CheckMesh(mesh, true);
    EXPECT_EQ(report.ok, report.errors.empty());

    // assimp's triangles against ours. Polygons are triangulated differently (assimp's ear clipping, our
    // fan), so only meshes made of triangles are compared.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    bool polygons = false;
    for (const std::string& note : mesh.notes) {
      polygons = polygons || note.find("fan-triangulated") != std::string::npos;
    }
    if (scene == nullptr || polygons || mesh.triangles.empty()) {
      continue;
    }
    // Binary float data must agree bit for bit; text may differ by assimp's rounding (it parses decimals
    // to float with its own parser, which is sometimes one float step off).
    const std::string bytes = zylr3d_test::ReadBytes(path);
    const bool binary = zylr3d_tool::io::IsBinaryStlBySize(bytes) ||
                        bytes.substr(0, bytes.find("end_header")).find("format binary") != std::string::npos;
    const size_t inexact = CompareWithAssimp(mesh, scene, 2, relative);
    if (binary) {
      EXPECT_EQ(inexact, 0u) << relative;
    } else if (inexact > 0) {
      std::printf("%s: %zu of %zu points one or two float steps from assimp's\n", relative.c_str(), inexact,
                  mesh.points.size());
    }
    ++compared;
  }
  for (const auto& entry : kRefused) {
    EXPECT_TRUE(refusedSeen.count(entry.first) == 1) << entry.first << " not found";
  }
  EXPECT_GE(read, 35u);
  EXPECT_GE(compared, 15u);
  std::printf("%zu files, %zu read, %zu refused as listed, %zu compared with assimp\n", files.size(), read,
              refusedSeen.size(), compared);
}

}  // namespace
