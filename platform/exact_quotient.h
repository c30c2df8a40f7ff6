// An exact rational n / d (d > 0) kept as the homogeneous formula that built it gives it: no common
// factor is ever removed, so making one costs no gcd. Values are compared by cross multiplication and
// rounded to doubles straight from n and d. Readers that compute on ZYLCldFloatFieldExtension get the
// same value in lowest terms, reduced once on first need and kept with the quotient. Limbs live inside
// the object up to kInlineLimbs (numerator and denominator together), in memory from GMP's allocation
// functions beyond. Undefined values behave as ZYLCldFloatFieldExtension's: sign 0, equal to
// everything, NaN as a double.
#pragma once

#include <cstdint>
#include <string>

#include "platform/exact_integer.h"
#include "platform/exact_number.h"
#include "platform/fixed_integer.h"

class ZYLCldExactQuotient {
 public:
  static constexpr int32_t kInlineLimbs = 12;

  ZYLCldExactQuotient() noexcept;  // 0
  explicit ZYLCldExactQuotient(int64_t value) noexcept;
  // num / den with the sign moved to the numerator; undefined when either is undefined or den is zero.
  ZYLCldExactQuotient(const ZYLCldExactInteger& num, const ZYLCldExactInteger& den);
  ZYLCldExactQuotient(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den);
  explicit ZYLCldExactQuotient(const ZYLCldFloatFieldExtension& value);
  ZYLCldExactQuotient(const ZYLCldExactQuotient& other);
  ~ZYLCldExactQuotient();
  ZYLCldExactQuotient& operator=(const ZYLCldExactQuotient& other);
  ZYLCldExactQuotient& operator=(const ZYLCldFloatFieldExtension& value);

  // num / den (den non-zero) with the sign moved to the numerator; and the undefined value.
  void Set(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den);
  void SetUndefined();

  // The same value as an exact number in lowest terms (reduced on the first call, then kept).
  const ZYLCldFloatFieldExtension& Exact() const;
  operator ZYLCldFloatFieldExtension() const { return Exact(); }  // NOLINT: readers on exact numbers

  // -1, 0, +1; 0 for the undefined value.
  int Sign() const { return undefined_ ? 0 : (numSize_ > 0) - (numSize_ < 0); }
  bool IsUndefined() const { return undefined_; }
  // As ZYLCldFloatFieldExtension::ToFractionString: lowest terms, "undefined".
  std::string ToFractionString() const;

  ZYLCldLimbSpan NumeratorSpan() const;
  ZYLCldLimbSpan DenominatorSpan() const;
  // Copies of the numerator and the (positive) denominator; undefined for the undefined value.
  ZYLCldExactInteger Numerator() const;
  ZYLCldExactInteger Denominator() const;

  // Sign of a - b; 0 when either is undefined.
  friend int compare(const ZYLCldExactQuotient& a, const ZYLCldExactQuotient& b) {
    if (a.undefined_ || b.undefined_) {
      return 0;
    }
    const int sa = (a.numSize_ > 0) - (a.numSize_ < 0);
    const int sb = (b.numSize_ > 0) - (b.numSize_ < 0);
    if (sa != sb) {
      return sa < sb ? -1 : 1;
    }
    if (sa == 0) {
      return 0;
    }
    const int byKeys = ZYLCompareQuotientKeys(a.Key(), b.Key());
    if (byKeys != 0) {
      return sa > 0 ? byKeys : -byKeys;
    }
    return CompareExactly(a, b);
  }
  friend ZYLCldExactQuotient operator-(const ZYLCldExactQuotient& a, const ZYLCldExactQuotient& b);
  // Nearest double, ties to even; NaN for the undefined value; +-Inf beyond the double range.
  friend double to_double(const ZYLCldExactQuotient& a);

 private:
  const uint64_t* Limbs() const { return heap_ != nullptr ? heap_ : inline_; }
  uint64_t* Limbs() { return heap_ != nullptr ? heap_ : inline_; }
  // Stores num / den (den positive and non-zero unless undefined); drops the reduced copy.
  void Assign(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den, bool undefined);
  void DropReduced();
  void KeepReduced(const ZYLCldFloatFieldExtension& value) const;
  static constexpr int32_t kReducedLimbs =
      static_cast<int32_t>((sizeof(ZYLCldFloatFieldExtension) + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  const ZYLCldQuotientKey& Key() const {
    if (!keyed_) {
      ComputeKey();
    }
    return key_;
  }
  void ComputeKey() const;
  // Sign of a - b for defined values of one sign that the keys did not tell apart.
  static int CompareExactly(const ZYLCldExactQuotient& a, const ZYLCldExactQuotient& b);

  int32_t numSize_;  // signed limb count of the numerator: the sign of the value
  int32_t denSize_;  // limb count of the positive denominator (0 only when undefined)
  int32_t capacity_;
  bool undefined_;
  mutable bool keyed_;  // key_ holds the 64-bit approximation of a non-zero value
  mutable ZYLCldQuotientKey key_;
  uint64_t* heap_;  // null while the limbs are inline
  // The value in lowest terms once a reader asked for it (memory from GMP's allocation functions).
  mutable ZYLCldFloatFieldExtension* reduced_;
  uint64_t inline_[kInlineLimbs];
};

// q = num / den from the integers of either arithmetic (undefined as the constructor makes it).
inline void ZYLSetQuotient(ZYLCldExactQuotient& q, const ZYLCldExactInteger& num, const ZYLCldExactInteger& den) {
  if (num.IsUndefined() || den.IsUndefined() || den.Sign() == 0) {
    q.SetUndefined();
  } else {
    q.Set(num.Span(), den.Span());
  }
}

template <int K>
void ZYLSetQuotient(ZYLCldExactQuotient& q, const ZYLCldFixedInteger<K>& num, const ZYLCldFixedInteger<K>& den) {
  uint64_t n[K];
  uint64_t d[K];
  const ZYLCldLimbSpan denominator = ZYLMagnitudeSpan(den, d);
  if (denominator.count == 0) {
    q.SetUndefined();
  } else {
    q.Set(ZYLMagnitudeSpan(num, n), denominator);
  }
}
