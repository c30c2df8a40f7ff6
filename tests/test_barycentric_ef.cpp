// EF and FE vertices in both implementations: the worked examples in every role order, the degenerate
// and non-finite cases with their codes, texts and markers, the allocator failures (12 against 13), and
// a differential against an independent GMP solution on random, grazing and mixed-magnitude edges.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "frame/codes.h"
#include "interval/barycentric.h"
#include "rational/barycentric.h"
#include "support/block_access.h"
#include "support/caller_env.h"
#include "support/gmp_exact_bridge.h"
#include "support/hex_text.h"
#include "support/lv_fixture.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

const char kExactDegenerateText[] =
    "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEF  : Error: coplanar or "
    "degenerate edges and triangles !!! ";

// Point ids of one configuration, and the element ids built on them.
enum : uint64_t { kE0 = 1, kE1, kT0, kT1, kT2, kEdge = 100, kTriangle = 200 };

struct EFPoints {
  double p[5][3];  // E0, E1, T0, T1, T2
};

void Place(LVWorld& w, const EFPoints& g) {
  for (int i = 0; i < 5; ++i) {
    w.AddPoint(kE0 + i, g.p[i][0], g.p[i][1], g.p[i][2]);
  }
  w.AddEdge(kEdge, kE0, kE1);
  w.AddTriangle(kTriangle, kT0, kT1, kT2);
}

std::string Describe(const EFPoints& g) {
  std::string s;
  for (const auto& p : g.p) {
    s += HexBraced(p, 3) + " ";
  }
  return s;
}

// l, alpha, beta solved from l (E0 - E1) - alpha (T0 - T2) - beta (T1 - T2) = T2 - E1 by Cramer's rule
// on exact rationals; false when the system is singular.
struct EFReference {
  mpq_class lambda, alpha, beta;
};

mpq_class Det3(const mpq_class c1[3], const mpq_class c2[3], const mpq_class c3[3]) {
  return c1[0] * (c2[1] * c3[2] - c2[2] * c3[1]) - c2[0] * (c1[1] * c3[2] - c1[2] * c3[1]) +
         c3[0] * (c1[1] * c2[2] - c1[2] * c2[1]);
}

bool SolveEF(const EFPoints& g, EFReference& r) {
  mpq_class c1[3], c2[3], c3[3], rhs[3];
  for (int k = 0; k < 3; ++k) {
    c1[k] = mpq_class(g.p[0][k]) - mpq_class(g.p[1][k]);
    c2[k] = mpq_class(g.p[4][k]) - mpq_class(g.p[2][k]);
    c3[k] = mpq_class(g.p[4][k]) - mpq_class(g.p[3][k]);
    rhs[k] = mpq_class(g.p[4][k]) - mpq_class(g.p[1][k]);
  }
  const mpq_class det = Det3(c1, c2, c3);
  if (det == 0) {
    return false;
  }
  r.lambda = Det3(rhs, c2, c3) / det;
  r.alpha = Det3(c1, rhs, c3) / det;
  r.beta = Det3(c1, c2, rhs) / det;
  // The defining identity: the point rebuilt from the edge is the point rebuilt from the triangle.
  for (int k = 0; k < 3; ++k) {
    const mpq_class onEdge = r.lambda * g.p[0][k] + (1 - r.lambda) * g.p[1][k];
    const mpq_class onTriangle = r.alpha * g.p[2][k] + r.beta * g.p[3][k] + (1 - r.alpha - r.beta) * g.p[4][k];
    if (onEdge != onTriangle) {
      ADD_FAILURE() << "reference violates the identity";
    }
  }
  return true;
}

ZYLR3DBarycentricBlock* Block(const LV* lv) { return lv->BarycentricData; }

// How a test reaches the EF helper: the records as the helper receives them (EF, FE).
enum class Entry { Helper };

struct Example {
  const char* name;
  EFPoints g;
  mpq_class lambda, alpha, beta;
};

std::vector<Example> Examples() {
  return {
      {"piercing at (1, 1, 0)",
       {{{1, 1, -1}, {1, 1, 3}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}}},
       mpq_class(3, 4),
       mpq_class(1, 2),
       mpq_class(1, 4)},
      {"piercing at the origin",
       {{{0, 0, 2}, {0, 0, -2}, {-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}},
       mpq_class(1, 2),
       mpq_class(1, 4),
       mpq_class(1, 4)},
  };
}

}  // namespace

// Both implementations, with both records, the EF record alone and the FE record alone (its callback
// then lists the triangle first): every value is the exact one (filter: contained), result 0.
TEST(BarycentricEF, WorkedExamples) {
  for (const Example& ex : Examples()) {
    SCOPED_TRACE(ex.name);
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(mode == 0 ? "EF and FE" : mode == 1 ? "EF alone" : "FE alone");
      LVWorld w;
      Place(w, ex.g);
      const LVPair f = w.MakeEF(kEdge, kTriangle);
      const LVPair e = w.MakeEF(kEdge, kTriangle);
      LV* fFirst = mode == 2 ? nullptr : f.first;
      LV* fSecond = mode == 1 ? nullptr : f.second;
      LV* eFirst = mode == 2 ? nullptr : e.first;
      LV* eSecond = mode == 1 ? nullptr : e.second;
      EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.filter, fFirst, fSecond), 0);
      EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.exact, eFirst, eSecond), 0);
      EXPECT_EQ(w.LastOwnElementOnly(), false);
      EXPECT_EQ(w.LastVertexType(), mode == 2 ? FE : EF);
      if (mode != 2) {
        ASSERT_NE(Block(f.first), nullptr);
        EXPECT_TRUE(IntervalContains(Block(f.first)->FirstInterval, ex.lambda));
        ASSERT_NE(Pair(e.first), nullptr);
        EXPECT_TRUE(ExactEquals(Pair(e.first)[0], ex.lambda));
        EXPECT_TRUE(IsMarker(Block(e.first)->FirstInterval));  // the exact object writes no interval
        EXPECT_TRUE(IsMarker(Block(f.first)->SecondInterval));
      } else {
        EXPECT_EQ(Block(f.first), nullptr);
        EXPECT_EQ(Block(e.first), nullptr);
      }
      if (mode != 1) {
        ASSERT_NE(Block(f.second), nullptr);
        EXPECT_TRUE(IntervalContains(Block(f.second)->FirstInterval, ex.alpha));
        EXPECT_TRUE(IntervalContains(Block(f.second)->SecondInterval, ex.beta));
        EXPECT_EQ(Block(f.second)->RationalPair, nullptr);
        ASSERT_NE(Pair(e.second), nullptr);
        EXPECT_TRUE(ExactEquals(Pair(e.second)[0], ex.alpha));
        EXPECT_TRUE(ExactEquals(Pair(e.second)[1], ex.beta));
      } else {
        EXPECT_EQ(Block(f.second), nullptr);
        EXPECT_EQ(Block(e.second), nullptr);
      }
      EXPECT_TRUE(w.diagnostics.Lines().empty());
      EXPECT_EQ(w.filter->ErrorFlag, 0u);
      EXPECT_EQ(w.exact->ErrorFlag, 0u);
    }
  }
}

// Argument checks come before any geometry is read.
TEST(BarycentricEF, WrongTypesAndNullRecords) {
  struct Row {
    const char* name;
    int32_t firstType;  // -1: null
    int32_t secondType;
    int32_t expected;
  };
  const Row rows[] = {
      {"both null", -1, -1, 1},
      {"first of type FE", FE, FE, 2},
      {"first of type EE, second null", EE, -1, 2},
      {"second of type EF", EF, EF, 3},
      {"first null, second of type EF", -1, EF, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LVWorld w;
    Place(w, Examples()[0].g);
    LV* first = r.firstType < 0 ? nullptr : w.Make(r.firstType, kEdge, kTriangle);
    LV* second = r.secondType < 0 ? nullptr : w.Make(r.secondType, kTriangle, kEdge);
    EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.filter, first, second), r.expected);
    EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.exact, first, second), r.expected);
    EXPECT_EQ(w.CallbackCalls(), 0);
    EXPECT_EQ(w.arena.Calls(), 0);
  }
}

// D = 0 or not a number: the filter leaves the markers in every value it would have computed and
// answers 22 without a message; the exact object writes its text, sets the error flag, answers 20 and
// stores nothing.
TEST(BarycentricEF, DegenerateAndNonFinite) {
  const double nan = NAN;
  const double inf = HUGE_VAL;
  struct Row {
    const char* name;
    EFPoints g;
    bool withCallback;
  };
  const Row rows[] = {
      {"edge parallel to the plane", {{{1, 1, 1}, {2, 1, 1}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}}}, true},
      {"edge in the plane", {{{1, 1, 0}, {2, 1, 0}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}}}, true},
      {"zero-area triangle", {{{1, 1, -1}, {1, 1, 3}, {0, 0, 0}, {4, 0, 0}, {8, 0, 0}}}, true},
      {"repeated triangle vertex", {{{1, 1, -1}, {1, 1, 3}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}}}, true},
      {"zero-length edge", {{{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}}}, true},
      {"no callback", {{{1, 1, -1}, {1, 1, 3}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}}}, false},
      {"NaN in E0", {{{nan, 1, -1}, {1, 1, 3}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}}}, true},
      {"Inf in T1", {{{1, 1, -1}, {1, 1, 3}, {0, 0, 0}, {inf, 0, 0}, {0, 4, 0}}}, true},
      {"NaN in T2 only", {{{1, 1, -1}, {1, 1, 3}, {0, 0, 0}, {4, 0, 0}, {0, 4, nan}}}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(mode == 0 ? "EF and FE" : mode == 1 ? "EF alone" : "FE alone");
      LVWorld w;
      Place(w, r.g);
      LV* fEF = w.Make(EF, kEdge, kTriangle, 0, 0, PositionUndefined, r.withCallback);
      LV* fFE = w.Make(FE, kTriangle, kEdge, 0, 0, InIT, r.withCallback);
      LV* eEF = w.Make(EF, kEdge, kTriangle, 0, 0, PositionUndefined, r.withCallback);
      LV* eFE = w.Make(FE, kTriangle, kEdge, 0, 0, InIT, r.withCallback);
      LV* fFirst = mode == 2 ? nullptr : fEF;
      LV* fSecond = mode == 1 ? nullptr : fFE;
      LV* eFirst = mode == 2 ? nullptr : eEF;
      LV* eSecond = mode == 1 ? nullptr : eFE;

      EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.filter, fFirst, fSecond), kZYLUndecided);
      EXPECT_TRUE(w.diagnostics.Lines().empty());
      if (fFirst != nullptr) {
        ASSERT_NE(Block(fEF), nullptr);
        EXPECT_TRUE(IsMarker(Block(fEF)->FirstInterval));
      } else {
        EXPECT_EQ(Block(fEF), nullptr);
      }
      if (fSecond != nullptr) {
        ASSERT_NE(Block(fFE), nullptr);
        EXPECT_TRUE(IsMarker(Block(fFE)->FirstInterval));
        EXPECT_TRUE(IsMarker(Block(fFE)->SecondInterval));
      } else {
        EXPECT_EQ(Block(fFE), nullptr);
      }
      EXPECT_EQ(w.filter->ErrorFlag, 0u);

      EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.exact, eFirst, eSecond), kZYLDegenerateIntersection);
      ASSERT_EQ(w.diagnostics.Lines().size(), 1u);
      EXPECT_EQ(w.diagnostics.Lines()[0], kExactDegenerateText);
      EXPECT_EQ(w.exact->ErrorFlag, 1u);
      EXPECT_EQ(Block(eEF), nullptr);
      EXPECT_EQ(Block(eFE), nullptr);
    }
  }
}

// The filter's marker overwrites values left by an earlier computation of the same records.
TEST(BarycentricEF, UndecidedOverwritesEarlierValues) {
  LVWorld w;
  Place(w, Examples()[0].g);
  const LVPair f = w.MakeEF(kEdge, kTriangle);
  ASSERT_EQ(ComputeBarycentricCoordinatesEF(*w.filter, f.first, f.second), 0);
  w.MovePoint(kE1, 2, 1, -1);  // now parallel to the plane
  EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.filter, f.first, f.second), kZYLUndecided);
  EXPECT_TRUE(IsMarker(Block(f.first)->FirstInterval));
  EXPECT_TRUE(IsMarker(Block(f.second)->FirstInterval));
  EXPECT_TRUE(IsMarker(Block(f.second)->SecondInterval));
}

// Allocations fail from the n-th on. The result is 12 while the main record gets nothing, 13 once it
// has its values and the partner's block cannot be had (the main record keeps them), 0 when both
// succeed; with D undecided a missing block of either record is 13.
TEST(BarycentricEF, AllocatorFailures) {
  for (int implementation = 0; implementation < 2; ++implementation) {
    SCOPED_TRACE(implementation == 0 ? "filter" : "exact object");
    bool saw12 = false;
    bool saw13 = false;
    for (int successes = 0; successes < 6; ++successes) {
      SCOPED_TRACE(successes);
      LVWorld w;
      Place(w, Examples()[0].g);
      const LVPair r = w.MakeEF(kEdge, kTriangle);
      w.arena.FailAfter(successes);
      const int32_t code = implementation == 0 ? ComputeBarycentricCoordinatesEF(*w.filter, r.first, r.second)
                                               : ComputeBarycentricCoordinatesEF(*w.exact, r.first, r.second);
      const bool mainHas = implementation == 0 ? Block(r.first) != nullptr : Pair(r.first) != nullptr;
      const bool partnerHas = implementation == 0 ? Block(r.second) != nullptr : Pair(r.second) != nullptr;
      if (code == 12) {
        saw12 = true;
        EXPECT_FALSE(mainHas);
        EXPECT_FALSE(partnerHas);
      } else if (code == 13) {
        saw13 = true;
        ASSERT_TRUE(mainHas);
        EXPECT_FALSE(partnerHas);
        if (implementation == 0) {
          EXPECT_TRUE(IntervalContains(Block(r.first)->FirstInterval, mpq_class(3, 4)));
        } else {
          EXPECT_TRUE(ExactEquals(Pair(r.first)[0], mpq_class(3, 4)));
        }
      } else {
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(mainHas);
        EXPECT_TRUE(partnerHas);
      }
      EXPECT_EQ(w.exact->ErrorFlag, 0u);
    }
    EXPECT_TRUE(saw12);
    EXPECT_TRUE(saw13);
  }

  // No allocator at all: 12 for the main record, also for an FE record alone.
  {
    LVWorld w;
    Place(w, Examples()[0].g);
    const LVPair r = w.MakeEF(kEdge, kTriangle);
    w.filter->SetAllocator(nullptr);
    w.exact->SetAllocator(nullptr);
    EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.filter, r.first, r.second), 12);
    EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.filter, nullptr, r.second), 12);
    EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.exact, r.first, r.second), 12);
    EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.exact, nullptr, r.second), 12);
    EXPECT_EQ(Block(r.first), nullptr);
    EXPECT_EQ(Block(r.second), nullptr);
  }

  // D undecided: the filter asks for the partner's block first, then the main record's.
  for (int successes = 0; successes < 2; ++successes) {
    LVWorld w;
    EFPoints parallel = {{{1, 1, 1}, {2, 1, 1}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};
    Place(w, parallel);
    const LVPair r = w.MakeEF(kEdge, kTriangle);
    w.arena.FailAfter(successes);
    EXPECT_EQ(ComputeBarycentricCoordinatesEF(*w.filter, r.first, r.second), 13);
    EXPECT_EQ(Block(r.first), nullptr);
    EXPECT_EQ(Block(r.second) != nullptr, successes == 1);
    if (Block(r.second) != nullptr) {
      EXPECT_TRUE(IsMarker(Block(r.second)->FirstInterval));  // fresh block, nothing written
    }
  }
}

namespace {

enum class Family { Random, Grazing, MixedMagnitude };

EFPoints MakeConfiguration(std::mt19937_64& rng, Family family) {
  std::uniform_real_distribution<double> coord(-1.0, 1.0);
  std::uniform_real_distribution<double> weight(0.05, 1.0);
  std::uniform_int_distribution<int> exponent(-20, 20);
  std::uniform_int_distribution<int> offsetExponent(0, 10);
  EFPoints g;
  // Mixed magnitudes: each axis and the edge on its own scale, the whole moved by up to 2^10 times its
  // size (more would leave nothing of the triangle in doubles).
  double axisScale[3] = {1.0, 1.0, 1.0};
  double offset[3] = {0, 0, 0};
  double edgeScale = 0.5;
  if (family == Family::MixedMagnitude) {
    edgeScale = std::ldexp(1.0, exponent(rng));
    for (int k = 0; k < 3; ++k) {
      axisScale[k] = std::ldexp(1.0, exponent(rng));
      offset[k] = axisScale[k] * std::ldexp(coord(rng), offsetExponent(rng));
    }
  }
  for (int i = 2; i < 5; ++i) {
    for (int k = 0; k < 3; ++k) {
      g.p[i][k] = offset[k] + axisScale[k] * coord(rng);
    }
  }
  const double w0 = weight(rng), w1 = weight(rng), w2 = weight(rng);
  const double a = coord(rng), b = coord(rng);
  for (int k = 0; k < 3; ++k) {
    const double x = (w0 * g.p[2][k] + w1 * g.p[3][k] + w2 * g.p[4][k]) / ((w0 + w1) + w2);
    double dir = coord(rng);
    if (family == Family::Grazing) {
      // In the plane up to rounding.
      dir = a * (g.p[3][k] - g.p[2][k]) + b * (g.p[4][k] - g.p[2][k]);
    }
    g.p[0][k] = x + edgeScale * axisScale[k] * dir;
    g.p[1][k] = x - edgeScale * axisScale[k] * dir;
  }
  if (family == Family::Grazing) {
    // A few ulps out of the plane, times up to 2^24 so that some filter intervals are decided but wide.
    std::uniform_int_distribution<int> ulps(0, 4);
    std::uniform_int_distribution<int> spread(0, 24);
    const double z = g.p[0][2];
    g.p[0][2] = z + std::ldexp(static_cast<double>(ulps(rng)), std::ilogb(z) - 52 + spread(rng));
  }
  return g;
}

}  // namespace

// Every decided filter interval contains the exact value; undecided leaves the markers; the exact
// object stores exactly the GMP solution, which satisfies the defining identity.
TEST(BarycentricEF, DifferentialAgainstGMP) {
  const uint64_t seed = TestSeed("BarycentricEF.DifferentialAgainstGMP");
  std::mt19937_64 rng(seed);
  const Family families[] = {Family::Random, Family::Grazing, Family::MixedMagnitude};
  for (Family family : families) {
    int decided = 0;
    int undecided = 0;
    LVWorld w;
    Place(w, Examples()[0].g);
    const LVPair f = w.MakeEF(kEdge, kTriangle);
    const LVPair e = w.MakeEF(kEdge, kTriangle);
    for (int i = 0; i < 2000; ++i) {
      const EFPoints g = MakeConfiguration(rng, family);
      for (int p = 0; p < 5; ++p) {
        w.MovePoint(kE0 + p, g.p[p][0], g.p[p][1], g.p[p][2]);
      }
      SCOPED_TRACE(Describe(g));
      EFReference ref;
      const bool regular = SolveEF(g, ref);
      const int32_t fc = ComputeBarycentricCoordinatesEF(*w.filter, f.first, f.second);
      const int32_t ec = ComputeBarycentricCoordinatesEF(*w.exact, e.first, e.second);
      if (!regular) {
        EXPECT_EQ(fc, kZYLUndecided);
        EXPECT_EQ(ec, kZYLDegenerateIntersection);
        ASSERT_EQ(w.diagnostics.Lines().size(), 1u);
        EXPECT_EQ(w.diagnostics.Lines()[0], kExactDegenerateText);
        w.diagnostics.Clear();
        continue;
      }
      ASSERT_EQ(ec, 0);
      ASSERT_TRUE(ExactEquals(Pair(e.first)[0], ref.lambda));
      ASSERT_TRUE(ExactEquals(Pair(e.second)[0], ref.alpha));
      ASSERT_TRUE(ExactEquals(Pair(e.second)[1], ref.beta));
      if (fc == kZYLUndecided) {
        ++undecided;
        ASSERT_TRUE(IsMarker(Block(f.first)->FirstInterval));
        ASSERT_TRUE(IsMarker(Block(f.second)->FirstInterval));
        continue;
      }
      ASSERT_EQ(fc, 0);
      ++decided;
      ASSERT_TRUE(IntervalContains(Block(f.first)->FirstInterval, ref.lambda));
      ASSERT_TRUE(IntervalContains(Block(f.second)->FirstInterval, ref.alpha));
      ASSERT_TRUE(IntervalContains(Block(f.second)->SecondInterval, ref.beta));
    }
    std::printf("  family %d: %d decided by the filter, %d undecided\n", static_cast<int>(family), decided, undecided);
    if (family == Family::Random) {
      EXPECT_GT(decided, 1990);
    }
    if (family == Family::MixedMagnitude) {
      EXPECT_GT(decided, 1000);
    }
    EXPECT_TRUE(w.diagnostics.Lines().empty());
  }
}

// Through operation 11: a record given alone brings its twin (the dispatcher orders them EF, FE), a
// record without twin gets its own values only.
TEST(BarycentricEF, ThroughOperation11) {
  struct Row {
    const char* name;
    bool giveFE;  // the FE record is the argument, else the EF record
    bool linked;  // the records are twins
    bool efGets, feGets;
  };
  const Row rows[] = {
      {"EF record, twin FE", false, true, true, true},
      {"FE record, twin EF", true, true, true, true},
      {"EF record without twin", false, false, true, false},
      {"FE record without twin", true, false, false, true},
  };
  const std::vector<Example> examples = Examples();
  const Example& ex = examples[0];
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LVWorld w;
    Place(w, ex.g);
    ZYLIR3DPredicates2* objects[2] = {w.filter, w.exact};
    for (ZYLIR3DPredicates2* object : objects) {
      const bool isFilter = object == w.filter;
      SCOPED_TRACE(isFilter ? "filter" : "exact object");
      const LVPair p = w.MakeEF(kEdge, kTriangle);
      if (!r.linked) {
        p.first->Twin = nullptr;
        p.second->Twin = nullptr;
      }
      EXPECT_EQ(object->ComputeBarycentricCoordinates(r.giveFE ? p.second : p.first, nullptr), 0);
      const bool efHas = isFilter ? Block(p.first) != nullptr : Pair(p.first) != nullptr;
      const bool feHas = isFilter ? Block(p.second) != nullptr : Pair(p.second) != nullptr;
      ASSERT_EQ(efHas, r.efGets);
      ASSERT_EQ(feHas, r.feGets);
      if (r.efGets) {
        EXPECT_TRUE(isFilter ? IntervalContains(Block(p.first)->FirstInterval, ex.lambda)
                             : ExactEquals(Pair(p.first)[0], ex.lambda));
      }
      if (r.feGets) {
        EXPECT_TRUE(isFilter ? IntervalContains(Block(p.second)->FirstInterval, ex.alpha)
                             : ExactEquals(Pair(p.second)[0], ex.alpha));
        EXPECT_TRUE(isFilter ? IntervalContains(Block(p.second)->SecondInterval, ex.beta)
                             : ExactEquals(Pair(p.second)[1], ex.beta));
      }
    }
    EXPECT_TRUE(w.diagnostics.Lines().empty());
  }
}

// Edges grazing the triangle: the filter's intervals can be decided yet wide. Operation 22 on either
// record must still give each coordinate within 2^-40 times the largest input coordinate of the exact
// piercing point (the filter hands a wide enclosure to its exact object).
TEST(BarycentricEF, RoundedPointOfGrazingEdges) {
  const uint64_t seed = TestSeed("BarycentricEF.RoundedPointOfGrazingEdges");
  std::mt19937_64 rng(seed);
  LVWorld w;
  Place(w, Examples()[0].g);
  const LVPair r = w.MakeEF(kEdge, kTriangle);
  int wide = 0;
  int narrow = 0;
  for (int i = 0; i < 1000; ++i) {
    const EFPoints g = MakeConfiguration(rng, Family::Grazing);
    EFReference ref;
    if (!SolveEF(g, ref)) {
      continue;
    }
    SCOPED_TRACE(Describe(g));
    for (int p = 0; p < 5; ++p) {
      w.MovePoint(kE0 + p, g.p[p][0], g.p[p][1], g.p[p][2]);
    }
    w.Release(r.first);
    w.Release(r.second);
    double largest = 0.0;
    for (const auto& p : g.p) {
      for (double x : p) {
        largest = std::max(largest, std::fabs(x));
      }
    }
    const mpq_class tolerance = mpq_class(std::ldexp(largest, -40));
    for (LV* lv : {r.first, r.second}) {
      double out[3] = {NAN, NAN, NAN};
      w.filter->RoundToInitialCoordinatesType(lv, out);
      for (int k = 0; k < 3; ++k) {
        const mpq_class exact = ref.lambda * g.p[0][k] + (1 - ref.lambda) * g.p[1][k];
        ASSERT_TRUE(std::isfinite(out[k]));
        ASSERT_LE(abs(mpq_class(out[k]) - exact), tolerance) << "coordinate " << k;
      }
      const ZYLR3DBarycentricBlock* b = Block(lv);
      ASSERT_NE(b, nullptr);
      if (!IsNotComputed(b->FirstInterval)) {
        const double width = b->FirstInterval.Upper() - b->FirstInterval.Lower();
        (width > std::ldexp(1.0, -40) ? wide : narrow) += 1;
      }
    }
  }
  std::printf("  decided by the filter: %d narrow, %d with a parameter wider than 2^-40\n", narrow, wide);
  EXPECT_GT(wide, 0);  // the rule was exercised
}

// The filter's enclosures hold in every rounding mode: the helper evaluated directly under the caller's
// mode (the error bounds are sized for any mode), and operation 11, which computes in its own
// environment and gives the caller's mode back.
TEST(BarycentricEF, EnclosuresInEveryRoundingMode) {
  const uint64_t seed = TestSeed("BarycentricEF.EnclosuresInEveryRoundingMode");
  std::mt19937_64 rng(seed);
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  LVWorld w;
  Place(w, Examples()[0].g);
  const LVPair direct = w.MakeEF(kEdge, kTriangle);
  const LVPair through = w.MakeEF(kEdge, kTriangle);
  for (int i = 0; i < 1200; ++i) {
    const EFPoints g = MakeConfiguration(rng, i % 3 == 0   ? Family::Random
                                              : i % 3 == 1 ? Family::Grazing
                                                           : Family::MixedMagnitude);
    EFReference ref;
    if (!SolveEF(g, ref)) {
      continue;
    }
    SCOPED_TRACE(Describe(g));
    for (int p = 0; p < 5; ++p) {
      w.MovePoint(kE0 + p, g.p[p][0], g.p[p][1], g.p[p][2]);
    }
    for (int mode : modes) {
      SCOPED_TRACE(mode);
      ASSERT_EQ(std::fesetround(mode), 0);
      const int32_t d = ComputeBarycentricCoordinatesEF(*w.filter, direct.first, direct.second);
      const int32_t t = w.filter->ComputeBarycentricCoordinates(through.first, through.second);
      const int after = std::fegetround();
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(after, mode);
      for (const LVPair* r : {&direct, &through}) {
        if ((r == &direct ? d : t) != 0) {
          continue;
        }
        ASSERT_TRUE(IntervalContains(Block(r->first)->FirstInterval, ref.lambda));
        ASSERT_TRUE(IntervalContains(Block(r->second)->FirstInterval, ref.alpha));
        ASSERT_TRUE(IntervalContains(Block(r->second)->SecondInterval, ref.beta));
      }
    }
  }
}

// A product of subnormal differences underflows inside the double stage and a later factor of 2^649
// magnifies the loss far beyond the stage's bound: the edge E = (P1, P2) meets the plane z = 0 of
// T = (P8, P1, P3) only at P1, so the EF record and the EV record of (E, P1) both have t = 1 exactly, and
// the FE record has (0, 1). Every caller environment; the filter may store only enclosures, and every
// order or rounding it gives must be the exact object's.
TEST(BarycentricEF, UnderflowOfAnIntermediateProduct) {
  enum : uint64_t { kP1 = 1, kP2, kP8, kP3, kE = 100, kT = 200 };
  for (const CallerEnv& env : AllCallerEnvs()) {
    SCOPED_TRACE(env.Name());
    LVWorld w;
    w.AddPoint(kP1, 0, 0, 0);
    w.AddPoint(kP2, 0x1p+649, 0, -0x1p-440);
    w.AddPoint(kP8, 0, 0x1p-1068, 0);
    w.AddPoint(kP3, 0x1p+648, 0x1p-1048, 0);
    w.AddEdge(kE, kP1, kP2);
    w.AddTriangle(kT, kP8, kP1, kP3);
    const LVPair ef = w.MakeEF(kE, kT, OnIE0, InIT);
    const LVPair ve = w.MakeVE(kP1, kE, OnIE0);
    const LVPair efAgain = w.MakeEF(kE, kT, OnIE0, InIT);
    int32_t computed;
    int32_t order;
    int32_t reversed;
    int32_t orderOfFreshRecords;
    double point[3] = {NAN, NAN, NAN};
    double local[2] = {NAN, NAN};
    double localFilterOnly[2] = {NAN, NAN};
    {
      CallerEnvGuard guard(env);
      computed = w.filter->ComputeBarycentricCoordinates(ef.first, nullptr);
      order = w.filter->CompareLVOnEdge(ef.first, ve.second);
      reversed = w.filter->CompareLVOnEdge(ve.second, ef.first);
      orderOfFreshRecords = w.filter->CompareLVOnEdge(efAgain.first, ve.second);
      w.filter->RoundToInitialCoordinatesType(ef.first, point);
      w.filter->GetApproximateLocalCoordinates(ef.first, local, true);
      w.filter->GetApproximateLocalCoordinates(ef.first, localFilterOnly, false);
    }
    EXPECT_TRUE(computed == 0 || computed == kZYLUndecided) << computed;
    if (computed == 0) {
      EXPECT_TRUE(IntervalContains(Block(ef.first)->FirstInterval, mpq_class(1)));
      EXPECT_TRUE(IntervalContains(Block(ef.second)->FirstInterval, mpq_class(0)));
      EXPECT_TRUE(IntervalContains(Block(ef.second)->SecondInterval, mpq_class(1)));
    }
    EXPECT_EQ(order, 0);
    EXPECT_EQ(reversed, 0);
    EXPECT_EQ(orderOfFreshRecords, 0);
    // The point P1 = (0, 0, 0), within the filter's own rounding tolerance (2^-40 times the largest
    // defining coordinate) if it rounds itself.
    for (double x : point) {
      EXPECT_LE(std::fabs(x), 0x1p+609);
    }
    // On edge 0: (u, v) = (0, t) = (0, 1); the filter rounds itself only a narrow enclosure.
    EXPECT_EQ(local[0], 0.0);
    EXPECT_EQ(local[1], 1.0);
    EXPECT_TRUE(std::isfinite(localFilterOnly[0]) && std::isfinite(localFilterOnly[1]));
    EXPECT_TRUE(localFilterOnly[1] == -1.0 || std::fabs(localFilterOnly[1] - 1.0) <= 0x1p-40);
  }
}
