// Faces around an edge, exact object: the order of two faces about an initial edge (19) or a built edge
// (18), and the sense of rotation from one face to another about a built edge (17).
// Angles turn counter-clockwise about the edge vector D (right-hand rule), measured from the first axis
// W of the edge frame towards the second axis V; a face is placed by its normal times its orientation
// factor. The exact object neither reads nor writes the caller's cached axis: it uses the direction it
// is given, which the filter has usually chosen already.
#include "rational/faces_around_edge.h"

#include "arith/edge_frame.h"
#include "frame/codes.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "rational/cyclic_order.h"
#include "vertex/vertex_coords.h"

namespace {

// Codes of this family.
//   666  no frame could be built: zero edge vector, or invalid direction
//   10   the first vertex's coordinates are not available
//   11   the second vertex's coordinates are not available
constexpr int32_t kZYLNoEdgeFrame = 666;
constexpr int32_t kZYLFirstVertexUnavailable = 10;
constexpr int32_t kZYLSecondVertexUnavailable = 11;

constexpr uint32_t kZYLNoDirection = 0;

bool IsZero(const ZYLR3DRationalVector& v) { return v == ZYLR3DRationalVector(); }

// The cyclic comparison's answer for a zero first (7) or second (8) projected normal.
bool IsZeroProjection(int32_t result) {
  return result == kZYLFirstDirectionZero || result == kZYLSecondDirectionZero;
}

}  // namespace

// Order of two oriented faces about d. Result table:
//   -1 / 0 / +1  face 1 first / same direction / face 2 first
//   666          no frame (Null Vx: zero edge vector; Null Vy: invalid direction), error flag set
//   7, 8         the first / second projected normal is zero (message and error flag from the cyclic
//                comparison)
// *direction: 1..3 used as given, without testing D x e_k; 0 replaced by the first axis x, y, z whose
// cross product with D is not zero (3 when there is none); any other value gives a zero frame.
int32_t CompareFaceAroundEdgeCore(ZYLR3DPredicates2FromRationalCoordinates& exact, ZYLR3DRationalVector& d,
                                  const ZYLR3DRationalVector& n1, const ZYLR3DRationalVector& n2,
                                  int32_t s1, int32_t s2, uint32_t* direction) {
  // 1.
  d.x.Approximate();
  d.y.Approximate();
  d.z.Approximate();
  // 2. Axis choice: the first axis with a non-zero W = D x e_k.
  ZYLR3DRationalVector w;
  if (*direction == kZYLNoDirection) {
    EdgeFrameFirstAxis(d, ZYLAxis<ZYLR3DRationalVector>(1), w);
    *direction = 1;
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
      return kZYLNoEdgeFrame;
    }
  } else if (*direction <= 3) {
    EdgeFrameFirstAxis(d, ZYLAxis<ZYLR3DRationalVector>(*direction), w);
  }
  // 3. V = D x W; an invalid direction left W at zero.
  ZYLR3DRationalVector v;
  EdgeFrameSecondAxis(d, w, v);
  if (IsZero(v)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vy !!!");
    exact.ErrorFlag = 1;
    return kZYLNoEdgeFrame;
  }
  // 4. The oriented normals in the frame.
  ZYLCldFloatFieldExtension x1;
  ZYLCldFloatFieldExtension y1;
  ZYLCldFloatFieldExtension x2;
  ZYLCldFloatFieldExtension y2;
  ProjectOrientedNormal(n1, w, v, ZYLCldFloatFieldExtension(static_cast<double>(s1)), x1, y1);
  ProjectOrientedNormal(n2, w, v, ZYLCldFloatFieldExtension(static_cast<double>(s2)), x2, y2);
  // 5. Their cyclic order.
  return CompareRationalInCyclicOrder(exact, x1, y1, x2, y2);
}

// Operation 17: sense of rotation from face 1 to face 2 about the built edge, the sign of the exact
// m = (N1 x N2) . D. Result table:
//   +1 / -1 / 0  counter-clockwise / clockwise about D / m = 0
//   666          a vertex or triangle argument is null (no message)
//   10, 11       the first / second vertex's coordinates are not available (with a message)
// Always counted.
int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge(
    ZYLR3DLocalVertexDataForPredicates* start, ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
    const double* triangle2) {
  ZYLFpEnvScope fp;
  ++CallCount;
  if (start == nullptr || end == nullptr || triangle1 == nullptr || triangle2 == nullptr) {
    return kZYLNullArgument;
  }
  ZYLR3DRationalVector p1;
  ZYLR3DRationalVector p2;
  if (GetRational3DCoords(*this, start, &p1) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!");
    return kZYLFirstVertexUnavailable;
  }
  if (GetRational3DCoords(*this, end, &p2) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!");
    return kZYLSecondVertexUnavailable;
  }
  ZYLR3DRationalVector d;
  EdgeVector(p1, p2, d);
  ZYLR3DRationalVector n1;
  ZYLR3DRationalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  const ZYLCldFloatFieldExtension m = MixedProduct(n1, n2, d);
  return compare(m, kZYLExactZero);
}

// Operation 18: order of two oriented faces about the built edge from `start` to `end`. Result table:
//   -1 / 0 / +1  face 1 first / same direction, or a zero projected normal (with messages) / face 2
//                first
//   666          a vertex, triangle or direction argument is null (no message); or no frame (core
//                messages, error flag)
//   10, 11       the first / second vertex's coordinates are not available (with a message)
// Uses the direction it is given (0: chooses one and writes it). Always counted.
int32_t ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge(
    ZYLR3DLocalVertexDataForPredicates* start, ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
    const double* triangle2, int32_t orientation1, int32_t orientation2, uint32_t* direction) {
  ZYLFpEnvScope fp;
  // 1, 2.
  ++CallCount;
  if (start == nullptr || end == nullptr || triangle1 == nullptr || triangle2 == nullptr || direction == nullptr) {
    return kZYLNullArgument;
  }
  // 3, 4. The end points, exactly.
  ZYLR3DRationalVector p1;
  ZYLR3DRationalVector p2;
  if (GetRational3DCoords(*this, start, &p1) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!");
    return kZYLFirstVertexUnavailable;
  }
  if (GetRational3DCoords(*this, end, &p2) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!");
    return kZYLSecondVertexUnavailable;
  }
  // 5.
  ZYLR3DRationalVector d;
  EdgeVector(p1, p2, d);
  ZYLR3DRationalVector n1;
  ZYLR3DRationalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  // 6, 7.
  const int32_t result = CompareFaceAroundEdgeCore(*this, d, n1, n2, orientation1, orientation2, direction);
  if (IsZeroProjection(result)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge : nul length edge!!!");
    return 0;
  }
  return result;
}

// Operation 19: order of two oriented faces about the initial edge `edge`. Result table:
//   -1 / 0 / +1  face 1 first / same direction, or a zero projected normal (with messages) / face 2
//                first
//   666          no frame: zero edge vector or invalid direction (core messages, error flag); a null
//                edge, triangle or direction argument (no message)
// Uses the direction it is given (0: chooses one and writes it); the edge's `Direction` is neither read
// nor written. Always counted.
int32_t ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeInitEdge(
    ZYLR3DInitEdgeDataForPredicates* edge, const double* triangle1, const double* triangle2, int32_t orientation1,
    int32_t orientation2, uint32_t* direction) {
  ZYLFpEnvScope fp;
  // 1.
  ++CallCount;
  if (edge == nullptr || triangle1 == nullptr || triangle2 == nullptr || direction == nullptr) {
    return kZYLNullArgument;
  }
  // 2, 3. Edge vector and normals from rounded double differences, as in the filter.
  ZYLR3DRationalVector d = ZYLRoundedDifference<ZYLR3DRationalVector>(edge->End, edge->Start);
  ZYLR3DRationalVector n1;
  ZYLR3DRationalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  // 4, 5.
  const int32_t result = CompareFaceAroundEdgeCore(*this, d, n1, n2, orientation1, orientation2, direction);
  if (IsZeroProjection(result)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeInitEdge : nul length edge!!!");
    return 0;
  }
  return result;
}
