// The exact object's vertex computations and orders along an edge as they were first built: every step
// on ZYLCldFloatFieldExtension (GMP rationals, reduced after every operation), values divided out and
// stored reduced. Kept as the reference the faster exact object is tested against: the same records,
// the same allocator calls, codes, messages, error flag and call counter, the same stored values.
//
// Each function plays the exact object's operation of the same name on `exact`, whose fields (allocator,
// auxiliary filter, ErrorFlag, CallCount) it reads and writes; it never calls the object's own
// operations, so a reference world runs on reference code alone. Values go into the records' exact pairs
// through their assignment from exact numbers, and are read back as exact numbers.
#pragma once

#include <cstdint>

#include "frame/rational_predicates.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

namespace reference {

int32_t ComputeBarycentricCoordinates(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                      ZYLR3DLocalVertexDataForPredicates* first,
                                      ZYLR3DLocalVertexDataForPredicates* second);  // 11
int32_t ComputeCoordinateForTTTVertex(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                      ZYLR3DLocalVertexDataForPredicates* lv);  // 15
int32_t ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(
    ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv);  // 20
int32_t CompareLVOnEdge(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a,
                        ZYLR3DLocalVertexDataForPredicates* b);  // 8
int32_t CompareLVAlongLEonIT(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a,
                             ZYLR3DLocalVertexDataForPredicates* b, ZYLR3DLocalVertexDataForPredicates* p,
                             ZYLR3DLocalVertexDataForPredicates* q);  // 9
bool IsLVEqualOnSameSupport(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a,
                            ZYLR3DLocalVertexDataForPredicates* b);  // 10
void RoundToInitialCoordinatesType(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                   ZYLR3DLocalVertexDataForPredicates* lv, double* out);  // 22
void GetApproximateLocalCoordinates(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                    ZYLR3DLocalVertexDataForPredicates* lv, double* out, bool useExact);  // 24

}  // namespace reference
