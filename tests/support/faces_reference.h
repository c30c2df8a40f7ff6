// Exact reference for the face-around-edge tests, in plain GMP rationals: face normals from rounded
// coordinate differences, the edge frame of an axis, and the angular order of two plane vectors
// (upper half-plane first, then the sign of their cross product). Also fans of random faces around an
// edge, and an insertion sort that tolerates any comparator.
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/exact_vector.h"
#include "support/hex_text.h"
#include "support/test_seed.h"

inline Q3 QAxis(uint32_t k) {
  return {mpq_class(k == 1 ? 1 : 0), mpq_class(k == 2 ? 1 : 0), mpq_class(k == 3 ? 1 : 0)};
}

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

struct Triangle {
  double q[9];
};

// A random coordinate: a double in [-1, 1], or a small integer (exact differences, exact coplanarity).
inline double FanCoordinate(std::mt19937_64& rng, bool integerCoordinates) {
  if (integerCoordinates) {
    return static_cast<double>(std::uniform_int_distribution<int>(-8, 8)(rng));
  }
  return std::uniform_real_distribution<double>(-1.0, 1.0)(rng);
}

// Faces around the edge s -> e: triangles (s, e, apex) or (e, s, apex), orientation factors +1 or -1.
// Apexes are random, or an earlier apex shifted along the edge (coplanar, same side) or mirrored
// through s (coplanar, other side), the copies sometimes nudged by one ulp. Faces whose exact normal is
// zero or parallel to d are left out: they have no angle.
struct Fan {
  std::vector<Triangle> faces;
  std::vector<int32_t> factors;
  std::vector<Q3> normals;
};

inline Fan MakeFan(std::mt19937_64& rng, const double* s, const double* e, const Q3& d, bool integerCoordinates,
                   int count) {
  std::uniform_int_distribution<int> small(-8, 8);
  std::uniform_int_distribution<int> pick(0, 9);
  Fan fan;
  std::vector<std::array<double, 3>> apexes;
  // A degenerate edge (its rounded ends equal) admits no face: give up after a bounded number of draws.
  for (int draw = 0; draw < 100 * count && static_cast<int>(fan.faces.size()) < count; ++draw) {
    std::array<double, 3> apex;
    const int kind = pick(rng);
    if (!apexes.empty() && kind < 4) {
      const std::array<double, 3>& base = apexes[rng() % apexes.size()];
      const double shift = static_cast<double>(small(rng)) / 4.0;
      for (int k = 0; k < 3; ++k) {
        apex[k] = kind < 2 ? base[k] + shift * (e[k] - s[k]) : 2.0 * s[k] - base[k];
      }
      if (kind == 3) {
        const int k = pick(rng) % 3;
        apex[k] = std::nextafter(apex[k], pick(rng) < 5 ? HUGE_VAL : -HUGE_VAL);
      }
    } else {
      for (int k = 0; k < 3; ++k) {
        apex[k] = FanCoordinate(rng, integerCoordinates);
      }
    }
    Triangle t;
    const bool reversed = pick(rng) < 5;
    for (int k = 0; k < 3; ++k) {
      t.q[k] = reversed ? e[k] : s[k];
      t.q[3 + k] = reversed ? s[k] : e[k];
      t.q[6 + k] = apex[k];
    }
    const Q3 n = QFaceNormal(t.q);
    if (QIsZero(n) || QIsZero(QCross(n, d))) {
      continue;
    }
    apexes.push_back(apex);
    fan.faces.push_back(t);
    fan.factors.push_back(pick(rng) < 5 ? 1 : -1);
    fan.normals.push_back(n);
  }
  return fan;
}

inline std::string DescribeFaces(const Fan& fan, size_t i, size_t j) {
  return "face i " + HexBraced(fan.faces[i].q, 9) + " s " + std::to_string(fan.factors[i]) + "\nface j " +
         HexBraced(fan.faces[j].q, 9) + " s " + std::to_string(fan.factors[j]);
}

// Indices 0..n-1 sorted by insertion with `comesFirst(i, j)`; terminates for any comparator.
inline std::vector<size_t> InsertionSort(size_t n, const std::function<bool(size_t, size_t)>& comesFirst) {
  std::vector<size_t> order;
  for (size_t i = 0; i < n; ++i) {
    size_t at = order.size();
    while (at > 0 && comesFirst(i, order[at - 1])) {
      --at;
    }
    order.insert(order.begin() + static_cast<long>(at), i);
  }
  return order;
}

// Calls `call` with the caller's rounding mode set to `mode`; fails when the call leaves another mode
// behind. Round-to-nearest is restored afterwards, for the test's own arithmetic.
template <class F>
auto InRoundingMode(int mode, F call) -> decltype(call()) {
  std::fesetround(mode);
  const auto result = call();
  const int after = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(after, mode);
  return result;
}

constexpr int kRoundingModes[4] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
