// Differential tests of operations 25, 26, 28, 29, 30: the filter, the exact object and an independent
// GMP computation agree on every case of the point families, the orient2d grid of Kettner et al. and
// the mended fault of unrepresentable differences.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {

// Agreement of the three answers on one case; returns false (with the inputs) on disagreement.
bool Agree(const char* op, int filter, int exact, int reference, const std::string& inputs) {
  if (filter == reference && exact == reference) {
    return true;
  }
  ADD_FAILURE() << op << ": filter " << filter << ", exact " << exact << ", reference " << reference << " on {"
                << inputs << "}";
  return false;
}

constexpr int kCasesPerFamily = 3000;

TEST(RawSignsDifferential, Orientation3DAndMixedProductOnEveryFamily) {
  const uint64_t seed = TestSeed("RawSignsDifferential.Orientation3DAndMixedProductOnEveryFamily");
  rawref::Generator gen(seed);
  KindObjects o;
  for (rawref::Family f : rawref::kAllFamilies) {
    SCOPED_TRACE(rawref::Name(f));
    int failures = 0;
    int zeros = 0;
    int roundedWouldBeWrong = 0;
    const uint32_t callsBefore = o.filter->GetIntervalCallCount();
    const uint32_t fallbacksBefore = o.filter->GetRationalCallCount();
    for (int i = 0; i < kCasesPerFamily && failures < 5; ++i) {
      const rawref::PointCase c = gen.Draw(f, false);
      const auto& p = c.p;
      // (p, q, r, s) = points 0, 1, 3, 5: the six points are (p, q, p, r, p, s) in degenerate families.
      const int ref25 = rawref::Orientation3DSign(p[0], p[1], p[3], p[5]);
      failures += !Agree("25", o.filter->SignOfOrientation3D(p[0], p[1], p[3], p[5]),
                         o.exact->SignOfOrientation3D(p[0], p[1], p[3], p[5]), ref25, rawref::HexPoints(c, 6));
      const int ref26 = rawref::MixedProductSign(p[0], p[1], p[2], p[3], p[4], p[5]);
      failures += !Agree("26", o.filter->SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]),
                         o.exact->SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]), ref26,
                         rawref::HexPoints(c, 6));
      zeros += ref25 == 0;
      // The sign of the same formula on the differences rounded to double, where it is finite.
      double d[3][3];
      bool finite = true;
      for (int k = 0; k < 3; ++k) {
        d[0][k] = p[1][k] - p[0][k];
        d[1][k] = p[3][k] - p[0][k];
        d[2][k] = p[5][k] - p[0][k];
        finite = finite && std::isfinite(d[0][k]) && std::isfinite(d[1][k]) && std::isfinite(d[2][k]);
      }
      const double zero[3] = {0, 0, 0};
      if (finite && rawref::Orientation3DSign(zero, d[0], d[1], d[2]) != ref25) {
        ++roundedWouldBeWrong;
      }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(o.filter->GetIntervalCallCount() - callsBefore, 2u * kCasesPerFamily);
    const uint32_t fallbacks = o.filter->GetRationalCallCount() - fallbacksBefore;
    std::printf("%-28s exact zeros %5d  fallbacks %5u of %d  rounded differences would be wrong %d\n", rawref::Name(f),
                zeros, fallbacks, 2 * kCasesPerFamily, roundedWouldBeWrong);
    if (f == rawref::Family::kCoplanarIntegers) {
      EXPECT_EQ(zeros, kCasesPerFamily);
      EXPECT_EQ(fallbacks, 2u * kCasesPerFamily);  // every degenerate case needs the exact object
    }
    if (f == rawref::Family::kRandomUnit) {
      EXPECT_EQ(fallbacks, 0u);
    }
    if (f == rawref::Family::kUnrepresentable) {
      EXPECT_GT(roundedWouldBeWrong, 0);  // the family does reach the mended fault
    }
  }
}

// 28, 29, 30 on the plane families: 28 and 30 against the reference on the rounded differences, 29 on
// the raw coordinates as its four entries.
TEST(RawSignsDifferential, PlaneSignsOnEveryFamily) {
  const uint64_t seed = TestSeed("RawSignsDifferential.PlaneSignsOnEveryFamily");
  rawref::Generator gen(seed);
  KindObjects o;
  for (rawref::Family f : rawref::kAllFamilies) {
    SCOPED_TRACE(rawref::Name(f));
    int failures = 0;
    int zeros = 0;
    for (int i = 0; i < kCasesPerFamily && failures < 5; ++i) {
      const rawref::PointCase c = gen.Draw(f, true);
      const auto& p = c.p;
      // (p, q, r) = points 0, 1, 3; points 0 to 3 are (p, q, p, r) in degenerate families.
      const int ref30 = rawref::Orientation2DRoundedSign(p[0], p[1], p[3]);
      zeros += ref30 == 0;
      failures += !Agree("30", o.filter->SignOfOrientation2D(p[0], p[1], p[3]),
                         o.exact->SignOfOrientation2D(p[0], p[1], p[3]), ref30, rawref::HexPoints(c, 4));
      const int ref28 =
          rawref::Determinant2x2Sign(p[1][0] - p[0][0], p[1][1] - p[0][1], p[3][0] - p[2][0], p[3][1] - p[2][1]);
      failures +=
          !Agree("28", o.filter->SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]),
                 o.exact->SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]), ref28, rawref::HexPoints(c, 4));
      const int ref29 = rawref::Determinant2x2Sign(p[0][0], p[0][1], p[1][0], p[1][1]);
      failures +=
          !Agree("29", o.filter->SignOfDeterminant2x2(p[0][0], p[0][1], p[1][0], p[1][1]),
                 o.exact->SignOfDeterminant2x2(p[0][0], p[0][1], p[1][0], p[1][1]), ref29, rawref::HexPoints(c, 2));
    }
    EXPECT_EQ(failures, 0);
    std::printf("%-28s rounded-difference zeros %5d of %d\n", rawref::Name(f), zeros, kCasesPerFamily);
    if (f == rawref::Family::kCoplanarIntegers) {
      EXPECT_EQ(zeros, kCasesPerFamily);
    }
  }
}

// p = (0.5 + i 2^-53, 0.5 + j 2^-53), q = (12, 12), r = (24, 24), i, j in 0..255 (Kettner et al.,
// "Classroom examples of robustness problems in geometric computations"). 30 and 28 give the sign for
// the rounded differences; 25 on the points lifted to z = 0 with s = (0, 0, 1) gives the true one.
TEST(RawSignsDifferential, KettnerGrid) {
  KindObjects o;
  const double q[3] = {12, 12, 0};
  const double r[3] = {24, 24, 0};
  const double up[3] = {0, 0, 1};
  int failures = 0;
  int counts[3] = {0, 0, 0};
  int roundedDiffers = 0;
  for (int i = 0; i < 256 && failures < 5; ++i) {
    for (int j = 0; j < 256 && failures < 5; ++j) {
      const double p[3] = {0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53, 0};
      const std::string inputs = rawref::Hex(p, 2);
      const int rounded = rawref::Orientation2DRoundedSign(p, q, r);
      const int exact = rawref::Orientation2DExactSign(p, q, r);
      failures +=
          !Agree("30", o.filter->SignOfOrientation2D(p, q, r), o.exact->SignOfOrientation2D(p, q, r), rounded, inputs);
      failures += !Agree("28", o.filter->SignOfCrossProductOfSegments2D(p, q, p, r),
                         o.exact->SignOfCrossProductOfSegments2D(p, q, p, r), rounded, inputs);
      failures += !Agree("25 lifted", o.filter->SignOfOrientation3D(p, q, r, up),
                         o.exact->SignOfOrientation3D(p, q, r, up), exact, inputs);
      ++counts[exact + 1];
      roundedDiffers += rounded != exact;
    }
  }
  EXPECT_EQ(failures, 0);
  // The grid straddles the line: all three true signs occur.
  EXPECT_GT(counts[0], 0);
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
  std::printf("grid: negative %d, zero %d, positive %d; rounded-difference sign differs on %d\n", counts[0], counts[1],
              counts[2], roundedDiffers);
}

}  // namespace
