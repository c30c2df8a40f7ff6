// The two formulas of an edge or triangle vertex, once for both arithmetics: its parameter on an edge
// from the edge and the point on it, and its 3D point from its barycentric values. Differences of
// input doubles are taken in the arithmetic itself (an enclosure, or exact), never rounded first. Each
// also takes coordinates already in the arithmetic (the exact object's scaled integers, where t and s
// stand for their numerators over a common denominator).
#pragma once

#include <type_traits>

// V = t P0 + (1 - t) P1 along axis k: t = (P1_k - V_k) / (P1_k - P0_k). The denominator P1_k - P0_k.
template <class N>
N ZYLEdgeParameterDenominator(const N& p0k, const N& p1k) {
  return p1k - p0k;
}

template <class N>
N ZYLEdgeParameterDenominator(const double* p0, const double* p1, int k) {
  const N end(p1[k]);
  const N start(p0[k]);
  return ZYLEdgeParameterDenominator(start, end);
}

// The numerator P1_k - V_k.
template <class N>
N ZYLEdgeParameterNumerator(const N& p1k, const N& vk) {
  return p1k - vk;
}

template <class N>
N ZYLEdgeParameterNumerator(const double* p1, const double* v, int k) {
  const N end(p1[k]);
  const N point(v[k]);
  return ZYLEdgeParameterNumerator(end, point);
}

// Coordinate of t A + (1 - t) B: (t A) + ((1 - t) B), with oneMinusT = 1 - t formed by the caller once.
// (For fixed-width integers the products are wider than t and A.)
template <class T, class P>
auto ZYLEdgePointCoordinate(const T& t, const T& oneMinusT, const P& a, const P& b) {
  using N = std::decay_t<decltype(t * a)>;
  const N ta = t * a;
  const N rb = oneMinusT * b;
  return ta + rb;
}

template <class N>
N ZYLEdgePointCoordinate(const N& t, const N& oneMinusT, double a, double b) {
  return ZYLEdgePointCoordinate(t, oneMinusT, N(a), N(b));
}

// Coordinate of t A + s B + c C, with c = (1 - t) - s formed by the caller once: ((t A) + (s B)) + (c C).
template <class T, class P>
auto ZYLTrianglePointCoordinate(const T& t, const T& s, const T& c, const P& a, const P& b, const P& cc) {
  using N = std::decay_t<decltype(t * a)>;
  const N ta = t * a;
  const N sb = s * b;
  const N tasb = ta + sb;
  const N rc = c * cc;
  return tasb + rc;
}

template <class N>
N ZYLTrianglePointCoordinate(const N& t, const N& s, const N& c, double a, double b, double cc) {
  return ZYLTrianglePointCoordinate(t, s, c, N(a), N(b), N(cc));
}
