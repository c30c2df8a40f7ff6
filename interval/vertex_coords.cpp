// Filter: the 3D point of a local vertex as an interval vector (GetInterval3DCoords) and its rounding
// to doubles (RoundToInitialCoordinatesType, operation 22). The filter writes its own rounding only
// when the enclosure is narrow against the size of the vertex's defining points; otherwise the exact
// object rounds, so that a nearly singular vertex decided with a wide interval is not placed far away.
#include "vertex/vertex_coords.h"

#include <cmath>

#include "arith/finite.h"
#include "arith/vertex_point.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"
#include "vertex/vertex_type.h"

namespace {

// Widest enclosure the filter rounds itself, relative to the largest absolute defining coordinate.
constexpr int kNarrowExponent = -40;

// True when every coordinate's enclosure is at most 2^-40 times the largest absolute coordinate of the
// points that define the vertex (as the barycentric computation reads them). A vertex-owned point is a
// point interval and always narrow.
bool IsNarrowEnclosure(ZYLR3DLocalVertexDataForPredicates* lv, const ZYLR3DIntervalVector& point) {
  double largest = 0.0;
  if (!ZYLIsVertexOwned(lv->VertexType)) {
    double points[27] = {};
    ZYLReadRecordPoints(lv, points, false);
    const int count = 3 * ZYLDefiningPointCount(lv->VertexType);
    for (int i = 0; i < count; ++i) {
      const double magnitude = std::fabs(points[i]);
      if (!(magnitude <= largest)) {
        largest = magnitude;
      }
    }
  }
  const double limit = std::ldexp(largest, kNarrowExponent);
  const ZYLCldInterval* coordinates[3] = {&point.x, &point.y, &point.z};
  for (const ZYLCldInterval* c : coordinates) {
    const double width = c->Upper() - c->Lower();
    if (!(std::isfinite(width) && width <= limit)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Checks the arguments, reads the own element's points, computes the block when missing, and forms the
// point from t (and s) once t is available. A point that is not finite answers 22, as an unavailable t
// does.
int32_t GetInterval3DCoords(ZYLR3DPredicates2FromIntervalCoordinates& filter, ZYLR3DLocalVertexDataForPredicates* lv,
                            ZYLR3DIntervalVector* out) {
  if (lv == nullptr || out == nullptr) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::GetInterval3DCoords : error !!!");
    return kZYLNullArgument;
  }
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  ZYLReadRecordPoints(lv, points, true);
  const double* a = points;
  const double* b = points + 3;
  const double* c = points + 6;
  const ZYLOwnElement own = ZYLOwnElementOf(lv->VertexType);
  if (own == ZYLOwnElement::kVertex) {
    const ZYLR3DIntervalVector point = ZYLPoint<ZYLR3DIntervalVector>(a);
    if (!ZYLFiniteBounds(point.x, point.y, point.z)) {
      return kZYLUndecided;
    }
    *out = point;
    return kZYLSuccess;
  }
  if (own == ZYLOwnElement::kNone) {
    return kZYLGeneralFailure;
  }
  ZYLR3DBarycentricBlock* block = nullptr;
  const int32_t computed = ObtainBarycentricData(filter, lv, &block);
  if (computed != kZYLSuccess) {
    return computed;
  }
  if (block == nullptr) {
    if (own == ZYLOwnElement::kTriangle) {
      filter.ErrorFlag = 1;
    }
    return kZYLGeneralFailure;
  }
  if (IsNotComputed(block->FirstInterval)) {
    return kZYLUndecided;
  }
  const ZYLCldInterval t = block->FirstInterval;
  const ZYLCldInterval one(1.0);
  ZYLR3DIntervalVector point;
  if (own == ZYLOwnElement::kEdge) {
    const ZYLCldInterval oneMinusT = one - t;
    point.x = ZYLEdgePointCoordinate(t, oneMinusT, a[0], b[0]);
    point.y = ZYLEdgePointCoordinate(t, oneMinusT, a[1], b[1]);
    point.z = ZYLEdgePointCoordinate(t, oneMinusT, a[2], b[2]);
  } else {
    const ZYLCldInterval s = block->SecondInterval;
    const ZYLCldInterval oneMinusT = one - t;
    const ZYLCldInterval rest = oneMinusT - s;
    point.x = ZYLTrianglePointCoordinate(t, s, rest, a[0], b[0], c[0]);
    point.y = ZYLTrianglePointCoordinate(t, s, rest, a[1], b[1], c[1]);
    point.z = ZYLTrianglePointCoordinate(t, s, rest, a[2], b[2], c[2]);
  }
  // A point that is not finite (non-finite input points, or products that overflow) is not available
  // in intervals.
  if (!ZYLFiniteBounds(point.x, point.y, point.z)) {
    return kZYLUndecided;
  }
  *out = point;
  return kZYLSuccess;
}

// Writes the vertex's point as three doubles: the filter's own rounding when its enclosure is narrow,
// else the exact object's; nothing without an exact object. Not counted.
void ZYLR3DPredicates2FromIntervalCoordinates::RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv,
                                                                             double* out) {
  ZYLFpEnvScope fp;
  if (RationalPredicates == nullptr) {
    return;
  }
  ZYLR3DIntervalVector point;
  const int32_t computed = GetInterval3DCoords(*this, lv, &point);
  if (computed == kZYLSuccess && out != nullptr && IsNarrowEnclosure(lv, point)) {
    out[0] = to_double(point.x);
    out[1] = to_double(point.y);
    out[2] = to_double(point.z);
    return;
  }
  RationalPredicates->RoundToInitialCoordinatesType(lv, out);
}
