// A caller that unmasks floating-point traps (a debugging setting) is not stopped by the library: the
// intervals' bounds step onto subnormals and degenerate input raises underflow, so every call computes
// with all exceptions masked and gives the caller's masks back.
#include <fenv.h>
#include <gtest/gtest.h>

#include <memory>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/arena_allocator.h"

TEST(FloatingPointTraps, UnmaskedUnderflowTrapSurvivesDegenerateCalls) {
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
  int32_t longest = -7;
  feenableexcept(FE_UNDERFLOW);
  const int32_t above = filter->SignOfOrientation3D(p, q, r, s);
  const int32_t inPlane = filter->SignOfOrientation3D(p, q, r, coplanar);
  const int32_t plane = filter->SignOfOrientation2D(p, q, r);
  const bool nullArea = filter->IsANullAreaTriangle(triangle, &longest);
  const int32_t nullRecords = filter->CompareLVOnEdge(nullptr, nullptr);
  const int trapsAfter = fegetexcept();
  fedisableexcept(FE_UNDERFLOW);
  EXPECT_EQ(trapsAfter, FE_UNDERFLOW);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(inPlane, 0);
  EXPECT_EQ(plane, 1);
  EXPECT_FALSE(nullArea);
  EXPECT_EQ(nullRecords, 666);
}
