// Exact reference for the face-around-edge tests, in plain GMP rationals: face normals from rounded
// coordinate differences, the edge frame of an axis, and the angular order of two plane vectors
// (upper half-plane first, then the sign of their cross product).
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <cstdio>
#include <string>

struct Q3 {
  mpq_class x;
  mpq_class y;
  mpq_class z;
};

inline Q3 QPoint(const double* p) { return {mpq_class(p[0]), mpq_class(p[1]), mpq_class(p[2])}; }

inline Q3 QSub(const Q3& a, const Q3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

inline Q3 QCross(const Q3& a, const Q3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline mpq_class QDot(const Q3& a, const Q3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline bool QIsZero(const Q3& a) { return sgn(a.x) == 0 && sgn(a.y) == 0 && sgn(a.z) == 0; }

inline Q3 QAxis(uint32_t k) { return {mpq_class(k == 1 ? 1 : 0), mpq_class(k == 2 ? 1 : 0), mpq_class(k == 3 ? 1 : 0)}; }

// q - p with each coordinate rounded to the nearest double (the tests run in round-to-nearest).
inline Q3 QRoundedDifference(const double* q, const double* p) {
  volatile double dx = q[0] - p[0];
  volatile double dy = q[1] - p[1];
  volatile double dz = q[2] - p[2];
  return {mpq_class(dx), mpq_class(dy), mpq_class(dz)};
}

inline Q3 QFaceNormal(const double* t) { return QCross(QRoundedDifference(t + 3, t), QRoundedDifference(t + 6, t)); }

// Order of the angles of a = (ax, ay) and b = (bx, by), counter-clockwise from the positive x axis in
// [0, 2 pi): -1 when a's is smaller, 0 when equal, +1 when larger. Both vectors must be non-zero.
inline int QAngleOrder(const mpq_class& ax, const mpq_class& ay, const mpq_class& bx, const mpq_class& by) {
  const bool aUpper = sgn(ay) > 0 || (sgn(ay) == 0 && sgn(ax) > 0);
  const bool bUpper = sgn(by) > 0 || (sgn(by) == 0 && sgn(bx) > 0);
  if (aUpper != bUpper) {
    return aUpper ? -1 : 1;
  }
  const mpq_class cross = ax * by - ay * bx;
  return -sgn(cross);
}

// Projected oriented normal s N in the frame W = D x e_k, V = D x W.
struct QProjection {
  mpq_class x;
  mpq_class y;
};

inline QProjection QProject(const Q3& d, uint32_t k, const Q3& n, int32_t s) {
  const Q3 w = QCross(d, QAxis(k));
  const Q3 v = QCross(d, w);
  return {mpq_class(s) * QDot(n, w), mpq_class(s) * QDot(n, v)};
}

inline bool QIsZero(const QProjection& p) { return sgn(p.x) == 0 && sgn(p.y) == 0; }

// Order of two oriented faces about d in the frame of axis k.
inline int QFaceOrder(const Q3& d, uint32_t k, const Q3& n1, int32_t s1, const Q3& n2, int32_t s2) {
  const QProjection a = QProject(d, k, n1, s1);
  const QProjection b = QProject(d, k, n2, s2);
  return QAngleOrder(a.x, a.y, b.x, b.y);
}

// Hex-float literal of a double, for keeping failing inputs.
inline std::string HexDouble(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%a", v);
  return buffer;
}

inline std::string HexDoubles(const double* v, int n) {
  std::string s = "{";
  for (int i = 0; i < n; ++i) {
    s += HexDouble(v[i]);
    s += i + 1 < n ? ", " : "}";
  }
  return s;
}
