// Above test of two local edges, exact object (operation 16): heights first, then votes of the ends
// that lie within the other edge's u-range. Two edges that touch, or have no u in common, get no
// vote and the answer false (the filter's rules can answer otherwise there, see IsAbove in the
// interface header). Local coordinates are gcd-free fractions (one denominator per local vertex),
// compared and combined by cross multiplication.
#include "rational/above.h"

#include "arith/above.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "rational/local_fractions.h"

namespace {

using ZYLExactPoint = ZYLLocalPoint<ZYLExactFraction>;

// Code of SignOfLVAboveLE when a local coordinate could not be had.
constexpr int32_t kZYLAboveNoLocalCoords = 11;

bool GetLocalPoint(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                   ZYLExactPoint& p) {
  return GetRationalLocalFractions(exact, lv, &p.u, &p.v) == kZYLSuccess;
}

// Whether u lies between the u of the ends e1 and e2 of an edge, ends included; ce = sign(e1.u - e2.u).
bool LiesWithinURange(const ZYLExactFraction& u, const ZYLExactPoint& e1, const ZYLExactPoint& e2, int32_t ce) {
  if (ce <= 0) {
    return compare(e1.u, u) <= 0 && compare(u, e2.u) <= 0;
  }
  return compare(e2.u, u) <= 0 && compare(u, e1.u) <= 0;
}

// SignOfLVAboveLE on local coordinates already read: +1 above the line Y-Z, -1 below, 0 on it (for a
// vertical Y-Z: neither above both nor below both ends).
int32_t SignOfPointAboveLine(const ZYLExactPoint& px, const ZYLExactPoint& py, const ZYLExactPoint& pz) {
  const int32_t c = compare(py.u, pz.u);
  if (c == -1) {
    return SignOfSideDeterminant(px, py, pz);
  }
  if (c == 1) {
    return -SignOfSideDeterminant(px, py, pz);
  }
  if (compare(px.v, py.v) < 0 && compare(px.v, pz.v) < 0) {
    return -1;
  }
  if (compare(px.v, py.v) > 0 && compare(px.v, pz.v) > 0) {
    return 1;
  }
  return 0;
}

}  // namespace

int32_t SignOfLVAboveLE(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* x,
                        ZYLR3DLocalVertexDataForPredicates* y, ZYLR3DLocalVertexDataForPredicates* z) {
  if (x == nullptr || y == nullptr || z == nullptr) {
    return kZYLNullArgument;
  }
  ZYLExactPoint px;
  ZYLExactPoint py;
  ZYLExactPoint pz;
  if (!GetLocalPoint(exact, x, px) || !GetLocalPoint(exact, y, py) || !GetLocalPoint(exact, z, pz)) {
    return kZYLAboveNoLocalCoords;
  }
  return SignOfPointAboveLine(px, py, pz);
}

// True when the local edge b (b1, b2) lies above the local edge a (a1, a2); false also on every
// failure. Counted.
// - Heights: b's ends both above both of a's: true; both below: false.
// - Each end of b within a's u-range votes +1 / -1 when it lies above / below both ends of a, else
//      by its side of a's line (SignOfLVAboveLE on the coordinates already read: a second reading of
//      the same records gives the same values); each end of a within b's u-range votes likewise, from
//      below.
// - Votes both ways (crossing edges): two messages, false. Otherwise true when some vote is up.
bool ZYLR3DPredicates2FromRationalCoordinates::IsAbove(ZYLR3DLocalVertexDataForPredicates* a1,
                                                       ZYLR3DLocalVertexDataForPredicates* a2,
                                                       ZYLR3DLocalVertexDataForPredicates* b1,
                                                       ZYLR3DLocalVertexDataForPredicates* b2) {
  ZYLFpEnvScope fp;
  ++CallCount;
  if (a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr) {
    return false;
  }
  ZYLExactPoint pa1;
  ZYLExactPoint pa2;
  ZYLExactPoint pb1;
  ZYLExactPoint pb2;
  if (!GetLocalPoint(*this, a1, pa1) || !GetLocalPoint(*this, a2, pa2) || !GetLocalPoint(*this, b1, pb1) ||
      !GetLocalPoint(*this, b2, pb2)) {
    return false;
  }

  // Heights.
  const ZYLHeightSigns c = CompareHeights(pa1, pa2, pb1, pb2);
  if (c.c11 < 0 && c.c12 < 0 && c.c21 < 0 && c.c22 < 0) {
    return true;
  }
  if (c.c11 > 0 && c.c12 > 0 && c.c21 > 0 && c.c22 > 0) {
    return false;
  }

  // Votes: +1 says b lies above a at the u of that end, -1 below, 0 no opinion.
  int32_t votes[4] = {0, 0, 0, 0};
  const int32_t ca = compare(pa1.u, pa2.u);
  if (LiesWithinURange(pb1.u, pa1, pa2, ca)) {
    if (c.c11 < 0 && c.c21 < 0) {
      votes[0] = 1;
    } else if (c.c11 > 0 && c.c21 > 0) {
      votes[0] = -1;
    } else {
      votes[0] = SignOfPointAboveLine(pb1, pa1, pa2);
    }
  }
  if (LiesWithinURange(pb2.u, pa1, pa2, ca)) {
    if (c.c12 < 0 && c.c22 < 0) {
      votes[1] = 1;
    } else if (c.c12 > 0 && c.c22 > 0) {
      votes[1] = -1;
    } else {
      votes[1] = SignOfPointAboveLine(pb2, pa1, pa2);
    }
  }
  const int32_t cb = compare(pb1.u, pb2.u);
  if (LiesWithinURange(pa1.u, pb1, pb2, cb)) {
    if (c.c11 < 0 && c.c12 < 0) {
      votes[2] = 1;
    } else if (c.c11 > 0 && c.c12 > 0) {
      votes[2] = -1;
    } else {
      votes[2] = -SignOfPointAboveLine(pa1, pb1, pb2);
    }
  }
  if (LiesWithinURange(pa2.u, pb1, pb2, cb)) {
    if (c.c21 < 0 && c.c22 < 0) {
      votes[3] = 1;
    } else if (c.c21 > 0 && c.c22 > 0) {
      votes[3] = -1;
    } else {
      votes[3] = -SignOfPointAboveLine(pa2, pb1, pb2);
    }
  }

  // Verdict.
  bool up = false;
  bool down = false;
  for (const int32_t vote : votes) {
    if (vote >= 1) {
      up = true;
    }
    if (vote < 0) {
      down = true;
    }
  }
  if (up && down) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::IsAbove : inconsistency in ordering, may be intersecting edges    "
        "!!!");
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::IsAbove : should not happen (TT vetoves should have been created) "
        "!!!");
    return false;
  }
  return up;
}
