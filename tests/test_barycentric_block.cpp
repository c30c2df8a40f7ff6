// Record-level helpers: same-vertex test, position of two records in their triangle, creation of
// barycentric blocks and exact pairs in the caller's memory, and their release (operation 23).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/block_access.h"
#include "support/lv_fixture.h"
#include "vertex/barycentric_block.h"

namespace {

uint64_t AsKey(const LV* lv) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(lv)); }

LV Record(int32_t type, uint64_t k0, uint64_t k1 = 0, uint64_t k2 = 0, uint64_t k3 = 0) {
  LV lv;
  lv.VertexType = type;
  lv.SupportKeys[0] = k0;
  lv.SupportKeys[1] = k1;
  lv.SupportKeys[2] = k2;
  lv.SupportKeys[3] = k3;
  return lv;
}

// Hands out memory one byte past an aligned address: never usable for a block.
class MisalignedAllocator : public ZYLIR3DPredicatesAllocator {
 public:
  void* Allocate(std::size_t size) override {
    ++calls;
    storage.emplace_back(size + 64);
    return storage.back().data() + 1 + (16 - reinterpret_cast<uintptr_t>(storage.back().data()) % 16) % 16;
  }
  int calls = 0;
  std::vector<std::vector<unsigned char>> storage;
};

}  // namespace

TEST(IsSameVertex, ByTypeAndKeys) {
  struct Row {
    const char* name;
    LV a;
    LV b;
    bool expected;
  };
  const Row rows[] = {
      {"VE second keys differ", Record(VE, 1, 2), Record(VE, 1, 3), true},
      {"VV equal first key", Record(VV, 1, 2), Record(VV, 1, 9), true},
      {"VF equal first key", Record(VF, 1, 2), Record(VF, 1, 9), true},
      {"types differ", Record(EV, 1, 2), Record(VE, 1, 2), false},
      {"first keys differ", Record(EV, 1, 2), Record(EV, 4, 2), false},
      {"EV same keys", Record(EV, 1, 2), Record(EV, 1, 2), true},
      {"EV second differs", Record(EV, 1, 2), Record(EV, 1, 3), false},
      {"FV second differs", Record(FV, 1, 2), Record(FV, 1, 3), false},
      {"EE same keys", Record(EE, 1, 2), Record(EE, 1, 2), true},
      {"EF second differs", Record(EF, 1, 2), Record(EF, 1, 3), false},
      {"FE same keys", Record(FE, 1, 2, 7), Record(FE, 1, 2, 8), true},
      {"TTT same order", Record(TTT, 1, 2, 3), Record(TTT, 1, 2, 3), true},
      {"TTT swapped", Record(TTT, 1, 2, 3), Record(TTT, 1, 3, 2), true},
      {"TTT third differs", Record(TTT, 1, 2, 3), Record(TTT, 1, 2, 4), false},
      {"TTT one shared", Record(TTT, 1, 2, 3), Record(TTT, 1, 3, 3), false},
      {"CoplanarIE both nested null", Record(CoplanarIE, 1, 2), Record(CoplanarIE, 1, 2), true},
      {"CoplanarIE second differs", Record(CoplanarIE, 1, 2), Record(CoplanarIE, 1, 3), false},
      {"unknown type 12", Record(12, 1, 2), Record(12, 1, 3), true},
      {"unknown type -1", Record(-1, 1, 2), Record(-1, 1, 3), true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsSameVertex(&row.a, &row.b), row.expected) << row.name;
    EXPECT_EQ(IsSameVertex(&row.b, &row.a), row.expected) << row.name << " (swapped)";
  }
  LV lone = Record(VV, 1);
  EXPECT_TRUE(IsSameVertex(nullptr, nullptr));
  EXPECT_FALSE(IsSameVertex(&lone, nullptr));
  EXPECT_FALSE(IsSameVertex(nullptr, &lone));
}

TEST(IsSameVertex, CoplanarIENestedRecords) {
  LV edgeVertex = Record(EV, 10, 20);
  LV sameEdgeVertex = Record(EV, 10, 20);
  LV otherEdgeVertex = Record(EV, 10, 21);
  LV withNested = Record(CoplanarIE, 1, 2, 0, AsKey(&edgeVertex));
  LV withSameNested = Record(CoplanarIE, 1, 2, 0, AsKey(&edgeVertex));
  LV withEqualNested = Record(CoplanarIE, 1, 2, 0, AsKey(&sameEdgeVertex));
  LV withOtherNested = Record(CoplanarIE, 1, 2, 0, AsKey(&otherEdgeVertex));
  LV withoutNested = Record(CoplanarIE, 1, 2);
  EXPECT_TRUE(IsSameVertex(&withNested, &withSameNested));
  EXPECT_TRUE(IsSameVertex(&withNested, &withEqualNested));
  EXPECT_FALSE(IsSameVertex(&withNested, &withOtherNested));
  EXPECT_FALSE(IsSameVertex(&withNested, &withoutNested));
  EXPECT_FALSE(IsSameVertex(&withoutNested, &withNested));

  // Malformed records nesting themselves, or each other in a cycle: the test ends, each chain counting
  // as missing its nested record beyond a fixed depth (both missing: same vertex).
  LV selfA = Record(CoplanarIE, 1, 2);
  selfA.SupportKeys[3] = AsKey(&selfA);
  LV selfB = Record(CoplanarIE, 1, 2);
  selfB.SupportKeys[3] = AsKey(&selfB);
  EXPECT_TRUE(IsSameVertex(&selfA, &selfB));
  LV cycleA = Record(CoplanarIE, 1, 2);
  LV cycleB = Record(CoplanarIE, 1, 2);
  cycleA.SupportKeys[3] = AsKey(&cycleB);
  cycleB.SupportKeys[3] = AsKey(&cycleA);
  EXPECT_TRUE(IsSameVertex(&cycleA, &selfB));
  // A long chain that ends in a difference beyond the depth limit is not followed to it.
  std::vector<LV> chainA(40, Record(CoplanarIE, 1, 2));
  std::vector<LV> chainB(40, Record(CoplanarIE, 1, 2));
  for (size_t i = 0; i + 1 < chainA.size(); ++i) {
    chainA[i].SupportKeys[3] = AsKey(&chainA[i + 1]);
    chainB[i].SupportKeys[3] = AsKey(&chainB[i + 1]);
  }
  chainB.back().SupportKeys[1] = 3;
  EXPECT_TRUE(IsSameVertex(&chainA[0], &chainB[0]));
  // A short chain is followed.
  EXPECT_FALSE(IsSameVertex(&chainA[36], &chainB[36]));
}

TEST(GetPositionIntoTriangle, EdgeHoldingBoth) {
  const std::string kNull = "ZYLR3DLocalVertexDataForPredicates::GetPositionIntoTriangle ! null operand(s) !!!";
  const std::string kBegin =
      "ZYLR3DLocalVertexDataForPredicates::GetPositionIntoTriangle ! PositionOfBeginGV undef !!!";
  const std::string kEnd = "ZYLR3DLocalVertexDataForPredicates::GetPositionIntoTriangle ! PositionOfEndGV undef !!!";
  struct Row {
    int32_t begin;
    int32_t end;
    int32_t expected;
    std::string message;  // empty: none
  };
  // clang-format off
  const Row rows[] = {
      {1, 2, 0, ""},   {2, 1, 0, ""},   {0, 0, 3, ""},   {3, 6, 0, ""},   {0, 9, 3, ""},
      {9, 0, 3, ""},   {10, 0, 3, kBegin}, {0, 10, 3, kEnd}, {9, 10, 3, ""}, {10, 10, 3, kBegin},
      {0, 1, 2, ""},   {0, 2, 1, ""},   {2, 0, 1, ""},   {4, 7, 1, ""},   {5, 8, 2, ""},
      {0, 4, 1, ""},   {0, 3, 3, ""},   {1, 8, 2, ""},   {2, 6, 0, ""},   {3, 4, 3, ""},
      {11, 0, 3, ""},  {-1, 0, 3, ""},  {0, 11, 3, ""},  {0, -5, 3, ""},  {7, 0, 1, ""},
  };
  // clang-format on
  DiagnosticsCapture capture;
  for (const Row& row : rows) {
    capture.Clear();
    LV begin;
    begin.Position = row.begin;
    LV end;
    end.Position = row.end;
    EXPECT_EQ(GetPositionIntoTriangle(&begin, &end), row.expected) << row.begin << "," << row.end;
    if (row.message.empty()) {
      EXPECT_TRUE(capture.Lines().empty()) << row.begin << "," << row.end;
    } else {
      EXPECT_EQ(capture.Lines(), std::vector<std::string>{row.message}) << row.begin << "," << row.end;
    }
  }
  LV some;
  some.Position = 0;
  for (int i = 0; i < 3; ++i) {
    capture.Clear();
    const LV* a = (i & 1) ? &some : nullptr;
    const LV* b = (i & 2) ? &some : nullptr;
    EXPECT_EQ(GetPositionIntoTriangle(a, b), 3);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{kNull});
  }
}

TEST(BarycentricBlock, CreationFromTheAllocator) {
  LVWorld w;
  LV* lv = w.Make(EV, 1, 2);
  // Created once, holding the marker, then cached.
  ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*w.filter, lv);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(lv->BarycentricData, block);
  EXPECT_TRUE(IsMarker(block->FirstInterval));
  EXPECT_TRUE(IsMarker(block->SecondInterval));
  EXPECT_TRUE(IsNotComputed(block->FirstInterval));
  EXPECT_EQ(block->RationalPair, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(ZYLR3DBarycentricBlock), 0u);
  EXPECT_EQ(GetOrCreateBarycentricBlock(*w.filter, lv), block);
  EXPECT_EQ(w.arena.Calls(), 1);

  // No allocator: null, record unchanged.
  ZYLR3DPredicates2FromIntervalCoordinates bare;
  LV* other = w.Make(EV, 3, 4);
  EXPECT_EQ(GetOrCreateBarycentricBlock(bare, other), nullptr);
  EXPECT_EQ(other->BarycentricData, nullptr);

  // Failing allocator: null stored, asked again on the next need.
  w.arena.FailFromNow();
  EXPECT_EQ(GetOrCreateBarycentricBlock(*w.filter, other), nullptr);
  EXPECT_EQ(other->BarycentricData, nullptr);
  EXPECT_EQ(w.arena.Calls(), 2);
  w.arena.FailFromNow(false);
  EXPECT_NE(GetOrCreateBarycentricBlock(*w.filter, other), nullptr);

  // Misaligned memory counts as a failed allocation.
  MisalignedAllocator misaligned;
  w.filter->SetAllocator(&misaligned);
  LV* third = w.Make(EV, 5, 6);
  EXPECT_EQ(GetOrCreateBarycentricBlock(*w.filter, third), nullptr);
  EXPECT_EQ(third->BarycentricData, nullptr);
  EXPECT_EQ(misaligned.calls, 1);
  EXPECT_EQ(GetOrCreateRationalPair(*w.filterExact, lv), nullptr);
  EXPECT_EQ(lv->BarycentricData->RationalPair, nullptr);
  w.filter->SetAllocator(&w.arena);
}

TEST(BarycentricBlock, ExactPairLifeCycle) {
  LVWorld w;
  LV* lv = w.Make(FV, 1, 2);
  // Through the stand-alone exact object: block from its auxiliary filter, pair at -1, -1; the
  // intervals keep the marker.
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*w.exact, lv);
  ASSERT_NE(pair, nullptr);
  ASSERT_NE(lv->BarycentricData, nullptr);
  EXPECT_EQ(lv->BarycentricData->RationalPair, pair);
  EXPECT_EQ(compare(pair[0], ZYLCldFloatFieldExtension(-1.0)), 0);
  EXPECT_EQ(compare(pair[1], ZYLCldFloatFieldExtension(-1.0)), 0);
  EXPECT_TRUE(IsMarker(lv->BarycentricData->FirstInterval));
  EXPECT_TRUE(IsMarker(lv->BarycentricData->SecondInterval));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pair) % alignof(ZYLCldFloatFieldExtension), 0u);
  EXPECT_NE(w.exact->IntervalPredicates, nullptr);
  EXPECT_EQ(GetOrCreateRationalPair(*w.exact, lv), pair);
  EXPECT_EQ(w.arena.Calls(), 2);
  EXPECT_EQ(GetOrCreateRationalPair(*w.exact, nullptr), nullptr);

  // Exact object's release: the pair goes, the block stays.
  ZYLR3DBarycentricBlock* block = lv->BarycentricData;
  w.exact->DeleteBarycentricCoordinates(lv);
  EXPECT_EQ(lv->BarycentricData, block);
  EXPECT_EQ(block->RationalPair, nullptr);
  w.exact->DeleteBarycentricCoordinates(lv);
  w.exact->DeleteBarycentricCoordinates(nullptr);
  ZYLCldExactQuotient* again = GetOrCreateRationalPair(*w.exact, lv);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(w.arena.Calls(), 3);

  // Filter's release: pair and block go; the next need creates a new block.
  w.filter->DeleteBarycentricCoordinates(lv);
  EXPECT_EQ(lv->BarycentricData, nullptr);
  w.filter->DeleteBarycentricCoordinates(lv);
  w.filter->DeleteBarycentricCoordinates(nullptr);
  ZYLR3DBarycentricBlock* fresh = GetOrCreateBarycentricBlock(*w.filter, lv);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(IsMarker(fresh->FirstInterval));
  EXPECT_EQ(fresh->RationalPair, nullptr);
  EXPECT_EQ(w.arena.Calls(), 4);
}

TEST(BarycentricBlock, ExactPairFailures) {
  LVWorld w;
  // Exact object without allocator: its auxiliary filter has none either, so no block.
  ZYLR3DPredicates2FromRationalCoordinates bare;
  LV* lv = w.Make(EV, 1, 2);
  EXPECT_EQ(GetOrCreateRationalPair(bare, lv), nullptr);
  EXPECT_EQ(lv->BarycentricData, nullptr);
  // A block exists, but the exact object has no allocator: no pair.
  ASSERT_NE(GetOrCreateBarycentricBlock(*w.filter, lv), nullptr);
  EXPECT_EQ(GetOrCreateRationalPair(bare, lv), nullptr);
  EXPECT_EQ(lv->BarycentricData->RationalPair, nullptr);
  // The allocator fails for the pair only: the block stays, without pair.
  LV* other = w.Make(EV, 3, 4);
  w.arena.FailAfter(1);
  EXPECT_EQ(GetOrCreateRationalPair(*w.exact, other), nullptr);
  ASSERT_NE(other->BarycentricData, nullptr);
  EXPECT_EQ(other->BarycentricData->RationalPair, nullptr);
  w.arena.FailFromNow(false);
  EXPECT_NE(GetOrCreateRationalPair(*w.exact, other), nullptr);
}

TEST(BarycentricBlock, FilterWithoutExactObjectEndsThePairsLife) {
  LVWorld w;
  LV* lv = w.Make(EV, 1, 2);
  ASSERT_NE(GetOrCreateRationalPair(*w.exact, lv), nullptr);
  // Unlink (and so destroy) the filter's exact object; the filter then releases the pair itself. The
  // leak checker sees the numbers if it does not.
  w.filter->SetRationalPredicates(nullptr);
  w.filterExact = nullptr;
  w.filter->DeleteBarycentricCoordinates(lv);
  EXPECT_EQ(lv->BarycentricData, nullptr);
}
