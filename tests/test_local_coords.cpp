// Local coordinates of a local vertex in both implementations: the position table, the not-computed
// marker, failures and their codes, and operation 24 with its hand-over rule. Blocks are filled by the
// test directly, as the barycentric helpers would leave them.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "interval/local_coords.h"
#include "rational/local_coords.h"
#include "support/exact_reference.h"
#include "support/gmp_exact_bridge.h"
#include "support/lv_fixture.h"
#include "support/object_kinds.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

// A block owned by the test, with its exact pair, holding t and s in both arithmetics.
struct TestBlock {
  ZYLR3DBarycentricBlock block;
  ZYLCldExactQuotient pair[2];

  TestBlock(ZYLCldInterval t, ZYLCldInterval s, double exactT, double exactS) {
    block.FirstInterval = t;
    block.SecondInterval = s;
    pair[0] = exactT;
    pair[1] = exactS;
    block.RationalPair = pair;
  }
  TestBlock(double t, double s) : TestBlock(ZYLCldInterval(t), ZYLCldInterval(s), t, s) {}
};

ZYLR3DLocalVertexDataForPredicates MakeLV(int32_t position, ZYLR3DBarycentricBlock* block) {
  ZYLR3DLocalVertexDataForPredicates lv;
  lv.Position = position;
  lv.BarycentricData = block;
  return lv;
}

}  // namespace

// Every position, from exactly representable t and s: both implementations give the table's values.
TEST(LocalCoords, PositionTable) {
  struct Row {
    int32_t position;
    double t, s;
    double u, v;
  };
  const Row rows[] = {
      {OnIE0, 0.25, 0.5, 0.0, 0.25},          {OnIE1, 0.25, 0.5, 0.75, 0.0},
      {OnIE2, 0.25, 0.5, 0.25, 0.75},         {OnIE0Opposite, 0.25, 0.5, 0.0, 0.75},
      {OnIE1Opposite, 0.75, 0.5, 0.75, 0.0},  // the same point as OnIE1 with t = 0.25
      {OnIE2Opposite, 0.25, 0.5, 0.75, 0.25}, {InIT, 0.3, 0.2, 0.3, 0.2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.position);
    FilterAndExact o;
    TestBlock tb(row.t, row.s);
    ZYLR3DLocalVertexDataForPredicates lv = MakeLV(row.position, &tb.block);
    ZYLCldInterval u(-7.0), v(-7.0);
    ASSERT_EQ(GetIntervalLocalCoords(o.filter, &lv, &u, &v), 0);
    EXPECT_TRUE(IntervalContains(u, mpq_class(row.u)));
    EXPECT_TRUE(IntervalContains(v, mpq_class(row.v)));
    ZYLCldFloatFieldExtension eu, ev;
    ASSERT_EQ(GetRationalLocalCoords(o.filterExact(), &lv, &eu, &ev), 0);
    EXPECT_EQ(compare(eu, ZYLCldFloatFieldExtension(row.u)), 0);
    EXPECT_EQ(compare(ev, ZYLCldFloatFieldExtension(row.v)), 0);
    double out[2] = {9.0, 9.0};
    o.filter.GetApproximateLocalCoordinates(&lv, out, false);
    EXPECT_EQ(out[0], row.u);
    EXPECT_EQ(out[1], row.v);
    EXPECT_EQ(o.filter.ErrorFlag, 0u);
    EXPECT_EQ(o.filterExact().ErrorFlag, 0u);
    EXPECT_EQ(o.filter.CallCount, 0u);
    EXPECT_EQ(o.filterExact().CallCount, 0u);
  }
}

// Corners are constants, exact point intervals, and never create or read a block.
TEST(LocalCoords, CornersNeedNoBlock) {
  const struct {
    int32_t position;
    double u, v;
  } rows[] = {{OnIV0, 1.0, 0.0}, {OnIV1, 0.0, 1.0}, {OnIV2, 0.0, 0.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.position);
    FilterAndExact o;
    ZYLR3DLocalVertexDataForPredicates lv = MakeLV(row.position, nullptr);
    lv.VertexType = EV;  // a computation would be attempted (and fail) if the block were asked for
    ZYLCldInterval u(-7.0), v(-7.0);
    ASSERT_EQ(GetIntervalLocalCoords(o.filter, &lv, &u, &v), 0);
    EXPECT_EQ(u.Lower(), row.u);
    EXPECT_EQ(u.Upper(), row.u);
    EXPECT_EQ(v.Lower(), row.v);
    EXPECT_EQ(v.Upper(), row.v);
    ZYLCldFloatFieldExtension eu(5.0), ev(5.0);
    ASSERT_EQ(GetRationalLocalCoords(o.filterExact(), &lv, &eu, &ev), 0);
    EXPECT_EQ(compare(eu, ZYLCldFloatFieldExtension(row.u)), 0);
    EXPECT_EQ(compare(ev, ZYLCldFloatFieldExtension(row.v)), 0);
    EXPECT_EQ(lv.BarycentricData, nullptr);
    EXPECT_EQ(o.filter.ErrorFlag, 0u);
    EXPECT_EQ(o.filterExact().ErrorFlag, 0u);
  }
}

// Failures: codes, error flags, and outputs left untouched.
TEST(LocalCoords, Failures) {
  const ZYLCldInterval marker(-1.0);
  struct Row {
    const char* name;
    bool nullLV;
    bool withBlock;
    bool markerIntervals;
    int32_t position;
    int32_t intervalResult;
    uint32_t intervalErrorFlag;
    int32_t rationalResult;
  };
  const Row rows[] = {
      {"null record", true, false, false, InIT, 1, 0, 1},
      {"marker intervals", false, true, true, InIT, 22, 0, 0},
      {"marker intervals, corner", false, true, true, OnIV1, 0, 0, 0},
      {"undefined position", false, true, false, PositionUndefined, 1, 0, 1},
      {"negative position", false, true, false, -1, 1, 0, 1},
      {"position beyond the table", false, true, false, 11, 1, 0, 1},
      // A VV record without allocator: the computation succeeds and leaves no block.
      {"block still missing", false, false, false, OnIE0, 1, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FilterAndExact o;
    TestBlock tb(0.25, 0.5);
    if (row.markerIntervals) {
      tb.block.FirstInterval = marker;
      tb.block.SecondInterval = marker;
    }
    ZYLR3DLocalVertexDataForPredicates lv = MakeLV(row.position, row.withBlock ? &tb.block : nullptr);
    ZYLR3DLocalVertexDataForPredicates* record = row.nullLV ? nullptr : &lv;
    ZYLCldInterval u(-7.0), v(-7.0);
    EXPECT_EQ(GetIntervalLocalCoords(o.filter, record, &u, &v), row.intervalResult);
    if (row.intervalResult != 0) {
      EXPECT_EQ(u.Lower(), -7.0);
      EXPECT_EQ(v.Lower(), -7.0);
    }
    EXPECT_EQ(o.filter.ErrorFlag, row.intervalErrorFlag);
    ZYLCldFloatFieldExtension eu(5.0), ev(5.0);
    EXPECT_EQ(GetRationalLocalCoords(o.filterExact(), record, &eu, &ev), row.rationalResult);
    if (row.rationalResult != 0) {
      EXPECT_EQ(compare(eu, ZYLCldFloatFieldExtension(5.0)), 0);
      EXPECT_EQ(compare(ev, ZYLCldFloatFieldExtension(5.0)), 0);
    }
    EXPECT_EQ(o.filterExact().ErrorFlag, row.intervalErrorFlag);
  }
}

// Operation 24: who writes out. The exact pair is deliberately set apart from the intervals so that
// the answer shows which object wrote it.
TEST(LocalCoords, ApproximateHandOver) {
  const double narrowHalfWidth = 0x1p-42;
  const double wideHalfWidth = 0x1p-30;
  struct Row {
    const char* name;
    ZYLCldInterval t;
    bool useExact;
    bool withExactObject;
    bool withExactPair;
    double u, v;  // expected out
  };
  const ZYLCldInterval narrow = ZYLCldInterval::FromBounds(0.25 - narrowHalfWidth, 0.25 + narrowHalfWidth);
  const ZYLCldInterval wide = ZYLCldInterval::FromBounds(0.25 - wideHalfWidth, 0.25 + wideHalfWidth);
  const ZYLCldInterval marker(-1.0);
  const ZYLCldInterval nan = ZYLCldInterval::FromBounds(NAN, NAN);
  // Position InIT, s = 0.5 as a point interval; the exact pair holds (0.375, 0.125).
  const Row rows[] = {
      {"narrow, use exact", narrow, true, true, true, 0.25, 0.5},
      {"narrow, use exact false", narrow, false, true, true, 0.25, 0.5},
      {"wide, use exact", wide, true, true, true, 0.375, 0.125},
      {"wide, use exact false", wide, false, true, true, 0.25, 0.5},
      {"wide, no exact object", wide, true, false, true, 0.25, 0.5},
      {"wide, exact object fails: the filter's doubles stay", wide, true, true, false, 0.25, 0.5},
      {"marker, use exact", marker, true, true, true, 0.375, 0.125},
      {"marker, use exact false", marker, false, true, true, -1.0, -1.0},
      {"marker, no exact object", marker, true, false, true, -1.0, -1.0},
      {"NaN interval, use exact", nan, true, true, true, 0.375, 0.125},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FilterAndExact o;
    if (!row.withExactObject) {
      o.filter.SetRationalPredicates(nullptr);
    }
    TestBlock tb(row.t, ZYLCldInterval(0.5), 0.375, 0.125);
    if (!row.withExactPair) {
      tb.block.RationalPair = nullptr;  // and no allocator: the exact object cannot make one
    }
    ZYLR3DLocalVertexDataForPredicates lv = MakeLV(InIT, &tb.block);
    double out[2] = {9.0, 9.0};
    o.filter.GetApproximateLocalCoordinates(&lv, out, row.useExact);
    EXPECT_EQ(out[0], row.u);
    EXPECT_EQ(out[1], row.v);
    EXPECT_EQ(o.filter.CallCount, 0u);
    if (row.withExactObject) {
      EXPECT_EQ(o.filterExact().CallCount, 0u);
    }
  }
}

// Operation 24 on the exact object: failure leaves out as it was; a null out is ignored.
TEST(LocalCoords, ApproximateExactObject) {
  ZYLR3DPredicates2FromRationalCoordinates exact;
  TestBlock tb(0.25, 0.5);
  ZYLR3DLocalVertexDataForPredicates lv = MakeLV(OnIE2Opposite, &tb.block);
  double out[2] = {9.0, 9.0};
  exact.GetApproximateLocalCoordinates(&lv, out, false);
  EXPECT_EQ(out[0], 0.75);
  EXPECT_EQ(out[1], 0.25);
  lv.Position = PositionUndefined;
  out[0] = out[1] = 9.0;
  exact.GetApproximateLocalCoordinates(&lv, out, true);
  EXPECT_EQ(out[0], 9.0);
  EXPECT_EQ(out[1], 9.0);
  exact.GetApproximateLocalCoordinates(nullptr, out, true);
  EXPECT_EQ(out[0], 9.0);
  exact.GetApproximateLocalCoordinates(&lv, nullptr, true);
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  filter.GetApproximateLocalCoordinates(&lv, nullptr, true);
  EXPECT_EQ(exact.CallCount, 0u);
}

// Operation 24 leaves the caller's rounding mode as it found it, and its answer does not depend on it.
TEST(LocalCoords, CallerRoundingModeIsKept) {
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    FilterAndExact o;
    const double t = 0.1;
    TestBlock tb(t, 0.2);
    ZYLR3DLocalVertexDataForPredicates lv = MakeLV(OnIE1, &tb.block);
    double filterOut[2] = {9.0, 9.0};
    double exactOut[2] = {9.0, 9.0};
    ASSERT_EQ(std::fesetround(mode), 0);
    o.filter.GetApproximateLocalCoordinates(&lv, filterOut, false);
    o.filterExact().GetApproximateLocalCoordinates(&lv, exactOut, false);
    const int after = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(after, mode);
    // 1 - 0.1 is not a double: the exact object rounds to nearest, the filter's interval holds it.
    const mpq_class exactU = mpq_class(1) - mpq_class(t);
    EXPECT_EQ(exactOut[0], NearestDouble(exactU));
    EXPECT_LE(std::fabs(filterOut[0] - exactOut[0]), 0x1p-52);
    EXPECT_EQ(filterOut[1], 0.0);
    EXPECT_EQ(exactOut[1], 0.0);
  }
}

// Differential: for random t and s the filter's (u, v) enclose the exact values computed here, and the
// exact object's values equal them, for every position with barycentric data.
TEST(LocalCoords, DifferentialAgainstExact) {
  const uint64_t seed = TestSeed("LocalCoords.DifferentialAgainstExact");
  std::mt19937_64 rng(seed);
  // Barycentric values lie in [0, 1] (a negative upper bound is the not-computed marker); the ends
  // themselves come up as exactly degenerate rows.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> ulps(0, 4);
  std::uniform_int_distribution<int> kind(0, 9);
  for (int i = 0; i < 2000; ++i) {
    const int k = kind(rng);
    const double t = k == 0 ? 0.0 : k == 1 ? 1.0 : unit(rng);
    const double s = k == 2 ? 0.0 : k == 3 ? 1.0 - t : unit(rng);
    // The intervals of a helper enclose t and s, a few ulps wide.
    double tl = t, th = t, sl = s, sh = s;
    for (int n = ulps(rng); n > 0; --n) {
      tl = std::nextafter(tl, -1.0);
      th = std::nextafter(th, 2.0);
      sl = std::nextafter(sl, -1.0);
      sh = std::nextafter(sh, 2.0);
    }
    TestBlock tb(ZYLCldInterval::FromBounds(tl, th), ZYLCldInterval::FromBounds(sl, sh), t, s);
    const mpq_class qt(t), qs(s), one(1), zero(0);
    const mpq_class expected[7][2] = {{zero, qt}, {one - qt, zero}, {qt, one - qt}, {zero, one - qt},
                                      {qt, zero}, {one - qt, qt},   {qt, qs}};
    for (int32_t position = OnIE0; position <= InIT; ++position) {
      FilterAndExact o;
      ZYLR3DLocalVertexDataForPredicates lv = MakeLV(position, &tb.block);
      ZYLCldInterval u, v;
      ASSERT_EQ(GetIntervalLocalCoords(o.filter, &lv, &u, &v), 0);
      const mpq_class& eu = expected[position - OnIE0][0];
      const mpq_class& ev = expected[position - OnIE0][1];
      if (!IntervalContains(u, eu) || !IntervalContains(v, ev)) {
        ADD_FAILURE() << "position " << position << " t " << std::hexfloat << t << " s " << s;
      }
      ZYLCldFloatFieldExtension ru, rv;
      ASSERT_EQ(GetRationalLocalCoords(o.filterExact(), &lv, &ru, &rv), 0);
      EXPECT_EQ(to_double(ru), NearestDouble(eu));
      EXPECT_EQ(to_double(rv), NearestDouble(ev));
    }
  }
}

// Records computed through the dispatcher, as a caller's: EV vertices on the edge (0,0,0)-(4,0,0) with the
// other mesh's vertex at (1, 0, 0), t = 3/4 weighting the edge's first point.
TEST(LocalCoords, ComputedRecords) {
  struct Row {
    const char* name;
    int32_t position;
    bool withCallback;
    bool withAllocator;
    int32_t intervalResult;
    double u, v;  // when the interval result is 0
    int32_t rationalResult;
    bool blockAfter;  // the EV record holds a block after the interval call
    uint32_t exactErrorFlag;
  };
  const Row rows[] = {
      {"on edge 1, t weights vertex 2", OnIE1, true, true, 0, 0.25, 0.0, 0, true, 0},
      {"on edge 1, t weights vertex 0", OnIE1Opposite, true, true, 0, 0.75, 0.0, 0, true, 0},
      {"on edge 2, t weights vertex 0", OnIE2, true, true, 0, 0.75, 0.25, 0, true, 0},
      {"undefined position: computed, then rejected", PositionUndefined, true, true, 1, 0, 0, 1, true, 0},
      {"no callback: undecided, exact zero-length edge", OnIE0, false, true, 22, 0, 0, 1, true, 1},
      {"no allocator: the computation's code", OnIE0, true, false, 12, 0, 0, 1, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LVWorld world;
    world.AddPoint(1, 0, 0, 0);
    world.AddPoint(2, 4, 0, 0);
    world.AddPoint(3, 1, 0, 0);
    world.AddEdge(10, 1, 2);
    LVPair ve = world.MakeVE(3, 10, row.position);
    LV* ev = ve.second;
    if (!row.withCallback) {
      ev->GeometryCallback = nullptr;
    }
    if (!row.withAllocator) {
      world.filter->SetAllocator(nullptr);
    }
    ZYLCldInterval u(-7.0), v(-7.0);
    EXPECT_EQ(GetIntervalLocalCoords(*world.filter, ev, &u, &v), row.intervalResult);
    EXPECT_EQ(ev->BarycentricData != nullptr, row.blockAfter);
    if (row.intervalResult == 0) {
      EXPECT_TRUE(IntervalContains(u, mpq_class(row.u)));
      EXPECT_TRUE(IntervalContains(v, mpq_class(row.v)));
    }
    EXPECT_EQ(world.filter->ErrorFlag, 0u);
    ZYLCldFloatFieldExtension exactU(5.0), exactV(5.0);
    EXPECT_EQ(GetRationalLocalCoords(*world.filterExact, ev, &exactU, &exactV), row.rationalResult);
    if (row.rationalResult == 0) {
      EXPECT_EQ(compare(exactU, ZYLCldFloatFieldExtension(row.u)), 0);
      EXPECT_EQ(compare(exactV, ZYLCldFloatFieldExtension(row.v)), 0);
    }
    EXPECT_EQ(world.filterExact->ErrorFlag, row.exactErrorFlag);
    // Operation 24 as the caller sees it, on a fresh record.
    world.Release(ev);
    double out[2] = {9.0, 9.0};
    world.filter->GetApproximateLocalCoordinates(ev, out, true);
    if (row.rationalResult == 0) {
      EXPECT_EQ(out[0], row.u);
      EXPECT_EQ(out[1], row.v);
    } else {
      EXPECT_EQ(out[0], 9.0);  // the exact object failed too and leaves out as it was
    }
    world.Release(ev);
    world.filter->GetApproximateLocalCoordinates(ev, out, false);
    if (row.intervalResult == 0) {
      EXPECT_EQ(out[0], row.u);
      EXPECT_EQ(out[1], row.v);
    } else {
      EXPECT_EQ(out[0], -1.0);
      EXPECT_EQ(out[1], -1.0);
    }
  }
}
