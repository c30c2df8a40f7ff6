// Face normals, the plane frame perpendicular to an edge, and the projection of an oriented normal
// into it: the formulas of the face-around-edge operations, one template over the arithmetic (point
// intervals and interval operations in the filter, exact numbers in the exact object). Which axis
// builds the frame is decided by each implementation, not here.
#pragma once

#include <cstdint>

#include "arith/vector.h"

// The coordinate axis e_k (k = 1 x, 2 y, 3 z) in the given arithmetic. Any other k gives the zero
// vector.
template <class V>
V ZYLAxis(uint32_t k) {
  V e;
  using N = decltype(e.x);
  e.x = N(k == 1 ? 1.0 : 0.0);
  e.y = N(k == 2 ? 1.0 : 0.0);
  e.z = N(k == 3 ? 1.0 : 0.0);
  return e;
}

// The same axis from the arithmetic's own zero and one (integers have no constructor from doubles).
template <class V, class N>
V ZYLAxisOf(uint32_t k, const N& zero, const N& one) {
  V e;
  e.x = k == 1 ? one : zero;
  e.y = k == 2 ? one : zero;
  e.z = k == 3 ? one : zero;
  return e;
}

// The edge vectors Q1 - Q0 and Q2 - Q0 of a triangle of nine doubles Q0, Q1, Q2: each coordinate
// difference rounded to the nearest double, then taken exactly in the given arithmetic (as doubles, for
// an arithmetic that first scales its inputs).
template <class V>
void FaceEdgeVectors(const double* triangle, V& first, V& second) {
  first = ZYLRoundedDifference<V>(triangle + 3, triangle);
  second = ZYLRoundedDifference<V>(triangle + 6, triangle);
}

// N = (Q1 - Q0) x (Q2 - Q0) for a triangle of nine doubles Q0, Q1, Q2, on the rounded edge vectors, in
// both implementations: the filter's normal is an enclosure of the exact object's normal, whatever the
// input.
template <class V>
void FaceNormal(const double* triangle, V& out) {
  V first;
  V second;
  FaceEdgeVectors(triangle, first, second);
  CrossProduct(first, second, out);
}

// First frame axis W = D x e_k.
template <class V>
void EdgeFrameFirstAxis(const V& d, const V& axis, V& w) {
  CrossProduct(d, axis, w);
}

// Second frame axis V = D x W. (W, V, D) is right-handed: W x V = |W|^2 D.
template <class V>
void EdgeFrameSecondAxis(const V& d, const V& w, V& v) {
  CrossProduct(d, w, v);
}

// (W.x W.x + W.y W.y) + W.z W.z
template <class V>
auto SquaredLength(const V& w) -> decltype(w.x * w.x) {
  return DotProduct(w, w);
}

// The oriented normal s N in the frame (W, V): x = s (N . W), y = s (N . V). Its angle, measured from
// W towards V, turns counter-clockwise about D.
template <class V, class N>
void ProjectOrientedNormal(const V& normal, const V& w, const V& v, const N& s, N& x, N& y) {
  const N a = DotProduct(normal, w);
  const N b = DotProduct(normal, v);
  x = s * a;
  y = s * b;
}
