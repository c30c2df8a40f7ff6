// A caller's own implementation of the predicate interface, for tests of linking and ownership: it
// counts the calls of each operation, answers `Answer` (or Answer != 0) and notes its destruction.
#pragma once

#include <array>
#include <cstdint>

#include "public/ZYLIR3DPredicates2.h"

// Nearly every override hands its operation number to Count, which raises that slot of Calls and
// returns the shared Answer; the three setters raise their slots directly. Pointer arguments are
// never dereferenced, so null or dummy records will do, and output arguments keep whatever the
// caller put there. A test sets Answer, makes calls through the interface, then reads Calls and
// LastAllocator.
class SpyPredicates final : public ZYLIR3DPredicates2 {
  using LVp = ZYLR3DLocalVertexDataForPredicates*;

 public:
  explicit SpyPredicates(int* destroyed = nullptr) : destroyed_(destroyed) {}
  ~SpyPredicates() override {
    // Adds one instead of setting a flag, so a double deletion or a shared counter shows: two
    // spies on one int leave it at 2.
    if (destroyed_ != nullptr) {
      ++*destroyed_;
    }
  }

  // One value serves all result types: with -1 the int32_t operations return -1, the bool ones
  // true and the uint32_t getters 4294967295.
  int32_t Answer = 0;
  // Null both before any SetAllocator call and after SetAllocator(nullptr); Calls[3] tells the two
  // apart.
  ZYLIR3DPredicatesAllocator* LastAllocator = nullptr;
  // Size 31 makes index 30 valid; slot 0 stays zero because operations start at 1.
  std::array<int, 31> Calls{};  // by operation number

  void SetReserved(intptr_t) override { ++Calls[1]; }
  // The pointer is dropped: the spy neither keeps nor deletes it.
  void SetRationalPredicates(ZYLIR3DPredicates2*) override { ++Calls[2]; }
  void SetAllocator(ZYLIR3DPredicatesAllocator* a) override {
    ++Calls[3];
    LastAllocator = a;
  }
  // Asking a getter counts as a call too, and yields Answer, not a tally from Calls.
  uint32_t GetErrorFlag() override { return Count(4); }
  uint32_t GetReservedCount() override { return Count(5); }
  uint32_t GetRationalCallCount() override { return Count(6); }
  uint32_t GetIntervalCallCount() override { return Count(7); }
  int32_t CompareLVOnEdge(LVp, LVp) override { return Count(8); }
  int32_t CompareLVAlongLEonIT(LVp, LVp, LVp, LVp) override { return Count(9); }
  bool IsLVEqualOnSameSupport(LVp, LVp) override { return Count(10) != 0; }
  int32_t ComputeBarycentricCoordinates(LVp, LVp) override { return Count(11); }
  int32_t SignOfOrientationOfLVs(LVp, LVp, LVp, LVp) override { return Count(12); }
  int32_t CompareLEAroundLVonIT(LVp, LVp, LVp) override { return Count(13); }
  int32_t GiveLexicographicOrderInTriangle(LVp, LVp) override { return Count(14); }
  int32_t ComputeCoordinateForTTTVertex(LVp) override { return Count(15); }
  bool IsAbove(LVp, LVp, LVp, LVp) override { return Count(16) != 0; }
  int32_t SignOfRotationOfFaceAroundEdgeBuiltEdge(LVp, LVp, const double*, const double*) override { return Count(17); }
  int32_t CompareFaceAroundEdgeBuiltEdge(LVp, LVp, const double*, const double*, int32_t, int32_t, uint32_t*) override {
    return Count(18);
  }
  int32_t CompareFaceAroundEdgeInitEdge(ZYLR3DInitEdgeDataForPredicates*, const double*, const double*, int32_t,
                                        int32_t, uint32_t*) override {
    return Count(19);
  }
  int32_t ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(LVp) override { return Count(20); }
  bool IsANullAreaTriangle(const double*, int32_t*) override { return Count(21) != 0; }
  // Answer is discarded here, and the double array stays unwritten, so a test must not read
  // coordinates from it.
  void RoundToInitialCoordinatesType(LVp, double*) override { Count(22); }
  void DeleteBarycentricCoordinates(LVp) override { Count(23); }
  void GetApproximateLocalCoordinates(LVp, double*, bool) override { Count(24); }
  int32_t SignOfOrientation3D(const double*, const double*, const double*, const double*) override { return Count(25); }
  int32_t SignOfMixedProductOfSegments3D(const double*, const double*, const double*, const double*, const double*,
                                         const double*) override {
    return Count(26);
  }
  int32_t ComputeCoeffForSOSInMS(const double*, const double*, const double*, const double*, const double*,
                                 const double*, int32_t, int32_t) override {
    return Count(27);
  }
  int32_t SignOfCrossProductOfSegments2D(const double*, const double*, const double*, const double*) override {
    return Count(28);
  }
  int32_t SignOfDeterminant2x2(double, double, double, double) override { return Count(29); }
  int32_t SignOfOrientation2D(const double*, const double*, const double*) override { return Count(30); }

 private:
  // The index is unchecked, so op must lie in 0 to 30.
  int32_t Count(int op) {
    ++Calls[op];
    return Answer;
  }
  // Borrowed, may be null; the int must outlive the spy, since the destructor writes to it.
  int* destroyed_;
};
