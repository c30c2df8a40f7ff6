// The same output for any number of threads (vertices with their elements, kinds and rounded points to
// the bit, segments, polylines), on the default pair and on the bunny against a sphere and a nearly
// coincident copy; and closed curves on closed meshes in general position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include "exact_intersection.h"
#include "intersect.h"
#include "shapes.h"
#include "support/test_seed.h"
#include "transform.h"

namespace {

using namespace zylr3d_tool;
using namespace zylr3d_test;

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

void ExpectSame(const IntersectionResult& x, const IntersectionResult& y, const std::string& what) {
  ASSERT_EQ(x.vertices.size(), y.vertices.size()) << what;
  for (size_t i = 0; i < x.vertices.size(); ++i) {
    const CurveVertex& u = x.vertices[i];
    const CurveVertex& v = y.vertices[i];
    EXPECT_TRUE(u.onA.kind == v.onA.kind && u.onA.first == v.onA.first && u.onA.second == v.onA.second &&
                u.onB.kind == v.onB.kind && u.onB.first == v.onB.first && u.onB.second == v.onB.second &&
                u.type == v.type)
        << what << ": vertex " << i;
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(SameBits(u.point[c], v.point[c])) << what << ": vertex " << i << " coordinate " << c;
    }
  }
  EXPECT_EQ(x.segments, y.segments) << what;
  ASSERT_EQ(x.polylines.size(), y.polylines.size()) << what;
  for (size_t i = 0; i < x.polylines.size(); ++i) {
    EXPECT_EQ(x.polylines[i].vertices, y.polylines[i].vertices) << what << ": polyline " << i;
    EXPECT_EQ(x.polylines[i].closed, y.polylines[i].closed) << what << ": polyline " << i;
  }
  EXPECT_EQ(x.candidatePairs, y.candidatePairs) << what;
  EXPECT_EQ(x.intersectingPairs, y.intersectingPairs) << what;
}

IntersectionResult RunWith(const Mesh& a, const Mesh& b, unsigned threads) {
  IntersectOptions options;
  options.threads = threads;
  IntersectionResult result;
  std::string error;
  EXPECT_TRUE(IntersectMeshes(a, b, options, &result, &error)) << error;
  EXPECT_EQ(result.threads, threads);
  return result;
}

TEST(IntersectThreads, SameOutputForAnyNumberOfThreads) {
  const std::pair<Mesh, Mesh> pair = DefaultPair();
  const Mesh& bunny = pair.first;
  const std::array<double, 3> d = BoxDiagonal(bunny);
  const struct {
    const char* what;
    const Mesh& a;
    Mesh b;
    // clang-format off
  } cases[] = {
      {"default pair", bunny, pair.second},
      {"bunny and sphere", bunny, Icosphere(4, BoxCentre(bunny), 0.3 * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), "sphere")},
      {"bunny and a copy shifted by 1e-9 of its diagonal", bunny,
       Shifted(bunny, {1e-9 * d[0], 1e-9 * d[1], 1e-9 * d[2]}, "shifted")},
  };
  // clang-format on
  for (const auto& c : cases) {
    const IntersectionResult one = RunWith(c.a, c.b, 1);
    EXPECT_GT(one.vertices.size(), 100u) << c.what;
    for (unsigned threads : {2u, 3u, 5u, 8u}) {
      ExpectSame(one, RunWith(c.a, c.b, threads), std::string(c.what) + ", " + std::to_string(threads) + " threads");
    }
  }
}

// Every triangle with three points of its own: the points with equal coordinates are merged, so the
// curves are those of the welded mesh (the same exact points, as many segments and polylines), for any
// number of threads. (The rounded points may differ in the last bits: an edge's records list its
// smaller vertex first, and the vertex numbers differ.)
TEST(IntersectThreads, PointsWithEqualCoordinatesAreMerged) {
  const std::pair<Mesh, Mesh> pair = DefaultPair();
  Mesh soup;
  soup.name = "bunny, unwelded";
  for (const auto& t : pair.second.triangles) {
    const uint32_t base = static_cast<uint32_t>(soup.points.size());
    for (uint32_t v : t) {
      soup.points.push_back(pair.second.points[v]);
    }
    soup.triangles.push_back({base, base + 1, base + 2});
  }
  const IntersectionResult welded = RunWith(pair.first, pair.second, 2);
  auto points = [&](const Mesh& b, const IntersectionResult& r) {
    std::set<Q3> p;
    for (const CurveVertex& v : r.vertices) {
      Q3 x;
      std::string why;
      EXPECT_TRUE(ExactVertexPoint(pair.first, b, v, &x, &why)) << why;
      p.insert(x);
    }
    return p;
  };
  const IntersectionResult one = RunWith(pair.first, soup, 1);
  EXPECT_EQ(one.vertices.size(), welded.vertices.size());
  EXPECT_TRUE(points(soup, one) == points(pair.second, welded));
  EXPECT_EQ(one.segments.size(), welded.segments.size());
  EXPECT_EQ(one.polylines.size(), welded.polylines.size());
  for (unsigned threads : {2u, 7u}) {
    ExpectSame(one, RunWith(pair.first, soup, threads), "unwelded, " + std::to_string(threads) + " threads");
  }
}

TEST(IntersectThreads, ClosedCurvesOnClosedMeshesInGeneralPosition) {
  std::mt19937_64 rng(TestSeed("IntersectThreads.ClosedCurves"));
  const Mesh bunny = EmbeddedBunny();
  const std::array<double, 3> centre = BoxCentre(bunny);
  const std::array<double, 3> d = BoxDiagonal(bunny);
  const double size = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int round = 0; round < 4; ++round) {
    const Mesh other = round % 2 == 0 ? RandomMotion(bunny, centre, 0.05 * size, rng, "bunny moved")
                                      : RandomMotion(Icosphere(3, centre, 0.3 * size, "sphere"), centre, 0.1 * size,
                                                     rng, "sphere moved");
    const IntersectionResult result = RunWith(bunny, other, 4);
    EXPECT_FALSE(result.polylines.empty()) << "round " << round;
    for (const CurvePolyline& line : result.polylines) {
      EXPECT_TRUE(line.closed) << "round " << round << ": open polyline of " << line.vertices.size() << " vertices";
    }
  }
}

}  // namespace
