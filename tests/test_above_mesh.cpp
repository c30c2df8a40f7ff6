// Above test of two local edges (operation 16) end to end, as a caller uses it: edges of one mesh
// pierce a triangle of the other, their FE records and the triangle's corners are the local vertices,
// and their barycentric data come from the EF helpers of both implementations. Filter and exact
// object must agree with each other and with an independent exact computation on every pair of local
// edges that share a u range of positive length and do not meet.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "interval/barycentric.h"
#include "rational/barycentric.h"
#include "support/above_reference.h"
#include "support/hex_text.h"
#include "support/lv_fixture.h"
#include "support/test_seed.h"

namespace {

using Point3 = std::array<double, 3>;

// det[b - a, c - a, d - a], exactly.
mpq_class Volume(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
  mpq_class m[3][3];
  for (int i = 0; i < 3; ++i) {
    m[0][i] = mpq_class(b[i]) - mpq_class(a[i]);
    m[1][i] = mpq_class(c[i]) - mpq_class(a[i]);
    m[2][i] = mpq_class(d[i]) - mpq_class(a[i]);
  }
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Weights (of T0, of T1) of the point where the line E0 E1 meets the plane of T0 T1 T2: the volumes
// of the line with the edges opposite each corner, normalised. None when the segment does not cross
// the triangle's interior.
std::optional<ExactPoint> Piercing(const Point3& e0, const Point3& e1, const Point3 t[3]) {
  const mpq_class below = Volume(t[0], t[1], t[2], e0);
  const mpq_class above = Volume(t[0], t[1], t[2], e1);
  if (sgn(below) * sgn(above) >= 0) {
    return std::nullopt;
  }
  const mpq_class w0 = Volume(e0, e1, t[1], t[2]);
  const mpq_class w1 = Volume(e0, e1, t[2], t[0]);
  const mpq_class w2 = Volume(e0, e1, t[0], t[1]);
  const mpq_class sum = w0 + w1 + w2;
  if (sgn(sum) == 0) {
    return std::nullopt;
  }
  ExactPoint p{w0 / sum, w1 / sum};
  if (sgn(p.u) <= 0 || sgn(p.v) <= 0 || cmp(p.u + p.v, 1) >= 0) {
    return std::nullopt;
  }
  return p;
}

struct Vertex {
  LV* record;
  ExactPoint local;
  std::string description;
};

TEST(AboveMesh, PiercingEdgesAgainstIndependentExactPoints) {
  std::mt19937 rng(static_cast<uint32_t>(TestSeed("AboveMesh.PiercingEdgesAgainstIndependentExactPoints")));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  int checked = 0;
  uint64_t filterCalls = 0;
  uint64_t fallbacks = 0;
  for (int round = 0; round < 30; ++round) {
    LVWorld world;
    Point3 t[3];
    for (int i = 0; i < 3; ++i) {
      t[i] = {coordinate(rng), coordinate(rng), coordinate(rng)};
      world.AddPoint(1 + i, t[i][0], t[i][1], t[i][2]);
    }
    world.AddTriangle(10, 1, 2, 3);
    std::vector<Vertex> vertices;
    const int32_t corners[3] = {OnIV0, OnIV1, OnIV2};
    const ExactPoint cornerLocal[3] = {{1, 0}, {0, 1}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
      vertices.push_back({world.Make(VV, 1 + i, 50, 0, 0, corners[i]), cornerLocal[i], "corner"});
    }
    // Aimed points: random inside, or on the segment between two earlier aims (their rounded edges
    // then pierce within rounding of one line).
    std::vector<std::array<double, 2>> aims;
    for (uint64_t k = 0; k < 14; ++k) {
      std::array<double, 2> aim;
      if (aims.size() >= 2 && rng() % 2 == 0) {
        const auto& p = aims[rng() % aims.size()];
        const auto& q = aims[rng() % aims.size()];
        const double l = unit(rng);
        aim = {p[0] + l * (q[0] - p[0]), p[1] + l * (q[1] - p[1])};
      } else {
        aim = {unit(rng), unit(rng)};
        if (aim[0] + aim[1] >= 1.0) {
          aim = {1.0 - aim[0], 1.0 - aim[1]};
        }
      }
      aims.push_back(aim);
      Point3 x;
      Point3 d;
      for (int i = 0; i < 3; ++i) {
        x[i] = aim[0] * t[0][i] + aim[1] * t[1][i] + (1.0 - aim[0] - aim[1]) * t[2][i];
        d[i] = coordinate(rng) * 0.1;
      }
      const Point3 e0 = {x[0] + d[0], x[1] + d[1], x[2] + d[2]};
      const Point3 e1 = {x[0] - 0.7 * d[0], x[1] - 0.7 * d[1], x[2] - 0.7 * d[2]};
      const std::optional<ExactPoint> local = Piercing(e0, e1, t);
      if (!local) {
        continue;
      }
      const uint64_t a = 100 + 2 * k;
      world.AddPoint(a, e0[0], e0[1], e0[2]);
      world.AddPoint(a + 1, e1[0], e1[1], e1[2]);
      world.AddEdge(200 + k, a, a + 1);
      const LVPair pair = world.MakeEF(200 + k, 10, PositionUndefined, InIT);
      // The filter may find D undecided (22) and leave the marker: IsAbove then asks the exact object.
      const int32_t intervalCode = ComputeBarycentricCoordinatesEF(*world.filter, pair.first, pair.second);
      ASSERT_TRUE(intervalCode == 0 || intervalCode == 22) << intervalCode;
      ASSERT_EQ(ComputeBarycentricCoordinatesEF(*world.filterExact, pair.first, pair.second), 0);
      vertices.push_back({pair.second, *local, "edge " + HexBraced(e0.data(), 3) + " " + HexBraced(e1.data(), 3)});
    }
    const std::string triangle =
        HexBraced(t[0].data(), 3) + " " + HexBraced(t[1].data(), 3) + " " + HexBraced(t[2].data(), 3);
    const size_t n = vertices.size();
    for (int trial = 0; trial < 400; ++trial) {
      const Vertex& a1 = vertices[rng() % n];
      const Vertex& a2 = vertices[rng() % n];
      const Vertex& b1 = vertices[rng() % n];
      const Vertex& b2 = vertices[rng() % n];
      const std::optional<bool> expected = ExpectedAbove(a1.local, a2.local, b1.local, b2.local);
      if (!expected) {
        continue;
      }
      const uint32_t exactBefore = world.filterExact->CallCount;
      const bool filterAnswer = world.filter->IsAbove(a1.record, a2.record, b1.record, b2.record);
      fallbacks += world.filterExact->CallCount - exactBefore;
      ++filterCalls;
      const bool exactAnswer = world.filterExact->IsAbove(a1.record, a2.record, b1.record, b2.record);
      const std::string inputs = "triangle " + triangle + "; " + a1.description + "; " + a2.description + "; " +
                                 b1.description + "; " + b2.description;
      ASSERT_EQ(exactAnswer, *expected) << inputs;
      ASSERT_EQ(filterAnswer, *expected) << inputs;
      ++checked;
    }
    EXPECT_EQ(world.filter->ErrorFlag, 0u);
    EXPECT_EQ(world.filterExact->ErrorFlag, 0u);
    EXPECT_TRUE(world.diagnostics.Lines().empty());
  }
  std::printf("AboveMesh: %d pairs checked, %llu of %llu filter calls fell back\n", checked,
              static_cast<unsigned long long>(fallbacks), static_cast<unsigned long long>(filterCalls));
  EXPECT_GT(checked, 1000);
}

}  // namespace
