// Life of an exact object, its auxiliary filter and its statistics (operations 1 to 7).
#include "frame/rational_predicates.h"

#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

ZYLR3DPredicates2FromRationalCoordinates::ZYLR3DPredicates2FromRationalCoordinates()
    : Allocator(nullptr),
      IntervalPredicates(nullptr),
      ErrorFlag(0),
      CallCount(0),
      AuxiliaryIntervalPredicates(nullptr) {}

// Destroys only the auxiliary filter, never a filter that linked this object.
ZYLR3DPredicates2FromRationalCoordinates::~ZYLR3DPredicates2FromRationalCoordinates() {
  if (IntervalPredicates == AuxiliaryIntervalPredicates) {
    IntervalPredicates = nullptr;
  }
  delete AuxiliaryIntervalPredicates;
  AuxiliaryIntervalPredicates = nullptr;
}

ZYLR3DPredicates2FromIntervalCoordinates* ZYLR3DPredicates2FromRationalCoordinates::GetOrCreateIntervalPredicates() {
  if (IntervalPredicates == nullptr) {
    if (AuxiliaryIntervalPredicates == nullptr) {
      AuxiliaryIntervalPredicates = new ZYLR3DPredicates2FromIntervalCoordinates();
      AuxiliaryIntervalPredicates->SetAllocator(Allocator);
    }
    IntervalPredicates = AuxiliaryIntervalPredicates;
  }
  return IntervalPredicates;
}

void ZYLR3DPredicates2FromRationalCoordinates::SetReserved(intptr_t value) {
  ZYLFpEnvScope fp;
  (void)value;
}

void ZYLR3DPredicates2FromRationalCoordinates::SetRationalPredicates(ZYLIR3DPredicates2* exactObject) {
  ZYLFpEnvScope fp;
  (void)exactObject;
}

// Reaches the auxiliary filter too, so that no block is taken from an allocator the caller replaced.
void ZYLR3DPredicates2FromRationalCoordinates::SetAllocator(ZYLIR3DPredicatesAllocator* allocator) {
  ZYLFpEnvScope fp;
  Allocator = allocator;
  if (AuxiliaryIntervalPredicates != nullptr) {
    AuxiliaryIntervalPredicates->SetAllocator(allocator);
  }
}

uint32_t ZYLR3DPredicates2FromRationalCoordinates::GetErrorFlag() {
  ZYLFpEnvScope fp;
  return ErrorFlag;
}

uint32_t ZYLR3DPredicates2FromRationalCoordinates::GetReservedCount() {
  ZYLFpEnvScope fp;
  return 0;
}

uint32_t ZYLR3DPredicates2FromRationalCoordinates::GetRationalCallCount() {
  ZYLFpEnvScope fp;
  return CallCount;
}

uint32_t ZYLR3DPredicates2FromRationalCoordinates::GetIntervalCallCount() {
  ZYLFpEnvScope fp;
  return 0;
}
