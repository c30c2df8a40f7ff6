// Closed interval of doubles, stored as the lower bound and the negated upper bound, in that order.
// Every operation encloses the exact result of the operation on members of the operands. Operations
// compute in round-to-nearest and step each bound one ulp outward, so an enclosure holds whatever the
// rounding mode; the predicates run them inside a ZYLFpEnvScope, which also keeps flush-to-zero and
// denormals-are-zero off. An interval holding a NaN overlaps everything, so nothing is decided from it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

struct ZYLCldInterval {
  double Low;      // lower bound
  double NegHigh;  // upper bound, negated

  ZYLCldInterval() = default;
  // The point interval [x, x].
  explicit ZYLCldInterval(double x) : Low(x), NegHigh(-x) {}
  static ZYLCldInterval FromBounds(double low, double high) {
    ZYLCldInterval r;
    r.Low = low;
    r.NegHigh = -high;
    return r;
  }

  double Lower() const { return Low; }
  double Upper() const { return -NegHigh; }

  // True when the two have a value in common (touching counts), or when either holds a NaN.
  bool do_overlap(const ZYLCldInterval& b) const {
    if (std::isnan(Low) || std::isnan(NegHigh) || std::isnan(b.Low) || std::isnan(b.NegHigh)) {
      return true;
    }
    return !(Low > b.Upper() || b.Low > Upper());
  }

  friend ZYLCldInterval operator+(const ZYLCldInterval& a, const ZYLCldInterval& b);
  friend ZYLCldInterval operator-(const ZYLCldInterval& a, const ZYLCldInterval& b);
  friend ZYLCldInterval operator*(const ZYLCldInterval& a, const ZYLCldInterval& b);
  friend ZYLCldInterval operator/(const ZYLCldInterval& a, const ZYLCldInterval& b);
  friend ZYLCldInterval operator-(const ZYLCldInterval& a) {
    ZYLCldInterval r;
    r.Low = a.NegHigh;
    r.NegHigh = a.Low;
    return r;
  }
};

// True when every bound of the given intervals is a finite number: false for NaN and unbounded
// intervals, and also for finite bounds so large (near 2^1020 and beyond) that their sum overflows, which
// the callers treat alike. One test of one sum, whatever the number of intervals.
template <class... Rest>
bool ZYLFiniteBounds(const ZYLCldInterval& a, const Rest&... rest) {
  double sum = a.Low + a.NegHigh;
  ((sum += rest.Low + rest.NegHigh), ...);
  return std::isfinite(sum);
}

// +1 when a lies entirely above b, -1 otherwise; called only on intervals that do not overlap.
inline int compare(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  return a.Low > b.Upper() ? 1 : -1;
}

// A double inside a: the midpoint, clamped into the bounds.
double to_double(const ZYLCldInterval& a);

// The largest double below x, on the bits alone (no floating-point operation, so flush-to-zero and
// denormals-are-zero cannot touch it, and it is sound in any rounding mode): a lower bound for a value
// rounded one ulp in either direction. Both zeros give the negative subnormal closest to zero; -Inf and
// NaN stay as they are; +Inf gives the largest finite double. The direction comes from the sign bit by
// arithmetic, not by a branch that the signs of random operands would defeat.
inline double ZYLStepDown(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  constexpr std::uint64_t kInf = std::uint64_t{0x7FF} << 52;
  const std::uint64_t magnitude = bits & ~kSign;
  const bool keep = magnitude > kInf || bits == (kSign | kInf);  // NaN or -Inf
  const std::uint64_t signedBits = bits | (static_cast<std::uint64_t>(bits == 0) << 63);  // +0 as -0
  // Away from zero for negative values, toward zero for positive ones.
  const std::uint64_t next = signedBits - 1 + ((signedBits >> 63) << 1);
  const std::uint64_t result = keep ? bits : next;
  std::memcpy(&x, &result, sizeof x);
  return x;
}

inline double ZYLStepUp(double x) { return -ZYLStepDown(-x); }

namespace zyl_detail {
// Without short-circuit branches: NaN is rare, and one test of the combined answer is cheaper.
inline bool AnyNaN(double a, double b, double c, double d) {
  return static_cast<bool>(static_cast<int>(a != a) | static_cast<int>(b != b) | static_cast<int>(c != c) |
                           static_cast<int>(d != d));
}
inline ZYLCldInterval HullOfFour(double p1, double p2, double p3, double p4) {
  ZYLCldInterval r;
  if (AnyNaN(p1, p2, p3, p4)) {
    r.Low = NAN;
    r.NegHigh = NAN;
    return r;
  }
  // Selections that compile to minsd / maxsd (no NaN is left here).
  const double lo12 = p1 < p2 ? p1 : p2;
  const double lo34 = p3 < p4 ? p3 : p4;
  const double lo = lo12 < lo34 ? lo12 : lo34;
  const double hi12 = p1 > p2 ? p1 : p2;
  const double hi34 = p3 > p4 ? p3 : p4;
  const double hi = hi12 > hi34 ? hi12 : hi34;
  r.Low = ZYLStepDown(lo);
  r.NegHigh = ZYLStepDown(-hi);
  return r;
}
}  // namespace zyl_detail

inline ZYLCldInterval operator+(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  ZYLCldInterval r;
  r.Low = ZYLStepDown(a.Low + b.Low);
  r.NegHigh = ZYLStepDown(a.NegHigh + b.NegHigh);
  return r;
}

inline ZYLCldInterval operator-(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  ZYLCldInterval r;
  r.Low = ZYLStepDown(a.Low + b.NegHigh);
  r.NegHigh = ZYLStepDown(a.NegHigh + b.Low);
  return r;
}

inline ZYLCldInterval operator*(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  const double al = a.Low;
  const double ah = -a.NegHigh;
  const double bl = b.Low;
  const double bh = -b.NegHigh;
  return zyl_detail::HullOfFour(al * bl, al * bh, ah * bl, ah * bh);
}

// A divisor that contains zero gives the whole line.
inline ZYLCldInterval operator/(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  const double al = a.Low;
  const double ah = -a.NegHigh;
  const double bl = b.Low;
  const double bh = -b.NegHigh;
  if (zyl_detail::AnyNaN(al, ah, bl, bh)) {
    return ZYLCldInterval::FromBounds(NAN, NAN);
  }
  if (bl <= 0.0 && bh >= 0.0) {
    return ZYLCldInterval::FromBounds(-HUGE_VAL, HUGE_VAL);
  }
  return zyl_detail::HullOfFour(al / bl, al / bh, ah / bl, ah / bh);
}
