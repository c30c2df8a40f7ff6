// The predicate interface. Objects come from the factories of ZYLR3DPredicates2Imp2Inter and are
// destroyed through the virtual destructor.
//
// Ownership: a filter owns the exact object it holds and destroys it with itself. When
// SetRationalPredicates replaces the exact object, the one the filter created itself is destroyed at
// once; one the caller gave goes back to the caller (and no longer refers to the filter). An exact object
// destroys the auxiliary filter that it created for itself, never a filter that linked it.
//
// Raw-coordinate operations (25 to 30, 21, 27): SignOfOrientation3D and SignOfMixedProductOfSegments3D
// give the sign for the exact input points. SignOfOrientation2D, SignOfCrossProductOfSegments2D,
// IsANullAreaTriangle and ComputeCoeffForSOSInMS work on coordinate differences rounded to double (to
// nearest): they give the exact sign for those rounded differences, which is the true orientation only
// when the differences are representable. A caller who needs the true orientation of such points uses
// operation 25, or passes exact differences to SignOfDeterminant2x2.
#pragma once

#include <cstdint>

#include "ZYLIR3DPredicatesAllocator.h"
#include "ZYLR3DLocalVertexDataForPredicates.h"

class ZYLIR3DPredicates2 {
 public:
  virtual ~ZYLIR3DPredicates2() = default;

  // Configuration and statistics.
  virtual void SetReserved(intptr_t value) = 0;                                // 1
  virtual void SetRationalPredicates(ZYLIR3DPredicates2* exactObject) = 0;     // 2
  virtual void SetAllocator(ZYLIR3DPredicatesAllocator* allocator) = 0;        // 3
  virtual uint32_t GetErrorFlag() = 0;                                         // 4
  virtual uint32_t GetReservedCount() = 0;                                     // 5
  virtual uint32_t GetRationalCallCount() = 0;                                 // 6
  virtual uint32_t GetIntervalCallCount() = 0;                                 // 7

  // Orders along edges.
  virtual int32_t CompareLVOnEdge(ZYLR3DLocalVertexDataForPredicates* a,
                                  ZYLR3DLocalVertexDataForPredicates* b) = 0;  // 8
  virtual int32_t CompareLVAlongLEonIT(ZYLR3DLocalVertexDataForPredicates* a,
                                       ZYLR3DLocalVertexDataForPredicates* b,
                                       ZYLR3DLocalVertexDataForPredicates* p,
                                       ZYLR3DLocalVertexDataForPredicates* q) = 0;  // 9
  virtual bool IsLVEqualOnSameSupport(ZYLR3DLocalVertexDataForPredicates* a,
                                      ZYLR3DLocalVertexDataForPredicates* b) = 0;  // 10

  // Barycentric coordinates of a vertex (second record: its twin, or null to use the first's Twin).
  virtual int32_t ComputeBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* first,
                                                ZYLR3DLocalVertexDataForPredicates* second) = 0;  // 11

  virtual int32_t SignOfOrientationOfLVs(ZYLR3DLocalVertexDataForPredicates* a,
                                         ZYLR3DLocalVertexDataForPredicates* b,
                                         ZYLR3DLocalVertexDataForPredicates* c,
                                         ZYLR3DLocalVertexDataForPredicates* d) = 0;  // 12
  virtual int32_t CompareLEAroundLVonIT(ZYLR3DLocalVertexDataForPredicates* center,
                                        ZYLR3DLocalVertexDataForPredicates* a,
                                        ZYLR3DLocalVertexDataForPredicates* b) = 0;  // 13
  virtual int32_t GiveLexicographicOrderInTriangle(ZYLR3DLocalVertexDataForPredicates* a,
                                                   ZYLR3DLocalVertexDataForPredicates* b) = 0;  // 14
  virtual int32_t ComputeCoordinateForTTTVertex(ZYLR3DLocalVertexDataForPredicates* lv) = 0;  // 15

  // True when the local edge (c, d) lies above the local edge (a, b) in their triangle's local frame
  // (v the height, u the horizontal position); the two edges must not cross. Filter and exact object
  // agree on edges that share a u range of positive length and do not touch. They may differ when
  // the edges touch (share an end) or have no u in common: the filter then answers from positions and
  // from the order of the ends (a = (0.2, 0.1)-(0.4, 0.2) and c-d = (0.4, 0.2)-(0.6, 0.4), sharing
  // (0.4, 0.2): true), while the exact object answers only from heights and from ends lying within
  // the other edge's u range, and so gives false there.
  virtual bool IsAbove(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
                       ZYLR3DLocalVertexDataForPredicates* c,
                       ZYLR3DLocalVertexDataForPredicates* d) = 0;  // 16

  // Faces around an edge. A triangle is nine doubles: three points x, y, z in a row.
  virtual int32_t SignOfRotationOfFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start,
                                                          ZYLR3DLocalVertexDataForPredicates* end,
                                                          const double* triangle1,
                                                          const double* triangle2) = 0;  // 17
  virtual int32_t CompareFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start,
                                                 ZYLR3DLocalVertexDataForPredicates* end,
                                                 const double* triangle1, const double* triangle2,
                                                 int32_t orientation1, int32_t orientation2,
                                                 uint32_t* direction) = 0;  // 18
  virtual int32_t CompareFaceAroundEdgeInitEdge(ZYLR3DInitEdgeDataForPredicates* edge,
                                                const double* triangle1, const double* triangle2,
                                                int32_t orientation1, int32_t orientation2,
                                                uint32_t* direction) = 0;  // 19
  virtual int32_t ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(
      ZYLR3DLocalVertexDataForPredicates* lv) = 0;  // 20

  // Raw coordinates.
  virtual bool IsANullAreaTriangle(const double* triangle, int32_t* longestEdge) = 0;  // 21

  // Vertex points and cache.
  virtual void RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv,
                                             double* out) = 0;                          // 22
  virtual void DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) = 0;  // 23
  virtual void GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv, double* out,
                                              bool useExact) = 0;  // 24

  // Raw coordinates: orientation signs (+1, 0, -1).
  virtual int32_t SignOfOrientation3D(const double* p, const double* q, const double* r,
                                      const double* s) = 0;  // 25
  virtual int32_t SignOfMixedProductOfSegments3D(const double* p1, const double* p2, const double* p3,
                                                 const double* p4, const double* p5,
                                                 const double* p6) = 0;  // 26
  virtual int32_t ComputeCoeffForSOSInMS(const double* p1, const double* p2, const double* p3,
                                         const double* p4, const double* p5, const double* p6,
                                         int32_t contrib, int32_t degree) = 0;  // 27
  virtual int32_t SignOfCrossProductOfSegments2D(const double* p, const double* q, const double* r,
                                                 const double* s) = 0;  // 28
  virtual int32_t SignOfDeterminant2x2(double a, double b, double c, double d) = 0;  // 29
  virtual int32_t SignOfOrientation2D(const double* p, const double* q, const double* r) = 0;  // 30
};
