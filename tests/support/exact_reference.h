// Exact references for tests, on plain GMP and independent of the library's own exact type: the exact
// value of a double, the nearest double to a rational (ties to even), and the doubles just below and
// above a rational. Call them in the default floating-point environment.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "support/test_seed.h"

mpq_class ExactOf(double x);
// Largest double <= q (-Inf when q is below -DBL_MAX), smallest double >= q (+Inf above DBL_MAX).
double DoubleAtOrBelow(const mpq_class& q);
double DoubleAtOrAbove(const mpq_class& q);
// Nearest double, ties to even; +-Inf beyond the range as round-to-nearest gives it.
double NearestDouble(const mpq_class& q);

// A random double of mixed magnitude: subnormal, tiny, around 1, or huge, either sign; never NaN/Inf.
double RandomMixedDouble(std::mt19937_64& rng);
// A random double with |x| in [2^lowExp, 2^highExp).
double RandomDoubleInBinades(std::mt19937_64& rng, int lowExp, int highExp);

// The bits of a double, to compare results bit for bit (signed zeros and NaN payloads included).
inline uint64_t BitsOf(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// n / 2^e in canonical form (mpq_class(n, d) is not canonicalized).
inline mpq_class Dyadic(long n, int e) {
  mpq_class q(n, 1ul << e);
  q.canonicalize();
  return q;
}
