// Readers and writers of the exact object's integers and quotients for tests, on plain GMP: the integer
// of a limb span, the rational of a quotient, the limbs of an integer, the exact object's integer and
// quotient of GMP integers, and random integers of many limbs.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"

inline mpz_class MpzOf(const ZYLCldLimbSpan& span) {
  mpz_class z;
  for (int32_t i = span.count - 1; i >= 0; --i) {
    z <<= 64;
    z += mpz_class(static_cast<unsigned long>(span.limbs[i]));
  }
  return span.negative ? mpz_class(-z) : z;
}

inline mpz_class MpzOf(const ZYLCldExactInteger& x) { return MpzOf(x.Span()); }

// n / d in lowest terms with a positive denominator (mpq_class(n, d) alone is not canonical).
inline mpq_class Fraction(const mpz_class& n, const mpz_class& d) {
  mpq_class q(n, d);
  q.canonicalize();
  return q;
}

// The value of a defined quotient, read from its own numerator and denominator.
inline mpq_class MpqOf(const ZYLCldExactQuotient& q) {
  return Fraction(MpzOf(q.NumeratorSpan()), MpzOf(q.DenominatorSpan()));
}

// Limbs of |z| (least significant first).
inline std::vector<uint64_t> LimbsOf(const mpz_class& z) {
  std::vector<uint64_t> limbs;
  mpz_class rest = abs(z);
  const mpz_class mask = (mpz_class(1) << 64) - 1;
  while (rest != 0) {
    const mpz_class low = rest & mask;
    limbs.push_back(static_cast<uint64_t>(low.get_ui()));
    rest >>= 64;
  }
  return limbs;
}

// True when two stored values are the same: both undefined, or both defined and equal.
inline bool SameStoredValue(const ZYLCldExactQuotient& a, const ZYLCldExactQuotient& b) {
  if (a.IsUndefined() || b.IsUndefined()) {
    return a.IsUndefined() == b.IsUndefined();
  }
  return MpqOf(a) == MpqOf(b);
}

// The exact object's integer equal to z.
inline ZYLCldExactInteger IntegerOf(const mpz_class& z) {
  const std::vector<uint64_t> limbs = LimbsOf(z);
  return ZYLCldExactInteger::FromSpan({limbs.data(), static_cast<int32_t>(limbs.size()), z < 0});
}

// The exact object's quotient num / den.
inline ZYLCldExactQuotient QuotientOf(const mpz_class& num, const mpz_class& den) {
  return ZYLCldExactQuotient(IntegerOf(num), IntegerOf(den));
}

// A random integer of 0 to `maxLimbs` limbs, either sign; often with long runs of zero or one bits,
// which is where carries and borrows go wrong.
inline mpz_class RandomInteger(std::mt19937_64& rng, int maxLimbs) {
  const int limbs = static_cast<int>(rng() % static_cast<uint64_t>(maxLimbs + 1));
  mpz_class z = 0;
  for (int i = 0; i < limbs; ++i) {
    uint64_t w = rng();
    switch (rng() % 4) {
      case 0:
        w = 0;
        break;
      case 1:
        w = ~uint64_t{0};
        break;
      default:
        break;
    }
    z <<= 64;
    z += mpz_class(static_cast<unsigned long>(w));
  }
  return (rng() & 1) != 0 ? mpz_class(-z) : z;
}
