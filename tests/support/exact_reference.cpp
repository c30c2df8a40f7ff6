/*
 * Converts between doubles and exact rationals and draws random doubles. The roundings rest on one
 * downward step: the upward bound negates its argument and the result, and the nearest double
 * compares q with the exact midpoint of its two neighbours.
 */
#include "support/exact_reference.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

mpq_class ExactOf(double x) {
  mpq_class q(x);  // mpq_set_d is exact for finite doubles in the default environment
  return q;
}

double DoubleAtOrBelow(const mpq_class& q) {
  if (q > ExactOf(DBL_MAX)) {
    return DBL_MAX;
  }
  if (q < ExactOf(-DBL_MAX)) {
    return -std::numeric_limits<double>::infinity();
  }
  double d = q.get_d();  // truncates toward zero
  // Truncation moves a negative value up: -1/3 comes out above q and needs one step down, while a
  // positive value is already at or below q.
  if (ExactOf(d) > q) {
    d = std::nextafter(d, -HUGE_VAL);
  }
  return d;
}

double DoubleAtOrAbove(const mpq_class& q) {
  const mpq_class neg = -q;
  return -DoubleAtOrBelow(neg);
}

double NearestDouble(const mpq_class& q) {
  // Beyond DBL_MAX the boundary to infinity is DBL_MAX + half an ulp (2^1024 - 2^970), a tie going up.
  const mpq_class edge = ExactOf(DBL_MAX) + ExactOf(std::ldexp(1.0, 970));
  if (q >= edge) {
    return HUGE_VAL;
  }
  if (q <= -edge) {
    return -HUGE_VAL;
  }
  // Between DBL_MAX and the edge the answer is DBL_MAX; settling it here keeps `hi` below from
  // becoming infinity, which has no rational value.
  if (q >= ExactOf(DBL_MAX)) {
    return DBL_MAX;
  }
  if (q <= ExactOf(-DBL_MAX)) {
    return -DBL_MAX;
  }
  const double lo = DoubleAtOrBelow(q);
  if (ExactOf(lo) == q) {
    return lo;
  }
  const double hi = std::nextafter(lo, HUGE_VAL);
  const mpq_class mid = (ExactOf(lo) + ExactOf(hi)) / 2;
  if (q < mid) {
    return lo;
  }
  if (q > mid) {
    return hi;
  }
  // On a tie the bit patterns of the two neighbours differ in the last bit, and the one with that
  // bit clear is even.
  uint64_t bits;
  std::memcpy(&bits, &lo, sizeof bits);
  return (bits & 1) == 0 ? lo : hi;
}

double RandomDoubleInBinades(std::mt19937_64& rng, int lowExp, int highExp) {
  std::uniform_int_distribution<int> exp(lowExp, highExp - 1);
  std::uniform_int_distribution<uint64_t> mant(0, (uint64_t{1} << 52) - 1);
  const double m = 1.0 + std::ldexp(static_cast<double>(mant(rng)), -52);  // exact
  double x = std::ldexp(m, exp(rng));                                      // exact, or rounded into the subnormal range
  if (rng() & 1) {
    x = -x;
  }
  return x;
}

double RandomMixedDouble(std::mt19937_64& rng) {
  switch (rng() % 6) {
    case 0: {  // subnormal, from the bits
      // Setting the low bit keeps the mantissa non-zero, so this case does not give zero.
      uint64_t bits = (rng() & ((uint64_t{1} << 52) - 1)) | 1;
      bits |= rng() & (uint64_t{1} << 63);
      double x;
      std::memcpy(&x, &bits, sizeof x);
      return x;
    }
    case 1:
      return RandomDoubleInBinades(rng, -1022, -900);
    case 2:
      return RandomDoubleInBinades(rng, 900, 1024);
    case 3:
      return RandomDoubleInBinades(rng, -60, 60);
    case 4:
      return static_cast<double>(static_cast<int64_t>(rng() % 2001) - 1000);
    default:
      return RandomDoubleInBinades(rng, -1, 1);
  }
}
