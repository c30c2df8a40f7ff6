// Barycentric coordinates of the intersection vertices in homogeneous form: each kernel returns the
// numerators and the denominator of the vertex's coordinates, and the caller decides on the denominator
// (undecided, or exactly zero) before it divides. One template per kind serves the filter (interval
// vectors) and the exact object (exact vectors); differences of input points are formed by
// ZYLDifference, an enclosure of the exact difference in intervals and the exact difference otherwise.
#pragma once

#include <cmath>
#include <cstdint>

#include "arith/vector.h"

// Coordinate 1 (x), 2 (y) or 3 (z) of a vector; callers pass an axis they have chosen.
template <class Vec>
const auto& ZYLAxisCoordinate(const Vec& v, uint32_t axis) {
  if (axis == 1) {
    return v.x;
  }
  if (axis == 2) {
    return v.y;
  }
  return v.z;
}

// True when none of the `count` doubles is NaN or infinite.
inline bool ZYLAllFinite(const double* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) {
      return false;
    }
  }
  return true;
}

// The exact object's choice of axis: the first (1 x, 2 y, 3 z) whose coordinate is not zero, 0 when
// there is none. An undefined coordinate has sign 0 and is never chosen.
inline uint32_t ZYLFirstNonZeroAxis(const ZYLR3DRationalVector& v) {
  if (v.x.Sign() != 0) {
    return 1;
  }
  if (v.y.Sign() != 0) {
    return 2;
  }
  if (v.z.Sign() != 0) {
    return 3;
  }
  return 0;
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

template <class Vec>
void VFBarycentricTerms(const double* t0, const double* t1, const double* t2, const double* v,
                        ZYLVFBarycentricTerms<Vec>& out) {
  const Vec a = ZYLDifference<Vec>(t0, t2);
  const Vec b = ZYLDifference<Vec>(t1, t2);
  CrossProduct(a, b, out.N);
  const Vec c = ZYLDifference<Vec>(v, t2);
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

template <class Vec>
void EEBarycentricTerms(const double* p0, const double* p1, const double* q0, const double* q1,
                        ZYLEEBarycentricTerms<Vec>& out) {
  const Vec u = ZYLDifference<Vec>(p1, p0);
  const Vec w = ZYLDifference<Vec>(q1, p0);
  const Vec v = ZYLDifference<Vec>(q1, q0);
  const Vec s = ZYLDifference<Vec>(p1, q0);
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
template <class Num>
void EFBarycentricTermsOfDifferences(const typename ZYLVectorOf<Num>::type& a,
                                     const typename ZYLVectorOf<Num>::type& b,
                                     const typename ZYLVectorOf<Num>::type& c,
                                     const typename ZYLVectorOf<Num>::type& d, ZYLEFBarycentricTerms<Num>& out) {
  using Vec = typename ZYLVectorOf<Num>::type;
  Vec n;
  CrossProduct(b, c, n);
  out.L = DotProduct(n, d);
  out.K = DotProduct(n, a);
  Vec m;
  CrossProduct(a, d, m);
  const Num mc = DotProduct(m, c);
  out.A = -mc;
  out.B = DotProduct(b, m);
  const Num ab = out.A + out.B;
  out.D = ab + out.K;
}

template <class Num>
void EFBarycentricTerms(const double* e0, const double* e1, const double* t0, const double* t1,
                        const double* t2, ZYLEFBarycentricTerms<Num>& out) {
  using Vec = typename ZYLVectorOf<Num>::type;
  const Vec a = ZYLDifference<Vec>(e1, e0);
  const Vec b = ZYLDifference<Vec>(e1, t0);
  const Vec c = ZYLDifference<Vec>(e1, t1);
  const Vec d = ZYLDifference<Vec>(e1, t2);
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
