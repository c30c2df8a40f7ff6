// The exact object's higher operations on vertices of common sizes take no heap memory: with GMP's
// allocation functions counted (the exact integers, quotients and fractions take memory there, and only
// there, beyond their inline limbs), operations 12, 13, 14, 16, 17, 18 and 19 on local vertices of every
// kind (VF, EE, EF, TTT, coplanar edge, corners) and on faces through them allocate nothing; inputs spread
// from 1e-200 to 1e200 do allocate, and give it all back.
#include <gtest/gtest.h>

#include <vector>

#include "frame/rational_predicates.h"
#include "support/counting_gmp_memory.h"
#include "support/lv_fixture.h"
#include "vertex/barycentric_block.h"

namespace {

// Local vertices of triangle 3 of every kind, over points of which the even ones are scaled by
// `evenScale` and the odd ones by `oddScale` (both 1: common sizes).
struct Scene {
  Scene(LVWorld& w, double evenScale, double oddScale) {
    const double p[][3] = {{0.1, 0.2, 0.3},    {10.7, 3.9, -2.2},  {4.1, -1.3, 0.7}, {6.2, 2.5, 1.9},
                           {3.3, 4.4, -0.25},  {0.5, 0.125, 0.75}, {2.0, -3.0, 1.5}, {1.25, 1.5, 0.5},
                           {-2.5, 0.75, 3.25}, {0.6, 0.6, 0.6},    {3.9, 1.1, 0.1},  {0.3, 2.9, -1.7}};
    for (int i = 0; i < 12; ++i) {
      const double s = i % 2 == 0 ? evenScale : oddScale;
      w.AddPoint(100 + i, p[i][0] * s, p[i][1] * s, p[i][2] * s);
    }
    w.AddEdge(1, 100, 101);
    w.AddEdge(2, 102, 103);
    w.AddTriangle(3, 104, 105, 106);
    w.AddTriangle(4, 102, 107, 108);
    w.AddTriangle(5, 100, 103, 109);
    w.AddEdge(6, 107, 108);
    w.AddEdge(7, 110, 111);
    w.AddEdge(8, 105, 106);  // edge 0 of triangle 3
    local.push_back(w.MakeVF(109, 3, InIT).second);
    local.push_back(w.MakeEF(1, 3, OnIE0, InIT).second);
    local.push_back(w.MakeEF(7, 3, OnIE0, InIT).second);
    local.push_back(w.MakeEF(8, 4, OnIE0, InIT).first);
    local.push_back(w.MakeEE(8, 2, OnIE0, OnIE1).first);
    local.push_back(w.MakeTTT(3, 4, 5, InIT));
    local.push_back(w.MakeCoplanarIE(3, 6, w.MakeVE(107, 6, OnIE0).second, InIT));
    for (int position : {OnIV0, OnIV1, OnIV2}) {
      local.push_back(w.Make(VV, 104 + static_cast<uint64_t>(position), 0, 0, 0, position));
    }
  }
  std::vector<LV*> local;
};

// Every operation on every tuple of the scene's local vertices; faces through the rounded ends. Returns
// how many answers were signs or orders (-1, 0, +1), so that the counting covers real computations.
int RunEverything(ZYLR3DPredicates2FromRationalCoordinates& e, Scene& s) {
  int answers = 0;
  auto count = [&answers](int32_t r) { answers += r >= -1 && r <= 1 ? 1 : 0; };
  const std::vector<LV*>& v = s.local;
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      const size_t k = (i + j + 1) % n;
      const size_t l = (i * 3 + j + 2) % n;
      count(e.GiveLexicographicOrderInTriangle(v[i], v[j]));
      count(e.SignOfOrientationOfLVs(v[i], v[j], v[k], v[l]));
      count(e.CompareLEAroundLVonIT(v[i], v[j], v[k]));
      e.IsAbove(v[i], v[j], v[k], v[l]);
      double a[3] = {0, 0, 0};
      double b[3] = {0, 0, 0};
      e.RoundToInitialCoordinatesType(v[i], a);
      e.RoundToInitialCoordinatesType(v[j], b);
      double apex[3];
      e.RoundToInitialCoordinatesType(v[k], apex);
      const double t1[9] = {a[0], a[1], a[2], b[0], b[1], b[2], apex[0], apex[1], apex[2]};
      e.RoundToInitialCoordinatesType(v[l], apex);
      const double t2[9] = {a[0], a[1], a[2], b[0], b[1], b[2], apex[0], apex[1], apex[2]};
      count(e.SignOfRotationOfFaceAroundEdgeBuiltEdge(v[i], v[j], t1, t2));
      uint32_t direction = 0;
      count(e.CompareFaceAroundEdgeBuiltEdge(v[i], v[j], t1, t2, 1, -1, &direction));
      ZYLR3DInitEdgeDataForPredicates edge;
      for (int c = 0; c < 3; ++c) {
        edge.Start[c] = a[c];
        edge.End[c] = b[c];
      }
      edge.Direction = 0;
      direction = 0;
      count(e.CompareFaceAroundEdgeInitEdge(&edge, t1, t2, -1, 1, &direction));
    }
  }
  return answers;
}

TEST(ExactHigherHeap, CommonSizesTakeNone) {
  LVWorld w;
  Scene s(w, 1.0, 1.0);
  // The exact pairs come from the caller's allocator; the auxiliary filter is made once. Make both
  // before counting.
  ASSERT_NE(GetOrCreateRationalPair(*w.exact, s.local[1]), nullptr);
  long allocations;
  int answers;
  {
    CountingGmpMemory counting;
    answers = RunEverything(*w.exact, s);
    allocations = CountingGmpMemory::Allocations();
  }
  EXPECT_EQ(allocations, 0);
  // 100 tuples, 6 counted operations each: nearly all of them answer.
  EXPECT_GT(answers, 500);
}

TEST(ExactHigherHeap, WideInputsTakeHeapAndGiveItBack) {
  LVWorld w;
  Scene s(w, 1e-200, 1e200);
  ASSERT_NE(GetOrCreateRationalPair(*w.exact, s.local[1]), nullptr);
  long allocations;
  long releases;
  {
    CountingGmpMemory counting;
    RunEverything(*w.exact, s);
    // Every record with a pair: the local vertices, their twins and the nested record.
    for (LV* lv : s.local) {
      w.exact->DeleteBarycentricCoordinates(lv);
      w.exact->DeleteBarycentricCoordinates(lv->Twin);
      if (lv->VertexType == CoplanarIE) {
        w.exact->DeleteBarycentricCoordinates(reinterpret_cast<LV*>(static_cast<uintptr_t>(lv->SupportKeys[3])));
      }
    }
    allocations = CountingGmpMemory::Allocations();
    releases = CountingGmpMemory::Releases();
  }
  EXPECT_GT(allocations, 0);
  EXPECT_EQ(releases, allocations);
}

}  // namespace
