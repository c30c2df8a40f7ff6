// Cyclic order of local edges around a local vertex (operation 13) in both implementations, and the
// filter's quadrants from positions (GetQuadrantForLVOnIVIE). The differential tests hold both against
// the directions' order computed in the test with mpq_class.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "interval/edges_around_vertex.h"
#include "support/diagnostics_capture.h"
#include "support/object_kinds.h"
#include "support/quadrant_names.h"
#include "support/rational_lv.h"
#include "support/test_seed.h"

namespace {

using LVp = ZYLR3DLocalVertexDataForPredicates*;

// Captured lines are compared with these texts as whole strings, so spacing and punctuation count,
// the double space after the colon in kDegenerate included.
const std::string kNoOperand = "ZYLR3DPredicates2FromIntervalCoordinates::GetQuadrantForLVOnIVIE : no operand(s) !!!";
const std::string kDegenerate =
    "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be "
    "compared !!!";

// Names a vertex in a failure message: the position code comes from the vertex itself, the
// coordinates from the set's own record, printed as exact fractions. The vertex must be non-null
// and come from a TestLVSet.
std::string Describe(LVp lv) {
  const TestLV& r = TestLVSet::Of(lv);
  return "pos " + std::to_string(lv->Position) + " (" + r.u.get_str() + ", " + r.v.get_str() + ")";
}

TEST(QuadrantFromPositions, Rows) {
  TestLVSet s;
  const TestRational third{1, 3};
  // The direction runs from q to p. Each quadrant includes the axis ray it starts at and excludes
  // the one it ends at: from the origin, (1, 0) gives 0 and (0, 1) already gives 1. kQUnknown
  // stands where positions and intervals do not settle the answer.
  struct Row {
    LVp p;
    LVp q;
    ZYLQuadrant quadrant;
  };
  LVp iv0 = s.Corner(OnIV0);
  LVp iv1 = s.Corner(OnIV1);
  LVp iv2 = s.Corner(OnIV2);
  LVp e0Mid = s.Make(OnIE0, 0.0, 0.5);
  // 0.2 is not a double, so the end from which the edge is measured matters. This vertex keeps u =
  // fl(0.2), while the one made as OnIE1 with the same 0.2 ends up slightly to its left, which is
  // why that row expects quadrant 2 and not kQUnknown.
  LVp e1Fifth = s.Make(OnIE1Opposite, 0.2, 0.0);
  LVp e2Mid = s.Make(OnIE2, 0.5, 0.5);
  // clang-format off
  const Row rows[] = {
      // From the origin.
      {iv0, iv2, kQ0}, {s.Make(OnIE1, 0.5, 0.0), iv2, kQ0}, {s.Make(OnIE2Opposite, 0.25, 0.75), iv2, kQ0},
      {iv1, iv2, kQ1}, {s.Make(OnIE0Opposite, 0.0, 0.25), iv2, kQ1}, {s.Make(InIT, 0.25, 0.25), iv2, kQUnknown},
      // From (1, 0).
      {iv1, iv0, kQ1}, {s.Make(OnIE0, 0.0, 0.25), iv0, kQ1}, {s.Make(OnIE2, 0.25, 0.75), iv0, kQ1},
      {iv2, iv0, kQ2}, {s.Make(OnIE1, 0.5, 0.0), iv0, kQ2}, {s.Make(InIT, 0.25, 0.25), iv0, kQUnknown},
      // From (0, 1): always 3, before any coordinate is read.
      {iv0, iv1, kQ3}, {s.Make(InIT, 0.25, 0.25), iv1, kQ3}, {s.Make(PositionUndefined, 0.25, 0.25), iv1, kQ3},
      // From edge 0 at v = 0.5.
      {iv1, e0Mid, kQ1}, {iv2, e0Mid, kQ3}, {iv0, e0Mid, kQ3}, {s.Make(OnIE1, 0.5, 0.0), e0Mid, kQ3},
      {s.Make(OnIE0, 0.0, 0.75), e0Mid, kQ1}, {s.Make(OnIE0Opposite, 0.0, 0.25), e0Mid, kQ3},
      {s.Make(OnIE2, 0.25, 0.75), e0Mid, kQ0}, {s.Make(InIT, 0.125, 0.75), e0Mid, kQUnknown},
      {s.Make(InIT, 0.25, 0.25), e0Mid, kQ3}, {s.Make(OnIE0Opposite, 0.0, 0.5), e0Mid, kQUnknown},
      // From edge 1 at u = 0.2.
      {iv0, e1Fifth, kQ0}, {iv1, e1Fifth, kQ1}, {s.Make(OnIE0, 0.0, 0.5), e1Fifth, kQ1}, {iv2, e1Fifth, kQ2},
      {s.Make(OnIE1, 0.6, 0.0), e1Fifth, kQ0}, {s.Make(OnIE1, 0.1, 0.0), e1Fifth, kQ2},
      {s.Make(OnIE2, 0.1, 0.9), e1Fifth, kQ1}, {s.Make(InIT, 0.1, 0.5), e1Fifth, kQUnknown},
      {s.Make(InIT, 0.5, 0.25), e1Fifth, kQ0},
      // t = fl(1 - 0.2) = fl(0.8) is stored, so u = 1 - fl(0.8) lies 2^-54 below fl(0.2): to the left.
      {s.Make(OnIE1, 0.2, 0.0), e1Fifth, kQ2},
      // From edge 2 at (0.5, 0.5).
      {iv2, e2Mid, kQ2}, {iv0, e2Mid, kQ3}, {iv1, e2Mid, kQ1},
      {s.Make(OnIE2Opposite, 0.25, 0.75), e2Mid, kQ1}, {s.Make(OnIE2, 0.75, 0.25), e2Mid, kQ3},
      {s.Make(OnIE0, 0.0, 0.75), e2Mid, kQ1}, {s.Make(OnIE0, 0.0, 0.25), e2Mid, kQ2},
      {s.Make(OnIE1, 0.75, 0.0), e2Mid, kQ3}, {s.Make(OnIE1, 0.25, 0.0), e2Mid, kQ2},
      {s.Make(InIT, 0.25, 0.25), e2Mid, kQUnknown}, {s.Make(OnIE0, 0.0, 0.5), e2Mid, kQUnknown},
      // Overlapping intervals of n / 3 against the same value: undecided.
      {s.Make(OnIE2, third, third.OneMinus()), s.Make(OnIE2Opposite, third, third.OneMinus()), kQUnknown},
      // Q inside or without coordinates.
      {iv0, s.Make(InIT, 0.25, 0.25), kQUnknown}, {iv1, s.Make(PositionUndefined, 0.25, 0.25), kQUnknown},
  };
  // clang-format on
  FilterAndExact o;
  DiagnosticsCapture capture;
  for (const Row& r : rows) {
    EXPECT_EQ(GetQuadrantForLVOnIVIE(o.filter, r.p, r.q), r.quadrant) << Describe(r.p) << " from " << Describe(r.q);
  }
  // An undecided quadrant is an ordinary answer and stays silent; of the cases here, only a null
  // operand gives a message.
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(GetQuadrantForLVOnIVIE(o.filter, nullptr, iv0), kQUnknown);
  EXPECT_EQ(GetQuadrantForLVOnIVIE(o.filter, iv0, nullptr), kQUnknown);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{kNoOperand, kNoOperand}));
  // Asking for a quadrant is not counted as a call and does not reach the exact object, not even
  // for the rows that stay undecided.
  EXPECT_EQ(o.filter.CallCount, 0u);
  EXPECT_EQ(o.filterExact().CallCount, 0u);
}

// A quadrant from positions is the exact quadrant of the direction, on every mode of configuration.
TEST(QuadrantFromPositions, AgreesWithExactDirections) {
  const uint64_t seed = TestSeed("QuadrantFromPositions.AgreesWithExactDirections");
  FilterAndExact o;
  int given = 0;
  for (int mode = 0; mode < 3; ++mode) {
    TestLVSet s;
    TestLVGenerator gen(seed + mode, mode);
    for (int i = 0; i < 20000; ++i) {
      LVp p = gen.Any(s);
      LVp q = gen.Any(s);
      const TestLV& rp = TestLVSet::Of(p);
      const TestLV& rq = TestLVSet::Of(q);
      // The direction is formed from exact rationals, so its signs carry no rounding. A negative
      // reference means both differences are zero.
      const int ref = RefQuadrant(rp.u - rq.u, rp.v - rq.v);
      if (ref < 0) {
        continue;  // the same place: no direction
      }
      const ZYLQuadrant quadrant = GetQuadrantForLVOnIVIE(o.filter, p, q);
      // The filter may decline any pair, so only given quadrants are checked. The count at the end
      // keeps the test from passing on refusals alone: more than 10000 of at most 60000 pairs must
      // get a quadrant.
      if (quadrant == kQUnknown) {
        continue;
      }
      ++given;
      ASSERT_EQ(static_cast<int>(quadrant), ref) << "mode " << mode << ": " << Describe(p) << " from " << Describe(q);
    }
  }
  std::printf("quadrants from positions: %d\n", given);
  EXPECT_GT(given, 10000);
}

TEST(EdgesAroundVertex, Rows) {
  // Compares the directions a->b and a->c: -1 if a->b comes first, 1 if a->c does, 0 if they
  // coincide. In "corners", a is the origin, b is (1, 0) and c is (0, 1), so the result is -1. The
  // other codes are 7 or 8 for b or c at a's place, 666 for a null vertex and 11 to 13 for a
  // vertex without coordinates.
  struct Row {
    const char* name;
    LVp a, b, c;
    int32_t filterResult;
    // Differs from filterResult only for missing coordinates: the filter tells a, b and c apart as
    // 11, 12 and 13, while the exact object answers 11 for each of them.
    int32_t exactResult;
    bool handedOver;
    // Concerns the filter's flag alone. For a vertex without coordinates the exact object returns
    // 11 but leaves its own ErrorFlag at 0.
    bool filterError;
    bool degenerate;  // the exact object's message and ErrorFlag
  };
  TestLVSet s;
  LVp inner = s.Make(InIT, 0.25, 0.25);
  LVp right = s.Make(InIT, 0.5, 0.25);
  LVp up = s.Make(InIT, 0.25, 0.5);
  LVp marker = s.Make(OnIE1, 0.5, 0.0);
  // Changes only the interval; the rational values stay as Make set them. The filter therefore has
  // to hand over, and the exact object still finds (0.5, 0) ahead of (0.25, 0.5) as seen from the
  // origin and gives -1.
  const_cast<ZYLR3DBarycentricBlock*>(marker->BarycentricData)->FirstInterval = ZYLCldInterval(-1.0);
  // Thirds have no exact double, so they are passed as fractions. From (1/3, 0) both (1, 0) and
  // (2/3, 0) lie along the positive u axis, and the expected 0 can come only from the exact
  // object.
  const TestRational third{1, 3};
  const TestRational twoThirds{2, 3};
  const TestRational zero{0, 1};
  // clang-format off
  const Row rows[] = {
      {"corners", s.Corner(OnIV2), s.Corner(OnIV0), s.Corner(OnIV1), -1, -1, false, false, false},
      {"corners swapped", s.Corner(OnIV2), s.Corner(OnIV1), s.Corner(OnIV0), 1, 1, false, false, false},
      {"from (0, 1), both quadrant 3", s.Corner(OnIV1), s.Make(OnIE2, 0.25, 0.75), s.Make(OnIE1, 0.5, 0.0), 1, 1,
       false, false, false},
      // a->b runs along the positive u axis, where the angle wraps: the filter hands over.
      {"inside", inner, right, up, -1, -1, true, false, false},
      {"inside swapped", inner, up, right, 1, 1, true, false, false},
      {"inside, decided", inner, s.Make(InIT, 0.5, 0.375), up, -1, -1, false, false, false},
      {"along edge 1", s.Make(OnIE1, 0.2, 0.0), s.Make(OnIE1Opposite, 0.6, 0.0), s.Corner(OnIV1), -1, -1, false,
       false, false},
      {"collinear inside", inner, s.Make(InIT, 0.5, 0.5), s.Make(InIT, 0.375, 0.375), 0, 0, true, false, false},
      {"collinear on edge 1", s.Make(OnIE1, third, zero), s.Corner(OnIV0), s.Make(OnIE1Opposite, twoThirds, zero),
       0, 0, true, false, false},
      {"b at a's place", inner, s.Make(InIT, 0.25, 0.25), up, 7, 7, true, false, true},
      {"c at a's place", inner, up, s.Make(InIT, 0.25, 0.25), 8, 8, true, false, true},
      {"b and a at (0, 1)", s.Corner(OnIV1), s.Corner(OnIV1), s.Make(OnIE1, 0.5, 0.0), 7, 7, true, false, true},
      {"null a", nullptr, up, right, 666, 666, false, false, false},
      {"null c", inner, up, nullptr, 666, 666, false, false, false},
      {"a without coordinates", s.Make(PositionUndefined, 0.25, 0.25), up, right, 11, 11, false, true, false},
      {"b without coordinates", inner, s.Make(PositionUndefined, 0.25, 0.25), right, 12, 11, false, true, false},
      {"c without coordinates", inner, up, s.Make(42, 0.25, 0.25), 13, 11, false, true, false},
      {"b's intervals not computed", s.Corner(OnIV2), marker, up, -1, -1, true, false, false},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Fresh objects for every row, because the call counts and flags below are compared with
    // absolute values and would otherwise add up over the table.
    FilterAndExact o;
    DiagnosticsCapture capture;
    EXPECT_EQ(o.filter.CompareLEAroundLVonIT(r.a, r.b, r.c), r.filterResult);
    EXPECT_EQ(o.filter.CallCount, 1u);
    // filterExact() is the exact object behind the filter, so its count shows whether the filter
    // passed the question on. o.exact is a separate object, called directly further down, and its
    // count must not be mixed with this one.
    EXPECT_EQ(o.filterExact().CallCount, r.handedOver ? 1u : 0u);
    EXPECT_EQ(o.filter.ErrorFlag, r.filterError ? 1u : 0u);
    EXPECT_EQ(o.filterExact().ErrorFlag, r.degenerate ? 1u : 0u);
    EXPECT_EQ(o.exact.CompareLEAroundLVonIT(r.a, r.b, r.c), r.exactResult);
    EXPECT_EQ(o.exact.CallCount, 1u);
    EXPECT_EQ(o.exact.ErrorFlag, r.degenerate ? 1u : 0u);
    if (r.degenerate) {
      // Two messages, because the degenerate direction is met twice: once by the filter's exact
      // object after the hand-over and once by o.exact.
      EXPECT_EQ(capture.Lines(), (std::vector<std::string>{kDegenerate, kDegenerate}));
    } else {
      EXPECT_TRUE(capture.Lines().empty());
    }
  }
}

TEST(EdgesAroundVertex, FilterWithoutExactObjectAnswersZero) {
  TestLVSet s;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  // With no exact object attached the filter answers 0 whatever it is given: the corners yield 0
  // although the table above has -1 for them, and null vertices yield 0 instead of 666. Such a 0
  // does not mean equal directions. The calls are still counted.
  filter.SetRationalPredicates(nullptr);
  EXPECT_EQ(filter.CompareLEAroundLVonIT(s.Corner(OnIV2), s.Corner(OnIV0), s.Corner(OnIV1)), 0);
  EXPECT_EQ(filter.CompareLEAroundLVonIT(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(filter.CallCount, 2u);
  EXPECT_EQ(filter.ErrorFlag, 0u);
}

// Around a centre, every pair of local edges: filter, exact object and the test's order agree, and the
// filter hands over every pair whose directions coincide. Sorting with either object as comparator gives
// the test's cyclic order.
TEST(EdgesAroundVertex, DifferentialAndSort) {
  const uint64_t seed = TestSeed("EdgesAroundVertex.DifferentialAndSort");
  const char* modeNames[] = {"coarse grid", "fine random", "nudged grid"};
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(modeNames[mode]);
    TestLVGenerator gen(seed + 10 + mode, mode);
    FilterAndExact o;
    int pairs = 0;
    int handedOver = 0;
    int same = 0;
    for (int round = 0; round < 300; ++round) {
      TestLVSet s;
      LVp a = gen.Any(s);
      const TestLV& ra = TestLVSet::Of(a);
      std::vector<LVp> ends;
      while (ends.size() < 10) {
        LVp b = gen.Any(s);
        const TestLV& rb = TestLVSet::Of(b);
        // Ends at the centre's own place are left out, since they have no direction and would give
        // 7 or 8, which a sort cannot use. Two ends may still share a place or a direction, which
        // gives the expected 0.
        if (rb.u != ra.u || rb.v != ra.v) {
          ends.push_back(b);
        }
      }
      auto ref = [&](LVp b, LVp c) {
        const TestLV& rb = TestLVSet::Of(b);
        const TestLV& rc = TestLVSet::Of(c);
        return RefCyclicOrder(rb.u - ra.u, rb.v - ra.v, rc.u - ra.u, rc.v - ra.v);
      };
      // Takes the ten ends in both orders and each one with itself, 100 pairs a round, so reversed
      // answers and the equal case are checked too.
      for (LVp b : ends) {
        for (LVp c : ends) {
          const int expected = ref(b, c);
          // A hand-over leaves no trace in the result, so it is recognised by the call count of
          // the filter's exact object before and after the call.
          const uint32_t before = o.filterExact().CallCount;
          const int32_t f = o.filter.CompareLEAroundLVonIT(a, b, c);
          const bool handed = o.filterExact().CallCount != before;
          const int32_t e = o.exact.CompareLEAroundLVonIT(a, b, c);
          ++pairs;
          handedOver += handed ? 1 : 0;
          same += expected == 0 ? 1 : 0;
          ASSERT_EQ(e, expected) << "around " << Describe(a) << ": " << Describe(b) << " / " << Describe(c);
          ASSERT_EQ(f, expected) << "around " << Describe(a) << ": " << Describe(b) << " / " << Describe(c);
          // The filter can prove a strict order but not equality, so a 0 that did not come through
          // the exact object would be a guess.
          if (expected == 0) {
            ASSERT_TRUE(handed) << "around " << Describe(a) << ": " << Describe(b) << " / " << Describe(c);
          }
        }
      }
      for (ZYLIR3DPredicates2* object :
           {static_cast<ZYLIR3DPredicates2*>(&o.filter), static_cast<ZYLIR3DPredicates2*>(&o.exact)}) {
        std::vector<LVp> sorted = ends;
        // std::sort needs a strict weak ordering. Only -1 counts as less, so ends in the same
        // direction, which compare as 0, are equivalent and may come out in either order.
        std::sort(sorted.begin(), sorted.end(),
                  [&](LVp b, LVp c) { return object->CompareLEAroundLVonIT(a, b, c) == -1; });
        // Neighbours are enough, as the order is transitive; a result of 0 between them is allowed
        // because equivalent ends have no fixed sequence.
        for (size_t i = 0; i + 1 < sorted.size(); ++i) {
          ASSERT_NE(ref(sorted[i], sorted[i + 1]), 1) << "around " << Describe(a) << " at " << i;
        }
      }
    }
    std::printf("%s: %d pairs, %d handed over, %d of the same direction\n", modeNames[mode], pairs, handedOver, same);
    EXPECT_EQ(o.filter.ErrorFlag, 0u);
    EXPECT_EQ(o.exact.ErrorFlag, 0u);
    EXPECT_LT(handedOver, pairs);
    if (mode == 0) {
      EXPECT_GT(same, 0);
    }
  }
}

// In every caller rounding mode the answers stay exact and the mode is handed back unchanged.
TEST(EdgesAroundVertex, AnyCallerRoundingMode) {
  const uint64_t seed = TestSeed("EdgesAroundVertex.AnyCallerRoundingMode");
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    // Restarts from the same seed for each rounding mode, so the modes are tried on the same
    // triples and a failure in just one of them points to the rounding.
    TestLVGenerator gen(seed + 40, 2);
    TestLVSet s;
    FilterAndExact o;
    for (int i = 0; i < 3000; ++i) {
      LVp a = gen.Any(s);
      LVp b = gen.Any(s);
      LVp c = gen.Any(s);
      const TestLV& ra = TestLVSet::Of(a);
      const TestLV& rb = TestLVSet::Of(b);
      const TestLV& rc = TestLVSet::Of(c);
      const int expected = RefCyclicOrder(rb.u - ra.u, rb.v - ra.v, rc.u - ra.u, rc.v - ra.v);
      if (expected == 7 || expected == 8) {
        continue;
      }
      // Set only now, after the vertices and the reference are ready, so that the caller's mode
      // affects nothing but the call under test.
      ASSERT_EQ(std::fesetround(mode), 0);
      const int32_t f = o.filter.CompareLEAroundLVonIT(a, b, c);
      const int roundingAfter = std::fegetround();
      // The mode is read first and then reset ahead of the assertions: a failing ASSERT leaves the
      // function at once and would otherwise carry the changed mode into later tests.
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(roundingAfter, mode);
      ASSERT_EQ(f, expected) << "around " << Describe(a) << ": " << Describe(b) << " / " << Describe(c);
    }
  }
}

// Non-finite barycentric values: the filter decides nothing from them, and the exact object, whose
// undefined numbers compare equal to zero, reports a degenerate direction.
TEST(EdgesAroundVertex, NonFiniteBlock) {
  TestLVSet s;
  LVp broken = s.Make(InIT, 0.25, 0.25);
  broken->BarycentricData->FirstInterval = ZYLCldInterval(NAN);
  broken->BarycentricData->RationalPair[0] = ZYLCldFloatFieldExtension(HUGE_VAL);
  broken->BarycentricData->RationalPair[1] = ZYLCldFloatFieldExtension(NAN);
  FilterAndExact o;
  DiagnosticsCapture capture;
  // The broken vertex is b, so its undefined direction counts as a zero first direction: 7, with
  // one hand-over and one message.
  EXPECT_EQ(o.filter.CompareLEAroundLVonIT(s.Corner(OnIV2), broken, s.Corner(OnIV1)), 7);
  EXPECT_EQ(o.filterExact().CallCount, 1u);
  // From a point on edge 1 a vertex inside needs its u interval to tell left from right, and a NaN
  // settles neither. The refusal is silent, so the single message expected below is the one from
  // the comparison.
  EXPECT_EQ(GetQuadrantForLVOnIVIE(o.filter, broken, s.Make(OnIE1, 0.5, 0.0)), kQUnknown);
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{kDegenerate});
}

}  // namespace
