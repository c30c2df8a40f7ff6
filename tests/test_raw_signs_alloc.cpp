// The filter path of the raw-coordinate operations (21, 25 to 30) allocates no memory: this program
// replaces the global operator new and GMP's allocation functions by counting ones, and counts the
// allocations made while the filter decides calls on its own. The exact object's adaptive stages (on
// doubles and fixed-size expansions) take no memory either, on every kind of input that reaches them;
// its rational path must show allocations, which shows that the counters see them.
#include <gmp.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {
std::atomic<long> gAllocations{0};

void* CountedMalloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    std::abort();
  }
  return p;
}
void* GmpAllocate(std::size_t size) { return CountedMalloc(size); }
void* GmpReallocate(void* p, std::size_t, std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  void* q = std::realloc(p, size);
  if (q == nullptr) {
    std::abort();
  }
  return q;
}
void GmpFree(void* p, std::size_t) { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return CountedMalloc(size); }
void* operator new[](std::size_t size) { return CountedMalloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(RawSignsAllocation, FilterPathAllocatesNothing) {
  mp_set_memory_functions(&GmpAllocate, &GmpReallocate, &GmpFree);
  std::unique_ptr<ZYLIR3DPredicates2> filter(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  rawref::Generator gen(TestSeed("RawSignsAllocation.FilterPathAllocatesNothing"));
  std::vector<rawref::PointCase> cases;
  for (int i = 0; i < 2000; ++i) {
    cases.push_back(gen.Draw(rawref::Family::kRandomUnit, false));
  }
  const long before = gAllocations.load();
  int sum = 0;
  for (const rawref::PointCase& c : cases) {
    const auto& p = c.p;
    sum += filter->SignOfOrientation3D(p[0], p[1], p[2], p[3]);
    sum += filter->SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]);
    sum += filter->SignOfOrientation2D(p[0], p[1], p[2]);
    sum += filter->SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]);
    sum += filter->SignOfDeterminant2x2(p[0][0], p[0][1], p[1][0], p[1][1]);
    sum += filter->ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], 0, 1);
    int32_t longest = 0;
    sum += filter->IsANullAreaTriangle(&p[0][0], &longest) ? 1 : 0;
  }
  const long onFilterPath = gAllocations.load() - before;
  // Every call above was decided by the filter.
  EXPECT_EQ(filter->GetRationalCallCount(), 0u);
  EXPECT_EQ(onFilterPath, 0) << "checksum " << sum;

  // Exactly coplanar points of moderate range: the exact object decides on floating-point expansions,
  // which take no memory either.
  const double p[3] = {0, 0, 0};
  const double q[3] = {1, 0, 0};
  const double r[3] = {0, 1, 0};
  const double s[3] = {0.25, 0.75, 0};
  const long beforeExpansions = gAllocations.load();
  EXPECT_EQ(filter->SignOfOrientation3D(p, q, r, s), 0);
  EXPECT_EQ(filter->SignOfDeterminant2x2(3, 5, 6, 10), 0);
  EXPECT_EQ(filter->GetRationalCallCount(), 2u);
  EXPECT_EQ(gAllocations.load() - beforeExpansions, 0);

  // Coordinates so small that the products underflow: the exact object computes on GMP rationals,
  // and the counters see those allocations.
  const double tq[3] = {1e-300, 0, 0};
  const double tr[3] = {0, 1e-300, 0};
  const double ts[3] = {0.25e-300, 0.75e-300, 0};
  const long beforeRationals = gAllocations.load();
  EXPECT_EQ(filter->SignOfOrientation3D(p, tq, tr, ts), 0);
  EXPECT_EQ(filter->GetRationalCallCount(), 3u);
  EXPECT_GT(gAllocations.load() - beforeRationals, 0);
}

// The exact object alone, and through the filter, on near-degenerate, coplanar (exact and inexact
// differences), small integer and collinear inputs: every stage of the adaptive signs, no allocation.
TEST(RawSignsAllocation, AdaptiveExactStagesAllocateNothing) {
  mp_set_memory_functions(&GmpAllocate, &GmpReallocate, &GmpFree);
  std::unique_ptr<ZYLIR3DPredicates2> filter(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  std::unique_ptr<ZYLIR3DPredicates2> exact(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
  rawref::Generator gen(TestSeed("RawSignsAllocation.AdaptiveExactStagesAllocateNothing"));
  std::vector<rawref::PointCase> cases;
  for (rawref::Family f :
       {rawref::Family::kRoundedOntoPlane, rawref::Family::kCoplanarIntegers, rawref::Family::kRandomUnit}) {
    for (int i = 0; i < 500; ++i) {
      cases.push_back(gen.Draw(f, i % 2 == 0));
    }
  }
  // Exactly coplanar with differences that round: p near 2^60, q and r small, s = q + r - p.
  rawref::PointCase inexact{};
  for (int k = 0; k < 3; ++k) {
    inexact.p[0][k] = 0x1p60 + 256.0 * (k + 1);
    inexact.p[1][k] = 3.0 + k;
    inexact.p[3][k] = 253.0 - k + 256.0 * (k + 1);
    inexact.p[5][k] = inexact.p[1][k] + inexact.p[3][k] - inexact.p[0][k];
    inexact.p[2][k] = inexact.p[0][k];
    inexact.p[4][k] = inexact.p[0][k];
  }
  cases.push_back(inexact);
  const long before = gAllocations.load();
  int sum = 0;
  for (const rawref::PointCase& c : cases) {
    const auto& p = c.p;
    for (ZYLIR3DPredicates2* o : {filter.get(), exact.get()}) {
      sum += o->SignOfOrientation3D(p[0], p[1], p[3], p[5]);
      sum += o->SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]);
      sum += o->SignOfOrientation2D(p[0], p[1], p[3]);
      sum += o->SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]);
      sum += o->SignOfDeterminant2x2(p[1][0] - p[0][0], p[1][1] - p[0][1], p[3][0] - p[0][0], p[3][1] - p[0][1]);
    }
  }
  EXPECT_GT(filter->GetRationalCallCount(), 500u);  // the filter did hand calls over
  EXPECT_EQ(gAllocations.load() - before, 0) << "checksum " << sum;
}

}  // namespace
