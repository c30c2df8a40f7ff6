// Faces around an edge, filter: the order of two faces about an initial edge (19) or a built edge (18),
// and the sense of rotation from one face to another about a built edge (17).
// Angles turn counter-clockwise about the edge vector D (right-hand rule), measured from the first axis
// W of the edge frame towards the second axis V; a face is placed by its normal times its orientation
// factor. The frame's axis is cached by the caller (initial edge) or by the filter (last built edge) so
// that all faces around one edge are compared in one frame.
#include "interval/faces_around_edge.h"

#include <cmath>

#include "arith/edge_frame.h"
#include "arith/finite.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/cyclic_order.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/vertex_coords.h"

namespace {

// Axes 1, 2, 3; 0 means that none is chosen yet.
constexpr uint32_t kZYLNoDirection = 0;
bool IsValidDirection(uint32_t direction) { return direction <= 3; }

}  // namespace

// Order of two oriented faces about d. Result table:
//   -1 / +1   face 1 / face 2 comes first
//   666, -666 undecided: no frame proven in intervals, unknown direction, or cyclic comparison
//             undecided; the caller hands the question to the exact object
// *direction: 1..3 used as given; 0 replaced by the chosen axis, or left 0 when no axis gives a frame
// that the intervals prove non-zero; any other value left as it was.
int32_t CompareFaceAroundEdgeCore(ZYLR3DPredicates2FromIntervalCoordinates& filter, const ZYLR3DIntervalVector& d,
                                  const ZYLR3DIntervalVector& n1, const ZYLR3DIntervalVector& n2, int32_t s1,
                                  int32_t s2, uint32_t* direction) {
  // An unknown direction is reported whatever the data; non-finite data: the exact object answers.
  if (*direction > 3) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeCore : unknown direction !!!");
    return kZYLUndecided666;
  }
  if (!AllBoundsFinite(d) || !AllBoundsFinite(n1) || !AllBoundsFinite(n2)) {
    return kZYLUndecided666;
  }
  // The three axes.
  const ZYLR3DIntervalVector axes[3] = {ZYLAxis<ZYLR3DIntervalVector>(1), ZYLAxis<ZYLR3DIntervalVector>(2),
                                        ZYLAxis<ZYLR3DIntervalVector>(3)};
  ZYLR3DIntervalVector w;
  // A given axis is used as it is.
  if (*direction >= 1) {
    EdgeFrameFirstAxis(d, axes[*direction - 1], w);
  } else {
    // Axis choice: the largest lower bound of |D x e_k|^2, three tests in a row so that a tie goes to
    // the later axis. A NaN bound passes none of them: no axis is chosen and the frame is undecided.
    ZYLR3DIntervalVector candidates[3];
    double bounds[3];
    for (int k = 0; k < 3; ++k) {
      EdgeFrameFirstAxis(d, axes[k], candidates[k]);
      bounds[k] = SquaredLength(candidates[k]).Lower();
    }
    bool chosen = false;
    if (bounds[0] >= bounds[1] && bounds[0] >= bounds[2]) {
      w = candidates[0];
      *direction = 1;
      chosen = true;
    }
    if (bounds[1] >= bounds[0] && bounds[1] >= bounds[2]) {
      w = candidates[1];
      *direction = 2;
      chosen = true;
    }
    if (bounds[2] >= bounds[0] && bounds[2] >= bounds[1]) {
      w = candidates[2];
      *direction = 3;
      chosen = true;
    }
    // No coordinate of W proven non-zero: leave the choice to the exact object.
    const ZYLCldInterval zero(0.0);
    if (!chosen || (w.x.do_overlap(zero) && w.y.do_overlap(zero) && w.z.do_overlap(zero))) {
      *direction = kZYLNoDirection;
      return kZYLUndecided666;
    }
  }
  // V = D x W, which must be proven non-zero.
  ZYLR3DIntervalVector v;
  EdgeFrameSecondAxis(d, w, v);
  const ZYLCldInterval zero(0.0);
  if (v.x.do_overlap(zero) && v.y.do_overlap(zero) && v.z.do_overlap(zero)) {
    return kZYLUndecided666;
  }
  // The oriented normals in the frame.
  ZYLCldInterval x1;
  ZYLCldInterval y1;
  ZYLCldInterval x2;
  ZYLCldInterval y2;
  ProjectOrientedNormal(n1, w, v, ZYLCldInterval(static_cast<double>(s1)), x1, y1);
  ProjectOrientedNormal(n2, w, v, ZYLCldInterval(static_cast<double>(s2)), x2, y2);
  // Their cyclic order, quadrants not known yet.
  return CompareIntervalInCyclicOrder(filter, x1, y1, x2, y2, ZYLQuadrant::kUnknown, ZYLQuadrant::kUnknown);
}

// Operation 17: sense of rotation from face 1 to face 2 about the built edge, the sign of
// m = (N1 x N2) . D. Result table:
//   +1 / -1  counter-clockwise / clockwise about D (intervals decide, or the exact object's answer)
//   0        the exact object's answer (m = 0), or no exact object
//   666      a vertex or triangle argument is null (with a message)
//   10, 11   from the exact object only
// Counted when every argument is given and an exact object is linked.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge(
    ZYLR3DLocalVertexDataForPredicates* start, ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
    const double* triangle2) {
  ZYLFpEnvScope fp;
  if (start == nullptr || end == nullptr || triangle1 == nullptr || triangle2 == nullptr) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromIntervalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge : null operand(s) !!!");
    return kZYLNullArgument;
  }
  if (RationalPredicates == nullptr) {
    return 0;
  }
  ++CallCount;
  auto askExact = [&]() {
    return RationalPredicates->SignOfRotationOfFaceAroundEdgeBuiltEdge(start, end, triangle1, triangle2);
  };
  ZYLR3DIntervalVector p1;
  ZYLR3DIntervalVector p2;
  if (GetInterval3DCoords(*this, start, &p1) != kZYLSuccess) {
    return askExact();
  }
  if (GetInterval3DCoords(*this, end, &p2) != kZYLSuccess) {
    return askExact();
  }
  const ZYLR3DIntervalVector d = ZYLDifference(&p2, &p1);
  ZYLR3DIntervalVector n1;
  ZYLR3DIntervalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  if (!AllBoundsFinite(d) || !AllBoundsFinite(n1) || !AllBoundsFinite(n2)) {
    return askExact();
  }
  const ZYLCldInterval m = MixedProduct(n1, n2, d);
  const int32_t sign = SignOfInterval(m);
  if (Undecided(sign)) {
    return askExact();
  }
  return sign;
}

// Operation 18: order of two oriented faces about the built edge from `start` to `end`. Result table:
//   -1 / +1  face 1 / face 2 comes first
//   0        same direction (exact object's answer), or no exact object
//   666      a vertex, triangle or direction argument is null (with a message); or the exact object's
//            "no frame"
//   10, 11   from the exact object only
// The axis used is remembered for the ordered pair of records (start, end) and reused while the same
// pair comes back; *direction receives it. Counted when every argument is given and an exact object is
// linked.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeBuiltEdge(
    ZYLR3DLocalVertexDataForPredicates* start, ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
    const double* triangle2, int32_t orientation1, int32_t orientation2, uint32_t* direction) {
  ZYLFpEnvScope fp;
  // Null arguments: message, 666; without an exact object: 0; counted past both.
  if (start == nullptr || end == nullptr || triangle1 == nullptr || triangle2 == nullptr || direction == nullptr) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeBuiltEdge : null operand(s) !!!");
    return kZYLNullArgument;
  }
  if (RationalPredicates == nullptr) {
    return 0;
  }
  ++CallCount;
  auto askExact = [&]() {
    return RationalPredicates->CompareFaceAroundEdgeBuiltEdge(start, end, triangle1, triangle2, orientation1,
                                                              orientation2, direction);
  };
  // The end points; the memory is left alone when they are not available in intervals.
  ZYLR3DIntervalVector p1;
  ZYLR3DIntervalVector p2;
  if (GetInterval3DCoords(*this, start, &p1) != kZYLSuccess) {
    return askExact();
  }
  if (GetInterval3DCoords(*this, end, &p2) != kZYLSuccess) {
    return askExact();
  }
  // The edge vector and the two face normals.
  const ZYLR3DIntervalVector d = ZYLDifference(&p2, &p1);
  ZYLR3DIntervalVector n1;
  ZYLR3DIntervalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  // A new edge: the caller's direction, and the direction the comparison ends with is remembered
  // (the exact object's choice when the filter left it to the exact object).
  if (start != LastBuiltEdgeStart || end != LastBuiltEdgeEnd) {
    LastBuiltEdgeStart = start;
    LastBuiltEdgeEnd = end;
    int32_t result = CompareFaceAroundEdgeCore(*this, d, n1, n2, orientation1, orientation2, direction);
    if (IsUndecided666(result)) {
      result = askExact();
    }
    LastBuiltEdgeDirection = *direction;
    return result;
  }
  // The same edge as last time: its remembered direction.
  *direction = LastBuiltEdgeDirection;
  const int32_t result = CompareFaceAroundEdgeCore(*this, d, n1, n2, orientation1, orientation2, direction);
  if (IsUndecided666(result)) {
    return askExact();
  }
  return result;
}

// Operation 19: order of two oriented faces about the initial edge `edge`. Result table:
//   -1 / +1  face 1 / face 2 comes first
//   0        same direction (exact object's answer), a zero projected normal (exact object), or no
//            exact object
//   666      no frame: zero edge vector or invalid direction (exact object's answer); a null edge,
//            triangle or direction argument (no message)
// The edge's `Direction`, while 0, receives the direction the comparison ends with, so that later
// comparisons around the same edge share the frame; an invalid direction is never stored there.
// *direction receives the axis used. Counted always, also without an exact object.
int32_t ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeInitEdge(
    ZYLR3DInitEdgeDataForPredicates* edge, const double* triangle1, const double* triangle2, int32_t orientation1,
    int32_t orientation2, uint32_t* direction) {
  ZYLFpEnvScope fp;
  // Counted on entry; without an exact object: 0; null arguments: 666.
  ++CallCount;
  if (RationalPredicates == nullptr) {
    return 0;
  }
  if (edge == nullptr || triangle1 == nullptr || triangle2 == nullptr || direction == nullptr) {
    return kZYLNullArgument;
  }
  auto askExact = [&]() {
    return RationalPredicates->CompareFaceAroundEdgeInitEdge(edge, triangle1, triangle2, orientation1, orientation2,
                                                             direction);
  };
  // Normals and edge vector from rounded double differences, as in the exact object.
  ZYLR3DIntervalVector n1;
  ZYLR3DIntervalVector n2;
  FaceNormal(triangle1, n1);
  FaceNormal(triangle2, n2);
  const ZYLR3DIntervalVector d = ZYLRoundedDifference<ZYLR3DIntervalVector>(edge->End, edge->Start);
  // The edge's own axis; the record is not written.
  if (edge->Direction != kZYLNoDirection) {
    *direction = edge->Direction;
    const int32_t result = CompareFaceAroundEdgeCore(*this, d, n1, n2, orientation1, orientation2, direction);
    if (IsUndecided666(result)) {
      return askExact();
    }
    return result;
  }
  // No axis yet: the caller's direction; the one the comparison ends with is stored in the record.
  int32_t result = CompareFaceAroundEdgeCore(*this, d, n1, n2, orientation1, orientation2, direction);
  if (IsUndecided666(result)) {
    result = askExact();
  }
  if (IsValidDirection(*direction)) {
    edge->Direction = *direction;
  }
  return result;
}
