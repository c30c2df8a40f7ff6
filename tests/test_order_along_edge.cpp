// Orders along an edge (operations 8, 9, 10) in both implementations, on blocks filled by the test as
// the barycentric helpers would leave them: decided and undecided intervals, the not-computed marker,
// failure codes with their error flags and counters, the shortcuts and the degenerate edge; then a
// differential of the filter against the exact object and an mpq_class reference.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/lv_fixture.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

// One barycentric value: the filter's interval and the exact object's number; kNone: no block.
struct Value {
  double lo;
  double hi;
  double exact;
};
constexpr double kMarker = -1.0;
Value Point(double x) { return {x, x, x}; }
Value Marked(double exact) { return {kMarker, kMarker, exact}; }
// x widened by n ulps on each side.
Value Wide(double x, int n) {
  Value v = Point(x);
  for (int k = 0; k < n; ++k) {
    v.lo = std::nextafter(v.lo, -HUGE_VAL);
    v.hi = std::nextafter(v.hi, HUGE_VAL);
  }
  return v;
}
const Value kNone = {1.0, 0.0, 0.0};
bool Has(const Value& v) { return !(v.lo == kNone.lo && v.hi == kNone.hi); }

// Fills the record's block (created through the filter) and exact pair (through the filter's exact
// object) with t and s.
void Fill(LVWorld& world, LV* lv, const Value& t, const Value& s = Point(0.0)) {
  ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*world.filter, lv);
  ASSERT_NE(block, nullptr);
  block->FirstInterval = ZYLCldInterval::FromBounds(t.lo, t.hi);
  block->SecondInterval = ZYLCldInterval::FromBounds(s.lo, s.hi);
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*world.filterExact, lv);
  ASSERT_NE(pair, nullptr);
  pair[0] = t.exact;
  pair[1] = s.exact;
}

}  // namespace

// Operation 8: decided, undecided and marker blocks, one ulp apart, exact ties, failures.
TEST(OrderAlongEdge, CompareLVOnEdge) {
  struct Row {
    const char* name;
    Value a;  // kNone: no block (VV record, no allocator)
    Value b;
    bool nullA;
    bool nullB;
    int32_t expected;
    uint32_t exactCalls;  // calls answered by the exact object
    uint32_t filterErrorFlag;
    int32_t exactExpected;  // the exact object asked directly
    uint32_t exactErrorFlag;
  };
  const double half = 0.5;
  const double halfUp = std::nextafter(0.5, 1.0);
  const Row rows[] = {
      {"below", Point(0.2), Point(0.7), false, false, -1, 0, 0, -1, 0},
      {"above", Point(0.7), Point(0.2), false, false, +1, 0, 0, +1, 0},
      {"exactly equal: the exact object answers 0", Point(0.5), Point(0.5), false, false, 0, 1, 0, 0, 0},
      {"one ulp apart, point intervals", Point(half), Point(halfUp), false, false, -1, 0, 0, -1, 0},
      {"one ulp apart, overlapping intervals", Wide(halfUp, 1), Wide(half, 1), false, false, +1, 1, 0, +1, 0},
      {"equal values, wide intervals", Wide(0.25, 3), Wide(0.25, 2), false, false, 0, 1, 0, 0, 0},
      {"a holds the marker", Marked(0.9), Point(0.2), false, false, +1, 1, 0, +1, 0},
      {"b holds the marker", Point(0.9), Marked(0.95), false, false, -1, 1, 0, -1, 0},
      {"NaN interval", {NAN, NAN, 0.1}, Point(0.2), false, false, -1, 1, 0, -1, 0},
      {"a null", Point(0.1), Point(0.2), true, false, 666, 0, 0, 666, 0},
      {"b null", Point(0.1), Point(0.2), false, true, 666, 0, 0, 666, 0},
      {"a's data missing", kNone, Point(0.2), false, false, 11, 0, 1, 11, 1},
      {"b's data missing", Point(0.2), kNone, false, false, 13, 0, 1, 13, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LVWorld world;
    LV* a = world.Make(EF, 10, 20);
    LV* b = world.Make(EF, 10, 21);
    for (auto [lv, value] : {std::pair<LV*, Value>{a, row.a}, {b, row.b}}) {
      if (Has(value)) {
        Fill(world, lv, value);
      } else {
        lv->VertexType = VV;  // computes nothing and, without allocator, leaves no block
      }
    }
    world.filter->SetAllocator(nullptr);
    LV* first = row.nullA ? nullptr : a;
    LV* second = row.nullB ? nullptr : b;
    EXPECT_EQ(world.filter->CompareLVOnEdge(first, second), row.expected);
    EXPECT_EQ(world.filter->CallCount, 1u);
    EXPECT_EQ(world.filterExact->CallCount, row.exactCalls);
    EXPECT_EQ(world.filter->GetRationalCallCount(), row.exactCalls);
    EXPECT_EQ(world.filter->ErrorFlag, row.filterErrorFlag);
    EXPECT_EQ(world.filterExact->ErrorFlag, 0u);
    EXPECT_EQ(world.filterExact->CompareLVOnEdge(first, second), row.exactExpected);
    EXPECT_EQ(world.filterExact->ErrorFlag, row.exactErrorFlag);
    EXPECT_TRUE(world.diagnostics.Lines().empty());
  }
}

// A filter without exact object answers 0 (8, 9) or false (10) after counting, whatever the records.
TEST(OrderAlongEdge, FilterWithoutExactObject) {
  LVWorld world;
  LV* a = world.Make(EF, 10, 20, 0, 0, InIT);
  LV* b = world.Make(EF, 10, 21, 0, 0, InIT);
  Fill(world, a, Point(0.2), Point(0.1));
  Fill(world, b, Point(0.7), Point(0.1));
  ZYLR3DPredicates2FromIntervalCoordinates lone;
  lone.SetRationalPredicates(nullptr);
  EXPECT_EQ(lone.CompareLVOnEdge(a, b), 0);
  EXPECT_EQ(lone.CompareLVAlongLEonIT(a, b, a, b), 0);
  EXPECT_EQ(lone.CompareLVOnEdge(nullptr, nullptr), 0);
  EXPECT_FALSE(lone.IsLVEqualOnSameSupport(a, a));
  EXPECT_FALSE(lone.IsLVEqualOnSameSupport(nullptr, a));
  EXPECT_EQ(lone.CallCount, 5u);
  EXPECT_EQ(lone.ErrorFlag, 0u);
}

namespace {

// A local vertex of operation 9: its position and, when it has a block, its two values.
struct Local {
  int32_t position;
  Value t;
  Value s;
};
Local Corner(int32_t position) { return {position, kNone, kNone}; }
Local Inside(const Value& u, const Value& v) { return {InIT, u, v}; }

}  // namespace

// Operation 9: the order read on the first axis on which A and B differ, its shortcuts, the degenerate
// edge and the failure codes of both implementations.
TEST(OrderAlongEdge, CompareLVAlongLEonIT) {
  struct Row {
    const char* name;
    Local a, b, p, q;
    int32_t expected;
    uint32_t exactCalls;
    uint32_t filterErrorFlag;
    int32_t exactExpected;
    uint32_t exactErrorFlag;
    bool degenerateMessage;
  };
  const Local v0 = Corner(OnIV0), v1 = Corner(OnIV1), v2 = Corner(OnIV2);
  const Local p02 = Inside(Point(0.2), Point(0.1));
  const Local q07 = Inside(Point(0.7), Point(0.1));
  const Local low = Inside(Point(0.1), Point(0.3));
  const Local high = Inside(Point(0.1), Point(0.6));
  // A and B whose u intervals overlap though u differs: the filter reads v, the exact object u.
  const Local aSteep = Inside(Wide(0.3, 40000), Point(0.1));
  const Local bSteep = Inside(Wide(0.3001, 40000), Point(0.9));
  const Local pSteep = Inside(Point(0.30002), Point(0.2));
  const Local qSteep = Inside(Point(0.30008), Point(0.8));
  // (0.25, 0) and (0.75, 0): u grows from A to B.
  const Local onEdge1 = {OnIE1, Point(0.75), kNone};
  const Local onEdge1Opposite = {OnIE1Opposite, Point(0.75), kNone};
  const Local bad = {PositionUndefined, Point(0.5), Point(0.5)};
  const Local missing = {InIT, kNone, kNone};
  const Row rows[] = {
      {"u grows from A to B", v2, v0, p02, q07, -1, 0, 0, -1, 0, false},
      {"u falls from A to B", v0, v2, p02, q07, +1, 0, 0, +1, 0, false},
      {"vertical edge: v decides", v2, v1, low, high, -1, 0, 0, -1, 0, false},
      {"vertical edge reversed", v1, v2, low, high, +1, 0, 0, +1, 0, false},
      {"edge ends on edges", onEdge1, onEdge1Opposite, p02, q07, -1, 0, 0, -1, 0, false},
      {"steep edge: filter on v, exact on u", aSteep, bSteep, pSteep, qSteep, -1, 0, 0, -1, 0, false},
      {"steep edge, P and Q swapped", aSteep, bSteep, qSteep, pSteep, +1, 0, 0, +1, 0, false},
      {"P and Q at one point", v2, v0, p02, p02, 0, 1, 0, 0, 0, false},
      {"P and Q one ulp apart", v2, v0, Inside(Point(0.5), Point(0.1)),
       Inside(Point(std::nextafter(0.5, 1.0)), Point(0.1)), -1, 0, 0, -1, 0, false},
      {"P and Q overlapping, one ulp apart", v0, v2, Inside(Wide(0.5, 1), Point(0.1)),
       Inside(Wide(std::nextafter(0.5, 1.0), 1), Point(0.1)), +1, 1, 0, +1, 0, false},
      {"A holds the marker", {OnIE0, Marked(0.25), kNone}, v1, low, high, -1, 1, 0, -1, 0, false},
      {"P holds the marker", v2, v0, Inside(Marked(0.9), Marked(0.1)), q07, +1, 1, 0, +1, 0, false},
      {"degenerate edge", v0, v0, p02, q07, 666, 1, 0, 666, 1, true},
      {"edge too short for the intervals", Inside(Wide(0.5, 2), Wide(0.5, 2)),
       Inside(Wide(std::nextafter(0.5, 1.0), 2), Wide(0.5, 2)), p02, q07, -1, 1, 0, -1, 0, false},
      {"A's coordinates fail", bad, v0, p02, q07, 13, 0, 1, 10, 0, false},
      {"B's coordinates fail", v0, bad, p02, q07, 13, 0, 1, 11, 0, false},
      {"P's data missing", v0, v2, missing, q07, 11, 0, 1, 11, 1, false},
      {"Q's data missing", v0, v2, p02, missing, 13, 0, 1, 13, 1, false},
  };
  const char* const degenerate =
      "ZYLR3DPredicates2FromRationalCoordinates::CompareLVAlongLEonIT : Degenerate Edge, should not happen !!!";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LVWorld world;
    LV* records[4];
    const Local* locals[4] = {&row.a, &row.b, &row.p, &row.q};
    for (int k = 0; k < 4; ++k) {
      records[k] = world.Make(FE, 100, 200 + k, 0, 0, locals[k]->position);
      if (Has(locals[k]->t)) {
        Fill(world, records[k], locals[k]->t, locals[k]->s);
      } else {
        records[k]->VertexType = VV;  // no block can be computed once the allocator is gone
        records[k]->SupportKeys[1] = 300 + k;
      }
    }
    world.filter->SetAllocator(nullptr);
    EXPECT_EQ(world.filter->CompareLVAlongLEonIT(records[0], records[1], records[2], records[3]), row.expected);
    EXPECT_EQ(world.filter->CallCount, 1u);
    EXPECT_EQ(world.filterExact->CallCount, row.exactCalls);
    EXPECT_EQ(world.filter->ErrorFlag, row.filterErrorFlag);
    const std::vector<std::string> afterFilter = world.diagnostics.Lines();
    if (row.degenerateMessage) {
      ASSERT_EQ(afterFilter.size(), 1u);
      EXPECT_EQ(afterFilter[0], degenerate);
    } else {
      EXPECT_TRUE(afterFilter.empty());
    }
    ZYLR3DPredicates2FromRationalCoordinates& exact = *world.filterExact;
    const uint32_t exactFlagBefore = exact.ErrorFlag;
    EXPECT_EQ(exact.CompareLVAlongLEonIT(records[0], records[1], records[2], records[3]), row.exactExpected);
    EXPECT_EQ(exact.ErrorFlag, row.exactErrorFlag);
    EXPECT_EQ(exactFlagBefore, row.exactCalls == 1 ? row.exactErrorFlag : 0u);
  }
}

// Operation 9, shortcuts: P and Q the same record, or the same vertex by their keys, answer 0 in the
// filter before any coordinate is computed; the exact object computes and also answers 0.
TEST(OrderAlongEdge, CompareLVAlongLEonITSameVertex) {
  LVWorld world;
  LV* a = world.Make(EF, 1, 2, 0, 0, OnIE0);  // no block: computing it would be needed
  LV* b = world.Make(EF, 1, 3, 0, 0, OnIE0);
  LV* p = world.Make(FE, 100, 7, 0, 0, InIT);
  LV* pAgain = world.Make(FE, 100, 7, 0, 0, InIT);  // another record of the same vertex
  EXPECT_EQ(world.filter->CompareLVAlongLEonIT(a, b, p, p), 0);
  EXPECT_EQ(world.filter->CompareLVAlongLEonIT(a, b, p, pAgain), 0);
  EXPECT_EQ(world.filter->CallCount, 2u);
  EXPECT_EQ(world.filterExact->CallCount, 0u);
  EXPECT_EQ(a->BarycentricData, nullptr);
  EXPECT_EQ(p->BarycentricData, nullptr);
  EXPECT_EQ(world.filter->CompareLVAlongLEonIT(nullptr, b, p, p), 666);

  LV* corner0 = world.Make(FE, 100, 8, 0, 0, OnIV0);
  LV* corner2 = world.Make(FE, 100, 9, 0, 0, OnIV2);
  Fill(world, p, Point(0.25), Point(0.5));
  EXPECT_EQ(world.filterExact->CompareLVAlongLEonIT(corner0, corner2, p, p), 0);
  EXPECT_EQ(world.filterExact->CallCount, 1u);
  EXPECT_EQ(world.filterExact->ErrorFlag, 0u);
}

// Operation 10: the values compared by vertex type, the marker, the unknown type, failures.
TEST(OrderAlongEdge, IsLVEqualOnSameSupport) {
  struct Row {
    const char* name;
    int32_t type;
    Value at, as, bt, bs;
    bool nullA;
    bool expected;
    uint32_t exactCalls;
    uint32_t filterErrorFlag;
    bool exactExpected;
    uint32_t exactErrorFlag;
    int messages;
  };
  const Value x = Point(0.25), y = Point(0.75);
  const Row rows[] = {
      {"VV: equal, values not read", VV, Marked(0), Marked(0), Marked(1), Marked(1), false, true, 0, 0, true, 0, 0},
      {"VF: equal", VF, x, x, y, y, false, true, 0, 0, true, 0, 0},
      {"EE first values differ", EE, x, x, y, x, false, false, 0, 0, false, 0, 0},
      {"EE first values equal", EE, x, x, x, y, false, true, 1, 0, true, 0, 0},
      {"EF one ulp apart", EF, Point(0.5), x, Point(std::nextafter(0.5, 0.0)), x, false, false, 0, 0, false, 0, 0},
      {"EF overlapping, one ulp apart", EF, Wide(0.5, 1), x, Wide(std::nextafter(0.5, 0.0), 1), x, false, false, 1, 0,
       false, 0, 0},
      {"EV marker", EV, Marked(0.5), x, Point(0.5), x, false, true, 1, 0, true, 0, 0},
      {"FE first agree, second differ", FE, x, x, x, y, false, false, 0, 0, false, 0, 0},
      {"FE second agree, first differ", FE, x, x, y, x, false, false, 0, 0, false, 0, 0},
      {"FE both equal", FE, x, y, x, y, false, true, 1, 0, true, 0, 0},
      {"TTT second overlaps, exactly differs", TTT, x, Wide(0.5, 2), x, Wide(std::nextafter(0.5, 1.0), 2), false, false,
       1, 0, false, 0, 0},
      {"CoplanarIE marker", CoplanarIE, Marked(0.25), Marked(0.5), x, Point(0.5), false, true, 1, 0, true, 0, 0},
      {"unknown type 12", 12, x, x, x, x, false, false, 0, 0, true, 0, 1},
      {"a null", EE, x, x, x, x, true, false, 0, 1, false, 1, 0},
  };
  const char* const unknown =
      "ZYLR3DPredicates2FromIntervalCoordinates::IsLVEqualOnSameSupport : unknown interaction: should not happen "
      "!!! ";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LVWorld world;
    LV* a = world.Make(row.type, 10, 20);
    LV* b = world.Make(row.type, 10, 20);
    Fill(world, a, row.at, row.as);
    Fill(world, b, row.bt, row.bs);
    LV* first = row.nullA ? nullptr : a;
    EXPECT_EQ(world.filter->IsLVEqualOnSameSupport(first, b), row.expected);
    EXPECT_EQ(world.filter->CallCount, 1u);
    EXPECT_EQ(world.filterExact->CallCount, row.exactCalls);
    EXPECT_EQ(world.filter->ErrorFlag, row.filterErrorFlag);
    ASSERT_EQ(world.diagnostics.Lines().size(), static_cast<size_t>(row.messages));
    if (row.messages == 1) {
      EXPECT_EQ(world.diagnostics.Lines()[0], unknown);
    }
    EXPECT_EQ(world.filterExact->IsLVEqualOnSameSupport(first, b), row.exactExpected);
    EXPECT_EQ(world.filterExact->ErrorFlag, row.exactErrorFlag);
    EXPECT_EQ(world.diagnostics.Lines().size(), static_cast<size_t>(row.messages));
  }
}

namespace {

// Sign of x - y.
int Sign(const mpq_class& x, const mpq_class& y) { return cmp(x, y) < 0 ? -1 : cmp(x, y) > 0 ? 1 : 0; }

}  // namespace

// Differential: random, clustered (a few ulps apart) and equal parameters, intervals of a few ulps
// around them. The exact object equals the mpq_class sign; the filter answers it or defers.
TEST(OrderAlongEdge, DifferentialAgainstExact) {
  const uint64_t seed = TestSeed("OrderAlongEdge.DifferentialAgainstExact");
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> small(0, 3);
  std::uniform_int_distribution<int> kind(0, 2);
  auto draw = [&](double base) {
    switch (kind(rng)) {
      case 0:
        return unit(rng);
      case 1: {
        double x = base;
        for (int k = small(rng); k > 0; --k) {
          x = std::nextafter(x, small(rng) < 2 ? 0.0 : 1.0);
        }
        return x;
      }
      default:
        return base;
    }
  };
  const Local ends[] = {Corner(OnIV0), Corner(OnIV1), Corner(OnIV2)};
  int decided = 0;
  int deferred = 0;
  for (int i = 0; i < 3000; ++i) {
    LVWorld world;
    const double base = unit(rng);
    const double pu = draw(base), qu = draw(base), pv = draw(base), qv = draw(base);
    LV* p = world.Make(FE, 100, 1, 0, 0, InIT);
    LV* q = world.Make(FE, 100, 2, 0, 0, InIT);
    Fill(world, p, Wide(pu, small(rng)), Wide(pv, small(rng)));
    Fill(world, q, Wide(qu, small(rng)), Wide(qv, small(rng)));
    // Operation 8 on the first values.
    const int expected8 = Sign(mpq_class(pu), mpq_class(qu));
    const uint32_t before = world.filterExact->CallCount;
    const int32_t filter8 = world.filter->CompareLVOnEdge(p, q);
    (world.filterExact->CallCount == before ? decided : deferred) += 1;
    const int32_t exact8 = world.filterExact->CompareLVOnEdge(p, q);
    if (filter8 != expected8 || exact8 != expected8) {
      ADD_FAILURE() << std::hexfloat << "op 8: " << pu << " " << qu << " filter " << filter8 << " exact " << exact8;
    }
    // Operation 9 on two distinct corners.
    const int ia = small(rng) % 3;
    const int ib = (ia + 1 + small(rng) % 2) % 3;
    LV* a = world.Make(FE, 100, 3, 0, 0, ends[ia].position);
    LV* b = world.Make(FE, 100, 4, 0, 0, ends[ib].position);
    const double cornerU[3] = {1.0, 0.0, 0.0}, cornerV[3] = {0.0, 1.0, 0.0};
    int expected9;
    if (cornerU[ia] != cornerU[ib]) {
      expected9 = -Sign(mpq_class(cornerU[ia]), mpq_class(cornerU[ib])) * Sign(mpq_class(pu), mpq_class(qu));
    } else {
      expected9 = -Sign(mpq_class(cornerV[ia]), mpq_class(cornerV[ib])) * Sign(mpq_class(pv), mpq_class(qv));
    }
    const int32_t filter9 = world.filter->CompareLVAlongLEonIT(a, b, p, q);
    const int32_t exact9 = world.filterExact->CompareLVAlongLEonIT(a, b, p, q);
    if (filter9 != expected9 || exact9 != expected9) {
      ADD_FAILURE() << std::hexfloat << "op 9: corners " << ia << " " << ib << " P " << pu << " " << pv << " Q " << qu
                    << " " << qv << " filter " << filter9 << " exact " << exact9;
    }
    EXPECT_EQ(world.filter->ErrorFlag, 0u);
    EXPECT_EQ(world.filterExact->ErrorFlag, 0u);
  }
  std::printf("operation 8: %d decided by the filter, %d by the exact object\n", decided, deferred);
  EXPECT_GT(decided, 0);
  EXPECT_GT(deferred, 0);
}

// Records whose data the operations compute through the dispatcher: EV vertices on the edge
// (0,0,0)-(4,0,0), and records for which the computation fails or is undecided.
TEST(OrderAlongEdge, ComputedRecords) {
  LVWorld world;
  world.AddPoint(1, 0, 0, 0);
  world.AddPoint(2, 4, 0, 0);
  world.AddPoint(3, 1, 0, 0);  // t = 3/4
  world.AddPoint(4, 3, 0, 0);  // t = 1/4
  world.AddPoint(5, 1, 0, 0);  // another vertex at t = 3/4
  world.AddEdge(10, 1, 2);
  LV* near = world.MakeVE(3, 10).second;
  LV* far = world.MakeVE(4, 10).second;
  LV* same = world.MakeVE(5, 10).second;
  ZYLR3DPredicates2FromIntervalCoordinates& filter = *world.filter;
  ZYLR3DPredicates2FromRationalCoordinates& exact = *world.filterExact;
  EXPECT_EQ(filter.CompareLVOnEdge(near, far), +1);
  EXPECT_EQ(filter.CompareLVOnEdge(far, near), -1);
  EXPECT_EQ(exact.CallCount, 0u);
  EXPECT_EQ(filter.CompareLVOnEdge(near, same), 0);
  EXPECT_EQ(exact.CallCount, 1u);
  EXPECT_FALSE(filter.IsLVEqualOnSameSupport(near, far));
  EXPECT_TRUE(filter.IsLVEqualOnSameSupport(near, same));
  EXPECT_EQ(exact.CallCount, 2u);
  EXPECT_EQ(world.exact->CompareLVOnEdge(far, same), -1);  // a second exact object computes its own pairs
  EXPECT_EQ(filter.ErrorFlag, 0u);
  EXPECT_EQ(exact.ErrorFlag, 0u);
  EXPECT_TRUE(world.diagnostics.Lines().empty());

  // No callback: the filter's computation is undecided, so the exact object answers with its code.
  LV* blind = world.MakeVE(3, 10).second;
  blind->GeometryCallback = nullptr;
  EXPECT_EQ(filter.CompareLVOnEdge(blind, far), 11);
  EXPECT_EQ(filter.ErrorFlag, 0u);
  EXPECT_EQ(exact.ErrorFlag, 1u);
  world.diagnostics.Clear();

  // A type outside the table: the filter passes the computation's code on with the error flag, the
  // exact object answers its own code for that operand.
  LV* unknown = world.Make(12, 3, 10);
  EXPECT_EQ(filter.CompareLVOnEdge(far, unknown), 1);
  EXPECT_EQ(filter.ErrorFlag, 1u);
  EXPECT_EQ(world.exact->CompareLVOnEdge(unknown, far), 10);
  EXPECT_EQ(world.exact->CompareLVOnEdge(far, unknown), 12);
  EXPECT_EQ(world.exact->ErrorFlag, 0u);
  EXPECT_FALSE(filter.IsLVEqualOnSameSupport(unknown, unknown));
  EXPECT_FALSE(world.exact->IsLVEqualOnSameSupport(unknown, unknown));
}

// Operation 10 on vertex-owned records: VV records get blocks holding the marker and are equal without
// reading them; VE records' computation fills only their twins, so their own blocks stay missing.
TEST(OrderAlongEdge, IsLVEqualOnVertexOwnedRecords) {
  LVWorld world;
  world.AddPoint(1, 0, 0, 0);
  world.AddPoint(2, 4, 0, 0);
  world.AddPoint(3, 1, 0, 0);
  world.AddEdge(10, 1, 2);
  LVPair vv = world.MakeVV(1, 3);
  LV* vvAgain = world.Make(VV, 1, 3);
  vvAgain->Twin = vv.second;
  EXPECT_TRUE(world.filter->IsLVEqualOnSameSupport(vv.first, vvAgain));
  ASSERT_NE(vv.first->BarycentricData, nullptr);
  EXPECT_TRUE(IsNotComputed(vv.first->BarycentricData->FirstInterval));
  EXPECT_EQ(world.filterExact->CallCount, 0u);
  EXPECT_EQ(world.filter->ErrorFlag, 0u);

  LVPair ve = world.MakeVE(3, 10);
  LV* veAgain = world.Make(VE, 3, 10);
  veAgain->Twin = ve.second;
  EXPECT_FALSE(world.filter->IsLVEqualOnSameSupport(ve.first, veAgain));
  EXPECT_EQ(ve.first->BarycentricData, nullptr);
  EXPECT_NE(ve.second->BarycentricData, nullptr);
  EXPECT_EQ(world.filter->ErrorFlag, 1u);
  EXPECT_FALSE(world.exact->IsLVEqualOnSameSupport(ve.first, veAgain));
  EXPECT_EQ(world.exact->ErrorFlag, 1u);
}
