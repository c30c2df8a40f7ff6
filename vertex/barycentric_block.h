// The barycentric cache hung off a caller's local vertex record, and the record-level helpers shared by
// both implementations.
#pragma once

#include <cstdint>

#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "platform/exact_quotient.h"
#include "platform/interval.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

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

// Filter: the LV's block, computed through the filter's own ComputeBarycentricCoordinates(lv, null)
// when missing. Returns 0 with *block set (null when the block is still missing after a successful
// computation), or the non-zero result of the computation (22: undecided) with *block untouched.
inline int32_t ObtainBarycentricData(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                     ZYLR3DLocalVertexDataForPredicates* lv, ZYLR3DBarycentricBlock** block) {
  if (lv->BarycentricData == nullptr) {
    const int32_t computed = filter.ComputeBarycentricCoordinates(lv, nullptr);
    if (computed != kZYLSuccess) {
      return computed;
    }
  }
  *block = lv->BarycentricData;
  return kZYLSuccess;
}

// Exact object: the exact pair (t, s) of the LV's block, or null.
inline ZYLCldExactQuotient* RationalPairOf(const ZYLR3DLocalVertexDataForPredicates* lv) {
  return lv->BarycentricData != nullptr ? lv->BarycentricData->RationalPair : nullptr;
}

// Exact object: the exact pair of the LV's block, computed through the exact object's own
// ComputeBarycentricCoordinates(lv, null) when missing. Returns 0 with *pair set (null when the pair is
// still missing after a successful computation), or the non-zero result of the computation with *pair
// untouched.
inline int32_t ObtainBarycentricData(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                     ZYLR3DLocalVertexDataForPredicates* lv, ZYLCldExactQuotient** pair) {
  if (RationalPairOf(lv) == nullptr) {
    const int32_t computed = exact.ComputeBarycentricCoordinates(lv, nullptr);
    if (computed != kZYLSuccess) {
      return computed;
    }
  }
  *pair = RationalPairOf(lv);
  return kZYLSuccess;
}

// Exact object: the exact pair as ObtainBarycentricData gives it, for callers with one failure code for
// both ways of missing it: null when the computation fails, and null with the error flag set when the
// pair is still missing after a successful computation.
inline ZYLCldExactQuotient* ObtainExactPairOrFlag(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                                  ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLCldExactQuotient* pair = nullptr;
  if (ObtainBarycentricData(exact, lv, &pair) != kZYLSuccess) {
    return nullptr;
  }
  if (pair == nullptr) {
    exact.ErrorFlag = 1;
  }
  return pair;
}

// Ends the life of the block's exact pair (if any) and clears RationalPair; the memory stays the
// allocator's.
void ReleaseRationalPair(ZYLR3DBarycentricBlock* block);

// Ends the life of the record's block and of its exact pair (if any) and clears BarycentricData.
void ReleaseBarycentricBlock(ZYLR3DLocalVertexDataForPredicates* lv);

// True when the two records define the same vertex. A CoplanarIE chain of nested records deeper than a
// small fixed depth counts as missing its nested record (malformed, possibly cyclic records).
bool IsSameVertex(const ZYLR3DLocalVertexDataForPredicates* a, const ZYLR3DLocalVertexDataForPredicates* b);

// GetPositionIntoTriangle's answer when no one triangle edge holds both positions (it follows the edge
// indices 0, 1, 2, and indexes the last row and column of a table over the answers).
constexpr int32_t kZYLNoCommonEdge = 3;

// The triangle edge (0, 1, 2) that holds both positions, or kZYLNoCommonEdge.
int32_t GetPositionIntoTriangle(const ZYLR3DLocalVertexDataForPredicates* begin,
                                const ZYLR3DLocalVertexDataForPredicates* end);
