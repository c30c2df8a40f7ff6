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
// operation 25, or passes exact differences to SignOfDeterminant2x2. A difference of two finite
// coordinates too large for a double (beyond 1.8e308) is taken exactly by these operations.
//
// Floating-point environment: every operation computes in its own environment (round to nearest,
// subnormals kept, every exception masked) and gives the caller back its rounding mode, its exception
// masks and its flush-to-zero and denormals-are-zero settings as they were; no answer depends on them.
// Status flags are not restored: an operation may raise any exception flag, as any floating-point
// computation may (inexact on nearly every call; underflow, overflow or invalid on degenerate, huge or
// non-finite input), and it never clears one. With the underflow, overflow, invalid, divide-by-zero or
// (x86) denormal-operand exception unmasked, no operation traps. The inexact trap is not supported: the
// first stage of the raw-coordinate signs runs in the caller's environment, to spare reading the control
// word on every call, and raises inexact.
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

  // Faces around an edge. A triangle is nine doubles: three points x, y, z in a row. A null start, end,
  // triangle, edge or direction argument is answered 666 (17 and 18 of the filter with their "null
  // operand(s)" message, uncounted; 19 of a filter that holds an exact object and the exact object's
  // 17, 18, 19 counted and silently).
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

  // Raw coordinates. Neither pointer may be null: the triangle (nine doubles) is read and, when the
  // answer is true, the longest edge is written.
  virtual bool IsANullAreaTriangle(const double* triangle, int32_t* longestEdge) = 0;  // 21

  // Vertex points and cache.
  virtual void RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv,
                                             double* out) = 0;                          // 22
  virtual void DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) = 0;  // 23
  virtual void GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv, double* out,
                                              bool useExact) = 0;  // 24

  // Raw coordinates: orientation signs (+1, 0, -1). The point arguments of 25, 26, 28 and 30 must not be
  // null (these operations have no code for a missing point); ComputeCoeffForSOSInMS answers 0 for a
  // null point, as for an out-of-range contrib or degree, without a message. ComputeCoeffForSOSInMS
  // answers 0 when a coordinate difference that its coefficient reads is not finite (contrib 2 does not
  // read S1's coordinate on the axis of degree, contrib 3 not S3's: a NaN or an infinity there leaves the
  // sign of the rest).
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
