// EE vertices in both implementations: the worked examples in both record orders and alone, the
// degenerate and non-finite cases with their codes, texts and markers, the allocator failures (12
// against 13), and a differential on exactly crossing edges (random, nearly parallel, parallel then
// nudged, mixed magnitudes) whose coordinates are known exactly by construction.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "frame/codes.h"
#include "interval/barycentric.h"
#include "rational/barycentric.h"
#include "support/block_access.h"
#include "support/exact_reference.h"
#include "support/gmp_exact_bridge.h"
#include "support/hex_text.h"
#include "support/lv_fixture.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

const char kFilterText[] = "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesEE : nul dir!!!";
const char kExactText[] =
    "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEE  : Error: colinear or zero "
    "lenghth edges !!! ";

enum : uint64_t { kP0 = 1, kP1, kQ0, kQ1, kEdgeP = 100, kEdgeQ = 200 };

struct EEPoints {
  double p[4][3];  // P0, P1, Q0, Q1
};

void Place(LVWorld& w, const EEPoints& g) {
  for (int i = 0; i < 4; ++i) {
    w.AddPoint(kP0 + i, g.p[i][0], g.p[i][1], g.p[i][2]);
  }
  w.AddEdge(kEdgeP, kP0, kP1);
  w.AddEdge(kEdgeQ, kQ0, kQ1);
}

void Move(LVWorld& w, const EEPoints& g) {
  for (int i = 0; i < 4; ++i) {
    w.MovePoint(kP0 + i, g.p[i][0], g.p[i][1], g.p[i][2]);
  }
}

std::string Describe(const EEPoints& g) {
  std::string s;
  for (const auto& p : g.p) {
    s += HexBraced(p, 3) + " ";
  }
  return s;
}

// l P0 + (1 - l) P1 = m Q0 + (1 - m) Q1 on exact rationals.
bool SatisfiesIdentity(const EEPoints& g, const mpq_class& l, const mpq_class& m) {
  for (int k = 0; k < 3; ++k) {
    if (l * g.p[0][k] + (1 - l) * g.p[1][k] != m * g.p[2][k] + (1 - m) * g.p[3][k]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Each record receives the value on its own edge, whichever is the main record (its callback lists its
// own edge first); alone, a record receives its own value only.
TEST(BarycentricEE, WorkedExamples) {
  struct Example {
    const char* name;
    EEPoints g;
    mpq_class onP, onQ;
  };
  const Example examples[] = {
      {"crossing at (1, 0, 0)", {{{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}}}, mpq_class(3, 4), mpq_class(3, 4)},
      {"crossing at (1, 2, 3)", {{{1, 2, 1}, {1, 2, 5}, {3, 4, 3}, {0, 1, 3}}}, mpq_class(1, 2), mpq_class(1, 3)},
  };
  for (const Example& ex : examples) {
    SCOPED_TRACE(ex.name);
    ASSERT_TRUE(SatisfiesIdentity(ex.g, ex.onP, ex.onQ));
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE(mode == 0 ? "(P, Q)" : mode == 1 ? "(Q, P)" : mode == 2 ? "(P, null)" : "(null, Q)");
      LVWorld w;
      Place(w, ex.g);
      const LVPair f = w.MakeEE(kEdgeP, kEdgeQ);  // first: on P, second: on Q
      const LVPair e = w.MakeEE(kEdgeP, kEdgeQ);
      auto args = [mode](const LVPair& r, LV*& a, LV*& b) {
        a = mode == 0 || mode == 2 ? r.first : mode == 1 ? r.second : nullptr;
        b = mode == 0 ? r.second : mode == 1 ? r.first : mode == 3 ? r.second : nullptr;
      };
      LV* fa;
      LV* fb;
      LV* ea;
      LV* eb;
      args(f, fa, fb);
      args(e, ea, eb);
      EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.filter, fa, fb), 0);
      EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.exact, ea, eb), 0);
      EXPECT_EQ(w.LastVertexType(), EE);
      EXPECT_FALSE(w.LastOwnElementOnly());
      const bool pGets = mode != 3;
      const bool qGets = mode != 2;
      ASSERT_EQ(f.first->BarycentricData != nullptr, pGets);
      ASSERT_EQ(f.second->BarycentricData != nullptr, qGets);
      ASSERT_EQ(Pair(e.first) != nullptr, pGets);
      ASSERT_EQ(Pair(e.second) != nullptr, qGets);
      if (pGets) {
        EXPECT_TRUE(IntervalContains(f.first->BarycentricData->FirstInterval, ex.onP));
        EXPECT_TRUE(IsMarker(f.first->BarycentricData->SecondInterval));
        EXPECT_TRUE(ExactEquals(Pair(e.first)[0], ex.onP));
        EXPECT_TRUE(ExactEquals(Pair(e.first)[1], mpq_class(-1)));
      }
      if (qGets) {
        EXPECT_TRUE(IntervalContains(f.second->BarycentricData->FirstInterval, ex.onQ));
        EXPECT_TRUE(ExactEquals(Pair(e.second)[0], ex.onQ));
      }
      EXPECT_TRUE(w.diagnostics.Lines().empty());
      EXPECT_EQ(w.exact->ErrorFlag, 0u);
    }
  }
}

TEST(BarycentricEE, WrongTypesAndNullRecords) {
  struct Row {
    const char* name;
    int32_t firstType;  // -1: null
    int32_t secondType;
    int32_t expected;
  };
  const Row rows[] = {
      {"both null", -1, -1, 1},
      {"first of type EF", EF, EE, 2},
      {"first null, second of type EF", -1, EF, 2},
      {"partner of type EV", EE, EV, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LVWorld w;
    Place(w, {{{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}}});
    LV* first = r.firstType < 0 ? nullptr : w.Make(r.firstType, kEdgeP, kEdgeQ);
    LV* second = r.secondType < 0 ? nullptr : w.Make(r.secondType, kEdgeQ, kEdgeP);
    EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.filter, first, second), r.expected);
    EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.exact, first, second), r.expected);
    EXPECT_EQ(w.CallbackCalls(), 0);
    EXPECT_EQ(w.arena.Calls(), 0);
  }
}

// N = 0 (or not bounded away from zero on any axis): the filter writes its text, leaves the marker in
// both first intervals and answers 22; the exact object writes its text, sets the error flag, answers
// 20 and stores nothing.
TEST(BarycentricEE, DegenerateAndNonFinite) {
  const double nan = NAN;
  const double inf = HUGE_VAL;
  struct Row {
    const char* name;
    EEPoints g;
    bool withCallback;
    bool filterText;  // false: undecided without text (a normal decided from a non-finite input)
  };
  const Row rows[] = {
      {"parallel edges", {{{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}}}, true, true},
      {"collinear edges", {{{0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {6, 0, 0}}}, true, true},
      {"zero-length edge", {{{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {1, 1, 0}}}, true, true},
      {"no callback", {{{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}}}, false, true},
      {"NaN in P0", {{{nan, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}}}, true, true},
      {"NaN in P1's y", {{{0, 0, 0}, {4, nan, 0}, {1, -1, 0}, {1, 3, 0}}}, true, true},
      {"Inf in Q0", {{{0, 0, 0}, {4, 0, 0}, {1, -inf, 0}, {1, 3, 0}}}, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LVWorld w;
    Place(w, r.g);
    LV* fa = w.Make(EE, kEdgeP, kEdgeQ, 0, 0, PositionUndefined, r.withCallback);
    LV* fb = w.Make(EE, kEdgeQ, kEdgeP, 0, 0, PositionUndefined, r.withCallback);
    LV* ea = w.Make(EE, kEdgeP, kEdgeQ, 0, 0, PositionUndefined, r.withCallback);
    LV* eb = w.Make(EE, kEdgeQ, kEdgeP, 0, 0, PositionUndefined, r.withCallback);
    const int32_t fc = ComputeBarycentricCoordinatesEE(*w.filter, fa, fb);
    EXPECT_EQ(fc, kZYLUndecided);
    if (r.filterText) {
      ASSERT_EQ(w.diagnostics.Lines().size(), 1u);
      EXPECT_EQ(w.diagnostics.Lines()[0], kFilterText);
    } else {
      EXPECT_TRUE(w.diagnostics.Lines().empty());
    }
    ASSERT_NE(fa->BarycentricData, nullptr);
    ASSERT_NE(fb->BarycentricData, nullptr);
    EXPECT_TRUE(IsMarker(fa->BarycentricData->FirstInterval));
    EXPECT_TRUE(IsMarker(fb->BarycentricData->FirstInterval));
    w.diagnostics.Clear();
    EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.exact, ea, eb), kZYLDegenerateIntersection);
    ASSERT_EQ(w.diagnostics.Lines().size(), 1u);
    EXPECT_EQ(w.diagnostics.Lines()[0], kExactText);
    EXPECT_EQ(w.exact->ErrorFlag, 1u);
    EXPECT_EQ(ea->BarycentricData, nullptr);
    EXPECT_EQ(eb->BarycentricData, nullptr);
    EXPECT_EQ(w.filter->ErrorFlag, 0u);
  }
}

// A NaN that no value depends on: along z, l and m use only the x and y coordinates, so the exact
// object decides the crossing of the projections (its values are defined); the filter stores nothing
// computed from a non-finite input and leaves the question to it.
TEST(BarycentricEE, NaNOutsideTheChosenAxis) {
  LVWorld w;
  Place(w, {{{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, NAN}}});
  const LVPair f = w.MakeEE(kEdgeP, kEdgeQ);
  const LVPair e = w.MakeEE(kEdgeP, kEdgeQ);
  EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.filter, f.first, f.second), kZYLUndecided);
  EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.exact, e.first, e.second), 0);
  EXPECT_TRUE(IsMarker(f.first->BarycentricData->FirstInterval));
  EXPECT_TRUE(IsMarker(f.second->BarycentricData->FirstInterval));
  EXPECT_TRUE(w.diagnostics.Lines().empty());
  EXPECT_TRUE(ExactEquals(Pair(e.first)[0], mpq_class(3, 4)));
  EXPECT_TRUE(ExactEquals(Pair(e.second)[0], mpq_class(3, 4)));
  EXPECT_EQ(w.exact->ErrorFlag, 0u);
}

// 12 while the main record gets nothing, 13 once it has its value and the partner's block cannot be
// had (the main record keeps it), 0 when both succeed; with no decidable axis either block is 13.
TEST(BarycentricEE, AllocatorFailures) {
  const EEPoints crossing = {{{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}}};
  for (int implementation = 0; implementation < 2; ++implementation) {
    SCOPED_TRACE(implementation == 0 ? "filter" : "exact object");
    bool saw12 = false;
    bool saw13 = false;
    for (int successes = 0; successes < 6; ++successes) {
      SCOPED_TRACE(successes);
      LVWorld w;
      Place(w, crossing);
      const LVPair r = w.MakeEE(kEdgeP, kEdgeQ);
      w.arena.FailAfter(successes);
      const int32_t code = implementation == 0 ? ComputeBarycentricCoordinatesEE(*w.filter, r.first, r.second)
                                               : ComputeBarycentricCoordinatesEE(*w.exact, r.first, r.second);
      const bool mainHas = implementation == 0 ? r.first->BarycentricData != nullptr : Pair(r.first) != nullptr;
      const bool partnerHas = implementation == 0 ? r.second->BarycentricData != nullptr : Pair(r.second) != nullptr;
      if (code == 12) {
        saw12 = true;
        EXPECT_FALSE(mainHas);
        EXPECT_FALSE(partnerHas);
      } else if (code == 13) {
        saw13 = true;
        ASSERT_TRUE(mainHas);
        EXPECT_FALSE(partnerHas);
        if (implementation == 0) {
          EXPECT_TRUE(IntervalContains(r.first->BarycentricData->FirstInterval, mpq_class(3, 4)));
        } else {
          EXPECT_TRUE(ExactEquals(Pair(r.first)[0], mpq_class(3, 4)));
        }
      } else {
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(mainHas);
        EXPECT_TRUE(partnerHas);
      }
    }
    EXPECT_TRUE(saw12);
    EXPECT_TRUE(saw13);
  }
  {
    LVWorld w;
    Place(w, crossing);
    const LVPair r = w.MakeEE(kEdgeP, kEdgeQ);
    w.filter->SetAllocator(nullptr);
    w.exact->SetAllocator(nullptr);
    EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.filter, r.first, r.second), 12);
    EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.exact, r.first, r.second), 12);
    EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.filter, nullptr, r.second), 12);
  }
  for (int successes = 0; successes < 2; ++successes) {
    LVWorld w;
    Place(w, {{{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}}});
    const LVPair r = w.MakeEE(kEdgeP, kEdgeQ);
    w.arena.FailAfter(successes);
    EXPECT_EQ(ComputeBarycentricCoordinatesEE(*w.filter, r.first, r.second), 13);
    EXPECT_EQ(r.first->BarycentricData != nullptr, successes == 1);
    EXPECT_EQ(r.second->BarycentricData, nullptr);
  }
}

namespace {

enum class Family { Random, NearlyParallel, NudgedParallel, MixedMagnitude };

struct EECase {
  EEPoints g;
  mpq_class l, m;
};

// P0, P1 on an integer lattice, X = P1 + l (P0 - P1) with l a multiple of 2^-8, Q0 = X + (1 - m) v,
// Q1 = X - m v: exact in doubles, so the edges cross at X exactly. NearlyParallel: v = P0 - P1 plus a
// few units. NudgedParallel: Q0 = X (m = 1) and Q1 = X + 2 (P1 - P0), moved a few ulps off the line.
// MixedMagnitude: each axis scaled by its own power of two and translated by a coarse dyadic.
EECase MakeCase(std::mt19937_64& rng, Family family) {
  std::uniform_int_distribution<int64_t> big(-(int64_t(1) << 30), int64_t(1) << 30);
  std::uniform_int_distribution<int64_t> small(-4, 4);
  std::uniform_int_distribution<int> weight(-256, 512);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_int_distribution<int64_t> coarse(-1024, 1024);
  std::uniform_int_distribution<int> ulps(1, 4);
  std::uniform_int_distribution<int> axis(0, 2);
  const int shift = family == Family::Random || family == Family::MixedMagnitude ? 10 : 0;
  for (;;) {
    EECase c;
    c.l = Dyadic(weight(rng), 8);
    c.m = family == Family::NudgedParallel ? mpq_class(1) : Dyadic(weight(rng), 8);
    const double l = c.l.get_d();
    const double m = c.m.get_d();
    for (int k = 0; k < 3; ++k) {
      c.g.p[0][k] = static_cast<double>(big(rng) >> shift);
      c.g.p[1][k] = static_cast<double>(big(rng) >> shift);
      const double x = c.g.p[1][k] + l * (c.g.p[0][k] - c.g.p[1][k]);
      double v = static_cast<double>(big(rng) >> shift);
      if (family == Family::NearlyParallel) {
        v = (c.g.p[0][k] - c.g.p[1][k]) + static_cast<double>(small(rng));
      }
      if (family == Family::NudgedParallel) {
        c.g.p[2][k] = x;
        c.g.p[3][k] = x + 2.0 * (c.g.p[1][k] - c.g.p[0][k]);
      } else {
        c.g.p[2][k] = x + (1.0 - m) * v;
        c.g.p[3][k] = x - m * v;
      }
    }
    if (family == Family::NudgedParallel) {
      double& nudged = c.g.p[3][axis(rng)];
      for (int n = ulps(rng); n > 0; --n) {
        nudged = std::nextafter(nudged, HUGE_VAL);
      }
    }
    if (family == Family::MixedMagnitude) {
      for (int k = 0; k < 3; ++k) {
        const int e = exponent(rng);
        const double offset = std::ldexp(static_cast<double>(coarse(rng)), e + 24);
        for (auto& p : c.g.p) {
          p[k] = std::ldexp(p[k], e) + offset;
        }
      }
    }
    if (!SatisfiesIdentity(c.g, c.l, c.m)) {
      continue;
    }
    // Parallel or zero-length edges are left to the degenerate table.
    mpq_class u[3], v[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = mpq_class(c.g.p[1][k]) - c.g.p[0][k];
      v[k] = mpq_class(c.g.p[3][k]) - c.g.p[2][k];
    }
    if (u[1] * v[2] - u[2] * v[1] != 0 || u[2] * v[0] - u[0] * v[2] != 0 || u[0] * v[1] - u[1] * v[0] != 0) {
      return c;
    }
  }
}

}  // namespace

// Every decided filter interval contains the exact value, undecided leaves the markers, and the exact
// object stores exactly (l, m), which satisfy l P0 + (1 - l) P1 = m Q0 + (1 - m) Q1.
TEST(BarycentricEE, DifferentialOnCrossingEdges) {
  const uint64_t seed = TestSeed("BarycentricEE.DifferentialOnCrossingEdges");
  std::mt19937_64 rng(seed);
  for (Family family : {Family::Random, Family::NearlyParallel, Family::NudgedParallel, Family::MixedMagnitude}) {
    LVWorld w;
    Place(w, {{{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}}});
    const LVPair f = w.MakeEE(kEdgeP, kEdgeQ);
    const LVPair e = w.MakeEE(kEdgeP, kEdgeQ);
    int decided = 0;
    for (int i = 0; i < 1000; ++i) {
      const EECase c = MakeCase(rng, family);
      SCOPED_TRACE(Describe(c.g));
      Move(w, c.g);
      const int32_t fc = ComputeBarycentricCoordinatesEE(*w.filter, f.first, f.second);
      ASSERT_EQ(ComputeBarycentricCoordinatesEE(*w.exact, e.first, e.second), 0);
      ASSERT_TRUE(ExactEquals(Pair(e.first)[0], c.l));
      ASSERT_TRUE(ExactEquals(Pair(e.second)[0], c.m));
      if (fc == kZYLUndecided) {
        ASSERT_TRUE(IsMarker(f.first->BarycentricData->FirstInterval));
        ASSERT_TRUE(IsMarker(f.second->BarycentricData->FirstInterval));
        continue;
      }
      ASSERT_EQ(fc, 0);
      ++decided;
      ASSERT_TRUE(IntervalContains(f.first->BarycentricData->FirstInterval, c.l));
      ASSERT_TRUE(IntervalContains(f.second->BarycentricData->FirstInterval, c.m));
    }
    std::printf("  family %d: %d of 1000 decided by the filter\n", static_cast<int>(family), decided);
    if (family != Family::NudgedParallel) {
      EXPECT_GT(decided, 990);
    }
    EXPECT_EQ(w.exact->ErrorFlag, 0u);
  }
}

// Through operation 11: a record given alone brings its twin, one without twin gets its own value; a
// null first argument makes the second the main record, without partner.
TEST(BarycentricEE, ThroughOperation11) {
  struct Row {
    const char* name;
    bool asSecond;  // given as the second argument with a null first
    bool linked;
    bool pGets, qGets;
  };
  const Row rows[] = {
      {"record with twin", false, true, true, true},
      {"record without twin", false, false, true, false},
      {"second argument alone, twin ignored", true, true, true, false},
  };
  const EEPoints g = {{{1, 2, 1}, {1, 2, 5}, {3, 4, 3}, {0, 1, 3}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LVWorld w;
    Place(w, g);
    ZYLIR3DPredicates2* objects[2] = {w.filter, w.exact};
    for (ZYLIR3DPredicates2* object : objects) {
      const bool isFilter = object == w.filter;
      SCOPED_TRACE(isFilter ? "filter" : "exact object");
      const LVPair p = w.MakeEE(kEdgeP, kEdgeQ);
      if (!r.linked) {
        p.first->Twin = nullptr;
        p.second->Twin = nullptr;
      }
      const int32_t code = r.asSecond ? object->ComputeBarycentricCoordinates(nullptr, p.first)
                                      : object->ComputeBarycentricCoordinates(p.first, nullptr);
      EXPECT_EQ(code, 0);
      const bool pHas = isFilter ? p.first->BarycentricData != nullptr : Pair(p.first) != nullptr;
      const bool qHas = isFilter ? p.second->BarycentricData != nullptr : Pair(p.second) != nullptr;
      ASSERT_EQ(pHas, r.pGets);
      ASSERT_EQ(qHas, r.qGets);
      EXPECT_TRUE(isFilter ? IntervalContains(p.first->BarycentricData->FirstInterval, mpq_class(1, 2))
                           : ExactEquals(Pair(p.first)[0], mpq_class(1, 2)));
      if (r.qGets) {
        EXPECT_TRUE(isFilter ? IntervalContains(p.second->BarycentricData->FirstInterval, mpq_class(1, 3))
                             : ExactEquals(Pair(p.second)[0], mpq_class(1, 3)));
      }
    }
    EXPECT_TRUE(w.diagnostics.Lines().empty());
  }
}

// Nearly parallel crossing edges: the filter's intervals can be decided yet wide. Operation 22 on either
// record must still give each coordinate within 2^-40 times the largest input coordinate of the exact
// crossing point.
TEST(BarycentricEE, RoundedPointOfNearlyParallelEdges) {
  const uint64_t seed = TestSeed("BarycentricEE.RoundedPointOfNearlyParallelEdges");
  std::mt19937_64 rng(seed);
  LVWorld w;
  Place(w, {{{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}}});
  const LVPair r = w.MakeEE(kEdgeP, kEdgeQ);
  int wide = 0;
  int narrow = 0;
  for (int i = 0; i < 1000; ++i) {
    const EECase c = MakeCase(rng, i % 2 == 0 ? Family::NudgedParallel : Family::NearlyParallel);
    SCOPED_TRACE(Describe(c.g));
    Move(w, c.g);
    w.Release(r.first);
    w.Release(r.second);
    double largest = 0.0;
    for (const auto& p : c.g.p) {
      for (double x : p) {
        largest = std::max(largest, std::fabs(x));
      }
    }
    const mpq_class tolerance = mpq_class(std::ldexp(largest, -40));
    for (LV* lv : {r.first, r.second}) {
      double out[3] = {NAN, NAN, NAN};
      w.filter->RoundToInitialCoordinatesType(lv, out);
      for (int k = 0; k < 3; ++k) {
        const mpq_class exact = c.l * c.g.p[0][k] + (1 - c.l) * c.g.p[1][k];
        ASSERT_TRUE(std::isfinite(out[k]));
        ASSERT_LE(abs(mpq_class(out[k]) - exact), tolerance) << "coordinate " << k;
      }
      const ZYLR3DBarycentricBlock* b = lv->BarycentricData;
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
