// Exact rationals n / d (d > 0) kept as computed: no common factor is ever removed, so the arithmetic
// costs no gcd, and two fractions over the same denominator add and compare through their numerators
// alone. Values, signs and comparisons are those of ZYLCldFloatFieldExtension on the same expressions,
// the undefined value included (it propagates, has sign 0 and compares equal to everything), so a
// formula evaluated on fractions answers as it does on exact numbers. No division.
//
// The difference (or sum) of two fractions over different denominators d1 and d2 keeps d1 and d2 as two
// factors, their product formed only when something needs it: the two coordinates of a difference of
// two points share the factors, and a 2x2 determinant of such differences is decided by the numerators
// alone. Comparisons first try a cached 64-bit approximation of each value, then cross multiply.
// Numerators and denominators are ZYLCldInlineInteger<kInline>: on the stack for the common sizes.
#pragma once

#include <cstdint>

#include "platform/exact_integer.h"
#include "platform/exact_quotient.h"
#include "platform/inline_integer.h"

template <int kInline>
class ZYLCldInlineFraction {
 public:
  using Integer = ZYLCldInlineInteger<kInline>;

  ZYLCldInlineFraction() : num_(), den_(1), den2_(1), keyed_(false), key_{0, 0} {}  // 0
  explicit ZYLCldInlineFraction(int64_t value) : num_(value), den_(1), den2_(1), keyed_(false), key_{0, 0} {}
  // num / den with den > 0 (the caller's promise); undefined when either is.
  ZYLCldInlineFraction(const Integer& num, const Integer& den)
      : num_(num), den_(den), den2_(1), keyed_(false), key_{0, 0} {
    if (num_.IsUndefined() || den_.IsUndefined()) {
      MakeUndefined();
    }
  }
  // The value of a stored quotient, numerator and denominator as the quotient holds them.
  explicit ZYLCldInlineFraction(const ZYLCldExactQuotient& q) : ZYLCldInlineFraction() { Assign(q); }
  // Sets the value to the quotient's.
  void Assign(const ZYLCldExactQuotient& q) {
    keyed_ = false;
    den2_ = Integer(1);
    if (q.IsUndefined()) {
      MakeUndefined();
      return;
    }
    num_.Assign(q.NumeratorSpan());
    den_.Assign(q.DenominatorSpan());
  }

  const Integer& Numerator() const { return num_; }
  // The denominator, its two factors multiplied when it has two.
  Integer Denominator() const {
    if (IsOne(den2_)) {
      return den_;
    }
    return den_ * den2_;
  }

  // The denominator as a reference: den_ itself when it has one factor, else the product formed in
  // `scratch`.
  const Integer& DenominatorIn(Integer& scratch) const {
    if (IsOne(den2_)) {
      return den_;
    }
    Integer::Multiply(den_, den2_, scratch);
    return scratch;
  }

  // -1, 0, +1; 0 for the undefined value.
  int Sign() const { return num_.Sign(); }
  bool IsUndefined() const { return num_.IsUndefined(); }
  // True when a and b are written over the same denominator: the same integer, or the same two factors
  // (in either order).
  friend bool SameDenominator(const ZYLCldInlineFraction& a, const ZYLCldInlineFraction& b) {
    if (Equal(a.den_, b.den_) && Equal(a.den2_, b.den2_)) {
      return true;
    }
    return !IsOne(a.den2_) && Equal(a.den_, b.den2_) && Equal(a.den2_, b.den_);
  }

  friend ZYLCldInlineFraction operator+(const ZYLCldInlineFraction& a, const ZYLCldInlineFraction& b) {
    return Combine(a, b, false);
  }
  friend ZYLCldInlineFraction operator-(const ZYLCldInlineFraction& a, const ZYLCldInlineFraction& b) {
    return Combine(a, b, true);
  }
  friend ZYLCldInlineFraction operator-(const ZYLCldInlineFraction& a) {
    ZYLCldInlineFraction r(a);
    r.num_ = -a.num_;
    r.keyed_ = false;
    return r;
  }
  // (na nb) / (da db), a denominator 1 left out.
  friend ZYLCldInlineFraction operator*(const ZYLCldInlineFraction& a, const ZYLCldInlineFraction& b) {
    if (a.IsUndefined() || b.IsUndefined()) {
      return Undefined();
    }
    ZYLCldInlineFraction r;
    Integer::Multiply(a.num_, b.num_, r.num_);
    if (a.IsWhole()) {
      r.den_ = b.den_;
      r.den2_ = b.den2_;
    } else if (b.IsWhole()) {
      r.den_ = a.den_;
      r.den2_ = a.den2_;
    } else {
      r.den_ = a.Denominator();
      r.den2_ = b.Denominator();
    }
    return r;
  }

  // Sign of a - b; 0 when either is undefined. By the signs; over one denominator by the numerators;
  // then by the 64-bit approximations; then by the cross products n_a d_b and n_b d_a.
  friend int compare(const ZYLCldInlineFraction& a, const ZYLCldInlineFraction& b) {
    if (a.IsUndefined() || b.IsUndefined()) {
      return 0;
    }
    const int sa = a.Sign();
    const int sb = b.Sign();
    if (sa != sb) {
      return sa < sb ? -1 : 1;
    }
    if (sa == 0) {
      return 0;
    }
    if (SameDenominator(a, b)) {
      return ZYLCompareSpans(a.num_.Span(), b.num_.Span());
    }
    const int byKeys = ZYLCompareQuotientKeys(a.Key(), b.Key());
    if (byKeys != 0) {
      return sa > 0 ? byKeys : -byKeys;
    }
    Integer sa2;
    Integer sb2;
    const Integer& da = a.DenominatorIn(sa2);
    const Integer& db = b.DenominatorIn(sb2);
    return ZYLCompareProducts(a.num_.Span(), db.Span(), b.num_.Span(), da.Span());
  }

  // Writes a and b (defined) over one single denominator, in place: the values are unchanged.
  static void OverOneDenominator(ZYLCldInlineFraction& a, ZYLCldInlineFraction& b) {
    if (SameDenominator(a, b) && IsOne(a.den2_)) {
      return;
    }
    a.Materialize();
    b.Materialize();
    if (Equal(a.den_, b.den_)) {
      return;
    }
    a.keyed_ = false;
    b.keyed_ = false;
    Integer scaled;
    if (IsOne(a.den_)) {
      Integer::Multiply(a.num_, b.den_, scaled);
      a.num_ = scaled;
      a.den_ = b.den_;
      return;
    }
    if (IsOne(b.den_)) {
      Integer::Multiply(b.num_, a.den_, scaled);
      b.num_ = scaled;
      b.den_ = a.den_;
      return;
    }
    const int64_t ka = PowerOfTwo(a.den_);
    const int64_t kb = ka < 0 ? -1 : PowerOfTwo(b.den_);
    if (ka >= 0 && kb >= 0) {
      if (ka < kb) {
        a.num_.ShiftLeft(kb - ka);
        a.den_ = b.den_;
      } else {
        b.num_.ShiftLeft(ka - kb);
        b.den_ = a.den_;
      }
      return;
    }
    Integer::Multiply(a.num_, b.den_, scaled);
    a.num_ = scaled;
    Integer::Multiply(b.num_, a.den_, scaled);
    b.num_ = scaled;
    Integer::Multiply(a.den_, b.den_, scaled);
    a.den_ = scaled;
    b.den_ = scaled;
  }

  static ZYLCldInlineFraction Undefined() {
    ZYLCldInlineFraction r;
    r.MakeUndefined();
    return r;
  }

 private:
  static bool Equal(const Integer& a, const Integer& b) { return SameInteger(a, b); }
  static bool IsOne(const Integer& x) { return x.IsOne(); }
  bool IsWhole() const { return IsOne(den_) && IsOne(den2_); }
  // The denominator as one factor.
  void Materialize() {
    if (!IsOne(den2_)) {
      Integer product;
      Integer::Multiply(den_, den2_, product);
      den_ = product;
      den2_ = Integer(1);
    }
  }
  // The exponent k of a denominator 2^k, or -1 when it is not a power of two.
  static int64_t PowerOfTwo(const Integer& x) {
    const ZYLCldLimbSpan s = x.Span();
    if (s.count == 0) {
      return -1;
    }
    const uint64_t top = s.limbs[s.count - 1];
    if ((top & (top - 1)) != 0) {
      return -1;
    }
    for (int32_t i = 0; i < s.count - 1; ++i) {
      if (s.limbs[i] != 0) {
        return -1;
      }
    }
    return 64 * static_cast<int64_t>(s.count - 1) + __builtin_ctzll(top);
  }
  // The 64-bit approximation of |value| (non-zero and defined).
  const ZYLCldQuotientKey& Key() const {
    if (!keyed_) {
      Integer scratch;
      key_ = ZYLQuotientKey(num_.Span(), DenominatorIn(scratch).Span());
      keyed_ = true;
    }
    return key_;
  }
  void MakeUndefined() {
    num_ = Integer::Undefined();
    den_ = Integer::Undefined();
    den2_ = Integer(1);
    keyed_ = false;
  }
  static void AddOrSubtract(const Integer& a, const Integer& b, bool subtract, Integer& r) {
    if (subtract) {
      Integer::Subtract(a, b, r);
    } else {
      Integer::Add(a, b, r);
    }
  }
  // a + b, or a - b when `subtract`. Over one denominator: the numerators. A whole operand: scaled by the
  // other's denominator. Two single denominators: the larger of two powers of two, else both kept as
  // the two factors of the result's denominator. Otherwise the denominators are multiplied out first.
  static ZYLCldInlineFraction Combine(const ZYLCldInlineFraction& a, const ZYLCldInlineFraction& b, bool subtract) {
    if (a.IsUndefined() || b.IsUndefined()) {
      return Undefined();
    }
    ZYLCldInlineFraction r;
    if (SameDenominator(a, b)) {
      AddOrSubtract(a.num_, b.num_, subtract, r.num_);
      r.den_ = a.den_;
      r.den2_ = a.den2_;
      return r;
    }
    Integer scratchA;
    Integer scratchB;
    if (a.IsWhole()) {
      const Integer& db = b.DenominatorIn(scratchB);
      Integer scaled;
      Integer::Multiply(a.num_, db, scaled);
      AddOrSubtract(scaled, b.num_, subtract, r.num_);
      r.den_ = b.den_;
      r.den2_ = b.den2_;
      return r;
    }
    if (b.IsWhole()) {
      const Integer& da = a.DenominatorIn(scratchA);
      Integer scaled;
      Integer::Multiply(b.num_, da, scaled);
      AddOrSubtract(a.num_, scaled, subtract, r.num_);
      r.den_ = a.den_;
      r.den2_ = a.den2_;
      return r;
    }
    const Integer& da = a.DenominatorIn(scratchA);
    const Integer& db = b.DenominatorIn(scratchB);
    const int64_t ka = PowerOfTwo(da);
    const int64_t kb = ka < 0 ? -1 : PowerOfTwo(db);
    Integer left;
    Integer right;
    if (ka >= 0 && kb >= 0) {
      left = a.num_;
      right = b.num_;
      if (ka < kb) {
        left.ShiftLeft(kb - ka);
        r.den_ = db;
      } else {
        right.ShiftLeft(ka - kb);
        r.den_ = da;
      }
    } else {
      Integer::Multiply(a.num_, db, left);
      Integer::Multiply(b.num_, da, right);
      r.den_ = da;
      r.den2_ = db;
    }
    AddOrSubtract(left, right, subtract, r.num_);
    return r;
  }

  Integer num_;
  Integer den_;         // positive, unless undefined
  Integer den2_;        // the second factor of the denominator: 1 when there is one factor
  mutable bool keyed_;  // key_ holds the 64-bit approximation of a non-zero value
  mutable ZYLCldQuotientKey key_;
};
