// The reference exact object (see the header): operations 8 to 11, 15, 20, 22 and 24 computed on exact
// numbers (GMP rationals) step by step, as first built.
#include "support/reference_exact_vertices.h"

#include "arith/barycentric_formulas.h"
#include "arith/local_frame.h"
#include "arith/vertex_point.h"
#include "frame/codes.h"
#include "frame/constants.h"
#include "platform/exact_number.h"
#include "platform/fp_env.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/nested_record.h"

namespace reference {
namespace {

using Exact = ZYLCldFloatFieldExtension;
using LV = ZYLR3DLocalVertexDataForPredicates;
using Object = ZYLR3DPredicates2FromRationalCoordinates;

// The plane formulas on exact vectors.
Exact MixedProductOf(const ZYLR3DRationalVector& a, const ZYLR3DRationalVector& b, const ZYLR3DRationalVector& c) {
  // Computes (a x b) . c, so swapping two arguments flips the sign; callers must keep their order.
  ZYLR3DRationalVector t;
  CrossProduct(a, b, t);
  return DotProduct(t, c);
}

// Indexed by a record's type, each entry is the type its twin must have: a VE record pairs with an
// EV twin, EE with EE. The entries must follow the numbering of the types, and the index is valid
// only after the range check in ComputeBarycentricCoordinates.
constexpr int32_t kTwinTypes[8] = {VV, EV, VE, FV, VF, EE, FE, EF};

// Without a twin nothing is written, so a record of unknown type and no twin shows its failure
// only through the return code.
void WriteDispatchFailure(const LV* twin) {
  if (twin == nullptr) {
    return;
  }
  ZYLHRTOutput::GetOut()
      << "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinates : inconsistent vertex type ("
      << " mess "
      << " != " << twin->VertexType << " !!!"
      << "\n";
}

// Finds where the vertex lies on the edge as one quotient, taken on the first axis whose
// denominator is not zero. The value is stored on the EV record alone; the VE side gets no pair
// from here.
int32_t ComputeVEE(Object& exact, LV* evRecord) {
  if (evRecord == nullptr) {
    return kZYLGeneralFailure;
  }
  if (evRecord->VertexType != EV) {
    return 3;
  }
  // Without a callback the points stay zero, which reads as a zero length edge and ends in the
  // error branch below.
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (evRecord->GeometryCallback != nullptr) {
    evRecord->GeometryCallback(evRecord->SupportKeys, evRecord->VertexType, points, false);
  }
  const double* p0 = points;
  const double* p1 = points + 3;
  const double* v = points + 6;
  int k = -1;
  Exact denominator;
  for (int axis = 0; axis < 3; ++axis) {
    denominator = ZYLEdgeParameterDenominator<Exact>(p0, p1, axis);
    if (denominator.Sign() != 0) {
      k = axis;
      break;
    }
  }
  Exact t;
  if (k >= 0) {
    const Exact numerator = ZYLEdgeParameterNumerator<Exact>(p1, v, k);
    t = numerator / denominator;
  }
  // The test on k comes first because t has not been assigned when no axis was found. This branch
  // sets ErrorFlag yet returns success without storing a pair, which is why callers look for the
  // pair again after a successful computation.
  if (k < 0 || t.IsUndefined()) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesVEE  : Error: zero length edge !!! ");
    exact.ErrorFlag = 1;
    return kZYLSuccess;
  }
  // The pair is requested only once the value is known to be usable, so a degenerate edge makes no
  // allocator call. Allocator calls are part of what the tests compare, so this order matters.
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(exact, evRecord);
  if (pair == nullptr) {
    return 12;
  }
  pair[0] = t;
  return kZYLSuccess;
}

// Gets the vertex's two weights in the triangle by dividing E and F by the normal N on one axis
// where N is not zero. With N = (0, 0, 4), E = (0, 0, 1) and F = (0, 0, 2) the weights are t = 1/4
// and s = 1/2, leaving 1/4 for the third corner. As with an edge, only the FV record receives
// them.
int32_t ComputeVF(Object& exact, LV* fv) {
  if (fv == nullptr) {
    return kZYLGeneralFailure;
  }
  if (fv->VertexType != FV) {
    return 3;
  }
  double g[12] = {};
  if (fv->GeometryCallback != nullptr) {
    fv->GeometryCallback(fv->SupportKeys, fv->VertexType, g, false);
  }
  ZYLVFBarycentricTerms<ZYLR3DRationalVector> terms;
  VFBarycentricTerms(g, g + 3, g + 6, g + 9, terms);
  const std::optional<uint32_t> axis = ZYLFirstNonZeroAxis(terms.N);
  Exact t;
  Exact s;
  if (axis) {
    const uint32_t k = *axis;
    const Exact& nk = ZYLAxisCoordinate(terms.N, k);
    t = ZYLAxisCoordinate(terms.E, k) / nk;
    s = ZYLAxisCoordinate(terms.F, k) / nk;
  }
  // With no axis, t and s hold no result and must not be stored. As in ComputeVEE, the error is
  // reported through the message and ErrorFlag while the return code is success and no pair is
  // made.
  if (!axis || t.IsUndefined() || s.IsUndefined()) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesVF  : Error: zero area triangle !!! ");
    exact.ErrorFlag = 1;
    return kZYLSuccess;
  }
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(exact, fv);
  if (pair == nullptr) {
    return 12;
  }
  pair[0] = t;
  pair[1] = s;
  return kZYLSuccess;
}

// Solves the crossing of two edges for one record or for both at once. The geometry is read from
// the main record only, so lambda belongs to its edge and mu to the partner's. If only second is
// given it becomes the main record and receives lambda.
int32_t ComputeEE(Object& exact, LV* first, LV* second) {
  LV* main = first != nullptr ? first : second;
  LV* partner = first != nullptr ? second : nullptr;
  if (main == nullptr) {
    return kZYLGeneralFailure;
  }
  if (main->VertexType != EE) {
    return 2;
  }
  if (partner != nullptr && partner->VertexType != EE) {
    return 3;
  }
  double g[12] = {};
  if (main->GeometryCallback != nullptr) {
    main->GeometryCallback(main->SupportKeys, main->VertexType, g, false);
  }
  ZYLEEBarycentricTerms<ZYLR3DRationalVector> terms;
  EEBarycentricTerms(g, g + 3, g + 6, g + 9, terms);
  const std::optional<uint32_t> axis = ZYLFirstNonZeroAxis(terms.N);
  Exact lambda;
  Exact mu;
  if (axis) {
    const uint32_t k = *axis;
    const Exact& nk = ZYLAxisCoordinate(terms.N, k);
    lambda = ZYLAxisCoordinate(terms.E, k) / nk;
    mu = ZYLAxisCoordinate(terms.F, k) / nk;
  }
  // An undefined mu matters only when a partner will store it. Unlike ComputeVEE and ComputeVF,
  // this failure also has its own return code, so callers stop without looking for a pair.
  if (!axis || lambda.IsUndefined() || (partner != nullptr && mu.IsUndefined())) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEE  : Error: colinear or zero lenghth "
        "edges !!! ");
    exact.ErrorFlag = 1;
    return kZYLDegenerateIntersection;
  }
  // The main pair is created and filled before the partner's. If the partner's pair cannot be had,
  // code 13 is returned and the main record keeps its new value.
  ZYLCldExactQuotient* mainPair = GetOrCreateRationalPair(exact, main);
  if (mainPair == nullptr) {
    return 12;
  }
  mainPair[0] = lambda;
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLCldExactQuotient* partnerPair = GetOrCreateRationalPair(exact, partner);
  if (partnerPair == nullptr) {
    return 13;
  }
  partnerPair[0] = mu;
  return kZYLSuccess;
}

// Carries the results of one edge and triangle crossing: Lambda is the place on the edge, Alpha
// and Beta the weights in the triangle. Only the values asked for are computed; the others keep
// their default and must not be stored.
struct EFValues {
  Exact Lambda;
  Exact Alpha;
  Exact Beta;
};

// An EF record uses slot 0 only, and its slot 1 is left as it was; an FE record uses both slots.
void StoreEFValues(ZYLCldExactQuotient* pair, int32_t vertexType, const EFValues& values) {
  if (vertexType == EF) {
    pair[0] = values.Lambda;
    return;
  }
  pair[0] = values.Alpha;
  pair[1] = values.Beta;
}

// Solves an edge against a triangle for the EF record, the FE record or both. The EF record is the
// main one whenever it is present, so a partner can only be an FE record.
int32_t ComputeEF(Object& exact, LV* ef, LV* fe) {
  if (ef != nullptr && ef->VertexType != EF) {
    return 2;
  }
  if (fe != nullptr && fe->VertexType != FE) {
    return 3;
  }
  LV* main = ef != nullptr ? ef : fe;
  LV* partner = ef != nullptr ? fe : nullptr;
  if (main == nullptr) {
    return kZYLGeneralFailure;
  }
  double g[15] = {};
  if (main->GeometryCallback != nullptr) {
    main->GeometryCallback(main->SupportKeys, main->VertexType, g, false);
  }
  const bool edgeFirst = main->VertexType == EF;
  // The callback's point order depends on the main record's type. For EF the edge fills g[0..5]
  // and the triangle g[6..14]; for FE the triangle fills g[0..8] and the edge g[9..14].
  const double* e0 = edgeFirst ? g : g + 9;
  const double* e1 = e0 + 3;
  const double* t0 = edgeFirst ? g + 6 : g;
  const double* t1 = t0 + 3;
  const double* t2 = t0 + 6;
  ZYLEFBarycentricTerms<Exact> terms;
  EFBarycentricTerms(e0, e1, t0, t1, t2, terms);
  const bool degenerate = terms.D.Sign() == 0;
  const bool wantsLambda = main->VertexType == EF;
  // A lone EF record needs no triangle weights, and a lone FE record no edge parameter. Skipping
  // those divisions also keeps a value nobody stores from causing an error.
  const bool wantsAlphaBeta = main->VertexType == FE || partner != nullptr;
  EFValues values;
  bool undefined = false;
  if (!degenerate && wantsLambda) {
    values.Lambda = terms.L / terms.D;
    undefined = undefined || values.Lambda.IsUndefined();
  }
  if (!degenerate && wantsAlphaBeta) {
    values.Alpha = terms.A / terms.D;
    values.Beta = terms.B / terms.D;
    undefined = undefined || values.Alpha.IsUndefined() || values.Beta.IsUndefined();
  }
  // A zero D means no single crossing point, and no division is done in that case. Both causes
  // leave the records without new pairs.
  if (degenerate || undefined) {
    ZYLWriteDiagnostic(
        "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEF  : Error: coplanar or degenerate "
        "edges and triangles !!! ");
    exact.ErrorFlag = 1;
    return kZYLDegenerateIntersection;
  }
  ZYLCldExactQuotient* mainPair = GetOrCreateRationalPair(exact, main);
  if (mainPair == nullptr) {
    return 12;
  }
  StoreEFValues(mainPair, main->VertexType, values);
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLCldExactQuotient* partnerPair = GetOrCreateRationalPair(exact, partner);
  if (partnerPair == nullptr) {
    return 13;
  }
  StoreEFValues(partnerPair, partner->VertexType, values);
  return kZYLSuccess;
}

// Null covers both a record with no data block and a block with no exact pair yet.
const ZYLCldExactQuotient* PairOf(const LV* lv) {
  return lv->BarycentricData != nullptr ? lv->BarycentricData->RationalPair : nullptr;
}

// Returns the stored pair, computing it first if it is missing. Success does not promise a pair: a
// zero length edge reports success without one, and for a VE or VF record the values go to the
// twin. Callers must therefore test the pointer as well as the code.
int32_t ObtainPair(Object& exact, LV* lv, const ZYLCldExactQuotient** pair) {
  if (PairOf(lv) == nullptr) {
    const int32_t computed = ComputeBarycentricCoordinates(exact, lv, nullptr);
    if (computed != kZYLSuccess) {
      return computed;
    }
  }
  *pair = PairOf(lv);
  return kZYLSuccess;
}

// Gives the record's two local coordinates in the triangle. Corner positions are answered from
// constants and need no pair; others go through the barycentric values, which Position maps to u
// and v. Each failure becomes the same general failure code, whatever the computation returned.
int32_t GetLocalCoords(Object& exact, LV* lv, Exact* u, Exact* v) {
  if (lv == nullptr) {
    return kZYLGeneralFailure;
  }
  if (ZYLCornerLocalCoords(lv->Position, kZYLExactZero, kZYLExactOne, u, v)) {
    return kZYLSuccess;
  }
  const ZYLCldExactQuotient* pair = PairOf(lv);
  if (pair == nullptr) {
    const int32_t computed = ComputeBarycentricCoordinates(exact, lv, nullptr);
    if (computed != kZYLSuccess) {
      return kZYLGeneralFailure;
    }
    // The pair is fetched again because the computation can succeed without giving this record
    // one.
    pair = PairOf(lv);
    if (pair == nullptr) {
      exact.ErrorFlag = 1;
      return kZYLGeneralFailure;
    }
  }
  const Exact t = pair[0].Exact();
  const Exact s = pair[1].Exact();
  if (ZYLLocalCoordsFromBarycentric(lv->Position, t, s, kZYLExactZero, kZYLExactOne, u, v)) {
    return kZYLSuccess;
  }
  return kZYLGeneralFailure;
}

// The first element of the type decides how a 3D point is built: a vertex is copied from input, an
// edge needs one parameter, a triangle two weights. TTT and CoplanarIE count as triangle owned
// because they store two weights.
bool IsVertexOwned(int32_t type) { return type == VV || type == VE || type == VF; }
bool IsEdgeOwned(int32_t type) { return type == EV || type == EE || type == EF; }
bool IsTriangleOwned(int32_t type) { return type == FV || type == FE || type == TTT || type == CoplanarIE; }

bool IsUndefined(const ZYLR3DRationalVector& v) { return v.x.IsUndefined() || v.y.IsUndefined() || v.z.IsUndefined(); }

// Builds the exact 3D point from the record's own element. The callback is called with true here,
// and at most three points are read, whereas the computing functions pass false and read the
// points of the whole intersection.
int32_t Get3DCoords(Object& exact, LV* lv, ZYLR3DRationalVector* out) {
  if (lv == nullptr || out == nullptr) {
    return kZYLNullArgument;
  }
  double points[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (lv->GeometryCallback != nullptr) {
    lv->GeometryCallback(lv->SupportKeys, lv->VertexType, points, true);
  }
  const double* a = points;
  const double* b = points + 3;
  const double* c = points + 6;
  const int32_t type = lv->VertexType;
  ZYLR3DRationalVector point;
  if (IsVertexOwned(type)) {
    point = ZYLPoint<ZYLR3DRationalVector>(a);
  } else if (IsEdgeOwned(type) || IsTriangleOwned(type)) {
    if (PairOf(lv) == nullptr) {
      if (ComputeBarycentricCoordinates(exact, lv, nullptr) != kZYLSuccess) {
        return kZYLGeneralFailure;
      }
    }
    if (PairOf(lv) == nullptr) {
      exact.ErrorFlag = 1;
      return kZYLGeneralFailure;
    }
    const Exact t = PairOf(lv)[0].Exact();
    const Exact oneMinusT = kZYLExactOne - t;
    if (IsEdgeOwned(type)) {
      point.x = ZYLEdgePointCoordinate(t, oneMinusT, a[0], b[0]);
      point.y = ZYLEdgePointCoordinate(t, oneMinusT, a[1], b[1]);
      point.z = ZYLEdgePointCoordinate(t, oneMinusT, a[2], b[2]);
    } else {
      const Exact s = PairOf(lv)[1].Exact();
      // The weights sum to one by construction: t = 1/2 and s = 1/4 leave 1/4 for the third
      // corner.
      const Exact rest = oneMinusT - s;
      point.x = ZYLTrianglePointCoordinate(t, s, rest, a[0], b[0], c[0]);
      point.y = ZYLTrianglePointCoordinate(t, s, rest, a[1], b[1], c[1]);
      point.z = ZYLTrianglePointCoordinate(t, s, rest, a[2], b[2], c[2]);
    }
  } else {
    return kZYLGeneralFailure;
  }
  // Checked before the copy, so a failed call leaves the caller's point unchanged.
  if (IsUndefined(point)) {
    exact.ErrorFlag = 1;
    return kZYLGeneralFailure;
  }
  *out = point;
  return kZYLSuccess;
}

}  // namespace

// Chooses the computation from the record's type. When first is given, an explicit second replaces
// its stored Twin; when only second is given, no twin is looked up, so a VE or VF record passed
// that way fails for want of the record that stores the values.
int32_t ComputeBarycentricCoordinates(Object& exact, LV* first, LV* second) {
  ZYLFpEnvScope fp;
  LV* record = nullptr;
  LV* twin = nullptr;
  if (first != nullptr) {
    record = first;
    twin = second != nullptr ? second : first->Twin;
  } else if (second != nullptr) {
    record = second;
  } else {
    return kZYLNullArgument;
  }
  const int32_t type = record->VertexType;
  // These two types are handled before the range check because they lie outside the twin table,
  // and their computations ignore any twin.
  if (type == TTT) {
    return ComputeCoordinateForTTTVertex(exact, record);
  }
  if (type == CoplanarIE) {
    return ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(exact, record);
  }
  if (type < VV || type > FE) {
    WriteDispatchFailure(twin);
    return kZYLGeneralFailure;
  }
  if (twin != nullptr && twin->VertexType != kTwinTypes[type]) {
    WriteDispatchFailure(twin);
    return kZYLGeneralFailure;
  }
  switch (type) {
    case VV:
      // A vertex on a vertex has no parameter to compute; the pair is only made to exist, so later
      // lookups find one.
      GetOrCreateRationalPair(exact, record);
      return kZYLSuccess;
    case VE:
      return ComputeVEE(exact, twin);
    case EV:
      return ComputeVEE(exact, record);
    case VF:
      return ComputeVF(exact, twin);
    case FV:
      return ComputeVF(exact, record);
    case EE:
      return ComputeEE(exact, record, twin);
    case EF:
      return ComputeEF(exact, record, twin);
    default:  // FE
      // ComputeEF expects the EF record first, so the arguments are swapped here. With a twin
      // present the geometry is thus read from the EF side and both records are filled.
      return ComputeEF(exact, twin, record);
  }
}

// Finds the common point of three triangles as weights in the first one. Writing the point as p[2]
// + lambda * e0 + mu * e1 and putting it into the planes of the other two gives two linear
// equations, a[j] * lambda + b[j] * mu = c[j], solved by Cramer's rule.
int32_t ComputeCoordinateForTTTVertex(Object& exact, LV* lv) {
  ZYLFpEnvScope fp;
  if (lv == nullptr) {
    return 1;
  }
  if (lv->VertexType != TTT) {
    return 2;
  }
  double points[27] = {};
  if (lv->GeometryCallback != nullptr) {
    lv->GeometryCallback(lv->SupportKeys, TTT, points, false);
  }
  ZYLR3DRationalVector p[9];
  for (int i = 0; i < 9; ++i) {
    p[i] = ZYLPoint<ZYLR3DRationalVector>(points + 3 * i);
  }
  const ZYLR3DRationalVector e0 = ZYLDifference(&p[0], &p[2]);
  const ZYLR3DRationalVector e1 = ZYLDifference(&p[1], &p[2]);
  Exact a[2];
  Exact b[2];
  Exact c[2];
  for (int j = 0; j < 2; ++j) {
    const ZYLR3DRationalVector& q0 = p[3 + 3 * j];
    const ZYLR3DRationalVector u = ZYLDifference(&p[2], &q0);
    const ZYLR3DRationalVector s = ZYLDifference(&p[3 + 3 * j + 1], &q0);
    const ZYLR3DRationalVector t = ZYLDifference(&p[3 + 3 * j + 2], &q0);
    a[j] = MixedProductOf(e0, s, t);
    b[j] = MixedProductOf(e1, s, t);
    // u runs from the plane's point to p[2], so moving its constant term to the right side of the
    // equation needs this minus sign.
    c[j] = -MixedProductOf(u, s, t);
  }
  // With a = (1, 0), b = (0, 2) and c = (1/4, 1), det is 2, lambda is (1/2 - 0) / 2 = 1/4 and mu
  // is (1 - 0) / 2 = 1/2.
  const Exact det = a[0] * b[1] - a[1] * b[0];
  const Exact lambdaNumerator = c[0] * b[1] - c[1] * b[0];
  const Exact muNumerator = a[0] * c[1] + (-c[0]) * a[1];
  // A zero determinant means the three planes do not meet in exactly one point. It must be caught
  // before the divisions and before a pair is requested.
  if (compare(det, kZYLExactZero) == 0) {
    ZYLWriteDiagnostic(
        " ZYLR3DPredicates2FromRationalCoordinates::ComputeCoordinateForTTTVertex : intersection is not a point !!!");
    exact.ErrorFlag = 1;
    return kZYLPlanesDoNotMeet;
  }
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(exact, lv);
  if (pair == nullptr) {
    return 12;
  }
  pair[0] = lambdaNumerator / det;
  pair[1] = muNumerator / det;
  return kZYLSuccess;
}

// Computes the weights of both edge ends in the triangle, then blends them with the edge parameter
// held by the nested record. Points 0 to 2 are the triangle, points 3 and 4 the ends of the edge.
int32_t ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(Object& exact, LV* lv) {
  ZYLFpEnvScope fp;
  if (lv == nullptr) {
    return 1;
  }
  if (lv->VertexType != CoplanarIE) {
    return 2;
  }
  LV* nested = ZYLNestedRecord(lv);
  if (nested == nullptr) {
    return 3;
  }
  double points[15] = {};
  if (lv->GeometryCallback != nullptr) {
    lv->GeometryCallback(lv->SupportKeys, lv->VertexType, points, false);
  }
  ZYLR3DRationalVector p[5];
  for (int i = 0; i < 5; ++i) {
    p[i] = ZYLPoint<ZYLR3DRationalVector>(points + 3 * i);
  }
  Exact alpha[2];
  Exact beta[2];
  for (int end = 0; end < 2; ++end) {
    const ZYLR3DRationalVector e1 = ZYLDifference(&p[0], &p[2]);
    const ZYLR3DRationalVector e2 = ZYLDifference(&p[1], &p[2]);
    ZYLR3DRationalVector normal;
    CrossProduct(e1, e2, normal);
    const ZYLR3DRationalVector w = ZYLDifference(&p[3 + end], &p[2]);
    ZYLR3DRationalVector c1;
    ZYLR3DRationalVector c2;
    // If w = alpha * e1 + beta * e2, then w x e2 = alpha * normal and e1 x w = beta * normal. One
    // axis with a non-zero normal is therefore enough to read off both weights.
    CrossProduct(w, e2, c1);
    CrossProduct(e1, w, c2);
    // Axes are numbered from 1, which leaves 0 free to mean that the normal is zero.
    uint32_t axis = 0;
    if (compare(normal.x, kZYLExactZero) != 0) {
      axis = 1;
    } else if (compare(normal.y, kZYLExactZero) != 0) {
      axis = 2;
    } else if (compare(normal.z, kZYLExactZero) != 0) {
      axis = 3;
    }
    if (axis == 0) {
      ZYLWriteDiagnostic(
          "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge  "
          ": Error: zero area triangle !!! ");
      exact.ErrorFlag = 1;
      return 1;
    }
    const Exact& normalK = ZYLAxisCoordinate(normal, axis);
    alpha[end] = ZYLAxisCoordinate(c1, axis) / normalK;
    beta[end] = ZYLAxisCoordinate(c2, axis) / normalK;
  }
  const ZYLCldExactQuotient* nestedPair = PairOf(nested);
  if (nestedPair == nullptr) {
    // The nested record is computed only after the triangle has proved usable. Code 10 means its
    // computation failed, 11 that it succeeded but left no pair.
    if (ComputeBarycentricCoordinates(exact, nested, nullptr) != kZYLSuccess) {
      return 10;
    }
    nestedPair = PairOf(nested);
    if (nestedPair == nullptr) {
      exact.ErrorFlag = 1;
      return 11;
    }
  }
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(exact, lv);
  if (pair == nullptr) {
    return 12;
  }
  const Exact lambda = nestedPair[0].Exact();
  const Exact oneMinusLambda = kZYLExactOne - lambda;
  // Lambda weighs the first end: with alpha = 1/2 and 1/4 and lambda = 1/3, t is 1/6 + 1/6 = 1/3.
  const Exact t = lambda * alpha[0] + oneMinusLambda * alpha[1];
  const Exact s = lambda * beta[0] + oneMinusLambda * beta[1];
  // The pair already exists at this point, so an undefined result leaves it allocated but without
  // these values.
  if (t.IsUndefined() || s.IsUndefined()) {
    exact.ErrorFlag = 1;
    return 1;
  }
  pair[0] = t;
  pair[1] = s;
  return kZYLSuccess;
}

// Orders two records by the parameter in slot 0, so 1/3 against 1/2 gives -1. CallCount rises even
// for null arguments. Codes 10 and 11 concern a, 12 and 13 concern b; the first of each pair is a
// failed computation, the second a missing pair.
int32_t CompareLVOnEdge(Object& exact, LV* a, LV* b) {
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (a == nullptr || b == nullptr) {
    return kZYLNullArgument;
  }
  const ZYLCldExactQuotient* pairA = nullptr;
  if (ObtainPair(exact, a, &pairA) != kZYLSuccess) {
    return 10;
  }
  if (pairA == nullptr) {
    exact.ErrorFlag = 1;
    return 11;
  }
  const ZYLCldExactQuotient* pairB = nullptr;
  if (ObtainPair(exact, b, &pairB) != kZYLSuccess) {
    return 12;
  }
  if (pairB == nullptr) {
    exact.ErrorFlag = 1;
    return 13;
  }
  return compare(pairA[0].Exact(), pairB[0].Exact());
}

// Orders p and q along the direction from a to b. The ends may be corners, but p and q are read
// straight from their pairs, whose slots must hold the triangle's two weights. Codes 10 and 11 can
// come from the ends as well as from p.
int32_t CompareLVAlongLEonIT(Object& exact, LV* a, LV* b, LV* p, LV* q) {
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (a == nullptr || b == nullptr || p == nullptr || q == nullptr) {
    return kZYLNullArgument;
  }
  Exact uA;
  Exact vA;
  if (GetLocalCoords(exact, a, &uA, &vA) != kZYLSuccess) {
    return 10;
  }
  Exact uB;
  Exact vB;
  if (GetLocalCoords(exact, b, &uB, &vB) != kZYLSuccess) {
    return 11;
  }
  const ZYLCldExactQuotient* pairP = nullptr;
  if (ObtainPair(exact, p, &pairP) != kZYLSuccess) {
    return 10;
  }
  if (pairP == nullptr) {
    exact.ErrorFlag = 1;
    return 11;
  }
  const ZYLCldExactQuotient* pairQ = nullptr;
  if (ObtainPair(exact, q, &pairQ) != kZYLSuccess) {
    return 12;
  }
  if (pairQ == nullptr) {
    exact.ErrorFlag = 1;
    return 13;
  }
  const int edgeU = compare(uA, uB);
  if (edgeU != 0) {
    // The minus sign turns the two comparisons into an order along the edge. With uA = 0, uB = 1,
    // p at 1/4 and q at 1/2, both comparisons give -1, and the result -1 puts p first.
    return -(edgeU * compare(pairP[0].Exact(), pairQ[0].Exact()));
  }
  // Reached only when u is constant along the edge and so cannot separate p from q.
  const int edgeV = compare(vA, vB);
  if (edgeV != 0) {
    return -(edgeV * compare(pairP[1].Exact(), pairQ[1].Exact()));
  }
  ZYLWriteDiagnostic(
      "ZYLR3DPredicates2FromRationalCoordinates::CompareLVAlongLEonIT : Degenerate Edge, should not happen !!!");
  exact.ErrorFlag = 1;
  return 666;
}

// Tells whether two records are the same point, given that the caller has ensured they share a
// support; only a's type is examined. Both pairs are obtained first, even for types that do not
// compare them, so a failure there answers false.
bool IsLVEqualOnSameSupport(Object& exact, LV* a, LV* b) {
  ZYLFpEnvScope fp;
  ++exact.CallCount;
  if (a == nullptr || b == nullptr) {
    exact.ErrorFlag = 1;
    return false;
  }
  const ZYLCldExactQuotient* pairA = nullptr;
  if (ObtainPair(exact, a, &pairA) != kZYLSuccess) {
    return false;
  }
  if (pairA == nullptr) {
    exact.ErrorFlag = 1;
    return false;
  }
  const ZYLCldExactQuotient* pairB = nullptr;
  if (ObtainPair(exact, b, &pairB) != kZYLSuccess) {
    return false;
  }
  if (pairB == nullptr) {
    exact.ErrorFlag = 1;
    return false;
  }
  switch (a->VertexType) {
    case VV:
    case VE:
    case VF:
      return true;
    case EV:
    case EE:
    case EF:
      // An edge point is fixed by one parameter, so slot 1 is not compared.
      return compare(pairA[0].Exact(), pairB[0].Exact()) == 0;
    case FV:
    case FE:
    case TTT:
    case CoplanarIE:
      if (compare(pairA[1].Exact(), pairB[1].Exact()) != 0) {
        return false;
      }
      return compare(pairA[0].Exact(), pairB[0].Exact()) == 0;
    default:
      return true;
  }
}

// Rounding happens once per coordinate, after the exact point is complete. On failure a message is
// written and out keeps its old content; a null out is caught before any computation starts.
void RoundToInitialCoordinatesType(Object& exact, LV* lv, double* out) {
  ZYLFpEnvScope fp;
  ZYLR3DRationalVector point;
  if (out == nullptr || Get3DCoords(exact, lv, &point) != kZYLSuccess) {
    ZYLWriteDiagnostic(
        " ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType : error in computing 3D rational "
        "coordinates !!!");
    return;
  }
  out[0] = to_double(point.x);
  out[1] = to_double(point.y);
  out[2] = to_double(point.z);
}

// Writes the two local coordinates as doubles. The useExact flag does not change the answer, which
// is computed exactly either way. A failure is silent and leaves out unchanged, so the caller
// cannot tell from the call itself.
void GetApproximateLocalCoordinates(Object& exact, LV* lv, double* out, bool useExact) {
  ZYLFpEnvScope fp;
  (void)useExact;
  if (out == nullptr) {
    return;
  }
  Exact u;
  Exact v;
  if (GetLocalCoords(exact, lv, &u, &v) != kZYLSuccess) {
    return;
  }
  out[0] = to_double(u);
  out[1] = to_double(v);
}

}  // namespace reference
