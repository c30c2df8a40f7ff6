// Filter, orientation signs of raw double points: the static stages that operations 26 (and so 25), 28 and
// 30 run before anything else, in the caller's floating-point environment. They are sound in every
// rounding mode, with or without flush-to-zero and denormals-are-zero, so a call they decide never reads
// or writes the control word. Each answers +1 or -1 only where it proves the exact sign, else 0.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "arith/vector.h"

// Error model of one operation in any caller environment: x op y comes back as (x op y)(1 + d) + e with
// |d| < 2^-52 (a directed rounding errs by up to one ulp, not half) and |e| <= 2^-1020 (a subnormal result
// flushed by FTZ, subnormal operands read as zero by DAZ). Each column maximum m of the magnitudes of the
// differences must lie in [2^-128, 2^128): then no product, minor or bound comes near overflow or
// underflow, and the absolute terms e are negligible against the smallest bound. The range is tested on
// the bits, so no flushed operand or NaN can slip through a floating comparison: m is non-negative, so
// its bits order as its value, and m lies in [2^-128, 2^128) exactly when its bits minus those of 2^-128
// lie in [0, 256 << 52), i.e. have no bit set above bit 59, which one OR tests for all columns (a wrapped
// negative difference sets the top bits; infinities and NaN lie above the range). A NaN
// difference that a maximum hides makes the determinant NaN, which fails both sign tests.
constexpr uint64_t kStaticRangeLowBits = uint64_t{1023 - 128} << 52;  // the bits of 2^-128
constexpr int kStaticRangeShift = 60;                                 // 256 binades above 2^-128

inline uint64_t StaticRangeOffset(double magnitude) {
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  return bits - kStaticRangeLowBits;
}

// Mixed product ((u x v) . w) = (tx wx + ty wy) + tz wz, t = u x v, each entry a rounded difference.
// In the exact differences U, V, W it is the sum of six monomials, one entry per column; each computed
// monomial carries at most 8 factors (1 + d): three differences, the product and difference of the
// minor, the product by w, two sums (7 for the two of tz, one sum). So the error is at most
// (4 * 8 + 2 * 7) * 2^-52 (1 + 2^-48) Mx My Mz, Mj the exact column maximum of |U|, |V|, |W|, and
// Mj <= mj (1 + 2^-51) for the computed maximum mj >= 2^-128. The absolute terms e, each multiplied by at
// most two entries below 2^129, add less than 2^-750, under 2^-300 of the smallest bound. In all,
// |exact - computed| < 46.01 * 2^-52 mx my mz, and the bound 47 * 2^-52 mx my mz, computed with three
// roundings (a relative loss below 2^-50), stays above it.
constexpr double kStaticMixedProductErrorFactor = 47.0 * 0x1p-52;

// Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for the exact differences when the bound proves it, else 0.
inline int32_t StaticSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                        const double* p5, const double* p6) {
  using DoubleVector = ZYLR3DVector<double>;
  const DoubleVector u = ZYLRoundedDifference<DoubleVector>(p2, p1);
  const DoubleVector v = ZYLRoundedDifference<DoubleVector>(p4, p3);
  const DoubleVector w = ZYLRoundedDifference<DoubleVector>(p6, p5);
  const double maxX = std::max(std::max(std::fabs(u.x), std::fabs(v.x)), std::fabs(w.x));
  const double maxY = std::max(std::max(std::fabs(u.y), std::fabs(v.y)), std::fabs(w.y));
  const double maxZ = std::max(std::max(std::fabs(u.z), std::fabs(v.z)), std::fabs(w.z));
  const uint64_t offsets = StaticRangeOffset(maxX) | StaticRangeOffset(maxY) | StaticRangeOffset(maxZ);
  if ((offsets >> kStaticRangeShift) != 0) {
    return 0;
  }
  const double m = MixedProduct(u, v, w);
  const double bx = kStaticMixedProductErrorFactor * maxX;
  const double bxy = bx * maxY;
  const double bound = bxy * maxZ;
  // Branch-free: the sign of random input is not predictable.
  return static_cast<int32_t>(m > bound) - static_cast<int32_t>(m < -bound);
}

// 2x2 determinant a d - b c of the rows a, b = q - p and c, d = s - r, whose sign is asked for the
// differences rounded to nearest (a = A (1 + h), |h| <= 2^-53, A exact; a subnormal difference is exact),
// while the stage computes them in the caller's mode. Against the target a d each computed monomial
// carries four factors (1 + d) (two differences, the product, the difference) and the target two
// factors (1 + h): at most 5 * 2^-52 (1 + 2^-49) |A D| apart. Two monomials, one entry per column, and
// Mj <= mj (1 + 2^-51) as above: |target - computed| <= 10 * 2^-52 (1 + 2^-49) Mx My + 2^-880 < 10.01 * 2^-52 mx my,
// and the bound 11 * 2^-52 mx my, computed with two roundings, stays above it.
constexpr double kStaticDeterminant2x2ErrorFactor = 11.0 * 0x1p-52;

// Sign of the 2x2 determinant of the rows q - p and s - r, each difference rounded to nearest, when the
// bound proves it, else 0. A proved sign is never that of a zero row (its determinant is zero).
inline int32_t StaticSignOfRoundedDeterminant2x2(const double* p, const double* q, const double* r, const double* s) {
  const double a = q[0] - p[0];
  const double b = q[1] - p[1];
  const double c = s[0] - r[0];
  const double d = s[1] - r[1];
  const double maxX = std::max(std::fabs(a), std::fabs(c));
  const double maxY = std::max(std::fabs(b), std::fabs(d));
  const uint64_t offsets = StaticRangeOffset(maxX) | StaticRangeOffset(maxY);
  if ((offsets >> kStaticRangeShift) != 0) {
    return 0;
  }
  const double bc = b * c;
  const double ad = a * d;
  const double det = ad - bc;
  const double bx = kStaticDeterminant2x2ErrorFactor * maxX;
  const double bound = bx * maxY;
  return static_cast<int32_t>(det > bound) - static_cast<int32_t>(det < -bound);
}
