// Hostile inputs to the raw-coordinate operations (21, 25 to 30): points of non-finite, subnormal,
// huge and mixed coordinates, out-of-range SOS selectors, on a filter with its exact object, a filter
// without exact object and an exact object alone, in every caller rounding mode with and without
// FTZ/DAZ. Each call answers a code of its operation's table and leaves the caller's FP environment as
// it was; on finite input both objects give the exact answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/arena_allocator.h"
#include "support/caller_env.h"
#include "support/diagnostics_capture.h"
#include "support/exact_reference.h"
#include "support/hex_text.h"
#include "support/hostile_sweep.h"
#include "support/raw_reference.h"

namespace {

using namespace hostile;

// ---------------------------------------------------------------------------------------------------
// Raw-coordinate operations (21, 25 to 30, 27): points of hostile values.

struct PointsCase {
  std::string name;
  double p[6][3];
  int32_t contrib;
  int32_t degree;
};

std::vector<PointsCase> PointsCases() {
  std::vector<PointsCase> cases;
  const double base[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 1, 1}};
  // One hostile value in each coordinate slot of a general-position configuration.
  int k = 0;
  for (double v : rawref::kHostileValues) {
    for (int slot = 0; slot < 18; ++slot) {
      PointsCase c{"one value", {}, k % 4, 1 + k % 3};
      std::copy(&base[0][0], &base[0][0] + 18, &c.p[0][0]);
      c.p[slot / 3][slot % 3] = v;
      cases.push_back(c);
      ++k;
    }
    // Every coordinate the same value: coincident points.
    PointsCase all{"all equal", {}, k % 4, 1 + k % 3};
    std::fill(&all.p[0][0], &all.p[0][0] + 18, v);
    cases.push_back(all);
    ++k;
  }
  // Degenerate geometry: coincident, collinear, coplanar points, zero-length segments.
  const PointsCase degenerate[] = {
      {"coincident", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0, 1},
      {"collinear", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}, {0, 0, 0}, {5, 5, 5}}, 1, 2},
      {"coplanar", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 3, 0}}, 2, 3},
      {"zero segments", {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {3, 3, 3}, {3, 3, 3}}, 3, 1},
      {"unrepresentable differences",
       {{1e17, 1, 0}, {1, 1e17, 0}, {-1e17, 1, 0}, {1, -1e17, 1}, {1e17, 1e17, 1}, {1, 1, 1e17}},
       0,
       3},
      {"tiny and huge",
       {{0x1p-1074, 1e300, 0},
        {1e300, 0x1p-1074, 0},
        {0, 0, 1e300},
        {-1e300, 1e300, 0x1p-1074},
        {0x1p-1074, 0x1p-1074, 0x1p-1074},
        {1e300, 1e300, 1e300}},
       1,
       1},
      {"subnormal plane",
       {{0x1p-1074, 0, 0},
        {0, 0x1p-1074, 0},
        {0, 0, 0x1p-1074},
        {0x1p-1073, 0x1p-1073, 0},
        {0, 0, 0},
        {0x1p-1074, 0x1p-1074, 0x1p-1074}},
       2,
       2},
      {"negative zeros",
       {{-0.0, -0.0, -0.0}, {0.0, -0.0, 0.0}, {-0.0, 0.0, -0.0}, {0, 0, 0}, {-0.0, 1, 0}, {1, -0.0, 0}},
       3,
       3},
      {"overflowing products",
       {{-1e300, -1e300, -1e300},
        {1e300, 1e300, -1e300},
        {1e300, -1e300, 1e300},
        {-1e300, 1e300, 1e300},
        {DBL_MAX, 0, 0},
        {-DBL_MAX, DBL_MAX, 0}},
       0,
       2},
  };
  for (const PointsCase& c : degenerate) {
    cases.push_back(c);
  }
  // Near-degenerate and out-of-range families of the raw-sign tests (planar ones for the 2D operations).
  rawref::Generator generator(TestSeed() + 3);
  for (rawref::Family f : rawref::kAllFamilies) {
    for (int planar = 0; planar < 2; ++planar) {
      for (int j = 0; j < 30; ++j) {
        const rawref::PointCase drawn = generator.Draw(f, planar != 0);
        PointsCase c{std::string(rawref::Name(f)) + (planar ? " planar" : ""), {}, j % 4, 1 + j % 3};
        std::copy(&drawn.p[0][0], &drawn.p[0][0] + 18, &c.p[0][0]);
        cases.push_back(c);
      }
    }
  }
  // Random picks from the hostile values, with out-of-range SOS selectors now and then.
  std::mt19937_64 rng(TestSeed());
  const size_t n = sizeof rawref::kHostileValues / sizeof rawref::kHostileValues[0];
  for (int i = 0; i < 300; ++i) {
    const int32_t selectors[] = {-1, 0, 1, 2, 3, 4, INT32_MIN, INT32_MAX};
    PointsCase c{"random hostile", {}, selectors[rng() % 8], selectors[rng() % 8]};
    for (int j = 0; j < 18; ++j) {
      (&c.p[0][0])[j] = rng() % 3 == 0 ? rawref::kHostileValues[rng() % n] : static_cast<double>(rng() % 5) - 2.0;
    }
    cases.push_back(c);
  }
  return cases;
}

Outcome CallRaw(ZYLIR3DPredicates2& o, int op, const PointsCase& c, int32_t* longest) {
  const auto& p = c.p;
  switch (op) {
    case 21:
      return Bool(o.IsANullAreaTriangle(&p[0][0], longest));
    case 25:
      return Code(o.SignOfOrientation3D(p[0], p[1], p[2], p[3]));
    case 26:
      return Code(o.SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]));
    case 27:
      return Code(o.ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], c.contrib, c.degree));
    case 28:
      return Code(o.SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]));
    case 29:
      return Code(o.SignOfDeterminant2x2(p[0][0], p[0][1], p[1][0], p[1][1]));
    case 30:
      return Code(o.SignOfOrientation2D(p[0], p[1], p[2]));
  }
  return NoCode();
}

// Every case in every caller environment. Finite input: both objects give the exact answer, and a
// filter without exact object is right whenever it answers +1 or -1.
TEST(HostileInputs, RawCoordinateOperations) {
  const std::vector<PointsCase> cases = PointsCases();
  for (int op : {21, 25, 26, 27, 28, 29, 30}) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const PointsCase& c = cases[i];
      int32_t expected = 0;
      int32_t expectedLongest = -7;
      const bool hasReference = rawref::ExpectedAnswer(op, c.p, c.contrib, c.degree, &expected, &expectedLongest);
      ArenaAllocator arena;
      DiagnosticsCapture quiet;
      std::unique_ptr<ZYLIR3DPredicates2> objects[3];
      for (int k = 0; k < 3; ++k) {
        objects[k] = MakeObject(kKinds[k], Alloc::kArena, arena);
      }
      for (const CallerEnv& env : AllCallerEnvs()) {
        const std::string context = "operation " + std::to_string(op) + " " + c.name + " points " +
                                    HexBraced(&c.p[0][0], 18) + " contrib " + std::to_string(c.contrib) + " degree " +
                                    std::to_string(c.degree) + " in " + env.Name();
        Outcome results[3];
        int32_t longest[3] = {-7, -7, -7};
        for (int k = 0; k < 3; ++k) {
          results[k] = CallIn(env, context, [&] { return CallRaw(*objects[k], op, c, &longest[k]); });
          CheckOutcome(context, op, kKinds[k], results[k]);
          if (op == 21) {
            // The longest edge is written only for a null area, and is then -1, 0, 1 or 2.
            if (results[k].code == 1) {
              EXPECT_TRUE(longest[k] >= -1 && longest[k] <= 2) << "longest edge " << longest[k] << "\n" << context;
            } else {
              EXPECT_EQ(longest[k], -7) << "longest edge written for a non-null area\n" << context;
            }
          }
        }
        CheckAgreement(context, op, results[0], results[2]);
        if (op == 21 && results[0].code == 0) {
          // The filter rules a null area out only when it is certain.
          EXPECT_EQ(results[2].code, 0) << "filter says not null, exact object says null\n" << context;
        }
        if (op == 21 && results[0].code == 1 && results[2].code == 1) {
          EXPECT_EQ(longest[0], longest[2]) << "longest edge\n" << context;
        }
        if (hasReference) {
          EXPECT_EQ(results[0].code, expected) << "filter against GMP\n" << context;
          EXPECT_EQ(results[2].code, expected) << "exact object against GMP\n" << context;
          if (op != 21 && (results[1].code == 1 || results[1].code == -1)) {
            EXPECT_EQ(results[1].code, expected) << "filter without exact object against GMP\n" << context;
          }
          if (op == 21 && expected == 1) {
            EXPECT_EQ(longest[2], expectedLongest) << "longest edge against GMP\n" << context;
          }
        }
      }
    }
  }
}

}  // namespace
