// Vertices of every kind from finite input whose intervals overflow (products or quotients beyond
// DBL_MAX): the filter must not store a value that is not finite. It leaves the not-computed marker in
// every value the call would have computed and answers 22, as for non-finite input; its local
// coordinates (operation 24) and rounded points (operation 22) never come from such values. Also finite
// stored values whose local coordinates or 3D point overflow.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "frame/codes.h"
#include "interval/local_coords.h"
#include "support/block_access.h"
#include "support/exact_reference.h"
#include "support/gmp_exact_bridge.h"
#include "support/lv_fixture.h"
#include "vertex/barycentric_block.h"
#include "vertex/vertex_coords.h"

namespace {

enum : uint64_t { kA = 1, kB, kC, kD, kE, kEdge = 100, kOtherEdge = 101, kTriangle = 200, kSecond = 201, kThird = 202 };

enum class Kind { EV, FV, EE, EF, FE, TTT, Coplanar };

struct Row {
  const char* name;
  Kind kind;
  std::vector<std::array<double, 3>> points;  // kA, kB, ... in order
};

// The records of a row: `record` gets the values checked here, `other` is its twin (or the nested
// record of a coplanar-edge vertex, or none).
struct Records {
  LV* record = nullptr;
  LV* twin = nullptr;
  bool twinHasValues = false;
  bool twoValues = false;  // the record's own element is a triangle
};

Records Build(LVWorld& w, const Row& row) {
  for (size_t i = 0; i < row.points.size(); ++i) {
    w.AddPoint(kA + i, row.points[i][0], row.points[i][1], row.points[i][2]);
  }
  Records r;
  switch (row.kind) {
    case Kind::EV: {  // edge (A, B), vertex C
      w.AddEdge(kEdge, kA, kB);
      const LVPair p = w.MakeVE(kC, kEdge, OnIE0);
      r.record = p.second;
      break;
    }
    case Kind::FV: {  // triangle (A, B, C), vertex D
      w.AddTriangle(kTriangle, kA, kB, kC);
      const LVPair p = w.MakeVF(kD, kTriangle, InIT);
      r.record = p.second;
      r.twoValues = true;
      break;
    }
    case Kind::EE: {  // edges (A, B) and (C, D)
      w.AddEdge(kEdge, kA, kB);
      w.AddEdge(kOtherEdge, kC, kD);
      const LVPair p = w.MakeEE(kEdge, kOtherEdge, OnIE0, OnIE0);
      r.record = p.first;
      r.twin = p.second;
      r.twinHasValues = true;
      break;
    }
    case Kind::EF:
    case Kind::FE: {  // edge (A, B), triangle (C, D, E)
      w.AddEdge(kEdge, kA, kB);
      w.AddTriangle(kTriangle, kC, kD, kE);
      const LVPair p = w.MakeEF(kEdge, kTriangle, OnIE0, InIT);
      r.record = row.kind == Kind::EF ? p.first : p.second;
      r.twin = row.kind == Kind::EF ? p.second : p.first;
      r.twinHasValues = true;
      r.twoValues = row.kind == Kind::FE;
      break;
    }
    case Kind::TTT: {  // triangles (A, B, C), (D, E, F), (G, H, I)
      w.AddTriangle(kTriangle, kA, kA + 1, kA + 2);
      w.AddTriangle(kSecond, kA + 3, kA + 4, kA + 5);
      w.AddTriangle(kThird, kA + 6, kA + 7, kA + 8);
      r.record = w.MakeTTT(kTriangle, kSecond, kThird, InIT);
      r.twoValues = true;
      break;
    }
    case Kind::Coplanar: {  // triangle (A, B, C), edge (D, E) with the nested vertex F on it
      w.AddTriangle(kTriangle, kA, kB, kC);
      w.AddEdge(kEdge, kD, kE);
      const LVPair nested = w.MakeVE(kA + 5, kEdge, OnIE0);
      r.record = w.MakeCoplanarIE(kTriangle, kEdge, nested.second, InIT);
      r.twoValues = true;
      break;
    }
  }
  return r;
}

const double kBig = 1e200;

std::vector<Row> Rows() {
  return {
      // t = (P1 - V) / (P1 - P0) = 1e300 / 1e-300.
      {"EV, quotient beyond DBL_MAX", Kind::EV, {{0, 0, 0}, {1e-300, 0, 0}, {-1e300, 0, 0}}},
      // The worked VF example scaled by 1e200: the normal's products overflow; t = s = 1/10.
      {"FV, normal beyond DBL_MAX", Kind::FV, {{kBig, 0, 0}, {0, kBig, 0}, {0, 0, 0}, {kBig / 10, kBig / 10, 0}}},
      // Edges of length 1e200 crossing at (1e199, 0, 0).
      {"EE, N beyond DBL_MAX", Kind::EE, {{0, 0, 0}, {kBig, 0, 0}, {kBig / 10, -kBig, 0}, {kBig / 10, kBig, 0}}},
      // The worked EF example scaled by 1e110: the mixed products overflow.
      {"EF, terms beyond DBL_MAX",
       Kind::EF,
       {{1e110, 1e110, -1e110}, {1e110, 1e110, 3e110}, {0, 0, 0}, {4e110, 0, 0}, {0, 4e110, 0}}},
      {"FE, terms beyond DBL_MAX",
       Kind::FE,
       {{1e110, 1e110, -1e110}, {1e110, 1e110, 3e110}, {0, 0, 0}, {4e110, 0, 0}, {0, 4e110, 0}}},
      // Own triangle near 1e-150, second near 1e150, third near 1.
      {"TTT, planes mixing 1e-150 and 1e150",
       Kind::TTT,
       {{0.7e-150, 0.2e-150, -0.3e-150},
        {-0.4e-150, 0.9e-150, 0.1e-150},
        {0.3e-150, -0.8e-150, 0.6e-150},
        {0.5e150, -0.6e150, 0.2e150},
        {0.1e150, 0.3e150, -0.9e150},
        {-0.7e150, 0.4e150, 0.8e150},
        {0.2, 0.5, -0.1},
        {-0.6, 0.3, 0.4},
        {0.9, -0.2, 0.7}}},
      // The worked coplanar-edge example scaled by 1e200: the normal overflows; t = s = 1/4.
      {"coplanar edge, normal beyond DBL_MAX",
       Kind::Coplanar,
       {{kBig, 0, 0}, {0, kBig, 0}, {0, 0, 0}, {kBig / 2, 0, 0}, {0, kBig / 2, 0}, {kBig / 4, kBig / 4, 0}}},
  };
}

}  // namespace

TEST(VertexOverflow, EveryKindLeavesTheMarkerAndAnswers22) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    LVWorld w;
    const Records r = Build(w, row);
    EXPECT_EQ(w.filter->ComputeBarycentricCoordinates(r.record, nullptr), kZYLUndecided);
    ASSERT_NE(r.record->BarycentricData, nullptr);
    EXPECT_TRUE(IsMarker(r.record->BarycentricData->FirstInterval));
    if (r.twoValues) {
      EXPECT_TRUE(IsMarker(r.record->BarycentricData->SecondInterval));
    }
    if (r.twinHasValues) {
      ASSERT_NE(r.twin->BarycentricData, nullptr);
      EXPECT_TRUE(IsMarker(r.twin->BarycentricData->FirstInterval));
    }
    // The filter's own local coordinates are not available; operation 24 without the exact object
    // writes (-1, -1), with it the exact object's rounding.
    ZYLCldInterval u(0.0);
    ZYLCldInterval v(0.0);
    EXPECT_EQ(GetIntervalLocalCoords(*w.filter, r.record, &u, &v), kZYLUndecided);
    double local[2] = {0.5, 0.5};
    w.filter->GetApproximateLocalCoordinates(r.record, local, false);
    EXPECT_EQ(local[0], -1.0);
    EXPECT_EQ(local[1], -1.0);
    double fromFilter[2] = {0.5, 0.5};
    double fromExact[2] = {0.5, 0.5};
    w.filter->GetApproximateLocalCoordinates(r.record, fromFilter, true);
    w.filterExact->GetApproximateLocalCoordinates(r.record, fromExact, true);
    EXPECT_EQ(std::memcmp(fromFilter, fromExact, sizeof fromFilter), 0);
    // The rounded point is the exact object's.
    ZYLR3DIntervalVector point;
    EXPECT_EQ(GetInterval3DCoords(*w.filter, r.record, &point), kZYLUndecided);
    double rounded[3] = {7, 7, 7};
    double exactRounded[3] = {7, 7, 7};
    w.filter->RoundToInitialCoordinatesType(r.record, rounded);
    w.filterExact->RoundToInitialCoordinatesType(r.record, exactRounded);
    EXPECT_EQ(std::memcmp(rounded, exactRounded, sizeof rounded), 0);
    // The input is a proper vertex: the exact object places it.
    EXPECT_EQ(w.filterExact->ComputeBarycentricCoordinates(r.record, nullptr), 0);
  }
}

// Stored values that are finite, but whose local coordinates or 3D point overflow: not available in
// intervals (22), so that the exact object answers.
TEST(VertexOverflow, FiniteValuesWhoseCoordinatesOverflow) {
  LVWorld w;
  w.AddPoint(kA, 1e300, 0, 0);
  w.AddPoint(kB, 0, 0, 0);
  w.AddPoint(kC, 0.5e300, 0, 0);
  w.AddEdge(kEdge, kA, kB);
  // On edge 1 measured from vertex 2: u = 1 - t.
  LV* lv = w.MakeVE(kC, kEdge, OnIE1).second;
  GetOrCreateBarycentricBlock(*w.filter, lv)->FirstInterval = ZYLCldInterval(DBL_MAX);
  ZYLCldInterval u(0.0);
  ZYLCldInterval v(0.0);
  EXPECT_EQ(GetIntervalLocalCoords(*w.filter, lv, &u, &v), kZYLUndecided);
  EXPECT_EQ(u.Lower(), 0.0);  // not written
  double local[2] = {0.5, 0.5};
  w.filter->GetApproximateLocalCoordinates(lv, local, false);
  EXPECT_EQ(local[0], -1.0);
  EXPECT_EQ(local[1], -1.0);
  // t A = DBL_MAX 1e300.
  ZYLR3DIntervalVector point;
  EXPECT_EQ(GetInterval3DCoords(*w.filter, lv, &point), kZYLUndecided);
  // A finite t whose point is finite is still the filter's.
  GetOrCreateBarycentricBlock(*w.filter, lv)->FirstInterval = ZYLCldInterval(0.5);
  EXPECT_EQ(GetInterval3DCoords(*w.filter, lv, &point), kZYLSuccess);
  EXPECT_TRUE(IntervalContains(point.x, ExactOf(0.5e300)));
  EXPECT_EQ(GetIntervalLocalCoords(*w.filter, lv, &u, &v), kZYLSuccess);
  EXPECT_TRUE(IntervalContains(u, mpq_class(1, 2)));
}
