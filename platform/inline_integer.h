// Signed integers of any size whose limbs live inside the object up to kInline (the sizes the exact
// object's sign computations meet on the common inputs: a few dozen limbs), in memory from GMP's
// allocation functions beyond. The same arithmetic and the same undefined value as ZYLCldExactInteger
// (a value built from a NaN or an infinity propagates through arithmetic, has sign 0 and compares equal
// to everything), with more room before the heap, so that degree-6 and degree-7 formulas on
// multi-limb inputs stay on the stack. Integer arithmetic only: nothing here raises a floating-point
// exception or depends on the floating-point environment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/exact_integer.h"

// r = a b on limb arrays (least significant first, counts normalized, both non-zero), r with room for
// an + bn limbs and overlapping neither; returns the normalized count of r. GMP's multiplication.
int32_t ZYLMultiplyInlineLimbs(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn, uint64_t* r);

template <int kInline>
class ZYLCldInlineInteger {
  static_assert(kInline >= 2, "room for a product of two limbs");
  // Products of at most this many limbs in all are formed inline; longer ones by GMP's multiplication.
  static constexpr int32_t kShortProduct = 4;

 public:
  ZYLCldInlineInteger() noexcept : size_(0), capacity_(kInline), undefined_(false), heap_(nullptr) {}
  explicit ZYLCldInlineInteger(int64_t value) noexcept : ZYLCldInlineInteger() {
    if (value != 0) {
      // The magnitude of INT64_MIN is representable as an unsigned word.
      inline_[0] = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
      size_ = value < 0 ? -1 : 1;
    }
  }
  // The integer of the span (copied), undefined when `undefined` is set.
  static ZYLCldInlineInteger FromSpan(const ZYLCldLimbSpan& span, bool undefined = false) {
    ZYLCldInlineInteger r;
    r.Reserve(span.count);
    Copy(r.Limbs(), span.limbs, span.count);
    r.size_ = span.negative ? -span.count : span.count;
    r.undefined_ = undefined;
    return r;
  }
  // x / 2^scale, exact when x is a multiple of 2^scale (as ZYLCldExactInteger::FromScaledDouble);
  // undefined for NaN, infinities, and an x that is not such a multiple.
  static ZYLCldInlineInteger FromScaledDouble(double x, int32_t scale) {
    ZYLCldInlineInteger r;
    const ZYLScaledDouble d = ZYLScaleDouble(x, scale);
    if (d.kind != ZYLScaledDouble::Kind::kValue) {
      r.undefined_ = d.kind == ZYLScaledDouble::Kind::kUndefined;
      return r;
    }
    const int32_t whole = static_cast<int32_t>(d.shift / 64);
    const int part = static_cast<int>(d.shift % 64);
    r.Reserve(whole + 2);
    uint64_t* limbs = r.Limbs();
    for (int32_t i = 0; i < whole; ++i) {
      limbs[i] = 0;
    }
    limbs[whole] = d.significand << part;
    const uint64_t high = part == 0 ? 0 : d.significand >> (64 - part);
    limbs[whole + 1] = high;
    const int32_t count = high != 0 ? whole + 2 : whole + 1;
    r.size_ = d.negative ? -count : count;
    return r;
  }
  static ZYLCldInlineInteger Undefined() {
    ZYLCldInlineInteger r;
    r.undefined_ = true;
    return r;
  }

  ZYLCldInlineInteger(const ZYLCldInlineInteger& other) : ZYLCldInlineInteger() { *this = other; }
  ZYLCldInlineInteger(ZYLCldInlineInteger&& other) noexcept : ZYLCldInlineInteger() {
    *this = static_cast<ZYLCldInlineInteger&&>(other);
  }
  ~ZYLCldInlineInteger() {
    if (heap_ != nullptr) {
      ZYLFreeLimbs(heap_, capacity_);
    }
  }
  ZYLCldInlineInteger& operator=(const ZYLCldInlineInteger& other) {
    if (this != &other) {
      const int32_t count = other.Count();
      Reserve(count);
      Copy(Limbs(), other.Limbs(), count);
      size_ = other.size_;
      undefined_ = other.undefined_;
    }
    return *this;
  }
  ZYLCldInlineInteger& operator=(ZYLCldInlineInteger&& other) noexcept {
    if (this != &other) {
      if (other.heap_ != nullptr) {
        if (heap_ != nullptr) {
          ZYLFreeLimbs(heap_, capacity_);
        }
        heap_ = other.heap_;
        capacity_ = other.capacity_;
        other.heap_ = nullptr;
        other.capacity_ = kInline;
      } else {
        // Inline limbs always fit: the inline capacity is the smallest capacity.
        Copy(Limbs(), other.inline_, other.Count());
      }
      size_ = other.size_;
      undefined_ = other.undefined_;
      other.size_ = 0;
    }
    return *this;
  }

  friend ZYLCldInlineInteger operator+(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b) {
    ZYLCldInlineInteger r;
    AddSigned(a, b, false, r);
    return r;
  }
  friend ZYLCldInlineInteger operator-(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b) {
    ZYLCldInlineInteger r;
    AddSigned(a, b, true, r);
    return r;
  }
  friend ZYLCldInlineInteger operator*(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b) {
    ZYLCldInlineInteger r;
    Multiply(a, b, r);
    return r;
  }
  // The same operations written into an existing r (neither a nor b), without a temporary.
  static void Add(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b, ZYLCldInlineInteger& r) {
    AddSigned(a, b, false, r);
  }
  static void Subtract(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b, ZYLCldInlineInteger& r) {
    AddSigned(a, b, true, r);
  }
  static void Multiply(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b, ZYLCldInlineInteger& r) {
    __extension__ typedef unsigned __int128 Wide;
    r.undefined_ = a.undefined_ || b.undefined_;
    const int32_t an = a.Count();
    const int32_t bn = b.Count();
    if (an == 0 || bn == 0) {
      r.size_ = 0;
      return;
    }
    const bool negative = (a.size_ < 0) != (b.size_ < 0);
    const uint64_t* __restrict al = a.Limbs();
    const uint64_t* __restrict bl = b.Limbs();
    int32_t n;
    r.Reserve(an + bn);
    if (an + bn <= kShortProduct) {
      // Schoolbook, inline.
      uint64_t* __restrict rl = r.Limbs();
      for (int32_t i = 0; i < an + bn; ++i) {
        rl[i] = 0;
      }
      for (int32_t j = 0; j < bn; ++j) {
        uint64_t carry = 0;
        const uint64_t bj = bl[j];
        for (int32_t i = 0; i < an; ++i) {
          const Wide p = static_cast<Wide>(al[i]) * bj + rl[i + j] + carry;
          rl[i + j] = static_cast<uint64_t>(p);
          carry = static_cast<uint64_t>(p >> 64);
        }
        rl[an + j] = carry;
      }
      n = an + bn;
      while (n > 0 && rl[n - 1] == 0) {
        --n;
      }
    } else {
      n = ZYLMultiplyInlineLimbs(al, an, bl, bn, r.Limbs());
    }
    r.size_ = negative ? -n : n;
  }
  // Sets the value to the span's integer (copied), undefined when `undefined` is set.
  void Assign(const ZYLCldLimbSpan& span, bool undefined = false) {
    Reserve(span.count);
    Copy(Limbs(), span.limbs, span.count);
    size_ = span.negative ? -span.count : span.count;
    undefined_ = undefined;
  }
  friend ZYLCldInlineInteger operator-(const ZYLCldInlineInteger& a) {
    ZYLCldInlineInteger r(a);
    r.size_ = -r.size_;
    return r;
  }

  // -1, 0, +1; 0 for the undefined value.
  int Sign() const { return undefined_ ? 0 : (size_ > 0) - (size_ < 0); }
  bool IsUndefined() const { return undefined_; }
  // Sign of a - b; 0 when either is undefined.
  friend int compare(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b) {
    if (a.undefined_ || b.undefined_) {
      return 0;
    }
    return ZYLCompareSpans(a.Span(), b.Span());
  }

  // Multiplies by 2^bits (bits >= 0).
  void ShiftLeft(int64_t bits) {
    const int32_t count = Count();
    if (count == 0 || bits <= 0) {
      return;
    }
    const int32_t whole = static_cast<int32_t>(bits / 64);
    const int part = static_cast<int>(bits % 64);
    ZYLCldInlineInteger r;
    r.Reserve(count + whole + 1);
    uint64_t* to = r.Limbs();
    const uint64_t* from = Limbs();
    for (int32_t i = 0; i < whole; ++i) {
      to[i] = 0;
    }
    uint64_t carry = 0;
    for (int32_t i = 0; i < count; ++i) {
      to[whole + i] = part == 0 ? from[i] : (from[i] << part) | carry;
      carry = part == 0 ? 0 : from[i] >> (64 - part);
    }
    to[whole + count] = carry;
    const int32_t n = carry != 0 ? whole + count + 1 : whole + count;
    r.size_ = size_ < 0 ? -n : n;
    r.undefined_ = undefined_;
    *this = static_cast<ZYLCldInlineInteger&&>(r);
  }

  ZYLCldLimbSpan Span() const { return {Limbs(), Count(), size_ < 0}; }
  // True when a and b are the same integer (undefined values aside).
  friend bool SameInteger(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b) {
    if (a.size_ != b.size_) {
      return false;
    }
    const uint64_t* al = a.Limbs();
    const uint64_t* bl = b.Limbs();
    for (int32_t i = a.Count() - 1; i >= 0; --i) {
      if (al[i] != bl[i]) {
        return false;
      }
    }
    return true;
  }
  // True for the integer 1.
  bool IsOne() const { return size_ == 1 && Limbs()[0] == 1; }
  // True while the limbs are inside the object.
  bool IsInline() const { return heap_ == nullptr; }

 private:
  int32_t Count() const { return size_ < 0 ? -size_ : size_; }
  const uint64_t* Limbs() const { return heap_ != nullptr ? heap_ : inline_; }
  uint64_t* Limbs() { return heap_ != nullptr ? heap_ : inline_; }
  // A few limbs at a time: an explicit copy of the common short counts, the library's copy beyond.
  static void Copy(uint64_t* to, const uint64_t* from, int32_t count) {
    switch (count) {
      case 4:
        to[3] = from[3];
        [[fallthrough]];
      case 3:
        to[2] = from[2];
        [[fallthrough]];
      case 2:
        to[1] = from[1];
        [[fallthrough]];
      case 1:
        to[0] = from[0];
        [[fallthrough]];
      case 0:
        return;
      default:
        __builtin_memcpy(to, from, static_cast<std::size_t>(count) * sizeof(uint64_t));
    }
  }
  // Magnitude kernels, inline for the short operands of the formulas. r = a + b with an >= bn, room for
  // an + 1 limbs; returns the normalized count.
  static int32_t AddLimbs(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn, uint64_t* r) {
    __extension__ typedef unsigned __int128 Wide;
    uint64_t carry = 0;
    int32_t i = 0;
    for (; i < bn; ++i) {
      const Wide sum = static_cast<Wide>(a[i]) + b[i] + carry;
      r[i] = static_cast<uint64_t>(sum);
      carry = static_cast<uint64_t>(sum >> 64);
    }
    for (; i < an; ++i) {
      const uint64_t sum = a[i] + carry;
      carry = sum < carry ? 1 : 0;
      r[i] = sum;
    }
    r[an] = carry;
    return carry != 0 ? an + 1 : an;
  }
  // r = a - b with a >= b in magnitude, room for an limbs; returns the normalized count.
  static int32_t SubtractLimbs(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn, uint64_t* r) {
    uint64_t borrow = 0;
    int32_t i = 0;
    for (; i < bn; ++i) {
      const uint64_t bi = b[i] + borrow;
      const uint64_t over = bi < borrow ? 1 : 0;  // b[i] + borrow wrapped
      r[i] = a[i] - bi;
      borrow = over | (a[i] < bi ? 1 : 0);
    }
    for (; i < an; ++i) {
      r[i] = a[i] - borrow;
      borrow = a[i] < borrow ? 1 : 0;
    }
    int32_t n = an;
    while (n > 0 && r[n - 1] == 0) {
      --n;
    }
    return n;
  }
  static int CompareLimbs(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn) {
    if (an != bn) {
      return an < bn ? -1 : 1;
    }
    for (int32_t i = an - 1; i >= 0; --i) {
      if (a[i] != b[i]) {
        return a[i] < b[i] ? -1 : 1;
      }
    }
    return 0;
  }
  // Room for `count` limbs; the current limbs are not kept.
  void Reserve(int32_t count) {
    if (count <= capacity_) {
      return;
    }
    int32_t capacity = capacity_ * 2;
    if (capacity < count) {
      capacity = count;
    }
    uint64_t* limbs = ZYLAllocateLimbs(capacity);
    if (heap_ != nullptr) {
      ZYLFreeLimbs(heap_, capacity_);
    }
    heap_ = limbs;
    capacity_ = capacity;
  }
  // r = a + b, or a - b when `subtract`; r is neither a nor b.
  static void AddSigned(const ZYLCldInlineInteger& a, const ZYLCldInlineInteger& b, bool subtract,
                        ZYLCldInlineInteger& r) {
    const int32_t an = a.Count();
    const int32_t bn = b.Count();
    const bool aNegative = a.size_ < 0;
    const bool bNegative = (b.size_ < 0) != subtract;
    r.undefined_ = a.undefined_ || b.undefined_;
    const uint64_t* al = a.Limbs();
    const uint64_t* bl = b.Limbs();
    if (bn == 0) {
      r.Reserve(an);
      Copy(r.Limbs(), al, an);
      r.size_ = aNegative ? -an : an;
      return;
    }
    if (an == 0) {
      r.Reserve(bn);
      Copy(r.Limbs(), bl, bn);
      r.size_ = bNegative ? -bn : bn;
      return;
    }
    if (aNegative == bNegative) {
      const bool aLonger = an >= bn;
      r.Reserve((aLonger ? an : bn) + 1);
      const int32_t n = aLonger ? AddLimbs(al, an, bl, bn, r.Limbs()) : AddLimbs(bl, bn, al, an, r.Limbs());
      r.size_ = aNegative ? -n : n;
      return;
    }
    if (an == 1 && bn == 1) {
      const uint64_t x = al[0];
      const uint64_t y = bl[0];
      if (x == y) {
        r.size_ = 0;
      } else if (x > y) {
        r.inline_[0] = x - y;
        r.size_ = aNegative ? -1 : 1;
      } else {
        r.inline_[0] = y - x;
        r.size_ = bNegative ? -1 : 1;
      }
      return;
    }
    const int c = CompareLimbs(al, an, bl, bn);
    if (c == 0) {
      r.size_ = 0;
      return;
    }
    if (c > 0) {
      r.Reserve(an);
      const int32_t n = SubtractLimbs(al, an, bl, bn, r.Limbs());
      r.size_ = aNegative ? -n : n;
    } else {
      r.Reserve(bn);
      const int32_t n = SubtractLimbs(bl, bn, al, an, r.Limbs());
      r.size_ = bNegative ? -n : n;
    }
  }

  int32_t size_;  // signed number of limbs: the sign of the value, 0 for zero
  int32_t capacity_;
  bool undefined_;
  uint64_t* heap_;  // null while the limbs are inline
  uint64_t inline_[kInline];
};
