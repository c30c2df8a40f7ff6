// STL reading: ASCII and binary, welding by exact equality of coordinates (never by a tolerance),
// float32 taken bit for bit, binary files whose header starts with "solid", and every error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "io_test_support.h"
#include "mesh.h"
#include "support/test_seed.h"

using zylr3d_test::PutLittle;
using zylr3d_test::ReadMeshFromBytes;
using zylr3d_test::TempDir;
using zylr3d_tool::Mesh;

namespace {

using Point = std::array<double, 3>;
using Triangles = std::vector<std::array<uint32_t, 3>>;

// Builds the text of one ASCII facet from a corner list of any length, so callers can also make
// polygons. The 17 significant digits of %.17g are enough for a double to survive the trip through
// text, which the one-ulp comparisons depend on.
std::string Facet(const std::vector<Point>& corners) {
  std::string out = "  facet normal 0 0 1\n    outer loop\n";
  for (const Point& p : corners) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "      vertex %.17g %.17g %.17g\n", p[0], p[1], p[2]);
    out += buffer;
  }
  return out + "    endloop\n  endfacet\n";
}

// A binary STL of float triangles, with the given 80-byte header text.
std::string BinaryStl(const std::vector<std::array<float, 9>>& triangles, const std::string& header = "binary") {
  std::string out = header;
  // Pads with spaces to 80 bytes, which puts the count at bytes 80 to 83. A header longer than 80
  // bytes would be cut.
  out.resize(80, ' ');
  // The casts here and below matter because the argument's type sets how many bytes go out: 4 for
  // the count, 2 for the closing attribute field. Each triangle takes 12 floats and that field, 12
  // * 4 + 2 = 50 bytes, so two triangles make 84 + 2 * 50 = 184 bytes.
  PutLittle(&out, static_cast<uint32_t>(triangles.size()));
  for (const auto& t : triangles) {
    for (int k = 0; k < 3; ++k) {
      PutLittle(&out, 0.0f);  // normal
    }
    for (float c : t) {
      PutLittle(&out, c);
    }
    PutLittle(&out, static_cast<uint16_t>(0));
  }
  return out;
}

// Reads two solids from one file, the second in upper case and without indentation. Welding works
// across solids: in the last facet (-0,-0,0) becomes point 0, while 1.0000000000000002, the double
// just above 1, and (1,1,1) become the new points 4 and 5.
TEST(ReadStl, AsciiSolidsAndWelding) {
  // Two triangles of a square share the corners (0,0,0) and (1,1,0); the third triangle's corners
  // differ from the square's by one ulp or by the sign of zero.
  const double oneUp = std::nextafter(1.0, 2.0);
  const std::string text = "solid square made by hand\n" + Facet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}) +
                           Facet({{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}) + "endsolid square made by hand\n" +
                           "SOLID second\nFACET NORMAL 0 0 0\nOUTER LOOP\nVERTEX -0 -0 0\nVERTEX " +
                           "1.0000000000000002 0 0\nVERTEX 1 1 1\nENDLOOP\nENDFACET\nENDSOLID\n";
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "square.stl", text, &mesh, &error)) << error;
  const std::vector<Point> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {oneUp, 0, 0}, {1, 1, 1}};
  // Points are expected in order of first appearance. This comparison uses ==, so it cannot tell
  // -0 from 0.
  EXPECT_EQ(mesh.points, points);
  EXPECT_EQ(mesh.triangles, (Triangles{{0, 1, 2}, {0, 2, 3}, {0, 4, 5}}));
  EXPECT_TRUE(mesh.notes.empty());
}

// Prints random values with 1 to 17 significant digits and requires the reader to return the
// double nearest to each printed decimal, so short and long decimals are both covered.
TEST(ReadStl, AsciiCoordinatesAreCorrectlyRounded) {
  std::mt19937_64 rng(TestSeed("ReadStl.AsciiCoordinatesAreCorrectlyRounded"));
  std::string text = "solid exact\n";
  std::vector<std::string> values;
  for (int t = 0; t < 500; ++t) {
    text += "facet normal 0 0 0\nouter loop\n";
    for (int c = 0; c < 3; ++c) {
      text += "vertex";
      for (int k = 0; k < 3; ++k) {
        char buffer[40];
        // Shifting right by 11 leaves a 53-bit integer, which a double holds exactly, and ldexp
        // then only moves its exponent. The values run from 0 to below 2^53 and none is negative,
        // so welding -0 with 0 cannot disturb the bitwise comparison below.
        std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(rng() % 17) + 1,
                      std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 60)));
        // Keeps the exact text the file contains, because the expected double must come from the
        // rounded decimal and not from the number before printing.
        values.push_back(buffer);
        text += std::string(" ") + buffer;
      }
      text += "\n";
    }
    text += "endloop\nendfacet\n";
  }
  text += "endsolid exact\n";
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "exact.stl", text, &mesh, &error)) << error;
  // Stops the test here on a wrong count, since the loop below indexes triangles without checking.
  ASSERT_EQ(mesh.triangles.size(), 500u);
  for (size_t i = 0; i < values.size(); ++i) {
    const double expected = std::strtod(values[i].c_str(), nullptr);
    // The flat index splits into triangle, corner and axis, nine values to a triangle. For i = 14
    // that is triangle 14 / 9 = 1, corner (14 / 3) % 3 = 1 and axis 14 % 3 = 2.
    const double got = mesh.points[mesh.triangles[i / 9][(i / 3) % 3]][i % 3];
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << values[i];
  }
}

// Binary float32 coordinates, any bit pattern of a finite float, come back exactly; equal corners weld,
// corners one float ulp apart stay apart. A header that starts with "solid" does not make it ASCII.
TEST(ReadStl, BinaryIsExactAndWelded) {
  std::mt19937 rng(static_cast<uint32_t>(TestSeed("ReadStl.BinaryIsExactAndWelded")));
  std::vector<std::array<float, 9>> triangles;
  for (int t = 0; t < 300; ++t) {
    std::array<float, 9> tri{};
    for (float& c : tri) {
      // Draws 32 random bits as a float and repeats while they encode an infinity or a NaN.
      // Subnormals and huge values stay in.
      do {
        const uint32_t bits = rng();
        std::memcpy(&c, &bits, sizeof c);
      } while (!std::isfinite(c));
    }
    triangles.push_back(tri);
  }
  // A shared edge, and a corner one ulp away from a shared one.
  triangles.push_back({0, 0, 0, 1, 0, 0, 0, 1, 0});
  // Repeats two corners of the triangle before it and adds only (1,1,0).
  triangles.push_back({1, 0, 0, 0, 1, 0, 1, 1, 0});
  // The first corner is one float step above 1 and must stay apart from (1,0,0). The last one is
  // the origin written with negative zeros and must weld with it.
  triangles.push_back({std::nextafter(1.0f, 2.0f), 0, 0, 0, 1, 0, -0.0f, -0.0f, 0});
  TempDir dir;
  // The same triangles are read under both headers, so the result must not depend on the header
  // text.
  for (const std::string header : {"binary", "solid but binary"}) {
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(ReadMeshFromBytes(dir, "b.stl", BinaryStl(triangles, header), &mesh, &error)) << error;
    ASSERT_EQ(mesh.triangles.size(), triangles.size());
    for (size_t t = 0; t < triangles.size(); ++t) {
      for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 3; ++k) {
          // Widening a float to double is exact, so the stored double can be compared bitwise with
          // the widened input.
          const double expected = static_cast<double>(triangles[t][3 * c + k]);
          const double got = mesh.points[mesh.triangles[t][c]][k];
          // Bit for bit, except that -0 welds with 0 (equal values) and takes the first corner's sign.
          ASSERT_TRUE(expected == 0.0 ? got == 0.0 : std::memcmp(&expected, &got, sizeof got) == 0) << "triangle " << t;
        }
      }
    }
    // The three handmade triangles sit at n - 3, n - 2 and n - 1. The checks below compare point
    // numbers rather than coordinates, which shows that equal corners share one point instead of
    // being stored twice.
    const size_t n = triangles.size();
    EXPECT_EQ(mesh.triangles[n - 2][0], mesh.triangles[n - 3][1]);
    EXPECT_EQ(mesh.triangles[n - 2][1], mesh.triangles[n - 3][2]);
    EXPECT_NE(mesh.triangles[n - 1][0], mesh.triangles[n - 3][1]);
    EXPECT_EQ(mesh.triangles[n - 1][1], mesh.triangles[n - 3][2]);
    EXPECT_EQ(mesh.triangles[n - 1][2], mesh.triangles[n - 3][0]);
    // The random triangles give 900 separate points. The handmade ones add 3, then 1, then 1: the
    // first triangle's corners, (1,1,0) and the corner just above 1.
    EXPECT_EQ(mesh.points.size(), 3 * 300 + 5u);
  }
}

// NaN corners never weld (each is its own point), and the check reports them.
TEST(ReadStl, NaNCornersStayApart) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  TempDir dir;
  Mesh mesh;
  std::string error;
  // The first two corners have the same bytes, yet three points are expected, because NaN does not
  // compare equal even to itself. Reading succeeds all the same: refusing such a mesh is left to
  // CheckMesh.
  ASSERT_TRUE(ReadMeshFromBytes(dir, "nan.stl", BinaryStl({{nan, 0, 0, nan, 0, 0, 0, 1, 0}}), &mesh, &error)) << error;
  EXPECT_EQ(mesh.points.size(), 3u);
  EXPECT_FALSE(zylr3d_tool::CheckMesh(mesh, true).ok);
}

TEST(ReadStl, BadFiles) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string message;  // after "<file>"
  };
  // The default header does not start with "solid", which is why the size errors below can say
  // that both formats were ruled out.
  const std::string good = BinaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0, 1, 1, 0}});
  std::string hugeCount = good;
  // Sets the count to 4294967295. The expected size is 84 + 50 * 4294967295 = 214748364834 bytes,
  // which does not fit in 32 bits, so the message also checks that the size is computed in a wider
  // type.
  hugeCount[80] = hugeCount[81] = hugeCount[82] = hugeCount[83] = '\xFF';
  const std::string facet =
      "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
  // clang-format off
  const Row rows[] = {
      {"truncated binary", good.substr(0, good.size() - 1),
       ": neither ASCII STL (no 'solid') nor binary STL (the header declares 2 triangles, 184 bytes, the file has "
       "183)"},
      {"binary with a byte too many", good + "x",
       ": neither ASCII STL (no 'solid') nor binary STL (the header declares 2 triangles, 184 bytes, the file has "
       "185)"},
      {"huge count", hugeCount,
       ": neither ASCII STL (no 'solid') nor binary STL (the header declares 4294967295 triangles, 214748364834 "
       "bytes, the file has 184)"},
      {"shorter than a header", "tiny", ": neither ASCII STL (no 'solid') nor binary STL (4 bytes, shorter than the "
                                        "84-byte header)"},
      {"binary with no triangle", BinaryStl({}), ": binary STL: STL: file is empty. There are no facets defined"},
      {"no endsolid", "solid a\n" + facet, ":8: unexpected end of file: expected 'facet' or 'endsolid'"},
      {"cut in a facet", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n",
       ":4: unexpected end of file: expected 'vertex' or 'endloop'"},
      {"bad number", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 zero\n", ":4: bad number 'zero'"},
      {"bad normal", "solid a\nfacet normal 0 0\nouter loop\n", ":3: bad number 'outer'"},
      {"missing loop", "solid a\nfacet normal 0 0 1\nvertex 0 0 0\n", ":3: expected 'outer', found 'vertex'"},
      {"stray word", "solid a\n" + facet + "facets\n", ":9: expected 'facet' or 'endsolid', found 'facets'"},
      {"text after endsolid", "solid a\n" + facet + "endsolid a\ngarbage\n", ":10: expected 'solid', found 'garbage'"},
      {"missing endfacet", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nendloop\nfacet\n",
       ":6: expected 'endfacet', found 'facet'"},
  };
  // clang-format on
  TempDir dir;
  for (const Row& row : rows) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ReadMeshFromBytes(dir, "bad.stl", row.bytes, &mesh, &error)) << row.what;
    // Compares the whole message, path included, so a change of wording in the reader has to be
    // made here too.
    EXPECT_EQ(error, dir.File("bad.stl") + row.message) << row.what;
  }
}

// Loops without exactly three corners are accepted, not refused. The four-corner loop is fanned
// from its first corner into (0,1,2) and (0,2,3), the empty loop gives no triangle, and each case
// leaves a note with its count.
TEST(ReadStl, AsciiPolygonsAndEmptyLoops) {
  const std::string text =
      "solid p\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\nendloop\n"
      "endfacet\nfacet normal 0 0 1\nouter loop\nendloop\nendfacet\nendsolid p\n";
  TempDir dir;
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ReadMeshFromBytes(dir, "p.stl", text, &mesh, &error)) << error;
  EXPECT_EQ(mesh.triangles, (Triangles{{0, 1, 2}, {0, 2, 3}}));
  EXPECT_EQ(mesh.notes,
            (std::vector<std::string>{
                dir.File("p.stl") + ": 1 polygon(s) of more than 3 corners fan-triangulated into 2 triangles",
                dir.File("p.stl") + ": 1 face(s) of fewer than 3 corners left out"}));
}

}  // namespace
