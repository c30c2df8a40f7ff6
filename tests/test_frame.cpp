// The frame: factories and marker, fresh objects, operations 1 to 7, linking, allocator propagation and
// ownership (a replaced exact object made by the filter is destroyed, a caller's one goes back to the
// caller unlinked; an exact object destroys the auxiliary filter it made and passes its allocator on to
// it). Leaks and double destructions show under the sanitizer build.
#include <gtest/gtest.h>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/arena_allocator.h"
#include "support/spy_predicates.h"

using Filter = ZYLR3DPredicates2FromIntervalCoordinates;
using Exact = ZYLR3DPredicates2FromRationalCoordinates;

namespace {

Filter* NewFilter() {
  return static_cast<Filter*>(ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
}
Exact* NewExact() {
  return static_cast<Exact*>(ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
}

}  // namespace

TEST(FrameFactories, ExportsAndFreshObjects) {
  EXPECT_EQ(ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromDoubleCoordinates(), nullptr);
  EXPECT_EQ(VANTREX_PQE2_INTERNAL_ZYLR3DPredicates2Imp2(), 1);
  ZYLR3DPredicates2Imp2Inter a;
  ZYLR3DPredicates2Imp2Inter b;
  EXPECT_EQ(&(a = b), &a);
  EXPECT_EQ(&(a = std::move(b)), &a);

  Filter* f = NewFilter();
  ASSERT_NE(dynamic_cast<Filter*>(static_cast<ZYLIR3DPredicates2*>(f)), nullptr);
  EXPECT_EQ(f->Allocator, nullptr);
  EXPECT_EQ(f->ErrorFlag, 0u);
  EXPECT_EQ(f->CallCount, 0u);
  EXPECT_EQ(f->LastBuiltEdgeStart, nullptr);
  EXPECT_EQ(f->LastBuiltEdgeEnd, nullptr);
  auto* own = dynamic_cast<Exact*>(f->RationalPredicates);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->IntervalPredicates, nullptr);  // not linked back by the constructor
  EXPECT_EQ(own->Allocator, nullptr);

  Exact* e = NewExact();
  ASSERT_NE(dynamic_cast<Exact*>(static_cast<ZYLIR3DPredicates2*>(e)), nullptr);
  EXPECT_EQ(e->Allocator, nullptr);
  EXPECT_EQ(e->IntervalPredicates, nullptr);
  EXPECT_EQ(e->ErrorFlag, 0u);
  EXPECT_EQ(e->CallCount, 0u);

  for (ZYLIR3DPredicates2* o : {static_cast<ZYLIR3DPredicates2*>(f), static_cast<ZYLIR3DPredicates2*>(e)}) {
    EXPECT_EQ(o->GetErrorFlag(), 0u);
    EXPECT_EQ(o->GetReservedCount(), 0u);
    EXPECT_EQ(o->GetRationalCallCount(), 0u);
    EXPECT_EQ(o->GetIntervalCallCount(), 0u);
    delete o;
  }
}

// Operations 4 to 7 read the fields as stated: the filter's rational count is its exact object's, its
// error flag its own; the exact object has no interval count.
TEST(FrameStatistics, CountersAndFlagsComeFromTheRightObject) {
  struct Row {
    uint32_t filterCount, filterFlag, exactCount, exactFlag;
  };
  const Row rows[] = {{0, 0, 0, 0}, {3, 0, 5, 1}, {0, 1, 7, 0}, {0xFFFFFFFFu, 1, 0xFFFFFFFFu, 1}};
  for (const Row& r : rows) {
    Filter* f = NewFilter();
    auto* e = static_cast<Exact*>(f->RationalPredicates);
    f->CallCount = r.filterCount;
    f->ErrorFlag = r.filterFlag;
    e->CallCount = r.exactCount;
    e->ErrorFlag = r.exactFlag;
    EXPECT_EQ(f->GetIntervalCallCount(), r.filterCount);
    EXPECT_EQ(f->GetRationalCallCount(), r.exactCount);
    EXPECT_EQ(f->GetErrorFlag(), r.filterFlag);
    EXPECT_EQ(f->GetReservedCount(), 0u);
    EXPECT_EQ(e->GetRationalCallCount(), r.exactCount);
    EXPECT_EQ(e->GetIntervalCallCount(), 0u);
    EXPECT_EQ(e->GetErrorFlag(), r.exactFlag);
    EXPECT_EQ(e->GetReservedCount(), 0u);
    delete f;
  }
}

TEST(FrameConfiguration, SetReservedAndExactSetRationalPredicatesChangeNothing) {
  ArenaAllocator arena;
  Filter* f = NewFilter();
  f->SetAllocator(&arena);
  ZYLIR3DPredicates2* held = f->RationalPredicates;
  f->CallCount = 4;
  for (intptr_t v : {intptr_t{0}, intptr_t{1}, intptr_t{-1}, reinterpret_cast<intptr_t>(f)}) {
    f->SetReserved(v);
    EXPECT_EQ(f->RationalPredicates, held);
    EXPECT_EQ(f->Allocator, &arena);
    EXPECT_EQ(f->CallCount, 4u);
    EXPECT_EQ(f->ErrorFlag, 0u);
    EXPECT_EQ(f->GetReservedCount(), 0u);
  }
  Exact* e = NewExact();
  Exact* other = NewExact();
  e->SetReserved(7);
  e->SetRationalPredicates(other);
  e->SetRationalPredicates(nullptr);
  EXPECT_EQ(e->IntervalPredicates, nullptr);
  EXPECT_EQ(other->IntervalPredicates, nullptr);
  EXPECT_EQ(e->Allocator, nullptr);
  EXPECT_EQ(e->GetReservedCount(), 0u);
  delete other;
  delete e;
  delete f;
}

TEST(FrameLinking, NullExactObjectAndCallerGivenObjects) {
  // SetRationalPredicates(null): no exact object, the rational count reads 0, the made one is destroyed
  // (a leak would show under LeakSanitizer).
  Filter* f = NewFilter();
  f->RationalPredicates->SetReserved(0);
  static_cast<Exact*>(f->RationalPredicates)->CallCount = 9;
  f->SetRationalPredicates(nullptr);
  EXPECT_EQ(f->RationalPredicates, nullptr);
  EXPECT_EQ(f->GetRationalCallCount(), 0u);
  ArenaAllocator arena;
  f->SetAllocator(&arena);  // no exact object to reach
  EXPECT_EQ(f->Allocator, &arena);

  // A caller's exact object is linked back; replaced, it returns to the caller unlinked.
  Exact* first = NewExact();
  Exact* second = NewExact();
  f->SetRationalPredicates(first);
  EXPECT_EQ(first->IntervalPredicates, f);
  first->CallCount = 2;
  EXPECT_EQ(f->GetRationalCallCount(), 2u);
  f->SetRationalPredicates(second);
  EXPECT_EQ(first->IntervalPredicates, nullptr);
  EXPECT_EQ(second->IntervalPredicates, f);
  EXPECT_EQ(f->GetRationalCallCount(), 0u);
  // Giving the same object again changes nothing; the filter itself is refused.
  f->SetRationalPredicates(second);
  f->SetRationalPredicates(f);
  EXPECT_EQ(f->RationalPredicates, second);
  EXPECT_EQ(second->IntervalPredicates, f);
  delete first;  // the caller's again
  delete f;      // destroys second
}

TEST(FrameOwnership, FilterDestroysExactObjectHeldAtThatMoment) {
  struct Row {
    const char* what;
    int replacements;  // spies given one after the other
    bool thenNull;
  };
  const Row rows[] = {{"own exact object", 0, false},
                      {"one caller object", 1, false},
                      {"two caller objects", 2, false},
                      {"caller object, then null", 1, true}};
  for (const Row& r : rows) {
    int destroyed[2] = {0, 0};
    SpyPredicates* spies[2] = {new SpyPredicates(&destroyed[0]), new SpyPredicates(&destroyed[1])};
    Filter* f = NewFilter();
    for (int i = 0; i < r.replacements; ++i) {
      f->SetRationalPredicates(spies[i]);
    }
    if (r.thenNull) {
      f->SetRationalPredicates(nullptr);
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(destroyed[i], 0) << r.what << ": spy " << i << " destroyed by a replacement";
    }
    delete f;
    for (int i = 0; i < 2; ++i) {
      const bool heldAtTheEnd = !r.thenNull && i == r.replacements - 1;
      EXPECT_EQ(destroyed[i], heldAtTheEnd ? 1 : 0) << r.what << ": spy " << i;
      if (!heldAtTheEnd) {
        delete spies[i];
      }
    }
  }
}

TEST(FrameAllocator, FilterReachesItsCurrentExactObjectOnly) {
  ArenaAllocator a1, a2, a3;
  Filter* f = NewFilter();
  auto* own = static_cast<Exact*>(f->RationalPredicates);
  f->SetAllocator(&a1);
  EXPECT_EQ(f->Allocator, &a1);
  EXPECT_EQ(own->Allocator, &a1);

  SpyPredicates* spy = new SpyPredicates();
  Exact* given = NewExact();
  f->SetRationalPredicates(given);       // own is destroyed here
  EXPECT_EQ(given->Allocator, nullptr);  // linking does not pass the allocator
  f->SetAllocator(&a2);
  EXPECT_EQ(given->Allocator, &a2);
  f->SetRationalPredicates(spy);
  f->SetAllocator(&a3);
  EXPECT_EQ(spy->LastAllocator, &a3);
  EXPECT_EQ(spy->Calls[3], 1);
  EXPECT_EQ(given->Allocator, &a2);  // no longer held: not reached
  f->SetAllocator(nullptr);
  EXPECT_EQ(spy->LastAllocator, nullptr);
  delete given;
  delete f;
}

TEST(FrameAuxiliaryFilter, MadeOnNeedFedTheAllocatorDestroyedWithItsExactObject) {
  ArenaAllocator a1, a2;
  Exact* e = NewExact();
  e->SetAllocator(&a1);
  Filter* aux = e->GetOrCreateIntervalPredicates();
  ASSERT_NE(aux, nullptr);
  EXPECT_EQ(e->IntervalPredicates, aux);
  EXPECT_EQ(e->GetOrCreateIntervalPredicates(), aux);  // made once
  EXPECT_EQ(aux->Allocator, &a1);
  EXPECT_EQ(static_cast<Exact*>(aux->RationalPredicates)->Allocator, &a1);
  // A later allocator reaches the auxiliary filter and its own exact object.
  e->SetAllocator(&a2);
  EXPECT_EQ(aux->Allocator, &a2);
  EXPECT_EQ(static_cast<Exact*>(aux->RationalPredicates)->Allocator, &a2);
  delete e;  // and aux with it (LeakSanitizer would report it otherwise)

  // Linked to a filter, an exact object makes no auxiliary filter and never destroys the linking one.
  Filter* f = NewFilter();
  Exact* linked = NewExact();
  f->SetRationalPredicates(linked);
  EXPECT_EQ(linked->GetOrCreateIntervalPredicates(), f);
  EXPECT_EQ(linked->AuxiliaryIntervalPredicates, nullptr);
  delete f;  // destroys linked, which must not destroy f again (AddressSanitizer would report it)

  // Made while alone, then linked and handed back: the auxiliary filter is used again, then destroyed.
  Exact* wanderer = NewExact();
  Filter* madeAlone = wanderer->GetOrCreateIntervalPredicates();
  Filter* g = NewFilter();
  g->SetRationalPredicates(wanderer);
  EXPECT_EQ(wanderer->IntervalPredicates, g);
  g->SetRationalPredicates(nullptr);
  EXPECT_EQ(wanderer->IntervalPredicates, nullptr);
  EXPECT_EQ(wanderer->GetOrCreateIntervalPredicates(), madeAlone);
  delete g;
  delete wanderer;
}
