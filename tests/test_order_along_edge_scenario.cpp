// End to end, as a caller uses the library: two small meshes cross; the EF and EE vertices on one edge
// of the first mesh's triangle are sorted along that edge with CompareLVOnEdge, and the FE vertices
// inside the triangle along a local edge with CompareLVAlongLEonIT, both by std::sort with the operation
// as comparator. The orders must equal those of the exact parameters computed here with mpq_class,
// vertices that coincide exactly must compare 0 in both orders, and the filter must agree with the
// exact object on every pair. The filter's fallbacks to the exact object are printed.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "support/exact_vector.h"
#include "support/lv_fixture.h"
#include "support/test_seed.h"

namespace {

using Point3 = std::array<double, 3>;
// a - b on the exact values.
Q3 Sub(const Point3& a, const Point3& b) { return QDifference(a.data(), b.data()); }

// t with t A + (1 - t) B in the plane of the triangle (T0, T1, T2).
mpq_class EdgeTriangleParameter(const Point3& a, const Point3& b, const Point3& t0, const Point3& t1,
                                const Point3& t2) {
  const Q3 n = QCross(Sub(t1, t0), Sub(t2, t0));
  return QDot(n, Sub(t0, b)) / QDot(n, Sub(a, b));
}

// t with t A + (1 - t) B on the line of the coplanar edge (C, D).
mpq_class EdgeEdgeParameter(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
  const Q3 denominator = QCross(Sub(a, b), Sub(c, d));
  const Q3 numerator = QCross(Sub(d, b), Sub(c, d));
  for (int k = 0; k < 3; ++k) {
    if (sgn(denominator[k]) != 0) {
      return numerator[k] / denominator[k];
    }
  }
  ADD_FAILURE() << "parallel edges in the scenario";
  return mpq_class(0);
}

// Where the edge (C, D) crosses the plane z = 0.
std::array<mpq_class, 2> CrossingOfPlaneZ0(const Point3& c, const Point3& d) {
  const mpq_class lambda = mpq_class(c[2]) / (mpq_class(c[2]) - mpq_class(d[2]));
  return {mpq_class(c[0]) + lambda * (mpq_class(d[0]) - mpq_class(c[0])),
          mpq_class(c[1]) + lambda * (mpq_class(d[1]) - mpq_class(c[1]))};
}

int Sign(const mpq_class& x) { return sgn(x) < 0 ? -1 : sgn(x) > 0 ? 1 : 0; }

struct Sorted {
  LV* lv;
  mpq_class key;  // the exact parameter the order must follow
};

// Sorts by `less`, then checks the order against the keys and every pair against `compare`.
template <class Compare>
void SortAndCheck(std::vector<Sorted> items, Compare compare, const char* what) {
  std::vector<LV*> order;
  for (const Sorted& item : items) {
    order.push_back(item.lv);
  }
  std::sort(order.begin(), order.end(), [&](LV* a, LV* b) { return compare(a, b) < 0; });
  auto keyOf = [&](LV* lv) {
    for (const Sorted& item : items) {
      if (item.lv == lv) {
        return item.key;
      }
    }
    return mpq_class(-1);
  };
  for (size_t i = 1; i < order.size(); ++i) {
    EXPECT_TRUE(keyOf(order[i - 1]) <= keyOf(order[i])) << what << ": position " << i;
  }
  for (const Sorted& x : items) {
    for (const Sorted& y : items) {
      const int expected = Sign(x.key - y.key);
      EXPECT_EQ(compare(x.lv, y.lv), expected)
          << what << ": pair with keys " << x.key.get_d() << " and " << y.key.get_d();
    }
  }
}

}  // namespace

TEST(OrderAlongEdgeScenario, TwoMeshesCrossing) {
  LVWorld world;
  // Mesh 1: the triangle T (vertex 0 at (8, 0, 0), vertex 1 at (0, 8, 0), vertex 2 at the origin), so that
  // a point (x, y, 0) has local coordinates (x / 8, y / 8). Edge 1 runs from vertex 2 to vertex 0.
  const uint64_t kT = 1000, kEdge1 = 1001, kEdge2 = 1002;
  world.AddPoint(1, 8, 0, 0);
  world.AddPoint(2, 0, 8, 0);
  world.AddPoint(3, 0, 0, 0);
  world.AddTriangle(kT, 1, 2, 3);
  world.AddEdge(kEdge1, 3, 1);  // A = vertex 2, B = vertex 0: position OnIE1
  world.AddEdge(kEdge2, 1, 2);  // A = vertex 0, B = vertex 1: position OnIE2

  // Mesh 2, part one: triangles pierced by edge 1 (the x axis) and edges crossing it.
  uint64_t nextId = 1;
  auto point = [&](const Point3& p) {
    const uint64_t id = 10 * 1000 + nextId++;
    world.AddPoint(id, p[0], p[1], p[2]);
    return id;
  };
  const Point3 edgeA = {0, 0, 0}, edgeB = {8, 0, 0};
  std::vector<Sorted> onEdge;
  auto pierce = [&](const Point3& t0, const Point3& t1, const Point3& t2) {
    const uint64_t id = 20 * 1000 + nextId++;
    world.AddTriangle(id, point(t0), point(t1), point(t2));
    LVPair pair = world.MakeEF(kEdge1, id, OnIE1, PositionUndefined);
    onEdge.push_back({pair.first, EdgeTriangleParameter(edgeA, edgeB, t0, t1, t2)});
  };
  auto cross = [&](const Point3& c, const Point3& d) {
    const uint64_t id = 30 * 1000 + nextId++;
    world.AddEdge(id, point(c), point(d));
    LVPair pair = world.MakeEE(kEdge1, id, OnIE1, PositionUndefined);
    onEdge.push_back({pair.first, EdgeEdgeParameter(edgeA, edgeB, c, d)});
  };
  const double three = 3.0;
  const double threeUp = std::nextafter(3.0, 4.0);
  pierce({three, -1, -1}, {three, 3, -1}, {three, -1, 3});        // crosses at x = 3 exactly
  pierce({threeUp, -1, -1}, {threeUp, 3, -1}, {threeUp, -1, 3});  // one ulp further
  pierce({4, -2, -1}, {1, 1, -1}, {4, 1, 2});                     // tilted, centroid (3, 0, 0)
  pierce({5, -1, -2}, {2, -1, 1}, {2, 2, 1});                     // tilted, centroid (3, 0, 0)
  cross({2, -1, -1}, {4, 1, 1});                                  // through (3, 0, 0)
  pierce({0.7, -1, -1}, {1.3, 3, -1}, {0.1, -1, 3});
  pierce({6.1, -1, -1}, {5.3, 3, -0.7}, {6.9, -1, 3});
  pierce({0.1, -1, -1}, {0.1, 0.3, 0.1}, {0.1, -0.2, 1});
  cross({7.25, -1, 0.5}, {7.5, 2, -1});
  cross({1.0 / 3.0, -1, -1}, {2.0 / 3.0, 1, 1});
  cross({5, 0.5, -0.25}, {5.0000000001, -0.5, 0.25});

  // Mesh 2, part two: edges in the plane x = y crossing T along its diagonal, from vertex 2 (the origin)
  // to the point (4, 4, 0) of edge 2, where a triangle of that plane meets edge 2.
  std::vector<Sorted> inside;
  const uint64_t diagonalTriangle = 40 * 1000;
  const Point3 d0 = {2, 2, -2}, d1 = {7, 7, -2}, d2 = {4, 4, 3};
  world.AddTriangle(diagonalTriangle, point(d0), point(d1), point(d2));
  LV* edgeEnd = world.MakeEF(kEdge2, diagonalTriangle, OnIE2, PositionUndefined).first;
  LV* corner = world.Make(VV, 3, 77, 0, 0, OnIV2);
  auto throughT = [&](const Point3& c, const Point3& d) {
    const uint64_t id = 50 * 1000 + nextId++;
    world.AddEdge(id, point(c), point(d));
    LVPair pair = world.MakeEF(id, kT, PositionUndefined, InIT);
    inside.push_back({pair.second, CrossingOfPlaneZ0(c, d)[0] / 8});
  };
  const double c = 1.7;
  const double cUp = std::nextafter(1.7, 2.0);
  throughT({c, c, -1}, {c, c, 1});
  throughT({cUp, cUp, -1}, {cUp, cUp, 1});  // one ulp further along the diagonal
  throughT(d0, d2);                         // crosses at (2.8, 2.8, 0)
  throughT({2.4, 2.4, -1}, {3.2, 3.2, 1});  // crosses at (2.8, 2.8, 0) too
  throughT({0.3, 0.3, 2}, {0.9, 0.9, -1});
  throughT({3.9, 3.9, 0.1}, {3.7, 3.7, -3});
  throughT({1.0 / 3.0, 1.0 / 3.0, 1}, {1.0 / 7.0, 1.0 / 7.0, -1});

  ZYLR3DPredicates2FromIntervalCoordinates& filter = *world.filter;
  SortAndCheck(
      onEdge, [&](LV* a, LV* b) { return filter.CompareLVOnEdge(a, b); }, "filter, operation 8");
  SortAndCheck(
      inside, [&](LV* p, LV* q) { return filter.CompareLVAlongLEonIT(corner, edgeEnd, p, q); }, "filter, operation 9");
  // Going from the edge's far end back to the corner reverses the order.
  for (Sorted& item : inside) {
    item.key = -item.key;
  }
  SortAndCheck(
      inside, [&](LV* p, LV* q) { return filter.CompareLVAlongLEonIT(edgeEnd, corner, p, q); },
      "filter, operation 9 reversed");
  EXPECT_EQ(filter.GetErrorFlag(), 0u);
  std::printf("filter: %u calls of operations 8 and 9, %u answered by the exact object\n",
              filter.GetIntervalCallCount(), filter.GetRationalCallCount());

  // The exact object alone, on the same records.
  ZYLR3DPredicates2FromRationalCoordinates& exact = *world.exact;
  SortAndCheck(
      onEdge, [&](LV* a, LV* b) { return exact.CompareLVOnEdge(a, b); }, "exact, operation 8");
  SortAndCheck(
      inside, [&](LV* p, LV* q) { return exact.CompareLVAlongLEonIT(edgeEnd, corner, p, q); },
      "exact, operation 9 reversed");
  EXPECT_EQ(exact.GetErrorFlag(), 0u);
  EXPECT_TRUE(world.diagnostics.Lines().empty());
}

// Differential through the whole chain: triangles built around points of one edge, either spread along
// it or all within a few ulps of one point of it, pierced by that edge. On every pair, in each of the
// caller's rounding modes, operation 8 of the filter and of the exact object must equal the sign of the
// exact parameters computed here.
TEST(OrderAlongEdgeScenario, ClusteredPiercingsDifferential) {
  const uint64_t seed = TestSeed("OrderAlongEdgeScenario.ClusteredPiercingsDifferential");
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> spread(-1.0, 1.0);
  std::uniform_int_distribution<int> ulps(-3, 3);
  const Point3 e0 = {0.1, 0.2, 0.3}, e1 = {10.7, 3.9, -2.2};
  uint32_t decided = 0, calls = 0;
  for (int round = 0; round < 40; ++round) {
    LVWorld world;
    world.AddPoint(1, e0[0], e0[1], e0[2]);
    world.AddPoint(2, e1[0], e1[1], e1[2]);
    world.AddEdge(3, 1, 2);
    const bool clustered = round % 2 == 1;
    const double lambda = unit(rng);
    std::vector<Sorted> items;
    for (int i = 0; i < 12; ++i) {
      const double l = clustered ? lambda : unit(rng);
      Point3 x;
      for (int c = 0; c < 3; ++c) {
        x[c] = e0[c] + l * (e1[c] - e0[c]);
        for (int n = clustered ? ulps(rng) : 0; n != 0; n += n > 0 ? -1 : 1) {
          x[c] = std::nextafter(x[c], n > 0 ? HUGE_VAL : -HUGE_VAL);
        }
      }
      Point3 d0, d1, t[3];
      for (int c = 0; c < 3; ++c) {
        d0[c] = spread(rng);
        d1[c] = spread(rng);
      }
      for (int c = 0; c < 3; ++c) {
        t[0][c] = x[c] + d0[c];
        t[1][c] = x[c] + d1[c];
        t[2][c] = x[c] - d0[c] - d1[c];
      }
      const uint64_t base = 100 + 10 * static_cast<uint64_t>(i);
      for (int k = 0; k < 3; ++k) {
        world.AddPoint(base + k, t[k][0], t[k][1], t[k][2]);
      }
      world.AddTriangle(base + 3, base, base + 1, base + 2);
      const Q3 n = QCross(Sub(t[1], t[0]), Sub(t[2], t[0]));
      if (sgn(QDot(n, Sub(e0, e1))) == 0) {
        continue;  // the edge is parallel to this triangle's plane
      }
      LV* ef = world.MakeEF(3, base + 3, OnIE0, InIT).first;
      items.push_back({ef, EdgeTriangleParameter(e0, e1, t[0], t[1], t[2])});
    }
    // The caller's rounding mode changes from round to round; the answers must not.
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    const int mode = modes[(round / 2) % 4];
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const Sorted& x : items) {
      for (const Sorted& y : items) {
        const int expected = Sign(x.key - y.key);
        const uint32_t before = world.filterExact->CallCount;
        const int32_t filterAnswer = world.filter->CompareLVOnEdge(x.lv, y.lv);
        decided += world.filterExact->CallCount == before ? 1 : 0;
        ++calls;
        const int32_t exactAnswer = world.exact->CompareLVOnEdge(x.lv, y.lv);
        if (filterAnswer != expected || exactAnswer != expected) {
          ADD_FAILURE() << "round " << round << " rounding mode " << mode << " filter " << filterAnswer << " exact "
                        << exactAnswer << " expected " << expected;
        }
      }
    }
    const int after = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(after, mode);
    EXPECT_EQ(world.filter->GetErrorFlag(), 0u);
    EXPECT_EQ(world.exact->GetErrorFlag(), 0u);
  }
  std::printf("operation 8: %u of %u pairs decided by the filter\n", decided, calls);
}
