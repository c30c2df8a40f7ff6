// STL reader. Binary STL goes through assimp (its float32 coordinates are kept bit for bit, and widened
// to double exactly); ASCII STL is hand-written, since assimp rounds decimal text to float. A file is
// binary when its size is 84 + 50 x the triangle count in its header, whatever its first bytes say.
// STL is a soup of triangles: corners are welded into one point when their coordinates are equal (as
// doubles, so 0 and -0 meet; NaN meets nothing), never by a tolerance. Points are numbered in the order
// of their first corner.
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "io/formats.h"

namespace zylr3d_tool {
namespace io {
namespace {

constexpr size_t kBinaryHeader = 84;
constexpr size_t kBinaryRecord = 50;

uint32_t LittleUint32(const std::string& bytes, size_t at) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

// Comparison key of a coordinate: -0 taken as 0, so that equal values weld.
double Canonical(double x) { return x == 0.0 ? 0.0 : x; }

bool Less(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  for (int k = 0; k < 3; ++k) {
    const double x = Canonical(a[k]);
    const double y = Canonical(b[k]);
    if (x < y) {
      return true;
    }
    if (y < x) {
      return false;
    }
  }
  return false;
}

bool HasNaN(const std::array<double, 3>& p) { return std::isnan(p[0]) || std::isnan(p[1]) || std::isnan(p[2]); }

// Welds the corners of a soup into points: faceSizes[f] corners for face f, in order. Writes the
// mesh's points and hands the faces to the builder.
void Weld(const std::vector<std::array<double, 3>>& corners, const std::vector<uint32_t>& faceSizes, Mesh* mesh,
          FaceBuilder* faces) {
  // 1. Sort corner numbers by coordinates (corners with a NaN apart, each its own point).
  std::vector<uint32_t> order;
  order.reserve(corners.size());
  for (uint32_t i = 0; i < corners.size(); ++i) {
    if (!HasNaN(corners[i])) {
      order.push_back(i);
    }
  }
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    if (Less(corners[a], corners[b])) {
      return true;
    }
    if (Less(corners[b], corners[a])) {
      return false;
    }
    return a < b;
  });
  // 2. Each corner's representative: the first corner with equal coordinates.
  std::vector<uint32_t> representative(corners.size());
  std::iota(representative.begin(), representative.end(), 0u);
  for (size_t i = 1; i < order.size(); ++i) {
    const uint32_t previous = order[i - 1];
    if (!Less(corners[previous], corners[order[i]])) {
      representative[order[i]] = representative[previous];
    }
  }
  // 3. Points numbered in the order of their first corner.
  std::vector<uint32_t> pointOf(corners.size());
  for (uint32_t i = 0; i < corners.size(); ++i) {
    if (representative[i] == i) {
      pointOf[i] = static_cast<uint32_t>(mesh->points.size());
      mesh->points.push_back(corners[i]);
    } else {
      pointOf[i] = pointOf[representative[i]];
    }
  }
  // 4. Faces.
  std::vector<uint32_t> face;
  size_t next = 0;
  for (uint32_t size : faceSizes) {
    face.clear();
    for (uint32_t k = 0; k < size; ++k) {
      face.push_back(pointOf[next + k]);
    }
    next += size;
    faces->Add(face.data(), face.size());
  }
}

// Tokens of a text with the line of each, read one at a time.
class TokenCursor {
 public:
  explicit TokenCursor(std::string_view text) : lines_(text) {}
  bool Next(std::string_view* token) {
    while (index_ >= tokens_.size()) {
      std::string_view line;
      if (!lines_.Next(&line)) {
        return false;
      }
      SplitTokens(line, &tokens_);
      index_ = 0;
    }
    *token = tokens_[index_++];
    return true;
  }
  // Drops what is left of the current line (a solid's name).
  void SkipLine() { index_ = tokens_.size(); }
  uint64_t Line() const { return lines_.LineNumber(); }

 private:
  LineReader lines_;
  std::vector<std::string_view> tokens_;
  size_t index_ = 0;
};

bool ReadAsciiStl(const Source& source, Mesh* mesh, std::string* error) {
  const std::string& name = source.name;
  TokenCursor cursor(source.bytes);
  std::vector<std::array<double, 3>> corners;
  std::vector<uint32_t> faceSizes;
  FaceBuilder faces(mesh);
  std::string_view token;
  auto expect = [&](const char* keyword) {
    if (!cursor.Next(&token)) {
      *error = Message(name, cursor.Line(), std::string("unexpected end of file: expected '") + keyword + "'");
      return false;
    }
    if (Lower(token) != keyword) {
      *error = Message(name, cursor.Line(), std::string("expected '") + keyword + "', found " + Quote(token));
      return false;
    }
    return true;
  };
  auto number = [&](double* value) {
    if (!cursor.Next(&token)) {
      *error = Message(name, cursor.Line(), "unexpected end of file: expected a number");
      return false;
    }
    if (!ParseDouble(token, value)) {
      *error = Message(name, cursor.Line(), "bad number " + Quote(token));
      return false;
    }
    return true;
  };
  uint64_t solids = 0;
  while (cursor.Next(&token)) {
    // solid [name] { facet ... } endsolid [name]
    if (Lower(token) != "solid") {
      *error = Message(name, cursor.Line(), "expected 'solid', found " + Quote(token));
      return false;
    }
    cursor.SkipLine();
    ++solids;
    for (;;) {
      if (!cursor.Next(&token)) {
        *error = Message(name, cursor.Line(), "unexpected end of file: expected 'facet' or 'endsolid'");
        return false;
      }
      const std::string keyword = Lower(token);
      if (keyword == "endsolid") {
        cursor.SkipLine();
        break;
      }
      if (keyword != "facet") {
        *error = Message(name, cursor.Line(), "expected 'facet' or 'endsolid', found " + Quote(token));
        return false;
      }
      double normal = 0.0;
      if (!expect("normal") || !number(&normal) || !number(&normal) || !number(&normal) || !expect("outer") ||
          !expect("loop")) {
        return false;
      }
      uint32_t count = 0;
      for (;;) {
        if (!cursor.Next(&token)) {
          *error = Message(name, cursor.Line(), "unexpected end of file: expected 'vertex' or 'endloop'");
          return false;
        }
        const std::string word = Lower(token);
        if (word == "endloop") {
          break;
        }
        if (word != "vertex") {
          *error = Message(name, cursor.Line(), "expected 'vertex' or 'endloop', found " + Quote(token));
          return false;
        }
        std::array<double, 3> p{};
        if (!number(&p[0]) || !number(&p[1]) || !number(&p[2])) {
          return false;
        }
        if (corners.size() == std::numeric_limits<uint32_t>::max()) {
          *error = Message(name, cursor.Line(), "more than 4294967295 corners");
          return false;
        }
        corners.push_back(p);
        ++count;
      }
      if (!expect("endfacet")) {
        return false;
      }
      faceSizes.push_back(count);
    }
  }
  if (solids == 0) {
    *error = Message(name, 0, "empty file: no 'solid'");
    return false;
  }
  Weld(corners, faceSizes, mesh, &faces);
  faces.Finish();
  return true;
}

bool ReadBinaryStl(const Source& source, Mesh* mesh, std::string* error) {
  const std::string& name = source.name;
  const uint64_t count = LittleUint32(source.bytes, 80);
  if (count * 3 > std::numeric_limits<uint32_t>::max()) {
    *error = Message(name, 0, "binary STL of " + std::to_string(count) + " triangles: more than 4294967295 corners");
    return false;
  }
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(source.bytes.data(), source.bytes.size(), 0, "stl");
  if (scene == nullptr) {
    *error = Message(name, 0, std::string("binary STL: ") + importer.GetErrorString());
    return false;
  }
  std::vector<std::array<double, 3>> corners;
  std::vector<uint32_t> faceSizes;
  corners.reserve(count * 3);
  faceSizes.reserve(count);
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* part = scene->mMeshes[m];
    for (unsigned f = 0; f < part->mNumFaces; ++f) {
      const aiFace& face = part->mFaces[f];
      for (unsigned k = 0; k < face.mNumIndices; ++k) {
        const unsigned index = face.mIndices[k];
        if (index >= part->mNumVertices) {
          *error = Message(name, 0, "binary STL: the reader gave a corner out of range");
          return false;
        }
        const aiVector3D& v = part->mVertices[index];
        corners.push_back({static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)});
      }
      faceSizes.push_back(face.mNumIndices);
    }
  }
  if (faceSizes.size() != count) {
    *error = Message(name, 0,
                     "binary STL: the header declares " + std::to_string(count) + " triangles, the reader gave " +
                         std::to_string(faceSizes.size()));
    return false;
  }
  FaceBuilder faces(mesh);
  Weld(corners, faceSizes, mesh, &faces);
  faces.Finish();
  return true;
}

// The first token of the text is "solid" (any case).
bool StartsWithSolid(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) {
    ++i;
  }
  return bytes.size() - i >= 5 && Lower(std::string_view(bytes).substr(i, 5)) == "solid" &&
         (bytes.size() - i == 5 || std::isspace(static_cast<unsigned char>(bytes[i + 5])));
}

}  // namespace

bool IsBinaryStlBySize(const std::string& bytes) {
  if (bytes.size() < kBinaryHeader) {
    return false;
  }
  const uint64_t count = LittleUint32(bytes, 80);
  return bytes.size() == kBinaryHeader + count * kBinaryRecord;
}

bool ReadStl(const Source& source, Mesh* mesh, std::string* error) {
  if (IsBinaryStlBySize(source.bytes)) {
    return ReadBinaryStl(source, mesh, error);
  }
  if (StartsWithSolid(source.bytes)) {
    return ReadAsciiStl(source, mesh, error);
  }
  if (source.bytes.size() < kBinaryHeader) {
    *error = Message(source.name, 0,
                     "neither ASCII STL (no 'solid') nor binary STL (" + std::to_string(source.bytes.size()) +
                         " bytes, shorter than the 84-byte header)");
    return false;
  }
  const uint64_t count = LittleUint32(source.bytes, 80);
  *error = Message(source.name, 0,
                   "neither ASCII STL (no 'solid') nor binary STL (the header declares " + std::to_string(count) +
                       " triangles, " + std::to_string(kBinaryHeader + count * kBinaryRecord) +
                       " bytes, the file has " + std::to_string(source.bytes.size()) + ")");
  return false;
}

}  // namespace io
}  // namespace zylr3d_tool
