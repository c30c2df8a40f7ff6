// Operation 8's first stage compares two stored intervals before the floating-point environment is set,
// and hands an overlap of bounds that are not subnormal straight to the exact object: its answers and the
// exact object's call count must be those of the scoped path in every caller environment, subnormal
// bounds included (flushed to zero they may seem to touch), and a block whose upper bound is below zero
// (however tiny) must still count as not computed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "support/arena_allocator.h"
#include "support/caller_env.h"
#include "vertex/barycentric_block.h"

namespace {

struct Pair {
  ArenaAllocator arena;
  std::unique_ptr<ZYLR3DPredicates2FromIntervalCoordinates> filter{new ZYLR3DPredicates2FromIntervalCoordinates()};
  ZYLR3DLocalVertexDataForPredicates a;
  ZYLR3DLocalVertexDataForPredicates b;
  Pair(double aLow, double aHigh, double bLow, double bHigh) {
    filter->SetAllocator(&arena);
    auto* exact = static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(filter->RationalPredicates);
    for (ZYLR3DLocalVertexDataForPredicates* lv : {&a, &b}) {
      lv->VertexType = EV;
      lv->Position = OnIE0;
    }
    GetOrCreateBarycentricBlock(*filter, &a)->FirstInterval = ZYLCldInterval::FromBounds(aLow, aHigh);
    GetOrCreateBarycentricBlock(*filter, &b)->FirstInterval = ZYLCldInterval::FromBounds(bLow, bHigh);
    // The exact values the exact object orders when it is asked.
    GetOrCreateRationalPair(*exact, &a)[0] = ZYLCldFloatFieldExtension(aLow);
    GetOrCreateRationalPair(*exact, &b)[0] = ZYLCldFloatFieldExtension(bLow);
  }
  ~Pair() {
    filter->DeleteBarycentricCoordinates(&a);
    filter->DeleteBarycentricCoordinates(&b);
  }
};

TEST(CompareLVOnEdgeFirstStage, SameAnswersInEveryCallerEnvironment) {
  const double tiny = std::ldexp(1.0, -1070);  // subnormal
  struct Row {
    const char* name;
    double aLow, aHigh, bLow, bHigh;
    int32_t expected;
    bool asksExact;  // in every environment
  } rows[] = {
      {"ordinary, decided", 0.25, 0.25, 0.75, 0.75, -1, false},
      {"subnormal bounds, decided", tiny, 2 * tiny, 4 * tiny, 5 * tiny, -1, false},
      {"reversed", 0.5, 0.5, 0.125, 0.25, 1, false},
      {"upper bound a subnormal below zero: not computed", -4 * tiny, -tiny, 0.5, 0.5, -1, true},
      {"overlap", 0.25, 0.5, 0.5, 0.75, -1, true},
      {"overlap of subnormal bounds", tiny, 3 * tiny, 2 * tiny, 4 * tiny, -1, true},
      {"apart, touching only once flushed", 0.0, tiny, 2 * tiny, 0.5, -1, false},
  };
  for (const Row& row : rows) {
    for (const CallerEnv& env : AllCallerEnvs()) {
      SCOPED_TRACE(std::string(row.name) + " in " + env.Name());
      Pair pair(row.aLow, row.aHigh, row.bLow, row.bHigh);
      const uint32_t exactBefore = pair.filter->GetRationalCallCount();
      int32_t result;
      uint32_t controlAfter;
      uint32_t controlBefore;
      {
        CallerEnvGuard guard(env);
        controlBefore = CurrentControlBits();
        result = pair.filter->CompareLVOnEdge(&pair.a, &pair.b);
        controlAfter = CurrentControlBits();
      }
      EXPECT_EQ(result, row.expected);
      EXPECT_EQ(controlAfter, controlBefore);
      EXPECT_EQ(pair.filter->GetRationalCallCount(), exactBefore + (row.asksExact ? 1 : 0));
      EXPECT_EQ(pair.filter->GetIntervalCallCount(), 1u);
    }
  }
}

}  // namespace
