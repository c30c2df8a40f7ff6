// Barycentric coordinates of the intersection vertices in homogeneous form: each kernel returns the
// numerators and the denominator of the vertex's coordinates, and the caller decides on the denominator
// (undecided, or exactly zero) before it divides. One template per kind serves the filter (interval
// vectors) and the exact object (vectors of integers: the input doubles scaled to a common power of
// two); differences of input points are formed by ZYLDifference, an enclosure of the exact difference
// in intervals and the exact difference otherwise. Points are passed as pointers to three doubles, or to
// vectors already in the arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "arith/vector.h"

// The exact object's choice of axis: the first (1 x, 2 y, 3 z, as ZYLAxisCoordinate reads them) whose
// coordinate is not zero, none for a zero vector. An undefined coordinate has sign 0 and is never chosen.
template <class Vec>
std::optional<uint32_t> ZYLFirstNonZeroAxis(const Vec& v) {
  if (v.x.Sign() != 0) {
    return 1;
  }
  if (v.y.Sign() != 0) {
    return 2;
  }
  if (v.z.Sign() != 0) {
    return 3;
  }
  return std::nullopt;
}

// Vertex V in triangle (T0, T1, T2): A = T0 - T2, B = T1 - T2, C = V - T2; N = A x B (the normal),
// E = C x B, F = A x C. When V lies in the triangle's plane, C = t A + s B, so E = t N and F = s N:
// along an axis k with N_k != 0, t = E_k / N_k and s = F_k / N_k, and V = t T0 + s T1 + (1 - t - s) T2.
template <class Vec>
struct ZYLVFBarycentricTerms {
  Vec N;
  Vec E;
  Vec F;
};

template <class Vec, class P>
void VFBarycentricTerms(P t0, P t1, P t2, P v, ZYLVFBarycentricTerms<Vec>& out) {
  using Diff = typename ZYLPointDifferenceVector<std::decay_t<decltype(out.N.x)>, P>::type;
  const Diff a = ZYLDifference<Diff>(t0, t2);
  const Diff b = ZYLDifference<Diff>(t1, t2);
  CrossProduct(a, b, out.N);
  const Diff c = ZYLDifference<Diff>(v, t2);
  CrossProduct(c, b, out.E);
  CrossProduct(a, c, out.F);
}

// Edge (P0, P1) crossing edge (Q0, Q1): U = P1 - P0, W = Q1 - P0, V = Q1 - Q0, S = P1 - Q0;
// N = U x V, E = S x V, F = U x W. At the crossing X = l P0 + (1 - l) P1 = m Q0 + (1 - m) Q1 one has
// E = l N and F = m N: along an axis k with N_k != 0, l = E_k / N_k and m = F_k / N_k.
template <class Vec>
struct ZYLEEBarycentricTerms {
  Vec N;
  Vec E;
  Vec F;
};

template <class Vec, class P>
void EEBarycentricTerms(P p0, P p1, P q0, P q1, ZYLEEBarycentricTerms<Vec>& out) {
  using Diff = typename ZYLPointDifferenceVector<std::decay_t<decltype(out.N.x)>, P>::type;
  const Diff u = ZYLDifference<Diff>(p1, p0);
  const Diff w = ZYLDifference<Diff>(q1, p0);
  const Diff v = ZYLDifference<Diff>(q1, q0);
  const Diff s = ZYLDifference<Diff>(p1, q0);
  CrossProduct(u, v, out.N);
  CrossProduct(s, v, out.E);
  CrossProduct(u, w, out.F);
}

// Edge (E0, E1) piercing triangle (T0, T1, T2), all vectors from the edge's second end: a = E1 - E0,
// b = E1 - T0, c = E1 - T1, d = E1 - T2; n = b x c, m = a x d; L = n . d, K = n . a, A = -(m . c),
// B = b . m, D = (A + B) + K. D = a . ((T1 - T0) x (T2 - T0)) is zero exactly when the edge is parallel
// to the plane (or in it), the triangle has zero area or the edge zero length. At the piercing point
// X = l E0 + (1 - l) E1 = alpha T0 + beta T1 + (1 - alpha - beta) T2: l = L / D, alpha = A / D,
// beta = B / D.
template <class Num>
struct ZYLEFBarycentricTerms {
  Num L;
  Num K;
  Num A;
  Num B;
  Num D;
};

// The same from the difference vectors a, b, c, d already formed.
template <class Num, class Diff>
void EFBarycentricTermsOfDifferences(const Diff& a, const Diff& b, const Diff& c, const Diff& d,
                                     ZYLEFBarycentricTerms<Num>& out) {
  using Cross = ZYLProductVector<Diff>;
  Cross n;
  CrossProduct(b, c, n);
  out.L = DotProduct(n, d);
  out.K = DotProduct(n, a);
  Cross m;
  CrossProduct(a, d, m);
  const Num mc = DotProduct(m, c);
  out.A = -mc;
  out.B = DotProduct(b, m);
  const Num ab = out.A + out.B;
  out.D = ab + out.K;
}

template <class Num, class P>
void EFBarycentricTerms(P e0, P e1, P t0, P t1, P t2, ZYLEFBarycentricTerms<Num>& out) {
  using Diff = typename ZYLPointDifferenceVector<Num, P>::type;
  const Diff a = ZYLDifference<Diff>(e1, e0);
  const Diff b = ZYLDifference<Diff>(e1, t0);
  const Diff c = ZYLDifference<Diff>(e1, t1);
  const Diff d = ZYLDifference<Diff>(e1, t2);
  EFBarycentricTermsOfDifferences<Num>(a, b, c, d, out);
}

// Two more arithmetics for the filter's a-priori error bounds: plain doubles (rounded evaluation), and
// magnitudes, in which a sum and a difference both add absolute values, so that a kernel evaluated on
// the magnitudes of its inputs gives the sum of the absolute values of its expanded terms.
struct ZYLR3DDoubleVector : ZYLR3DVector<double> {};
template <>
struct ZYLVectorOf<double> {
  using type = ZYLR3DDoubleVector;
};

struct ZYLMagnitude {
  double m;
};
inline ZYLMagnitude operator+(const ZYLMagnitude& a, const ZYLMagnitude& b) { return {a.m + b.m}; }
inline ZYLMagnitude operator-(const ZYLMagnitude& a, const ZYLMagnitude& b) { return {a.m + b.m}; }
inline ZYLMagnitude operator*(const ZYLMagnitude& a, const ZYLMagnitude& b) { return {a.m * b.m}; }
inline ZYLMagnitude operator-(const ZYLMagnitude& a) { return a; }

struct ZYLR3DMagnitudeVector : ZYLR3DVector<ZYLMagnitude> {};
template <>
struct ZYLVectorOf<ZYLMagnitude> {
  using type = ZYLR3DMagnitudeVector;
};

// The magnitudes of the coordinates of v.
inline ZYLR3DMagnitudeVector ZYLMagnitudesOf(const ZYLR3DDoubleVector& v) {
  ZYLR3DMagnitudeVector r;
  r.x.m = std::fabs(v.x);
  r.y.m = std::fabs(v.y);
  r.z.m = std::fabs(v.z);
  return r;
}
