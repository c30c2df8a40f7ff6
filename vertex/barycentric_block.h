// The barycentric cache hung off a caller's local vertex record, and the record-level helpers shared by
// both implementations.
#pragma once

#include <cstdint>

#include "platform/exact_quotient.h"
#include "platform/interval.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

class ZYLR3DPredicates2FromIntervalCoordinates;
class ZYLR3DPredicates2FromRationalCoordinates;

// t and s of a vertex on its own element: on an edge (A, B) the point is t A + (1 - t) B; on a triangle
// (A, B, C) it is t A + s B + (1 - t - s) C. New blocks hold the marker -1 in every value. The exact
// pair holds each value as the quotient its homogeneous formula gives (numerator over denominator,
// never reduced); readers on exact numbers see the same values in lowest terms.
struct ZYLR3DBarycentricBlock {
  ZYLCldInterval FirstInterval;
  ZYLCldInterval SecondInterval;
  ZYLCldExactQuotient* RationalPair;  // two numbers: t, s; null until created
};

// True when an interval value of a block is not available (upper bound below zero, or NaN).
inline bool IsNotComputed(const ZYLCldInterval& value) { return !(value.Upper() >= 0.0); }

// Filter: the LV's block, created from the filter's allocator on first need; null when none can be had.
ZYLR3DBarycentricBlock* GetOrCreateBarycentricBlock(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                    ZYLR3DLocalVertexDataForPredicates* lv);

// Exact object: the exact pair of the LV's block (block created through IntervalPredicates, pair from
// the exact object's allocator); null when none can be had.
ZYLCldExactQuotient* GetOrCreateRationalPair(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                             ZYLR3DLocalVertexDataForPredicates* lv);

// Ends the life of the block's exact pair (if any) and clears RationalPair; the memory stays the
// allocator's.
void ReleaseRationalPair(ZYLR3DBarycentricBlock* block);

// Ends the life of the record's block and of its exact pair (if any) and clears BarycentricData.
void ReleaseBarycentricBlock(ZYLR3DLocalVertexDataForPredicates* lv);

// True when the two records define the same vertex. A CoplanarIE chain of nested records deeper than a
// small fixed depth counts as missing its nested record (malformed, possibly cyclic records).
bool IsSameVertex(const ZYLR3DLocalVertexDataForPredicates* a, const ZYLR3DLocalVertexDataForPredicates* b);

// The triangle edge (0, 1, 2) that holds both positions, or 3.
int32_t GetPositionIntoTriangle(const ZYLR3DLocalVertexDataForPredicates* begin,
                                const ZYLR3DLocalVertexDataForPredicates* end);
