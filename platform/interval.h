// Closed interval of doubles, stored as the lower bound and the negated upper bound, in that order.
// Every operation encloses the exact result of the operation on members of the operands. Operations
// round in the mode in force and step each bound one ulp outward, so an enclosure holds whatever the
// rounding mode, except where a bound is provably exact in every mode: a sum or difference that the
// two-difference test of SumOfLowerBounds proves exact, a product with a factor [0, 0], a quotient of
// [0, 0] or by [+-1, +-1]. Such a bound is not stepped, so exact results stay exact (0 * 0 is [0, 0], not
// a tiny interval around it; 3 - 1 is [2, 2]) and exact ties stay ties. The proofs assume flush-to-zero
// and denormals-are-zero off, as the stepping does; the predicates run the operations inside a
// ZYLFpEnvScope, which keeps them off. An interval holding a NaN overlaps everything, so nothing is
// decided from it. Both bounds are computed side by side in the compilers' portable two-lane vectors.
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
inline int compare(const ZYLCldInterval& a, const ZYLCldInterval& b) { return a.Low > b.Upper() ? 1 : -1; }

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
  const bool keep = magnitude > kInf || bits == (kSign | kInf);                           // NaN or -Inf
  const std::uint64_t signedBits = bits | (static_cast<std::uint64_t>(bits == 0) << 63);  // +0 as -0
  // Away from zero for negative values, toward zero for positive ones.
  const std::uint64_t next = signedBits - 1 + ((signedBits >> 63) << 1);
  const std::uint64_t result = keep ? bits : next;
  std::memcpy(&x, &result, sizeof x);
  return x;
}

namespace zyl_detail {
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kMagnitudeBits = ~kSignBit;

inline std::uint64_t BitsOf(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// True when both bounds of the interval with lower bound `low` and negated upper bound `negHigh` are zero.
inline bool IsZeroInterval(double low, double negHigh) {
  return ((BitsOf(low) | BitsOf(negHigh)) & kMagnitudeBits) == 0;
}

// True when both bounds are +-1: a quotient by it is exact.
inline bool IsUnitInterval(double low, double negHigh) {
  constexpr std::uint64_t kOneBits = std::uint64_t{0x3FF} << 52;
  return static_cast<bool>(static_cast<int>((BitsOf(low) & kMagnitudeBits) == kOneBits) &
                           static_cast<int>((BitsOf(negHigh) & kMagnitudeBits) == kOneBits));
}
}  // namespace zyl_detail

inline double ZYLStepUp(double x) { return -ZYLStepDown(-x); }

namespace zyl_detail {
// Without short-circuit branches: NaN is rare, and one test of the combined answer is cheaper.
inline bool AnyNaN(double a, double b, double c, double d) {
  return static_cast<bool>(static_cast<int>(a != a) | static_cast<int>(b != b) | static_cast<int>(c != c) |
                           static_cast<int>(d != d));
}

// The two bounds of an interval side by side, as the compilers' portable two-lane vectors (SSE2 on
// x86-64, NEON on aarch64): lane 0 the lower bound, lane 1 the negated upper bound. Both lanes are lower
// bounds, so every operation treats them alike. Comparisons give lanes of all ones (true) or zeros.
typedef double ZYLLanes __attribute__((vector_size(16)));
typedef std::uint64_t ZYLLaneBits __attribute__((vector_size(16)));

inline ZYLLanes Lanes(double low, double negHigh) {
  const ZYLLanes v = {low, negHigh};
  return v;
}

inline ZYLLanes LanesOf(const ZYLCldInterval& a) {
  ZYLLanes v;
  std::memcpy(&v, &a, sizeof v);
  return v;
}

inline ZYLCldInterval FromLanes(ZYLLanes v) {
  ZYLCldInterval r;
  std::memcpy(&r, &v, sizeof r);
  return r;
}

// Each lane stepped one ulp down, on the bits, unless its lane of `keepExact` is set; NaN and -Inf
// lanes stay as they are. The same step as ZYLStepDown, lane by lane, without a branch.
inline ZYLLanes StepDownLanes(ZYLLanes x, ZYLLaneBits keepExact) {
  const ZYLLaneBits bits = reinterpret_cast<ZYLLaneBits>(x);
  const ZYLLaneBits keep =
      keepExact | reinterpret_cast<ZYLLaneBits>(x != x) | reinterpret_cast<ZYLLaneBits>(x == -HUGE_VAL);
  const ZYLLaneBits zeroSign = reinterpret_cast<ZYLLaneBits>(x == 0.0) & kSignBit;  // +0 as -0
  const ZYLLaneBits signedBits = bits | zeroSign;
  const ZYLLaneBits step = ((signedBits >> 63) << 1) - 1;  // +1 for negative lanes, -1 for positive
  return reinterpret_cast<ZYLLanes>(signedBits + (step & ~keep));
}

// Lower bounds x + y of both lanes. A lane's sum s is exact exactly when s - x == y and s - y == x, in
// every rounding mode (flush-to-zero off): if s is exact, both differences are the operands themselves;
// if not, the difference with the operand of the larger magnitude, say x, is still exact (for operands
// of one sign s lies in [x, 2x] and s - x is a multiple of ulp(x) no larger than x; for opposite signs
// either |y| >= |x| / 2 and x + y is exact by Sterbenz's lemma, or s >= x / 2 and s - x is exact by
// it), so it equals the other operand only if s = x + y. Exact lanes are not stepped; a NaN or an
// overflow to infinity fails the test and is stepped as always.
inline ZYLCldInterval SumOfLowerBounds(ZYLLanes x, ZYLLanes y) {
  const ZYLLanes sum = x + y;
  const ZYLLaneBits exact =
      reinterpret_cast<ZYLLaneBits>((sum - x) == y) & reinterpret_cast<ZYLLaneBits>((sum - y) == x);
  return FromLanes(StepDownLanes(sum, exact));
}

// The hull of the four products or quotients p (lanes 0, 1) and q (lanes 0, 1), each bound stepped
// one ulp outward unless `exact` (all four are exact). Any NaN gives the NaN interval.
inline ZYLCldInterval HullOfFour(ZYLLanes p, ZYLLanes q, bool exact) {
  const ZYLLaneBits nan = reinterpret_cast<ZYLLaneBits>(p != p) | reinterpret_cast<ZYLLaneBits>(q != q);
  if ((nan[0] | nan[1]) != 0) {
    return ZYLCldInterval::FromBounds(NAN, NAN);
  }
  // Selections that compile to minsd / maxsd (no NaN is left here).
  const double p0 = p[0];
  const double p1 = p[1];
  const double q0 = q[0];
  const double q1 = q[1];
  const double lo12 = p0 < p1 ? p0 : p1;
  const double lo34 = q0 < q1 ? q0 : q1;
  const double lo = lo12 < lo34 ? lo12 : lo34;
  const double hi12 = p0 > p1 ? p0 : p1;
  const double hi34 = q0 > q1 ? q0 : q1;
  const double hi = hi12 > hi34 ? hi12 : hi34;
  const std::uint64_t all = std::uint64_t{0} - static_cast<std::uint64_t>(exact);
  const ZYLLaneBits keep = {all, all};
  return FromLanes(StepDownLanes(Lanes(lo, -hi), keep));
}
}  // namespace zyl_detail

inline ZYLCldInterval operator+(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  return zyl_detail::SumOfLowerBounds(zyl_detail::LanesOf(a), zyl_detail::LanesOf(b));
}

// a + (-b): the lower bound a.Low - b.Upper, the negated upper bound -a.Upper + b.Low.
inline ZYLCldInterval operator-(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  return zyl_detail::SumOfLowerBounds(zyl_detail::LanesOf(a), zyl_detail::Lanes(b.NegHigh, b.Low));
}

// Exact when one operand is [0, 0] (0 times an infinity is NaN and gives the NaN interval). A factor
// [+-1, +-1] would be exact too, but testing for it cost more than it brought (see the tests).
inline ZYLCldInterval operator*(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  using zyl_detail::Lanes;
  const double al = a.Low;
  const double ah = -a.NegHigh;
  const zyl_detail::ZYLLanes bBounds = Lanes(b.Low, -b.NegHigh);
  const bool exact = static_cast<bool>(static_cast<int>(zyl_detail::IsZeroInterval(a.Low, a.NegHigh)) |
                                       static_cast<int>(zyl_detail::IsZeroInterval(b.Low, b.NegHigh)));
  return zyl_detail::HullOfFour(Lanes(al, al) * bBounds, Lanes(ah, ah) * bBounds, exact);
}

// A divisor that contains zero gives the whole line. Exact when the dividend is [0, 0] or the divisor
// [+-1, +-1].
inline ZYLCldInterval operator/(const ZYLCldInterval& a, const ZYLCldInterval& b) {
  using zyl_detail::Lanes;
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
  const zyl_detail::ZYLLanes divisors = Lanes(bl, bh);
  const bool exact = static_cast<bool>(static_cast<int>(zyl_detail::IsZeroInterval(a.Low, a.NegHigh)) |
                                       static_cast<int>(zyl_detail::IsUnitInterval(b.Low, b.NegHigh)));
  return zyl_detail::HullOfFour(Lanes(al, al) / divisors, Lanes(ah, ah) / divisors, exact);
}
