// PLY reading: ASCII, binary little and big endian; float32, float64 and integer coordinates taken
// exactly; lists of any integer type; other elements and properties skipped; every header and data error;
// hostile counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "io_test_support.h"
#include "mesh.h"
#include "support/test_seed.h"

using zylr3d_test::PutBig;
using zylr3d_test::PutLittle;
using zylr3d_test::ReadMeshFromBytes;
using zylr3d_test::TempDir;
using zylr3d_tool::Mesh;

namespace {

using Point = std::array<double, 3>;
using Triangles = std::vector<std::array<uint32_t, 3>>;

// Appends a value in the file's byte order.
template <typename T>
void Put(bool big, std::string* out, T value) {
  // The type of the value decides how many bytes are written, so callers cast to the exact type
  // that the header declares.
  if (big) {
    PutBig(out, value);
  } else {
    PutLittle(out, value);
  }
}

// Unlike ==, tells -0 from 0 and takes a NaN as equal to itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReadPly, Ascii) {
  // The coordinates sit between properties to skip: red comes before x, nx after z. In the first
  // face line the leading 0 is the flags, "4 0 1 2 3" the corners and "2 0.5 0.5" the texture
  // list; the second ends in an empty texture list, the single 0.
  const std::string text =
      "ply\n"
      "format ascii 1.0\n"
      "comment made by hand\n"
      "obj_info a square and a triangle\n"
      "element vertex 5\n"
      "property uchar red\n"
      "property float x\n"
      "property float y\n"
      "property float z\n"
      "property float nx\n"
      "element face 2\n"
      "property uchar flags\n"
      "property list uchar int vertex_indices\n"
      "property list uint8 float32 texcoord\n"
      "element edge 1\n"
      "property int vertex1\n"
      "property int vertex2\n"
      "end_header\n"
      "255 0 0 0 1\n"
      "0 1 0 0 1\n"
      "0 1 1 0 1\n"
      "0 0 1 0 1\n"
      "0 0.1 0.2 0.30000000000000004 1\n"
      "0 4 0 1 2 3 2 0.5 0.5\n"
      "7 3 0 1 4 0\n"
      "0 1\n";
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "a.ply", text, &mesh, &error)) << error;
  // The header says float, yet 0.30000000000000004 is expected as a double: values in ASCII data
  // are not narrowed to float32.
  EXPECT_EQ(mesh.points,
            (std::vector<Point>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.1, 0.2, 0.30000000000000004}}));
  // The quad gives the first two triangles, and the flags and texture values must not show up
  // among the corners.
  EXPECT_EQ(mesh.triangles, (Triangles{{0, 1, 2}, {0, 2, 3}, {0, 1, 4}}));
  // The order is part of the check: the note on polygons comes before the one on the element left
  // out.
  EXPECT_EQ(mesh.notes,
            (std::vector<std::string>{
                dir.File("a.ply") + ": 1 polygon(s) of more than 3 corners fan-triangulated into 2 triangles",
                dir.File("a.ply") + ": 1 'edge' element(s) left out"}));
}

TEST(ReadPly, AsciiCoordinatesAreCorrectlyRounded) {
  std::mt19937_64 rng(TestSeed("ReadPly.AsciiCoordinatesAreCorrectlyRounded"));
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    const uint64_t bits = rng();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) {
      char buffer[64];
      // Between 1 and 17 significant digits; the precision given through "*" has to be an int,
      // hence the cast.
      std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(rng() % 17) + 1, x);
      texts.push_back(buffer);
    }
  }
  // Drops the last one or two texts if they do not fill a point: 2999 texts become 2997.
  texts.resize(texts.size() / 3 * 3);
  std::string text = "ply\nformat ascii 1.0\nelement vertex " + std::to_string(texts.size() / 3) +
                     "\nproperty float x\nproperty float y\nproperty float z\nend_header\n";
  for (size_t i = 0; i < texts.size(); i += 3) {
    text += texts[i] + " " + texts[i + 1] + " " + texts[i + 2] + "\n";
  }
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "exact.ply", text, &mesh, &error)) << error;
  ASSERT_EQ(mesh.points.size(), texts.size() / 3);
  for (size_t i = 0; i < texts.size(); ++i) {
    // strtod is the reference for the nearest double, compared by bits so that the sign of a zero
    // counts.
    EXPECT_TRUE(SameBits(mesh.points[i / 3][i % 3], std::strtod(texts[i].c_str(), nullptr))) << texts[i];
  }
}

// Binary coordinates of each type, in both byte orders, come back bit for bit: random float64 and
// float32 bit patterns (finite), and integers; lists with counts and indices of several types.
TEST(ReadPly, BinaryIsExact) {
  std::mt19937_64 rng(TestSeed("ReadPly.BinaryIsExact"));
  // Eight files in all, four coordinate types in each of two byte orders. The data is built first,
  // and the header that describes it is put in front at the end.
  for (const bool big : {false, true}) {
    // Mixes the two families of PLY type names, the C-like ones and the ones with a size.
    for (const char* type : {"double", "float", "int16", "uint"}) {
      const std::string typeName = type;
      // Kept below 256 so that the id written before each point fits in one byte; the quad below
      // uses 199, the last point.
      const int n = 200;
      std::vector<Point> expected;
      std::string data;
      for (int i = 0; i < n; ++i) {
        // Makes the size of a record odd, 25 bytes for doubles, so coordinates fall on addresses
        // that are not multiples of their size.
        Put(big, &data, static_cast<uint8_t>(i));  // a property before x
        Point p{};
        for (double& c : p) {
          const uint64_t bits = rng();
          if (typeName == "double") {
            // Draws again until the pattern is finite, so each coordinate gets a value and the
            // record keeps its size.
            do {
              const uint64_t b = rng();
              std::memcpy(&c, &b, sizeof c);
            } while (!std::isfinite(c));
            Put(big, &data, c);
          } else if (typeName == "float") {
            float f = 0;
            do {
              const uint32_t b = static_cast<uint32_t>(rng());
              std::memcpy(&f, &b, sizeof f);
            } while (!std::isfinite(f));
            // Widening a float to a double loses nothing, so the expected value can be compared by
            // bits.
            c = f;
            Put(big, &data, f);
          } else if (typeName == "int16") {
            // Keeps the low 16 bits, so negative values occur and a reader that ignored the sign
            // would fail.
            const int16_t v = static_cast<int16_t>(bits);
            c = v;
            Put(big, &data, v);
          } else {
            // Values from 2^31 up show a reader that takes the type as signed; a double holds
            // every 32-bit integer exactly.
            const uint32_t v = static_cast<uint32_t>(bits);
            c = v;
            Put(big, &data, v);
          }
        }
        expected.push_back(p);
      }
      // Faces: a triangle with uchar count / int32 indices, a quad, and a triangle strip element.
      Put(big, &data, static_cast<uint8_t>(3));
      // The loop variable's type sets four bytes per index, as "uchar int" in the header says.
      for (int32_t v : {0, 1, 2}) {
        Put(big, &data, v);
      }
      Put(big, &data, static_cast<uint8_t>(4));
      for (int32_t v : {3, 4, 5, 199}) {
        Put(big, &data, v);
      }
      // The strip has a four-byte count and two-byte indices, 10 bytes in all, which the reader
      // has to step over using the types of this list and not those of the faces.
      Put(big, &data, static_cast<int32_t>(3));
      for (uint16_t v : {7, 8, 9}) {
        Put(big, &data, v);
      }
      // The elements and properties must be declared in the order in which the data above was
      // written, since nothing in binary data marks where one ends.
      const std::string header = "ply\nformat " + std::string(big ? "binary_big_endian" : "binary_little_endian") +
                                 " 1.0\nelement vertex " + std::to_string(n) + "\nproperty uchar id\nproperty " +
                                 typeName + " x\nproperty " + typeName + " y\nproperty " + typeName +
                                 " z\nelement face 2\n" +
                                 "property list uchar int vertex_indices\nelement tristrips 1\n" +
                                 "property list int ushort vertex_indices\nend_header\n";
      TempDir dir;
      Mesh mesh;
      std::string error;
      ASSERT_TRUE(ReadMeshFromBytes(dir, "b.ply", header + data, &mesh, &error)) << error;
      ASSERT_EQ(mesh.points.size(), expected.size()) << typeName << (big ? " big" : " little");
      for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
          // Stops at the first difference, as one wrong offset would spoil all the values after
          // it.
          ASSERT_TRUE(SameBits(mesh.points[i][k], expected[i][k]))
              << typeName << (big ? " big" : " little") << " point " << i;
        }
      }
      // The quad 3 4 5 199 is fanned from its first corner, and 7, 8 and 9 of the strip do not
      // appear.
      EXPECT_EQ(mesh.triangles, (Triangles{{0, 1, 2}, {3, 4, 5}, {3, 5, 199}}));
      // Since the list is compared whole, a note about bytes left over after the data would fail
      // here; it shows that the strip was skipped to its end.
      EXPECT_EQ(mesh.notes, (std::vector<std::string>{
                                dir.File("b.ply") + ": 1 polygon(s) of more than 3 corners fan-triangulated into 2 "
                                                    "triangles",
                                dir.File("b.ply") + ": 1 triangle strip element(s) (tristrips) left out"}));
    }
  }
}

TEST(ReadPly, BadHeaders) {
  // A fault in a single line is reported at that line. A fault of a whole element, such as a
  // missing z, is reported where the element begins, and a missing format or vertex element at
  // 'end_header'.
  struct Row {
    std::string text;
    std::string message;  // after "<file>"
  };
  const std::string vertex = "element vertex 1\nproperty float x\nproperty float y\nproperty float z\n";
  const Row rows[] = {
      {"ply\n", ":1: unexpected end of file in the header (no 'end_header')"},
      {"ply\nformat ascii 1.0\n" + vertex, ":6: unexpected end of file in the header (no 'end_header')"},
      {"ply\n" + vertex + "end_header\n0 0 0\n", ":6: no 'format' line in the header"},
      {"ply\nformat ascii 2.0\n", ":2: expected 'format <ascii|binary_little_endian|binary_big_endian> 1.0'"},
      {"ply\nformat text 1.0\n", ":2: unknown PLY format 'text'"},
      {"ply\nformat ascii 1.0\nelement vertex\n", ":3: expected 'element <name> <count>'"},
      {"ply\nformat ascii 1.0\nelement vertex -1\n", ":3: expected 'element <name> <count>'"},
      {"ply\nformat ascii 1.0\nproperty float x\n", ":3: property before any element"},
      {"ply\nformat ascii 1.0\nelement vertex 1\nproperty real x\n", ":4: bad property 'property real x'"},
      {"ply\nformat ascii 1.0\nelement vertex 1\nproperty list float int x\n",
       ":4: bad property 'property list float int x'"},
      {"ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nend_header\n",
       ":3: the vertex element has no property z"},
      {"ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nproperty list uchar int z\n"
       "end_header\n",
       ":3: the vertex property z is a list"},
      {"ply\nformat ascii 1.0\n" + vertex + "element face 1\nproperty list uchar int vertex_list\nend_header\n",
       ":7: the face element has no vertex_indices list"},
      {"ply\nformat ascii 1.0\n" + vertex + "element face 1\nproperty list uchar float vertex_indices\nend_header\n",
       ":7: the face property vertex_indices is not a list of integers"},
      {"ply\nformat ascii 1.0\nelement face 0\nproperty list uchar int vertex_indices\nend_header\n",
       ":5: no vertex element in the header"},
      {"ply\nformat ascii 1.0\nelement vertex 1000000000000\nproperty float x\nproperty float y\n"
       "property float z\nend_header\n",
       ":3: the header declares 1000000000000 vertices, more than 4294967295"},
  };
  TempDir dir;
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ReadMeshFromBytes(dir, "bad.ply", row.text, &mesh, &error)) << row.text;
    // The row text is added to the message because all rows use the same file name.
    EXPECT_EQ(error, dir.File("bad.ply") + row.message) << row.text;
  }
  // The first line must be "ply" for a file named .ply (a file not starting so is not taken for PLY
  // by its content).
  Mesh mesh;
  std::string error;
  // The capitals are the fault here: the first line is compared exactly, and the name alone makes
  // the reader expect PLY.
  EXPECT_FALSE(ReadMeshFromBytes(dir, "bad.ply", "PLY\nformat ascii 1.0\n", &mesh, &error));
  EXPECT_EQ(error, dir.File("bad.ply") + ":1: expected 'ply' on the first line");
}

TEST(ReadPly, BadData) {
  struct Row {
    std::string text;
    std::string message;  // after "<file>"
  };
  const std::string ascii =
      "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
      "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
  const std::string points = "0 0 0\n1 0 0\n0 1 0\n";
  // Vertices and faces are numbered from 0 in the messages. A count of 256 is a bad value because
  // it does not fit the declared uchar, while -1 is a valid int and so is reported as an index out
  // of range. When the data stops early, the line given is the last one present.
  const Row rows[] = {
      {ascii + "0 0 0\n1 0\n", ":11: vertex 1 of 3: too few values"},
      {ascii + "0 0 0\n1 0 0 0\n", ":11: vertex 1 of 3: 1 value(s) too many"},
      {ascii + "0 0 0\n1 0 q\n", ":11: vertex 1 of 3: bad value 'q'"},
      {ascii + "0 0 0\n1 0 0\n", ":11: unexpected end of file before vertex 2 of 3"},
      {ascii + points, ":12: unexpected end of file before face 0 of 1"},
      {ascii + points + "3 0 1 3\n", ":13: face 0 of 1: index 3 out of range (3 vertices)"},
      {ascii + points + "3 0 1 -1\n", ":13: face 0 of 1: index -1 out of range (3 vertices)"},
      {ascii + points + "3 0 1\n", ":13: face 0 of 1: a list of 3 values, more than the line holds"},
      {ascii + points + "256 0 1 2\n", ":13: face 0 of 1: bad value '256'"},
      {ascii + points + "3 0 1 2.5\n", ":13: face 0 of 1: bad value '2.5'"},
      {ascii + points + "3 0 1 2 4\n", ":13: face 0 of 1: 1 value(s) too many"},
  };
  TempDir dir;
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ReadMeshFromBytes(dir, "bad.ply", row.text, &mesh, &error)) << row.text;
    EXPECT_EQ(error, dir.File("bad.ply") + row.message) << row.text;
  }
  Mesh mesh;
  std::string error;
  // Data after the last face is not an error: the mesh is read, and the note counts only the line
  // with content, not the blank one.
  ASSERT_TRUE(ReadMeshFromBytes(dir, "extra.ply", ascii + points + "3 0 1 2\n\n9 9 9\n", &mesh, &error)) << error;
  EXPECT_EQ(mesh.notes, (std::vector<std::string>{dir.File("extra.ply") + ": 1 line(s) after the data not read"}));
}

// Binary data that ends early, counts that no data can hold, and lists longer than the data: clean
// messages, nothing allocated for the declared sizes.
TEST(ReadPly, TruncatedAndHostileBinary) {
  // The counts are 64 bits wide so that a header can declare far more than the data holds;
  // listType is the type of the count in front of each face.
  auto header = [](uint64_t vertices, uint64_t faces, const char* listType) {
    return "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(vertices) +
           "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(faces) +
           "\nproperty list " + listType + " int vertex_indices\nend_header\n";
  };
  std::string points;
  // Three points of 12 bytes each, 36 bytes in all. Cut to 30 bytes, they hold the x of vertex 2
  // but only half of its y.
  for (float c : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) {
    PutLittle(&points, c);
  }
  // One complete face: a one-byte count and three four-byte indices, 13 bytes.
  std::string face;
  PutLittle(&face, static_cast<uint8_t>(3));
  for (int32_t v : {0, 1, 2}) {
    PutLittle(&face, v);
  }
  // The list claims 4294967295 indices and holds one. At four bytes each they would take
  // 17179869180 bytes, a size that does not fit in 32 bits.
  std::string hugeList;
  PutLittle(&hugeList, static_cast<uint32_t>(0xFFFFFFFFu));
  PutLittle(&hugeList, static_cast<int32_t>(0));
  // Binary data has no lines, so the messages give a byte offset from the start of the file. It is
  // the start of the value that could not be read: the first header is 169 bytes long, the y of
  // vertex 2 begins 28 bytes into the data, and the message says 197.
  struct Row {
    std::string bytes;
    std::string message;
  };
  // clang-format off
  const Row rows[] = {
      {header(3, 1, "uchar") + points.substr(0, 30),
       ": unexpected end of the data in vertex 2 of 3 (at byte 197)"},
      {header(3, 1, "uchar") + points + face.substr(0, 9),
       ": face 0 of 1: a list of 3 values, more than the data holds"},
      {header(3, 1, "uchar") + points, ": unexpected end of the data in face 0 of 1 (at byte 205)"},
      {header(4000000000u, 1, "uchar") + points + face,
       ": unexpected end of the data in vertex 4 of 4000000000 (at byte 226)"},
      {header(3, 1000000000000000ull, "uchar") + points + face + face,
       ": unexpected end of the data in face 2 of 1000000000000000 (at byte 246)"},
      {header(3, 1, "uint") + points + hugeList, ": face 0 of 1: a list of 4294967295 values, more than the data holds"},
  };
  // clang-format on
  TempDir dir;
  // The row with 4000000000 vertices reads the face's bytes as coordinates: 49 bytes hold four
  // vertices of 12 bytes, and the fifth, vertex 4, fails with one byte left.
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ReadMeshFromBytes(dir, "cut.ply", row.bytes, &mesh, &error));
    EXPECT_EQ(error, dir.File("cut.ply") + row.message);
  }
  Mesh mesh;
  std::string error;
  // Bytes after the last face are left alone and counted in a note; the read still succeeds.
  ASSERT_TRUE(ReadMeshFromBytes(dir, "tail.ply", header(3, 1, "uchar") + points + face + "xyz", &mesh, &error));
  EXPECT_EQ(mesh.notes, (std::vector<std::string>{dir.File("tail.ply") + ": 3 byte(s) after the data not read"}));
}

// Free text in the header without "comment" (as some exporters write it) is passed over with a note.
TEST(ReadPly, UnknownHeaderLinesAreNoted) {
  const std::string text =
      "ply\nformat ascii 1.0\nCreated by some exporter\nelement vertex 3\nproperty float x\nproperty float y\n"
      "property float z\nelement face 1\nproperty list uchar int vertex_index\nend_header\n0 0 0\n1 0 0\n0 1 0\n"
      "3 0 1 2\n";
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "n.ply", text, &mesh, &error)) << error;
  // The elements declared after the stray line must still be understood, so the triangle comes
  // through.
  EXPECT_EQ(mesh.triangles, (Triangles{{0, 1, 2}}));
  EXPECT_EQ(mesh.notes, (std::vector<std::string>{dir.File("n.ply") +
                                                  ":3: header line not understood, passed over: 'Created by some "
                                                  "exporter'"}));
}

}  // namespace
