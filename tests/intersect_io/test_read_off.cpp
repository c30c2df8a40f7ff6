// OFF reading: layouts of the header, exact coordinates, polygons and short faces, every error with its
// file and line, hostile counts; and the built-in bunny.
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

// Four points and four triangles in a complete file, for the test that appends lines after the
// last face.
const char kTetrahedron[] =
    "OFF\n"
    "4 4 6\n"
    "0 0 0\n"
    "1 0 0\n"
    "0 1 0\n"
    "0 0 1\n"
    "3 0 2 1\n"
    "3 0 1 3\n"
    "3 0 3 2\n"
    "3 1 2 3\n";

// Every row describes the same tetrahedron in another layout, so one set of checks serves them all
// and a layout can be added as a single row.
TEST(ReadOff, LayoutsOfTheHeader) {
  struct Row {
    const char* what;
    std::string text;
  };
  // The points and faces without a header, for the rows that vary only the header. Rows with other
  // line ends or with extra values per point or face spell out their own text.
  const std::string body = "0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";
  // clang-format off
  const Row rows[] = {
      {"keyword and counts on two lines", "OFF\n4 4 6\n" + body},
      {"counts on the keyword's line", "OFF 4 4 6\n" + body},
      {"no edge count", "OFF\n4 4\n" + body},
      {"no keyword", "4 4 6\n" + body},
      {"comments and blank lines", "# made by hand\nOFF # keyword\n\n4 4 6 # counts\n# points\n" + body},
      {"CRLF line ends", "OFF\r\n4 4 6\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n0 0 1\r\n3 0 2 1\r\n3 0 1 3\r\n3 0 3 2\r\n3 1 2 3\r\n"},
      {"lone CR line ends", "OFF\r4 4 6\r0 0 0\r1 0 0\r0 1 0\r0 0 1\r3 0 2 1\r3 0 1 3\r3 0 3 2\r3 1 2 3"},
      {"no final newline", "OFF\n4 4 6\n" + body.substr(0, body.size() - 1)},
      {"face colours", "OFF\n4 4 6\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1 1 0 0\n3 0 1 3 0.5 0.5 0.5 1\n3 0 3 2 7\n"
                       "3 1 2 3\n"},
      {"COFF point colours", "COFF\n4 4 6\n0 0 0 1 0 0 1\n1 0 0 1 0 0\n0 1 0 0 1 0 1\n0 0 1 0 0 1 1\n3 0 2 1\n"
                             "3 0 1 3\n3 0 3 2\n3 1 2 3\n"},
      {"NOFF normals", "NOFF\n4 4 6\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n0 0 1 0 0 1\n3 0 2 1\n3 0 1 3\n"
                       "3 0 3 2\n3 1 2 3\n"},
      {"STOFF texture", "STOFF\n4 4 6\n0 0 0 0 0\n1 0 0 1 0\n0 1 0 0 1\n0 0 1 1 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n"
                        "3 1 2 3\n"},
      {"tabs between values", "OFF\n4\t4\t6\n0\t0\t0\n1 0 0\n0 1 0\n0 0 1\n3\t0\t2\t1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n"},
  };
  // clang-format on
  TempDir dir;
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    // A row that cannot be read ends the test here, since the checks below index into the mesh.
    ASSERT_TRUE(ReadMeshFromBytes(dir, "t.off", row.text, &mesh, &error)) << row.what << ": " << error;
    EXPECT_EQ(mesh.points.size(), 4u) << row.what;
    // Triangle 3 is read below, so a shorter list has to stop the test.
    ASSERT_EQ(mesh.triangles.size(), 4u) << row.what;
    EXPECT_EQ(mesh.points[1], (std::array<double, 3>{1, 0, 0})) << row.what;
    // The corners must keep the file's order, 0 2 1 and not 0 1 2, because the order gives the
    // side the triangle faces.
    EXPECT_EQ(mesh.triangles[0], (std::array<uint32_t, 3>{0, 2, 1})) << row.what;
    EXPECT_EQ(mesh.triangles[3], (std::array<uint32_t, 3>{1, 2, 3})) << row.what;
    // The message operands are evaluated only when the check fails, so front() is not called on an
    // empty list. A row thus passes only if its extra colours, normals or texture values are
    // dropped without a note.
    EXPECT_TRUE(mesh.notes.empty()) << row.what << ": " << mesh.notes.front();
    // The mesh is named by the full path it was read from, not by the bare file name.
    EXPECT_EQ(mesh.name, dir.File("t.off"));
  }
}

// Decimal coordinates become the nearest double, as strtod rounds them: short decimals, 17 significant
// digits of random doubles, exponents, subnormals, values that round to zero.
TEST(ReadOff, CoordinatesAreCorrectlyRounded) {
  std::mt19937_64 rng(TestSeed("ReadOff.CoordinatesAreCorrectlyRounded"));
  // Chosen for the hard spots of rounding. 9007199254740993 is 2^53 + 1, halfway between two
  // doubles, and goes to the even one, 9007199254740992; the last text is exactly 1 + 2^-53 and
  // goes to 1 in the same way. The others include the largest double, the smallest subnormal,
  // values of both signs that vanish to zero, and forms such as ".5", "5." and "+2.5".
  std::vector<std::string> texts = {"0.1",
                                    "-0.1",
                                    "0.3",
                                    "1e-7",
                                    "123456789012345678901234567890",
                                    "2.2250738585072011e-308",
                                    "4.9406564584124654e-324",
                                    "1e-400",
                                    "-1e-400",
                                    "+2.5",
                                    ".5",
                                    "5.",
                                    "1.7976931348623157e308",
                                    "0.30000000000000004",
                                    "9007199254740993",
                                    "1.00000000000000011102230246251565404236316680908203125"};
  for (int i = 0; i < 3000; ++i) {
    uint64_t bits = rng();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    // Infinities and NaNs have no decimal digits to read, so these draws are dropped and the
    // number of texts may be below 3016.
    if (!std::isfinite(x)) {
      continue;
    }
    char buffer[64];
    // Asks for 1 to 17 significant digits, so that short texts, which are not the exact value of
    // x, are rounded too. The cast is needed because "*" takes an int and the generator returns 64
    // bits.
    std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(rng() % 17) + 1, x);
    texts.push_back(buffer);
  }
  // Fills up the last point; the header below divides the number of texts by 3 and would otherwise
  // leave texts over.
  while (texts.size() % 3 != 0) {
    texts.push_back("0");
  }
  // Declares the points and no faces, so the file ends with the last point.
  std::string off = "OFF\n" + std::to_string(texts.size() / 3) + " 0 0\n";
  for (size_t i = 0; i < texts.size(); i += 3) {
    off += texts[i] + " " + texts[i + 1] + " " + texts[i + 2] + "\n";
  }
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "exact.off", off, &mesh, &error)) << error;
  // Guards the indexing below: text i is coordinate i % 3 of point i / 3.
  ASSERT_EQ(mesh.points.size(), texts.size() / 3);
  for (size_t i = 0; i < texts.size(); ++i) {
    const double expected = std::strtod(texts[i].c_str(), nullptr);
    const double got = mesh.points[i / 3][i % 3];
    // strtod is the reference, and the comparison is by bits so that "-1e-400" must come back as
    // -0 and not as 0.
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << texts[i] << " read as " << got;
  }
  // Checks the first text against a literal of the compiler, independently of strtod.
  EXPECT_EQ(mesh.points[0][0], 0.1);
}

// A face of n corners gives n - 2 triangles that share its first corner: "5 1 4 5 2 0" becomes {1,
// 4, 5}, {1, 5, 2} and {1, 2, 0}. The faces of two corners and of one give no triangle but still
// count toward the 4 that the header declares.
TEST(ReadOff, PolygonsAreFannedAndShortFacesLeftOut) {
  const std::string text =
      "OFF\n6 4 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 0 0\n2 1 0\n"
      "4 0 1 2 3\n"
      "5 1 4 5 2 0\n"
      "2 0 1\n"
      "1 3\n";
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "p.off", text, &mesh, &error)) << error;
  const std::vector<std::array<uint32_t, 3>> expected = {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}, {1, 2, 0}};
  EXPECT_EQ(mesh.triangles, expected);
  // Stops before notes that are not there are indexed.
  ASSERT_EQ(mesh.notes.size(), 2u);
  // The 5 triangles are 2 from the quad and 3 from the pentagon.
  EXPECT_EQ(mesh.notes[0],
            dir.File("p.off") + ": 2 polygon(s) of more than 3 corners fan-triangulated into 5 triangles");
  EXPECT_EQ(mesh.notes[1], dir.File("p.off") + ": 2 face(s) of fewer than 3 corners left out");
}

// Every kind of bad file, with the message naming the file and the line.
TEST(ReadOff, BadFilesGiveTheFileAndLine) {
  struct Row {
    // Numbers are taken more strictly than by strtod, which would read '0x10' as 16 and stop
    // quietly at the comma of '1,5'. A value too large for a double is an error, while one too
    // small becomes zero, as the rounding test shows.
    std::string text;
    // A corner count too long for 64 bits is a bad count; 1000000000 is a valid number and fails
    // only against the 3 indices on its line.
    std::string message;  // after "<file>"
  };
  // clang-format off
  const Row rows[] = {
      {"", ": empty file"},
      {"# nothing but a comment\n", ": empty file: no OFF header"},
      {"OFF\n", ":1: unexpected end of file: no point and face counts"},
      {"OFF\n4\n", ":2: expected the counts of points, faces and edges"},
      {"OFF\n4 x 0\n", ":2: expected the counts of points, faces and edges"},
      {"OFF\n-4 4 0\n", ":2: expected the counts of points, faces and edges"},
      {"OFF\n4 4 0 9\n", ":2: expected the counts of points, faces and edges"},
      {"OFF BINARY\n4 4 0\n", ":1: binary OFF is not supported"},
      {"4OFF\n4 4 0\n", ":1: OFF of another dimension than 3 ('4OFF') is not supported"},
      {"nOFF\n4\n4 4 0\n", ":1: OFF of another dimension than 3 ('nOFF') is not supported"},
      {"OFF\n2 0 0\n0 0 0\n1 0\n", ":4: point 1: expected 3 values, found 2"},
      {"OFF\n2 0 0\n0 0 0\n1 0 0 1\n", ":4: point 1: expected 3 values, found 4"},
      {"COFF\n1 0 0\n0 0 0 1 1\n", ":3: point 0: expected 6 or 7 values, found 5"},
      {"OFF\n2 0 0\n0 0 0\n1 0 abc\n", ":4: bad number 'abc'"},
      {"OFF\n2 0 0\n0 0 0\n1 0 1e999\n", ":4: bad number '1e999'"},
      {"OFF\n2 0 0\n0 0 0\n1 0 0x10\n", ":4: bad number '0x10'"},
      {"OFF\n2 0 0\n0 0 0\n1 0 1,5\n", ":4: bad number '1,5'"},
      {"OFF\n2 0 0\n0 0 0\n1 0 1e\n", ":4: bad number '1e'"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n", ":4: unexpected end of file after 2 of 3 points"},
      {"OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", ":6: unexpected end of file after 1 of 2 faces"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1\n", ":6: face 0: expected 3 indices, found 2"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", ":6: index 3 out of range (3 points)"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n", ":6: bad index '-1'"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1.5 2\n", ":6: bad index '1.5'"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\nx 0 1 2\n", ":6: bad corner count 'x'"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 1 1 1 1 1\n", ":6: face 0: 5 values after the indices (at most 4 colour values)"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 red\n", ":6: bad number 'red'"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n99999999999999999999 0 1 2\n", ":6: bad corner count '99999999999999999999'"},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n1000000000 0 1 2\n", ":6: face 0: expected 1000000000 indices, found 3"},
  };
  // clang-format on
  TempDir dir;
  // A new mesh and message for each row, so nothing from the row before can satisfy the checks.
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ReadMeshFromBytes(dir, "bad.off", row.text, &mesh, &error)) << row.text;
    EXPECT_EQ(error, dir.File("bad.off") + row.message) << row.text;
    // Many rows fail after good points have been read; a failed read must not leave a partial mesh
    // behind.
    EXPECT_TRUE(mesh.points.empty() && mesh.triangles.empty()) << row.text;
  }
}

// Counts that no file of this size can hold allocate nothing for themselves: reading stops at the end of
// the file with the count in the message.
TEST(ReadOff, HostileCountsFailCleanly) {
  // The limit of 4294967295 points is the largest uint32_t, the type of the mesh's indices. That
  // count itself is accepted, and such a file fails later, where its data runs out; larger counts
  // are refused at the header.
  struct Row {
    std::string text;
    std::string message;
  };
  const std::string body = "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
  const Row rows[] = {
      {"OFF\n1000000000000 1 0\n" + body, ":2: the header declares 1000000000000 points, more than 4294967295"},
      {"OFF\n3 1000000000000 0\n" + body, ":6: unexpected end of file after 1 of 1000000000000 faces"},
      {"OFF\n4294967295 4294967295 0\n" + body, ":6: point 3: expected 3 values, found 4"},
      {"OFF 4294967295 4294967295 0\n0 0 0\n", ":2: unexpected end of file after 1 of 4294967295 points"},
      {"OFF\n18446744073709551615 18446744073709551615 0\n" + body,
       ":2: the header declares 18446744073709551615 points, more than 4294967295"},
      {"OFF\n5000000000 0 0\n" + body, ":2: the header declares 5000000000 points, more than 4294967295"},
  };
  TempDir dir;
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ReadMeshFromBytes(dir, "hostile.off", row.text, &mesh, &error));
    EXPECT_EQ(error, dir.File("hostile.off") + row.message);
    // An empty vector may still hold memory; a capacity of 0 shows that no storage for points is
    // left after the failure.
    EXPECT_TRUE(mesh.points.empty() && mesh.points.capacity() == 0);
  }
}

// The same mesh and message go through both calls, so the second call must replace the first
// message and not add to it.
TEST(ReadOff, MissingAndUnreadableFiles) {
  TempDir dir;
  Mesh mesh;
  std::string error;
  EXPECT_FALSE(zylr3d_tool::ReadMesh(dir.File("none.off"), &mesh, &error));
  EXPECT_EQ(error, dir.File("none.off") + ": cannot open the file (No such file or directory)");
  // The name is set even though the file could not be opened.
  EXPECT_EQ(mesh.name, dir.File("none.off"));
  // On Linux, opening a folder for reading can succeed and only the read fails, so a folder needs
  // a message of its own.
  EXPECT_FALSE(zylr3d_tool::ReadMesh(dir.path(), &mesh, &error));
  EXPECT_EQ(error, dir.path() + ": cannot open the file (it is a folder)");
}

TEST(ReadOff, DataAfterTheFacesIsNoted) {
  TempDir dir;
  Mesh mesh;
  std::string error;
  // Only the extra face line is counted; the blank line and the comment after it are not. The
  // array is made a std::string first because two character pointers cannot be added.
  ASSERT_TRUE(ReadMeshFromBytes(dir, "t.off", std::string(kTetrahedron) + "3 0 1 2\n\n# end\n", &mesh, &error));
  ASSERT_EQ(mesh.notes.size(), 1u);
  EXPECT_EQ(mesh.notes[0], dir.File("t.off") + ": 1 line(s) after the last face not read");
}

// The built-in mesh is data/bunny.off, read exactly.
TEST(EmbeddedBunny, IsTheBunnyFile) {
  const Mesh bunny = zylr3d_tool::EmbeddedBunny();
  EXPECT_EQ(bunny.name, "bunny (built-in)");
  // The counts fit a closed surface without holes or handles: 2 * 1839 - 4 = 3674 triangles.
  EXPECT_EQ(bunny.points.size(), 1839u);
  EXPECT_EQ(bunny.triangles.size(), 3674u);
  EXPECT_TRUE(bunny.notes.empty());
  Mesh file;
  std::string error;
  // The project folder is a string literal from the build, joined to the rest of the path by the
  // compiler.
  ASSERT_TRUE(zylr3d_tool::ReadMesh(ZYLR3D_PROJECT_DIR "/data/bunny.off", &file, &error)) << error;
  // Compares doubles with ==, with no tolerance. The names are left out because they differ: one
  // is fixed and the other is the path.
  EXPECT_EQ(bunny.points, file.points);
  EXPECT_EQ(bunny.triangles, file.triangles);
  // Fixed values from both ends of the data, so the test would also notice both copies changing
  // together. Index 1838 is the last of the 1839 points.
  EXPECT_EQ(bunny.points[0], (std::array<double, 3>{1.301895, 0.122622, 2.550061}));
  EXPECT_EQ(bunny.triangles.back(), (std::array<uint32_t, 3>{816, 589, 1838}));
}

}  // namespace
