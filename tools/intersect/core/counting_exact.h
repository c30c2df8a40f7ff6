// The exact object each thread's filter holds, seen through a counter: every operation the filter hands
// over passes through here and is counted, including those the library's own counter (operation 6)
// leaves out (the barycentric coordinates, the lexicographic order, the rounding). Everything is
// forwarded unchanged to a real exact object, which this one owns.
#pragma once

#include <cstdint>
#include <memory>

#include "ZYLIR3DPredicates2.h"

namespace zylr3d_tool {
namespace core {

// Decorates one exact object: a computing call adds one to a counter and then goes to the owned
// object with the same arguments, and its answer comes back untouched. Settings, the owned
// object's own counters and the release of cached values pass through without being counted.
// StageMeter reads the total before and after a stage and reports the difference. The counter is a
// plain integer without a lock, so one object must serve one thread at a time and be read only
// while that thread is not computing.
class CountingExactObject : public ZYLIR3DPredicates2 {
 public:
  // Takes ownership of the raw pointer, so the caller must not delete it or give it to a second
  // wrapper. It must not be null: the forwarding methods dereference it without a test.
  explicit CountingExactObject(ZYLIR3DPredicates2* exact) : exact_(exact) {}
  // The owned object is deleted by exact_ through its base type. The override compiles only
  // because the base destructor is virtual, which is also what makes that deletion well defined.
  ~CountingExactObject() override = default;

  // Operations handed over so far (operations 8 to 30 but 23, the release of cached values).
  uint64_t HandOvers() const { return handOvers_; }

  void SetReserved(intptr_t value) override { exact_->SetReserved(value); }
  // The argument goes to the owned object and does not replace exact_, so later calls still reach
  // the same object and the count goes on.
  void SetRationalPredicates(ZYLIR3DPredicates2* exactObject) override { exact_->SetRationalPredicates(exactObject); }
  void SetAllocator(ZYLIR3DPredicatesAllocator* allocator) override { exact_->SetAllocator(allocator); }
  uint32_t GetErrorFlag() override { return exact_->GetErrorFlag(); }
  uint32_t GetReservedCount() override { return exact_->GetReservedCount(); }
  // This and the next getter answer from the owned object's own counters; handOvers_ is separate
  // and can differ from both.
  uint32_t GetRationalCallCount() override { return exact_->GetRationalCallCount(); }
  uint32_t GetIntervalCallCount() override { return exact_->GetIntervalCallCount(); }
  // The increment comes before the forwarded call, here and in the methods below, so an operation
  // that answers with a failure code is counted as well. Calls the owned object makes on itself do
  // not pass through this class, so one hand-over adds exactly one.
  int32_t CompareLVOnEdge(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) override {
    ++handOvers_;
    return exact_->CompareLVOnEdge(a, b);
  }
  int32_t CompareLVAlongLEonIT(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
                               ZYLR3DLocalVertexDataForPredicates* p, ZYLR3DLocalVertexDataForPredicates* q) override {
    ++handOvers_;
    return exact_->CompareLVAlongLEonIT(a, b, p, q);
  }
  bool IsLVEqualOnSameSupport(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) override {
    ++handOvers_;
    return exact_->IsLVEqualOnSameSupport(a, b);
  }
  // Both pointers are passed on untested, so a null second record reaches the owned object as
  // null. The returned code is not interpreted here either.
  int32_t ComputeBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* first,
                                        ZYLR3DLocalVertexDataForPredicates* second) override {
    ++handOvers_;
    return exact_->ComputeBarycentricCoordinates(first, second);
  }
  int32_t SignOfOrientationOfLVs(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
                                 ZYLR3DLocalVertexDataForPredicates* c,
                                 ZYLR3DLocalVertexDataForPredicates* d) override {
    ++handOvers_;
    return exact_->SignOfOrientationOfLVs(a, b, c, d);
  }
  int32_t CompareLEAroundLVonIT(ZYLR3DLocalVertexDataForPredicates* center, ZYLR3DLocalVertexDataForPredicates* a,
                                ZYLR3DLocalVertexDataForPredicates* b) override {
    ++handOvers_;
    return exact_->CompareLEAroundLVonIT(center, a, b);
  }
  int32_t GiveLexicographicOrderInTriangle(ZYLR3DLocalVertexDataForPredicates* a,
                                           ZYLR3DLocalVertexDataForPredicates* b) override {
    ++handOvers_;
    return exact_->GiveLexicographicOrderInTriangle(a, b);
  }
  int32_t ComputeCoordinateForTTTVertex(ZYLR3DLocalVertexDataForPredicates* lv) override {
    ++handOvers_;
    return exact_->ComputeCoordinateForTTTVertex(lv);
  }
  bool IsAbove(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
               ZYLR3DLocalVertexDataForPredicates* c, ZYLR3DLocalVertexDataForPredicates* d) override {
    ++handOvers_;
    return exact_->IsAbove(a, b, c, d);
  }
  int32_t SignOfRotationOfFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start,
                                                  ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                                  const double* triangle2) override {
    ++handOvers_;
    return exact_->SignOfRotationOfFaceAroundEdgeBuiltEdge(start, end, triangle1, triangle2);
  }
  // The result has two parts, the returned code and the value behind direction; the pointer itself
  // is forwarded, so the owned object writes straight into the caller's variable.
  int32_t CompareFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start,
                                         ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                         const double* triangle2, int32_t orientation1, int32_t orientation2,
                                         uint32_t* direction) override {
    ++handOvers_;
    return exact_->CompareFaceAroundEdgeBuiltEdge(start, end, triangle1, triangle2, orientation1, orientation2,
                                                  direction);
  }
  int32_t CompareFaceAroundEdgeInitEdge(ZYLR3DInitEdgeDataForPredicates* edge, const double* triangle1,
                                        const double* triangle2, int32_t orientation1, int32_t orientation2,
                                        uint32_t* direction) override {
    ++handOvers_;
    return exact_->CompareFaceAroundEdgeInitEdge(edge, triangle1, triangle2, orientation1, orientation2, direction);
  }
  int32_t ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(
      ZYLR3DLocalVertexDataForPredicates* lv) override {
    ++handOvers_;
    return exact_->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(lv);
  }
  bool IsANullAreaTriangle(const double* triangle, int32_t* longestEdge) override {
    ++handOvers_;
    return exact_->IsANullAreaTriangle(triangle, longestEdge);
  }
  // There is no return code, so a caller can judge the outcome only from out. IntersectMeshes
  // fills its point with NaN before rounding and then tests that all three coordinates are finite.
  void RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv, double* out) override {
    ++handOvers_;
    exact_->RoundToInitialCoordinatesType(lv, out);
  }
  // Left uncounted because it frees values instead of computing any, but it must still be
  // forwarded, or the owned object would never be told to drop what it cached for the record.
  void DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) override {
    exact_->DeleteBarycentricCoordinates(lv);
  }
  // Counted whatever useExact says, since the call has reached this object either way.
  void GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv, double* out, bool useExact) override {
    ++handOvers_;
    exact_->GetApproximateLocalCoordinates(lv, out, useExact);
  }
  int32_t SignOfOrientation3D(const double* p, const double* q, const double* r, const double* s) override {
    ++handOvers_;
    return exact_->SignOfOrientation3D(p, q, r, s);
  }
  int32_t SignOfMixedProductOfSegments3D(const double* p1, const double* p2, const double* p3, const double* p4,
                                         const double* p5, const double* p6) override {
    ++handOvers_;
    return exact_->SignOfMixedProductOfSegments3D(p1, p2, p3, p4, p5, p6);
  }
  int32_t ComputeCoeffForSOSInMS(const double* p1, const double* p2, const double* p3, const double* p4,
                                 const double* p5, const double* p6, int32_t contrib, int32_t degree) override {
    ++handOvers_;
    return exact_->ComputeCoeffForSOSInMS(p1, p2, p3, p4, p5, p6, contrib, degree);
  }
  int32_t SignOfCrossProductOfSegments2D(const double* p, const double* q, const double* r, const double* s) override {
    ++handOvers_;
    return exact_->SignOfCrossProductOfSegments2D(p, q, r, s);
  }
  // The four entries travel as doubles by value, so forwarding them adds no rounding.
  int32_t SignOfDeterminant2x2(double a, double b, double c, double d) override {
    ++handOvers_;
    return exact_->SignOfDeterminant2x2(a, b, c, d);
  }
  int32_t SignOfOrientation2D(const double* p, const double* q, const double* r) override {
    ++handOvers_;
    return exact_->SignOfOrientation2D(p, q, r);
  }

 private:
  // Sole owner of the wrapped object. The unique_ptr also makes this class impossible to copy, so
  // two counters cannot end up sharing and deleting one object.
  std::unique_ptr<ZYLIR3DPredicates2> exact_;
  // Only grows and is never reset, so a stage's share is a difference: a mark of 1200 and a later
  // reading of 1500 give 300 hand-overs.
  uint64_t handOvers_ = 0;
};

}  // namespace core
}  // namespace zylr3d_tool
