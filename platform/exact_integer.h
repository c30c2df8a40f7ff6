// Signed integers of any size, for formulas evaluated exactly in homogeneous form: every input double is
// an integer multiple of a common power of two (ZYLCommonScaleExponent), so sums, differences and
// products of the scaled inputs are integers, and numerators and denominators are computed without a
// single division or gcd. Limbs live inside the object up to kInlineLimbs (no heap for the common
// sizes) and in memory from GMP's allocation functions beyond. Like ZYLCldFloatFieldExtension, a value
// built from a NaN or an infinity is undefined: it propagates through arithmetic, has sign 0 and
// compares equal to everything. Integer arithmetic only: nothing here raises a floating-point exception
// or depends on the floating-point environment.
#pragma once

#include <cstdint>

// A read-only view of a signed integer's magnitude limbs (least significant first, no leading zero
// limb) and its sign; count 0 is zero.
struct ZYLCldLimbSpan {
  const uint64_t* limbs;
  int32_t count;
  bool negative;
};

// A double x read as the integer x / 2^scale: `significand` 2^`shift` (shift >= 0) with its sign, when x
// is a multiple of 2^scale. Undefined for NaN, infinities and any other x. The one decoding of the
// integer types' FromScaledDouble.
struct ZYLScaledDouble {
  enum class Kind { kZero, kUndefined, kValue };
  Kind kind;
  uint64_t significand;
  int64_t shift;
  bool negative;
};

inline ZYLScaledDouble ZYLScaleDouble(double x, int32_t scale) {
  uint64_t bits;
  __builtin_memcpy(&bits, &x, sizeof bits);
  ZYLScaledDouble r{ZYLScaledDouble::Kind::kValue, 0, 0, (bits >> 63) != 0};
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0x7ff) {
    r.kind = ZYLScaledDouble::Kind::kUndefined;
    return r;
  }
  uint64_t significand = bits & ((uint64_t{1} << 52) - 1);
  int64_t exponent = -1074;  // subnormal or zero
  if (biased != 0) {
    significand |= uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  if (significand == 0) {
    r.kind = ZYLScaledDouble::Kind::kZero;
    return r;
  }
  int64_t shift = exponent - scale;
  if (shift < 0) {
    // Only an exact multiple of 2^scale is an integer after scaling.
    if (shift <= -64 || (significand & ((uint64_t{1} << -shift) - 1)) != 0) {
      r.kind = ZYLScaledDouble::Kind::kUndefined;
      return r;
    }
    significand >>= -shift;
    shift = 0;
  }
  r.significand = significand;
  r.shift = shift;
  return r;
}

class ZYLCldExactInteger {
 public:
  static constexpr int32_t kInlineLimbs = 8;

  ZYLCldExactInteger() noexcept : size_(0), capacity_(kInlineLimbs), undefined_(false), heap_(nullptr) {}
  explicit ZYLCldExactInteger(int64_t value) noexcept;
  // x / 2^scale, exact when x is a multiple of 2^scale (every finite double among a set is a multiple of
  // 2^ZYLCommonScaleExponent of that set); undefined for NaN and infinities, and for an x that is not
  // such a multiple.
  static ZYLCldExactInteger FromScaledDouble(double x, int32_t scale);
  // The integer of the span (copied), undefined when `undefined` is set.
  static ZYLCldExactInteger FromSpan(const ZYLCldLimbSpan& span, bool undefined = false);
  static ZYLCldExactInteger Undefined();

  ZYLCldExactInteger(const ZYLCldExactInteger& other);
  ZYLCldExactInteger(ZYLCldExactInteger&& other) noexcept;
  ~ZYLCldExactInteger();
  ZYLCldExactInteger& operator=(const ZYLCldExactInteger& other);
  ZYLCldExactInteger& operator=(ZYLCldExactInteger&& other) noexcept;

  friend ZYLCldExactInteger operator+(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b);
  friend ZYLCldExactInteger operator-(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b);
  friend ZYLCldExactInteger operator*(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b);
  friend ZYLCldExactInteger operator-(const ZYLCldExactInteger& a);

  // -1, 0, +1; 0 for the undefined value.
  int Sign() const { return undefined_ ? 0 : (size_ > 0) - (size_ < 0); }
  bool IsUndefined() const { return undefined_; }
  // Sign of a - b; 0 when either is undefined.
  friend int compare(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b);

  ZYLCldLimbSpan Span() const { return {Limbs(), size_ < 0 ? -size_ : size_, size_ < 0}; }
  // Number of bits of the magnitude (0 for zero).
  int64_t BitLength() const;
  // Multiplies by 2^bits (bits >= 0).
  void ShiftLeft(int64_t bits);

 private:
  const uint64_t* Limbs() const { return heap_ != nullptr ? heap_ : inline_; }
  uint64_t* Limbs() { return heap_ != nullptr ? heap_ : inline_; }
  // Room for `count` limbs; the current limbs are kept only when `keep` is set.
  void Reserve(int32_t count, bool keep);
  friend void ZYLAddSigned(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b, bool subtract,
                           ZYLCldExactInteger& result);

  int32_t size_;  // signed number of limbs: the sign of the value, 0 for zero
  int32_t capacity_;
  bool undefined_;
  uint64_t* heap_;  // null while the limbs are inline
  uint64_t inline_[kInlineLimbs];
};

// The largest e such that every finite double among the `count` values is an integer multiple of 2^e
// (the lowest set bit over all of them); 0 when none is finite and non-zero.
int32_t ZYLCommonScaleExponent(const double* values, int count);

// Limb memory from GMP's allocation functions (the process aborts when none can be had, as GMP's own
// allocations do), and its release.
uint64_t* ZYLAllocateLimbs(int32_t count);
void ZYLFreeLimbs(uint64_t* limbs, int32_t count);

// Sign of a b - c d.
int ZYLCompareProducts(const ZYLCldLimbSpan& a, const ZYLCldLimbSpan& b, const ZYLCldLimbSpan& c,
                       const ZYLCldLimbSpan& d);
// Sign of a - b.
int ZYLCompareSpans(const ZYLCldLimbSpan& a, const ZYLCldLimbSpan& b);
// True when a and b are the same integer.
bool ZYLEqualSpans(const ZYLCldLimbSpan& a, const ZYLCldLimbSpan& b);

// A 64-bit approximation of |num / den| (num, den non-zero): the value lies strictly between
// (mantissa - 4) 2^exponent and (mantissa + 4) 2^exponent, with 2^63 <= mantissa < 2^64.
struct ZYLCldQuotientKey {
  uint64_t mantissa;
  int64_t exponent;
};
ZYLCldQuotientKey ZYLQuotientKey(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den);
int ZYLCompareQuotientKeysOneApart(const ZYLCldQuotientKey& a, const ZYLCldQuotientKey& b);

// Order of the magnitudes of two quotients from their keys: -1, +1, or 0 when the keys do not decide.
// Equal exponents: the intervals (m - 4, m + 4) are apart when the mantissas differ by 8 or more; two or
// more apart: the exponents decide (mantissas have their top bit set).
inline int ZYLCompareQuotientKeys(const ZYLCldQuotientKey& a, const ZYLCldQuotientKey& b) {
  if (a.exponent == b.exponent) {
    if (a.mantissa < b.mantissa - 7) {
      return -1;
    }
    if (b.mantissa < a.mantissa - 7) {
      return 1;
    }
    return 0;
  }
  const int64_t gap = a.exponent - b.exponent;
  if (gap >= 2) {
    return 1;
  }
  if (gap <= -2) {
    return -1;
  }
  return ZYLCompareQuotientKeysOneApart(a, b);
}

// The double nearest to (num / den) 2^exp2, ties to even, with subnormals and overflow to an infinity as
// round-to-nearest gives them (a zero keeps the quotient's sign, 0 / x is +0); den must not be zero.
// Assembled from the bits of an integer quotient: the same in every floating-point environment.
double ZYLRoundQuotient(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den, int64_t exp2);
