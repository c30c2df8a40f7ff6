// Bridges between plain GMP rationals (mpq_class) and the library's types for tests: the library's exact
// number equal to a rational and the rational of an exact number, exact equality and interval
// containment of a rational.
#pragma once

#include <gmpxx.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/exact_number.h"
#include "platform/interval.h"

// The library's exact number equal to q, assembled from 50-bit pieces of its numerator and denominator
// (exact double conversions, exact shifts, sums and one division).
inline ZYLCldFloatFieldExtension ExactFromMpz(const mpz_class& value) {
  mpz_class rest = abs(value);
  ZYLCldFloatFieldExtension result(0.0);
  int shift = 0;
  while (rest != 0) {
    mpz_class low;
    mpz_fdiv_r_2exp(low.get_mpz_t(), rest.get_mpz_t(), 50);
    ZYLCldFloatFieldExtension piece(low.get_d());
    piece.ShiftExponents(shift);
    result += piece;
    mpz_fdiv_q_2exp(rest.get_mpz_t(), rest.get_mpz_t(), 50);
    shift += 50;
  }
  return sgn(value) < 0 ? -result : result;
}

inline ZYLCldFloatFieldExtension ExactFromMpq(const mpq_class& q) {
  return ExactFromMpz(q.get_num()) / ExactFromMpz(q.get_den());
}

// The rational a defined exact number stands for, read from its fraction text (an undefined one has no
// such text: mpq_class throws).
inline mpq_class MpqFromExact(const ZYLCldFloatFieldExtension& x) { return mpq_class(x.ToFractionString()); }

// True when the library's exact number is defined and equals q.
inline bool ExactEquals(const ZYLCldFloatFieldExtension& value, const mpq_class& q) {
  return !value.IsUndefined() && compare(value, ExactFromMpq(q)) == 0;
}

// True when q lies in the interval (infinite bounds allowed, NaN bounds never contain).
inline bool IntervalContains(const ZYLCldInterval& a, const mpq_class& q) {
  const double lo = a.Lower();
  const double hi = a.Upper();
  if (std::isnan(lo) || std::isnan(hi)) {
    return false;
  }
  const bool aboveLow = std::isinf(lo) ? lo < 0 : mpq_class(lo) <= q;
  const bool belowHigh = std::isinf(hi) ? hi > 0 : q <= mpq_class(hi);
  return aboveLow && belowHigh;
}
