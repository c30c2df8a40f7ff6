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

// +1 when a lies entirely above b, -1 otherwise; called only on intervals that do not overlap.
inline int compare(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  return a.Low > b.Upper() ? 1 : -1;
}

// A double inside a: the midpoint, clamped into the bounds.
double to_double(const ZYLCldInterval& a);

// The largest double below x, on the bits alone (no floating-point operation, so flush-to-zero and
// denormals-are-zero cannot touch it): sound as a lower bound for a value rounded one ulp in any
// direction. Both zeros give the negative subnormal closest to zero; -Inf and NaN stay as they are;
// +Inf gives the largest finite double.
inline double ZYLStepDown(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  constexpr std::uint64_t kInf = std::uint64_t{0x7FF} << 52;
  const std::uint64_t magnitude = bits & ~kSign;
  if (magnitude >= kInf && bits != kInf) {
    return x;  // NaN or -Inf
  }
  if (magnitude == 0) {
    bits = kSign | 1;
  } else if ((bits & kSign) == 0) {
    bits -= 1;
  } else {
    bits += 1;
  }
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

inline double ZYLStepUp(double x) { return -ZYLStepDown(-x); }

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

namespace zyl_detail {
inline bool AnyNaN(double a, double b, double c, double d) {
  return std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d);
}
inline ZYLCldInterval HullOfFour(double p1, double p2, double p3, double p4) {
  ZYLCldInterval r;
  if (AnyNaN(p1, p2, p3, p4)) {
    r.Low = NAN;
    r.NegHigh = NAN;
    return r;
  }
  double lo = p1 < p2 ? p1 : p2;
  double lo2 = p3 < p4 ? p3 : p4;
  lo = lo < lo2 ? lo : lo2;
  double hi = p1 > p2 ? p1 : p2;
  double hi2 = p3 > p4 ? p3 : p4;
  hi = hi > hi2 ? hi : hi2;
  r.Low = ZYLStepDown(lo);
  r.NegHigh = ZYLStepDown(-hi);
  return r;
}
}  // namespace zyl_detail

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
