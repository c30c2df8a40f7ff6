// TTT vertices and vertices on a coplanar input edge, in both implementations: worked examples, failure
// codes and messages, and differential checks against exact arithmetic written here.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "support/diagnostics_capture.h"
#include "support/exact_vector.h"
#include "support/lv_fixture.h"
#include "vertex/barycentric_block.h"
#include "support/test_seed.h"
#include "support/gmp_exact_bridge.h"

namespace {

// The value passes through its fraction text, so no rounding enters. GMP's string constructor does
// not reduce a fraction, and its equality needs lowest terms, so the comparisons below count on
// the text being reduced.
mpq_class ToMpq(const ZYLCldFloatFieldExtension& x) { return mpq_class(x.ToFractionString()); }

// Point i of a list of points.
Q3 P(const std::vector<double>& b, int i) { return QPoint(&b[3 * static_cast<size_t>(i)]); }

// Nine points, three per triangle. The own triangle lies in z = 0, so the planes meet at (0.25,
// 0.5, 0). That is 0.25 of vertex 0, 0.5 of vertex 1 and the remaining 0.25 of vertex 2, hence the
// expected pair (1/4, 1/2).
const std::vector<double> kWorkedTTT = {1, 0, 0, 0, 1, 0, 0, 0, 0,        // own triangle
                                        0.25, 0, 0, 0.25, 1, 0, 0.25, 0, 1,  // plane x = 0.25
                                        0, 0.5, 0, 1, 0.5, 0, 0, 0.5, 1};    // plane y = 0.5

// Both implementations work on one record in turn: the filter fills the two intervals of its
// block, then the exact object adds the rational pair to it.
TEST(TTTVertex, WorkedExampleInBothImplementations) {
  LVWorld o;
  LV& lv = *o.MakeOver(TTT, 1, kWorkedTTT);
  EXPECT_EQ(o.filter->ComputeCoordinateForTTTVertex(&lv), 0);
  ASSERT_NE(lv.BarycentricData, nullptr);
  EXPECT_TRUE(IntervalContains(lv.BarycentricData->FirstInterval, mpq_class(1, 4)));
  EXPECT_TRUE(IntervalContains(lv.BarycentricData->SecondInterval, mpq_class(1, 2)));
  // Still null after the filter's answer: the filter decided alone and did not leave an exact pair
  // behind.
  EXPECT_EQ(lv.BarycentricData->RationalPair, nullptr);

  EXPECT_EQ(o.filterExact->ComputeCoordinateForTTTVertex(&lv), 0);
  ASSERT_NE(lv.BarycentricData->RationalPair, nullptr);
  EXPECT_EQ(ToMpq(lv.BarycentricData->RationalPair[0]), mpq_class(1, 4));
  EXPECT_EQ(ToMpq(lv.BarycentricData->RationalPair[1]), mpq_class(1, 2));
  EXPECT_EQ(o.filter->ErrorFlag + o.filterExact->ErrorFlag, 0u);
  o.Release(&lv);
}

// Each row runs the filter and then the exact object on the same fresh record, because the two
// report the same trouble with different codes and only the exact object prints and raises its
// flag here.
TEST(TTTVertex, FailureCodesAndMessages) {
  // The captured lines are compared as whole strings, so the leading space and the spacing before
  // the colon are part of what is checked.
  const std::string message =
      " ZYLR3DPredicates2FromRationalCoordinates::ComputeCoordinateForTTTVertex : intersection is not a point !!!";
  std::vector<double> parallel = kWorkedTTT;
  // i is the x index of points 6, 7 and 8, which become (0.75, 0, 0), (0.75, 1, 0) and (0.75, 0,
  // 1). The second plane is x = 0.25, so the three planes share no point.
  for (int i = 18; i < 27; i += 3) {
    parallel[i] = 0.75;  // third plane x = 0.75, parallel to the second
    parallel[i + 1] = (i == 18) ? 0 : (i == 21 ? 1 : 0);
    parallel[i + 2] = (i == 24) ? 1 : 0;
  }
  // The rows also fix the order of the checks. Without an allocator the filter answers 13 even for
  // parallel planes, while the exact object finds the degeneracy first (333) and reports the
  // missing allocator (12) only when there is a point to store.
  struct Row {
    const char* name;
    int type;
    bool callback;
    bool allocator;
    const std::vector<double>* points;
    int filterResult;
    int exactResult;
    bool exactMessage;
  } rows[] = {
      {"parallel planes", TTT, true, true, &parallel, 22, 333, true},
      {"no callback", TTT, false, true, &kWorkedTTT, 22, 333, true},
      {"wrong type", EE, true, true, &kWorkedTTT, 2, 2, false},
      {"no allocator, regular", TTT, true, false, &kWorkedTTT, 13, 12, false},
      {"no allocator, degenerate", TTT, true, false, &parallel, 13, 333, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LVWorld o;
    // Clearing the allocator through the filter has to reach its exact object as well: the 12
    // expected from that object in the regular row follows from this one call.
    if (!row.allocator) {
      o.filter->SetAllocator(nullptr);
    }
    // A new capture for each row keeps one row's message out of the next row's comparison.
    DiagnosticsCapture capture;
    LV& lv = *o.MakeOver(row.type, 2, *row.points);
    // The callback is removed only after MakeOver has built the record. A vertex without geometry
    // is then reported just like planes that do not meet.
    if (!row.callback) {
      lv.GeometryCallback = nullptr;
    }
    EXPECT_EQ(o.filter->ComputeCoordinateForTTTVertex(&lv), row.filterResult);
    // Code 22 means "undecided", not "rejected": the block exists and both intervals carry the
    // not-computed marker. With code 13 there may be no block, so it is not looked at.
    if (row.filterResult == 22) {
      ASSERT_NE(lv.BarycentricData, nullptr);
      EXPECT_TRUE(IsNotComputed(lv.BarycentricData->FirstInterval));
      EXPECT_TRUE(IsNotComputed(lv.BarycentricData->SecondInterval));
    }
    EXPECT_EQ(o.filterExact->ComputeCoordinateForTTTVertex(&lv), row.exactResult);
    // The capture spans both calls, so this also shows that the filter prints nothing when it
    // gives up on a TTT vertex.
    EXPECT_EQ(capture.Lines(), row.exactMessage ? std::vector<std::string>{message} : std::vector<std::string>{});
    EXPECT_EQ(o.filterExact->ErrorFlag, row.exactMessage ? 1u : 0u);
    EXPECT_EQ(o.filter->ErrorFlag, 0u);
    o.Release(&lv);
  }
  // A null record has its own code in each implementation: 2 from the filter, where it shares the
  // wrong-type code, and 1 from the exact object, where a wrong type is 2.
  LVWorld o;
  EXPECT_EQ(o.filter->ComputeCoordinateForTTTVertex(nullptr), 2);
  EXPECT_EQ(o.filterExact->ComputeCoordinateForTTTVertex(nullptr), 1);
}

TEST(TTTVertex, NonFiniteInputIsDegenerate) {
  LVWorld o;
  DiagnosticsCapture capture;
  std::vector<double> points = kWorkedTTT;
  // Index 13 is the y of point 4, the second corner of the second triangle. One NaN there is
  // enough to give the codes of planes that do not meet.
  points[13] = NAN;
  LV& lv = *o.MakeOver(TTT, 3, points);
  EXPECT_EQ(o.filter->ComputeCoordinateForTTTVertex(&lv), 22);
  EXPECT_EQ(o.filterExact->ComputeCoordinateForTTTVertex(&lv), 333);
  EXPECT_EQ(o.filterExact->ErrorFlag, 1u);
  // The block comes from the filter's attempt. The exact object's failure must not leave a pair in
  // it that a later reader could take for a result.
  ASSERT_NE(lv.BarycentricData, nullptr);
  EXPECT_EQ(lv.BarycentricData->RationalPair, nullptr);
  o.Release(&lv);
}

// Planes mixing magnitudes in one triangle triple (own triangle near 1e-150, the second near 1e150):
// finite input whose intervals overflow. The filter leaves the markers and answers 22, directly and
// through operation 11; operation 24 without the exact object writes (-1, -1), with it the exact
// object's rounding; operation 22 gives the exact object's rounding. Never a NaN or an infinity.
TEST(TTTVertex, NonFiniteValuesFromFiniteInput) {
  // Two edges of the second triangle multiply to about 1e300, and a further factor of 1e150 would
  // give about 1e450, far beyond the largest double near 1.8e308. Rational arithmetic has no such
  // limit, so the exact object can still place the vertex.
  const std::vector<double> points = {
      // Own triangle, scaled by 1e-150.
      0.7e-150, 0.2e-150, -0.3e-150, -0.4e-150, 0.9e-150, 0.1e-150, 0.3e-150, -0.8e-150, 0.6e-150,
      // Second triangle, scaled by 1e150.
      0.5e150, -0.6e150, 0.2e150, 0.1e150, 0.3e150, -0.9e150, -0.7e150, 0.4e150, 0.8e150,
      // Third triangle, near 1.
      0.2, 0.5, -0.1, -0.6, 0.3, 0.4, 0.9, -0.2, 0.7};
  // Entry 0 calls the TTT operation directly and entry 1 goes through the dispatcher. Each gets a
  // new world, so the second cannot profit from a block the first one filled.
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry == 0 ? "operation 15" : "operation 11");
    LVWorld o;
    DiagnosticsCapture capture;
    LV& lv = *o.MakeOver(TTT, 70, points);
    const int32_t filterResult = entry == 0 ? o.filter->ComputeCoordinateForTTTVertex(&lv)
                                            : o.filter->ComputeBarycentricCoordinates(&lv, nullptr);
    EXPECT_EQ(filterResult, 22);
    ASSERT_NE(lv.BarycentricData, nullptr);
    // Both bounds are compared with -1 itself, which is stricter than IsNotComputed: a NaN or an
    // infinite bound left by the overflow would fail here.
    EXPECT_EQ(lv.BarycentricData->FirstInterval.Lower(), -1.0);
    EXPECT_EQ(lv.BarycentricData->FirstInterval.Upper(), -1.0);
    EXPECT_EQ(lv.BarycentricData->SecondInterval.Lower(), -1.0);
    EXPECT_EQ(lv.BarycentricData->SecondInterval.Upper(), -1.0);
    // The start value 0.5 differs from the expected -1, so a call that wrote nothing would be
    // noticed.
    double local[2] = {0.5, 0.5};
    o.filter->GetApproximateLocalCoordinates(&lv, local, false);
    EXPECT_EQ(local[0], -1.0);
    EXPECT_EQ(local[1], -1.0);
    // Same call with the last argument true: the markers are no longer the answer, and the result
    // must equal what the exact object gives when asked directly.
    o.filter->GetApproximateLocalCoordinates(&lv, local, true);
    // NaN as the start value makes the isfinite check fail if the exact object leaves an output
    // untouched.
    double exactLocal[2] = {NAN, NAN};
    o.filterExact->GetApproximateLocalCoordinates(&lv, exactLocal, true);
    EXPECT_TRUE(std::isfinite(exactLocal[0]) && std::isfinite(exactLocal[1]));
    EXPECT_EQ(local[0], exactLocal[0]);
    EXPECT_EQ(local[1], exactLocal[1]);
    double point[3] = {NAN, NAN, NAN};
    double exactPoint[3] = {NAN, NAN, NAN};
    o.filter->RoundToInitialCoordinatesType(&lv, point);
    o.filterExact->RoundToInitialCoordinatesType(&lv, exactPoint);
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(std::isfinite(exactPoint[k]));
      EXPECT_EQ(point[k], exactPoint[k]);
    }
    EXPECT_TRUE(capture.Lines().empty());
    o.Release(&lv);
  }
}

// Random planes, and planes built through one line then nudged by an ulp: every decided filter interval
// contains the exact value, and the exact point lies exactly on the three planes.
TEST(TTTVertex, DifferentialAgainstExactPlanes) {
  std::mt19937_64 rng(TestSeed("TTTVertex.DifferentialAgainstExactPlanes"));
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  // One world serves all 600 iterations. Each record has its own key (100 + iteration) and is
  // released on both ways out of the loop body.
  LVWorld o;
  DiagnosticsCapture quiet;
  int decided = 0;
  int undecided = 0;
  int degenerate = 0;
  for (int iteration = 0; iteration < 600; ++iteration) {
    std::vector<double> points(27);
    for (double& c : points) {
      c = coordinate(rng);
    }
    // The remainder modulo 3 picks the kind of input, 200 iterations each: 0 keeps the random
    // planes, 1 puts them through a common line, 2 mixes the magnitudes.
    if (iteration % 3 == 1) {
      // Three planes through one line (O, O + d): exactly degenerate with small integers, nearly
      // degenerate once the second point is scaled and rounded.
      std::uniform_int_distribution<int> small(-20, 20);
      // Of the iterations 1, 4, 7, 10, ... the odd ones keep integers and are exactly degenerate.
      // The even ones scale by 0.1, where 0.1 * 3 rounds to 0.30000000000000004, so the second
      // points need not stay exactly on one line.
      const double scale = iteration % 2 ? 1.0 : 0.1;
      // Inside this block o is the line's origin and hides the LVWorld of the same name; the world
      // is reachable again only after the block.
      double o[3];
      double d[3];
      for (int k = 0; k < 3; ++k) {
        o[k] = small(rng);
        d[k] = small(rng) * scale;
      }
      // Triangle j gets O and O + (j + 1) d as its first two points and keeps its random third
      // point, so the planes differ but share the line.
      for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) {
          points[9 * j + k] = o[k];
          points[9 * j + 3 + k] = o[k] + d[k] * (j + 1);
        }
      }
    }
    if (iteration % 3 == 2) {
      for (int k = 0; k < 9; ++k) {
        points[k] *= 1e-150;
        points[9 + k] *= 1e150;
      }
    }
    LV& lv = *o.MakeOver(TTT, 100 + iteration, points);
    const int filterResult = o.filter->ComputeCoordinateForTTTVertex(&lv);
    const int exactResult = o.filterExact->ComputeCoordinateForTTTVertex(&lv);
    ASSERT_TRUE(filterResult == 0 || filterResult == 22) << iteration;
    // The filter may decline a solvable case but must never decide an unsolvable one. A 0 here
    // would mean that its intervals excluded a zero determinant that is really there.
    if (exactResult == 333) {
      EXPECT_EQ(filterResult, 22) << "filter decided planes that do not meet, iteration " << iteration;
      ++degenerate;
      o.Release(&lv);
      continue;
    }
    ASSERT_EQ(exactResult, 0) << iteration;
    const mpq_class lambda = ToMpq(lv.BarycentricData->RationalPair[0]);
    const mpq_class mu = ToMpq(lv.BarycentricData->RationalPair[1]);
    if (filterResult == 0) {
      ++decided;
      // Finite bounds are checked first because an interval reaching to infinity would pass the
      // containment test without saying anything.
      EXPECT_TRUE(std::isfinite(lv.BarycentricData->FirstInterval.Lower()) &&
                  std::isfinite(lv.BarycentricData->FirstInterval.Upper()))
          << iteration;
      EXPECT_TRUE(std::isfinite(lv.BarycentricData->SecondInterval.Lower()) &&
                  std::isfinite(lv.BarycentricData->SecondInterval.Upper()))
          << iteration;
      EXPECT_TRUE(IntervalContains(lv.BarycentricData->FirstInterval, lambda)) << iteration;
      EXPECT_TRUE(IntervalContains(lv.BarycentricData->SecondInterval, mu)) << iteration;
    } else {
      ++undecided;
    }
    // The point is rebuilt from the own triangle with weights that sum to 1, so it lies in that
    // plane by construction. Only the other two planes, j = 1 and 2, need testing.
    const Q3 p0 = P(points, 0), p1 = P(points, 1), p2 = P(points, 2);
    const mpq_class nu = 1 - lambda - mu;
    const Q3 x = {lambda * p0.x + mu * p1.x + nu * p2.x, lambda * p0.y + mu * p1.y + nu * p2.y,
                  lambda * p0.z + mu * p1.z + nu * p2.z};
    for (int j = 1; j <= 2; ++j) {
      const Q3 q0 = P(points, 3 * j), q1 = P(points, 3 * j + 1), q2 = P(points, 3 * j + 2);
      // The offset from q0 dotted with the plane's normal is exactly zero for a point in the
      // plane. All operands are rationals, so no tolerance is needed.
      EXPECT_EQ(QDot(QSub(x, q0), QCross(QSub(q1, q0), QSub(q2, q0))), 0) << "iteration " << iteration;
    }
    o.Release(&lv);
  }
  std::printf("decided by the filter: %d, undecided: %d, degenerate: %d\n", decided, undecided, degenerate);
  // The mixed-magnitude third overflows in intervals (undecided, see NonFiniteValuesFromFiniteInput).
  EXPECT_GT(decided, 150);
  // Counts only vertices that exist but that the filter left to the exact object; degenerate
  // planes left the loop earlier.
  EXPECT_GT(undecided, 0);
  // The 100 integer line cases are degenerate by construction, so this bound would fail if the
  // generator stopped producing them.
  EXPECT_GT(degenerate, 50);
}

// The nested vertex on the coplanar edge: a record whose block holds lambda, set directly.
struct NestedVertex {
  // A reference to a record made by the world, not a copy: its address goes into another record's
  // key, so the world must outlive this object. There is no destructor, and the tests release the
  // block themselves.
  LV& lv;
  NestedVertex(LVWorld& o, double lambda, bool intervalComputed)
      : lv(*o.MakeOver(EV, 9000, {0, 0, 0, 1, 0, 0, 0.5, 0, 0}, OnIE0)) {
    ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*o.filter, &lv);
    // When skipped, the interval stays at its not-computed marker while the exact pair below is
    // still set. That is how a test gives the exact object a usable nested vertex and the filter
    // none.
    if (intervalComputed) {
      block->FirstInterval = ZYLCldInterval(lambda);
    }
    ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*o.filterExact, &lv);
    pair[0] = ZYLCldFloatFieldExtension(lambda);
  }
};

// A CoplanarIE record over `points` (the triangle, then the edge) whose nested record is `nested`.
LV& MakeCoplanar(LVWorld& w, uint64_t key, const std::vector<double>& points, LV* nested) {
  LV& lv = *w.MakeOver(CoplanarIE, key, points);
  // For this type the fourth key holds the address of the nested record itself, so that record has
  // to stay alive as long as this one is computed.
  lv.SupportKeys[3] = reinterpret_cast<uintptr_t>(nested);
  return lv;
}

// The edge runs from D = (0.5, 0, 0) to E = (0, 0.5, 0). With lambda = 0.5 the vertex is (0.25,
// 0.25, 0), which is 1/4 of vertex 0 and 1/4 of vertex 1.
const std::vector<double> kWorkedCoplanar = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0.5, 0, 0, 0, 0.5, 0};

TEST(CoplanarEdgeVertex, WorkedExampleInBothImplementations) {
  // The same figure with its axes shifted into the plane x = 0. Its x coordinates are all zero, so
  // a computation that always worked in x and y would see a triangle collapsed to a line.
  const std::vector<double> inPlaneX0 = {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0.5, 0, 0, 0, 0.5};
  for (const std::vector<double>* points : {&kWorkedCoplanar, &inPlaneX0}) {
    LVWorld o;
    NestedVertex nested(o, 0.5, true);
    LV& lv = MakeCoplanar(o, 10, *points, &nested.lv);
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 0);
    EXPECT_TRUE(IntervalContains(lv.BarycentricData->FirstInterval, mpq_class(1, 4)));
    EXPECT_TRUE(IntervalContains(lv.BarycentricData->SecondInterval, mpq_class(1, 4)));
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 0);
    EXPECT_EQ(ToMpq(lv.BarycentricData->RationalPair[0]), mpq_class(1, 4));
    EXPECT_EQ(ToMpq(lv.BarycentricData->RationalPair[1]), mpq_class(1, 4));
    o.Release(&lv);
    o.Release(&nested.lv);
  }
}

TEST(CoplanarEdgeVertex, FailureCodesAndMessages) {
  const std::string filterMessage =
      "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge : nul dir!!!";
  const std::string exactMessage =
      "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge  : Error: zero area triangle !!! ";
  // The three corners coincide, so every edge and the normal are zero and no projection direction
  // exists.
  const std::vector<double> pointTriangle = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5, 0, 0, 0, 0.5, 0};
  {
    SCOPED_TRACE("zero-area triangle");
    LVWorld o;
    DiagnosticsCapture capture;
    NestedVertex nested(o, 0.5, true);
    LV& lv = MakeCoplanar(o, 11, pointTriangle, &nested.lv);
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 22);
    EXPECT_TRUE(IsNotComputed(lv.BarycentricData->FirstInterval));
    EXPECT_TRUE(IsNotComputed(lv.BarycentricData->SecondInterval));
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 1);
    EXPECT_EQ(lv.BarycentricData->RationalPair, nullptr);
    // The lines must come in the order of the calls. Unlike for a TTT vertex, the filter prints
    // here too, yet its ErrorFlag stays 0 and only the exact object's is raised.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{filterMessage, exactMessage}));
    EXPECT_EQ(o.filter->ErrorFlag, 0u);
    EXPECT_EQ(o.filterExact->ErrorFlag, 1u);
    o.Release(&lv);
    o.Release(&nested.lv);
  }
  {
    SCOPED_TRACE("nested intervals not computed: filter defers, exact object uses the exact pair");
    LVWorld o;
    // False leaves the nested interval unset although its exact pair is known; the filter must not
    // convert that pair but answer 22.
    NestedVertex nested(o, 0.5, false);
    LV& lv = MakeCoplanar(o, 12, kWorkedCoplanar, &nested.lv);
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 22);
    EXPECT_TRUE(IsNotComputed(lv.BarycentricData->FirstInterval));
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 0);
    EXPECT_EQ(ToMpq(lv.BarycentricData->RationalPair[0]), mpq_class(1, 4));
    o.Release(&lv);
    o.Release(&nested.lv);
  }
  {
    SCOPED_TRACE("records: null, no nested record, wrong type, no allocator");
    LVWorld o;
    // A missing nested record is 2 in the filter, the same as null or a wrong type, while the
    // exact object tells the three apart as 3, 1 and 2.
    LV& noNested = MakeCoplanar(o, 13, kWorkedCoplanar, nullptr);
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(nullptr), 2);
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(nullptr), 1);
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&noNested), 2);
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&noNested), 3);
    // Another type: its fourth key is an opaque key, never read as a record.
    LV& other = *o.MakeOver(FE, 14, kWorkedCoplanar);
    // Following this value as a pointer would most likely crash, so the test shows that the type
    // is checked before the key is used.
    other.SupportKeys[3] = 0xdeadbeefull;
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&other), 2);
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&other), 2);
    // Rejected records must stay untouched: no block may be allocated before the checks have
    // passed.
    EXPECT_EQ(noNested.BarycentricData, nullptr);
    EXPECT_EQ(other.BarycentricData, nullptr);

    // A separate world, since clearing the allocator would affect the other records. The nested
    // vertex has no block yet, so the filter needs storage and answers 13.
    LVWorld bare;
    bare.filter->SetAllocator(nullptr);
    LV& nestedLv = *bare.MakeOver(EV, 15, {0, 0, 0, 1, 0, 0, 0.5, 0, 0});
    LV& lv = MakeCoplanar(bare, 16, kWorkedCoplanar, &nestedLv);
    EXPECT_EQ(bare.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 13);
  }
}

// A nested chain that leads back to itself is a missing nested record, not an endless recursion.
TEST(CoplanarEdgeVertex, CyclicNestedChainIsAMissingRecord) {
  LVWorld o;
  // a has to exist before b can point to it, so the loop a -> b -> a is closed afterwards by
  // writing a's key. The record self covers the shortest loop, of length one.
  LV& a = MakeCoplanar(o, 17, kWorkedCoplanar, nullptr);
  LV& b = MakeCoplanar(o, 18, kWorkedCoplanar, &a);
  a.SupportKeys[3] = reinterpret_cast<uintptr_t>(&b);
  LV& self = MakeCoplanar(o, 19, kWorkedCoplanar, nullptr);
  self.SupportKeys[3] = reinterpret_cast<uintptr_t>(&self);
  for (ZYLR3DLocalVertexDataForPredicates* lv : {&a, &self}) {
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(lv), 2);
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(lv), 3);
  }
}

// Random triangles with edge ends built in their plane from small dyadic weights (exact in doubles):
// the filter's intervals contain the exact values, and the exact values place the vertex exactly.
TEST(CoplanarEdgeVertex, DifferentialAgainstExactProjection) {
  std::mt19937_64 rng(TestSeed("CoplanarEdgeVertex.DifferentialAgainstExactProjection"));
  // Integers up to 1000 and weights in 64ths keep the edge ends exact: differences stay within
  // 2000, weights within -1 to 2, and the sums need far fewer than 53 bits. The ends therefore lie
  // exactly in the triangle's plane, as the exact checks below require.
  std::uniform_int_distribution<int> integer(-1000, 1000);
  std::uniform_int_distribution<int> weight(-64, 128);
  LVWorld o;
  int decided = 0;
  for (int iteration = 0; iteration < 300; ++iteration) {
    std::vector<double> points(15);
    for (int i = 0; i < 9; ++i) {
      points[i] = integer(rng);
    }
    for (int end = 0; end < 2; ++end) {
      const double a = weight(rng) / 64.0;
      const double b = weight(rng) / 64.0;
      for (int k = 0; k < 3; ++k) {
        points[9 + 3 * end + k] = points[6 + k] + a * (points[k] - points[6 + k]) + b * (points[3 + k] - points[6 + k]);
      }
    }
    // Negative values are indistinguishable from the not-computed marker in an interval block.
    const double lambda = std::abs(weight(rng)) / 128.0;
    NestedVertex nested(o, lambda, true);
    LV& lv = MakeCoplanar(o, 200 + iteration, points, &nested.lv);
    const int filterResult = o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv);
    const int exactResult = o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv);
    const Q3 a = P(points, 0), b = P(points, 1), c = P(points, 2), d = P(points, 3), e = P(points, 4);
    // The cross product of two sides is zero exactly when the triangle has no area. That decides
    // which answer is due from the exact object: 1, or 0 with a pair.
    if (QCross(QSub(a, c), QSub(b, c)).x == 0 && QCross(QSub(a, c), QSub(b, c)).y == 0 &&
        QCross(QSub(a, c), QSub(b, c)).z == 0) {
      EXPECT_EQ(exactResult, 1);
    } else {
      ASSERT_EQ(exactResult, 0) << iteration;
      const mpq_class t = ToMpq(lv.BarycentricData->RationalPair[0]);
      const mpq_class s = ToMpq(lv.BarycentricData->RationalPair[1]);
      const mpq_class l(lambda);
      // lambda weights the edge's first end d, and 1 - lambda its second end e. The triangle's
      // weights t, s and r must rebuild this same point in all three coordinates.
      const Q3 x = {l * d.x + (1 - l) * e.x, l * d.y + (1 - l) * e.y, l * d.z + (1 - l) * e.z};
      const mpq_class r = 1 - t - s;
      EXPECT_EQ(t * a.x + s * b.x + r * c.x, x.x) << iteration;
      EXPECT_EQ(t * a.y + s * b.y + r * c.y, x.y) << iteration;
      EXPECT_EQ(t * a.z + s * b.z + r * c.z, x.z) << iteration;
      // An undecided filter is no error, so its intervals are checked only on 0; the count after
      // the loop keeps it from declining too often.
      if (filterResult == 0) {
        ++decided;
        EXPECT_TRUE(IntervalContains(lv.BarycentricData->FirstInterval, t)) << iteration;
        EXPECT_TRUE(IntervalContains(lv.BarycentricData->SecondInterval, s)) << iteration;
      }
    }
    o.Release(&lv);
    o.Release(&nested.lv);
  }
  EXPECT_GT(decided, 250);
}

}  // namespace

namespace {

// Both kinds reached through the dispatcher of operation 11, with a nested EV record that is computed on
// first use, and the vertex's rounded point (operation 22).
TEST(PlaneVertices, ThroughTheDispatcherAndRounded) {
  LVWorld o;
  LV& ttt = *o.MakeOver(TTT, 30, kWorkedTTT);
  EXPECT_EQ(o.filter->ComputeBarycentricCoordinates(&ttt, nullptr), 0);
  EXPECT_TRUE(IntervalContains(ttt.BarycentricData->FirstInterval, mpq_class(1, 4)));
  EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinates(&ttt, nullptr), 0);
  EXPECT_EQ(ToMpq(ttt.BarycentricData->RationalPair[1]), mpq_class(1, 2));

  // Nested: the vertex (0.25, 0.25, 0) on the edge D = (0.5, 0, 0), E = (0, 0.5, 0), t = 0.5.
  LV& nested = *o.MakeOver(EV, 31, {0.5, 0, 0, 0, 0.5, 0, 0.25, 0.25, 0});
  LV& coplanar = MakeCoplanar(o, 32, kWorkedCoplanar, &nested);
  EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinates(&coplanar, nullptr), 0);
  // The nested record started without a block, so its pair shows that the exact object computed
  // the nested vertex first, on its own.
  ASSERT_NE(nested.BarycentricData, nullptr);
  EXPECT_EQ(ToMpq(nested.BarycentricData->RationalPair[0]), mpq_class(1, 2));
  EXPECT_EQ(ToMpq(coplanar.BarycentricData->RationalPair[0]), mpq_class(1, 4));
  EXPECT_EQ(ToMpq(coplanar.BarycentricData->RationalPair[1]), mpq_class(1, 4));
  // The exact object filled only exact pairs: the filter computes the nested intervals itself.
  EXPECT_EQ(o.filter->ComputeBarycentricCoordinates(&coplanar, nullptr), 22);
  // The nested block exists but its interval is still the marker, which made the filter answer 22.
  // Once the block is released, the filter finds none, computes the nested interval itself and the
  // same call gives 0.
  o.Release(&nested);
  EXPECT_EQ(o.filter->ComputeBarycentricCoordinates(&coplanar, nullptr), 0);
  EXPECT_TRUE(IntervalContains(coplanar.BarycentricData->FirstInterval, mpq_class(1, 4)));
  EXPECT_TRUE(IntervalContains(coplanar.BarycentricData->SecondInterval, mpq_class(1, 4)));

  // Operation 22: the own triangle's points, weighted by the stored values.
  double point[3] = {-7, -7, -7};
  o.filter->RoundToInitialCoordinatesType(&ttt, point);
  EXPECT_NEAR(point[0], 0.25, 0x1p-40);  // the filter's narrow enclosure, rounded
  EXPECT_NEAR(point[1], 0.5, 0x1p-40);
  EXPECT_NEAR(point[2], 0.0, 0x1p-40);
  double exactPoint[3] = {-7, -7, -7};
  // Here equality is exact: the weights 1/4, 1/4 and 1/2 give (0.25, 0.25, 0), which doubles hold
  // without rounding.
  o.filterExact->RoundToInitialCoordinatesType(&coplanar, exactPoint);
  EXPECT_EQ(exactPoint[0], 0.25);
  EXPECT_EQ(exactPoint[1], 0.25);
  EXPECT_EQ(exactPoint[2], 0.0);
  o.Release(&ttt);
  o.Release(&coplanar);
  // The nested record is released a second time because the last filter call gave it a new block.
  o.Release(&nested);
}

}  // namespace
