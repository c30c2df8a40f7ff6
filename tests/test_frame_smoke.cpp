// A filter and an exact object can be created, queried and destroyed.
#include <gtest/gtest.h>

#include "public/ZYLR3DPredicates2Imp2Inter.h"

// Pins the state objects start in: interval and rational ones report no error and zero counters
// before any predicate has run, while the double factory yields null.
TEST(Frame, FreshObjectsAnswerZero) {
  EXPECT_EQ(ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromDoubleCoordinates(), nullptr);
  ZYLIR3DPredicates2* objects[2] = {ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates(),
                                    ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates()};
  for (ZYLIR3DPredicates2* o : objects) {
    // Ends the test on null, because the getters below would dereference it.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetErrorFlag(), 0u);
    EXPECT_EQ(o->GetReservedCount(), 0u);
    EXPECT_EQ(o->GetRationalCallCount(), 0u);
    EXPECT_EQ(o->GetIntervalCallCount(), 0u);
    delete o;
  }
}
