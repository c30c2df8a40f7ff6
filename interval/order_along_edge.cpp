// Orders along an edge, filter: CompareLVOnEdge (8), CompareLVAlongLEonIT (9), IsLVEqualOnSameSupport (10).
// Signs: +1 means the first LV (a, or P) comes after the second, by its first barycentric value (8) or
// going from A to B (9). The filter answers from the intervals of the LVs' barycentric blocks; the
// not-computed marker, an undecided computation (22) and overlapping intervals hand the same question to
// the exact object. Every other failure sets ErrorFlag and returns the operation's code.
//
// CompareLVOnEdge, filter                      CompareLVAlongLEonIT, filter
//   -1/+1  a's first value below/above b's       -1/+1  P before/after Q from A to B
//   0      no exact object                       0      no exact object; P, Q the same record or vertex
//   666    a or b null                           666    a null argument
//   11     a's block missing after computation   11     P's block missing after computation
//   13     b's block missing after computation   13     local coordinates of A or B failed; Q's block missing
//   other  ComputeBarycentricCoordinates code     other  ComputeBarycentricCoordinates code for P or Q
//          for a or b                            (every code but -1, 0, +1, 666 sets ErrorFlag)
// IsLVEqualOnSameSupport, filter: false for every failure (null record: ErrorFlag set).
#include <cstring>

#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/local_coords.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/vertex_type.h"

namespace {

constexpr int32_t kOnEdgeFirstDataMissing = 11;    // CompareLVOnEdge: a's block missing
constexpr int32_t kOnEdgeSecondDataMissing = 13;   // CompareLVOnEdge: b's block missing
constexpr int32_t kAlongLEFirstDataMissing = 11;   // CompareLVAlongLEonIT: P's block missing
constexpr int32_t kAlongLESecondDataMissing = 13;  // CompareLVAlongLEonIT: Q's block missing
constexpr int32_t kAlongLEEdgeCoordsFailed = 13;   // CompareLVAlongLEonIT: local coordinates of A or B

}  // namespace

namespace {

// True when the block holds a computed first value: its upper bound is zero or above. Read on the bits
// of the negated upper bound, so that no floating-point environment (denormals-are-zero) can change it;
// a NaN is not a computed value.
bool HoldsComputedFirstValue(const ZYLR3DBarycentricBlock* block) {
  if (block == nullptr) {
    return false;
  }
  uint64_t bits;
  std::memcpy(&bits, &block->FirstInterval.NegHigh, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const bool isNaN = (bits & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull;
  return !isNaN && (negative || bits == 0);
}

// Place of a double (not NaN) in the order of the doubles, from its bits: -0.0 and 0.0 share 0.
int64_t OrderKey(uint64_t bits) {
  const uint64_t magnitude = bits & 0x7FFFFFFFFFFFFFFFull;
  return (bits >> 63) != 0 ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

bool IsNaNBits(uint64_t bits) { return (bits & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull; }

// CompareIntervals of two stored intervals, read on the bits of their bounds: no floating-point
// instruction runs, so no exception is raised (comparing a subnormal bound raises denormal-operand,
// which stops a caller who unmasked that trap) and denormals-are-zero changes nothing. 0 when they
// overlap or a bound is NaN.
int32_t CompareStoredIntervals(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  uint64_t bits[4];
  std::memcpy(&bits[0], &a.Low, sizeof bits[0]);
  std::memcpy(&bits[1], &a.NegHigh, sizeof bits[1]);
  std::memcpy(&bits[2], &b.Low, sizeof bits[2]);
  std::memcpy(&bits[3], &b.NegHigh, sizeof bits[3]);
  for (uint64_t word : bits) {
    if (IsNaNBits(word)) {
      return 0;
    }
  }
  // The upper bound is the negated NegHigh: its key is the negated key.
  const int64_t aLow = OrderKey(bits[0]);
  const int64_t aHigh = -OrderKey(bits[1]);
  const int64_t bLow = OrderKey(bits[2]);
  const int64_t bHigh = -OrderKey(bits[3]);
  if (aLow > bHigh) {
    return 1;
  }
  if (bLow > aHigh) {
    return -1;
  }
  return 0;
}

// Operation 8, second stage: everything the first stage could not decide, in the library's
// floating-point environment.
int32_t CompareLVOnEdgeInScope(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* a,
                               ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  auto askExact = [&]() { return filter.RationalPredicates->CompareLVOnEdge(a, b); };
  // The two blocks.
  ZYLR3DBarycentricBlock* blockA = nullptr;
  const int32_t obtainedA = ObtainBarycentricData(filter, a, &blockA);
  if (obtainedA == kZYLUndecided) {
    return askExact();
  }
  if (obtainedA != kZYLSuccess) {
    filter.ErrorFlag = 1;
    return obtainedA;
  }
  if (blockA == nullptr) {
    filter.ErrorFlag = 1;
    return kOnEdgeFirstDataMissing;
  }
  ZYLR3DBarycentricBlock* blockB = nullptr;
  const int32_t obtainedB = ObtainBarycentricData(filter, b, &blockB);
  if (obtainedB == kZYLUndecided) {
    return askExact();
  }
  if (obtainedB != kZYLSuccess) {
    filter.ErrorFlag = 1;
    return obtainedB;
  }
  if (blockB == nullptr) {
    filter.ErrorFlag = 1;
    return kOnEdgeSecondDataMissing;
  }
  // Marker or overlap: the exact object decides.
  if (IsNotComputed(blockA->FirstInterval) || IsNotComputed(blockB->FirstInterval)) {
    return askExact();
  }
  const int32_t order = CompareIntervals(blockA->FirstInterval, blockB->FirstInterval);
  if (Undecided(order)) {
    return askExact();
  }
  // Decided: the order of the two intervals.
  return order;
}

}  // namespace

// Operation 8: order of a and b by their first barycentric value (their parameter on the edge that
// carries both). Counted.
// First stage, before the environment scope: when both blocks already hold computed values, comparing
// two stored intervals rounds nothing; it reads their bits, so it raises no exception and ignores the
// caller's denormals-are-zero: a decided comparison is right, and harmless, in any caller environment.
// An overlap it finds is that of the stored values, which the second stage would find too: the exact
// object is asked at once (it sets the environment it computes in itself).
int32_t ZYLR3DPredicates2FromIntervalCoordinates::CompareLVOnEdge(ZYLR3DLocalVertexDataForPredicates* a,
                                                                  ZYLR3DLocalVertexDataForPredicates* b) {
  ++CallCount;
  if (RationalPredicates == nullptr) {
    return 0;
  }
  if (a == nullptr || b == nullptr) {
    return kZYLNullArgument;
  }
  if (HoldsComputedFirstValue(a->BarycentricData) && HoldsComputedFirstValue(b->BarycentricData)) {
    const ZYLCldInterval& first = a->BarycentricData->FirstInterval;
    const ZYLCldInterval& second = b->BarycentricData->FirstInterval;
    const int32_t order = CompareStoredIntervals(first, second);
    if (!Undecided(order)) {
      return order;
    }
    return RationalPredicates->CompareLVOnEdge(a, b);
  }
  return CompareLVOnEdgeInScope(*this, a, b);
}

// Operation 9: order of P and Q, two LVs inside the triangle, along the local edge from A to B, read on
// the first local axis on which A and B are proved to differ. Counted.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::CompareLVAlongLEonIT(ZYLR3DLocalVertexDataForPredicates* a,
                                                                       ZYLR3DLocalVertexDataForPredicates* b,
                                                                       ZYLR3DLocalVertexDataForPredicates* p,
                                                                       ZYLR3DLocalVertexDataForPredicates* q) {
  ZYLFpEnvScope fp;
  // Count, exact object, arguments.
  ++CallCount;
  if (RationalPredicates == nullptr) {
    return 0;
  }
  if (a == nullptr || b == nullptr || p == nullptr || q == nullptr) {
    return kZYLNullArgument;
  }
  auto askExact = [&]() { return RationalPredicates->CompareLVAlongLEonIT(a, b, p, q); };
  // The same vertex twice.
  if (p == q || IsSameVertex(p, q)) {
    return 0;
  }
  // Local coordinates of the edge's ends.
  ZYLCldInterval uA(0.0);
  ZYLCldInterval vA(0.0);
  const int32_t coordsA = GetIntervalLocalCoords(*this, a, &uA, &vA);
  if (coordsA == kZYLUndecided) {
    return askExact();
  }
  if (coordsA != kZYLSuccess) {
    ErrorFlag = 1;
    return kAlongLEEdgeCoordsFailed;
  }
  ZYLCldInterval uB(0.0);
  ZYLCldInterval vB(0.0);
  const int32_t coordsB = GetIntervalLocalCoords(*this, b, &uB, &vB);
  if (coordsB == kZYLUndecided) {
    return askExact();
  }
  if (coordsB != kZYLSuccess) {
    ErrorFlag = 1;
    return kAlongLEEdgeCoordsFailed;
  }
  // The blocks of P and Q; their two values are their local coordinates.
  ZYLR3DBarycentricBlock* blockP = nullptr;
  const int32_t obtainedP = ObtainBarycentricData(*this, p, &blockP);
  if (obtainedP == kZYLUndecided) {
    return askExact();
  }
  if (obtainedP != kZYLSuccess) {
    ErrorFlag = 1;
    return obtainedP;
  }
  if (blockP == nullptr) {
    ErrorFlag = 1;
    return kAlongLEFirstDataMissing;
  }
  ZYLR3DBarycentricBlock* blockQ = nullptr;
  const int32_t obtainedQ = ObtainBarycentricData(*this, q, &blockQ);
  if (obtainedQ == kZYLUndecided) {
    return askExact();
  }
  if (obtainedQ != kZYLSuccess) {
    ErrorFlag = 1;
    return obtainedQ;
  }
  if (blockQ == nullptr) {
    ErrorFlag = 1;
    return kAlongLESecondDataMissing;
  }
  if (IsNotComputed(blockP->FirstInterval) || IsNotComputed(blockQ->FirstInterval)) {
    return askExact();
  }
  // u proved to differ from A to B: when u grows, P comes first if its u is smaller.
  const int32_t edgeU = CompareIntervals(uA, uB);
  if (!Undecided(edgeU)) {
    const int32_t orderU = CompareIntervals(blockP->FirstInterval, blockQ->FirstInterval);
    if (Undecided(orderU)) {
      return askExact();
    }
    return -(orderU * edgeU);
  }
  // Otherwise v, which must be proved to differ (else the edge is too short to decide).
  const int32_t edgeV = CompareIntervals(vA, vB);
  if (Undecided(edgeV)) {
    return askExact();
  }
  const int32_t orderV = CompareIntervals(blockP->SecondInterval, blockQ->SecondInterval);
  if (Undecided(orderV)) {
    return askExact();
  }
  return -(orderV * edgeV);
}

// Operation 10: whether a and b, built on the same defining elements, are the same point. Intervals can
// only prove a difference; equality is always the exact object's. Counted.
bool ZYLR3DPredicates2FromIntervalCoordinates::IsLVEqualOnSameSupport(ZYLR3DLocalVertexDataForPredicates* a,
                                                                      ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  // Count, exact object, arguments.
  ++CallCount;
  if (RationalPredicates == nullptr) {
    return false;
  }
  if (a == nullptr || b == nullptr) {
    ErrorFlag = 1;
    return false;
  }
  auto askExact = [&]() { return RationalPredicates->IsLVEqualOnSameSupport(a, b); };
  // The two blocks.
  ZYLR3DBarycentricBlock* blockA = nullptr;
  const int32_t obtainedA = ObtainBarycentricData(*this, a, &blockA);
  if (obtainedA == kZYLUndecided) {
    return askExact();
  }
  if (obtainedA != kZYLSuccess || blockA == nullptr) {
    ErrorFlag = 1;
    return false;
  }
  ZYLR3DBarycentricBlock* blockB = nullptr;
  const int32_t obtainedB = ObtainBarycentricData(*this, b, &blockB);
  if (obtainedB == kZYLUndecided) {
    return askExact();
  }
  if (obtainedB != kZYLSuccess || blockB == nullptr) {
    ErrorFlag = 1;
    return false;
  }
  // The values compared depend on a's vertex type.
  switch (ZYLOwnElementOf(a->VertexType)) {
    case ZYLOwnElement::kVertex:
      return true;
    case ZYLOwnElement::kEdge:
      if (IsNotComputed(blockA->FirstInterval) || IsNotComputed(blockB->FirstInterval)) {
        return askExact();
      }
      if (!blockA->FirstInterval.do_overlap(blockB->FirstInterval)) {
        return false;
      }
      return askExact();
    case ZYLOwnElement::kTriangle:
      if (IsNotComputed(blockA->FirstInterval) || IsNotComputed(blockB->FirstInterval)) {
        return askExact();
      }
      if (!blockA->SecondInterval.do_overlap(blockB->SecondInterval)) {
        return false;
      }
      if (!blockA->FirstInterval.do_overlap(blockB->FirstInterval)) {
        return false;
      }
      return askExact();
    default:
      ZYLWriteDiagnostic(
          "ZYLR3DPredicates2FromIntervalCoordinates::IsLVEqualOnSameSupport : unknown interaction: should not "
          "happen !!! ");
      return false;
  }
}
