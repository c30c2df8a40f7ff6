// The exact object computes and reads vertices of common sizes without heap memory: with GMP's
// allocation functions replaced by counting ones (the exact integers and quotients take memory there, and
// only there, beyond their inline limbs), operations 8, 9, 10, 11, 15, 20, 22 and 24 on every vertex kind
// allocate nothing; inputs spread from 1e-200 to 1e200 do allocate, and operation 23 gives it all back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "frame/rational_predicates.h"
#include "support/counting_gmp_memory.h"
#include "support/lv_fixture.h"
#include "vertex/barycentric_block.h"

namespace {

// One vertex of every kind, with corner records, over points of which the even ones are scaled by
// `evenScale` and the odd ones by `oddScale` (both 1: common sizes).
struct Scene {
  Scene(LVWorld& w, double evenScale, double oddScale) {
    const double p[][3] = {{0.1, 0.2, 0.3},    {10.7, 3.9, -2.2},  {4.1, -1.3, 0.7}, {6.2, 2.5, 1.9},
                           {3.3, 4.4, -0.25},  {0.5, 0.125, 0.75}, {2.0, -3.0, 1.5}, {1.25, 1.5, 0.5},
                           {-2.5, 0.75, 3.25}, {0.6, 0.6, 0.6}};
    for (int i = 0; i < 10; ++i) {
      const double s = i % 2 == 0 ? evenScale : oddScale;
      w.AddPoint(100 + i, p[i][0] * s, p[i][1] * s, p[i][2] * s);
    }
    w.AddEdge(1, 100, 101);
    w.AddEdge(2, 102, 103);
    w.AddTriangle(3, 104, 105, 106);
    w.AddTriangle(4, 102, 107, 108);
    w.AddTriangle(5, 100, 103, 109);
    w.AddEdge(6, 107, 108);
    ve = w.MakeVE(109, 1, OnIE0);
    vf = w.MakeVF(109, 3, InIT);
    ee = w.MakeEE(1, 2, OnIE1, OnIE2);
    ef = w.MakeEF(1, 3, OnIE0, InIT);
    ef2 = w.MakeEF(2, 3, OnIE0, InIT);
    ttt = w.MakeTTT(3, 4, 5, InIT);
    nested = w.MakeVE(107, 6, OnIE0).second;
    coplanar = w.MakeCoplanarIE(4, 6, nested, InIT);
    for (int position : {OnIV0, OnIV1, OnIV2}) {
      corners[position] = w.Make(VV, 200 + static_cast<uint64_t>(position), 0, 0, 0, position);
    }
  }
  LVPair ve;
  LVPair vf;
  LVPair ee;
  LVPair ef;
  LVPair ef2;
  LV* ttt;
  LV* nested;
  LV* coplanar;
  LV* corners[3];
};

// Every operation of the exact object on the scene, twice (computing, then reading what is stored).
void RunEverything(ZYLR3DPredicates2FromRationalCoordinates& e, Scene& s) {
  double out[3];
  for (int pass = 0; pass < 2; ++pass) {
    for (LV* lv : {s.ve.second, s.vf.second, s.ee.first, s.ef.first, s.ef2.first, s.ttt, s.coplanar}) {
      EXPECT_EQ(e.ComputeBarycentricCoordinates(lv, nullptr), 0);
    }
    EXPECT_EQ(e.ComputeCoordinateForTTTVertex(s.ttt), 0);
    EXPECT_EQ(e.ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(s.coplanar), 0);
    EXPECT_NE(e.CompareLVOnEdge(s.ef.first, s.ee.first), 666);
    EXPECT_NE(e.CompareLVOnEdge(s.ve.second, s.ef2.first), 666);
    EXPECT_NE(e.CompareLVAlongLEonIT(s.corners[OnIV2], s.corners[OnIV0], s.ef.second, s.vf.second), 666);
    EXPECT_NE(e.CompareLVAlongLEonIT(s.ee.first, s.corners[OnIV1], s.ttt, s.coplanar), 666);
    e.IsLVEqualOnSameSupport(s.ef.second, s.ef2.second);
    e.IsLVEqualOnSameSupport(s.ef.first, s.ef.first);
    for (LV* lv : {s.ve.second, s.vf.second, s.ee.first, s.ee.second, s.ef.first, s.ef.second, s.ttt, s.coplanar}) {
      out[0] = 0.5;
      e.RoundToInitialCoordinatesType(lv, out);
      EXPECT_NE(out[0], 0.5);
      e.GetApproximateLocalCoordinates(lv, out, true);
    }
  }
}

TEST(ExactVerticesHeap, CommonSizesTakeNone) {
  LVWorld w;
  Scene s(w, 1.0, 1.0);
  // The exact pairs come from the caller's allocator; the auxiliary filter is made once. Make both
  // before counting.
  ASSERT_NE(GetOrCreateRationalPair(*w.exact, s.ef.first), nullptr);
  long allocations;
  {
    CountingGmpMemory counting;
    RunEverything(*w.exact, s);
    allocations = CountingGmpMemory::Allocations();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(w.exact->GetErrorFlag(), 0u);
}

TEST(ExactVerticesHeap, WideInputsTakeHeapAndGiveItBack) {
  LVWorld w;
  Scene s(w, 1e-200, 1e200);
  ASSERT_NE(GetOrCreateRationalPair(*w.exact, s.ef.first), nullptr);
  long allocations;
  long releases;
  {
    CountingGmpMemory counting;
    RunEverything(*w.exact, s);
    for (LV* lv : {s.ve.first, s.ve.second, s.vf.first, s.vf.second, s.ee.first, s.ee.second, s.ef.first, s.ef.second,
                   s.ef2.first, s.ef2.second, s.ttt, s.nested, s.coplanar}) {
      w.exact->DeleteBarycentricCoordinates(lv);
    }
    allocations = CountingGmpMemory::Allocations();
    releases = CountingGmpMemory::Releases();
  }
  EXPECT_GT(allocations, 0);
  EXPECT_EQ(releases, allocations);
}

}  // namespace
