// Lexicographic order of local vertices (operation 14) and orientation of two local edges (operation 12),
// in both implementations. The differential tests hold both against orders and signs computed in the
// test with mpq_class.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "support/diagnostics_capture.h"
#include "support/object_kinds.h"
#include "support/rational_lv.h"
#include "support/test_seed.h"

namespace {

using LVp = ZYLR3DLocalVertexDataForPredicates*;

// The filter's whole diagnostic for a null argument. The tests compare it with the complete list
// of captured lines, so a second line or any change of wording fails them.
const std::string kNoGVs = "ZYLR3DPredicates2FromIntervalCoordinates::GiveLexicographicOrderInTriangle : no GVs !!!";

// Used in failure messages. A null record, or one without CallerData, gets a fixed text instead of
// a lookup. Coordinates are printed as exact fractions, so two nearly equal values do not look the
// same.
std::string Describe(LVp lv) {
  if (lv == nullptr || lv->CallerData == nullptr) {
    return "(record without coordinates)";
  }
  const TestLV& r = TestLVSet::Of(lv);
  return "pos " + std::to_string(lv->Position) + " (" + r.u.get_str() + ", " + r.v.get_str() + ")";
}

// Compares u first and lets v decide only when the u values are exactly equal: (0.4, 0) against
// (0.4, 0.3) gives c = 0, then d < 0, so -1. The result is reduced to -1, 0 or 1 because cmp
// promises only a sign, while the tests compare with those exact numbers.
int RefLexicographic(LVp a, LVp b) {
  const TestLV& ra = TestLVSet::Of(a);
  const TestLV& rb = TestLVSet::Of(b);
  const int c = cmp(ra.u, rb.u);
  if (c != 0) {
    return c < 0 ? -1 : 1;
  }
  const int d = cmp(ra.v, rb.v);
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// Sign of the cross product of edge a-b with edge c-d, in exact arithmetic, so 0 means truly
// parallel or a zero-length edge. With a = c = (0, 0), b = (1, 0) and d = (0, 1) it is 1 * 1 - 0 *
// 0 = 1; swapping c and d gives -1.
int RefOrientation(LVp a, LVp b, LVp c, LVp d) {
  const TestLV& ra = TestLVSet::Of(a);
  const TestLV& rb = TestLVSet::Of(b);
  const TestLV& rc = TestLVSet::Of(c);
  const TestLV& rd = TestLVSet::Of(d);
  // The type is spelled out because gmpxx operators return expression objects that refer to their
  // operands; with auto, cross could outlive the temporaries it is built from.
  const mpq_class cross = (rb.u - ra.u) * (rd.v - rc.v) - (rb.v - ra.v) * (rd.u - rc.u);
  return sgn(cross);
}

// Records with a position but neither barycentric data nor geometry: reading their coordinates fails.
struct Bare {
  ZYLR3DLocalVertexDataForPredicates inside;
  ZYLR3DLocalVertexDataForPredicates onEdge;
  Bare() {
    inside.Position = InIT;
    onEdge.Position = OnIE2;
  }
};

// Runs each pair through the filter and then through a separate exact object. The expected results
// are kept apart because the two differ where the filter answers from positions, and because the
// filter reports a failing b as 12 where the exact object returns 11.
TEST(Lexicographic, Rows) {
  struct Row {
    const char* name;
    LVp a, b;
    int32_t filterResult;
    int32_t exactResult;
    uint32_t filterCalls;
    bool filterError;
    bool message;
  };
  TestLVSet s;
  Bare bare;
  LVp marker = s.Make(OnIE0, 0.0, 0.75);
  // Only the interval is overwritten with the not-computed marker; the exact pair still holds v =
  // 0.75. The row "b not computed" therefore gets its -1 from the exact values, 0.5 < 0.75.
  const_cast<ZYLR3DBarycentricBlock*>(marker->BarycentricData)->FirstInterval = ZYLCldInterval(-1.0);
  const Row rows[] = {
      // From the positions alone: the coordinates, which cannot be had, are not read.
      {"origin first", s.Corner(OnIV2), &bare.inside, -1, 11, 1, false, false},
      {"origin first, edge", s.Corner(OnIV2), &bare.onEdge, -1, 11, 1, false, false},
      {"(1, 0) last", s.Corner(OnIV0), &bare.inside, 1, 11, 1, false, false},
      {"(1, 0) last, reversed", &bare.onEdge, s.Corner(OnIV0), -1, 11, 1, false, false},
      {"same corner", s.Corner(OnIV1), s.Corner(OnIV1), 0, 0, 1, false, false},
      {"same origin", s.Corner(OnIV2), s.Corner(OnIV2), 0, 0, 1, false, false},
      {"(0, 1) before edge 1", s.Corner(OnIV1), s.Make(OnIE1, 0.5, 0.0), -1, -1, 1, false, false},
      // Coordinates compared.
      {"edge 0 by v", s.Make(OnIE0, 0.0, 0.2), s.Make(OnIE0Opposite, 0.0, 0.7), -1, -1, 1, false, false},
      {"edge 0 by v, reversed", s.Make(OnIE0Opposite, 0.0, 0.7), s.Make(OnIE0, 0.0, 0.2), 1, 1, 1, false, false},
      {"inside by u", s.Make(InIT, 0.5, 0.1), s.Make(InIT, 0.25, 0.5), 1, 1, 1, false, false},
      {"equal u, exact decides by v", s.Make(OnIE1, 0.4, 0.0), s.Make(InIT, 0.4, 0.3), -1, -1, 1, false, false},
      {"same inner point", s.Make(InIT, 0.4, 0.3), s.Make(InIT, 0.4, 0.3), 0, 0, 1, false, false},
      {"b not computed", s.Make(OnIE0, 0.0, 0.5), marker, -1, -1, 1, false, false},
      // Failures.
      {"null a", nullptr, s.Corner(OnIV0), 666, 666, 0, false, true},
      {"null b", s.Corner(OnIV0), nullptr, 666, 666, 0, false, true},
      {"a without class", s.Make(PositionUndefined, 0.25, 0.25), s.Corner(OnIV2), 11, 11, 1, true, false},
      {"b without class", s.Corner(OnIV2), s.Make(-3, 0.25, 0.25), 12, 11, 1, true, false},
      {"b without class, a inside", s.Make(InIT, 0.25, 0.25), s.Make(10, 0.25, 0.25), 12, 11, 1, true, false},
      {"a's coordinates fail", &bare.inside, s.Make(InIT, 0.25, 0.25), 11, 11, 1, true, false},
      {"b's coordinates fail", s.Make(InIT, 0.25, 0.25), &bare.inside, 12, 11, 1, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // New objects for each row, since the counters and error flags are checked as absolute values.
    FilterAndExact o;
    DiagnosticsCapture capture;
    EXPECT_EQ(o.filter.GiveLexicographicOrderInTriangle(r.a, r.b), r.filterResult);
    EXPECT_EQ(o.filter.CallCount, r.filterCalls);
    EXPECT_EQ(o.filter.ErrorFlag, r.filterError ? 1u : 0u);
    if (r.message) {
      EXPECT_EQ(capture.Lines(), std::vector<std::string>{kNoGVs});
    } else {
      EXPECT_TRUE(capture.Lines().empty());
    }
    // Drops the filter's message, so the check below sees only what the exact object writes.
    capture.Clear();
    EXPECT_EQ(o.exact.GiveLexicographicOrderInTriangle(r.a, r.b), r.exactResult);
    EXPECT_EQ(o.exact.CallCount, 0u);
    // The filter's own exact object counts nothing for this operation, even in rows it has to
    // decide. The counter therefore cannot reveal a hand-over here, unlike in the orientation
    // tests.
    EXPECT_EQ(o.filterExact().CallCount, 0u);
    EXPECT_TRUE(capture.Lines().empty());
  }
}

// Which object answered: the exact pairs below contradict the intervals on purpose, so the answer shows
// whether the filter decided or handed over.
TEST(Lexicographic, DecidedOrHandedOver) {
  struct Row {
    const char* name;
    int32_t positionA;
    // uA and vA fill the intervals, exactUA and exactVA the exact pair; the same holds for b.
    double uA, vA, exactUA, exactVA;
    int32_t positionB;
    double uB, vB, exactUB, exactVB;
    int32_t result;
  };
  // In the first row the intervals say 0.2 < 0.7, so -1, while the exact pairs would give 1: the
  // expected -1 can only come from the filter. In the last row both v intervals sit at 0.5 and
  // decide nothing, so -1 comes from the exact 0.25 < 0.75.
  const Row rows[] = {
      {"v intervals apart: the filter", OnIE0, 0, 0.2, 0, 0.7, OnIE0, 0, 0.7, 0, 0.2, -1},
      {"u intervals apart: the filter", InIT, 0.25, 0.5, 0.75, 0.1, OnIE1, 0.5, 0, 0.1, 0, -1},
      {"u intervals overlap: the exact object", InIT, 0.4, 0.3, 0.4, 0.1, OnIE1, 0.4, 0, 0.4, 0, 1},
      {"v intervals overlap: the exact object", OnIE0, 0, 0.5, 0, 0.25, OnIE0, 0, 0.5, 0, 0.75, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestLVSet s;
    LVp a = s.Make(r.positionA, r.uA, r.vA);
    LVp b = s.Make(r.positionB, r.uB, r.vB);
    // Provides the exact pairs that a and b borrow below, so it has to stay in scope until the
    // filter has been called.
    TestLVSet exactValues;
    const TestLV& ea = TestLVSet::Of(exactValues.Make(r.positionA, r.exactUA, r.exactVA));
    const TestLV& eb = TestLVSet::Of(exactValues.Make(r.positionB, r.exactUB, r.exactVB));
    a->BarycentricData->RationalPair = const_cast<ZYLCldExactQuotient*>(ea.pair);
    b->BarycentricData->RationalPair = const_cast<ZYLCldExactQuotient*>(eb.pair);
    FilterAndExact o;
    EXPECT_EQ(o.filter.GiveLexicographicOrderInTriangle(a, b), r.result);
  }
}

TEST(Lexicographic, FilterWithoutExactObject) {
  TestLVSet s;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  filter.SetRationalPredicates(nullptr);
  DiagnosticsCapture capture;
  // Here 0 means "no exact object", not a tie: the origin and (1, 0) would otherwise be ordered by
  // position alone. The call is not counted either.
  EXPECT_EQ(filter.GiveLexicographicOrderInTriangle(s.Corner(OnIV2), s.Corner(OnIV0)), 0);
  EXPECT_EQ(filter.CallCount, 0u);
  // The null check comes before the check for the exact object, so 666 and the message still
  // appear.
  EXPECT_EQ(filter.GiveLexicographicOrderInTriangle(nullptr, s.Corner(OnIV0)), 666);
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{kNoGVs});
  // Orientation works the other way round: the missing exact object is noticed before the null
  // arguments, so the result is 0 rather than 666, and the call is counted.
  EXPECT_EQ(filter.SignOfOrientationOfLVs(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(filter.CallCount, 1u);
}

// Every pair: filter, exact object and the test's order agree; sorting with either object as comparator
// gives the test's lexicographic order.
TEST(Lexicographic, DifferentialAndSort) {
  const uint64_t seed = TestSeed("Lexicographic.DifferentialAndSort");
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    TestLVGenerator gen(seed + 20 + mode, mode);
    FilterAndExact o;
    int equal = 0;
    for (int round = 0; round < 100; ++round) {
      TestLVSet s;
      std::vector<LVp> lvs;
      for (int i = 0; i < 16; ++i) {
        lvs.push_back(gen.Any(s));
      }
      for (LVp a : lvs) {
        // Covers both orders of each pair and each record against itself, so a swapped pair must
        // also give the opposite sign.
        for (LVp b : lvs) {
          const int expected = RefLexicographic(a, b);
          equal += expected == 0 ? 1 : 0;
          ASSERT_EQ(o.exact.GiveLexicographicOrderInTriangle(a, b), expected) << Describe(a) << " / " << Describe(b);
          ASSERT_EQ(o.filter.GiveLexicographicOrderInTriangle(a, b), expected) << Describe(a) << " / " << Describe(b);
        }
      }
      for (ZYLIR3DPredicates2* object :
           {static_cast<ZYLIR3DPredicates2*>(&o.filter), static_cast<ZYLIR3DPredicates2*>(&o.exact)}) {
        // Each object sorts its own copy, so both start from the same unsorted order.
        std::vector<LVp> sorted = lvs;
        // Only -1 counts as "before". Ties must yield false, as std::sort requires a strict weak
        // ordering, and error codes must not pass as true.
        std::sort(sorted.begin(), sorted.end(),
                  [&](LVp a, LVp b) { return object->GiveLexicographicOrderInTriangle(a, b) == -1; });
        for (size_t i = 0; i + 1 < sorted.size(); ++i) {
          // Equal neighbours are allowed, and std::sort may leave them in either order. Checking
          // neighbours is enough because the reference order is transitive.
          ASSERT_NE(RefLexicographic(sorted[i], sorted[i + 1]), 1)
              << Describe(sorted[i]) << " / " << Describe(sorted[i + 1]);
        }
      }
    }
    // The diagonal gives 16 records * 100 rounds = 1600 ties. A larger count proves that ties
    // between different records occurred too; the bound must follow if either loop changes.
    EXPECT_GT(equal, 1600);  // more than the diagonal
    EXPECT_EQ(o.filter.ErrorFlag, 0u);
  }
}

// Checks result, hand-over and error flag together. The filter's codes 11 to 14 tell which of the
// four records failed, while the exact object returns 11 for each of them.
TEST(Orientation, Rows) {
  struct Row {
    const char* name;
    LVp a, b, c, d;
    int32_t filterResult;
    int32_t exactResult;
    bool handedOver;
    bool filterError;
  };
  TestLVSet s;
  LVp marker = s.Make(InIT, 0.5, 0.25);
  // One unusable interval is enough to force a hand-over. The exact values are intact, so the
  // cross product is 0.5 * 1 - 0.25 * 0 = 0.5 and the sign 1.
  const_cast<ZYLR3DBarycentricBlock*>(marker->BarycentricData)->FirstInterval = ZYLCldInterval(-1.0);
  LVp iv0 = s.Corner(OnIV0);
  LVp iv1 = s.Corner(OnIV1);
  LVp iv2 = s.Corner(OnIV2);
  LVp inner = s.Make(InIT, 0.25, 0.25);
  LVp undefined = s.Make(PositionUndefined, 0.25, 0.25);
  // One third has no exact double, so it is given as a fraction. In "parallel thirds" the edges
  // run from (1/3, 0) to (1, 0) and from (0, 1/3) to (2/3, 1/3); both are (2/3, 0), so the sign is
  // exactly 0.
  const TestRational third{1, 3};
  const Row rows[] = {
      {"u axis, then v axis", iv2, iv0, iv2, iv1, 1, 1, false, false},
      {"u axis, then minus v axis", iv2, iv0, iv1, iv2, -1, -1, false, false},
      {"parallel: exact zero", iv2, iv0, inner, s.Make(InIT, 0.5, 0.25), 0, 0, true, false},
      {"parallel thirds", s.Make(OnIE1, third, TestRational{0, 1}), iv0, s.Make(OnIE0, TestRational{0, 1}, third),
       s.Make(OnIE2, third.OneMinus(), third), 0, 0, true, false},
      {"inside", inner, s.Make(InIT, 0.5, 0.375), inner, s.Make(InIT, 0.25, 0.5), 1, 1, false, false},
      {"not computed", iv2, marker, iv2, iv1, 1, 1, true, false},
      {"null d", iv2, iv0, iv2, nullptr, 666, 666, false, false},
      {"a fails", undefined, iv0, iv2, iv1, 11, 11, false, true},
      {"b fails", iv2, undefined, iv2, iv1, 12, 11, false, true},
      {"c fails", iv2, iv0, undefined, iv1, 13, 11, false, true},
      {"d fails", iv2, iv0, iv2, undefined, 14, 11, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FilterAndExact o;
    EXPECT_EQ(o.filter.SignOfOrientationOfLVs(r.a, r.b, r.c, r.d), r.filterResult);
    // Counted even for a null record, unlike in the lexicographic operation.
    EXPECT_EQ(o.filter.CallCount, 1u);
    EXPECT_EQ(o.filterExact().CallCount, r.handedOver ? 1u : 0u);
    EXPECT_EQ(o.filter.ErrorFlag, r.filterError ? 1u : 0u);
    EXPECT_EQ(o.exact.SignOfOrientationOfLVs(r.a, r.b, r.c, r.d), r.exactResult);
    EXPECT_EQ(o.exact.CallCount, 1u);
    // Stays 0 in the failing rows too: this object reports the failure through its result alone.
    EXPECT_EQ(o.exact.ErrorFlag, 0u);
  }
}

// Random quadruples: filter, exact object and the test's sign agree, and every exact zero was handed
// over by the filter.
TEST(Orientation, Differential) {
  const uint64_t seed = TestSeed("Orientation.Differential");
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    TestLVGenerator gen(seed + 30 + mode, mode);
    FilterAndExact o;
    TestLVSet s;
    int zeros = 0;
    int handedOver = 0;
    const int kRounds = 20000;
    for (int i = 0; i < kRounds; ++i) {
      LVp lv[4];
      for (LVp& x : lv) {
        x = gen.Any(s);
      }
      // With a common start the sign tells on which side of edge a-b the point d lies.
      if (gen.Int(0, 3) == 0) {
        lv[2] = lv[0];  // a shared start, as around a vertex
      }
      const int expected = RefOrientation(lv[0], lv[1], lv[2], lv[3]);
      // The objects live for the whole mode and their counters keep growing, so a hand-over shows
      // as a change across this one call.
      const uint32_t before = o.filterExact().CallCount;
      const int32_t f = o.filter.SignOfOrientationOfLVs(lv[0], lv[1], lv[2], lv[3]);
      const bool handed = o.filterExact().CallCount != before;
      zeros += expected == 0 ? 1 : 0;
      handedOver += handed ? 1 : 0;
      const std::string where = Describe(lv[0]) + " " + Describe(lv[1]) + " " + Describe(lv[2]) + " " + Describe(lv[3]);
      ASSERT_EQ(o.exact.SignOfOrientationOfLVs(lv[0], lv[1], lv[2], lv[3]), expected) << where;
      ASSERT_EQ(f, expected) << where;
      // Checked in one direction only: the filter may also hand over a nonzero sign when its
      // intervals cannot settle it.
      if (expected == 0) {
        ASSERT_TRUE(handed) << where;
      }
    }
    std::printf("mode %d: %d zeros, %d handed over of %d\n", mode, zeros, handedOver, kRounds);
    // Guards the filter's usefulness: one that passed everything on would still give correct signs
    // but fail here.
    EXPECT_LT(handedOver, kRounds / 2);
    EXPECT_EQ(o.filter.ErrorFlag, 0u);
  }
}

// In every caller rounding mode the answers stay exact and the mode is handed back unchanged.
TEST(LexicographicAndOrientation, AnyCallerRoundingMode) {
  const uint64_t seed = TestSeed("LexicographicAndOrientation.AnyCallerRoundingMode");
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    // The seed does not depend on the rounding mode, so the same records are tried in all four.
    TestLVGenerator gen(seed + 50, 2);
    TestLVSet s;
    FilterAndExact o;
    for (int i = 0; i < 3000; ++i) {
      LVp lv[4];
      for (LVp& x : lv) {
        x = gen.Any(s);
      }
      ASSERT_EQ(std::fesetround(mode), 0);
      const int32_t lex = o.filter.GiveLexicographicOrderInTriangle(lv[0], lv[1]);
      const int32_t orientation = o.filter.SignOfOrientationOfLVs(lv[0], lv[1], lv[2], lv[3]);
      // Read the mode first, then restore round-to-nearest before any assertion: a failing ASSERT
      // leaves the test at once and would carry the changed mode into later tests. The next
      // records are also generated in round-to-nearest.
      const int roundingAfter = std::fegetround();
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(roundingAfter, mode);
      ASSERT_EQ(lex, RefLexicographic(lv[0], lv[1])) << Describe(lv[0]) << " / " << Describe(lv[1]);
      ASSERT_EQ(orientation, RefOrientation(lv[0], lv[1], lv[2], lv[3]));
    }
  }
}

}  // namespace
