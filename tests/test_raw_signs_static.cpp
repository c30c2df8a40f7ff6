// The filter's static stages of operations 25/26 and 28/30, which run in the caller's floating-point
// environment: against GMP in all 16 caller environments (four rounding modes, FTZ and DAZ on or off),
// the caller's environment unchanged, the operations' answers the same in every environment, and the
// rounding scope left unentered by the calls they decide. This program wraps the scope's constructor at
// link time (tests/CMakeLists.txt) to count how often the library enters it.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "arith/vector.h"
#include "interval/raw_signs.h"
#include "platform/fp_env.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/caller_env.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {
uint64_t gScopesEntered = 0;
}  // namespace

// The library's calls of the scope's constructor land here (--wrap), and go on to the real one.
extern "C" void RealScopeConstructor(ZYLFpEnvScope* scope) __asm__("__real__ZN13ZYLFpEnvScopeC1Ev");
extern "C" void CountingScopeConstructor(ZYLFpEnvScope* scope) __asm__("__wrap__ZN13ZYLFpEnvScopeC1Ev");
extern "C" void CountingScopeConstructor(ZYLFpEnvScope* scope) {
  ++gScopesEntered;
  RealScopeConstructor(scope);
}

namespace {

// The families of the static stage: those of the other differential tests, plus points of every
// magnitude inside the stage's range, and exactly coplanar (collinear) points of any scale nudged by
// 1 to 2^30 ulps, whose determinants sweep across the stage's bound.
enum class StaticFamily { kShared, kMixedInRange, kNudgedAcrossBound };

struct FamilyDraw {
  StaticFamily family;
  rawref::Family shared;
  const char* name;
};

std::vector<FamilyDraw> AllFamilies() {
  std::vector<FamilyDraw> out;
  for (rawref::Family f : rawref::kAllFamilies) {
    out.push_back({StaticFamily::kShared, f, rawref::Name(f)});
  }
  out.push_back({StaticFamily::kMixedInRange, rawref::Family::kRandomUnit, "mixed-in-range"});
  out.push_back({StaticFamily::kNudgedAcrossBound, rawref::Family::kRandomUnit, "nudged-across-bound"});
  return out;
}

rawref::PointCase Draw(rawref::Generator& gen, const FamilyDraw& f, bool planar) {
  if (f.family == StaticFamily::kShared) {
    return gen.Draw(f.shared, planar);
  }
  if (f.family == StaticFamily::kMixedInRange) {
    rawref::PointCase c{};
    for (auto& pt : c.p) {
      for (double& x : pt) {
        x = std::ldexp(gen.Uniform(), static_cast<int>(gen.Index(251)) - 125);
      }
    }
    return c;
  }
  // Exactly degenerate integers scaled by 2^k (still exact), then one coordinate of the last point
  // nudged by a geometrically distributed number of ulps.
  rawref::PointCase c = gen.Draw(rawref::Family::kCoplanarIntegers, planar);
  const int scale = static_cast<int>(gen.Index(201)) - 100;
  for (auto& pt : c.p) {
    for (double& x : pt) {
      x = std::ldexp(x, scale);
    }
  }
  const int last = planar ? 3 : 5;
  double& x = c.p[last][gen.Index(planar ? 2 : 3)];
  const double ulp = x == 0.0 ? std::ldexp(1.0, scale) : std::fabs(std::nextafter(x, HUGE_VAL) - x);
  const double ulps = std::ldexp(1.0 + static_cast<double>(gen.Index(1000)) / 1000.0, static_cast<int>(gen.Index(31)));
  x += (gen.Index(2) == 0 ? 1.0 : -1.0) * std::floor(ulps) * ulp;
  return c;
}

constexpr int kCasesPerFamily = 400;

// Watches the caller's environment across calls made under one CallerEnvGuard.
struct EnvWatch {
  const CallerEnv& env;
  uint32_t bits = CurrentControlBits();
  bool Unchanged() const { return CurrentControlBits() == bits && CurrentRounding() == env.Rounding; }
};

// 3D: the stage's sign is 0 or the exact sign in every environment; operations 25 and 26 through the
// filter give the exact sign in every environment and leave the environment as they found it.
TEST(RawSignsStatic, MixedProductStageInEveryCallerEnvironment) {
  const uint64_t seed = TestSeed("RawSignsStatic.MixedProductStageInEveryCallerEnvironment");
  rawref::Generator gen(seed);
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  for (const FamilyDraw& f : AllFamilies()) {
    SCOPED_TRACE(f.name);
    int failures = 0;
    std::vector<int> decided(AllCallerEnvs().size(), 0);
    for (int i = 0; i < kCasesPerFamily && failures < 5; ++i) {
      const rawref::PointCase c = Draw(gen, f, false);
      const auto& p = c.p;
      const int ref26 = rawref::MixedProductSign(p[0], p[1], p[2], p[3], p[4], p[5]);
      const int ref25 = rawref::Orientation3DSign(p[0], p[1], p[3], p[5]);
      for (size_t e = 0; e < AllCallerEnvs().size(); ++e) {
        const CallerEnv& env = AllCallerEnvs()[e];
        int32_t stage26;
        int32_t stage25;
        int32_t op26;
        int32_t op25;
        bool unchanged;
        {
          CallerEnvGuard guard(env);
          EnvWatch watch{env};
          stage26 = StaticSignOfMixedProduct(p[0], p[1], p[2], p[3], p[4], p[5]);
          stage25 = StaticSignOfMixedProduct(p[0], p[1], p[0], p[3], p[0], p[5]);
          op26 = filter->SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]);
          unchanged = watch.Unchanged();
          op25 = filter->SignOfOrientation3D(p[0], p[1], p[3], p[5]);
          unchanged = unchanged && watch.Unchanged();
        }
        decided[e] += stage26 != 0;
        const bool ok = (stage26 == 0 || stage26 == ref26) && (stage25 == 0 || stage25 == ref25) && op26 == ref26 &&
                        op25 == ref25 && unchanged;
        if (!ok) {
          ++failures;
          ADD_FAILURE() << env.Name() << ": stage 26 " << stage26 << ", stage 25 " << stage25 << ", op 26 " << op26
                        << ", op 25 " << op25 << ", references " << ref26 << " / " << ref25
                        << (unchanged ? "" : ", environment changed") << " on {" << rawref::HexPoints(c, 6) << "}";
          break;
        }
      }
    }
    EXPECT_EQ(failures, 0);
    std::printf("%-28s decided by the stage:", f.name);
    for (int d : decided) {
      std::printf(" %d", d);
    }
    std::printf(" of %d\n", kCasesPerFamily);
    if (f.family == StaticFamily::kShared && f.shared == rawref::Family::kRandomUnit) {
      for (int d : decided) {
        EXPECT_EQ(d, kCasesPerFamily);
      }
    }
    if (f.family == StaticFamily::kShared && f.shared == rawref::Family::kCoplanarIntegers) {
      for (int d : decided) {
        EXPECT_EQ(d, 0);
      }
    }
  }
}

// 2D: the stage's sign is 0 or the sign for the differences rounded to nearest (computed here, in the
// test's round-to-nearest environment), in every caller environment, for 30 (q - p, r - p) and 28
// (q - p, s - r); operations 30 and 28 through the filter give that sign everywhere.
TEST(RawSignsStatic, RoundedDeterminantStageInEveryCallerEnvironment) {
  ASSERT_EQ(CurrentRounding(), FE_TONEAREST);
  const uint64_t seed = TestSeed("RawSignsStatic.RoundedDeterminantStageInEveryCallerEnvironment");
  rawref::Generator gen(seed);
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  for (const FamilyDraw& f : AllFamilies()) {
    SCOPED_TRACE(f.name);
    int failures = 0;
    std::vector<int> decided(AllCallerEnvs().size(), 0);
    for (int i = 0; i < kCasesPerFamily && failures < 5; ++i) {
      const rawref::PointCase c = Draw(gen, f, true);
      const auto& p = c.p;
      const int ref30 = rawref::Orientation2DRoundedSign(p[0], p[1], p[3]);
      const int ref28 =
          rawref::Determinant2x2Sign(p[1][0] - p[0][0], p[1][1] - p[0][1], p[3][0] - p[2][0], p[3][1] - p[2][1]);
      for (size_t e = 0; e < AllCallerEnvs().size(); ++e) {
        const CallerEnv& env = AllCallerEnvs()[e];
        int32_t stage30;
        int32_t stage28;
        int32_t op30;
        int32_t op28;
        bool unchanged;
        {
          CallerEnvGuard guard(env);
          EnvWatch watch{env};
          stage30 = StaticSignOfRoundedDeterminant2x2(p[0], p[1], p[0], p[3]);
          stage28 = StaticSignOfRoundedDeterminant2x2(p[0], p[1], p[2], p[3]);
          op30 = filter->SignOfOrientation2D(p[0], p[1], p[3]);
          unchanged = watch.Unchanged();
          op28 = filter->SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]);
          unchanged = unchanged && watch.Unchanged();
        }
        decided[e] += stage30 != 0;
        const bool ok = (stage30 == 0 || stage30 == ref30) && (stage28 == 0 || stage28 == ref28) && op30 == ref30 &&
                        op28 == ref28 && unchanged;
        if (!ok) {
          ++failures;
          ADD_FAILURE() << env.Name() << ": stage 30 " << stage30 << ", stage 28 " << stage28 << ", op 30 " << op30
                        << ", op 28 " << op28 << ", references " << ref30 << " / " << ref28
                        << (unchanged ? "" : ", environment changed") << " on {" << rawref::HexPoints(c, 4) << "}";
          break;
        }
      }
    }
    EXPECT_EQ(failures, 0);
    std::printf("%-28s decided by the stage:", f.name);
    for (int d : decided) {
      std::printf(" %d", d);
    }
    std::printf(" of %d\n", kCasesPerFamily);
  }
}

// The orient2d grid of Kettner et al., p = (0.5 + i h, 0.5 + j h), q = (12, 12), r = (24, 24), with the
// original step h = 2^-53 and a coarser one, 2^-48, whose determinants cross the stage's bound: the
// differences round, and differently in each rounding mode, while 30 answers for those rounded to
// nearest. The stage may decide only that sign, in every environment.
TEST(RawSignsStatic, RoundedDeterminantStageOnTheKettnerGrid) {
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  const double q[2] = {12, 12};
  const double r[2] = {24, 24};
  for (double step : {0x1p-53, 0x1p-48}) {
    int failures = 0;
    int decided = 0;
    for (int i = 0; i < 256 && failures < 5; ++i) {
      for (int j = 0; j < 256 && failures < 5; ++j) {
        const double p[2] = {0.5 + i * step, 0.5 + j * step};
        const int ref = rawref::Orientation2DRoundedSign(p, q, r);
        for (const CallerEnv& env : AllCallerEnvs()) {
          int32_t stage;
          int32_t op30;
          {
            CallerEnvGuard guard(env);
            stage = StaticSignOfRoundedDeterminant2x2(p, q, p, r);
            op30 = filter->SignOfOrientation2D(p, q, r);
          }
          decided += stage != 0;
          if ((stage != 0 && stage != ref) || op30 != ref) {
            ++failures;
            ADD_FAILURE() << env.Name() << ": stage " << stage << ", op 30 " << op30 << ", reference " << ref << " on {"
                          << rawref::Hex(p, 2) << "}";
            break;
          }
        }
      }
    }
    EXPECT_EQ(failures, 0);
    std::printf("grid step %a: decided by the stage in %d of %d calls\n", step, decided, 256 * 256 * 16);
  }
}

constexpr double kNaN = NAN;
constexpr double kInf = HUGE_VAL;

// Rows at the edges of the stage's range and on inputs it must leave to the later stages: the stage's
// answer in every environment (well-conditioned rows, so the same everywhere), operation 25's answer,
// and whether the call enters the rounding scope.
struct EdgeRow {
  const char* name;
  double v[4][3];  // p, q, r, s of operation 25
  int32_t stage;   // the static stage's sign in every environment
  int32_t op25;    // operation 25 through the filter
  bool scoped;     // the call enters a rounding scope (undecided, and not small integers)
};

constexpr double kLow = 0x1p-250;   // smallest nonzero input magnitude the stage takes
constexpr double kHigh = 0x1p+262;  // first input magnitude it refuses

const EdgeRow kEdgeRows[] = {
    {"unit tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1, 1, false},
    {"unit tetrahedron mirrored", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, -1, -1, false},
    {"column maxima 2^-128", {{0, 0, 0}, {0x1p-128, 0, 0}, {0, 0x1p-128, 0}, {0, 0, 0x1p-128}}, 1, 1, false},
    {"one column maximum 2^-129", {{0, 0, 0}, {0x1p-129, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1, 1, false},
    {"inputs 2^-250", {{0, 0, 0}, {kLow, 0, 0}, {0, kLow, 0}, {0, 0, kLow}}, 1, 1, false},
    {"negative inputs -2^-250", {{0, 0, 0}, {-kLow, 0, 0}, {0, -kLow, 0}, {0, 0, -kLow}}, -1, -1, false},
    {"one input 2^-251", {{0, 0, 0}, {kLow / 2, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, 1, true},
    {"one input -2^-251", {{0, 0, 0}, {-kLow / 2, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, -1, true},
    {"inputs just below 2^262",
     {{0, 0, 0}, {0x1.fffffffffffffp+261, 0, 0}, {0, 0x1.fffffffffffffp+261, 0}, {0, 0, 0x1.fffffffffffffp+261}},
     1,
     1,
     false},
    {"one input 2^262", {{0, 0, 0}, {kHigh, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, 1, true},
    {"one input -2^262", {{0, 0, 0}, {-kHigh, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, -1, true},
    {"column maxima just below 2^128",
     {{0, 0, 0}, {0x1.fffffffffffffp+127, 0, 0}, {0, 0x1.fffffffffffffp+127, 0}, {0, 0, 0x1.fffffffffffffp+127}},
     1,
     1,
     false},
    {"one column maximum 2^128", {{0, 0, 0}, {0x1p+128, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1, 1, false},
    // Inputs inside the window whose differences span it: the products and sums stay in range.
    {"window-wide differences",
     {{-0x1.fffffffffffffp+261, 0, 0},
      {0x1.fffffffffffffp+261, 0, 0},
      {0, 0x1.fffffffffffffp+261, 0},
      {0, 0, 0x1.fffffffffffffp+261}},
     1,
     1,
     false},
    // Small integers: the double value is exact, an exact zero goes to the exact object without a scope.
    {"zero column (coplanar)", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}}, 0, 0, false},
    {"small integers, coplanar", {{0, 0, 0}, {3, 1, 2}, {1, 2, 3}, {4, 3, 5}}, 0, 0, false},
    {"small integers at the limit, coplanar",
     {{-16383, -16383, -16383}, {16383, 16383, 16383}, {16383, -16383, 0}, {0, 0, 0}},
     0,
     0,
     false},
    // One coordinate past the limit (2^14): the exact-in-doubles path is not taken.
    {"integers past the limit, coplanar",
     {{-16383, 0, 16383}, {16383, 1, -16383}, {0, 16383, 0}, {32766, 16384, -32766}},
     0,
     0,
     true},
    {"coplanar, all columns in range", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25, 0.25, 0}}, 0, 0, true},
    // A column of subnormal differences: DAZ reads them as zero, FTZ flushes their products.
    {"subnormal column", {{0x1p-1074, 0, 0}, {0x1p-1060, 1, 0}, {0, 0, 1}, {0x1.8p-1065, 0, 0}}, 0, 1, true},
    // A normal column maximum far below the range beside a subnormal difference in the same column
    // and large other columns: the flushed difference would outweigh a bound built on that maximum.
    {"tiny column beside subnormals",
     {{0, 0, 0}, {0x1p-1000, 0x1p100, 0}, {0x1p-1070, 0, 0x1p100}, {0x1p-1060, 0x1p100, 0x1p100}},
     0,
     -1,
     true},
    // Differences that round: the rounded problem is positive, the exact one negative (a spread of
    // 1e17 against 1: far inside the bound, so the stage must stay out).
    {"unrepresentable differences",
     {{0, 1e17, 3}, {1e17, 3, 1e17}, {-1, 1, -1}, {1e17 + 16, 0, 1e17 + 16}},
     0,
     -1,
     true},
    {"infinite coordinate", {{0, 0, 0}, {kInf, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, 0, true},
    {"infinite minus infinite", {{kInf, 0, 0}, {kInf, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, 0, true},
    {"NaN coordinate", {{0, 0, 0}, {1, 0, 0}, {kNaN, 1, 0}, {0, 0, 1}}, 0, 0, true},
    {"NaN in the last column", {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 0, kNaN}}, 0, 0, true},
    {"largest doubles", {{-DBL_MAX, 0, 0}, {DBL_MAX, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, 1, true},
};

TEST(RawSignsStatic, EdgeRowsInEveryCallerEnvironment) {
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  for (const EdgeRow& row : kEdgeRows) {
    SCOPED_TRACE(row.name);
    const auto& v = row.v;
    // The exact answer, checked independently where the input is finite.
    bool finite = true;
    for (const auto& pt : v) {
      for (double x : pt) {
        finite = finite && std::isfinite(x);
      }
    }
    if (finite) {
      EXPECT_EQ(rawref::Orientation3DSign(v[0], v[1], v[2], v[3]), row.op25);
    }
    for (const CallerEnv& env : AllCallerEnvs()) {
      SCOPED_TRACE(env.Name());
      int32_t stage;
      int32_t op25;
      uint64_t scopes;
      bool unchanged;
      {
        CallerEnvGuard guard(env);
        EnvWatch watch{env};
        stage = StaticSignOfMixedProduct(v[0], v[1], v[0], v[2], v[0], v[3]);
        const uint64_t before = gScopesEntered;
        op25 = filter->SignOfOrientation3D(v[0], v[1], v[2], v[3]);
        scopes = gScopesEntered - before;
        unchanged = watch.Unchanged();
      }
      EXPECT_EQ(stage, row.stage);
      EXPECT_EQ(op25, row.op25);
      EXPECT_TRUE(unchanged);
      // A decided call enters no scope, nor one whose inputs are small integers; an undecided one enters
      // the filter's (and the exact object's).
      if (row.scoped) {
        EXPECT_GE(scopes, 1u);
      } else {
        EXPECT_EQ(scopes, 0u);
      }
    }
  }
}

// The paired (SSE2) static stage and the portable one compute the same doubles, bit for bit, in every
// caller environment and on every family (including the refused ones, where both refuse).
TEST(RawSignsStatic, PairedAndPortableStagesAgreeBitForBit) {
  rawref::Generator gen(TestSeed("RawSignsStatic.PairedAndPortableStagesAgreeBitForBit"));
  int failures = 0;
  for (const FamilyDraw& f : AllFamilies()) {
    for (int i = 0; i < 200 && failures < 5; ++i) {
      const rawref::PointCase c = Draw(gen, f, false);
      const auto& p = c.p;
      for (const CallerEnv& env : AllCallerEnvs()) {
        double a[4] = {};
        double b[4] = {};
        double c4[4] = {};
        double d4[4] = {};
        bool okA;
        bool okB;
        bool okC;
        bool okD;
        {
          CallerEnvGuard guard(env);
          okA = StaticMixedProductParts(p[0], p[1], p[2], p[3], p[4], p[5], a[0], a[1], a[2], a[3]);
          okB = StaticMixedProductPartsPortable(p[0], p[1], p[2], p[3], p[4], p[5], b[0], b[1], b[2], b[3]);
          // The orientation form (p, q, p, r, p, s) of points 0, 1, 3, 5.
          okC = StaticOrientationParts(p[0], p[1], p[3], p[5], c4[0], c4[1], c4[2], c4[3]);
          okD = StaticMixedProductPartsPortable(p[0], p[1], p[0], p[3], p[0], p[5], d4[0], d4[1], d4[2], d4[3]);
        }
        double e2[2] = {};
        double f2[2] = {};
        double g2[2] = {};
        double h2[2] = {};
        bool okE;
        bool okF;
        bool okG;
        bool okH;
        {
          CallerEnvGuard guard(env);
          okE = StaticDeterminant2x2Parts(p[0], p[1], p[2], p[3], e2[0], e2[1]);
          okF = StaticDeterminant2x2PartsPortable(p[0], p[1], p[2], p[3], f2[0], f2[1]);
          okG = StaticDeterminant2x2Parts(p[0], p[1], p[0], p[3], g2[0], g2[1]);
          okH = StaticDeterminant2x2PartsPortable(p[0], p[1], p[0], p[3], h2[0], h2[1]);
        }
        if (okE != okF || (okE && std::memcmp(e2, f2, sizeof e2) != 0) || okG != okH ||
            (okG && std::memcmp(g2, h2, sizeof g2) != 0)) {
          ++failures;
          ADD_FAILURE() << f.name << " in " << env.Name() << ": 2x2 " << rawref::Hex(e2, 2) << " / "
                        << rawref::Hex(f2, 2) << ", " << rawref::Hex(g2, 2) << " / " << rawref::Hex(h2, 2) << " on {"
                        << rawref::HexPoints(c, 6) << "}";
        }
        if (okC != okD || (okC && std::memcmp(c4, d4, sizeof c4) != 0)) {
          ++failures;
          ADD_FAILURE() << f.name << " in " << env.Name() << ": orientation " << okC << " " << rawref::Hex(c4, 4)
                        << " against " << okD << " " << rawref::Hex(d4, 4) << " on {" << rawref::HexPoints(c, 6) << "}";
        }
        if (okA != okB || (okA && std::memcmp(a, b, sizeof a) != 0)) {
          ++failures;
          ADD_FAILURE() << f.name << " in " << env.Name() << ": " << okA << " " << rawref::Hex(a, 4) << " against "
                        << okB << " " << rawref::Hex(b, 4) << " on {" << rawref::HexPoints(c, 6) << "}";
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Operation 25's inline path (FastStaticOrientation and MagnitudeAbove) decides exactly as the static stage
// does, in every caller environment and on every family: where its window test passes, the stage's own
// value and maxima bit for bit and the stage's sign; where it refuses, some coordinate is zero or the
// stage refuses too (the precise test out of line then takes the call).
TEST(RawSignsStatic, InlineOrientationPathDecidesAsTheStage) {
  rawref::Generator gen(TestSeed("RawSignsStatic.InlineOrientationPathDecidesAsTheStage"));
  int failures = 0;
  int accepted = 0;
  int refused = 0;
  for (const FamilyDraw& f : AllFamilies()) {
    for (int i = 0; i < 200 && failures < 5; ++i) {
      const rawref::PointCase c = Draw(gen, f, false);
      const auto& p = c.p;
      bool zero = false;
      for (int k : {0, 1, 3, 5}) {
        zero = zero || p[k][0] == 0.0 || p[k][1] == 0.0 || p[k][2] == 0.0;
      }
      for (const CallerEnv& env : AllCallerEnvs()) {
        double parts[4] = {};
        StaticValue fastM{};
        double maxima = 0;
        double stageMaxima = 0;
        bool stageOk;
        bool fastOk;
        bool decided = false;
        int32_t fastSign = 0;
        int32_t stageSign;
        {
          CallerEnvGuard guard(env);
          stageOk = StaticMixedProductPartsPortable(p[0], p[1], p[0], p[3], p[0], p[5], parts[0], parts[1], parts[2],
                                                    parts[3]);
          // The product of the stage's maxima in the same order and environment.
          stageMaxima = parts[1] * parts[2] * parts[3];
          stageSign = StaticSignOfMixedProduct(p[0], p[1], p[0], p[3], p[0], p[5]);
          fastOk = FastStaticOrientation(p[0], p[1], p[3], p[5], fastM, maxima);
          if (fastOk) {
            decided = MagnitudeAbove(fastM, maxima, fastSign);
          }
          // Computed here, in the caller's environment, not moved past the guard.
          ZYLFpBarrier(parts, stageMaxima, fastM, maxima);
        }
        const double m = ValueOf(fastM);
        bool ok;
        if (fastOk) {
          ++accepted;
          ok = stageOk && std::memcmp(&m, &parts[0], sizeof m) == 0 &&
               std::memcmp(&maxima, &stageMaxima, sizeof maxima) == 0 && (decided ? fastSign : 0) == stageSign;
        } else {
          ++refused;
          ok = zero || !stageOk;
        }
        if (!ok) {
          ++failures;
          ADD_FAILURE() << f.name << " in " << env.Name() << ": inline " << fastOk << " " << rawref::Hex(&m, 1) << " "
                        << rawref::Hex(&maxima, 1) << " sign " << (decided ? fastSign : 0) << ", stage " << stageOk
                        << " " << rawref::Hex(parts, 4) << " sign " << stageSign << " on {" << rawref::HexPoints(c, 6)
                        << "}";
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  // Both outcomes of the window test occurred.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

#if defined(__SSE2__)
// The paired interval enclosure of the filter's interval stage gives the same two bounds, bit for bit, as
// the interval templates, on every family inside the static window (zeros, exact and rounding
// differences, the window's whole range of magnitudes).
TEST(RawSignsStatic, PairedIntervalEnclosureMatchesTheTemplates) {
  rawref::Generator gen(TestSeed("RawSignsStatic.PairedIntervalEnclosureMatchesTheTemplates"));
  int failures = 0;
  int compared = 0;
  // The edge rows first (zero differences, zero columns, window edges), as (p, q, p, r, p, s).
  std::vector<rawref::PointCase> rows;
  for (const EdgeRow& row : kEdgeRows) {
    rawref::PointCase c{};
    const int map[6] = {0, 1, 0, 2, 0, 3};
    for (int i = 0; i < 6; ++i) {
      for (int k = 0; k < 3; ++k) {
        c.p[i][k] = row.v[map[i]][k];
      }
    }
    rows.push_back(c);
  }
  std::vector<FamilyDraw> families = AllFamilies();
  families.insert(families.begin(), FamilyDraw{StaticFamily::kShared, rawref::Family::kRandomUnit, "edge rows"});
  for (const FamilyDraw& f : families) {
    const bool edgeRows = std::string(f.name) == "edge rows";
    for (int i = 0; i < (edgeRows ? static_cast<int>(rows.size()) : 400) && failures < 5; ++i) {
      const rawref::PointCase c = edgeRows ? rows[static_cast<size_t>(i)] : Draw(gen, f, false);
      const auto& p = c.p;
      double m;
      double mx;
      double my;
      double mz;
      if (!StaticMixedProductParts(p[0], p[1], p[2], p[3], p[4], p[5], m, mx, my, mz)) {
        continue;
      }
      ++compared;
      ZYLFpEnvScope scope;
      const __m128d paired = PairedIntervalMixedProduct(p[0], p[1], p[2], p[3], p[4], p[5]);
      const ZYLR3DIntervalVector u = ZYLDifference<ZYLR3DIntervalVector>(p[1], p[0]);
      const ZYLR3DIntervalVector v = ZYLDifference<ZYLR3DIntervalVector>(p[3], p[2]);
      const ZYLR3DIntervalVector w = ZYLDifference<ZYLR3DIntervalVector>(p[5], p[4]);
      const ZYLCldInterval generic = MixedProduct(u, v, w);
      double pairedBounds[2];
      _mm_storeu_pd(pairedBounds, paired);
      const double genericBounds[2] = {generic.Low, generic.NegHigh};
      if (std::memcmp(pairedBounds, genericBounds, sizeof pairedBounds) != 0) {
        ++failures;
        ADD_FAILURE() << f.name << ": paired " << rawref::Hex(pairedBounds, 2) << ", templates "
                      << rawref::Hex(genericBounds, 2) << " on {" << rawref::HexPoints(c, 6) << "}";
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(compared, 2000);
}
#endif

// Random points in the unit cube (the benchmark's W1): the stage decides every call, in every caller
// environment, so neither the scope nor the exact object is reached; the counters keep their meaning
// (the filter counts each call of 25 as one of 26, the exact object counts nothing). Exactly coplanar
// points are the control: each call enters the filter's scope and reaches the exact object, which the
// filter asks inside that scope when it created the object itself, and through the interface (the exact
// object then entering its own scope) when the caller gave it.
TEST(RawSignsStatic, RandomCallsDecidedWithoutTheScope) {
  rawref::Generator gen(TestSeed("RawSignsStatic.RandomCallsDecidedWithoutTheScope"));
  constexpr int kCalls = 4096;
  std::vector<rawref::PointCase> random(kCalls);
  std::vector<rawref::PointCase> coplanar(64);
  for (auto& c : random) {
    c = gen.Draw(rawref::Family::kRandomUnit, false);
  }
  for (auto& c : coplanar) {
    c = gen.Draw(rawref::Family::kCoplanarIntegers, false);
  }
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  std::unique_ptr<ZYLIR3DPredicates2> linked = Make(Kind::kFilter);
  linked->SetRationalPredicates(ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
  for (const CallerEnv& env : AllCallerEnvs()) {
    SCOPED_TRACE(env.Name());
    const uint32_t calls = filter->GetIntervalCallCount();
    const uint32_t linkedFallbacks = linked->GetRationalCallCount();
    const uint32_t fallbacks = filter->GetRationalCallCount();
    uint64_t scopes25;
    uint64_t scopes30;
    uint64_t coplanarScopes;
    uint64_t linkedScopes;
    {
      CallerEnvGuard guard(env);
      uint64_t before = gScopesEntered;
      for (const auto& c : random) {
        filter->SignOfOrientation3D(c.p[0], c.p[1], c.p[3], c.p[5]);
      }
      scopes25 = gScopesEntered - before;
      before = gScopesEntered;
      for (const auto& c : random) {
        filter->SignOfOrientation2D(c.p[0], c.p[1], c.p[3]);
      }
      scopes30 = gScopesEntered - before;
      before = gScopesEntered;
      for (const auto& c : coplanar) {
        filter->SignOfOrientation3D(c.p[0], c.p[1], c.p[3], c.p[5]);
      }
      coplanarScopes = gScopesEntered - before;
      before = gScopesEntered;
      for (const auto& c : coplanar) {
        linked->SignOfOrientation3D(c.p[0], c.p[1], c.p[3], c.p[5]);
      }
      linkedScopes = gScopesEntered - before;
    }
    EXPECT_EQ(scopes25, 0u);
    EXPECT_EQ(scopes30, 0u);
    EXPECT_EQ(filter->GetIntervalCallCount() - calls, static_cast<uint32_t>(kCalls + coplanar.size()));
    EXPECT_EQ(filter->GetRationalCallCount() - fallbacks, static_cast<uint32_t>(coplanar.size()));
    // The filter's scope for each coplanar call, and the exact object's too when the caller gave it.
    EXPECT_EQ(coplanarScopes, coplanar.size());
    EXPECT_EQ(linkedScopes, 2u * coplanar.size());
    EXPECT_EQ(linked->GetRationalCallCount() - linkedFallbacks, static_cast<uint32_t>(coplanar.size()));
  }
}

}  // namespace
