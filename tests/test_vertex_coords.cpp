// The 3D point of a local vertex: GetInterval3DCoords, GetRational3DCoords and their rounding
// (operation 22), including when the filter must leave the rounding to the exact object.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "support/gmp_exact_bridge.h"
#include "support/lv_fixture.h"
#include "vertex/barycentric_block.h"
#include "vertex/vertex_coords.h"

namespace {

using Lines = std::vector<std::string>;
using Point = std::array<double, 3>;

const std::string kFilterError = "ZYLR3DPredicates2FromIntervalCoordinates::GetInterval3DCoords : error !!!";
const std::string kExactError =
    " ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType : error in computing 3D rational "
    "coordinates !!!";
const std::string kFilterNulDir =
    "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesVE : nul dir!!!";
const std::string kExactZeroLength =
    "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesVEE  : Error: zero length edge !!! ";

constexpr double kUnset = 123.0;

// Edge 20 = (A, B) with A = point 1, B = point 2, and the other mesh's vertex V = point 3.
void AddEdgeVertex(LVWorld& w, const Point& a, const Point& b, const Point& v) {
  w.AddPoint(1, a[0], a[1], a[2]);
  w.AddPoint(2, b[0], b[1], b[2]);
  w.AddPoint(3, v[0], v[1], v[2]);
  w.AddEdge(20, 1, 2);
}

// The filter's own rounding is a double inside a narrow enclosure: within 2^-40 of the model's size.
void ExpectNear(const Point& out, const Point& expected, double size, const char* name) {
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(out[k], expected[k], std::ldexp(size, -40)) << name << " coordinate " << k;
  }
}

Point Round(ZYLIR3DPredicates2* object, LV* lv) {
  Point out = {kUnset, kUnset, kUnset};
  object->RoundToInitialCoordinatesType(lv, out.data());
  return out;
}

}  // namespace

// Points of vertex- and edge-owned vertices, in both arithmetics and rounded by both objects.
TEST(VertexCoords, PointsOfVertexAndEdgeOwnedTypes) {
  struct Row {
    const char* name;
    Point a, b, v;
    bool useVE;  // the VE record (the point is V) rather than the EV record
    Point expected;
  };
  const Row rows[] = {
      {"VE: the vertex itself", {0, 0, 0}, {4, 0, 0}, {0.1, -0.3, 1e-300}, true, {0.1, -0.3, 1e-300}},
      {"EV with t = 1/4", {0, 0, 0}, {4, 0, 0}, {3, 0, 0}, false, {3, 0, 0}},
      {"EV on a slanted edge", {1, 1, 1}, {3, -1, 5}, {2, 0, 3}, false, {2, 0, 3}},
      {"EV near an end", {0, 0, 0}, {1, 0, 0}, {std::ldexp(1.0, -60), 0, 0}, false, {std::ldexp(1.0, -60), 0, 0}},
  };
  for (const Row& row : rows) {
    LVWorld w;
    AddEdgeVertex(w, row.a, row.b, row.v);
    LVPair forInterval = w.MakeVE(3, 20);
    LVPair forRational = w.MakeVE(3, 20);
    LVPair forFilterRounding = w.MakeVE(3, 20);
    LVPair forExactRounding = w.MakeVE(3, 20);
    auto pick = [&](LVPair pair) { return row.useVE ? pair.first : pair.second; };

    ZYLR3DIntervalVector interval;
    ASSERT_EQ(GetInterval3DCoords(*w.filter, pick(forInterval), &interval), 0) << row.name;
    EXPECT_TRUE(IntervalContains(interval.x, mpq_class(row.expected[0]))) << row.name;
    EXPECT_TRUE(IntervalContains(interval.y, mpq_class(row.expected[1]))) << row.name;
    EXPECT_TRUE(IntervalContains(interval.z, mpq_class(row.expected[2]))) << row.name;
    ZYLR3DRationalVector rational;
    ASSERT_EQ(GetRational3DCoords(*w.exact, pick(forRational), &rational), 0) << row.name;
    EXPECT_TRUE(rational == ZYLR3DRationalVector(row.expected[0], row.expected[1], row.expected[2])) << row.name;

    const Point filterRounding = Round(w.filter, pick(forFilterRounding));
    ExpectNear(filterRounding, row.expected, 8.0, row.name);
    if (row.useVE) {
      EXPECT_EQ(filterRounding, row.expected) << row.name;  // the callback's point, exactly
    }
    EXPECT_EQ(Round(w.exact, pick(forExactRounding)), row.expected) << row.name;
    if (row.useVE) {
      // A vertex-owned point needs no block, in either record.
      for (LVPair pair : {forInterval, forRational, forFilterRounding, forExactRounding}) {
        EXPECT_EQ(pair.first->BarycentricData, nullptr) << row.name;
        EXPECT_EQ(pair.second->BarycentricData, nullptr) << row.name;
      }
    } else {
      // The filter decided: no exact pair was needed.
      EXPECT_EQ(forFilterRounding.second->BarycentricData->RationalPair, nullptr) << row.name;
    }
    EXPECT_TRUE(w.diagnostics.Lines().empty()) << row.name;
    EXPECT_EQ(w.filter->GetErrorFlag(), 0u);
    EXPECT_EQ(w.exact->GetErrorFlag(), 0u);
  }
}

// The filter rounds its own enclosure only when every coordinate's width is at most 2^-40 times the
// largest absolute coordinate of the defining points; otherwise the exact object rounds (and its pair
// then exists). The block's t is set by hand to an interval of half-width w around the true 1/4.
TEST(VertexCoords, FilterRoundsOnlyNarrowEnclosures) {
  struct Row {
    const char* name;
    Point v;           // the other mesh's vertex (its coordinates count in the size)
    int halfWidthLog;  // w = 2^halfWidthLog, around a midpoint off by 2^halfWidthLog / 2
    bool filterRounds;
  };
  // Edge (0,0,0)-(4,0,0): the x coordinate's width is about 8 w; the size is 4 unless V is larger.
  const Row rows[] = {
      {"narrow", {3, 0, 0}, -46, true},
      {"just narrow", {3, 0, 0}, -42, true},
      {"wide", {3, 0, 0}, -40, false},
      {"very wide", {3, 0, 0}, -3, false},
      {"wide, but a large defining point", {3, 1024, 0}, -40, true},
  };
  for (const Row& row : rows) {
    LVWorld w;
    AddEdgeVertex(w, {0, 0, 0}, {4, 0, 0}, row.v);
    LV* ev = w.MakeVE(3, 20).second;
    ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*w.filter, ev);
    ASSERT_NE(block, nullptr);
    const double halfWidth = std::ldexp(1.0, row.halfWidthLog);
    block->FirstInterval = ZYLCldInterval::FromBounds(0.25 - halfWidth / 2, 0.25 + 3 * halfWidth / 2);
    const Point out = Round(w.filter, ev);
    if (row.filterRounds) {
      EXPECT_EQ(block->RationalPair, nullptr) << row.name;
      EXPECT_NEAR(out[0], 3.0, 16 * halfWidth) << row.name;
      EXPECT_NE(out[0], 3.0) << row.name;  // the filter's own midpoint, not the exact point
    } else {
      ASSERT_NE(block->RationalPair, nullptr) << row.name;
      EXPECT_EQ(out, (Point{3, 0, 0})) << row.name;
    }
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 0.0);
    EXPECT_TRUE(w.diagnostics.Lines().empty()) << row.name;
  }
}

// Failures: result codes, messages, error flags, output left alone.
TEST(VertexCoords, Failures) {
  LVWorld w;
  AddEdgeVertex(w, {0, 0, 0}, {4, 0, 0}, {3, 0, 0});
  ZYLR3DIntervalVector interval;
  ZYLR3DRationalVector rational;

  // Null record or output.
  LV* ev = w.MakeVE(3, 20).second;
  EXPECT_EQ(GetInterval3DCoords(*w.filter, nullptr, &interval), 666);
  EXPECT_EQ(GetInterval3DCoords(*w.filter, ev, nullptr), 666);
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kFilterError, kFilterError}));
  w.diagnostics.Clear();
  EXPECT_EQ(GetRational3DCoords(*w.exact, nullptr, &rational), 666);
  EXPECT_EQ(GetRational3DCoords(*w.exact, ev, nullptr), 666);
  EXPECT_TRUE(w.diagnostics.Lines().empty());
  EXPECT_EQ(ev->BarycentricData, nullptr);
  EXPECT_EQ(Round(w.filter, nullptr), (Point{kUnset, kUnset, kUnset}));
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kFilterError, kExactError}));
  w.diagnostics.Clear();
  EXPECT_EQ(Round(w.exact, nullptr), (Point{kUnset, kUnset, kUnset}));
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kExactError}));
  w.diagnostics.Clear();
  w.filter->RoundToInitialCoordinatesType(ev, nullptr);
  w.exact->RoundToInitialCoordinatesType(ev, nullptr);
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kExactError, kExactError}));
  w.diagnostics.Clear();

  // Vertex type 12: the callback is still asked (own element only), both fail, no block.
  LV* odd = w.Make(12, 20, 3);
  const int callsBefore = w.CallbackCalls();
  EXPECT_EQ(GetInterval3DCoords(*w.filter, odd, &interval), 1);
  EXPECT_EQ(w.CallbackCalls(), callsBefore + 1);
  EXPECT_TRUE(w.LastOwnElementOnly());
  EXPECT_EQ(GetRational3DCoords(*w.exact, odd, &rational), 1);
  EXPECT_EQ(w.CallbackCalls(), callsBefore + 2);
  EXPECT_EQ(odd->BarycentricData, nullptr);
  EXPECT_TRUE(w.diagnostics.Lines().empty());
  EXPECT_EQ(Round(w.exact, odd), (Point{kUnset, kUnset, kUnset}));
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kExactError}));
  w.diagnostics.Clear();
  EXPECT_EQ(Round(w.filter, odd), (Point{kUnset, kUnset, kUnset}));
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kExactError}));
  w.diagnostics.Clear();
  EXPECT_EQ(w.filter->GetErrorFlag(), 0u);
  EXPECT_EQ(w.exact->GetErrorFlag(), 0u);

  // An edge-owned record without callback: all points at the origin, so the edge has no length and
  // both fail (the filter through the exact object).
  LV* blind = w.MakeVE(3, 20).second;
  blind->GeometryCallback = nullptr;
  EXPECT_EQ(GetInterval3DCoords(*w.filter, blind, &interval), 22);
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kFilterNulDir}));
  w.diagnostics.Clear();
  EXPECT_EQ(Round(w.filter, blind), (Point{kUnset, kUnset, kUnset}));
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kExactZeroLength, kExactError}));
  EXPECT_EQ(w.filterExact->GetErrorFlag(), 1u);
  EXPECT_EQ(w.filter->GetErrorFlag(), 0u);
  w.diagnostics.Clear();
  // A vertex-owned record without callback is the origin.
  LV* blindVertex = w.MakeVE(3, 20).first;
  blindVertex->GeometryCallback = nullptr;
  EXPECT_EQ(Round(w.filter, blindVertex), (Point{0, 0, 0}));
  EXPECT_EQ(Round(w.exact, blindVertex), (Point{0, 0, 0}));

  // A block holding the marker (made through an exact object): the filter defers, the exact object
  // rounds its own pair.
  LV* marked = w.MakeVE(3, 20).second;
  ASSERT_EQ(w.filterExact->ComputeBarycentricCoordinates(marked, nullptr), 0);
  EXPECT_EQ(GetInterval3DCoords(*w.filter, marked, &interval), 22);
  EXPECT_EQ(Round(w.filter, marked), (Point{3, 0, 0}));
  EXPECT_TRUE(w.diagnostics.Lines().empty());

  // The filter without exact object writes nothing.
  LV* plain = w.MakeVE(3, 20).second;
  w.filter->SetRationalPredicates(nullptr);
  w.filterExact = nullptr;
  EXPECT_EQ(Round(w.filter, plain), (Point{kUnset, kUnset, kUnset}));
  EXPECT_TRUE(w.diagnostics.Lines().empty());
}

// No allocator, a failing allocator, and non-finite own points.
TEST(VertexCoords, AllocatorAndUndefinedPoints) {
  struct Row {
    const char* name;
    Point v;
    bool useVE;
    int allocator;  // 0 arena, 1 none, 2 failing
    int32_t intervalResult;
    int32_t rationalResult;
    uint32_t exactErrorFlag;
  };
  const Row rows[] = {
      {"no allocator", {3, 0, 0}, false, 1, 12, 1, 0},
      {"failing allocator", {3, 0, 0}, false, 2, 12, 1, 0},
      // The filter does not vouch for a point that is not finite: 22, the exact object must answer.
      {"VE with NaN vertex", {NAN, 0, 0}, true, 0, 22, 1, 1},
      {"VE with infinite vertex", {0, INFINITY, 0}, true, 0, 22, 1, 1},
  };
  for (const Row& row : rows) {
    LVWorld w;
    AddEdgeVertex(w, {0, 0, 0}, {4, 0, 0}, row.v);
    if (row.allocator == 1) {
      w.filter->SetAllocator(nullptr);
      w.exact->SetAllocator(nullptr);
    } else if (row.allocator == 2) {
      w.arena.FailFromNow();
    }
    LVPair pair = w.MakeVE(3, 20);
    LV* lv = row.useVE ? pair.first : pair.second;
    ZYLR3DIntervalVector interval;
    ZYLR3DRationalVector rational;
    EXPECT_EQ(GetInterval3DCoords(*w.filter, lv, &interval), row.intervalResult) << row.name;
    EXPECT_EQ(GetRational3DCoords(*w.exact, lv, &rational), row.rationalResult) << row.name;
    EXPECT_EQ(w.exact->GetErrorFlag(), row.exactErrorFlag) << row.name;
    EXPECT_EQ(lv->BarycentricData, nullptr) << row.name;
    w.diagnostics.Clear();
    EXPECT_EQ(Round(w.exact, lv), (Point{kUnset, kUnset, kUnset})) << row.name;
    EXPECT_EQ(Round(w.filter, lv), (Point{kUnset, kUnset, kUnset})) << row.name;
    EXPECT_EQ(w.diagnostics.Lines(), (Lines{kExactError, kExactError})) << row.name;
  }
}

// Release and re-creation: after the filter's DeleteBarycentricCoordinates the point is computed anew.
TEST(VertexCoords, ReleaseAndRecompute) {
  LVWorld w;
  AddEdgeVertex(w, {0, 0, 0}, {4, 0, 0}, {3, 0, 0});
  LV* ev = w.MakeVE(3, 20).second;
  ASSERT_EQ(w.exact->ComputeBarycentricCoordinates(ev, nullptr), 0);
  ASSERT_EQ(w.filter->ComputeBarycentricCoordinates(ev, nullptr), 0);
  w.Release(ev);
  EXPECT_EQ(ev->BarycentricData, nullptr);
  w.MovePoint(3, 1, 0, 0);  // t = 3/4 now
  ExpectNear(Round(w.filter, ev), Point{1, 0, 0}, 4.0, "recomputed");
  ASSERT_NE(ev->BarycentricData, nullptr);
  EXPECT_TRUE(IntervalContains(ev->BarycentricData->FirstInterval, mpq_class(3, 4)));
  w.exact->DeleteBarycentricCoordinates(ev);
  EXPECT_EQ(Round(w.exact, ev), (Point{1, 0, 0}));
  ASSERT_NE(ev->BarycentricData->RationalPair, nullptr);
}

// The caller's rounding mode changes nothing: the same intervals, exact values and rounded points in
// every mode, and the mode is the caller's again afterwards.
TEST(VertexCoords, CallerRoundingModeChangesNothing) {
  const Point a = {0.1, -0.7, 1.0 / 3.0};
  const Point b = {5.3, 2.9, -1e-3};
  const Point v = {2.0000000001, 0.5, 0.2};
  struct Result {
    double low, high;
    Point filterPoint, exactPoint;
  };
  auto run = [&]() {
    LVWorld w;
    AddEdgeVertex(w, a, b, v);
    LVPair forFilter = w.MakeVE(3, 20);
    LVPair forExact = w.MakeVE(3, 20);
    Result r{};
    EXPECT_EQ(w.filter->ComputeBarycentricCoordinates(forFilter.first, nullptr), 0);
    r.low = forFilter.second->BarycentricData->FirstInterval.Lower();
    r.high = forFilter.second->BarycentricData->FirstInterval.Upper();
    r.filterPoint = Round(w.filter, forFilter.second);
    r.exactPoint = Round(w.exact, forExact.second);
    return r;
  };
  const Result nearest = run();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    const Result r = run();
    const int after = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(after, mode);
    EXPECT_EQ(r.low, nearest.low) << mode;
    EXPECT_EQ(r.high, nearest.high) << mode;
    EXPECT_EQ(r.filterPoint, nearest.filterPoint) << mode;
    EXPECT_EQ(r.exactPoint, nearest.exactPoint) << mode;
  }
}

// Edge- and triangle-owned vertices of every kind that the barycentric helpers place: the point of
// each record in both arithmetics, and both objects' rounding.
TEST(VertexCoords, PointsOfEveryPlacedKind) {
  LVWorld w;
  w.AddPoint(1, 0, 0, 0);
  w.AddPoint(2, 4, 0, 0);
  w.AddPoint(3, 0, 4, 0);
  w.AddTriangle(30, 1, 2, 3);
  w.AddPoint(4, 1, 1, -1);
  w.AddPoint(5, 1, 1, 1);
  w.AddEdge(21, 4, 5);  // pierces the triangle at (1, 1, 0)
  w.AddPoint(6, 0, 2, 0);
  w.AddPoint(7, 2, 0, 0);
  w.AddEdge(22, 6, 7);  // crosses edge 23 at (1, 1, 0)
  w.AddPoint(8, 2, 2, 0);
  w.AddEdge(23, 1, 8);
  w.AddPoint(9, 1, 1, 0);  // a vertex of the other mesh inside the triangle
  const Point expected = {1, 1, 0};
  struct Row {
    const char* name;
    LV* lv;
  };
  const LVPair ef = w.MakeEF(21, 30);
  const LVPair ee = w.MakeEE(22, 23);
  const LVPair vf = w.MakeVF(9, 30);
  const Row rows[] = {
      {"EF", ef.first},       {"FE", ef.second}, {"EE", ee.first},
      {"EE twin", ee.second}, {"FV", vf.second}, {"VF", vf.first},
  };
  for (const Row& row : rows) {
    ZYLR3DIntervalVector interval;
    ASSERT_EQ(GetInterval3DCoords(*w.filter, row.lv, &interval), 0) << row.name;
    EXPECT_TRUE(IntervalContains(interval.x, mpq_class(1)) && IntervalContains(interval.y, mpq_class(1)) &&
                IntervalContains(interval.z, mpq_class(0)))
        << row.name;
    ZYLR3DRationalVector rational;
    ASSERT_EQ(GetRational3DCoords(*w.exact, row.lv, &rational), 0) << row.name;
    EXPECT_TRUE(rational == ZYLR3DRationalVector(1.0, 1.0, 0.0)) << row.name;
    ExpectNear(Round(w.filter, row.lv), expected, 4.0, row.name);
    EXPECT_EQ(Round(w.exact, row.lv), expected) << row.name;
  }
  EXPECT_TRUE(w.diagnostics.Lines().empty());
  EXPECT_EQ(w.filter->GetErrorFlag(), 0u);
  EXPECT_EQ(w.exact->GetErrorFlag(), 0u);
}
