// Life of a filter, linking, allocator propagation and its statistics (operations 1 to 7).
#include "frame/interval_predicates.h"

#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

ZYLR3DPredicates2FromIntervalCoordinates::ZYLR3DPredicates2FromIntervalCoordinates()
    : Allocator(nullptr),
      ErrorFlag(0),
      CallCount(0),
      RationalPredicates(nullptr),
      LastBuiltEdgeStart(nullptr),
      LastBuiltEdgeEnd(nullptr),
      LastBuiltEdgeDirection(0),
      Rounding(),
      CreatedRationalPredicates(nullptr) {
  // The exact object is not linked back: its IntervalPredicates stays null.
  RationalPredicates = new ZYLR3DPredicates2FromRationalCoordinates();
  CreatedRationalPredicates = RationalPredicates;
}

// Destroys the exact object held now (created here or given by the caller), never one held earlier.
ZYLR3DPredicates2FromIntervalCoordinates::~ZYLR3DPredicates2FromIntervalCoordinates() {
  Allocator = nullptr;
  delete RationalPredicates;
  RationalPredicates = nullptr;
  CreatedRationalPredicates = nullptr;
  LastBuiltEdgeStart = nullptr;
  LastBuiltEdgeEnd = nullptr;
}

void ZYLR3DPredicates2FromIntervalCoordinates::SetReserved(intptr_t value) {
  ZYLFpEnvScope fp;
  (void)value;
}

// Takes ownership of exactObject and links it back to this filter. The object held before: destroyed
// when this filter created it, otherwise handed back to the caller, unlinked from this filter. The
// filter itself is refused (it would destroy itself).
void ZYLR3DPredicates2FromIntervalCoordinates::SetRationalPredicates(ZYLIR3DPredicates2* exactObject) {
  ZYLFpEnvScope fp;
  if (exactObject == this) {
    return;
  }
  ZYLIR3DPredicates2* previous = RationalPredicates;
  RationalPredicates = exactObject;
  if (exactObject != nullptr) {
    if (auto* exact = dynamic_cast<ZYLR3DPredicates2FromRationalCoordinates*>(exactObject)) {
      exact->IntervalPredicates = this;
    }
  }
  if (previous == nullptr || previous == exactObject) {
    return;
  }
  if (previous == CreatedRationalPredicates) {
    CreatedRationalPredicates = nullptr;
    delete previous;
    return;
  }
  auto* released = dynamic_cast<ZYLR3DPredicates2FromRationalCoordinates*>(previous);
  if (released != nullptr && released->IntervalPredicates == this) {
    released->IntervalPredicates = nullptr;
  }
}

void ZYLR3DPredicates2FromIntervalCoordinates::SetAllocator(ZYLIR3DPredicatesAllocator* allocator) {
  ZYLFpEnvScope fp;
  Allocator = allocator;
  if (RationalPredicates != nullptr) {
    RationalPredicates->SetAllocator(allocator);
  }
}

uint32_t ZYLR3DPredicates2FromIntervalCoordinates::GetErrorFlag() {
  ZYLFpEnvScope fp;
  return ErrorFlag;
}

uint32_t ZYLR3DPredicates2FromIntervalCoordinates::GetReservedCount() {
  ZYLFpEnvScope fp;
  return 0;
}

uint32_t ZYLR3DPredicates2FromIntervalCoordinates::GetRationalCallCount() {
  ZYLFpEnvScope fp;
  if (RationalPredicates == nullptr) {
    return 0;
  }
  return RationalPredicates->GetRationalCallCount();
}

uint32_t ZYLR3DPredicates2FromIntervalCoordinates::GetIntervalCallCount() {
  ZYLFpEnvScope fp;
  return CallCount;
}
