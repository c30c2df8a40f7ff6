// Independent exact references for the raw-coordinate operations (plain GMP rationals, written apart
// from the library), and the point families that the differential tests draw from.
#pragma once

#include <gmpxx.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "support/hex_text.h"

namespace rawref {

inline mpq_class Q(double x) { return mpq_class(x); }

inline int Sign(const mpq_class& x) { return sgn(x); }

// True when q and p are finite and their difference rounded to double is not.
inline bool Overflows(double q, double p) { return std::isfinite(q) && std::isfinite(p) && !std::isfinite(q - p); }

// q - p rounded to double, or exact when `exact`: the operations on rounded differences take all their
// differences exactly as soon as one difference of finite coordinates overflows.
inline mpq_class MeasuredDifference(double q, double p, bool exact) { return exact ? Q(q) - Q(p) : Q(q - p); }

// Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) on the exact differences.
inline int MixedProductSign(const double* p1, const double* p2, const double* p3, const double* p4, const double* p5,
                            const double* p6) {
  mpq_class u[3];
  mpq_class v[3];
  mpq_class w[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = Q(p2[i]) - Q(p1[i]);
    v[i] = Q(p4[i]) - Q(p3[i]);
    w[i] = Q(p6[i]) - Q(p5[i]);
  }
  const mpq_class det =
      (u[1] * v[2] - u[2] * v[1]) * w[0] + (u[2] * v[0] - u[0] * v[2]) * w[1] + (u[0] * v[1] - u[1] * v[0]) * w[2];
  return Sign(det);
}

inline int Orientation3DSign(const double* p, const double* q, const double* r, const double* s) {
  return MixedProductSign(p, q, p, r, p, s);
}

// Sign of a d - b c on exact doubles.
inline int Determinant2x2Sign(double a, double b, double c, double d) { return Sign(Q(a) * Q(d) - Q(b) * Q(c)); }

// Orientation of the plane points p, q, r on the differences rounded to double (to nearest; all exact
// when a difference of finite coordinates overflows).
inline int Orientation2DRoundedSign(const double* p, const double* q, const double* r) {
  const bool x = Overflows(q[0], p[0]) || Overflows(q[1], p[1]) || Overflows(r[0], p[0]) || Overflows(r[1], p[1]);
  return Sign(MeasuredDifference(q[0], p[0], x) * MeasuredDifference(r[1], p[1], x) -
              MeasuredDifference(q[1], p[1], x) * MeasuredDifference(r[0], p[0], x));
}

// The same for the rows q - p and s - r (operation 28).
inline int CrossProduct2DRoundedSign(const double* p, const double* q, const double* r, const double* s) {
  const bool x = Overflows(q[0], p[0]) || Overflows(q[1], p[1]) || Overflows(s[0], r[0]) || Overflows(s[1], r[1]);
  return Sign(MeasuredDifference(q[0], p[0], x) * MeasuredDifference(s[1], r[1], x) -
              MeasuredDifference(q[1], p[1], x) * MeasuredDifference(s[0], r[0], x));
}

// The true orientation of the plane points p, q, r (exact differences).
inline int Orientation2DExactSign(const double* p, const double* q, const double* r) {
  const mpq_class det = (Q(q[0]) - Q(p[0])) * (Q(r[1]) - Q(p[1])) - (Q(q[1]) - Q(p[1])) * (Q(r[0]) - Q(p[0]));
  return Sign(det);
}

// Null area of the triangle on its edge vectors rounded to double (all exact when a finite difference
// overflows); longest edge (edge k opposite Pk, first of equal ones; -1 for a point) when null.
inline bool NullArea(const double* t, int32_t* longest) {
  bool x = false;
  for (int i = 0; i < 3; ++i) {
    x = x || Overflows(t[3 + i], t[i]) || Overflows(t[6 + i], t[i]) || Overflows(t[6 + i], t[3 + i]);
  }
  mpq_class e1[3];
  mpq_class e2[3];
  mpq_class e3[3];
  for (int i = 0; i < 3; ++i) {
    e1[i] = MeasuredDifference(t[3 + i], t[i], x);
    e2[i] = MeasuredDifference(t[6 + i], t[i], x);
    e3[i] = MeasuredDifference(t[6 + i], t[3 + i], x);
  }
  const mpq_class nx = e1[1] * e2[2] - e1[2] * e2[1];
  const mpq_class ny = e1[2] * e2[0] - e1[0] * e2[2];
  const mpq_class nz = e1[0] * e2[1] - e1[1] * e2[0];
  if (sgn(nx) != 0 || sgn(ny) != 0 || sgn(nz) != 0) {
    return false;
  }
  const mpq_class len[3] = {e3[0] * e3[0] + e3[1] * e3[1] + e3[2] * e3[2],
                            e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2],
                            e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]};
  int32_t k = 0;
  for (int32_t i = 1; i < 3; ++i) {
    if (len[i] > len[k]) {
      k = i;
    }
  }
  *longest = sgn(len[k]) == 0 ? -1 : k;
  return true;
}

// det(a, b, c) = (a x b) . c of exact vectors.
inline mpq_class Det(const mpq_class* a, const mpq_class* b, const mpq_class* c) {
  return (a[1] * b[2] - a[2] * b[1]) * c[0] + (a[2] * b[0] - a[0] * b[2]) * c[1] + (a[0] * b[1] - a[1] * b[0]) * c[2];
}

// e x X for e = z (degree 1), y (2), x (3), from the general cross product.
inline void AxisCross(int degree, const mpq_class* x, mpq_class* out) {
  const int e[3] = {degree == 3 ? 1 : 0, degree == 2 ? 1 : 0, degree == 1 ? 1 : 0};
  out[0] = e[1] * x[2] - e[2] * x[1];
  out[1] = e[2] * x[0] - e[0] * x[2];
  out[2] = e[0] * x[1] - e[1] * x[0];
}

// Sign of the SOS coefficient (contrib 0..3, degree 1..3) on the segments rounded to double.
inline int SOSCoefficientSign(const double* p1, const double* p2, const double* p3, const double* p4, const double* p5,
                              const double* p6, int contrib, int degree) {
  bool x = false;
  for (int i = 0; i < 3; ++i) {
    x = x || Overflows(p2[i], p1[i]) || Overflows(p4[i], p3[i]) || Overflows(p6[i], p5[i]);
  }
  mpq_class s1[3];
  mpq_class s2[3];
  mpq_class s3[3];
  for (int i = 0; i < 3; ++i) {
    s1[i] = MeasuredDifference(p2[i], p1[i], x);
    s2[i] = MeasuredDifference(p4[i], p3[i], x);
    s3[i] = MeasuredDifference(p6[i], p5[i], x);
  }
  mpq_class e1[3];
  mpq_class e2[3];
  mpq_class e3[3];
  AxisCross(degree, s1, e1);
  AxisCross(degree, s2, e2);
  AxisCross(degree, s3, e3);
  mpq_class c;
  switch (contrib) {
    case 0:
      c = Det(e1, s2, s3) + Det(s1, e2, s3);
      break;
    case 1:
      c = Det(e1, s2, s3) + Det(s1, s2, e3);
      break;
    case 2:
      c = Det(e1, s2, s3);
      break;
    default:
      c = Det(s1, s2, e3);
      break;
  }
  return Sign(c);
}

// The exact answer of raw-coordinate operation `op` (21, 25 to 30) on the points p[0..5], from plain
// GMP: 25 reads (p0, p1, p2, p3), 26 and 27 all six, 28 (p0, p1, p2, p3) and 30 (p0, p1, p2) in x, y,
// 29 the entries a, b, c, d = p0.x, p0.y, p1.x, p1.y, 21 the triangle p0, p1, p2 (the longest edge of a
// null area in *longest). Operations 21, 27, 28 and 30 are answered for the coordinate differences
// rounded to nearest, as they are defined (all exact when a difference of finite coordinates overflows);
// out-of-range SOS selectors answer 0. False when there is no exact answer: a non-finite input. Call it in
// the default floating-point environment (the rounded differences are formed here).
inline bool ExpectedAnswer(int op, const double (&p)[6][3], int32_t contrib, int32_t degree, int32_t* expected,
                           int32_t* longest) {
  auto finite = [](std::initializer_list<double> xs) {
    for (double x : xs) {
      if (!std::isfinite(x)) {
        return false;
      }
    }
    return true;
  };
  for (const auto& point : p) {
    if (!finite({point[0], point[1], point[2]})) {
      return false;
    }
  }
  switch (op) {
    case 21: {
      const double t[9] = {p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1], p[2][2]};
      *expected = NullArea(t, longest) ? 1 : 0;
      return true;
    }
    case 25:
      *expected = Orientation3DSign(p[0], p[1], p[2], p[3]);
      return true;
    case 26:
      *expected = MixedProductSign(p[0], p[1], p[2], p[3], p[4], p[5]);
      return true;
    case 27: {
      const bool inRange = contrib >= 0 && contrib <= 3 && degree >= 1 && degree <= 3;
      *expected = inRange ? SOSCoefficientSign(p[0], p[1], p[2], p[3], p[4], p[5], contrib, degree) : 0;
      return true;
    }
    case 28:
      *expected = CrossProduct2DRoundedSign(p[0], p[1], p[2], p[3]);
      return true;
    case 29:
      *expected = Determinant2x2Sign(p[0][0], p[0][1], p[1][0], p[1][1]);
      return true;
    case 30:
      *expected = Orientation2DRoundedSign(p[0], p[1], p[2]);
      return true;
  }
  return false;
}

// Values that break arithmetic: NaN, infinities, subnormals, extremes, signed zeros, unrepresentable
// differences.
inline const double kHostileValues[] = {
    NAN,     -NAN,     HUGE_VAL, -HUGE_VAL, 0x1p-1074, -0x1p-1074, 0x1.8p-1060, 0x1p-1022,   1e300,   -1e300,
    DBL_MAX, -DBL_MAX, -0.0,     0.0,       1.0,       -1.0,       1e17,        1e17 + 16.0, 0x1p-60, 3.0,
};

// Hex-float text of n doubles, to keep failing inputs bit-exact (support/hex_text.h).
using ::Hex;

// The point families of the differential tests. Each case is up to six 3D points (2D cases use x, y).
struct PointCase {
  double p[6][3];
};

// Hex-float text of the first n points of a case, for the trace of a failing one.
inline std::string HexPoints(const PointCase& c, int n) { return Hex(&c.p[0][0], 3 * n); }

enum class Family {
  kRandomUnit,        // general position, magnitude 1
  kRandomTiny,        // general position, magnitude 1e-150
  kRandomHuge,        // general position, magnitude 1e150
  kRandomMixed,       // each coordinate of magnitude 1, 1e-150 or 1e150
  kRoundedOntoPlane,  // built on a plane (a line in 2D), rounded to doubles, some nudged by ulps
  kCoplanarIntegers,  // exactly coplanar (collinear in 2D) integer points
  kUnrepresentable,   // coordinates 1e17 and 1: differences not representable
  kSubnormal,         // subnormal coordinates, some mixed with normal ones
  kNear1e300,         // coordinates near 1e300: products overflow
};

inline const char* Name(Family f) {
  switch (f) {
    case Family::kRandomUnit:
      return "random-1";
    case Family::kRandomTiny:
      return "random-1e-150";
    case Family::kRandomHuge:
      return "random-1e150";
    case Family::kRandomMixed:
      return "random-mixed";
    case Family::kRoundedOntoPlane:
      return "rounded-onto-plane";
    case Family::kCoplanarIntegers:
      return "coplanar-integers";
    case Family::kUnrepresentable:
      return "unrepresentable-differences";
    case Family::kSubnormal:
      return "subnormal";
    case Family::kNear1e300:
      return "near-1e300";
  }
  return "?";
}

inline const Family kAllFamilies[] = {Family::kRandomUnit,      Family::kRandomTiny,       Family::kRandomHuge,
                                      Family::kRandomMixed,     Family::kRoundedOntoPlane, Family::kCoplanarIntegers,
                                      Family::kUnrepresentable, Family::kSubnormal,        Family::kNear1e300};

// Draws cases of a family: six points, those of a mixed product. Points 0, 1, 3, 5 form the orientation
// quadruple (p, q, r, s) and 0, 1, 3 the triple (p, q, r): the degenerate families give the six points
// (p, q, p, r, p, s), so that the degeneracy carries over to the mixed product.
class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  PointCase Draw(Family f, bool planar) {
    PointCase c{};
    switch (f) {
      case Family::kRandomUnit:
      case Family::kRandomTiny:
      case Family::kRandomHuge:
      case Family::kRandomMixed:
        for (auto& pt : c.p) {
          for (double& x : pt) {
            x = Uniform() * Scale(f);
          }
        }
        return c;
      case Family::kRoundedOntoPlane:
        RoundedOntoPlane(c, planar);
        return c;
      case Family::kCoplanarIntegers:
        CoplanarIntegers(c, planar);
        return c;
      case Family::kUnrepresentable: {
        const double values[] = {1e17, 1.0, -1e17, 0.0, 1e17 + 16.0, 3.0, -1.0};
        for (auto& pt : c.p) {
          for (double& x : pt) {
            x = values[Index(7)];
          }
        }
        return c;
      }
      case Family::kSubnormal:
        for (auto& pt : c.p) {
          for (double& x : pt) {
            const int k = static_cast<int>(Index(9)) - 4;
            x = Index(8) == 0 ? Uniform() : k * 0x1p-1074 * static_cast<double>(1 + Index(1000));
          }
        }
        return c;
      case Family::kNear1e300:
        for (auto& pt : c.p) {
          for (double& x : pt) {
            x = 1e300 * (Index(3) == 0 ? 1.0 : Uniform());
          }
        }
        if (Index(2) == 0) {
          // Coplanar integers scaled up: degenerate and overflowing.
          CoplanarIntegers(c, planar);
          for (auto& pt : c.p) {
            for (double& x : pt) {
              x *= 0x1p990;
            }
          }
        }
        return c;
    }
    return c;
  }

  double Uniform() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng_); }
  uint64_t Index(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }

 private:
  double Scale(Family f) {
    switch (f) {
      case Family::kRandomTiny:
        return 1e-150;
      case Family::kRandomHuge:
        return 1e150;
      case Family::kRandomMixed: {
        const double s[] = {1.0, 1e-150, 1e150};
        return s[Index(3)];
      }
      default:
        return 1.0;
    }
  }

  static void AsSixPoints(PointCase& c) {
    // (p, q, r, s) -> (p, q, p, r, p, s)
    double p[4][3];
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < 3; ++k) {
        p[i][k] = c.p[i][k];
      }
    }
    const int map[6] = {0, 1, 0, 2, 0, 3};
    for (int i = 0; i < 6; ++i) {
      for (int k = 0; k < 3; ++k) {
        c.p[i][k] = p[map[i]][k];
      }
    }
  }

  void RoundedOntoPlane(PointCase& c, bool planar) {
    const double scale = std::ldexp(1.0, static_cast<int>(Index(60)) - 30);
    double a[3];
    double b[3];
    double d[3];
    for (int k = 0; k < 3; ++k) {
      a[k] = Uniform() * scale;
      b[k] = Uniform() * scale;
      d[k] = Uniform() * scale;
    }
    if (planar) {
      a[2] = b[2] = d[2] = 0.0;
    }
    for (int i = 0; i < 4; ++i) {
      const double s = Uniform();
      const double t = planar ? 0.0 : Uniform();
      for (int k = 0; k < 3; ++k) {
        c.p[i][k] = a[k] + s * (b[k] - a[k]) + t * (d[k] - a[k]);
      }
      if (Index(4) == 0) {
        const int k = static_cast<int>(Index(planar ? 2 : 3));
        const int ulps = static_cast<int>(Index(7)) - 3;
        for (int u = 0; u < std::abs(ulps); ++u) {
          c.p[i][k] = std::nextafter(c.p[i][k], ulps > 0 ? HUGE_VAL : -HUGE_VAL);
        }
      }
    }
    AsSixPoints(c);
  }

  void CoplanarIntegers(PointCase& c, bool planar) {
    // z = k0 + k1 x + k2 y (y = k0 + k1 x on a plane line), small integers: exact.
    const double k0 = static_cast<double>(Index(2001)) - 1000.0;
    const double k1 = static_cast<double>(Index(41)) - 20.0;
    const double k2 = static_cast<double>(Index(41)) - 20.0;
    for (int i = 0; i < 4; ++i) {
      const double x = static_cast<double>(Index(2000001)) - 1000000.0;
      const double y = static_cast<double>(Index(2000001)) - 1000000.0;
      c.p[i][0] = x;
      if (planar) {
        c.p[i][1] = k0 + k1 * x;
        c.p[i][2] = 0.0;
      } else {
        c.p[i][1] = y;
        c.p[i][2] = k0 + k1 * x + k2 * y;
      }
    }
    AsSixPoints(c);
  }

  std::mt19937_64 rng_;
};

}  // namespace rawref
