// OBJ reading: statements kept and passed over, corner forms and relative indices, exact coordinates,
// continued lines, UTF-16 text, and every error with its file and line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "io_test_support.h"
#include "mesh.h"
#include "support/test_seed.h"

using zylr3d_test::ReadMeshFromBytes;
using zylr3d_test::TempDir;
using zylr3d_tool::Mesh;

namespace {

using Triangles = std::vector<std::array<uint32_t, 3>>;

// Each row is one small file and the mesh it must give. Faces count points from 1 and the mesh
// counts from 0, so "f 1 2 3" comes back as {0, 1, 2}. A negative index counts back from the
// latest point: with 4 points, -4 is index 0 and -1 is index 3.
TEST(ReadObj, StatementsAndCorners) {
  struct Row {
    const char* what;
    std::string text;
    Triangles triangles;
    std::vector<std::string> notes;  // after "<file>: "
  };
  const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
  // clang-format off
  const Row rows[] = {
      {"plain triangles", square + "f 1 2 3\nf 1 3 4\n", {{0, 1, 2}, {0, 2, 3}}, {}},
      {"corner forms", square + "vt 0 0\nvn 0 0 1\nf 1/1 2/1/1 3//1\nf 1/1/1 3/1/1 4/1/1\n", {{0, 1, 2}, {0, 2, 3}}, {}},
      {"negative indices", square + "f -4 -3 -2\nf -4 -2 -1\n", {{0, 1, 2}, {0, 2, 3}}, {}},
      {"fo and a quad", square + "fo 1 2 3 4\n", {{0, 1, 2}, {0, 2, 3}},
       {"1 polygon(s) of more than 3 corners fan-triangulated into 2 triangles"}},
      {"groups, materials, smoothing, comments", "# square\nmtllib a.mtl\no square\ng top\nusemtl red\ns 1\n" + square +
                                                     "f 1 2 3 # first\ns off\nf 1 3 4\n",
       {{0, 1, 2}, {0, 2, 3}}, {}},
      {"weight 1 and vertex colours", "v 0 0 0 1\nv 1 0 0 1.0\nv 1 1 0 0.5 0.5 0.5\nv 0 1 0 1 0 0 1\nf 1 2 3\nf 1 3 4\n",
       {{0, 1, 2}, {0, 2, 3}}, {}},
      {"continued lines", "v 0 0 0\nv 1 \\\n 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 \\\n3 \\\n\nf 1 3 4\n", {{0, 1, 2}, {0, 2, 3}},
       {}},
      {"lines, points and free-form left out",
       square + "l 1 2 3\np 4\np 1\ncstype bezier\ncurv 0 1 1 2\nsurf 0 1 0 1 1 2 3 4\nf 1 2 3\n", {{0, 1, 2}},
       {"1 line element(s) (l) left out", "2 point element(s) (p) left out",
        "2 free-form element(s) (curv, curv2, surf) left out"}},
      {"short faces left out", square + "f 1 2\nf\nf 1 2 3\n", {{0, 1, 2}},
       {"2 face(s) of fewer than 3 corners left out"}},
      {"unknown statements noted", square + "frobnicate 1 2\nf 1 2 3\nzork\n", {{0, 1, 2}},
       {"2 line(s) of unknown statements not read (first: FILE:5: 'frobnicate')"}},
      {"CRLF and tabs", "v\t0 0 0\r\nv 1\t0 0\r\nv 1 1 0\r\nf 1\t2 3\r\n", {{0, 1, 2}}, {}},
  };
  // clang-format on
  TempDir dir;
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    // Leaves the test at the first row that fails to read, before points[1] is taken from a mesh
    // that may be empty.
    ASSERT_TRUE(ReadMeshFromBytes(dir, "t.obj", row.text, &mesh, &error)) << row.what << ": " << error;
    EXPECT_EQ(mesh.triangles, row.triangles) << row.what;
    // Holds for every row, including the one that splits this point over two lines with a
    // backslash.
    EXPECT_EQ(mesh.points[1], (std::array<double, 3>{1, 0, 0})) << row.what;
    std::vector<std::string> notes;
    for (std::string note : row.notes) {
      // The table is built before the folder exists, so FILE marks where a message repeats the
      // path; only its first occurrence is replaced.
      const size_t at = note.find("FILE");
      if (at != std::string::npos) {
        note.replace(at, 4, dir.File("t.obj"));
      }
      notes.push_back(dir.File("t.obj") + ": " + note);
    }
    // Compares the whole list, so the order of the notes counts and a row with no notes fails on
    // an unexpected one.
    EXPECT_EQ(mesh.notes, notes) << row.what;
  }
}

TEST(ReadObj, CoordinatesAreCorrectlyRounded) {
  std::mt19937_64 rng(TestSeed("ReadObj.CoordinatesAreCorrectlyRounded"));
  // Edge cases by hand: a negative zero, a value just below the smallest normal double, one so
  // small that it rounds to zero, and one near 2^1023.
  std::vector<std::string> texts = {"0.1", "1e-7", "-0", "2.2250738585072009e-308", "1e-330", "8.98846567431158e307"};
  for (int i = 0; i < 3000; ++i) {
    // Random bit patterns spread the values over the whole range of exponents, which random
    // numbers from an interval would not do.
    const uint64_t bits = rng();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) {
      char buffer[64];
      // 17 significant digits are enough to bring any finite double back exactly.
      std::snprintf(buffer, sizeof buffer, "%.17g", x);
      texts.push_back(buffer);
    }
  }
  // Each point takes three texts, and the loop below reads i + 2. If all 3000 draws were finite,
  // the 3006 texts would need no padding; with 3004, two are added.
  while (texts.size() % 3 != 0) {
    texts.push_back("1");
  }
  std::string obj;
  for (size_t i = 0; i < texts.size(); i += 3) {
    obj += "v " + texts[i] + " " + texts[i + 1] + " " + texts[i + 2] + "\n";
  }
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "exact.obj", obj, &mesh, &error)) << error;
  // Must hold before the loop below indexes the points: text i is coordinate i % 3 of point i / 3,
  // so text 7 is the y of point 2.
  ASSERT_EQ(mesh.points.size(), texts.size() / 3);
  for (size_t i = 0; i < texts.size(); ++i) {
    const double expected = std::strtod(texts[i].c_str(), nullptr);
    const double got = mesh.points[i / 3][i % 3];
    // Compares bits because == would take -0 and 0 as equal and so miss a lost sign.
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << texts[i] << " read as " << got;
  }
}

// UTF-16 text with a byte-order mark (either order) reads like the same text in ASCII.
TEST(ReadObj, Utf16Text) {
  const std::string text = "v 0 0 0\nv 1 0 0\nv 0.1 1 0\nf 1 2 3\n";
  std::string big = "\xFE\xFF";
  std::string little = "\xFF\xFE";
  // Each ASCII character becomes a two-byte unit: 'v' is 00 76 in the big-endian text and 76 00 in
  // the little-endian one. The zero byte is built with a count, since the literal "\0" would
  // convert to an empty string.
  for (char c : text) {
    big += std::string(1, '\0') + c;
    little += std::string(1, c) + '\0';
  }
  TempDir dir;
  // The third variant is the plain text behind a UTF-8 byte-order mark, which must be passed over
  // as well.
  for (const std::string& bytes : {big, little, "\xEF\xBB\xBF" + text}) {
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(ReadMeshFromBytes(dir, "u.obj", bytes, &mesh, &error)) << error;
    EXPECT_EQ(mesh.triangles, (Triangles{{0, 1, 2}}));
    EXPECT_EQ(mesh.points[2][0], 0.1);
  }
  Mesh mesh;
  std::string error;
  // The length is given because the literal holds zero bytes. Its last unit is 0x0102, beyond
  // ASCII.
  EXPECT_FALSE(ReadMeshFromBytes(dir, "u.obj", std::string("\xFE\xFF\0v\0 \x01\x02", 8), &mesh, &error));
  EXPECT_EQ(error, dir.File("u.obj") + ":1: UTF-16 text with a character outside ASCII is not supported");
  // Three bytes follow the mark, one and a half units. This error concerns the file as a whole and
  // so carries no line number.
  EXPECT_FALSE(ReadMeshFromBytes(dir, "u.obj", std::string("\xFE\xFF\0v\0", 5), &mesh, &error));
  EXPECT_EQ(error, dir.File("u.obj") + ": UTF-16 text with an odd number of bytes");
}

TEST(ReadObj, BadFilesGiveTheFileAndLine) {
  struct Row {
    std::string text;
    std::string message;  // after "<file>"
  };
  const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  // Indices are checked against the points read so far, so a face ahead of its points is an error.
  // An index too long for 64 bits is a bad corner and not an index out of range.
  const Row rows[] = {
      {"v 0 0\n", ":1: point: expected 3 coordinates (and a weight or a colour), found 2 values"},
      {"v 0 0 0 0 0\n", ":1: point: expected 3 coordinates (and a weight or a colour), found 5 values"},
      {"v 0 0 x\n", ":1: bad number 'x'"},
      {"v 0 0 1e400\n", ":1: bad number '1e400'"},
      {"v 0 0 3.1+e2\n", ":1: bad number '3.1+e2'"},
      {"v 0 0 0 2\n", ":1: point with a weight other than 1 ('2') is not supported"},
      {"v 0 0 0 1 0 z\n", ":1: bad number 'z'"},
      {tri + "f 1 2 4\n", ":4: index 4 out of range (3 points so far)"},
      {tri + "f 0 1 2\n", ":4: index 0 out of range (3 points so far)"},
      {tri + "f -4 1 2\n", ":4: index -4 out of range (3 points so far)"},
      {tri + "f 1 2 99999999999999999999\n", ":4: bad face corner '99999999999999999999'"},
      {"f 1 2 3\n" + tri, ":1: index 1 out of range (0 points so far)"},
      {tri + "f 1 2 a\n", ":4: bad face corner 'a'"},
      {tri + "f 1 2 3/\n", ":4: bad face corner '3/'"},
      {tri + "f 1 2 3/1/\n", ":4: bad face corner '3/1/'"},
      {tri + "f 1 2 3/x\n", ":4: bad face corner '3/x'"},
      {tri + "f 1 2 3/1/1/1\n", ":4: bad face corner '3/1/1/1'"},
      {tri + "f 1 2 /1\n", ":4: bad face corner '/1'"},
      {tri + "\n\n# c\nf 1 2 3.0\n", ":7: bad face corner '3.0'"},
  };
  TempDir dir;
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ReadMeshFromBytes(dir, "bad.obj", row.text, &mesh, &error)) << row.text;
    EXPECT_EQ(error, dir.File("bad.obj") + row.message) << row.text;
    // The rows starting with tri fail after three good points, and even those must not be left in
    // the mesh.
    EXPECT_TRUE(mesh.points.empty() && mesh.triangles.empty() && mesh.notes.empty()) << row.text;
  }
}

}  // namespace
