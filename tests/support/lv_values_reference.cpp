/*
 * Computes the expected barycentric values of local vertices in exact rational arithmetic, then
 * places them in a triangle's local frame. The value functions first reject non-finite input,
 * convert the doubles to rationals without rounding, and solve a small linear system by cross or
 * dot products. Where a cross product or difference must be divided axis by axis, AlongAxes
 * compares the axes and reports a disagreement as projection dependent. CoplanarEdgeValues builds
 * on FVValues and an already computed nested value. LocalCoordinates then maps block values to (u,
 * v), which PositionIsTruthful can test against the claimed position.
 */
#include "support/lv_values_reference.h"

#include <cmath>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

namespace {

struct V3 {
  mpq_class x, y, z;
  const mpq_class& operator[](int k) const { return k == 0 ? x : (k == 1 ? y : z); }
};

// Must pass before P is called on the same points: a GMP rational cannot represent infinity or
// NaN.
bool Finite(const double* p, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(p[i])) {
      return false;
    }
  }
  return true;
}

// Every finite double is a binary fraction, so the conversion is exact, and the sign and equality
// tests below need no tolerance.
V3 P(const double* p) { return {mpq_class(p[0]), mpq_class(p[1]), mpq_class(p[2])}; }
V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
mpq_class Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The second value stays 0 and count tells callers not to use it as a result.
RefValues Known(const mpq_class& a) {
  RefValues r;
  r.status = RefStatus::kKnown;
  r.count = 1;
  r.value[0] = a;
  return r;
}

RefValues Known(const mpq_class& a, const mpq_class& b) {
  RefValues r = Known(a);
  r.count = 2;
  r.value[1] = b;
  return r;
}

RefValues None() { return RefValues{}; }

RefValues Dependent() {
  RefValues r;
  r.status = RefStatus::kProjectionDependent;
  return r;
}

// Values along every axis k where den_k is not zero, from numerators num_i[k] / den[k]: known when all
// axes agree; else the value of the first such axis when `alsoFirst` says both objects take it.
RefValues AlongAxes(const V3& den, const V3* num, int count) {
  bool any = false;
  RefValues first;
  for (int k = 0; k < 3; ++k) {
    // A zero denominator says nothing about the value on this axis, so the axis is left out, even
    // when its numerator is not zero.
    if (sgn(den[k]) == 0) {
      continue;
    }
    RefValues here = count == 1 ? Known(num[0][k] / den[k]) : Known(num[0][k] / den[k], num[1][k] / den[k]);
    if (!any) {
      first = here;
      any = true;
      continue;
    }
    for (int i = 0; i < count; ++i) {
      if (here.value[i] != first.value[i]) {
        return Dependent();
      }
    }
  }
  // No usable axis means the whole denominator vector is zero: an edge without length, a triangle
  // without area, or parallel edges, depending on the caller.
  return any ? first : None();
}

}  // namespace

RefValues EVValues(const double* points) {
  // A non-finite coordinate on an axis that neither object reads leaves values that may differ.
  if (!Finite(points, 9)) {
    return Dependent();
  }
  const V3 p0 = P(points);
  const V3 p1 = P(points + 3);
  const V3 v = P(points + 6);
  const V3 d = Sub(p1, p0);
  const V3 n = Sub(p1, v);
  // From V = t P0 + (1 - t) P1 follows P1 - V = t (P1 - P0), so each axis gives t as n / d. With
  // P0 = (0,0,0), P1 = (4,0,0) and V = (1,0,0), t = 3/4.
  RefValues r = AlongAxes(d, &n, 1);
  if (r.status != RefStatus::kProjectionDependent) {
    return r;
  }
  // Off the edge's line: the filter takes the axis of the largest extent of the rounded differences
  // (the earlier one on a tie), the exact object the first axis with an extent; the same axis gives the
  // same value.
  int filterAxis = 0;
  // The extents are taken in doubles on purpose, to follow the filter's rounded choice. For P0 =
  // (0,0,0), P1 = (2,4,0), V = (1,1,0) the axes give 1/2 and 3/4; the filter picks y and the exact
  // object x, so the result stays dependent. With P1 = (4,2,0) both pick x and 3/4 is known.
  double best = std::fabs(points[3] - points[0]);
  for (int k = 1; k < 3; ++k) {
    const double extent = std::fabs(points[3 + k] - points[k]);
    if (extent > best) {
      filterAxis = k;
      best = extent;
    }
  }
  int exactAxis = 0;
  // Ends within the three axes, because a dependent result needs at least two axes with a non-zero
  // extent.
  while (sgn(d[exactAxis]) == 0) {
    ++exactAxis;
  }
  return filterAxis == exactAxis ? Known(n[exactAxis] / d[exactAxis]) : r;
}

RefValues FVValues(const double* points) {
  if (!Finite(points, 12)) {
    return Dependent();
  }
  const V3 a = P(points);
  const V3 b = P(points + 3);
  const V3 c = P(points + 6);
  const V3 q = P(points + 9);
  const V3 e1 = Sub(a, c);
  const V3 e2 = Sub(b, c);
  const V3 w = Sub(q, c);
  // With w = t e1 + s e2, crossing with e2 removes s and crossing e1 with w removes t, which
  // leaves multiples of e1 x e2. For A = (1,0,0), B = (0,1,0), C = (0,0,0) and P = (0.25,0.5,0),
  // the z axis gives t = 1/4 and s = 1/2. Moving P along z changes nothing here, as z is the only
  // axis read.
  const V3 num[2] = {Cross(w, e2), Cross(e1, w)};
  return AlongAxes(Cross(e1, e2), num, 2);
}

RefValues EEValues(const double* points, bool partner) {
  if (!Finite(points, 12)) {
    return Dependent();
  }
  const V3 p0 = P(points);
  const V3 p1 = P(points + 3);
  const V3 q0 = P(points + 6);
  const V3 q1 = P(points + 9);
  // l u - m v = w with u = P0 - P1, v = Q0 - Q1, w = Q1 - P1.
  const V3 u = Sub(p0, p1);
  const V3 v = Sub(q0, q1);
  const V3 w = Sub(q1, p1);
  // Crossing the equation with v removes m and gives l (u x v) = w x v; crossing it with u removes
  // l and gives m (u x v) = w x u. Both share one denominator, which is zero for parallel edges.
  const V3 num = partner ? Cross(w, u) : Cross(w, v);
  return AlongAxes(Cross(u, v), &num, 1);
}

RefValues EFValues(const double* e0, const double* e1, const double* t0, const double* t1, const double* t2,
                   bool triangleValues) {
  if (!Finite(e0, 3) || !Finite(e1, 3) || !Finite(t0, 3) || !Finite(t1, 3) || !Finite(t2, 3)) {
    return None();
  }
  const V3 a = P(t0);
  const V3 b = P(t1);
  const V3 c = P(t2);
  const V3 ea = P(e0);
  const V3 eb = P(e1);
  const V3 f1 = Sub(a, c);
  const V3 f2 = Sub(b, c);
  const V3 n = Cross(f1, f2);
  const mpq_class den = Dot(Sub(ea, eb), n);
  // Zero for a triangle without area, an edge without length, or an edge parallel to the plane,
  // including one lying in it. Past this test n is not zero, so the division by nn below is valid.
  if (sgn(den) == 0) {
    return None();
  }
  // Solves (X - c) . n = 0 along the edge. For the edge (0.5,0.25,3) to (0.5,0.25,-1) and the
  // triangle (1,0,0), (0,1,0), (0,0,0), den = 4 and l = 1/4, so X = (0.5,0.25,0) and the
  // triangle's values are 1/2 and 1/4.
  const mpq_class l = Dot(Sub(c, eb), n) / den;
  if (!triangleValues) {
    return Known(l);
  }
  const V3 x = {l * ea.x + (1 - l) * eb.x, l * ea.y + (1 - l) * eb.y, l * ea.z + (1 - l) * eb.z};
  const V3 w = Sub(x, c);
  const mpq_class nn = Dot(n, n);
  // Projecting on n combines the three axes into one quotient, so no axis has to be chosen.
  return Known(Dot(Cross(w, f2), n) / nn, Dot(Cross(f1, w), n) / nn);
}

RefValues TTTValues(const double* points) {
  if (!Finite(points, 27)) {
    return None();
  }
  const V3 t0 = P(points);
  const V3 t1 = P(points + 3);
  const V3 t2 = P(points + 6);
  const V3 e0 = Sub(t0, t2);
  const V3 e1 = Sub(t1, t2);
  // X = T2 + t e0 + s e1 on plane j: t (e0 . n_j) + s (e1 . n_j) = (Q_j - T2) . n_j.
  mpq_class a[2];
  mpq_class b[2];
  mpq_class r[2];
  for (int j = 0; j < 2; ++j) {
    const V3 q0 = P(points + 9 + 9 * j);
    const V3 q1 = P(points + 12 + 9 * j);
    const V3 q2 = P(points + 15 + 9 * j);
    const V3 n = Cross(Sub(q1, q0), Sub(q2, q0));
    a[j] = Dot(e0, n);
    b[j] = Dot(e1, n);
    r[j] = Dot(Sub(q0, t2), n);
  }
  const mpq_class det = a[0] * b[1] - a[1] * b[0];
  // Zero when the own triangle has no area or the three planes do not meet in exactly one point.
  if (sgn(det) == 0) {
    return None();
  }
  // Cramer's rule on the two plane equations. For the own triangle (1,0,0), (0,1,0), (0,0,0) with
  // the planes x = 0.25 and y = 0.5, the rows (a, b, r) can be (1, 0, 0.25) and (0, -1, -0.5); det
  // = -1 gives t = 1/4 and s = 1/2.
  return Known((r[0] * b[1] - r[1] * b[0]) / det, (a[0] * r[1] - a[1] * r[0]) / det);
}

RefValues CoplanarEdgeValues(const double* points, const RefValues& nested) {
  if (nested.status != RefStatus::kKnown) {
    return nested.status == RefStatus::kProjectionDependent ? Dependent() : None();
  }
  if (!Finite(points, 15)) {
    return Dependent();
  }
  // Holds the input FVValues expects: the triangle stays in the first nine places while each edge
  // end in turn takes the last three.
  double fv[12];
  for (int i = 0; i < 9; ++i) {
    fv[i] = points[i];
  }
  RefValues ends[2];
  for (int e = 0; e < 2; ++e) {
    for (int i = 0; i < 3; ++i) {
      fv[9 + i] = points[9 + 3 * e + i];
    }
    ends[e] = FVValues(fv);
    // A triangle without area gives no values; an end off the plane can make the result dependent.
    // Either status goes to the caller, since nothing can be interpolated from it.
    if (ends[e].status != RefStatus::kKnown) {
      return ends[e];
    }
  }
  const mpq_class& l = nested.value[0];
  // Barycentric values are affine along the edge, so the ends' values mix with the same weights as
  // the points. With ends at (1/2, 0) and (0, 1/2) and l = 1/4 the result is (1/8, 3/8).
  return Known(l * ends[0].value[0] + (1 - l) * ends[1].value[0], l * ends[0].value[1] + (1 - l) * ends[1].value[1]);
}

bool PositionLocalCoordinates(int32_t position, const mpq_class& t, const mpq_class& s, mpq_class* u, mpq_class* v) {
  switch (position) {
    case OnIV0:
      *u = 1;
      *v = 0;
      return true;
    case OnIV1:
      *u = 0;
      *v = 1;
      return true;
    case OnIV2:
      *u = 0;
      *v = 0;
      return true;
    // On an edge the block has one value, so s is ignored. An Opposite position measures t from
    // the other end, which swaps t and 1 - t: with t = 1/4, OnIE1 gives (3/4, 0) and OnIE1Opposite
    // gives (1/4, 0).
    case OnIE0:
      *u = 0;
      *v = t;
      return true;
    case OnIE1:
      *u = 1 - t;
      *v = 0;
      return true;
    case OnIE2:
      *u = t;
      *v = 1 - t;
      return true;
    case OnIE0Opposite:
      *u = 0;
      *v = 1 - t;
      return true;
    case OnIE1Opposite:
      *u = t;
      *v = 0;
      return true;
    case OnIE2Opposite:
      *u = 1 - t;
      *v = t;
      return true;
    case InIT:
      *u = t;
      *v = s;
      return true;
    // u and v are left unwritten here, so a caller must test the result before reading them.
    default:
      return false;
  }
}

bool LocalCoordinates(int32_t position, const RefValues& values, mpq_class* u, mpq_class* v) {
  // Corners come before the status test because their coordinates are constants; they succeed even
  // when the values are unknown.
  if (position == OnIV0 || position == OnIV1 || position == OnIV2) {
    return PositionLocalCoordinates(position, 0, 0, u, v);
  }
  if (values.status != RefStatus::kKnown) {
    return false;
  }
  // PositionIsTruthful rejects this -1 for InIT, which needs v above zero.
  if (position == InIT && values.count < 2) {
    // An edge-owned record inside: its second value is the marker -1 in both objects.
    *u = values.value[0];
    *v = -1;
    return true;
  }
  return PositionLocalCoordinates(position, values.value[0], values.value[1], u, v);
}

bool PositionIsTruthful(int32_t position, const mpq_class& u, const mpq_class& v) {
  auto strictlyBetween = [](const mpq_class& x) { return sgn(x) > 0 && x < 1; };
  switch (position) {
    case OnIV0:
    case OnIV1:
    case OnIV2:
      return true;
    case OnIE0:
    case OnIE0Opposite:
      // The ends are excluded because 0 and 1 are corners, which have positions of their own.
      return sgn(u) == 0 && strictlyBetween(v);
    case OnIE1:
    case OnIE1Opposite:
      return sgn(v) == 0 && strictlyBetween(u);
    case OnIE2:
    case OnIE2Opposite:
      // The sum is compared exactly, which rationals allow; with u strictly between 0 and 1, v is
      // too.
      return u + v == 1 && strictlyBetween(u);
    case InIT:
      return sgn(u) > 0 && sgn(v) > 0 && u + v < 1;
    default:
      return false;
  }
}
