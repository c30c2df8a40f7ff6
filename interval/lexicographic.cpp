// Filter: lexicographic order of two local vertices in their triangle (operation 14) and the orientation
// of two local edges (operation 12), on interval local coordinates (u, v).
// The lexicographic order is decided from the two positions alone where their classes allow it. An LV
// whose position has no class (PositionUndefined or outside 0 to 9) has no local coordinates either: the
// order table is not read for it and the filter answers 11 (a) or 12 (b) with the ErrorFlag set, as for
// failed local coordinates.
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/local_coords.h"
#include "platform/fp_env.h"
#include "platform/output.h"

namespace {

// Codes of operations 12 and 14 besides -1, 0, +1 and 666: the local coordinates of the first, second,
// third or fourth argument failed.
constexpr int32_t kZYLFirstCoordsFailed = 11;
constexpr int32_t kZYLSecondCoordsFailed = 12;
constexpr int32_t kZYLThirdCoordsFailed = 13;
constexpr int32_t kZYLFourthCoordsFailed = 14;

// The class of a position for the order table: the triangle vertices (1, 0), (0, 1), (0, 0); edge 0
// (u = 0), edge 1 (v = 0), edge 2 (u + v = 1); inside. Its value indexes the table; kNone (no class)
// never does.
enum class ZYLPositionClass : int32_t {
  kVertex0 = 0,
  kVertex1 = 1,
  kVertex2 = 2,
  kEdge0 = 3,
  kEdge1 = 4,
  kEdge2 = 5,
  kInside = 6,
  kNone = 7,
};

constexpr int32_t kClassCount = 7;

ZYLPositionClass PositionClass(int32_t position) {
  switch (position) {
    case OnIV0:
      return ZYLPositionClass::kVertex0;
    case OnIV1:
      return ZYLPositionClass::kVertex1;
    case OnIV2:
      return ZYLPositionClass::kVertex2;
    case OnIE0:
    case OnIE0Opposite:
      return ZYLPositionClass::kEdge0;
    case OnIE1:
    case OnIE1Opposite:
      return ZYLPositionClass::kEdge1;
    case OnIE2:
    case OnIE2Opposite:
      return ZYLPositionClass::kEdge2;
    case InIT:
      return ZYLPositionClass::kInside;
    default:
      return ZYLPositionClass::kNone;
  }
}

// An entry of the order table: the order of a relative to b, or the coordinate that decides it.
enum class ZYLLexicographicEntry : int32_t {
  kAFirst,     // -1
  kSamePlace,  // 0
  kBFirst,     // +1
  kByU,        // u decides
  kByUInside,  // u decides (one point inside, the other inside or on edge 1), handled as kByU
  kByV,        // v decides
};

// Short names for the table.
constexpr ZYLLexicographicEntry kA = ZYLLexicographicEntry::kAFirst;
constexpr ZYLLexicographicEntry kSame = ZYLLexicographicEntry::kSamePlace;
constexpr ZYLLexicographicEntry kB = ZYLLexicographicEntry::kBFirst;
constexpr ZYLLexicographicEntry kByU = ZYLLexicographicEntry::kByU;
constexpr ZYLLexicographicEntry kByUIn = ZYLLexicographicEntry::kByUInside;
constexpr ZYLLexicographicEntry kByV = ZYLLexicographicEntry::kByV;

// Order of a relative to b, [class of a * 7 + class of b]. Vertex 0 (1, 0) has the greatest u, vertex 2
// the origin comes first, and the points of u = 0 (vertices 1 and 2, edge 0) come before every point with u > 0,
// ordered among themselves by v.
// clang-format off
constexpr ZYLLexicographicEntry kLexicographicOrderByClass[kClassCount * kClassCount] = {
    // b in: vertex 0, vertex 1, vertex 2, edge 0, edge 1, edge 2, inside       class of a
    kSame,  kB,     kB,     kB,     kB,     kB,     kB,        // vertex 0
    kA,     kSame,  kB,     kB,     kA,     kA,     kA,        // vertex 1
    kA,     kA,     kSame,  kA,     kA,     kA,     kA,        // vertex 2
    kA,     kA,     kB,     kByV,   kA,     kA,     kA,        // edge 0
    kA,     kB,     kB,     kB,     kByU,   kByU,   kByUIn,    // edge 1
    kA,     kB,     kB,     kB,     kByU,   kByU,   kByU,      // edge 2
    kA,     kB,     kB,     kB,     kByUIn, kByU,   kByUIn,    // inside
};
// clang-format on

// The order a final entry gives: -1, 0 or +1.
int32_t OrderOfFinalEntry(ZYLLexicographicEntry entry) {
  return entry == ZYLLexicographicEntry::kAFirst ? -1 : entry == ZYLLexicographicEntry::kSamePlace ? 0 : 1;
}

}  // namespace

// Operation 12: sign of the cross product (ub - ua)(vd - vc) - (vb - va)(ud - uc) of the local edges a->b
// and c->d; positive when c->d turns counter-clockwise from a->b within a half-turn.
//   +1, -1  the sign
//   0       no exact object
//   666     a null argument
//   11..14  local coordinates of a, b, c or d failed (ErrorFlag set)
// and the exact object's answer when the intervals do not decide. Counted on entry.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfOrientationOfLVs(ZYLR3DLocalVertexDataForPredicates* a,
                                                                         ZYLR3DLocalVertexDataForPredicates* b,
                                                                         ZYLR3DLocalVertexDataForPredicates* c,
                                                                         ZYLR3DLocalVertexDataForPredicates* d) {
  ZYLFpEnvScope fp;
  // Counted on entry; without an exact object the answer is 0.
  ++CallCount;
  if (RationalPredicates == nullptr) {
    return 0;
  }
  if (a == nullptr || b == nullptr || c == nullptr || d == nullptr) {
    return kZYLNullArgument;
  }
  auto askExact = [&]() { return RationalPredicates->SignOfOrientationOfLVs(a, b, c, d); };
  // The local coordinates of the four; undecided ones go to the exact object.
  ZYLR3DLocalVertexDataForPredicates* const lvs[4] = {a, b, c, d};
  const int32_t failures[4] = {kZYLFirstCoordsFailed, kZYLSecondCoordsFailed, kZYLThirdCoordsFailed,
                               kZYLFourthCoordsFailed};
  ZYLCldInterval u[4];
  ZYLCldInterval v[4];
  for (int i = 0; i < 4; ++i) {
    const int32_t r = GetIntervalLocalCoords(*this, lvs[i], &u[i], &v[i]);
    if (r == kZYLUndecided) {
      return askExact();
    }
    if (r != kZYLSuccess) {
      ErrorFlag = 1;
      return failures[i];
    }
  }
  // The two edge vectors and the sign of their determinant.
  const ZYLCldInterval dub = u[1] - u[0];
  const ZYLCldInterval dvb = v[1] - v[0];
  const ZYLCldInterval dud = u[3] - u[2];
  const ZYLCldInterval dvd = v[3] - v[2];
  const int32_t s = SignOfIntervalDeterminant(dub, dvb, dud, dvd);
  // Undecided: the exact object answers.
  if (IsUndecided666(s)) {
    return askExact();
  }
  return s;
}

// Operation 14: lexicographic order of a and b by u, then v.
//   -1   a comes first
//   0    same place (from the positions), or no exact object
//   +1   b comes first
//   666  a or b null (message)
//   11   local coordinates of a failed, or a's position has no class (ErrorFlag set)
//   12   the same for b (ErrorFlag set)
// and the exact object's answer when the intervals do not decide. Counted after the null and
// exact-object tests.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::GiveLexicographicOrderInTriangle(
    ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  // Null records: message, 666.
  if (a == nullptr || b == nullptr) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::GiveLexicographicOrderInTriangle : no GVs !!!");
    return kZYLNullArgument;
  }
  // Without an exact object the answer is 0; counted only past this point.
  if (RationalPredicates == nullptr) {
    return 0;
  }
  ++CallCount;
  auto askExact = [&]() { return RationalPredicates->GiveLexicographicOrderInTriangle(a, b); };
  // The positions alone; a position without class has no coordinates to compare either.
  const ZYLPositionClass classA = PositionClass(a->Position);
  if (classA == ZYLPositionClass::kNone) {
    ErrorFlag = 1;
    return kZYLFirstCoordsFailed;
  }
  const ZYLPositionClass classB = PositionClass(b->Position);
  if (classB == ZYLPositionClass::kNone) {
    ErrorFlag = 1;
    return kZYLSecondCoordsFailed;
  }
  const ZYLLexicographicEntry order =
      kLexicographicOrderByClass[static_cast<int32_t>(classA) * kClassCount + static_cast<int32_t>(classB)];
  if (order == kA || order == kSame || order == kB) {
    return OrderOfFinalEntry(order);
  }
  // The table left the order to a coordinate: the local coordinates of a and b.
  ZYLCldInterval ua;
  ZYLCldInterval va;
  ZYLCldInterval ub;
  ZYLCldInterval vb;
  int32_t r = GetIntervalLocalCoords(*this, a, &ua, &va);
  if (r == kZYLUndecided) {
    return askExact();
  }
  if (r != kZYLSuccess) {
    ErrorFlag = 1;
    return kZYLFirstCoordsFailed;
  }
  r = GetIntervalLocalCoords(*this, b, &ub, &vb);
  if (r == kZYLUndecided) {
    return askExact();
  }
  if (r != kZYLSuccess) {
    ErrorFlag = 1;
    return kZYLSecondCoordsFailed;
  }
  // v decides.
  if (order == kByV) {
    const int32_t s = CompareIntervals(va, vb);
    if (Undecided(s)) {
      return askExact();
    }
    return s;
  }
  // u decides (kByU, kByUInside).
  const int32_t s = CompareIntervals(ua, ub);
  if (Undecided(s)) {
    return askExact();
  }
  return s;
}
