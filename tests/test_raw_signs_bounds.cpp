// The a-priori error bounds of the filter's raw-sign stages, pinned from below: adversarial searches
// against GMP (tests/support/bound_search.h) in every rounding mode the stage can run in, and the worst
// cases found by longer runs kept as hex-float rows. A stage's constant must stay above every wrong-side
// ratio seen: shrinking one of them below its rows makes RowsStayBelowTheConstants fail (and the stage
// answer a wrong sign on those rows), and a stage whose bound is broken some other way is caught by the
// searches.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/bound_search.h"
#include "support/caller_env.h"
#include "support/test_seed.h"

namespace {

using boundsearch::Stage;

struct Row {
  Stage stage;
  int rounding;
  double ratio;  // the wrong-side ratio the row reached when it was found
  double v[18];
};

// Worst cases of long searches (DISABLED_LongSearchPrintsRows), a few per stage and mode.
const Row kRows[] = {
#include "data/raw_sign_bound_rows.inc"
};

CallerEnv EnvOf(int rounding, bool ftz, bool daz) { return CallerEnv{rounding, ftz, daz}; }

// The environments a stage runs in: the static stages in the caller's (all 16), the semi-static ones
// under the rounding scope (to nearest, no flushing).
std::vector<CallerEnv> EnvsOf(Stage stage) {
  if (stage == Stage::kStaticMixedProduct || stage == Stage::kStaticDeterminant2x2) {
    return AllCallerEnvs();
  }
  return {EnvOf(FE_TONEAREST, false, false)};
}

const Stage kStages[] = {Stage::kStaticMixedProduct, Stage::kStaticDeterminant2x2, Stage::kSemiStaticMixedProduct,
                         Stage::kSemiStaticDeterminant2x2};

TEST(RawSignBounds, RowsStayBelowTheConstants) {
  for (const Stage stage : kStages) {
    double worst = -1;
    int rows = 0;
    for (const Row& row : kRows) {
      if (row.stage != stage) {
        continue;
      }
      ++rows;
      const std::string inputs = boundsearch::HexInputs(stage, row.v);
      // In the row's rounding mode, with and without flush-to-zero and denormals-are-zero (the static
      // stages refuse every input that would make them matter, so the ratio is the same).
      for (const CallerEnv& env : EnvsOf(stage)) {
        if (env.Rounding != row.rounding) {
          continue;
        }
        const double ratio = boundsearch::WrongSideRatio(stage, row.v, env);
        EXPECT_LT(ratio, boundsearch::ConstantInUlps(stage))
            << boundsearch::Name(stage) << " in " << env.Name() << " on " << inputs;
        // The row still reaches what it reached when it was found (else it no longer pins the constant;
        // the rows keep six decimals).
        EXPECT_GE(ratio, row.ratio - 1e-6) << boundsearch::Name(stage) << " in " << env.Name() << " on " << inputs;
        worst = std::max(worst, ratio);
        // The stage never decides a row against its exact sign.
        const int32_t sign = boundsearch::StageSign(stage, row.v, env);
        EXPECT_TRUE(sign == 0 || sign == boundsearch::ExactSign(stage, row.v))
            << boundsearch::Name(stage) << " in " << env.Name() << ": stage " << sign << ", exact "
            << boundsearch::ExactSign(stage, row.v) << " on " << inputs;
      }
    }
    EXPECT_GT(rows, 0) << boundsearch::Name(stage);
    std::printf("%-28s constant %.4f, worst row %.4f (%d rows)\n", boundsearch::Name(stage),
                boundsearch::ConstantInUlps(stage), worst, rows);
  }
}

// A live search per stage and environment, from the test seed: whatever it finds stays below the constant.
TEST(RawSignBounds, SearchesStayBelowTheConstants) {
  const uint64_t seed = TestSeed("RawSignBounds.SearchesStayBelowTheConstants");
  for (const Stage stage : kStages) {
    int index = 0;
    for (const CallerEnv& env : EnvsOf(stage)) {
      // The four rounding modes get the longer searches; flushing and DAZ variants a short one each.
      const bool plain = !env.FlushToZero && !env.DenormalsAreZero;
      const int restarts = plain ? 12 : 2;
      const boundsearch::Case found =
          boundsearch::Search(stage, env, seed + 977u * static_cast<uint64_t>(index++), restarts, 400);
      EXPECT_LT(found.ratio, boundsearch::ConstantInUlps(stage))
          << boundsearch::Name(stage) << " in " << env.Name() << " on " << boundsearch::HexInputs(stage, found.v);
      if (plain) {
        std::printf("%-28s %-12s worst found %.4f (constant %.4f)\n", boundsearch::Name(stage), env.Name().c_str(),
                    found.ratio, boundsearch::ConstantInUlps(stage));
      }
    }
  }
}

// Finds the rows: run with --gtest_also_run_disabled_tests and paste the output into
// tests/data/raw_sign_bound_rows.inc.
TEST(RawSignBounds, DISABLED_LongSearchPrintsRows) {
  const uint64_t seed = TestSeed("RawSignBounds.LongSearch");
  const char* const modeNames[] = {"FE_TONEAREST", "FE_UPWARD", "FE_DOWNWARD", "FE_TOWARDZERO"};
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  const char* const stageNames[] = {"Stage::kStaticMixedProduct", "Stage::kStaticDeterminant2x2",
                                    "Stage::kSemiStaticMixedProduct", "Stage::kSemiStaticDeterminant2x2"};
  for (int s = 0; s < 4; ++s) {
    const Stage stage = kStages[s];
    for (int m = 0; m < 4; ++m) {
      if (EnvsOf(stage).size() == 1 && modes[m] != FE_TONEAREST) {
        continue;
      }
      for (int run = 0; run < 3; ++run) {
        const boundsearch::Case found = boundsearch::Search(
            stage, EnvOf(modes[m], false, false), seed + 31u * static_cast<uint64_t>(16 * s + 4 * m + run), 200, 3000);
        std::printf("    {%s, %s, %.6f, %s},\n", stageNames[s], modeNames[m], found.ratio,
                    boundsearch::HexInputs(stage, found.v).c_str());
      }
    }
  }
}

}  // namespace
