// Vertices on an input edge coplanar with the triangle (CoplanarIE), in both implementations: worked
// examples, failure codes and messages, nested chains that lead back to themselves, and a differential
// check against exact arithmetic written here.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/diagnostics_capture.h"
#include "support/exact_vector.h"
#include "support/gmp_exact_bridge.h"
#include "support/lv_fixture.h"
#include "support/plane_vertex_examples.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

// The nested vertex on the coplanar edge: a record whose block holds lambda, set directly.
struct NestedVertex {
  // Reference to a record made by the world. The struct has no destructor, so a test that is done
  // with the record passes lv to Release itself.
  LV& lv;
  // Lambda is the weight of the edge's first end: the point on the edge is lambda D + (1 - lambda)
  // E. With intervalComputed false only the exact pair holds it.
  NestedVertex(LVWorld& o, double lambda, bool intervalComputed)
      : lv(*o.MakeOver(EV, 9000, {0, 0, 0, 1, 0, 0, 0.5, 0, 0}, OnIE0)) {
    // Both forms of lambda go into the same record, the interval through the filter and the exact
    // pair through the exact object, so one nested vertex serves both implementations.
    ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*o.filter, &lv);
    if (intervalComputed) {
      // Without this assignment the interval keeps its not-computed state, which is what makes the
      // filter answer 22 in the deferral case below.
      block->FirstInterval = ZYLCldInterval(lambda);
    }
    ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*o.filterExact, &lv);
    pair[0] = ZYLCldFloatFieldExtension(lambda);
  }
};

TEST(CoplanarEdgeVertex, WorkedExampleInBothImplementations) {
  // The triangle (0,1,0), (0,0,1), (0,0,0) lies in the plane x = 0, so only the x component of its
  // normal is non-zero. With lambda 0.5 the vertex is 0.5 (0,0.5,0) + 0.5 (0,0,0.5) = (0, 0.25,
  // 0.25), hence t = s = 1/4 and 1/2 is left for the third corner.
  const std::vector<double> inPlaneX0 = {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0.5, 0, 0, 0, 0.5};
  for (const std::vector<double>* points : {&kWorkedCoplanar, &inPlaneX0}) {
    LVWorld o;
    NestedVertex nested(o, 0.5, true);
    LV& lv = MakeCoplanar(o, 10, *points, &nested.lv);
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 0);
    EXPECT_TRUE(IntervalContains(lv.BarycentricData->FirstInterval, mpq_class(1, 4)));
    EXPECT_TRUE(IntervalContains(lv.BarycentricData->SecondInterval, mpq_class(1, 4)));
    // Runs on the record the filter has just filled: the intervals and the exact pair live side by
    // side in one block.
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 0);
    EXPECT_EQ(MpqFromExact(lv.BarycentricData->RationalPair[0]), mpq_class(1, 4));
    EXPECT_EQ(MpqFromExact(lv.BarycentricData->RationalPair[1]), mpq_class(1, 4));
    // The outer record's fourth key holds the nested record's address, so releasing the outer one
    // first leaves no live record pointing at a released one.
    o.Release(&lv);
    o.Release(&nested.lv);
  }
}

TEST(CoplanarEdgeVertex, FailureCodesAndMessages) {
  const std::string filterMessage =
      "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge : "
      "nul dir!!!";
  const std::string exactMessage =
      "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge  : "
      "Error: zero area triangle !!! ";
  // All three corners are (1,1,1), so both edge vectors and the normal are exactly zero, while the
  // two edge ends stay distinct.
  const std::vector<double> pointTriangle = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5, 0, 0, 0, 0.5, 0};
  {
    SCOPED_TRACE("zero-area triangle");
    LVWorld o;
    DiagnosticsCapture capture;
    NestedVertex nested(o, 0.5, true);
    LV& lv = MakeCoplanar(o, 11, pointTriangle, &nested.lv);
    // The filter cannot tell a zero normal from one it fails to bound, so it answers 22 and raises
    // no error flag. The exact object can, so it answers 1, sets its flag and creates no pair.
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 22);
    EXPECT_TRUE(IsNotComputed(lv.BarycentricData->FirstInterval));
    EXPECT_TRUE(IsNotComputed(lv.BarycentricData->SecondInterval));
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 1);
    EXPECT_EQ(lv.BarycentricData->RationalPair, nullptr);
    // The captured lines are compared in order, so the filter has to be called before the exact
    // object.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{filterMessage, exactMessage}));
    EXPECT_EQ(o.filter->ErrorFlag, 0u);
    EXPECT_EQ(o.filterExact->ErrorFlag, 1u);
    o.Release(&lv);
    o.Release(&nested.lv);
  }
  {
    SCOPED_TRACE("nested intervals not computed: filter defers, exact object uses the exact pair");
    LVWorld o;
    NestedVertex nested(o, 0.5, false);
    LV& lv = MakeCoplanar(o, 12, kWorkedCoplanar, &nested.lv);
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 22);
    EXPECT_TRUE(IsNotComputed(lv.BarycentricData->FirstInterval));
    // The filter's 22 leaves the record usable: the exact object then fills the same block from
    // the nested pair alone.
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 0);
    EXPECT_EQ(MpqFromExact(lv.BarycentricData->RationalPair[0]), mpq_class(1, 4));
    o.Release(&lv);
    o.Release(&nested.lv);
  }
  {
    SCOPED_TRACE("records: null, no nested record, wrong type, no allocator");
    LVWorld o;
    LV& noNested = MakeCoplanar(o, 13, kWorkedCoplanar, nullptr);
    // The two implementations number these failures differently. A null record gives 2 from the
    // filter and 1 from the exact object, a missing nested record gives 2 and 3, and a wrong type
    // gives 2 from both.
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(nullptr), 2);
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(nullptr), 1);
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&noNested), 2);
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&noNested), 3);
    // Another type: its fourth key is an opaque key, never read as a record.
    LV& other = *o.MakeOver(FE, 14, kWorkedCoplanar);
    other.SupportKeys[3] = 0xdeadbeefull;
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&other), 2);
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&other), 2);
    // These records are rejected before a block is created for them, so a refused call leaves no
    // trace on the record.
    EXPECT_EQ(noNested.BarycentricData, nullptr);
    EXPECT_EQ(other.BarycentricData, nullptr);

    LVWorld bare;
    // Only the filter loses its allocator. It then reports 13, distinct from the 2 of a bad record
    // and the 22 of an undecided result.
    bare.filter->SetAllocator(nullptr);
    LV& nestedLv = *bare.MakeOver(EV, 15, {0, 0, 0, 1, 0, 0, 0.5, 0, 0});
    LV& lv = MakeCoplanar(bare, 16, kWorkedCoplanar, &nestedLv);
    EXPECT_EQ(bare.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(&lv), 13);
  }
}

// A nested chain that leads back to itself is a missing nested record, not an endless recursion.
TEST(CoplanarEdgeVertex, CyclicNestedChainIsAMissingRecord) {
  LVWorld o;
  LV& a = MakeCoplanar(o, 17, kWorkedCoplanar, nullptr);
  LV& b = MakeCoplanar(o, 18, kWorkedCoplanar, &a);
  // The loop a -> b -> a can only be closed once both records exist, so a starts without a nested
  // record and its fourth key is patched afterwards. The record self is the shortest loop,
  // pointing straight at itself.
  a.SupportKeys[3] = reinterpret_cast<uintptr_t>(&b);
  LV& self = MakeCoplanar(o, 19, kWorkedCoplanar, nullptr);
  self.SupportKeys[3] = reinterpret_cast<uintptr_t>(&self);
  for (ZYLR3DLocalVertexDataForPredicates* lv : {&a, &self}) {
    // The codes 2 and 3 equal those for a record with no nested vertex at all.
    EXPECT_EQ(o.filter->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(lv), 2);
    EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(lv), 3);
  }
}

// Random triangles with edge ends built in their plane from small dyadic weights (exact in doubles):
// the filter's intervals contain the exact values, and the exact values place the vertex exactly.
TEST(CoplanarEdgeVertex, DifferentialAgainstExactProjection) {
  std::mt19937_64 rng(TestSeed("CoplanarEdgeVertex.DifferentialAgainstExactProjection"));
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
      // Weights run from -1 to 2 in steps of 1/64, so edge ends may fall outside the triangle.
      // Corners are integers up to 1000 in size, so the products and sums below need few bits and
      // round nowhere, which keeps the ends exactly in the plane.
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
    const Q3 a = QPointAt(points, 0), b = QPointAt(points, 1), c = QPointAt(points, 2), d = QPointAt(points, 3),
             e = QPointAt(points, 4);
    // An exactly zero normal means the random corners are collinear; no coordinates exist then and
    // the exact object has to answer 1.
    if (QCross(QSub(a, c), QSub(b, c)).x == 0 && QCross(QSub(a, c), QSub(b, c)).y == 0 &&
        QCross(QSub(a, c), QSub(b, c)).z == 0) {
      EXPECT_EQ(exactResult, 1);
    } else {
      ASSERT_EQ(exactResult, 0) << iteration;
      const mpq_class t = MpqFromExact(lv.BarycentricData->RationalPair[0]);
      const mpq_class s = MpqFromExact(lv.BarycentricData->RationalPair[1]);
      const mpq_class l(lambda);
      // The expected position is rebuilt from the edge ends alone. As the triangle has area,
      // equality on all three axes below fixes t and s uniquely.
      const Q3 x = {l * d.x + (1 - l) * e.x, l * d.y + (1 - l) * e.y, l * d.z + (1 - l) * e.z};
      const mpq_class r = 1 - t - s;
      EXPECT_EQ(t * a.x + s * b.x + r * c.x, x.x) << iteration;
      EXPECT_EQ(t * a.y + s * b.y + r * c.y, x.y) << iteration;
      EXPECT_EQ(t * a.z + s * b.z + r * c.z, x.z) << iteration;
      // A filter that does not decide is tolerated here and merely not counted.
      if (filterResult == 0) {
        ++decided;
        EXPECT_TRUE(IntervalContains(lv.BarycentricData->FirstInterval, t)) << iteration;
        EXPECT_TRUE(IntervalContains(lv.BarycentricData->SecondInterval, s)) << iteration;
      }
    }
    o.Release(&lv);
    o.Release(&nested.lv);
  }
  // Keeps the test from passing with a filter that defers nearly always: more than 250 of the 300
  // cases must be decided.
  EXPECT_GT(decided, 250);
}

}  // namespace
