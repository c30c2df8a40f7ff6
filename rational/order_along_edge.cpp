// Orders along an edge, exact object: CompareLVOnEdge (8), CompareLVAlongLEonIT (9),
// IsLVEqualOnSameSupport (10). Signs: +1 means the first LV (a, or P) comes after the second, by its
// first barycentric value (8) or going from A to B (9). Every sign is decided on the exact pairs of the
// LVs' blocks; failures answer the operation's code, with ErrorFlag set only where data are still
// missing after a successful computation (and for a degenerate local edge).
//
// CompareLVOnEdge, exact                         CompareLVAlongLEonIT, exact
//   -1/0/+1  sign of a.first - b.first             -1/0/+1  P before / with / after Q from A to B
//   666      a or b null                           666      a null argument; A and B at one local point
//   10       computing a's data failed             10       local coordinates of A failed;
//   11       a's pair missing (ErrorFlag)                   computing P's data failed
//   12       computing b's data failed             11       local coordinates of B failed;
//   13       b's pair missing (ErrorFlag)                   P's pair missing (ErrorFlag)
//                                                  12       computing Q's data failed
//                                                  13       Q's pair missing (ErrorFlag)
// IsLVEqualOnSameSupport, exact: false for every failure (ErrorFlag set for a null record or a pair still
// missing); true for an unknown vertex type.
//
// The values are the quotients of the exact pairs, compared by cross multiplication; nothing here
// computes in floating point, so the operations set no floating-point environment of their own (a
// computation of barycentric data goes through ComputeBarycentricCoordinates, which does).
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/output.h"
#include "rational/local_coords.h"
#include "vertex/barycentric_block.h"
#include "vertex/vertex_type.h"

namespace {

constexpr int32_t kOnEdgeFirstComputeFailed = 10;    // CompareLVOnEdge: computing a's data failed
constexpr int32_t kOnEdgeFirstDataMissing = 11;      // CompareLVOnEdge: a's pair missing
constexpr int32_t kOnEdgeSecondComputeFailed = 12;   // CompareLVOnEdge: computing b's data failed
constexpr int32_t kOnEdgeSecondDataMissing = 13;     // CompareLVOnEdge: b's pair missing
constexpr int32_t kAlongLEStartCoordsFailed = 10;    // CompareLVAlongLEonIT: local coordinates of A
constexpr int32_t kAlongLEEndCoordsFailed = 11;      // CompareLVAlongLEonIT: local coordinates of B
constexpr int32_t kAlongLEFirstComputeFailed = 10;   // CompareLVAlongLEonIT: computing P's data failed
constexpr int32_t kAlongLEFirstDataMissing = 11;     // CompareLVAlongLEonIT: P's pair missing
constexpr int32_t kAlongLESecondComputeFailed = 12;  // CompareLVAlongLEonIT: computing Q's data failed
constexpr int32_t kAlongLESecondDataMissing = 13;    // CompareLVAlongLEonIT: Q's pair missing

}  // namespace

// Operation 8: sign of a's first barycentric value minus b's. Counted.
int32_t ZYLR3DPredicates2FromRationalCoordinates::CompareLVOnEdge(ZYLR3DLocalVertexDataForPredicates* a,
                                                                  ZYLR3DLocalVertexDataForPredicates* b) {
  // Count, arguments.
  ++CallCount;
  if (a == nullptr || b == nullptr) {
    return kZYLNullArgument;
  }
  // The two exact pairs.
  ZYLCldExactQuotient* pairA = nullptr;
  if (ObtainBarycentricData(*this, a, &pairA) != kZYLSuccess) {
    return kOnEdgeFirstComputeFailed;
  }
  if (pairA == nullptr) {
    ErrorFlag = 1;
    return kOnEdgeFirstDataMissing;
  }
  ZYLCldExactQuotient* pairB = nullptr;
  if (ObtainBarycentricData(*this, b, &pairB) != kZYLSuccess) {
    return kOnEdgeSecondComputeFailed;
  }
  if (pairB == nullptr) {
    ErrorFlag = 1;
    return kOnEdgeSecondDataMissing;
  }
  // The exact sign.
  return compare(pairA[0], pairB[0]);
}

// Operation 9: order of P and Q, two LVs inside the triangle, along the local edge from A to B, read on
// the first local axis on which A and B differ. Counted.
int32_t ZYLR3DPredicates2FromRationalCoordinates::CompareLVAlongLEonIT(ZYLR3DLocalVertexDataForPredicates* a,
                                                                       ZYLR3DLocalVertexDataForPredicates* b,
                                                                       ZYLR3DLocalVertexDataForPredicates* p,
                                                                       ZYLR3DLocalVertexDataForPredicates* q) {
  // Count, arguments (P and Q are not tested for identity).
  ++CallCount;
  if (a == nullptr || b == nullptr || p == nullptr || q == nullptr) {
    return kZYLNullArgument;
  }
  // Local coordinates of the edge's ends.
  ZYLCldExactQuotient uA;
  ZYLCldExactQuotient vA;
  if (GetRationalLocalQuotients(*this, a, &uA, &vA) != kZYLSuccess) {
    return kAlongLEStartCoordsFailed;
  }
  ZYLCldExactQuotient uB;
  ZYLCldExactQuotient vB;
  if (GetRationalLocalQuotients(*this, b, &uB, &vB) != kZYLSuccess) {
    return kAlongLEEndCoordsFailed;
  }
  // The exact pairs of P and Q; their two values are their local coordinates.
  ZYLCldExactQuotient* pairP = nullptr;
  if (ObtainBarycentricData(*this, p, &pairP) != kZYLSuccess) {
    return kAlongLEFirstComputeFailed;
  }
  if (pairP == nullptr) {
    ErrorFlag = 1;
    return kAlongLEFirstDataMissing;
  }
  ZYLCldExactQuotient* pairQ = nullptr;
  if (ObtainBarycentricData(*this, q, &pairQ) != kZYLSuccess) {
    return kAlongLESecondComputeFailed;
  }
  if (pairQ == nullptr) {
    ErrorFlag = 1;
    return kAlongLESecondDataMissing;
  }
  // u differs from A to B: when u grows, P comes first if its u is smaller.
  const int edgeU = compare(uA, uB);
  if (edgeU != 0) {
    return -(edgeU * compare(pairP[0], pairQ[0]));
  }
  // Otherwise v.
  const int edgeV = compare(vA, vB);
  if (edgeV != 0) {
    return -(edgeV * compare(pairP[1], pairQ[1]));
  }
  // A and B at one local point: no local axis to read the order on.
  ZYLWriteDiagnostic(
      "ZYLR3DPredicates2FromRationalCoordinates::CompareLVAlongLEonIT : Degenerate Edge, should not happen !!!");
  ErrorFlag = 1;
  return kZYLNullArgument;  // the code for A and B at one local point, as for a null argument
}

// Operation 10: whether a and b, built on the same defining elements, are the same point. Counted.
bool ZYLR3DPredicates2FromRationalCoordinates::IsLVEqualOnSameSupport(ZYLR3DLocalVertexDataForPredicates* a,
                                                                      ZYLR3DLocalVertexDataForPredicates* b) {
  // Count, arguments.
  ++CallCount;
  if (a == nullptr || b == nullptr) {
    ErrorFlag = 1;
    return false;
  }
  // The two exact pairs.
  ZYLCldExactQuotient* pairA = nullptr;
  if (ObtainBarycentricData(*this, a, &pairA) != kZYLSuccess) {
    return false;
  }
  if (pairA == nullptr) {
    ErrorFlag = 1;
    return false;
  }
  ZYLCldExactQuotient* pairB = nullptr;
  if (ObtainBarycentricData(*this, b, &pairB) != kZYLSuccess) {
    return false;
  }
  if (pairB == nullptr) {
    ErrorFlag = 1;
    return false;
  }
  // The values compared depend on a's vertex type.
  switch (ZYLOwnElementOf(a->VertexType)) {
    case ZYLOwnElement::kVertex:
      return true;
    case ZYLOwnElement::kEdge:
      return compare(pairA[0], pairB[0]) == 0;
    case ZYLOwnElement::kTriangle:
      if (compare(pairA[1], pairB[1]) != 0) {
        return false;
      }
      return compare(pairA[0], pairB[0]) == 0;
    default:
      return true;
  }
}
