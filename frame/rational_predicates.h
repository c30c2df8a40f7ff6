// The exact object: evaluates each predicate on exact numbers. Internal class: its fields are read by
// the operation families directly.
#pragma once

#include <cstdint>

#include "public/ZYLIR3DPredicates2.h"

// Declared only, since the two classes point at each other and pointers need no full definition
// here.
class ZYLR3DPredicates2FromIntervalCoordinates;

// Works alone or behind a filter. A filter owns the exact object it holds, while the link back
// from here owns nothing; only the auxiliary filter belongs to this object. Keeping these two
// directions apart is what prevents a double delete when either side is destroyed.
class ZYLR3DPredicates2FromRationalCoordinates final : public ZYLIR3DPredicates2 {
 public:
  // Creates no filter. A filter's constructor creates an exact object, so creating a filter here
  // as well would recurse without end; GetOrCreateIntervalPredicates does it on first need
  // instead.
  ZYLR3DPredicates2FromRationalCoordinates();
  // A filter deletes the exact object it holds, so a caller must not delete one that it has handed
  // over and not received back.
  ~ZYLR3DPredicates2FromRationalCoordinates() override;
  // A copy would share the auxiliary filter pointer, and both destructors would delete it.
  ZYLR3DPredicates2FromRationalCoordinates(const ZYLR3DPredicates2FromRationalCoordinates&) = delete;
  ZYLR3DPredicates2FromRationalCoordinates& operator=(const ZYLR3DPredicates2FromRationalCoordinates&) = delete;

  void SetReserved(intptr_t value) override;                             // 1
  // Ignores the argument, whose ownership stays with the caller: this object computes its answers
  // itself and has no exact object to delegate to.
  void SetRationalPredicates(ZYLIR3DPredicates2* exactObject) override;  // 2
  // Passes the allocator down to the auxiliary filter but not up to a linking filter, which calls
  // this method itself and would loop. Linking does not hand over the filter's allocator, so set
  // it on the filter after SetRationalPredicates.
  void SetAllocator(ZYLIR3DPredicatesAllocator* allocator) override;     // 3
  // Reports this object's flag only; a filter answers from a separate field of its own.
  uint32_t GetErrorFlag() override;                                      // 4
  uint32_t GetReservedCount() override;                                  // 5
  // A filter forwards its own GetRationalCallCount here, so both give the same number while they
  // are linked.
  uint32_t GetRationalCallCount() override;                              // 6
  // Stays 0 even when an auxiliary filter exists, whose calls are not reported here.
  uint32_t GetIntervalCallCount() override;                              // 7

  int32_t CompareLVOnEdge(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) override;  // 8
  int32_t CompareLVAlongLEonIT(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
                               ZYLR3DLocalVertexDataForPredicates* p,
                               ZYLR3DLocalVertexDataForPredicates* q) override;  // 9
  bool IsLVEqualOnSameSupport(ZYLR3DLocalVertexDataForPredicates* a,
                              ZYLR3DLocalVertexDataForPredicates* b) override;  // 10
  // Failure codes of this operation: 2 or 3 for a record of the wrong type in the first or second
  // role, 12 or 13 when the main or partner record has no exact pair. The same numbers can mean
  // something else in other operations.
  int32_t ComputeBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* first,
                                        ZYLR3DLocalVertexDataForPredicates* second) override;  // 11
  int32_t SignOfOrientationOfLVs(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
                                 ZYLR3DLocalVertexDataForPredicates* c,
                                 ZYLR3DLocalVertexDataForPredicates* d) override;  // 12
  int32_t CompareLEAroundLVonIT(ZYLR3DLocalVertexDataForPredicates* center, ZYLR3DLocalVertexDataForPredicates* a,
                                ZYLR3DLocalVertexDataForPredicates* b) override;  // 13
  int32_t GiveLexicographicOrderInTriangle(ZYLR3DLocalVertexDataForPredicates* a,
                                           ZYLR3DLocalVertexDataForPredicates* b) override;  // 14
  int32_t ComputeCoordinateForTTTVertex(ZYLR3DLocalVertexDataForPredicates* lv) override;    // 15
  // The filter passes its edge a as (a, b) and its edge b as (c, d), and returns the answer
  // unchanged, so true means that (c, d) lies above (a, b). For edges with a common end it may
  // pass the same record as both b and c.
  bool IsAbove(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
               ZYLR3DLocalVertexDataForPredicates* c, ZYLR3DLocalVertexDataForPredicates* d) override;  // 16
  int32_t SignOfRotationOfFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start,
                                                  ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                                  const double* triangle2) override;  // 17
  int32_t CompareFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start,
                                         ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                         const double* triangle2, int32_t orientation1, int32_t orientation2,
                                         uint32_t* direction) override;  // 18
  int32_t CompareFaceAroundEdgeInitEdge(ZYLR3DInitEdgeDataForPredicates* edge, const double* triangle1,
                                        const double* triangle2, int32_t orientation1, int32_t orientation2,
                                        uint32_t* direction) override;  // 19
  int32_t ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(
      ZYLR3DLocalVertexDataForPredicates* lv) override;                                              // 20
  bool IsANullAreaTriangle(const double* triangle, int32_t* longestEdge) override;                   // 21
  void RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv, double* out) override;  // 22
  void DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) override;                // 23
  void GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv, double* out,
                                      bool useExact) override;                                               // 24
  // Settles signs that intervals leave open. With p = (0,0,0), q = (1,0,0), r = (0,1,0) and s =
  // (0.25,0.25,0), the determinant of the differences from p is 1 * 1 * 0 = 0: an interval of
  // nonzero width around 0 cannot give that sign, an exact number can.
  int32_t SignOfOrientation3D(const double* p, const double* q, const double* r, const double* s) override;  // 25
  int32_t SignOfMixedProductOfSegments3D(const double* p1, const double* p2, const double* p3, const double* p4,
                                         const double* p5, const double* p6) override;  // 26
  int32_t ComputeCoeffForSOSInMS(const double* p1, const double* p2, const double* p3, const double* p4,
                                 const double* p5, const double* p6, int32_t contrib, int32_t degree) override;  // 27
  int32_t SignOfCrossProductOfSegments2D(const double* p, const double* q, const double* r,
                                         const double* s) override;                         // 28
  int32_t SignOfDeterminant2x2(double a, double b, double c, double d) override;            // 29
  int32_t SignOfOrientation2D(const double* p, const double* q, const double* r) override;  // 30

  // The filter through which barycentric blocks are created, and the auxiliary one (if any) that this
  // object created for that purpose on first need.
  ZYLR3DPredicates2FromIntervalCoordinates* GetOrCreateIntervalPredicates();

  // Null until SetAllocator is called. An auxiliary filter receives the value held at the moment
  // of its creation, and later changes through SetAllocator.
  ZYLIR3DPredicatesAllocator* Allocator;  // the caller's; not owned
  // The linking filter, or the auxiliary filter; never destroyed through this field.
  ZYLR3DPredicates2FromIntervalCoordinates* IntervalPredicates;
  // Starts at 0 and is separate from the filter's field of the same name.
  uint32_t ErrorFlag;
  // Starts at 0; being unsigned, it would wrap to 0 after 4294967295.
  uint32_t CallCount;

  // The auxiliary filter this object created; destroyed with this object.
  ZYLR3DPredicates2FromIntervalCoordinates* AuxiliaryIntervalPredicates;
};
