// Exact reference of the above test for tests: points in a triangle's local frame as rationals, and
// whether one segment lies above another where the question has one answer.
#pragma once

#include <gmpxx.h>

#include <algorithm>
#include <optional>

struct ExactPoint {
  mpq_class u;
  mpq_class v;
};

inline int Orientation(const ExactPoint& p, const ExactPoint& q, const ExactPoint& r) {
  return sgn((q.u - p.u) * (r.v - p.v) - (q.v - p.v) * (r.u - p.u));
}

inline bool WithinBox(const ExactPoint& p, const ExactPoint& q, const ExactPoint& r) {
  return cmp(r.u, std::min(p.u, q.u)) >= 0 && cmp(r.u, std::max(p.u, q.u)) <= 0 && cmp(r.v, std::min(p.v, q.v)) >= 0 &&
         cmp(r.v, std::max(p.v, q.v)) <= 0;
}

// Segments p1p2 and q1q2 have a point in common (crossing or touching).
inline bool Meet(const ExactPoint& p1, const ExactPoint& p2, const ExactPoint& q1, const ExactPoint& q2) {
  const int o1 = Orientation(p1, p2, q1);
  const int o2 = Orientation(p1, p2, q2);
  const int o3 = Orientation(q1, q2, p1);
  const int o4 = Orientation(q1, q2, p2);
  if (o1 * o2 < 0 && o3 * o4 < 0) {
    return true;
  }
  return (o1 == 0 && WithinBox(p1, p2, q1)) || (o2 == 0 && WithinBox(p1, p2, q2)) ||
         (o3 == 0 && WithinBox(q1, q2, p1)) || (o4 == 0 && WithinBox(q1, q2, p2));
}

// Height of the segment p-q (not vertical) at u.
inline mpq_class HeightAt(const ExactPoint& p, const ExactPoint& q, const mpq_class& u) {
  return p.v + (q.v - p.v) * (u - p.u) / (q.u - p.u);
}

// Whether b lies above a, for edges that do not meet and share a u range of positive length; none
// otherwise.
inline std::optional<bool> ExpectedAbove(const ExactPoint& a1, const ExactPoint& a2, const ExactPoint& b1,
                                         const ExactPoint& b2) {
  const mpq_class lo = std::max(std::min(a1.u, a2.u), std::min(b1.u, b2.u));
  const mpq_class hi = std::min(std::max(a1.u, a2.u), std::max(b1.u, b2.u));
  if (cmp(lo, hi) >= 0 || Meet(a1, a2, b1, b2)) {
    return std::nullopt;
  }
  const mpq_class mid = (lo + hi) / 2;
  return cmp(HeightAt(b1, b2, mid), HeightAt(a1, a2, mid)) > 0;
}
