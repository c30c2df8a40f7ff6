// A caller that unmasks floating-point traps (a debugging setting) is not stopped by the library: the
// intervals' bounds step onto subnormals and degenerate input raises underflow, so every call computes
// with all exceptions masked and gives the caller's masks back.
#include <gtest/gtest.h>

#include <cfenv>
#include <memory>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/arena_allocator.h"
#include "support/caller_env.h"

TEST(FloatingPointTraps, UnmaskedUnderflowTrapSurvivesDegenerateCalls) {
  if (TrapCallerEnvs().empty()) {
    GTEST_SKIP() << "this machine keeps no underflow trap enabled (its trap enable bits read as zero)";
  }
  ArenaAllocator arena;
  std::unique_ptr<ZYLIR3DPredicates2> filter(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  filter->SetAllocator(&arena);
  const double p[3] = {0, 0, 0};
  const double q[3] = {1, 0, 0};
  const double r[3] = {0, 1, 0};
  const double s[3] = {0.3, 0.1, 1};
  const double coplanar[3] = {0.25, 0.5, 0};
  const double triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  for (const CallerEnv& env : TrapCallerEnvs()) {
    int32_t above, inPlane, plane, nullRecords;
    bool nullArea;
    int trapsAfter;
    uint32_t controlBefore, controlAfter;
    {
      CallerEnvGuard guard(env);
      controlBefore = CurrentControlBits();
      int32_t longest = -7;
      above = filter->SignOfOrientation3D(p, q, r, s);
      inPlane = filter->SignOfOrientation3D(p, q, r, coplanar);
      plane = filter->SignOfOrientation2D(p, q, r);
      nullArea = filter->IsANullAreaTriangle(triangle, &longest);
      nullRecords = filter->CompareLVOnEdge(nullptr, nullptr);
      trapsAfter = CurrentTraps();
      controlAfter = CurrentControlBits();
    }
    EXPECT_EQ(trapsAfter, FE_UNDERFLOW) << env.Name();
    EXPECT_EQ(controlAfter, controlBefore) << env.Name();
    EXPECT_EQ(above, 1) << env.Name();
    EXPECT_EQ(inPlane, 0) << env.Name();
    EXPECT_EQ(plane, 1) << env.Name();
    EXPECT_FALSE(nullArea) << env.Name();
    EXPECT_EQ(nullRecords, 666) << env.Name();
  }
}
