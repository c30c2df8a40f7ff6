// The exact object's fast stages for operations 25, 26, 28, 29, 30 (arith/signs.h) against two references:
// the exact object's former evaluation on exact numbers (rational/raw_signs.h, still used outside the
// stages' windows) and an independent GMP computation. Families: random, grazing (exactly degenerate
// cases nudged by ulps), exactly coplanar with exact and with inexact differences, small integers, mixed
// exponents (1e-150 and 1e150 meet the windows' edges and the fallback), the windows' edges, subnormal and
// non-finite coordinates; the operations in all 16 caller environments; every adaptive stage reached.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "arith/signs.h"
#include "platform/fp_env.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "rational/raw_signs.h"
#include "support/caller_env.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {

using Six = rawref::PointCase;

std::string Hex(const Six& c) { return rawref::Hex(&c.p[0][0], 18); }

// Random doubles of a magnitude family.
class Draws {
 public:
  explicit Draws(uint64_t seed) : rng_(seed) {}
  double Unit() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng_); }
  uint64_t Index(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }
  double Nudge(double x) {
    const int steps = static_cast<int>(Index(5)) - 2;
    for (int i = 0; i < std::abs(steps); ++i) {
      x = std::nextafter(x, steps > 0 ? HUGE_VAL : -HUGE_VAL);
    }
    return x;
  }

  // Exactly coplanar points whose differences are not representable: per coordinate, p near 2^60 (a
  // multiple of 256), q and r small integers with q + r = p modulo 256, s = q + r - p exactly
  // representable; then s - p = (q - p) + (r - p), while q - p, r - p, s - p need more than 53 bits.
  Six CoplanarInexact() {
    Six c{};
    for (int k = 0; k < 3; ++k) {
      const double p = std::ldexp(1.0, 60) + 256.0 * static_cast<double>(Index(1u << 20));
      const double q = static_cast<double>(static_cast<int64_t>(Index(2001)) - 1000);
      double r = static_cast<double>(static_cast<int64_t>(Index(2001)) - 1000);
      // Make q + r a multiple of 256 (p is one).
      const int64_t sum = static_cast<int64_t>(q + r);
      const int64_t rem = ((sum % 256) + 256) % 256;
      r -= static_cast<double>(rem);
      const double s = q + r - p;  // exact: a multiple of 256 near -2^60
      c.p[0][k] = p;
      c.p[1][k] = q;
      c.p[3][k] = r;
      c.p[5][k] = s;
    }
    // (p, q, p, r, p, s)
    for (int k = 0; k < 3; ++k) {
      c.p[2][k] = c.p[0][k];
      c.p[4][k] = c.p[0][k];
    }
    return c;
  }

 private:
  std::mt19937_64 rng_;
};

enum class Family {
  kRandom,
  kGrazing,
  kCoplanarExactDifferences,
  kCoplanarInexactDifferences,
  kCoplanarInexactNudged,
  kSmallIntegers,
  kMixedExponents,
  kWindowEdges,
  kSubnormal,
  kNonFinite,
};

const Family kFamilies[] = {Family::kRandom,
                            Family::kGrazing,
                            Family::kCoplanarExactDifferences,
                            Family::kCoplanarInexactDifferences,
                            Family::kCoplanarInexactNudged,
                            Family::kSmallIntegers,
                            Family::kMixedExponents,
                            Family::kWindowEdges,
                            Family::kSubnormal,
                            Family::kNonFinite};

const char* Name(Family f) {
  switch (f) {
    case Family::kRandom:
      return "random";
    case Family::kGrazing:
      return "grazing";
    case Family::kCoplanarExactDifferences:
      return "coplanar, exact differences";
    case Family::kCoplanarInexactDifferences:
      return "coplanar, inexact differences";
    case Family::kCoplanarInexactNudged:
      return "coplanar, inexact differences, nudged";
    case Family::kSmallIntegers:
      return "small integers";
    case Family::kMixedExponents:
      return "mixed exponents";
    case Family::kWindowEdges:
      return "window edges";
    case Family::kSubnormal:
      return "subnormal";
    case Family::kNonFinite:
      return "non-finite";
  }
  return "?";
}

Six Draw(Draws& d, rawref::Generator& gen, Family f) {
  Six c{};
  switch (f) {
    case Family::kRandom:
      return gen.Draw(rawref::Family::kRandomUnit, false);
    case Family::kGrazing: {
      c = gen.Draw(d.Index(2) == 0 ? rawref::Family::kRoundedOntoPlane : rawref::Family::kCoplanarIntegers, false);
      const int point = static_cast<int>(d.Index(6));
      const int k = static_cast<int>(d.Index(3));
      c.p[point][k] = d.Nudge(c.p[point][k]);
      return c;
    }
    case Family::kCoplanarExactDifferences:
      return gen.Draw(rawref::Family::kCoplanarIntegers, false);
    case Family::kCoplanarInexactDifferences:
      return d.CoplanarInexact();
    case Family::kCoplanarInexactNudged: {
      c = d.CoplanarInexact();
      c.p[5][d.Index(3)] = d.Nudge(c.p[5][d.Index(3)]);
      return c;
    }
    case Family::kSmallIntegers:
      for (auto& pt : c.p) {
        for (double& x : pt) {
          x = static_cast<double>(static_cast<int64_t>(d.Index(32767)) - 16383);
        }
      }
      if (d.Index(2) == 0) {
        // (p, q, p, r, p, s) with s = q + r - p when it stays small: coplanar.
        for (int k = 0; k < 3; ++k) {
          c.p[2][k] = c.p[0][k];
          c.p[4][k] = c.p[0][k];
          const double s = c.p[1][k] + c.p[3][k] - c.p[0][k];
          c.p[5][k] = std::fabs(s) <= 16383 ? s : c.p[0][k];
        }
      }
      return c;
    case Family::kMixedExponents:
      return gen.Draw(d.Index(2) == 0 ? rawref::Family::kRandomMixed : rawref::Family::kRandomHuge, false);
    case Family::kWindowEdges: {
      // Mostly inside the adaptive window (its two ends, 1, 0), now and then just outside.
      const double inside[] = {0x1p-250, 0x1.fffffffffffe0p+261, 1.0, 0.0};
      const double outside[] = {0x1p+262, 0x1.fffffffffffffp-251, 0x1p-256, 0x1p+270};
      const bool oneOutside = d.Index(4) == 0;
      for (auto& pt : c.p) {
        for (double& x : pt) {
          x = inside[d.Index(4)] * (d.Index(2) == 0 ? 1.0 : -1.0) * (1.0 + 0x1p-52 * static_cast<double>(d.Index(4)));
        }
      }
      if (oneOutside) {
        c.p[d.Index(6)][d.Index(3)] = outside[d.Index(4)];
      }
      return c;
    }
    case Family::kSubnormal:
      return gen.Draw(rawref::Family::kSubnormal, false);
    case Family::kNonFinite: {
      c = gen.Draw(rawref::Family::kRandomUnit, false);
      const double specials[] = {NAN, HUGE_VAL, -HUGE_VAL};
      c.p[d.Index(6)][d.Index(3)] = specials[d.Index(3)];
      return c;
    }
  }
  return c;
}

bool Finite(const Six& c) {
  for (const auto& pt : c.p) {
    for (double x : pt) {
      if (!std::isfinite(x)) {
        return false;
      }
    }
  }
  return true;
}

constexpr int kCasesPerFamily = 3000;

// The adaptive stages (where their window admits the input) and the exact object's 26 and 25 in every
// caller environment give the sign of both references; every stage decides some cases.
TEST(RawSignsAdaptive, MixedProductAgainstTheFormerEvaluationAndGMP) {
  Draws d(TestSeed("RawSignsAdaptive.MixedProduct.draws"));
  rawref::Generator gen(TestSeed("RawSignsAdaptive.MixedProduct.points"));
  std::unique_ptr<ZYLIR3DPredicates2> exact(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
  std::map<int, int> stages;
  int failures = 0;
  for (Family f : kFamilies) {
    int admitted = 0;
    for (int i = 0; i < kCasesPerFamily && failures < 10; ++i) {
      const Six c = Draw(d, gen, f);
      const auto& p = c.p;
      int32_t former;
      {
        ZYLFpEnvScope scope;
        former = ExactNumberSignOfMixedProduct(p[0], p[1], p[2], p[3], p[4], p[5]);
      }
      const bool finite = Finite(c);
      const int reference = finite ? rawref::MixedProductSign(p[0], p[1], p[2], p[3], p[4], p[5]) : former;
      if (former != reference) {
        ++failures;
        ADD_FAILURE() << Name(f) << ": former evaluation " << former << ", GMP " << reference << " on {" << Hex(c)
                      << "}";
        continue;
      }
      if (AdaptiveMixedProductInputs(p[0], p[1], p[2], p[3], p[4], p[5])) {
        ++admitted;
        int stage = 0;
        int32_t adaptive;
        {
          ZYLFpEnvScope scope;
          adaptive = AdaptiveSignOfMixedProduct(p[0], p[1], p[2], p[3], p[4], p[5], stage);
        }
        ++stages[stage];
        if (adaptive != reference) {
          ++failures;
          ADD_FAILURE() << Name(f) << ": adaptive (stage " << static_cast<char>(stage) << ") " << adaptive
                        << ", reference " << reference << " on {" << Hex(c) << "}";
        }
      }
      // Through the exact object, in a few caller environments per case (all 16 over the family).
      const CallerEnv& env = AllCallerEnvs()[static_cast<size_t>(i) % AllCallerEnvs().size()];
      int32_t op26;
      int32_t op25 = reference;
      {
        CallerEnvGuard guard(env);
        op26 = exact->SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]);
        if (std::memcmp(p[0], p[2], sizeof p[0]) == 0 && std::memcmp(p[0], p[4], sizeof p[0]) == 0) {
          op25 = exact->SignOfOrientation3D(p[0], p[1], p[3], p[5]);
        }
      }
      if (op26 != reference || op25 != reference) {
        ++failures;
        ADD_FAILURE() << Name(f) << " in " << env.Name() << ": op 26 " << op26 << ", op 25 " << op25 << ", reference "
                      << reference << " on {" << Hex(c) << "}";
      }
    }
    std::printf("%-40s %d of %d in the adaptive window\n", Name(f), admitted, kCasesPerFamily);
  }
  EXPECT_EQ(failures, 0);
  for (int stage : {'A', 'B', 'C', 'D'}) {
    std::printf("stage %c decided %d cases\n", static_cast<char>(stage), stages[stage]);
    EXPECT_GT(stages[stage], 0) << "stage " << static_cast<char>(stage) << " never reached";
  }
}

// The 2x2 determinant: the fast stage (in every caller environment) and the scoped one against both
// references, on random, exactly singular (a d = b c with inexact products), nudged, small integer,
// window-edge, subnormal and non-finite entries; and through the exact object.
TEST(RawSignsAdaptive, Determinant2x2AgainstTheFormerEvaluationAndGMP) {
  Draws d(TestSeed("RawSignsAdaptive.Determinant2x2"));
  std::unique_ptr<ZYLIR3DPredicates2> exact(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
  int failures = 0;
  int fast = 0;
  int nearest = 0;
  for (int i = 0; i < 40000 && failures < 10; ++i) {
    double e[4];
    const uint64_t kind = d.Index(7);
    for (double& x : e) {
      x = d.Unit() * std::ldexp(1.0, static_cast<int>(d.Index(40)) - 20);
    }
    if (kind == 1 || kind == 2) {
      // a d = b c exactly: a = x y, d = z w, b = x z, c = y w with small-significand factors.
      const double x = std::ldexp(static_cast<double>(d.Index(1 << 26) + 1), -13);
      const double y = std::ldexp(static_cast<double>(d.Index(1 << 26) + 1), -13);
      const double z = std::ldexp(static_cast<double>(d.Index(1 << 26) + 1), -13);
      const double w = std::ldexp(static_cast<double>(d.Index(1 << 26) + 1), -13);
      e[0] = x * y;
      e[3] = z * w;
      e[1] = x * z;
      e[2] = y * w;
      if (kind == 2) {
        e[d.Index(4)] = d.Nudge(e[d.Index(4)]);
      }
    } else if (kind == 3) {
      for (double& x : e) {
        x = static_cast<double>(static_cast<int64_t>(d.Index(1 << 20)) - (1 << 19));
      }
      e[3] = e[1] * e[2] / (e[0] == 0 ? 1 : e[0]);
    } else if (kind == 4) {
      const double edges[] = {0x1p-450, 0x1p+450, 0x1.fffffffffffffp-451, 0x1.0000000000001p+450, 0.0, 1.0};
      for (double& x : e) {
        x = edges[d.Index(6)] * (d.Index(2) == 0 ? 1.0 : -1.0);
      }
    } else if (kind == 5) {
      e[d.Index(4)] = 0x1p-1074 * static_cast<double>(d.Index(100) + 1);
      e[d.Index(4)] = d.Index(2) == 0 ? 1e300 : 1e-300;
    } else if (kind == 6) {
      const double specials[] = {NAN, HUGE_VAL, -HUGE_VAL};
      e[d.Index(4)] = specials[d.Index(3)];
    }
    int32_t former;
    {
      ZYLFpEnvScope scope;
      former = ExactNumberSignOfDeterminant2x2(e[0], e[1], e[2], e[3]);
    }
    const bool finite = std::isfinite(e[0]) && std::isfinite(e[1]) && std::isfinite(e[2]) && std::isfinite(e[3]);
    const int reference = finite ? rawref::Determinant2x2Sign(e[0], e[1], e[2], e[3]) : former;
    const std::string inputs = rawref::Hex(e, 4);
    if (former != reference) {
      ++failures;
      ADD_FAILURE() << "former evaluation " << former << ", GMP " << reference << " on {" << inputs << "}";
      continue;
    }
    for (const CallerEnv& env : AllCallerEnvs()) {
      int32_t sign = 99;
      bool needsNearest = false;
      bool inWindow;
      int32_t op29;
      {
        CallerEnvGuard guard(env);
        inWindow = FastSignOfDeterminant2x2(e[0], e[1], e[2], e[3], sign, needsNearest);
        op29 = exact->SignOfDeterminant2x2(e[0], e[1], e[2], e[3]);
      }
      if (inWindow && needsNearest) {
        ZYLFpEnvScope scope;
        sign = SignOfDeterminant2x2Nearest(e[0], e[1], e[2], e[3]);
        ++nearest;
      } else if (inWindow) {
        ++fast;
      }
      if ((inWindow && sign != reference) || op29 != reference) {
        ++failures;
        ADD_FAILURE() << env.Name() << ": fast stage " << (inWindow ? std::to_string(sign) : "out") << ", op 29 "
                      << op29 << ", reference " << reference << " on {" << inputs << "}";
        break;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(fast, 0);
  EXPECT_GT(nearest, 0);
  std::printf("decided by the fast stage %d times, by the exact product errors %d times\n", fast, nearest);
}

// Operations 28 and 30 of the exact object on small integer points (decided before any scope), others and
// points whose differences round, in every caller environment, against GMP on the rounded differences.
TEST(RawSignsAdaptive, PlaneSignsInEveryCallerEnvironment) {
  Draws d(TestSeed("RawSignsAdaptive.PlaneSigns"));
  rawref::Generator gen(TestSeed("RawSignsAdaptive.PlaneSigns.points"));
  std::unique_ptr<ZYLIR3DPredicates2> exact(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
  std::unique_ptr<ZYLIR3DPredicates2> filter(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  int failures = 0;
  for (int i = 0; i < 6000 && failures < 10; ++i) {
    Six c{};
    const uint64_t kind = d.Index(4);
    if (kind == 0) {
      for (auto& pt : c.p) {
        pt[0] = static_cast<double>(static_cast<int64_t>(d.Index(1 << 26)) - (1 << 25) + 1);
        pt[1] = static_cast<double>(static_cast<int64_t>(d.Index(1 << 26)) - (1 << 25) + 1);
      }
      if (d.Index(2) == 0) {
        // Collinear: the third point on the line through the first two, at an integer step.
        for (int k = 0; k < 2; ++k) {
          const double step = c.p[1][k] - c.p[0][k];
          const double r = c.p[1][k] + step;
          c.p[3][k] = std::fabs(r) < 33554431 ? r : c.p[0][k];
        }
      }
    } else {
      c = gen.Draw(kind == 1 ? rawref::Family::kCoplanarIntegers
                             : (kind == 2 ? rawref::Family::kRoundedOntoPlane : rawref::Family::kUnrepresentable),
                   true);
    }
    const auto& p = c.p;
    const int ref30 = rawref::Orientation2DRoundedSign(p[0], p[1], p[3]);
    const int ref28 = rawref::CrossProduct2DRoundedSign(p[0], p[1], p[2], p[3]);
    for (const CallerEnv& env : AllCallerEnvs()) {
      int32_t e30;
      int32_t e28;
      int32_t f30;
      int32_t f28;
      {
        CallerEnvGuard guard(env);
        e30 = exact->SignOfOrientation2D(p[0], p[1], p[3]);
        e28 = exact->SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]);
        f30 = filter->SignOfOrientation2D(p[0], p[1], p[3]);
        f28 = filter->SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]);
      }
      if (e30 != ref30 || f30 != ref30 || e28 != ref28 || f28 != ref28) {
        ++failures;
        ADD_FAILURE() << env.Name() << ": 30 exact " << e30 << " filter " << f30 << " (reference " << ref30
                      << "), 28 exact " << e28 << " filter " << f28 << " (reference " << ref28 << ") on {" << Hex(c)
                      << "}";
        break;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
