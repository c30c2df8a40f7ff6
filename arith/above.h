// Formulas of the above test of two local edges (operation 16), one template over the arithmetic for
// the filter and the exact object: the heights of the four ends compared pairwise, and the side of a
// point against a directed line of the triangle's local (u, v) frame. Positive side: the point lies to
// the left of the line (above it when the line runs towards greater u).
#pragma once

#include <cstdint>

#include "arith/signs.h"
#include "arith/vector.h"

// Local coordinates of a local vertex: u horizontal, v the height.
template <class N>
struct ZYLLocalPoint {
  N u;
  N v;
};

// Sign of a - b: exact -1, 0, +1; for intervals 0 means "overlap", not "equal".
inline int32_t SignOfDifference(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) {
  return compare(a, b);
}
inline int32_t SignOfDifference(const ZYLCldInterval& a, const ZYLCldInterval& b) { return CompareIntervals(a, b); }
template <int K>
int32_t SignOfDifference(const ZYLCldInlineFraction<K>& a, const ZYLCldInlineFraction<K>& b) {
  return compare(a, b);
}

// Heights of a's ends against b's ends, in the order c11, c12, c21, c22: sign(va1 - vb1),
// sign(va1 - vb2), sign(va2 - vb1), sign(va2 - vb2).
struct ZYLHeightSigns {
  int32_t c11;
  int32_t c12;
  int32_t c21;
  int32_t c22;
};

template <class N>
ZYLHeightSigns CompareHeights(const ZYLLocalPoint<N>& a1, const ZYLLocalPoint<N>& a2, const ZYLLocalPoint<N>& b1,
                              const ZYLLocalPoint<N>& b2) {
  ZYLHeightSigns c;
  c.c11 = SignOfDifference(a1.v, b1.v);
  c.c12 = SignOfDifference(a1.v, b2.v);
  c.c21 = SignOfDifference(a2.v, b1.v);
  c.c22 = SignOfDifference(a2.v, b2.v);
  return c;
}

// The differences of the side test of P against the line Q -> R: R - Q = (du, dv), P - Q = (pu, pv).
template <class N>
struct ZYLSideDifferences {
  N du;
  N dv;
  N pu;
  N pv;
};

template <class N>
ZYLSideDifferences<N> SideDifferences(const ZYLLocalPoint<N>& p, const ZYLLocalPoint<N>& q, const ZYLLocalPoint<N>& r) {
  ZYLSideDifferences<N> d;
  d.du = r.u - q.u;
  d.dv = r.v - q.v;
  d.pu = p.u - q.u;
  d.pv = p.v - q.v;
  return d;
}

// (Ru - Qu)(Pv - Qv) - (Rv - Qv)(Pu - Qu), the cross product (R - Q) x (P - Q), with the product
// (Rv - Qv)(Pu - Qu) formed first: positive when P lies to the left of the directed line Q -> R.
template <class N>
N SideDeterminant(const ZYLLocalPoint<N>& p, const ZYLLocalPoint<N>& q, const ZYLLocalPoint<N>& r) {
  const ZYLSideDifferences<N> d = SideDifferences(p, q, r);
  return Determinant2x2(d.du, d.dv, d.pu, d.pv);
}

// Exact object: the sign of SideDeterminant, from the same differences by SignOfRationalDeterminant.
template <class N>
int32_t SignOfSideDeterminant(const ZYLLocalPoint<N>& p, const ZYLLocalPoint<N>& q, const ZYLLocalPoint<N>& r) {
  const ZYLSideDifferences<N> d = SideDifferences(p, q, r);
  return SignOfRationalDeterminant(d.du, d.dv, d.pu, d.pv);
}
