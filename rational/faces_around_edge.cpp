// Faces around an edge, exact object: the order of two faces about an initial edge (19) or a built edge
// (18), and the sense of rotation from one face to another about a built edge (17).
// Angles turn counter-clockwise about the edge vector D (right-hand rule), measured from the first axis
// W of the edge frame towards the second axis V; a face is placed by its normal times its orientation
// factor. The exact object neither reads nor writes the caller's cached axis: it uses the direction it
// is given, which the filter has usually chosen already.
// Everything runs on integers: the rounded coordinate differences of the edge and of each triangle are
// scaled to their own power of two, a built edge's vector is the difference of its ends' homogeneous
// points with the denominators cleared. Each vector is then a positive multiple of the exact one: W
// scales with D, V with D squared, each projected normal by the positive factor of its normal times that
// of the axis (x) or its square (y), so zero tests, quadrants and the sign of the cross product of two
// projected normals (both scaled by the same factors) are those of the exact vectors.
#include "rational/faces_around_edge.h"

#include "arith/edge_frame.h"
#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "platform/exact_integer.h"
#include "platform/fixed_integer.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "rational/cyclic_order.h"
#include "rational/vertex_point_form.h"

namespace {

// Codes of this family besides 666 (a null argument, or no frame: zero edge vector, invalid direction).
//   10   the first vertex's coordinates are not available
//   11   the second vertex's coordinates are not available
constexpr int32_t kZYLFirstVertexUnavailable = 10;
constexpr int32_t kZYLSecondVertexUnavailable = 11;

constexpr uint32_t kZYLNoDirection = 0;

using ZYLDoubleVector = ZYLR3DVector<double>;

// An undefined coordinate has sign 0, as it compares equal to zero.
bool IsZero(const ZYLExactWideVector& v) { return v.x.Sign() == 0 && v.y.Sign() == 0 && v.z.Sign() == 0; }

// The coordinates of `count` vectors of doubles as integers over their common power of two (NaN and
// infinities undefined).
void ScaleVectors(const ZYLDoubleVector* in, int count, ZYLExactWideVector* out) {
  double values[6];
  for (int i = 0; i < count; ++i) {
    values[3 * i] = in[i].x;
    values[3 * i + 1] = in[i].y;
    values[3 * i + 2] = in[i].z;
  }
  const int32_t scale = ZYLCommonScaleExponent(values, 3 * count);
  for (int i = 0; i < count; ++i) {
    out[i].x = ZYLExactWideInteger::FromScaledDouble(in[i].x, scale);
    out[i].y = ZYLExactWideInteger::FromScaledDouble(in[i].y, scale);
    out[i].z = ZYLExactWideInteger::FromScaledDouble(in[i].z, scale);
  }
}

// Scaled rounded differences below 2^62 keep the cross product in two-limb fixed-width integers (each
// coordinate a difference of two products below 2^124).
constexpr int kNormalFixedBits = 62;

// FaceNormal on the triangle's two rounded edge vectors, scaled together: in fixed-width integers when
// they are small enough, else in integers of any size.
void ScaledFaceNormal(const double* triangle, ZYLExactWideVector& out) {
  ZYLDoubleVector edges[2];
  FaceEdgeVectors(triangle, edges[0], edges[1]);
  const double values[6] = {edges[0].x, edges[0].y, edges[0].z, edges[1].x, edges[1].y, edges[1].z};
  int64_t small[6];
  if (ZYLScaleToSmallIntegers(values, 6, kNormalFixedBits, small)) {
    using Small = ZYLCldFixedInteger<1>;
    const ZYLR3DVector<Small> a{Small(small[0]), Small(small[1]), Small(small[2])};
    const ZYLR3DVector<Small> b{Small(small[3]), Small(small[4]), Small(small[5])};
    ZYLR3DVector<ZYLCldFixedInteger<2>> n;
    CrossProduct(a, b, n);
    uint64_t magnitude[2];
    out.x.Assign(ZYLMagnitudeSpan(n.x, magnitude));
    out.y.Assign(ZYLMagnitudeSpan(n.y, magnitude));
    out.z.Assign(ZYLMagnitudeSpan(n.z, magnitude));
    return;
  }
  ZYLExactWideVector scaled[2];
  ScaleVectors(edges, 2, scaled);
  CrossProduct(scaled[0], scaled[1], out);
}

ZYLExactWideVector Axis(uint32_t k) {
  return ZYLAxisOf<ZYLExactWideVector>(k, ZYLExactWideInteger(0), ZYLExactWideInteger(1));
}

}  // namespace

// Order of two oriented faces about d: the cyclic order of the projected normals (-1 / 0 / +1 face 1
// first / same direction / face 2 first; a zero projected normal named, with the message and error flag
// of the cyclic comparison); nothing when there is no frame (Null Vx: zero edge vector; Null Vy: invalid
// direction), error flag set.
// *direction: 1..3 used as given, without testing D x e_k; 0 replaced by the first axis x, y, z whose
// cross product with D is not zero (3 when there is none); any other value gives a zero frame.
std::optional<ZYLExactCyclicOrder> CompareFaceAroundEdgeCore(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                                             const ZYLExactWideVector& d, const ZYLExactWideVector& n1,
                                                             const ZYLExactWideVector& n2, int32_t s1, int32_t s2,
                                                             uint32_t* direction) {
  // The platform's approximation of D leaves an exact value unchanged: nothing to do on integers.
  // Axis choice: the first axis with a non-zero W = D x e_k.
  ZYLExactWideVector w;
  if (*direction == kZYLNoDirection) {
    EdgeFrameFirstAxis(d, Axis(1), w);
    *direction = 1;
    if (IsZero(w)) {
      EdgeFrameFirstAxis(d, Axis(2), w);
      *direction = 2;
    }
    if (IsZero(w)) {
      EdgeFrameFirstAxis(d, Axis(3), w);
      *direction = 3;
    }
    if (IsZero(w)) {
      ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vx !!!");
      exact.ErrorFlag = 1;
      return std::nullopt;
    }
  } else if (*direction <= 3) {
    EdgeFrameFirstAxis(d, Axis(*direction), w);
  }
  // V = D x W; an invalid direction left W at zero.
  ZYLExactWideVector v;
  EdgeFrameSecondAxis(d, w, v);
  if (IsZero(v)) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vy !!!");
    exact.ErrorFlag = 1;
    return std::nullopt;
  }
  // The oriented normals in the frame.
  ZYLExactWideInteger x1;
  ZYLExactWideInteger y1;
  ZYLExactWideInteger x2;
  ZYLExactWideInteger y2;
  ProjectOrientedNormal(n1, w, v, ZYLExactWideInteger(s1), x1, y1);
  ProjectOrientedNormal(n2, w, v, ZYLExactWideInteger(s2), x2, y2);
  // Their cyclic order.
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
  ZYLHomogeneousPoint p1;
  ZYLHomogeneousPoint p2;
  if (GetRationalHomogeneous3DCoords(*this, start, &p1) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge :error in "
        "GetRational3DCoords !!!");
    return kZYLFirstVertexUnavailable;
  }
  if (GetRationalHomogeneous3DCoords(*this, end, &p2) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge :error in "
        "GetRational3DCoords !!!");
    return kZYLSecondVertexUnavailable;
  }
  ZYLExactWideVector d;
  ZYLHomogeneousDifference(p1, p2, d);
  ZYLExactWideVector n1;
  ZYLExactWideVector n2;
  ScaledFaceNormal(triangle1, n1);
  ScaledFaceNormal(triangle2, n2);
  const ZYLExactWideInteger m = MixedProduct(n1, n2, d);
  return m.Sign();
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
  // Counted on entry; null arguments: 666.
  ++CallCount;
  if (start == nullptr || end == nullptr || triangle1 == nullptr || triangle2 == nullptr || direction == nullptr) {
    return kZYLNullArgument;
  }
  // The end points, exactly, in homogeneous form.
  ZYLHomogeneousPoint p1;
  ZYLHomogeneousPoint p2;
  if (GetRationalHomogeneous3DCoords(*this, start, &p1) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!");
    return kZYLFirstVertexUnavailable;
  }
  if (GetRationalHomogeneous3DCoords(*this, end, &p2) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!");
    return kZYLSecondVertexUnavailable;
  }
  // The edge vector and the two face normals, on integers.
  ZYLExactWideVector d;
  ZYLHomogeneousDifference(p1, p2, d);
  ZYLExactWideVector n1;
  ZYLExactWideVector n2;
  ScaledFaceNormal(triangle1, n1);
  ScaledFaceNormal(triangle2, n2);
  // The order about the edge; no frame: 666; a zero projected normal: message, 0.
  const std::optional<ZYLExactCyclicOrder> result =
      CompareFaceAroundEdgeCore(*this, d, n1, n2, orientation1, orientation2, direction);
  if (!result) {
    return kZYLNullArgument;  // no frame: the code of a null argument
  }
  if (result->zero != ZYLZeroDirection::kNone) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge : nul length edge!!!");
    return 0;
  }
  return result->order;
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
  // Counted on entry; null arguments: 666.
  ++CallCount;
  if (edge == nullptr || triangle1 == nullptr || triangle2 == nullptr || direction == nullptr) {
    return kZYLNullArgument;
  }
  // Edge vector and normals from rounded double differences, as in the filter.
  const ZYLDoubleVector rounded = ZYLRoundedDifference<ZYLDoubleVector>(edge->End, edge->Start);
  ZYLExactWideVector d;
  ScaleVectors(&rounded, 1, &d);
  ZYLExactWideVector n1;
  ZYLExactWideVector n2;
  ScaledFaceNormal(triangle1, n1);
  ScaledFaceNormal(triangle2, n2);
  // The order about the edge; no frame: 666; a zero projected normal: message, 0.
  const std::optional<ZYLExactCyclicOrder> result =
      CompareFaceAroundEdgeCore(*this, d, n1, n2, orientation1, orientation2, direction);
  if (!result) {
    return kZYLNullArgument;  // no frame: the code of a null argument
  }
  if (result->zero != ZYLZeroDirection::kNone) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeInitEdge : nul length edge!!!");
    return 0;
  }
  return result->order;
}
