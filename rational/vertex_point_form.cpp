// The 3D point of a local vertex in homogeneous form (rational/vertex_point_form.h): the fixed-width
// formation first for an edge- or triangle-owned vertex, else integers of any size.
#include "rational/vertex_point_form.h"

#include "frame/codes.h"
#include "frame/rational_predicates.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"

int32_t ZYLObtainVertexPointData(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                 ZYLR3DLocalVertexDataForPredicates* lv, double* points,
                                 const ZYLCldExactQuotient** pair) {
  ZYLReadRecordPoints(lv, points, true);
  const ZYLOwnElement own = ZYLOwnElementOf(lv->VertexType);
  *pair = nullptr;
  if (own == ZYLOwnElement::kVertex) {
    return kZYLSuccess;
  }
  if (own == ZYLOwnElement::kNone) {
    return kZYLGeneralFailure;
  }
  *pair = ObtainExactPairOrFlag(exact, lv);
  return *pair != nullptr ? kZYLSuccess : kZYLGeneralFailure;
}

// Arguments; the own element's points and the exact pair, computed when missing; the point.
int32_t GetRationalHomogeneous3DCoords(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                       ZYLR3DLocalVertexDataForPredicates* lv, ZYLHomogeneousPoint* out) {
  if (lv == nullptr || out == nullptr) {
    return kZYLNullArgument;
  }
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  const ZYLCldExactQuotient* pair = nullptr;
  if (ZYLObtainVertexPointData(exact, lv, points, &pair) != kZYLSuccess) {
    return kZYLGeneralFailure;
  }
  ZYLFixedHomogeneousPoint<4> fixed;
  if (pair != nullptr && ZYLFixedHomogeneousPointOf(lv->VertexType, points, pair, &fixed)) {
    out->scale = fixed.scale;
    out->denominator.Assign(pair[0].DenominatorSpan());
    ZYLExactWideInteger* coordinates[3] = {&out->x, &out->y, &out->z};
    for (int k = 0; k < 3; ++k) {
      uint64_t magnitude[5];
      coordinates[k]->Assign(ZYLMagnitudeSpan(fixed.coordinates[k], magnitude));
    }
    return kZYLSuccess;
  }
  ZYLHomogeneousPointOf(lv->VertexType, points, pair, out);
  if (out->IsUndefined()) {
    exact.ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  return kZYLSuccess;
}

// q - p = (Xq Wp 2^(sq - m) - Xp Wq 2^(sp - m)) 2^m / (Wp Wq) with m the smaller power: the bracket.
void ZYLHomogeneousDifference(const ZYLHomogeneousPoint& p, const ZYLHomogeneousPoint& q, ZYLExactWideVector& d) {
  const int32_t low = p.scale < q.scale ? p.scale : q.scale;
  const ZYLExactWideInteger* qc[3] = {&q.x, &q.y, &q.z};
  const ZYLExactWideInteger* pc[3] = {&p.x, &p.y, &p.z};
  ZYLExactWideInteger* dc[3] = {&d.x, &d.y, &d.z};
  for (int k = 0; k < 3; ++k) {
    ZYLExactWideInteger left = *qc[k] * p.denominator;
    ZYLExactWideInteger right = *pc[k] * q.denominator;
    left.ShiftLeft(static_cast<int64_t>(q.scale) - low);
    right.ShiftLeft(static_cast<int64_t>(p.scale) - low);
    *dc[k] = left - right;
  }
}
