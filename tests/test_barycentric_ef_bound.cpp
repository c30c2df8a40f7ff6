// The EF filter's double stage (interval/barycentric_ef_bound.h) against GMP: its a-priori error bound
// and its range conditions.
// - The bound's factor: an adversarial search (hill climbing from structured starts) for the largest
//   ratio |computed - exact| / M of the terms L, K, A, B, D, in each rounding mode the stage may run in
//   (bare) and in every caller environment through the library's scope, must stay below kEFErrorFactor.
//   The worst inputs the search has found are kept as rows; their ratios reach 2^-48.75, so a factor
//   shrunk below that (2^-49, 2^-52) fails here.
// - The range conditions: inputs built from the range constants themselves (every difference at the
//   smallest or largest accepted magnitude, with inexact products) must stay within the bound, so a
//   range widened until an intermediate underflows or overflows fails here; inputs just outside are
//   rejected.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "interval/barycentric_ef_bound.h"
#include "platform/fp_env.h"
#include "support/caller_env.h"
#include "support/error_search.h"
#include "support/exact_reference.h"
#include "support/hex_text.h"
#include "support/test_seed.h"

namespace {

using Input = std::array<double, 15>;  // E0, E1, T0, T1, T2

const char* const kTermNames[5] = {"L", "K", "A", "B", "D"};

// L, K, A, B, D of exact differences, written here on mpq_class: a = E1 - E0, b = E1 - T0, c = E1 - T1,
// d = E1 - T2, n = b x c, m = a x d, L = n . d, K = n . a, A = -(m . c), B = b . m, D = A + B + K.
std::array<mpq_class, 5> ExactTerms(const Input& g) {
  mpq_class v[5][3];
  for (int p = 0; p < 5; ++p) {
    for (int k = 0; k < 3; ++k) {
      v[p][k] = ExactOf(g[3 * p + k]);
    }
  }
  mpq_class a[3], b[3], c[3], d[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = v[1][k] - v[0][k];
    b[k] = v[1][k] - v[2][k];
    c[k] = v[1][k] - v[3][k];
    d[k] = v[1][k] - v[4][k];
  }
  auto cross = [](const mpq_class* x, const mpq_class* y, mpq_class* out) {
    out[0] = x[1] * y[2] - x[2] * y[1];
    out[1] = x[2] * y[0] - x[0] * y[2];
    out[2] = x[0] * y[1] - x[1] * y[0];
  };
  auto dot = [](const mpq_class* x, const mpq_class* y) { return mpq_class(x[0] * y[0] + x[1] * y[1] + x[2] * y[2]); };
  mpq_class n[3], m[3];
  cross(b, c, n);
  cross(a, d, m);
  std::array<mpq_class, 5> t;
  t[0] = dot(n, d);
  t[1] = dot(n, a);
  t[2] = -dot(m, c);
  t[3] = dot(b, m);
  t[4] = t[2] + t[3] + t[1];
  return t;
}

// Where the stage is evaluated: bare in a rounding mode (the stage is written for any mode), or in a
// caller environment through the library's scope, as operation 11 runs it.
struct Where {
  CallerEnv env;
  bool inScope;
  std::string Name() const { return env.Name() + (inScope ? " in scope" : " bare"); }
};

std::vector<Where> EveryPlace() {
  std::vector<Where> places;
  for (const CallerEnv& env : RoundingOnlyCallerEnvs()) {
    places.push_back({env, false});
  }
  for (const CallerEnv& env : AllCallerEnvs()) {
    places.push_back({env, true});
  }
  return places;
}

bool EvaluateStage(const Input& g, const Where& where, ZYLEFDoubleTerms& out) {
  const double* p = g.data();
  CallerEnvGuard guard(where.env);
  if (where.inScope) {
    ZYLFpEnvScope fp;
    return EFTermsInDoubles(p, p + 3, p + 6, p + 9, p + 12, out);
  }
  return EFTermsInDoubles(p, p + 3, p + 6, p + 9, p + 12, out);
}

struct Observed {
  bool accepted = false;
  double ratio = -1.0;  // largest |computed - exact| / M over the five terms
  int worstTerm = -1;
  bool withinBound = true;  // |computed - exact| <= kEFErrorFactor M for every term, decided exactly
};

Observed Observe(const Input& g, const Where& where) {
  Observed o;
  ZYLEFDoubleTerms t;
  if (!EvaluateStage(g, where, t)) {
    return o;
  }
  o.accepted = true;
  const std::array<mpq_class, 5> exact = ExactTerms(g);
  const double values[5] = {t.value.L, t.value.K, t.value.A, t.value.B, t.value.D};
  const double magnitudes[5] = {t.magnitude.L.m, t.magnitude.K.m, t.magnitude.A.m, t.magnitude.B.m, t.magnitude.D.m};
  for (int k = 0; k < 5; ++k) {
    if (!std::isfinite(values[k]) || !std::isfinite(magnitudes[k])) {
      o.withinBound = false;
      o.ratio = HUGE_VAL;
      o.worstTerm = k;
      continue;
    }
    const mpq_class error = abs(ExactOf(values[k]) - exact[k]);
    const mpq_class magnitude = ExactOf(magnitudes[k]);
    if (error > ExactOf(kEFErrorFactor) * magnitude) {
      o.withinBound = false;
    }
    const double ratio = magnitude == 0 ? (error == 0 ? 0.0 : HUGE_VAL) : mpq_class(error / magnitude).get_d();
    if (ratio > o.ratio) {
      o.ratio = ratio;
      o.worstTerm = k;
    }
  }
  return o;
}

std::string Describe(const Input& g) { return HexBraced(g.data(), static_cast<int>(g.size())); }

// Starting points: coordinates at the edges of a few binades around 1, some zero, some repeated, so
// that many differences are exact zeros and the rest round by nearly a whole ulp.
Input StructuredStart(std::mt19937_64& rng) {
  Input g;
  for (double& x : g) {
    switch (rng() % 5) {
      case 0:
        x = 0.0;
        break;
      case 1:
        x = EdgeOfBinade(rng, static_cast<int>(rng() % 4));
        break;
      default:
        x = EdgeOfBinade(rng, -static_cast<int>(rng() % 4));
        break;
    }
  }
  for (int i = 0; i < 3; ++i) {
    g[rng() % 15] = g[rng() % 15];
  }
  return g;
}

// The worst inputs found by the search (DISABLED_LongSearch below), with the place they were found in
// and the ratio they reached there. Directed roundings reach 9.5 u of the 10.1 u the bound's derivation
// allows (u = 2^-52), round-to-nearest about 3 u.
struct WorstRow {
  const char* foundIn;
  Input g;
};

const WorstRow kWorstRows[] = {
    {"nearest bare, ratio 2^-50.136",
     {-0x1.000000028e4p+0, 0x1.0000000bfffe9p-1, -0x1.fffffffffffdep-1, -0x1.00000001c500cp+0, 0x1.0000000000007p-1,
      0x1.000000000000ap+1, -0x1.000000000852ap+0, 0x1.ffffffffffffep-2, -0x1.00000001ce6a5p-2, -0x1.ffffffffa6901p-1,
      -0x1.0000000fe6d44p-1, -0x1.fffffffe9e23ap-1, 0x1.ffffffffd1573p+0, -0x1.0000000fe7dd4p-1, 0x1.0000000000003p+0}},
    {"nearest bare, ratio 2^-50.226",
     {-0x1.fffffff96bffep-1, 0x1.00000006a3b59p-3, -0x1.ffffffffffffep+1, 0x1.0000000f70001p-2, 0x1.ffffffffefdfp+2,
      0x1.0000000000008p-2, -0x1.fffffffff63ffp+1, -0x1.0000000fac15cp+2, 0x1.0000000f40005p-3, -0x1.0000000fac15cp+2,
      -0x1.ffffffffffffep+1, 0x1.0000000000005p-2, 0x1.fffffff60fff4p-3, 0x1.000000014c008p-2, 0x1.00000003ccp-2}},
    {"upward bare, ratio 2^-48.745",
     {0x1.0000000000004p+0, -0x1p+0, 0x1.fffffffa6d49bp+0, 0x1.0000000a05881p+0, 0x0.00000003ffffap-1022,
      0x1.fffffffffffffp+0, -0x0.00000000bbffdp-1022, 0x1.0000000100048p+1, -0x1.fffffffeddb19p-3, 0x1.0000000401005p+0,
      0x1.0000000101e1p+0, 0x1.fffffffa6d49bp+0, 0x1.000000055ec06p+0, 0x1.00000005a0044p-3, -0x1.0000000000001p+1}},
    {"upward bare, ratio 2^-48.830",
     {-0x0.0000000804203p-1022, 0x1.0000000020774p+0, 0x0.000000047bffap-1022, 0x1.0000000000003p-2,
      0x1.000000000972dp+0, 0x0.000000047bffap-1022, -0x0.0000000404p-1022, 0x1.0000000008a6p+0, -0x1p+0,
      0x1.ffffffffffffep-3, 0x1.00000000209f1p+0, 0x0.000000047bffap-1022, 0x1.0000000000002p-2,
      -0x0.000000040408p-1022, 0x1.0000000000002p+0}},
    {"downward bare, ratio 2^-48.888",
     {0x1.fffffff94dff9p-3, 0x0.000000044p-1022, -0x0.0000000000005p-1022, 0x1.0000000e3d81fp-2, 0x1.00000002effdp+1,
      0x1.0000000d83007p-1, -0x1.0000000ae71a9p+3, 0x1.fffffffff5f21p-3, 0x1.0000000d26e07p-1, 0x1.0000000dc407cp-2,
      0x1.000000006f7cp+1, 0x1.ffffffffffff8p-2, 0x0.00000007fffffp-1022, 0x1.0000000da9012p-1, -0x1.ffffffffffffdp+2}},
    {"downward bare, ratio 2^-48.917",
     {0x1.0000000644008p-1, -0x1.fffffffffffffp+3, 0x0.00000007fffffp-1022, 0x1.0000000854815p-1, 0x1.0000000e2801fp-2,
      0x1.0000000a0ba03p-2, 0x0.00000002p-1022, 0x1.ffffffffffff6p-3, -0x0.0000000001ffbp-1022, 0x1.0000000cd4814p-1,
      -0x1.0000000c08401p+0, 0x1.ffffffffb6ff2p-3, 0x1.0000000af4815p-1, 0x1.0000000396e05p+0, -0x1.ffffffffffff1p+0}},
    {"towardzero bare, ratio 2^-48.802",
     {-0x1p-1, 0x1.000000000c0edp-1, -0x0.0000000a00123p-1022, -0x1.00000009bdbd1p-1, 0x1.0000000000007p-1,
      -0x1.0000000000011p-3, -0x0.0000000200186p-1022, 0x1.0000000000006p-1, -0x1.0000000bfde04p-1,
      -0x1.000000000000dp-1, 0x1.0000000fbd66cp-1, -0x1.ffffffff95c14p+2, 0x1.ffffffff335bdp-3, -0x1.ffffffffc4cf9p+2,
      0x1.0000000f58dcfp-1}},
    {"towardzero bare, ratio 2^-48.831",
     {0x1.ffffffffffffbp+0, 0x1.fffffffbaf4b5p-1, -0x0.0000000080003p-1022, 0x1.ffffffffffffdp+0, 0x1.fffffffef0df9p-1,
      -0x1.0000000f0cb9cp+0, 0x1p+1, 0x0.00000003efbfdp-1022, 0x1.fffffffb3ddb6p+0, 0x1.ffffffffffff5p+0,
      0x1.fffffffbaf4b5p-1, -0x0.0000000000002p-1022, 0x0.0000000840106p-1022, 0x1.ffffffffafca3p-1,
      0x0.0000000300002p-1022}},
};

double FactorExponent() { return std::log2(kEFErrorFactor); }

}  // namespace

// Every kept row, in every place: within the bound. The largest ratio over the rows is above 2^-49, so
// the factor cannot be halved.
TEST(EFDoubleStageBound, WorstRowsStayBelowTheFactor) {
  double worst = 0.0;
  for (const WorstRow& row : kWorstRows) {
    for (const Where& where : EveryPlace()) {
      SCOPED_TRACE(std::string(row.foundIn) + " row " + Describe(row.g) + " in " + where.Name());
      const Observed o = Observe(row.g, where);
      ASSERT_TRUE(o.accepted);
      EXPECT_TRUE(o.withinBound) << "ratio 2^" << std::log2(o.ratio) << " on " << kTermNames[o.worstTerm]
                                 << " against the factor 2^" << FactorExponent();
      worst = std::fmax(worst, o.ratio);
    }
  }
  std::printf("worst ratio of the rows: 2^%.3f (factor 2^%.3f)\n", std::log2(worst), FactorExponent());
  EXPECT_GT(worst, 0x1p-49);
}

// A fresh search from the test's seed, in every rounding mode: everything it visits stays within the
// bound, and it still finds ratios above 2^-52 (so it has not lost its power).
TEST(EFDoubleStageBound, AdversarialSearchInEveryRoundingMode) {
  std::mt19937_64 rng(TestSeed("EFDoubleStageBound.AdversarialSearchInEveryRoundingMode"));
  double worst = 0.0;
  for (const CallerEnv& env : RoundingOnlyCallerEnvs()) {
    const Where where{env, false};
    bool allWithin = true;
    Input offender{};
    auto ratio = [&](const Input& g) {
      const Observed o = Observe(g, where);
      if (!o.withinBound && allWithin) {
        allWithin = false;
        offender = g;
      }
      return o.accepted ? o.ratio : -1.0;
    };
    const ErrorSearchResult<15> best = ClimbErrorRatio<15>(rng, 6, 400, StructuredStart, ratio);
    EXPECT_TRUE(allWithin) << where.Name() << ": " << Describe(offender);
    std::printf("%s: worst ratio 2^%.3f at %s\n", where.Name().c_str(), std::log2(best.ratio),
                Describe(best.input).c_str());
    worst = std::fmax(worst, best.ratio);
  }
  EXPECT_GT(worst, 0x1p-52);
}

// The long version of the search that produced the rows: run by hand with
// --gtest_also_run_disabled_tests (about 40 s) and keep the worst rows it prints in kWorstRows.
TEST(EFDoubleStageBound, DISABLED_LongSearch) {
  std::mt19937_64 rng(TestSeed("EFDoubleStageBound.LongSearch"));
  for (const CallerEnv& env : RoundingOnlyCallerEnvs()) {
    const Where where{env, false};
    bool allWithin = true;
    auto ratio = [&](const Input& g) {
      const Observed o = Observe(g, where);
      allWithin = allWithin && o.withinBound;
      return o.accepted ? o.ratio : -1.0;
    };
    for (int round = 0; round < 4; ++round) {
      const ErrorSearchResult<15> best = ClimbErrorRatio<15>(rng, 40, 3000, StructuredStart, ratio);
      std::printf("    {\"%s, ratio 2^%.3f\", %s},\n", where.Name().c_str(), std::log2(best.ratio),
                  Describe(best.input).c_str());
    }
    EXPECT_TRUE(allWithin) << where.Name();
  }
}

// Inputs made from the range constants: E1 at the origin, so each difference is a negated coordinate
// (exact), every non-zero difference at the smallest or the largest accepted magnitude times an odd
// mantissa (products inexact), some with a cross product small by cancellation. Within the bound in every place; a
// range widened far enough for a product of three smallest, or of three largest, to leave the normal range fails these
// rows.
TEST(EFDoubleStageBound, RangeEdgesStayWithinTheBound) {
  const double s = kEFSmallestDifference;
  const double big = kEFLargestDifference;
  const double odd[4] = {1.0 + 0x1p-52, 1.5 + 0x1p-52, 2.0 - 0x1p-52, 1.25 + 0x1p-50};
  std::mt19937_64 rng(TestSeed("EFDoubleStageBound.RangeEdgesStayWithinTheBound"));
  int rows = 0;
  for (int mix = 0; mix < 5; ++mix) {
    for (int draw = 0; draw < 40; ++draw) {
      Input g{};
      for (int p = 0; p < 5; ++p) {
        if (p == 1) {
          continue;  // E1 = (0, 0, 0)
        }
        for (int k = 0; k < 3; ++k) {
          // mix 0: all smallest; 1: all largest; 2: smallest and largest; 3: some zeros as well; 4: all
          // smallest, n small by cancellation (below).
          const bool large = mix == 1 || (mix >= 2 && (rng() & 1) != 0);
          double x = large ? 0.5 * big * odd[rng() % 4] : s * odd[rng() % 4];
          if (mix == 3 && rng() % 3 == 0) {
            x = 0.0;
          }
          g[3 * p + k] = (rng() & 1) != 0 ? -x : x;
        }
      }
      if (mix == 4) {
        // T1 one ulp from T0 in one coordinate: b and c nearly parallel, n = b x c small by cancellation.
        for (int k = 0; k < 3; ++k) {
          g[9 + k] = g[6 + k];
        }
        const int k = static_cast<int>(rng() % 3);
        g[9 + k] = std::nextafter(g[9 + k], HUGE_VAL);
      }
      for (const Where& where : EveryPlace()) {
        SCOPED_TRACE(Describe(g) + " in " + where.Name());
        const Observed o = Observe(g, where);
        ASSERT_TRUE(o.accepted);
        ASSERT_TRUE(o.withinBound) << "ratio 2^" << std::log2(o.ratio) << " on " << kTermNames[o.worstTerm];
      }
      ++rows;
    }
  }
  EXPECT_EQ(rows, 200);
}

// Just outside the range, and the input whose underflowing product once passed the stage: rejected,
// in every place.
TEST(EFDoubleStageBound, OutsideTheRangeIsRejected) {
  const double s = kEFSmallestDifference;
  const double big = kEFLargestDifference;
  struct Row {
    const char* name;
    Input g;
    bool accepted;
  };
  const Row rows[] = {
      {"a difference at the smallest magnitude", {-s, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, true},
      {"a difference just below the smallest",
       {-std::nextafter(s, 0.0), 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
       false},
      {"a difference at the largest magnitude", {big, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, true},
      {"a difference just above the largest",
       {std::nextafter(big, HUGE_VAL), 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
       false},
      {"a subnormal difference", {0x1p-1070, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, false},
      {"a difference that overflows", {-DBL_MAX, 0, 0, DBL_MAX, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, false},
      {"an infinite coordinate", {HUGE_VAL, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, false},
      {"a NaN coordinate", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, NAN, 0, 0, 0, 1}, false},
      {"all zero", {}, true},
      // Edge (P1, P2), triangle (P8, P1, P3): P1 = 0, P2 = (2^649, 0, -2^-440), P8 = (0, 2^-1068, 0),
      // P3 = (2^648, 2^-1048, 0).
      {"product of subnormal differences magnified by 2^649",
       {0, 0, 0, 0x1p+649, 0, -0x1p-440, 0, 0x1p-1068, 0, 0, 0, 0, 0x1p+648, 0x1p-1048, 0},
       false},
  };
  for (const Row& row : rows) {
    for (const Where& where : EveryPlace()) {
      SCOPED_TRACE(std::string(row.name) + " in " + where.Name());
      const Observed o = Observe(row.g, where);
      EXPECT_EQ(o.accepted, row.accepted);
      if (o.accepted) {
        EXPECT_TRUE(o.withinBound);
      }
    }
  }
}
