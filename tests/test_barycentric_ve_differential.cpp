// Differential test of the VE/EV helpers: the filter's interval for t encloses the exact t on its axis,
// the exact object's t is exact on its axis, and on vertices exactly on their edge both give the same t.
// Random, mixed-magnitude (long offsets, short edges, vertex nudged by a few ulps) and exactly-on-edge
// inputs. The seed comes from TestSeed (ZYLR3D_TEST_SEED replays a run).
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "support/gmp_exact_bridge.h"
#include "support/hex_text.h"
#include "support/lv_fixture.h"
#include "support/test_seed.h"
#include "support/ve_reference.h"
#include "vertex/barycentric_block.h"

namespace {

// The filter's axis: largest rounded extent, ties to the earlier axis.
int FilterAxis(const std::array<double, 9>& p) {
  int k = 0;
  double best = std::fabs(p[3] - p[0]);
  for (int axis = 1; axis < 3; ++axis) {
    const double extent = std::fabs(p[3 + axis] - p[axis]);
    if (extent > best) {
      k = axis;
      best = extent;
    }
  }
  return k;
}

// The exact object's axis: first with an exact non-zero extent, or -1.
int ExactAxis(const std::array<double, 9>& p) {
  for (int axis = 0; axis < 3; ++axis) {
    if (mpq_class(p[3 + axis]) != mpq_class(p[axis])) {
      return axis;
    }
  }
  return -1;
}

}  // namespace

TEST(VEDifferential, FilterEnclosesExact) {
  const uint64_t seed = TestSeed("VEDifferential.FilterEnclosesExact");
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_int_distribution<int> smallInt(-8, 8);
  std::uniform_int_distribution<int> nudge(-4, 4);
  int undecided = 0;
  int sameAxis = 0;
  const int kCases = 3000;
  for (int i = 0; i < kCases; ++i) {
    std::array<double, 9> p{};
    const int kind = i % 3;
    bool onEdge = false;
    mpq_class trueT;
    if (kind == 0) {
      // Random points of one random scale.
      const double scale = std::ldexp(1.0, exponent(random));
      for (double& x : p) {
        x = unit(random) * scale;
      }
    } else if (kind == 1) {
      // Long offset, short edge, some axes without extent, vertex on the rounded edge nudged by ulps.
      const double offset = std::ldexp(1.0, exponent(random) + 20);
      const double length = std::ldexp(1.0, exponent(random) - 20);
      const double t = unit(random);
      for (int k = 0; k < 3; ++k) {
        p[k] = offset * unit(random);
        const bool flat = (random() % 4) == 0;
        p[3 + k] = flat ? p[k] : p[k] + length * unit(random);
        double v = p[3 + k] + t * (p[k] - p[3 + k]);
        for (int n = nudge(random); n != 0; n += (n > 0 ? -1 : 1)) {
          v = std::nextafter(v, n > 0 ? INFINITY : -INFINITY);
        }
        p[6 + k] = v;
      }
    } else {
      // Exactly on the edge: dyadic points, V = t P0 + (1 - t) P1 exactly.
      onEdge = true;
      const int shift = exponent(random);
      const int j = static_cast<int>(random() % 17);
      trueT = mpq_class(j, 16);
      trueT.canonicalize();
      for (int k = 0; k < 3; ++k) {
        const double start = std::ldexp(static_cast<double>(smallInt(random) * 1024 + smallInt(random)), shift);
        const double end = start + std::ldexp(static_cast<double>(smallInt(random)), shift);
        p[k] = start;
        p[3 + k] = end;
        const mpq_class v = trueT * mpq_class(start) + (1 - trueT) * mpq_class(end);
        p[6 + k] = v.get_d();
        ASSERT_EQ(mpq_class(p[6 + k]), v);
      }
    }
    if (ExactAxis(p) < 0) {
      continue;  // a zero-length edge: not this test's business
    }
    LVWorld w;
    w.AddPoint(1, p[0], p[1], p[2]);
    w.AddPoint(2, p[3], p[4], p[5]);
    w.AddPoint(3, p[6], p[7], p[8]);
    w.AddEdge(20, 1, 2);
    LVPair forFilter = w.MakeVE(3, 20);
    LVPair forExact = w.MakeVE(3, 20);
    const int exactAxis = ExactAxis(p);

    // Exact object: exact t on the first axis with an extent, no error.
    ASSERT_EQ(w.exact->ComputeBarycentricCoordinates(forExact.first, nullptr), 0) << Hex(p.data(), 9);
    ASSERT_NE(forExact.second->BarycentricData, nullptr) << Hex(p.data(), 9);
    ASSERT_NE(forExact.second->BarycentricData->RationalPair, nullptr) << Hex(p.data(), 9);
    const ZYLCldFloatFieldExtension& exactT = forExact.second->BarycentricData->RationalPair[0];
    const ZYLCldFloatFieldExtension d =
        ZYLCldFloatFieldExtension(p[3 + exactAxis]) - ZYLCldFloatFieldExtension(p[exactAxis]);
    const ZYLCldFloatFieldExtension n =
        ZYLCldFloatFieldExtension(p[3 + exactAxis]) - ZYLCldFloatFieldExtension(p[6 + exactAxis]);
    EXPECT_EQ(compare(exactT * d, n), 0) << Hex(p.data(), 9);
    EXPECT_EQ(w.exact->GetErrorFlag(), 0u) << Hex(p.data(), 9);

    // Filter: an enclosure of the exact t on its own axis, or undecided.
    const int32_t filterResult = w.filter->ComputeBarycentricCoordinates(forFilter.first, nullptr);
    if (filterResult == 22) {
      ++undecided;
      continue;
    }
    ASSERT_EQ(filterResult, 0) << Hex(p.data(), 9);
    const ZYLCldInterval& filterT = forFilter.second->BarycentricData->FirstInterval;
    const int filterAxis = FilterAxis(p);
    EXPECT_TRUE(IntervalContains(filterT, ExactEdgeParameter(p, filterAxis)))
        << Hex(p.data(), 9) << " axis " << filterAxis << " [" << filterT.Lower() << ", " << filterT.Upper() << "]";
    if (filterAxis == exactAxis) {
      ++sameAxis;  // the enclosure above is then one of the exact object's own t
    }
    if (onEdge) {
      EXPECT_TRUE(IntervalContains(filterT, trueT)) << Hex(p.data(), 9);
      EXPECT_EQ(compare(exactT, ZYLCldFloatFieldExtension(trueT.get_d())), 0) << Hex(p.data(), 9);
    }
  }
  std::printf("%d cases, %d undecided by the filter, %d on the same axis\n", kCases, undecided, sameAxis);
  EXPECT_LT(undecided, kCases / 10);
}
