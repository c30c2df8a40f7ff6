// Formulas of the vertices placed by planes: the common point of three triangle planes, and the
// barycentric values of a point on a triangle by projection. Templates over the vector type (interval
// or exact); each difference is formed in that arithmetic from the input doubles.
#pragma once

#include <type_traits>
#include <utility>

#include "arith/barycentric_formulas.h"
#include "arith/vector.h"

// The point X = p2 + lambda E0 + mu E1 of the first triangle's plane lies in the plane of triangle j
// exactly when a_j lambda + b_j mu = c_j. The solution is (lambdaNumerator, muNumerator) / det. (For
// fixed-width integers the determinant and numerators are wider than the coefficients.)
template <class N, class D = N>
struct ZYLThreePlanes {
  N a1, b1, c1, a2, b2, c2;
  D det;
  D lambdaNumerator;
  D muNumerator;
};

template <class V>
using ZYLPlaneCoefficient =
    std::decay_t<decltype(MixedProduct(std::declval<V>(), std::declval<V>(), std::declval<V>()))>;
template <class V>
using ZYLThreePlanesOf =
    ZYLThreePlanes<ZYLPlaneCoefficient<V>, std::decay_t<decltype(std::declval<ZYLPlaneCoefficient<V>>() *
                                                                 std::declval<ZYLPlaneCoefficient<V>>())>>;

// `p` are 9 points in the arithmetic: the first (own) triangle p0, p1, p2, then the two other triangles.
template <class V>
ZYLThreePlanesOf<V> ZYLSolveThreePlanesOfPoints(const V* p) {
  using N = ZYLPlaneCoefficient<V>;
  using D = decltype(ZYLThreePlanesOf<V>::det);
  const V e0 = ZYLDifference(&p[0], &p[2]);
  const V e1 = ZYLDifference(&p[1], &p[2]);
  N a[2];
  N b[2];
  N c[2];
  for (int j = 0; j < 2; ++j) {
    const V& q0 = p[3 + 3 * j];
    const V u = ZYLDifference(&p[2], &q0);
    const V s = ZYLDifference(&p[3 + 3 * j + 1], &q0);
    const V t = ZYLDifference(&p[3 + 3 * j + 2], &q0);
    a[j] = MixedProduct(e0, s, t);
    b[j] = MixedProduct(e1, s, t);
    c[j] = -MixedProduct(u, s, t);
  }
  ZYLThreePlanesOf<V> r{a[0], b[0], c[0], a[1], b[1], c[1], D(), D(), D()};
  const D a1b2 = r.a1 * r.b2;
  const D a2b1 = r.a2 * r.b1;
  r.det = a1b2 - a2b1;
  const D c1b2 = r.c1 * r.b2;
  const D c2b1 = r.c2 * r.b1;
  r.lambdaNumerator = c1b2 - c2b1;
  const D a1c2 = r.a1 * r.c2;
  const N minusC1 = -r.c1;
  const D minusC1a2 = minusC1 * r.a2;
  r.muNumerator = a1c2 + minusC1a2;
  return r;
}

// The same from 27 doubles, each taken exactly in the arithmetic (a point interval, or exact).
template <class V>
ZYLThreePlanesOf<V> ZYLSolveThreePlanes(const double* points) {
  V p[9];
  for (int i = 0; i < 9; ++i) {
    p[i] = ZYLPoint<V>(points + 3 * i);
  }
  return ZYLSolveThreePlanesOfPoints(p);
}

// Projection of a point Q onto the triangle (A, B, C): with e1 = A - C, e2 = B - C, N = e1 x e2 and
// w = Q - C, Q's barycentric values are alpha = c1_k / N_k and beta = c2_k / N_k for c1 = w x e2,
// c2 = e1 x w and any axis k where N_k is not zero.
template <class V>
struct ZYLTriangleProjection {
  V normal;
  V c1;
  V c2;
};

template <class V>
ZYLTriangleProjection<ZYLProductVector<V>> ZYLProjectOntoTriangle(const V& a, const V& b, const V& c, const V& q) {
  ZYLTriangleProjection<ZYLProductVector<V>> r;
  const V e1 = ZYLDifference(&a, &c);
  const V e2 = ZYLDifference(&b, &c);
  CrossProduct(e1, e2, r.normal);
  const V w = ZYLDifference(&q, &c);
  CrossProduct(w, e2, r.c1);
  CrossProduct(e1, w, r.c2);
  return r;
}

// (lambda vD) + ((1 - lambda) vE), with oneMinusLambda given.
template <class N>
N ZYLAlongEdge(const N& lambda, const N& oneMinusLambda, const N& valueAtD, const N& valueAtE) {
  const N d = lambda * valueAtD;
  const N e = oneMinusLambda * valueAtE;
  return d + e;
}
