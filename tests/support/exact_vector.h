// 3D vectors of GMP rationals for the tests' exact references: points of doubles taken exactly, exact
// differences, cross and dot products.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <vector>

struct Q3 {
  mpq_class x;
  mpq_class y;
  mpq_class z;
  // Coordinate k (0: x, 1: y, 2: z).
  const mpq_class& operator[](int k) const { return k == 0 ? x : k == 1 ? y : z; }
};

inline Q3 QPoint(const double* p) { return {mpq_class(p[0]), mpq_class(p[1]), mpq_class(p[2])}; }

// Point i of a list of points (x, y, z each).
inline Q3 QPointAt(const std::vector<double>& points, int i) { return QPoint(&points[3 * static_cast<size_t>(i)]); }

inline Q3 QSub(const Q3& a, const Q3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// q - p on the exact values of the doubles.
inline Q3 QDifference(const double* q, const double* p) { return QSub(QPoint(q), QPoint(p)); }

inline Q3 QCross(const Q3& a, const Q3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline mpq_class QDot(const Q3& a, const Q3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline bool QIsZero(const Q3& a) { return sgn(a.x) == 0 && sgn(a.y) == 0 && sgn(a.z) == 0; }
