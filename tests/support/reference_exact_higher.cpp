// The reference evaluation of the exact object's operations 12, 13, 14, 16, 17, 18 and 19 on exact
// numbers (see reference_exact_higher.h). The bodies are the exact object's code as first built.
#include "support/reference_exact_higher.h"

#include "arith/above.h"
#include "arith/edge_frame.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/constants.h"
#include "platform/exact_number.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "rational/local_coords.h"
#include "vertex/vertex_coords.h"

namespace {

// These failure codes travel in the same int32_t as the answers -1, 0 and 1, so a caller has to
// rule them out before reading the result as a sign.
constexpr int32_t kLocalCoordsFailed = 11;
// One shift value serves all four differences in SignOfOrientationOfLVs, so both products of the
// determinant are treated alike.
constexpr int kOrientationShift = 120;
constexpr int32_t kAboveNoLocalCoords = 11;
constexpr int32_t kNoEdgeFrame = 666;
// Both face operations on a built edge use these two codes to tell the caller which end of the
// edge had no 3D coordinates.
constexpr int32_t kFirstVertexUnavailable = 10;
constexpr int32_t kSecondVertexUnavailable = 11;
// As input in *direction this asks CompareFaceAroundEdgeCore to choose the axis; the choice, 1 to
// 3, is written back.
constexpr uint32_t kNoDirection = 0;

using ExactPoint = ZYLLocalPoint<ZYLCldFloatFieldExtension>;

// Quadrants are half-open: each one owns the axis it starts on and not the one it ends on, so a
// nonzero direction falls in exactly one. (1, 0) gives 0, (0, 1) gives 1, (-1, 0) gives 2 and (0,
// -1) gives 3.
int32_t GetQuadrant(const ZYLCldFloatFieldExtension& x, const ZYLCldFloatFieldExtension& y) {
  const int sx = compare(x, kZYLExactZero);
  const int sy = compare(y, kZYLExactZero);
  if (sx == 0 && sy == 0) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::GetQuadrant : nul vector ");
    return kZYLUndecided666;
  }
  if (sx == 1 && (sy == 0 || sy == 1)) {
    return 0;
  }
  if (sy == 1 && (sx == 0 || sx == -1)) {
    return 1;
  }
  if (sx == -1 && (sy == 0 || sy == -1)) {
    return 2;
  }
  if (sy == -1 && (sx == 0 || sx == 1)) {
    return 3;
  }
  // The four tests above cover all eight nonzero sign pairs, so this is reached only if compare
  // returns something other than -1, 0 or 1.
  ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::GetQuadrant : Quadran not found ! ");
  return kZYLUndecided666;
}

// Orders two directions by angle, counterclockwise from the positive x axis: -1 when the first
// comes earlier, 1 when it comes later, 0 when they coincide. The quadrants decide first, and the
// determinant is needed only when they are equal.
int32_t CompareRationalInCyclicOrder(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                     const ZYLCldFloatFieldExtension& x1, const ZYLCldFloatFieldExtension& y1,
                                     const ZYLCldFloatFieldExtension& x2, const ZYLCldFloatFieldExtension& y2) {
  // Zero directions have to be caught before GetQuadrant, whose undecided code would otherwise be
  // compared below as if it were a quadrant number.
  if (compare(x1, kZYLExactZero) == 0 && compare(y1, kZYLExactZero) == 0) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be "
        "compared !!!");
    exact.ErrorFlag = 1;
    return kZYLFirstDirectionZero;
  }
  if (compare(x2, kZYLExactZero) == 0 && compare(y2, kZYLExactZero) == 0) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be "
        "compared !!!");
    exact.ErrorFlag = 1;
    return kZYLSecondDirectionZero;
  }
  const int32_t q1 = GetQuadrant(x1, y1);
  const int32_t q2 = GetQuadrant(x2, y2);
  if (q1 < q2) {
    return -1;
  }
  if (q1 > q2) {
    return 1;
  }
  // Two directions in one quadrant are less than a quarter turn apart, so the determinant's sign
  // alone orders them. For (2, 1) and (1, 2) it is 2 * 2 - 1 * 1 = 3, and the negation gives -1:
  // the first comes earlier.
  return -SignOfRationalDeterminant(x1, y1, x2, y2);
}

bool GetLocalPoint(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* lv,
                   ExactPoint& p) {
  return GetRationalLocalCoords(exact, lv, &p.u, &p.v) == kZYLSuccess;
}

// ce is compare(e1.u, e2.u) and tells which end is the lower bound. Both bounds are included: with
// e1.u = 0.75, e2.u = 0.25 and ce = 1, the test is 0.25 <= u <= 0.75. With ce = 0 only that single
// u passes.
bool LiesWithinURange(const ZYLCldFloatFieldExtension& u, const ExactPoint& e1, const ExactPoint& e2, int32_t ce) {
  if (ce <= 0) {
    return compare(e1.u, u) <= 0 && compare(u, e2.u) <= 0;
  }
  return compare(e2.u, u) <= 0 && compare(u, e1.u) <= 0;
}

// Tells whether x lies above (1), below (-1) or on (0) the line through y and z, with v as the
// height. IsAbove calls it only when x.u is within the edge's u range, and the vertical case
// relies on that.
int32_t SignOfLVAboveLE(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* x,
                        ZYLR3DLocalVertexDataForPredicates* y, ZYLR3DLocalVertexDataForPredicates* z) {
  if (x == nullptr || y == nullptr || z == nullptr) {
    return kZYLNullArgument;
  }
  ExactPoint px;
  ExactPoint py;
  ExactPoint pz;
  if (!GetLocalPoint(exact, x, px) || !GetLocalPoint(exact, y, py) || !GetLocalPoint(exact, z, pz)) {
    return kAboveNoLocalCoords;
  }
  const int32_t c = compare(py.u, pz.u);
  if (c == -1) {
    return SideDeterminant(px, py, pz).Sign();
  }
  // Here the edge runs towards smaller u, which reverses the side determinant; the negation makes
  // the answer independent of the order of y and z.
  if (c == 1) {
    return -SideDeterminant(px, py, pz).Sign();
  }
  // The edge is vertical, so only v can decide, and x must clear both ends. With ends at v = 0.2
  // and 0.6, v = 0.1 gives -1, 0.7 gives 1, and 0.4 gives 0, as do the ends themselves.
  if (px.v < py.v && px.v < pz.v) {
    return -1;
  }
  if (px.v > py.v && px.v > pz.v) {
    return 1;
  }
  return 0;
}

// Relies on a default-constructed vector being the zero vector.
bool IsZero(const ZYLR3DRationalVector& v) { return v == ZYLR3DRationalVector(); }

bool IsZeroProjection(int32_t result) { return result == kZYLFirstDirectionZero || result == kZYLSecondDirectionZero; }

// Builds two axes w and v from the edge vector d, projects both face normals on them with their
// orientations s1 and s2, and compares the projections as plane directions. The zero-direction
// codes of that comparison are passed on for the callers to translate.
int32_t CompareFaceAroundEdgeCore(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DRationalVector& d,
                                  const ZYLR3DRationalVector& n1, const ZYLR3DRationalVector& n2, int32_t s1,
                                  int32_t s2, uint32_t* direction) {
  // This changes d, hence the non-const reference. It comes before either axis is derived, so that
  // w and v are built from the same d.
  d.x.Approximate();
  d.y.Approximate();
  d.z.Approximate();
  ZYLR3DRationalVector w;
  if (*direction == kNoDirection) {
    EdgeFrameFirstAxis(d, ZYLAxis<ZYLR3DRationalVector>(1), w);
    *direction = 1;
    // A null w means this axis gives no frame for d, so the next one is tried. The fixed order 1,
    // 2, 3 makes the choice repeatable for a given edge.
    if (IsZero(w)) {
      EdgeFrameFirstAxis(d, ZYLAxis<ZYLR3DRationalVector>(2), w);
      *direction = 2;
    }
    if (IsZero(w)) {
      EdgeFrameFirstAxis(d, ZYLAxis<ZYLR3DRationalVector>(3), w);
      *direction = 3;
    }
    if (IsZero(w)) {
      ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vx !!!");
      exact.ErrorFlag = 1;
      return kNoEdgeFrame;
    }
  } else if (*direction <= 3) {
    // Reusing the caller's axis keeps the starting direction of the cyclic order the same from
    // call to call. With a different axis for each pair, the results around one edge could not be
    // combined into one ordering.
    EdgeFrameFirstAxis(d, ZYLAxis<ZYLR3DRationalVector>(*direction), w);
  }
  ZYLR3DRationalVector v;
  EdgeFrameSecondAxis(d, w, v);
  if (IsZero(v)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vy !!!");
    exact.ErrorFlag = 1;
    return kNoEdgeFrame;
  }
  ZYLCldFloatFieldExtension x1;
  ZYLCldFloatFieldExtension y1;
  ZYLCldFloatFieldExtension x2;
  ZYLCldFloatFieldExtension y2;
  // Passing the orientation through double loses nothing, since a double holds every int32_t
  // exactly.
  ProjectOrientedNormal(n1, w, v, ZYLCldFloatFieldExtension(static_cast<double>(s1)), x1, y1);
  ProjectOrientedNormal(n2, w, v, ZYLCldFloatFieldExtension(static_cast<double>(s2)), x2, y2);
  return CompareRationalInCyclicOrder(exact, x1, y1, x2, y2);
}

}  // namespace

namespace reference {

// Sign of the cross product (b - a) x (d - c) in local coordinates. For a = c = (0, 0), b = (1, 0)
// and d = (0, 1) it is 1 * 1 - 0 * 0, so 1; swapping the two edges gives -1.
int32_t SignOfOrientationOfLVs(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a,
                               ZYLR3DLocalVertexDataForPredicates* b, ZYLR3DLocalVertexDataForPredicates* c,
                               ZYLR3DLocalVertexDataForPredicates* d) {
  // Declared first so that it covers all the arithmetic below and ends on every return path, early
  // ones included.
  ZYLFpEnvScope fp;
  // Counted before the argument checks, so calls refused for a null pointer are counted too.
  ++exact.CallCount;
  if (a == nullptr || b == nullptr || c == nullptr || d == nullptr) {
    return kZYLNullArgument;
  }
  ZYLR3DLocalVertexDataForPredicates* const lvs[4] = {a, b, c, d};
  ZYLCldFloatFieldExtension u[4];
  ZYLCldFloatFieldExtension v[4];
  for (int i = 0; i < 4; ++i) {
    if (GetRationalLocalCoords(exact, lvs[i], &u[i], &v[i]) != kZYLSuccess) {
      return kLocalCoordsFailed;
    }
  }
  ZYLCldFloatFieldExtension dub = u[1] - u[0];
  ZYLCldFloatFieldExtension dvb = v[1] - v[0];
  ZYLCldFloatFieldExtension dud = u[3] - u[2];
  ZYLCldFloatFieldExtension dvd = v[3] - v[2];
  dub.ShiftExponents(kOrientationShift);
  dvb.ShiftExponents(kOrientationShift);
  dud.ShiftExponents(kOrientationShift);
  dvd.ShiftExponents(kOrientationShift);
  return SignOfRationalDeterminant(dub, dvb, dud, dvd);
}

// Compares edges a-b and a-c by angle around their common vertex a. With a = (0, 0), b = (1, 0)
// and c = (0, 1) the quadrants are 0 and 1, so the result is -1. If b or c coincides with a, the
// zero-direction code is returned unchanged and ErrorFlag is set.
int32_t CompareLEAroundLVonIT(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a,
                              ZYLR3DLocalVertexDataForPredicates* b, ZYLR3DLocalVertexDataForPredicates* c) {
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (a == nullptr || b == nullptr || c == nullptr) {
    return kZYLNullArgument;
  }
  ZYLCldFloatFieldExtension ua;
  ZYLCldFloatFieldExtension va;
  ZYLCldFloatFieldExtension ub;
  ZYLCldFloatFieldExtension vb;
  ZYLCldFloatFieldExtension uc;
  ZYLCldFloatFieldExtension vc;
  if (GetRationalLocalCoords(exact, a, &ua, &va) != kZYLSuccess) {
    return kLocalCoordsFailed;
  }
  if (GetRationalLocalCoords(exact, b, &ub, &vb) != kZYLSuccess) {
    return kLocalCoordsFailed;
  }
  if (GetRationalLocalCoords(exact, c, &uc, &vc) != kZYLSuccess) {
    return kLocalCoordsFailed;
  }
  const ZYLCldFloatFieldExtension dub = ub - ua;
  const ZYLCldFloatFieldExtension dvb = vb - va;
  const ZYLCldFloatFieldExtension duc = uc - ua;
  const ZYLCldFloatFieldExtension dvc = vc - va;
  return CompareRationalInCyclicOrder(exact, dub, dvb, duc, dvc);
}

// Orders by u, then by v when the u values are equal: (0.5, 0.25) against (0.5, 0.75) gives -1.
// Unlike the other operations in this namespace, it leaves CallCount alone.
int32_t GiveLexicographicOrderInTriangle(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                         ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  if (a == nullptr || b == nullptr) {
    return kZYLNullArgument;
  }
  ZYLCldFloatFieldExtension ua;
  ZYLCldFloatFieldExtension va;
  ZYLCldFloatFieldExtension ub;
  ZYLCldFloatFieldExtension vb;
  if (GetRationalLocalCoords(exact, a, &ua, &va) != kZYLSuccess) {
    return kLocalCoordsFailed;
  }
  if (GetRationalLocalCoords(exact, b, &ub, &vb) != kZYLSuccess) {
    return kLocalCoordsFailed;
  }
  const ZYLCldFloatFieldExtension du = ua - ub;
  const int32_t c = du.Sign();
  if (c == -1 || c == 1) {
    return c;
  }
  const ZYLCldFloatFieldExtension dv = va - vb;
  return dv.Sign();
}

// True when edge b1-b2 lies above edge a1-a2, with v as the height. Clear height differences
// settle it at once; otherwise each end lying within the other edge's u range casts a vote, 1 for
// b above and -1 for b below. Null or unavailable vertices give false.
bool IsAbove(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DLocalVertexDataForPredicates* a1,
             ZYLR3DLocalVertexDataForPredicates* a2, ZYLR3DLocalVertexDataForPredicates* b1,
             ZYLR3DLocalVertexDataForPredicates* b2) {
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr) {
    return false;
  }
  ExactPoint pa1;
  ExactPoint pa2;
  ExactPoint pb1;
  ExactPoint pb2;
  if (!GetLocalPoint(exact, a1, pa1) || !GetLocalPoint(exact, a2, pa2) || !GetLocalPoint(exact, b1, pb1) ||
      !GetLocalPoint(exact, b2, pb2)) {
    return false;
  }
  // The digits name the end of a, then the end of b: c12 is negative when a1 is lower than b2.
  const ZYLHeightSigns c = CompareHeights(pa1, pa2, pb1, pb2);
  // With every end of a below every end of b the u ranges do not matter, so this can be true even
  // for edges that share no u.
  if (c.c11 < 0 && c.c12 < 0 && c.c21 < 0 && c.c22 < 0) {
    return true;
  }
  if (c.c11 > 0 && c.c12 > 0 && c.c21 > 0 && c.c22 > 0) {
    return false;
  }
  int32_t votes[4] = {0, 0, 0, 0};
  const int32_t ca = compare(pa1.u, pa2.u);
  if (LiesWithinURange(pb1.u, pa1, pa2, ca)) {
    // An edge's height stays between the heights of its ends, so b1 above both ends of a is above
    // the whole edge and needs no determinant.
    if (c.c11 < 0 && c.c21 < 0) {
      votes[0] = 1;
    } else if (c.c11 > 0 && c.c21 > 0) {
      votes[0] = -1;
    } else {
      votes[0] = SignOfLVAboveLE(exact, b1, a1, a2);
    }
  }
  if (LiesWithinURange(pb2.u, pa1, pa2, ca)) {
    if (c.c12 < 0 && c.c22 < 0) {
      votes[1] = 1;
    } else if (c.c12 > 0 && c.c22 > 0) {
      votes[1] = -1;
    } else {
      votes[1] = SignOfLVAboveLE(exact, b2, a1, a2);
    }
  }
  const int32_t cb = compare(pb1.u, pb2.u);
  if (LiesWithinURange(pa1.u, pb1, pb2, cb)) {
    if (c.c11 < 0 && c.c12 < 0) {
      votes[2] = 1;
    } else if (c.c11 > 0 && c.c12 > 0) {
      votes[2] = -1;
    } else {
      // Negated because the question is now where a1 lies relative to b: a1 above b is a vote for
      // b being below.
      votes[2] = -SignOfLVAboveLE(exact, a1, b1, b2);
    }
  }
  if (LiesWithinURange(pa2.u, pb1, pb2, cb)) {
    if (c.c21 < 0 && c.c22 < 0) {
      votes[3] = 1;
    } else if (c.c21 > 0 && c.c22 > 0) {
      votes[3] = -1;
    } else {
      votes[3] = -SignOfLVAboveLE(exact, a2, b1, b2);
    }
  }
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
  // Opposite votes mean that the edges cross. For a from (0, 0.2) to (1, 0.2) and b from (0.25,
  // 0.1) to (0.75, 0.9), b1 votes -1 and b2 votes 1, while the ends of a are outside b's u range.
  if (up && down) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::IsAbove : inconsistency in ordering, may be intersecting edges    "
        "!!!");
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::IsAbove : should not happen (TT vetoves should have been created) "
        "!!!");
    return false;
  }
  // Zero votes count for neither side, so edges that only touch, or that share no u and have mixed
  // heights, give false.
  return up;
}

// Sign of the mixed product of the two face normals and the edge vector. Exchanging the triangles,
// or start and end, reverses it; it is 0 when the normals are parallel or the three vectors are
// coplanar.
int32_t SignOfRotationOfFaceAroundEdgeBuiltEdge(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                                ZYLR3DLocalVertexDataForPredicates* start,
                                                ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                                const double* triangle2) {
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (start == nullptr || end == nullptr || triangle1 == nullptr || triangle2 == nullptr) {
    return kZYLNullArgument;
  }
  ZYLR3DRationalVector p1;
  ZYLR3DRationalVector p2;
  if (GetRational3DCoords(exact, start, &p1) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge :error in "
        "GetRational3DCoords !!!");
    return kFirstVertexUnavailable;
  }
  if (GetRational3DCoords(exact, end, &p2) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge :error in "
        "GetRational3DCoords !!!");
    return kSecondVertexUnavailable;
  }
  ZYLR3DRationalVector d = ZYLDifference(&p2, &p1);
  ZYLR3DRationalVector n1;
  ZYLR3DRationalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  const ZYLCldFloatFieldExtension m = MixedProduct(n1, n2, d);
  return compare(m, kZYLExactZero);
}

// Orders two oriented faces around the edge from start to end. For a series of comparisons on one
// edge, set *direction to 0 for the first call and pass the same variable to the others, so that
// they share one frame.
int32_t CompareFaceAroundEdgeBuiltEdge(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                       ZYLR3DLocalVertexDataForPredicates* start,
                                       ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                       const double* triangle2, int32_t orientation1, int32_t orientation2,
                                       uint32_t* direction) {
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (start == nullptr || end == nullptr || triangle1 == nullptr || triangle2 == nullptr || direction == nullptr) {
    return kZYLNullArgument;
  }
  ZYLR3DRationalVector p1;
  ZYLR3DRationalVector p2;
  if (GetRational3DCoords(exact, start, &p1) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!");
    return kFirstVertexUnavailable;
  }
  if (GetRational3DCoords(exact, end, &p2) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!");
    return kSecondVertexUnavailable;
  }
  ZYLR3DRationalVector d = ZYLDifference(&p2, &p1);
  ZYLR3DRationalVector n1;
  ZYLR3DRationalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  const int32_t result = CompareFaceAroundEdgeCore(exact, d, n1, n2, orientation1, orientation2, direction);
  // A normal with a zero projection has no angle to compare, so it is reported as a tie. ErrorFlag
  // was already set during the comparison, which distinguishes this 0 from a true tie;
  // kNoEdgeFrame is not translated.
  if (IsZeroProjection(result)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge : nul length edge!!!");
    return 0;
  }
  return result;
}

// Same ordering as CompareFaceAroundEdgeBuiltEdge, for an edge given directly by its end points.
// No vertex coordinates have to be computed, so the two vertex failure codes do not occur here.
int32_t CompareFaceAroundEdgeInitEdge(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                      ZYLR3DInitEdgeDataForPredicates* edge, const double* triangle1,
                                      const double* triangle2, int32_t orientation1, int32_t orientation2,
                                      uint32_t* direction) {
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (edge == nullptr || triangle1 == nullptr || triangle2 == nullptr || direction == nullptr) {
    return kZYLNullArgument;
  }
  // The edge vector is the rounded difference of the end points, whereas a built edge subtracts
  // exact coordinates.
  ZYLR3DRationalVector d = ZYLRoundedDifference<ZYLR3DRationalVector>(edge->End, edge->Start);
  ZYLR3DRationalVector n1;
  ZYLR3DRationalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  const int32_t result = CompareFaceAroundEdgeCore(exact, d, n1, n2, orientation1, orientation2, direction);
  if (IsZeroProjection(result)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeInitEdge : nul length edge!!!");
    return 0;
  }
  return result;
}

}  // namespace reference
