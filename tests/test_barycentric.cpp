// ComputeBarycentricCoordinates (operation 11): choice of the record and its twin, the mirror-type
// checks with their texts, VV records, and the VE/EV helpers of both implementations.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "interval/barycentric.h"
#include "rational/barycentric.h"
#include "support/block_access.h"
#include "support/exact_reference.h"
#include "support/gmp_exact_bridge.h"
#include "support/lv_fixture.h"
#include "support/plane_vertex_examples.h"
#include "support/ve_reference.h"
#include "vertex/barycentric_block.h"

namespace {

const std::string kFilterPrefix = "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinates : ";
const std::string kExactMismatch =
    "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinates : inconsistent vertex type ( mess  != ";
const std::string kFilterNulDir =
    "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesVE : nul dir!!!";
const std::string kExactZeroLength =
    "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesVEE  : Error: zero length edge !!! ";

using Lines = std::vector<std::string>;

// True when the exact number equals (P1_k - V_k) / (P1_k - P0_k): checked as t (P1_k - P0_k) = P1_k - V_k,
// and its rounding against the mpq value.
bool ExactPairHolds(const ZYLCldFloatFieldExtension& t, const std::array<double, 9>& p, int k) {
  const ZYLCldFloatFieldExtension d = ZYLCldFloatFieldExtension(p[3 + k]) - ZYLCldFloatFieldExtension(p[k]);
  const ZYLCldFloatFieldExtension n = ZYLCldFloatFieldExtension(p[3 + k]) - ZYLCldFloatFieldExtension(p[6 + k]);
  return compare(t * d, n) == 0 && !t.IsUndefined() && to_double(t) == NearestDouble(ExactEdgeParameter(p, k));
}

// A world with one VE vertex: point 1 = P0, 2 = P1, edge 20 = (P0, P1), point 3 = V.
struct VEWorld {
  explicit VEWorld(const std::array<double, 9>& p) {
    w.AddPoint(1, p[0], p[1], p[2]);
    w.AddPoint(2, p[3], p[4], p[5]);
    w.AddPoint(3, p[6], p[7], p[8]);
    w.AddEdge(20, 1, 2);
  }
  LVWorld w;
};

}  // namespace

// Mirror-type violations, unknown types and null arguments: result, texts of both implementations, no
// block created.
TEST(ComputeBarycentricCoordinates, TwinChecksAndTheirTexts) {
  struct Row {
    int32_t type;
    int32_t twinType;  // -1: no twin
    int32_t expected;
    std::string filterLine;  // empty: none
    std::string exactLine;
  };
  const Row rows[] = {
      {VV, EV, 1, kFilterPrefix + "inconsistent vertex type (VV != 2 !!!", kExactMismatch + "2 !!!"},
      {VE, FV, 1, kFilterPrefix + "invalid vertex type (EV !=4 !!!", kExactMismatch + "4 !!!"},
      {VE, VE, 1, kFilterPrefix + "invalid vertex type (EV !=1 !!!", kExactMismatch + "1 !!!"},
      {EV, EV, 1, kFilterPrefix + "invalid vertex type (VE !=2 !!!", kExactMismatch + "2 !!!"},
      {VF, VF, 1, kFilterPrefix + "invalid vertex type (FV !=3 !!!", kExactMismatch + "3 !!!"},
      {FV, EE, 1, kFilterPrefix + "invalid vertex type (VF !=5 !!!", kExactMismatch + "5 !!!"},
      {EE, EF, 1, kFilterPrefix + "invalid vertex type (EE !=6 !!!", kExactMismatch + "6 !!!"},
      {EF, EF, 1, kFilterPrefix + "invalid vertex type (FE !=6 !!!", kExactMismatch + "6 !!!"},
      {FE, TTT, 1, kFilterPrefix + "invalid vertex type (EF !=8 !!!", kExactMismatch + "8 !!!"},
      {VE, 12, 1, kFilterPrefix + "invalid vertex type (EV !=12 !!!", kExactMismatch + "12 !!!"},
      {12, -1, 1, kFilterPrefix + "invalid vertex type =12 !!!", ""},
      {12, VV, 1, kFilterPrefix + "invalid vertex type =12 !!!", kExactMismatch + "0 !!!"},
      {-3, -1, 1, kFilterPrefix + "invalid vertex type =-3 !!!", ""},
      {10, EV, 1, kFilterPrefix + "invalid vertex type =10 !!!", kExactMismatch + "2 !!!"},
      {VE, -1, 1, "", ""},  // VE record without twin: the helper has no EV record
  };
  for (const Row& row : rows) {
    for (int implementation = 0; implementation < 2; ++implementation) {
      LVWorld w;
      w.AddPoint(1, 0, 0, 0);
      w.AddPoint(2, 4, 0, 0);
      w.AddPoint(3, 1, 0, 0);
      w.AddEdge(20, 1, 2);
      LV* record = w.Make(row.type, 20, 3);
      if (row.twinType >= 0) {
        record->Twin = w.Make(row.twinType, 3, 20);
      }
      ZYLIR3DPredicates2* object =
          implementation == 0 ? static_cast<ZYLIR3DPredicates2*>(w.filter) : static_cast<ZYLIR3DPredicates2*>(w.exact);
      const std::string& line = implementation == 0 ? row.filterLine : row.exactLine;
      EXPECT_EQ(object->ComputeBarycentricCoordinates(record, nullptr), row.expected)
          << "type " << row.type << " twin " << row.twinType << " impl " << implementation;
      EXPECT_EQ(w.diagnostics.Lines(), line.empty() ? Lines{} : Lines{line})
          << "type " << row.type << " twin " << row.twinType << " impl " << implementation;
      EXPECT_EQ(record->BarycentricData, nullptr);
      if (record->Twin != nullptr) {
        EXPECT_EQ(record->Twin->BarycentricData, nullptr);
      }
      EXPECT_EQ(object->GetErrorFlag(), 0u);
      // The same twin given explicitly as the second record.
      if (record->Twin != nullptr) {
        w.diagnostics.Clear();
        EXPECT_EQ(object->ComputeBarycentricCoordinates(record, record->Twin), row.expected);
        EXPECT_EQ(w.diagnostics.Lines(), line.empty() ? Lines{} : Lines{line});
      }
    }
  }
  LVWorld w;
  EXPECT_EQ(w.filter->ComputeBarycentricCoordinates(nullptr, nullptr), 666);
  EXPECT_EQ(w.exact->ComputeBarycentricCoordinates(nullptr, nullptr), 666);
  EXPECT_TRUE(w.diagnostics.Lines().empty());
}

// Which records are computed: the twin from the first record, an explicit second record over the
// first's Twin, a lone second record without twin check; VV records get an empty block.
TEST(ComputeBarycentricCoordinates, ChoiceOfRecordAndTwin) {
  const std::array<double, 9> p = {0, 0, 0, 4, 0, 0, 1, 0, 0};  // t = 3/4
  for (int implementation = 0; implementation < 2; ++implementation) {
    VEWorld v(p);
    LVWorld& w = v.w;
    ZYLIR3DPredicates2* object =
        implementation == 0 ? static_cast<ZYLIR3DPredicates2*>(w.filter) : static_cast<ZYLIR3DPredicates2*>(w.exact);
    auto holdsThreeQuarters = [&](const LV* ev) {
      if (ev->BarycentricData == nullptr) {
        return false;
      }
      if (implementation == 0) {
        return IntervalContains(ev->BarycentricData->FirstInterval, mpq_class(3, 4)) &&
               ev->BarycentricData->RationalPair == nullptr;
      }
      return ev->BarycentricData->RationalPair != nullptr &&
             compare(ev->BarycentricData->RationalPair[0], ZYLCldFloatFieldExtension(0.75)) == 0 &&
             IsMarker(ev->BarycentricData->FirstInterval);
    };
    // A VE record alone: its Twin receives t, the VE record gets no block.
    LVPair a = w.MakeVE(3, 20);
    EXPECT_EQ(object->ComputeBarycentricCoordinates(a.first, nullptr), 0);
    EXPECT_TRUE(holdsThreeQuarters(a.second)) << implementation;
    EXPECT_EQ(a.first->BarycentricData, nullptr);
    // The EV record alone, through its Twin (a VE record).
    LVPair b = w.MakeVE(3, 20);
    EXPECT_EQ(object->ComputeBarycentricCoordinates(b.second, nullptr), 0);
    EXPECT_TRUE(holdsThreeQuarters(b.second)) << implementation;
    EXPECT_EQ(b.first->BarycentricData, nullptr);
    // An explicit second record wins over the first's Twin.
    LVPair c = w.MakeVE(3, 20);
    LV* stray = w.Make(FV, 30, 3);
    c.first->Twin = stray;
    EXPECT_EQ(object->ComputeBarycentricCoordinates(c.first, c.second), 0);
    EXPECT_TRUE(holdsThreeQuarters(c.second)) << implementation;
    EXPECT_EQ(stray->BarycentricData, nullptr);
    // An EV record as second argument, first null: no twin check, even with a wrong Twin.
    LVPair d = w.MakeVE(3, 20);
    d.second->Twin = stray;
    EXPECT_EQ(object->ComputeBarycentricCoordinates(nullptr, d.second), 0);
    EXPECT_TRUE(holdsThreeQuarters(d.second)) << implementation;
    // A VE record as second argument, first null: no EV record to receive t.
    LVPair e = w.MakeVE(3, 20);
    EXPECT_EQ(object->ComputeBarycentricCoordinates(nullptr, e.first), 1);
    EXPECT_EQ(e.second->BarycentricData, nullptr);
    // A second call recomputes.
    if (implementation == 0) {
      d.second->BarycentricData->FirstInterval = ZYLCldInterval(5.0);
    } else {
      d.second->BarycentricData->RationalPair[0] = ZYLCldFloatFieldExtension(5.0);
    }
    EXPECT_EQ(object->ComputeBarycentricCoordinates(d.second, d.first), 0);
    EXPECT_TRUE(holdsThreeQuarters(d.second)) << implementation;
    // VV with VV twin: 0; the filter leaves a marker block, the exact object a block with pair (-1, -1).
    w.AddPoint(4, 7, 7, 7);
    LVPair vv = w.MakeVV(4, 3);
    EXPECT_EQ(object->ComputeBarycentricCoordinates(vv.first, nullptr), 0);
    ASSERT_NE(vv.first->BarycentricData, nullptr);
    EXPECT_TRUE(IsMarker(vv.first->BarycentricData->FirstInterval));
    EXPECT_TRUE(IsMarker(vv.first->BarycentricData->SecondInterval));
    EXPECT_EQ(vv.second->BarycentricData, nullptr);
    if (implementation == 0) {
      EXPECT_EQ(vv.first->BarycentricData->RationalPair, nullptr);
    } else {
      ASSERT_NE(vv.first->BarycentricData->RationalPair, nullptr);
      EXPECT_EQ(compare(vv.first->BarycentricData->RationalPair[0], ZYLCldFloatFieldExtension(-1.0)), 0);
      EXPECT_EQ(compare(vv.first->BarycentricData->RationalPair[1], ZYLCldFloatFieldExtension(-1.0)), 0);
    }
    // VV without allocator: still 0, no block.
    w.filter->SetAllocator(nullptr);
    w.exact->SetAllocator(nullptr);
    LVPair bare = w.MakeVV(4, 3);
    EXPECT_EQ(object->ComputeBarycentricCoordinates(bare.first, nullptr), 0);
    EXPECT_EQ(bare.first->BarycentricData, nullptr);
    EXPECT_TRUE(w.diagnostics.Lines().empty());
    EXPECT_EQ(object->GetErrorFlag(), 0u);
  }
}

// TTT and CoplanarIE records are the business of operations 15 and 20 of the same object: the
// dispatcher answers what they answer, whatever the twin, with the same texts.
TEST(ComputeBarycentricCoordinates, TypesEightAndNineGoToTheirOperations) {
  for (int implementation = 0; implementation < 2; ++implementation) {
    for (int32_t type : {TTT, CoplanarIE}) {
      LVWorld w;
      ZYLIR3DPredicates2* object =
          implementation == 0 ? static_cast<ZYLIR3DPredicates2*>(w.filter) : static_cast<ZYLIR3DPredicates2*>(w.exact);
      LV* direct = w.Make(type, 30, 31, 32, 0, InIT, false);
      LV* dispatched = w.Make(type, 30, 31, 32, 0, InIT, false);
      dispatched->Twin = w.Make(VE, 1, 2);  // not checked
      const int32_t expected = type == TTT
                                   ? object->ComputeCoordinateForTTTVertex(direct)
                                   : object->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(direct);
      const Lines expectedLines = w.diagnostics.Lines();
      w.diagnostics.Clear();
      EXPECT_EQ(object->ComputeBarycentricCoordinates(dispatched, nullptr), expected) << type;
      EXPECT_EQ(w.diagnostics.Lines(), expectedLines) << type;
      EXPECT_EQ(dispatched->Twin->BarycentricData, nullptr);
    }
  }
}

// The VE/EV helpers on chosen edges: both implementations' results, stored values, texts, error flag.
TEST(ComputeBarycentricCoordinates, VEHelpersOnChosenEdges) {
  const double tiny = std::ldexp(1.0, -1074);
  struct Row {
    const char* name;
    std::array<double, 9> p;  // P0, P1, V
    bool callback;
    // Filter: result, axis of the stored t (-1: none stored), marker written, lines.
    int32_t filterResult;
    int filterAxis;
    bool filterMarker;
    bool filterNulDir;
    // Exact object: result, axis of the stored t (-1: no pair created, error flag and text).
    int32_t exactResult;
    int exactAxis;
  };
  const Row rows[] = {
      {"t = 3/4", {0, 0, 0, 4, 0, 0, 1, 0, 0}, true, 0, 0, false, false, 0, 0},
      {"filter along y, exact along x", {0, 0, 0, 1, 2, 0, 0.5, 1.5, 0}, true, 0, 1, false, false, 0, 0},
      {"on the line: same t", {0, 0, 0, 1, 2, 0, 0.5, 1, 0}, true, 0, 1, false, false, 0, 0},
      {"tie x, y stays with x", {0, 0, 0, 2, -2, 0, 1, -0.5, 0}, true, 0, 0, false, false, 0, 0},
      {"tie y, z stays with y", {0, 0, 0, 0, 2, -2, 0, 1, 0.5}, true, 0, 1, false, false, 0, 1},
      {"filter along z, exact along y", {0, 0, 0, 0, 1, 3, 0, 0.5, 0}, true, 0, 2, false, false, 0, 1},
      {"P1 - V not a double", {0, 0, 0, 1, 0, 0, std::ldexp(1.0, -60), 0, 0}, true, 0, 0, false, false, 0, 0},
      {"P1 - P0 not a double", {std::ldexp(1.0, -60), 0, 0, 1, 0, 0, 0.5, 0, 0}, true, 0, 0, false, false, 0, 0},
      {"zero length", {1, 2, 3, 1, 2, 3, 1, 2, 3}, true, 22, -1, true, true, 0, -1},
      {"no callback", {0, 0, 0, 4, 0, 0, 1, 0, 0}, false, 22, -1, true, true, 0, -1},
      // D is the smallest subnormal, exactly (a difference below 2^-1022 is exact): t = 1.
      {"subnormal edge", {0, 0, 0, tiny, 0, 0, 0, 0, 0}, true, 0, 0, false, false, 0, 0},
      {"V is NaN", {0, 0, 0, 4, 0, 0, NAN, 0, 0}, true, 22, -1, true, false, 0, -1},
      {"V is infinite", {0, 0, 0, 4, 0, 0, INFINITY, 0, 0}, true, 22, -1, true, false, 0, -1},
      {"P0.x infinite: exact along y", {INFINITY, 0, 0, 4, 2, 0, 1, 1, 0}, true, 22, -1, true, false, 0, 1},
      {"P0.x NaN: exact along y", {NAN, 0, 0, 4, 2, 0, 1, 1, 0}, true, 22, -1, false, true, 0, 1},
  };
  for (const Row& row : rows) {
    // Filter.
    {
      VEWorld v(row.p);
      LVPair r = v.w.MakeVE(3, 20);
      r.second->GeometryCallback = row.callback ? &LVWorld::Callback : nullptr;
      EXPECT_EQ(v.w.filter->ComputeBarycentricCoordinates(r.first, nullptr), row.filterResult) << row.name;
      EXPECT_EQ(v.w.diagnostics.Lines(), row.filterNulDir ? Lines{kFilterNulDir} : Lines{}) << row.name;
      const ZYLR3DBarycentricBlock* block = r.second->BarycentricData;
      if (row.filterAxis >= 0) {
        ASSERT_NE(block, nullptr) << row.name;
        EXPECT_TRUE(IntervalContains(block->FirstInterval, ExactEdgeParameter(row.p, row.filterAxis))) << row.name;
        EXPECT_TRUE(IsMarker(block->SecondInterval)) << row.name;
      } else if (row.filterMarker) {
        ASSERT_NE(block, nullptr) << row.name;
        EXPECT_TRUE(IsMarker(block->FirstInterval)) << row.name;
      } else {
        EXPECT_EQ(block, nullptr) << row.name;
      }
      EXPECT_EQ(r.first->BarycentricData, nullptr) << row.name;
      EXPECT_EQ(v.w.filter->GetErrorFlag(), 0u) << row.name;
    }
    // Exact object.
    {
      VEWorld v(row.p);
      LVPair r = v.w.MakeVE(3, 20);
      r.second->GeometryCallback = row.callback ? &LVWorld::Callback : nullptr;
      EXPECT_EQ(v.w.exact->ComputeBarycentricCoordinates(r.first, nullptr), row.exactResult) << row.name;
      const ZYLR3DBarycentricBlock* block = r.second->BarycentricData;
      if (row.exactAxis >= 0) {
        ASSERT_NE(block, nullptr) << row.name;
        ASSERT_NE(block->RationalPair, nullptr) << row.name;
        EXPECT_TRUE(ExactPairHolds(block->RationalPair[0], row.p, row.exactAxis)) << row.name;
        EXPECT_EQ(compare(block->RationalPair[1], ZYLCldFloatFieldExtension(-1.0)), 0) << row.name;
        EXPECT_TRUE(IsMarker(block->FirstInterval)) << row.name;
        EXPECT_TRUE(v.w.diagnostics.Lines().empty()) << row.name;
        EXPECT_EQ(v.w.exact->GetErrorFlag(), 0u) << row.name;
      } else {
        EXPECT_EQ(block, nullptr) << row.name;
        EXPECT_EQ(v.w.diagnostics.Lines(), Lines{kExactZeroLength}) << row.name;
        EXPECT_EQ(v.w.exact->GetErrorFlag(), 1u) << row.name;
      }
      EXPECT_EQ(r.first->BarycentricData, nullptr) << row.name;
    }
  }
}

// The exact numerator: with V_x = 2^-60 and the edge [0, 1] the exact t is 1 - 2^-60, not the end 1
// that a rounded numerator would give.
TEST(ComputeBarycentricCoordinates, ExactNumeratorKeepsTheVertexOffTheEnd) {
  const std::array<double, 9> p = {0, 0, 0, 1, 0, 0, std::ldexp(1.0, -60), 0, 0};
  VEWorld v(p);
  LVPair r = v.w.MakeVE(3, 20);
  ASSERT_EQ(v.w.exact->ComputeBarycentricCoordinates(r.second, nullptr), 0);
  const ZYLCldFloatFieldExtension& t = r.second->BarycentricData->RationalPair[0];
  EXPECT_NE(compare(t, ZYLCldFloatFieldExtension(1.0)), 0);
  EXPECT_EQ(compare(t + ZYLCldFloatFieldExtension(std::ldexp(1.0, -60)), ZYLCldFloatFieldExtension(1.0)), 0);
}

// No allocator, a failing allocator, and wrong records handed to the helpers directly.
TEST(ComputeBarycentricCoordinates, VEHelperFailures) {
  const std::array<double, 9> p = {0, 0, 0, 4, 0, 0, 1, 0, 0};
  for (int implementation = 0; implementation < 2; ++implementation) {
    VEWorld v(p);
    LVWorld& w = v.w;
    ZYLIR3DPredicates2* object =
        implementation == 0 ? static_cast<ZYLIR3DPredicates2*>(w.filter) : static_cast<ZYLIR3DPredicates2*>(w.exact);
    w.arena.FailFromNow();
    LVPair failing = w.MakeVE(3, 20);
    EXPECT_EQ(object->ComputeBarycentricCoordinates(failing.first, nullptr), 12) << implementation;
    EXPECT_EQ(failing.second->BarycentricData, nullptr);
    if (implementation == 1) {
      // The block comes, the pair does not.
      w.arena.FailAfter(1);
      LVPair half = w.MakeVE(3, 20);
      EXPECT_EQ(object->ComputeBarycentricCoordinates(half.first, nullptr), 12);
      ASSERT_NE(half.second->BarycentricData, nullptr);
      EXPECT_EQ(half.second->BarycentricData->RationalPair, nullptr);
    }
    w.arena.FailFromNow(false);
    w.filter->SetAllocator(nullptr);
    w.exact->SetAllocator(nullptr);
    LVPair bare = w.MakeVE(3, 20);
    EXPECT_EQ(object->ComputeBarycentricCoordinates(bare.first, nullptr), 12) << implementation;
    EXPECT_EQ(bare.second->BarycentricData, nullptr);
    EXPECT_TRUE(w.diagnostics.Lines().empty());
    EXPECT_EQ(object->GetErrorFlag(), 0u);
  }
  VEWorld v(p);
  LVPair r = v.w.MakeVE(3, 20);
  EXPECT_EQ(ComputeBarycentricCoordinatesVE(*v.w.filter, r.first, nullptr), 1);
  EXPECT_EQ(ComputeBarycentricCoordinatesVE(*v.w.filter, r.second, r.first), 3);
  EXPECT_EQ(ComputeBarycentricCoordinatesVEE(*v.w.exact, r.first, nullptr), 1);
  EXPECT_EQ(ComputeBarycentricCoordinatesVEE(*v.w.exact, r.second, r.first), 3);
  EXPECT_EQ(r.first->BarycentricData, nullptr);
  EXPECT_EQ(r.second->BarycentricData, nullptr);
  // The VE record is not read: any record, or none, in its place.
  EXPECT_EQ(ComputeBarycentricCoordinatesVE(*v.w.filter, nullptr, r.second), 0);
  EXPECT_EQ(ComputeBarycentricCoordinatesVEE(*v.w.exact, nullptr, r.second), 0);
  EXPECT_TRUE(IntervalContains(r.second->BarycentricData->FirstInterval, mpq_class(3, 4)));
  EXPECT_EQ(compare(r.second->BarycentricData->RationalPair[0], ZYLCldFloatFieldExtension(0.75)), 0);
}

// The callback is asked for all defining elements, with type 2.
TEST(ComputeBarycentricCoordinates, VEHelpersAskForAllDefiningPoints) {
  const std::array<double, 9> p = {0, 0, 0, 4, 0, 0, 1, 0, 0};
  VEWorld v(p);
  LVPair a = v.w.MakeVE(3, 20);
  ASSERT_EQ(v.w.filter->ComputeBarycentricCoordinates(a.first, nullptr), 0);
  EXPECT_EQ(v.w.CallbackCalls(), 1);
  EXPECT_FALSE(v.w.LastOwnElementOnly());
  EXPECT_EQ(v.w.LastVertexType(), EV);
  ASSERT_EQ(v.w.exact->ComputeBarycentricCoordinates(a.first, nullptr), 0);
  EXPECT_EQ(v.w.CallbackCalls(), 2);
  EXPECT_FALSE(v.w.LastOwnElementOnly());
  EXPECT_EQ(v.w.LastVertexType(), EV);
}

// Both kinds reached through the dispatcher of operation 11, with a nested EV record that is computed on
// first use, and the vertex's rounded point (operation 22).
TEST(PlaneVertices, ThroughTheDispatcherAndRounded) {
  LVWorld o;
  LV& ttt = *o.MakeOver(TTT, 30, kWorkedTTT);
  EXPECT_EQ(o.filter->ComputeBarycentricCoordinates(&ttt, nullptr), 0);
  EXPECT_TRUE(IntervalContains(ttt.BarycentricData->FirstInterval, mpq_class(1, 4)));
  EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinates(&ttt, nullptr), 0);
  EXPECT_EQ(MpqFromExact(ttt.BarycentricData->RationalPair[1]), mpq_class(1, 2));

  // Nested: the vertex (0.25, 0.25, 0) on the edge D = (0.5, 0, 0), E = (0, 0.5, 0), t = 0.5.
  LV& nested = *o.MakeOver(EV, 31, {0.5, 0, 0, 0, 0.5, 0, 0.25, 0.25, 0});
  LV& coplanar = MakeCoplanar(o, 32, kWorkedCoplanar, &nested);
  EXPECT_EQ(o.filterExact->ComputeBarycentricCoordinates(&coplanar, nullptr), 0);
  ASSERT_NE(nested.BarycentricData, nullptr);
  EXPECT_EQ(MpqFromExact(nested.BarycentricData->RationalPair[0]), mpq_class(1, 2));
  EXPECT_EQ(MpqFromExact(coplanar.BarycentricData->RationalPair[0]), mpq_class(1, 4));
  EXPECT_EQ(MpqFromExact(coplanar.BarycentricData->RationalPair[1]), mpq_class(1, 4));
  // The exact object filled only exact pairs: the filter computes the nested intervals itself.
  EXPECT_EQ(o.filter->ComputeBarycentricCoordinates(&coplanar, nullptr), 22);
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
  o.filterExact->RoundToInitialCoordinatesType(&coplanar, exactPoint);
  EXPECT_EQ(exactPoint[0], 0.25);
  EXPECT_EQ(exactPoint[1], 0.25);
  EXPECT_EQ(exactPoint[2], 0.0);
  o.Release(&ttt);
  o.Release(&coplanar);
  o.Release(&nested);
}
