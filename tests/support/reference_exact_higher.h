// The exact object's higher operations as they were first built: local coordinates, differences,
// projections and determinants on ZYLCldFloatFieldExtension (GMP rationals, reduced after every
// operation). Kept as the reference the integer evaluation is tested against: the same codes, messages,
// error flag, call counter and answers.
//
// Each function plays the exact object's operation of the same name on `exact`, whose fields (ErrorFlag,
// CallCount) it reads and writes. Local coordinates and 3D points come from the exact object's readers
// on exact numbers (GetRationalLocalCoords, GetRational3DCoords), which compute a missing exact pair
// through the object's own ComputeBarycentricCoordinates.
#pragma once

#include <cstdint>

#include "frame/rational_predicates.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

namespace reference {

int32_t SignOfOrientationOfLVs(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a,
                               ZYLR3DLocalVertexDataForPredicates* b, ZYLR3DLocalVertexDataForPredicates* c,
                               ZYLR3DLocalVertexDataForPredicates* d);  // 12
int32_t CompareLEAroundLVonIT(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a,
                              ZYLR3DLocalVertexDataForPredicates* b,
                              ZYLR3DLocalVertexDataForPredicates* c);  // 13
int32_t GiveLexicographicOrderInTriangle(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                         ZYLR3DLocalVertexDataForPredicates* a,
                                         ZYLR3DLocalVertexDataForPredicates* b);  // 14
bool IsAbove(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a1,
             ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
             ZYLR3DLocalVertexDataForPredicates* b2);  // 16
int32_t SignOfRotationOfFaceAroundEdgeBuiltEdge(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                                ZYLR3DLocalVertexDataForPredicates* start,
                                                ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                                const double* triangle2);  // 17
int32_t CompareFaceAroundEdgeBuiltEdge(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                       ZYLR3DLocalVertexDataForPredicates* start,
                                       ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                       const double* triangle2, int32_t orientation1, int32_t orientation2,
                                       uint32_t* direction);  // 18
int32_t CompareFaceAroundEdgeInitEdge(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                      ZYLR3DInitEdgeDataForPredicates* edge, const double* triangle1,
                                      const double* triangle2, int32_t orientation1, int32_t orientation2,
                                      uint32_t* direction);  // 19

}  // namespace reference
