// The frame as a caller of the shared library sees it (public headers, exported entry points): objects
// made, linked and destroyed through the interface without leak or double destruction, and the caller's
// floating-point environment unchanged by every call, in every caller environment of tests/support.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "ZYLR3DDiagnostics.h"
#include "ZYLR3DPredicates2Imp2Inter.h"
#include "support/caller_env.h"

namespace {

// Keeps a record of the blocks it hands out and frees them only in its destructor, so an object
// given this arena must be destroyed before the arena is.
class CountingArena : public ZYLIR3DPredicatesAllocator {
 public:
  ~CountingArena() override {
    for (void* p : blocks_) {
      ::operator delete(p);
    }
  }
  void* Allocate(std::size_t size) override {
    // A zero-byte request is raised to one byte, so it too yields a real block that the destructor
    // can free.
    blocks_.push_back(::operator new(size == 0 ? 1 : size));
    return blocks_.back();
  }

 private:
  std::vector<void*> blocks_;
};

}  // namespace

TEST(PublicFrame, LifeOfObjectsThroughTheInterface) {
  EXPECT_EQ(VANTREX_PQE2_INTERNAL_ZYLR3DPredicates2Imp2(), 1);
  EXPECT_EQ(ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromDoubleCoordinates(), nullptr);
  // Declared ahead of the objects and destroyed at the end of the scope, after both deletes below,
  // so the filter never holds a pointer to a dead arena.
  CountingArena arena;
  ZYLIR3DPredicates2* filter = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  ZYLIR3DPredicates2* first = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  ZYLIR3DPredicates2* second = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  filter->SetAllocator(&arena);
  filter->SetRationalPredicates(first);   // the filter's own exact object is destroyed
  filter->SetRationalPredicates(second);  // first comes back to the caller
  filter->SetAllocator(&arena);
  EXPECT_EQ(filter->GetRationalCallCount(), 0u);
  EXPECT_EQ(first->GetRationalCallCount(), 0u);
  delete first;
  delete filter;  // and second with it
}

TEST(PublicFrame, CallerEnvironmentUnchanged) {
  // 0x1p-1074 is the smallest positive double and 0x1p-1070 is subnormal too, so flush-to-zero and
  // denormals-are-zero have operands to act on in these calls.
  const double p[3] = {0, 0, 0}, q[3] = {1, 0x1p-1074, 0}, r[3] = {0, 1, 0x1p-1070}, s[3] = {0.25, 0.25, 0x1p-1074};
  const double tri[9] = {0, 0, 0, 1, 0, 0, 0x1p-1074, 0x1p-1074, 0};
  for (const CallerEnv& env : AllCallerEnvs()) {
    // Lives outside the guarded block, so the gtest assertion runs only after the guard has put
    // the previous environment back.
    std::vector<std::string> changedBy;
    {
      CallerEnvGuard guard(env);
      // Taken once, with env already in place. A lasting change therefore fails the later checks
      // too, and the first entry of changedBy names the call that made it.
      const uint32_t before = CurrentControlBits();
      auto check = [&](const char* what) {
        if (CurrentControlBits() != before || CurrentRounding() != env.Rounding) {
          changedBy.push_back(what);
        }
      };
      ZYLIR3DPredicates2* filter = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
      check("create filter");
      ZYLIR3DPredicates2* exact = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
      check("create exact object");
      for (ZYLIR3DPredicates2* o : {filter, exact}) {
        o->SetReserved(1);
        o->GetErrorFlag();
        o->GetReservedCount();
        o->GetRationalCallCount();
        o->GetIntervalCallCount();
        // One check covers the five calls above, so a failure with this label does not tell which
        // of them was responsible.
        check("operations 1 to 7");
        o->SignOfOrientation3D(p, q, r, s);
        check("SignOfOrientation3D");
        o->SignOfOrientation2D(p, q, r);
        check("SignOfOrientation2D");
        o->SignOfDeterminant2x2(0x1p-1074, 1, 1, 0x1p-1074);
        check("SignOfDeterminant2x2");
        int32_t longest = 0;
        o->IsANullAreaTriangle(tri, &longest);
        check("IsANullAreaTriangle");
        o->ComputeCoeffForSOSInMS(p, q, r, s, p, q, 1, 1);
        check("ComputeCoeffForSOSInMS");
      }
      // From here the filter owns exact, so deleting the filter is enough and a separate delete of
      // exact would destroy it twice.
      filter->SetRationalPredicates(exact);
      check("SetRationalPredicates");
      delete filter;
      check("destroy filter");
    }
    EXPECT_TRUE(changedBy.empty()) << env.Name() << ": " << (changedBy.empty() ? "" : changedBy.front());
  }
}
