// Faults the fuzz harnesses found (tests/fuzz), each kept as rows of an ordinary test so that every
// build checks them without libFuzzer. Inputs are the minimised reproducers, in hex-float literals.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>

#include "support/caller_env.h"
#include "support/fp_state.h"
#include "support/lv_fixture.h"
#include "support/raw_reference.h"

namespace {

// Operation 8 of the filter first compares two stored intervals in the caller's environment. It used
// floating-point comparisons: a stored bound that is subnormal (an EV vertex at its edge's end, t = 0,
// is stored as the interval 0 stepped outward to +-2^-1074) raised the denormal-operand exception, and
// a caller who had unmasked that trap got SIGFPE. The comparison now reads the bounds' bits.
struct EdgeOrderRow {
  double p0[3];
  double p1[3];
  double va[3];   // t = 0
  double vb[3];   // t = 1
  int32_t order;  // CompareLVOnEdge(a, b)
};

const EdgeOrderRow kEdgeOrderRows[] = {
    // The fuzzer's minimised input.
    {{0x1.cp+2, 0x1.cp+2, 0x1.cp+2},
     {0x1.cp+32, 0x1.cp+32, 0x1.cp+32},
     {0x1.cp+32, 0x1.cp+32, 0x1.cp+32},
     {0x1.cp+2, 0x1.cp+2, 0x1.cp+2},
     -1},
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, -1},
    {{-0x1p-1000, 3, 0}, {0x1p+1000, 3, 0}, {0x1p+1000, 3, 0}, {-0x1p-1000, 3, 0}, -1},
};

TEST(FuzzFindings, OrderAlongEdgeDoesNotTrapOnSubnormalBounds) {
  if (!DenormalTrapSupported()) {
    GTEST_SKIP() << "no denormal-operand trap on this machine";
  }
  for (const EdgeOrderRow& row : kEdgeOrderRows) {
    for (const CallerEnv& env : AllCallerEnvs()) {
      for (uint32_t traps : {kTrapDenormal, kAllTraps}) {
        LVWorld world;
        world.AddPoint(1, row.p0[0], row.p0[1], row.p0[2]);
        world.AddPoint(2, row.p1[0], row.p1[1], row.p1[2]);
        world.AddPoint(3, row.va[0], row.va[1], row.va[2]);
        world.AddPoint(4, row.vb[0], row.vb[1], row.vb[2]);
        world.AddEdge(10, 1, 2);
        LV* a = world.MakeVE(3, 10, OnIE0).second;
        LV* b = world.MakeVE(4, 10, OnIE0).second;
        // The blocks computed first, in the default environment.
        ASSERT_EQ(world.filter->ComputeBarycentricCoordinates(a, nullptr), 0);
        ASSERT_EQ(world.filter->ComputeBarycentricCoordinates(b, nullptr), 0);
        int32_t ab = 7;
        int32_t ba = 7;
        int32_t aa = 7;
        bool trapped = false;
        std::feclearexcept(FE_ALL_EXCEPT);
        {
          CallerEnvGuard guard(WithTraps(env, traps));
          DenormalTrapGuard denormal((traps & kTrapDenormal) != 0);
          auto call = [&] {
            ab = world.filter->CompareLVOnEdge(a, b);
            ba = world.filter->CompareLVOnEdge(b, a);
            aa = world.filter->CompareLVOnEdge(a, a);
          };
          trapped = CatchingFpTrap(call);
        }
        const std::string context = env.Name() + " traps " + TrapNames(traps) + " edge " + rawref::Hex(row.p0, 3) +
                                    " " + rawref::Hex(row.p1, 3);
        EXPECT_FALSE(trapped) << context;
        if (!trapped) {
          EXPECT_EQ(ab, row.order) << context;
          EXPECT_EQ(ba, -row.order) << context;
          EXPECT_EQ(aa, 0) << context;
        }
      }
    }
  }
}

}  // namespace
