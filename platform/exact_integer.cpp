// Signed integers on 64-bit limbs: schoolbook arithmetic with 128-bit products for the small sizes of
// the homogeneous formulas, GMP's division for rounding quotients, GMP's allocation functions for limbs
// beyond the inline ones (so a process that counts or replaces GMP's memory sees them too).
#include "platform/exact_integer.h"

#include <gmp.h>

#include <cstdlib>
#include <cstring>
#include <limits>

static_assert(sizeof(mp_limb_t) == sizeof(uint64_t) && GMP_NAIL_BITS == 0, "GMP limbs must be 64-bit words");

namespace {

__extension__ typedef unsigned __int128 Wide;

uint64_t* AllocateLimbs(int32_t count) { return ZYLAllocateLimbs(count); }
void FreeLimbs(uint64_t* limbs, int32_t count) { ZYLFreeLimbs(limbs, count); }

// A few limbs at a time: a plain loop (no call, and an empty source may be null).
inline void CopyLimbs(uint64_t* to, const uint64_t* from, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    to[i] = from[i];
  }
}

int32_t Normalized(const uint64_t* limbs, int32_t count) {
  while (count > 0 && limbs[count - 1] == 0) {
    --count;
  }
  return count;
}

int CompareMagnitudes(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn) {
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

// r = a + b, an >= bn; r has an + 1 limbs. Returns the normalized count.
int32_t AddMagnitudes(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn, uint64_t* r) {
  uint64_t carry = 0;
  int32_t i = 0;
  for (; i < bn; ++i) {
    const Wide s = static_cast<Wide>(a[i]) + b[i] + carry;
    r[i] = static_cast<uint64_t>(s);
    carry = static_cast<uint64_t>(s >> 64);
  }
  for (; i < an; ++i) {
    const uint64_t s = a[i] + carry;
    carry = s < carry ? 1 : 0;
    r[i] = s;
  }
  r[an] = carry;
  return carry != 0 ? an + 1 : an;
}

// r = a - b, a >= b in magnitude; r has an limbs. Returns the normalized count.
int32_t SubtractMagnitudes(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn, uint64_t* r) {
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
  return Normalized(r, an);
}

// r = a b; r has an + bn limbs and overlaps neither. Returns the normalized count.
int32_t MultiplyMagnitudes(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn, uint64_t* r) {
  if (an < bn) {
    const uint64_t* t = a;
    a = b;
    b = t;
    const int32_t tn = an;
    an = bn;
    bn = tn;
  }
  if (bn >= 24) {
    mpn_mul(reinterpret_cast<mp_limb_t*>(r), reinterpret_cast<const mp_limb_t*>(a), an,
            reinterpret_cast<const mp_limb_t*>(b), bn);
    return Normalized(r, an + bn);
  }
  uint64_t carry = 0;
  for (int32_t j = 0; j < an; ++j) {
    const Wide p = static_cast<Wide>(a[j]) * b[0] + carry;
    r[j] = static_cast<uint64_t>(p);
    carry = static_cast<uint64_t>(p >> 64);
  }
  r[an] = carry;
  for (int32_t i = 1; i < bn; ++i) {
    carry = 0;
    const uint64_t bi = b[i];
    uint64_t* row = r + i;
    for (int32_t j = 0; j < an; ++j) {
      const Wide p = static_cast<Wide>(a[j]) * bi + row[j] + carry;
      row[j] = static_cast<uint64_t>(p);
      carry = static_cast<uint64_t>(p >> 64);
    }
    row[an] = carry;
  }
  return r[an + bn - 1] != 0 ? an + bn : Normalized(r, an + bn - 1);
}

int64_t BitLengthOf(const uint64_t* limbs, int32_t count) {
  if (count == 0) {
    return 0;
  }
  return 64 * static_cast<int64_t>(count - 1) + (64 - __builtin_clzll(limbs[count - 1]));
}

// A scratch array of limbs: on the stack up to its inline size, from GMP's allocation functions beyond.
class ScratchLimbs {
 public:
  explicit ScratchLimbs(int32_t count) : count_(count), heap_(count > kInline ? AllocateLimbs(count) : nullptr) {}
  ~ScratchLimbs() {
    if (heap_ != nullptr) {
      FreeLimbs(heap_, count_);
    }
  }
  ScratchLimbs(const ScratchLimbs&) = delete;
  ScratchLimbs& operator=(const ScratchLimbs&) = delete;
  uint64_t* Data() { return heap_ != nullptr ? heap_ : inline_; }

 private:
  static constexpr int32_t kInline = 48;
  int32_t count_;
  uint64_t* heap_;
  uint64_t inline_[kInline];
};

// |x| 2^shift into `out` (room for count + shift / 64 + 1 limbs); returns the normalized count.
int32_t ShiftedMagnitude(const ZYLCldLimbSpan& x, int64_t shift, uint64_t* out) {
  const int32_t whole = static_cast<int32_t>(shift / 64);
  const int bits = static_cast<int>(shift % 64);
  for (int32_t i = 0; i < whole; ++i) {
    out[i] = 0;
  }
  if (bits == 0) {
    for (int32_t i = 0; i < x.count; ++i) {
      out[whole + i] = x.limbs[i];
    }
    out[whole + x.count] = 0;
  } else {
    uint64_t carry = 0;
    for (int32_t i = 0; i < x.count; ++i) {
      out[whole + i] = (x.limbs[i] << bits) | carry;
      carry = x.limbs[i] >> (64 - bits);
    }
    out[whole + x.count] = carry;
  }
  return Normalized(out, whole + x.count + 1);
}

// The 64 leading bits of the non-zero magnitude x: x lies in [top, top + 1) 2^shift, top >= 2^63.
uint64_t LeadingBits(const uint64_t* limbs, int32_t count, int64_t bitLength, int64_t* shift) {
  *shift = bitLength - 64;
  if (bitLength <= 64) {
    return limbs[0] << (64 - bitLength);
  }
  const int lead = __builtin_clzll(limbs[count - 1]);
  if (lead == 0) {
    return limbs[count - 1];
  }
  return (limbs[count - 1] << lead) | (limbs[count - 2] >> (64 - lead));
}

// The 127 leading bits of the non-zero magnitude x: x lies in [top, top + 1) 2^shift, top >= 2^126.
Wide Leading127Bits(const uint64_t* limbs, int32_t count, int64_t bitLength, int64_t* shift) {
  if (bitLength <= 127) {
    Wide v = limbs[0];
    if (count > 1) {
      v |= static_cast<Wide>(limbs[1]) << 64;
    }
    *shift = bitLength - 127;
    return v << (127 - bitLength);
  }
  const int64_t low = bitLength - 127;
  const int32_t index = static_cast<int32_t>(low / 64);
  const int offset = static_cast<int>(low % 64);
  const uint64_t w0 = limbs[index];
  const uint64_t w1 = index + 1 < count ? limbs[index + 1] : 0;
  const uint64_t w2 = index + 2 < count ? limbs[index + 2] : 0;
  Wide v = (static_cast<Wide>(w1) << 64) | w0;
  v >>= offset;
  if (offset > 0) {
    v |= static_cast<Wide>(w2) << (128 - offset);
  }
  *shift = low;
  return v;
}

// Sign of a b - c d for non-zero magnitudes from their leading bits alone, 0 when those do not decide:
// a b / 2^s lies in [ta tb, ta tb + ta + tb + 1), and the exponents differ by at most one (callers
// decide first where the bit lengths of the products differ more).
int CompareProductsByLeadingBits(const uint64_t* a, int32_t an, int64_t abits, const uint64_t* b, int32_t bn,
                                 int64_t bbits, const uint64_t* c, int32_t cn, int64_t cbits, const uint64_t* d,
                                 int32_t dn, int64_t dbits) {
  int64_t sa;
  int64_t sb;
  int64_t sc;
  int64_t sd;
  const uint64_t ta = LeadingBits(a, an, abits, &sa);
  const uint64_t tb = LeadingBits(b, bn, bbits, &sb);
  const uint64_t tc = LeadingBits(c, cn, cbits, &sc);
  const uint64_t td = LeadingBits(d, dn, dbits, &sd);
  Wide lo1 = static_cast<Wide>(ta) * tb;
  Wide hi1 = lo1 + ta + tb;  // below 2^128
  Wide lo2 = static_cast<Wide>(tc) * td;
  Wide hi2 = lo2 + tc + td;
  const int64_t s1 = sa + sb;
  const int64_t s2 = sc + sd;
  // Both in units of 2^max(s1, s2): [lo >> k, (hi >> k) + 1) still holds the value.
  if (s1 > s2) {
    const int64_t k = s1 - s2;
    lo2 = k >= 128 ? 0 : lo2 >> k;
    hi2 = k >= 128 ? 0 : hi2 >> k;
  } else if (s2 > s1) {
    const int64_t k = s2 - s1;
    lo1 = k >= 128 ? 0 : lo1 >> k;
    hi1 = k >= 128 ? 0 : hi1 >> k;
  }
  if (hi1 < lo2) {
    return -1;
  }
  if (hi2 < lo1) {
    return 1;
  }
  return 0;
}

double FromBits(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

constexpr uint64_t kSignBit = uint64_t{1} << 63;
constexpr uint64_t kInfinityBits = uint64_t{0x7ff} << 52;

}  // namespace

uint64_t* ZYLAllocateLimbs(int32_t count) {
  void* (*allocate)(size_t);
  mp_get_memory_functions(&allocate, nullptr, nullptr);
  void* memory = allocate(static_cast<size_t>(count) * sizeof(uint64_t));
  if (memory == nullptr) {
    std::abort();  // as GMP itself does when its allocation fails
  }
  return static_cast<uint64_t*>(memory);
}

void ZYLFreeLimbs(uint64_t* limbs, int32_t count) {
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(limbs, static_cast<size_t>(count) * sizeof(uint64_t));
}

ZYLCldExactInteger::ZYLCldExactInteger(int64_t value) noexcept
    : size_(0), capacity_(kInlineLimbs), undefined_(false), heap_(nullptr) {
  if (value != 0) {
    // The magnitude of INT64_MIN is representable as an unsigned word.
    inline_[0] = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    size_ = value < 0 ? -1 : 1;
  }
}

ZYLCldExactInteger ZYLCldExactInteger::FromScaledDouble(double x, int32_t scale) {
  ZYLCldExactInteger r;
  const ZYLScaledDouble d = ZYLScaleDouble(x, scale);
  if (d.kind != ZYLScaledDouble::Kind::kValue) {
    r.undefined_ = d.kind == ZYLScaledDouble::Kind::kUndefined;
    return r;
  }
  const ZYLCldLimbSpan m{&d.significand, 1, false};
  const int32_t whole = static_cast<int32_t>(d.shift / 64);
  r.Reserve(whole + 2, false);
  const int32_t count = ShiftedMagnitude(m, d.shift, r.Limbs());
  r.size_ = d.negative ? -count : count;
  return r;
}

ZYLCldExactInteger ZYLCldExactInteger::FromSpan(const ZYLCldLimbSpan& span, bool undefined) {
  ZYLCldExactInteger r;
  r.Reserve(span.count, false);
  CopyLimbs(r.Limbs(), span.limbs, span.count);
  r.size_ = span.negative ? -span.count : span.count;
  r.undefined_ = undefined;
  return r;
}

ZYLCldExactInteger ZYLCldExactInteger::Undefined() {
  ZYLCldExactInteger r;
  r.undefined_ = true;
  return r;
}

ZYLCldExactInteger::ZYLCldExactInteger(const ZYLCldExactInteger& other)
    : size_(other.size_), capacity_(kInlineLimbs), undefined_(other.undefined_), heap_(nullptr) {
  const int32_t count = size_ < 0 ? -size_ : size_;
  Reserve(count, false);
  CopyLimbs(Limbs(), other.Limbs(), count);
}

ZYLCldExactInteger::ZYLCldExactInteger(ZYLCldExactInteger&& other) noexcept
    : size_(other.size_), capacity_(kInlineLimbs), undefined_(other.undefined_), heap_(nullptr) {
  if (other.heap_ != nullptr) {
    heap_ = other.heap_;
    capacity_ = other.capacity_;
    other.heap_ = nullptr;
    other.capacity_ = kInlineLimbs;
    other.size_ = 0;
  } else {
    const int32_t count = size_ < 0 ? -size_ : size_;
    CopyLimbs(inline_, other.inline_, count);
  }
}

ZYLCldExactInteger::~ZYLCldExactInteger() {
  if (heap_ != nullptr) {
    FreeLimbs(heap_, capacity_);
  }
}

ZYLCldExactInteger& ZYLCldExactInteger::operator=(const ZYLCldExactInteger& other) {
  if (this != &other) {
    const int32_t count = other.size_ < 0 ? -other.size_ : other.size_;
    Reserve(count, false);
    CopyLimbs(Limbs(), other.Limbs(), count);
    size_ = other.size_;
    undefined_ = other.undefined_;
  }
  return *this;
}

ZYLCldExactInteger& ZYLCldExactInteger::operator=(ZYLCldExactInteger&& other) noexcept {
  if (this != &other) {
    if (other.heap_ != nullptr) {
      if (heap_ != nullptr) {
        FreeLimbs(heap_, capacity_);
      }
      heap_ = other.heap_;
      capacity_ = other.capacity_;
      other.heap_ = nullptr;
      other.capacity_ = kInlineLimbs;
    } else {
      const int32_t count = other.size_ < 0 ? -other.size_ : other.size_;
      // Inline limbs always fit: the inline capacity is the smallest capacity.
      CopyLimbs(Limbs(), other.inline_, count);
    }
    size_ = other.size_;
    undefined_ = other.undefined_;
    other.size_ = 0;
  }
  return *this;
}

void ZYLCldExactInteger::Reserve(int32_t count, bool keep) {
  if (count <= capacity_) {
    return;
  }
  int32_t capacity = capacity_ * 2;
  if (capacity < count) {
    capacity = count;
  }
  uint64_t* limbs = AllocateLimbs(capacity);
  if (keep) {
    const int32_t used = size_ < 0 ? -size_ : size_;
    CopyLimbs(limbs, Limbs(), used);
  }
  if (heap_ != nullptr) {
    FreeLimbs(heap_, capacity_);
  }
  heap_ = limbs;
  capacity_ = capacity;
}

void ZYLAddSigned(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b, bool subtract, ZYLCldExactInteger& result) {
  const int32_t an = a.size_ < 0 ? -a.size_ : a.size_;
  const int32_t bn = b.size_ < 0 ? -b.size_ : b.size_;
  const bool aNegative = a.size_ < 0;
  const bool bNegative = (b.size_ < 0) != subtract;
  result.undefined_ = a.undefined_ || b.undefined_;
  const uint64_t* al = a.Limbs();
  const uint64_t* bl = b.Limbs();
  if (bn == 0) {
    result.Reserve(an, false);
    CopyLimbs(result.Limbs(), al, an);
    result.size_ = aNegative ? -an : an;
    return;
  }
  if (an == 0) {
    result.Reserve(bn, false);
    CopyLimbs(result.Limbs(), bl, bn);
    result.size_ = bNegative ? -bn : bn;
    return;
  }
  if (aNegative == bNegative) {
    const bool aLonger = an >= bn;
    result.Reserve((aLonger ? an : bn) + 1, false);
    const int32_t n =
        aLonger ? AddMagnitudes(al, an, bl, bn, result.Limbs()) : AddMagnitudes(bl, bn, al, an, result.Limbs());
    result.size_ = aNegative ? -n : n;
    return;
  }
  const int c = CompareMagnitudes(al, an, bl, bn);
  if (c == 0) {
    result.size_ = 0;
    return;
  }
  if (c > 0) {
    result.Reserve(an, false);
    const int32_t n = SubtractMagnitudes(al, an, bl, bn, result.Limbs());
    result.size_ = aNegative ? -n : n;
  } else {
    result.Reserve(bn, false);
    const int32_t n = SubtractMagnitudes(bl, bn, al, an, result.Limbs());
    result.size_ = bNegative ? -n : n;
  }
}

ZYLCldExactInteger operator+(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b) {
  ZYLCldExactInteger r;
  ZYLAddSigned(a, b, false, r);
  return r;
}

ZYLCldExactInteger operator-(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b) {
  ZYLCldExactInteger r;
  ZYLAddSigned(a, b, true, r);
  return r;
}

ZYLCldExactInteger operator*(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b) {
  ZYLCldExactInteger r;
  r.undefined_ = a.undefined_ || b.undefined_;
  const int32_t an = a.size_ < 0 ? -a.size_ : a.size_;
  const int32_t bn = b.size_ < 0 ? -b.size_ : b.size_;
  if (an == 0 || bn == 0) {
    return r;
  }
  if (an == 1 && bn == 1) {
    const Wide p = static_cast<Wide>(a.Limbs()[0]) * b.Limbs()[0];
    r.inline_[0] = static_cast<uint64_t>(p);
    r.inline_[1] = static_cast<uint64_t>(p >> 64);
    const int32_t n = r.inline_[1] != 0 ? 2 : 1;
    r.size_ = (a.size_ < 0) != (b.size_ < 0) ? -n : n;
    return r;
  }
  r.Reserve(an + bn, false);
  const int32_t n = MultiplyMagnitudes(a.Limbs(), an, b.Limbs(), bn, r.Limbs());
  r.size_ = (a.size_ < 0) != (b.size_ < 0) ? -n : n;
  return r;
}

ZYLCldExactInteger operator-(const ZYLCldExactInteger& a) {
  ZYLCldExactInteger r(a);
  r.size_ = -r.size_;
  return r;
}

int compare(const ZYLCldExactInteger& a, const ZYLCldExactInteger& b) {
  if (a.undefined_ || b.undefined_) {
    return 0;
  }
  return ZYLCompareSpans(a.Span(), b.Span());
}

int64_t ZYLCldExactInteger::BitLength() const { return BitLengthOf(Limbs(), size_ < 0 ? -size_ : size_); }

void ZYLCldExactInteger::ShiftLeft(int64_t bits) {
  const int32_t count = size_ < 0 ? -size_ : size_;
  if (count == 0 || bits <= 0) {
    return;
  }
  ScratchLimbs copy(count);
  CopyLimbs(copy.Data(), Limbs(), count);
  const ZYLCldLimbSpan span{copy.Data(), count, false};
  Reserve(count + static_cast<int32_t>(bits / 64) + 1, false);
  const int32_t n = ShiftedMagnitude(span, bits, Limbs());
  size_ = size_ < 0 ? -n : n;
}

int32_t ZYLCommonScaleExponent(const double* values, int count) {
  int32_t lowest = std::numeric_limits<int32_t>::max();
  for (int i = 0; i < count; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7ff || (biased == 0 && fraction == 0)) {
      continue;
    }
    int32_t low;
    if (biased == 0) {
      low = -1074 + __builtin_ctzll(fraction);
    } else {
      low = biased - 1075 + (fraction != 0 ? __builtin_ctzll(fraction) : 52);
    }
    if (low < lowest) {
      lowest = low;
    }
  }
  return lowest == std::numeric_limits<int32_t>::max() ? 0 : lowest;
}

int ZYLCompareSpans(const ZYLCldLimbSpan& a, const ZYLCldLimbSpan& b) {
  const int sa = a.count == 0 ? 0 : (a.negative ? -1 : 1);
  const int sb = b.count == 0 ? 0 : (b.negative ? -1 : 1);
  if (sa != sb) {
    return sa < sb ? -1 : 1;
  }
  if (sa == 0) {
    return 0;
  }
  const int c = CompareMagnitudes(a.limbs, a.count, b.limbs, b.count);
  return sa < 0 ? -c : c;
}

bool ZYLEqualSpans(const ZYLCldLimbSpan& a, const ZYLCldLimbSpan& b) {
  if (a.count != b.count || (a.count != 0 && a.negative != b.negative)) {
    return false;
  }
  for (int32_t i = a.count - 1; i >= 0; --i) {
    if (a.limbs[i] != b.limbs[i]) {
      return false;
    }
  }
  return true;
}

int ZYLCompareProducts(const ZYLCldLimbSpan& a, const ZYLCldLimbSpan& b, const ZYLCldLimbSpan& c,
                       const ZYLCldLimbSpan& d) {
  const int sab = (a.count == 0 || b.count == 0) ? 0 : (a.negative != b.negative ? -1 : 1);
  const int scd = (c.count == 0 || d.count == 0) ? 0 : (c.negative != d.negative ? -1 : 1);
  if (sab != scd) {
    return sab < scd ? -1 : 1;
  }
  if (sab == 0) {
    return 0;
  }
  // |a b| has BitLength(a) + BitLength(b) or one bit less; then the leading bits; then all of them.
  const int64_t abits = BitLengthOf(a.limbs, a.count);
  const int64_t bbits = BitLengthOf(b.limbs, b.count);
  const int64_t cbits = BitLengthOf(c.limbs, c.count);
  const int64_t dbits = BitLengthOf(d.limbs, d.count);
  const int64_t left = abits + bbits;
  const int64_t right = cbits + dbits;
  int magnitude;
  if (left - 1 > right) {
    magnitude = 1;
  } else if (right - 1 > left) {
    magnitude = -1;
  } else if ((magnitude = CompareProductsByLeadingBits(a.limbs, a.count, abits, b.limbs, b.count, bbits, c.limbs,
                                                       c.count, cbits, d.limbs, d.count, dbits)) != 0) {
  } else {
    ScratchLimbs ab(a.count + b.count);
    ScratchLimbs cd(c.count + d.count);
    const int32_t abn = MultiplyMagnitudes(a.limbs, a.count, b.limbs, b.count, ab.Data());
    const int32_t cdn = MultiplyMagnitudes(c.limbs, c.count, d.limbs, d.count, cd.Data());
    magnitude = CompareMagnitudes(ab.Data(), abn, cd.Data(), cdn);
  }
  return sab < 0 ? -magnitude : magnitude;
}

// |num| in [nt, nt + 1) 2^sn with 2^126 <= nt < 2^127, den in [dt, dt + 1) 2^sd with 2^63 <= dt < 2^64;
// q = floor(nt / dt) lies in [2^62, 2^64) and |num / den| 2^-(sn - sd) in (nt / (dt + 1), (nt + 1) / dt),
// within (q - 2, q + 2); doubling q below 2^63 gives (q - 4, q + 4).
ZYLCldQuotientKey ZYLQuotientKey(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den) {
  const int64_t nb = BitLengthOf(num.limbs, num.count);
  const int64_t db = BitLengthOf(den.limbs, den.count);
  int64_t sn;
  int64_t sd;
  const Wide nt = Leading127Bits(num.limbs, num.count, nb, &sn);
  const uint64_t dt = LeadingBits(den.limbs, den.count, db, &sd);
  uint64_t q = static_cast<uint64_t>(nt / dt);
  int64_t exponent = sn - sd;
  if ((q >> 63) == 0) {
    q <<= 1;
    --exponent;
  }
  return {q, exponent};
}

int ZYLCompareQuotientKeysOneApart(const ZYLCldQuotientKey& a, const ZYLCldQuotientKey& b) {
  // Exponents one apart: the larger mantissa doubled, with its half-width.
  const bool aHigher = a.exponent > b.exponent;
  const Wide qa = static_cast<Wide>(a.mantissa) << (aHigher ? 1 : 0);
  const Wide qb = static_cast<Wide>(b.mantissa) << (aHigher ? 0 : 1);
  const Wide ea = aHigher ? 8 : 4;  // half-widths of the intervals after alignment
  const Wide eb = aHigher ? 4 : 8;
  if (qa + ea <= qb - eb) {
    return -1;
  }
  if (qb + eb <= qa - ea) {
    return 1;
  }
  return 0;
}

// As the exact number's conversion: a quotient q of at least 54 bits (fewer only at the bottom of the
// subnormal range) and its remainder, then 53 bits kept with round-to-nearest-even on the rest.
double ZYLRoundQuotient(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den, int64_t exp2) {
  if (den.count == 0) {
    return FromBits(kInfinityBits | (uint64_t{1} << 51));  // NaN; callers never divide by zero
  }
  if (num.count == 0) {
    return 0.0;
  }
  const uint64_t sign = num.negative != den.negative ? kSignBit : 0;
  const int64_t nb = BitLengthOf(num.limbs, num.count);
  const int64_t db = BitLengthOf(den.limbs, den.count);
  // |num / den| 2^exp2 lies in [2^(nb-db-1+exp2), 2^(nb-db+1+exp2)).
  if (nb - db - 1 + exp2 >= 1024) {
    return FromBits(sign | kInfinityBits);
  }
  if (nb - db + 1 + exp2 < -1075) {
    return FromBits(sign);  // below half the smallest subnormal
  }
  // Most quotients round from their 64-bit key: the value lies within 4 units of q 2^u (u its exponent
  // here), q in [2^63, 2^64), and the double keeps q's leading 53 bits m = q / 2^11. Unless the 11 bits
  // below them are within 4 units of the half-way point 1024, the value rounds as q does: down below
  // it, up above it (to 2^53 when m is all ones; a value just below 2^63 2^u still rounds to 2^63 2^u).
  // Results near the ends of the normal range take the division.
  {
    const ZYLCldQuotientKey key = ZYLQuotientKey({num.limbs, num.count, false}, {den.limbs, den.count, false});
    const uint64_t rest = key.mantissa & 2047;
    const int64_t unit = key.exponent + exp2;
    if ((rest <= 1020 || rest >= 1028) && unit >= -1085 && unit <= 959) {
      uint64_t m = key.mantissa >> 11;
      int64_t biased = unit + 1086;  // of the double m 2^(u + 11), m in [2^52, 2^53)
      if (rest >= 1028) {
        ++m;
        if (m == (uint64_t{1} << 53)) {
          m >>= 1;
          ++biased;
        }
      }
      return FromBits(sign | (static_cast<uint64_t>(biased) << 52) | (m & ((uint64_t{1} << 52) - 1)));
    }
  }
  int64_t e = nb - db - 55 + exp2;
  if (e < -1075) {
    e = -1075;
  }
  // q = floor(|num| 2^(exp2 - e) / |den|), r its remainder; the value is (q + r / den') 2^e.
  const int64_t shift = exp2 - e;
  const int64_t numShift = shift > 0 ? shift : 0;
  const int64_t denShift = shift < 0 ? -shift : 0;
  ScratchLimbs a(num.count + static_cast<int32_t>(numShift / 64) + 1);
  ScratchLimbs b(den.count + static_cast<int32_t>(denShift / 64) + 1);
  const int32_t an = ShiftedMagnitude({num.limbs, num.count, false}, numShift, a.Data());
  const int32_t bn = ShiftedMagnitude({den.limbs, den.count, false}, denShift, b.Data());
  uint64_t q = 0;
  bool sticky = true;
  if (CompareMagnitudes(a.Data(), an, b.Data(), bn) < 0) {
    q = 0;  // an exact remainder: the numerator itself, not zero
  } else {
    ScratchLimbs quotient(an - bn + 1);
    ScratchLimbs remainder(bn);
    mpn_tdiv_qr(reinterpret_cast<mp_limb_t*>(quotient.Data()), reinterpret_cast<mp_limb_t*>(remainder.Data()), 0,
                reinterpret_cast<const mp_limb_t*>(a.Data()), an, reinterpret_cast<const mp_limb_t*>(b.Data()), bn);
    // The quotient is below 2^56: one limb.
    q = quotient.Data()[0];
    sticky = Normalized(remainder.Data(), bn) != 0;
  }
  // Keep 53 significant bits, fewer where the last one would fall below 2^-1074.
  const int64_t qb = q == 0 ? 0 : 64 - __builtin_clzll(q);
  int64_t drop = qb - 53;
  if (e + drop < -1074) {
    drop = -1074 - e;
  }
  if (drop > 0) {
    const bool roundBit = drop - 1 < 64 && ((q >> (drop - 1)) & 1) != 0;
    if (!sticky && drop - 1 > 0) {
      const uint64_t below = drop - 1 >= 64 ? q : (q & ((uint64_t{1} << (drop - 1)) - 1));
      sticky = below != 0;
    }
    q = drop >= 64 ? 0 : q >> drop;
    e += drop;
    if (roundBit && (sticky || (q & 1) != 0)) {
      ++q;
    }
  }
  // value = q 2^e with q <= 2^53 and e >= -1074.
  uint64_t m = q;
  if (m == 0) {
    return FromBits(sign);
  }
  while (m < (uint64_t{1} << 52) && e > -1074) {
    m <<= 1;
    --e;
  }
  if (m == (uint64_t{1} << 53)) {
    m >>= 1;
    ++e;
  }
  if (m < (uint64_t{1} << 52)) {
    return FromBits(sign | m);  // subnormal: e == -1074
  }
  const int64_t biased = e + 1075;
  if (biased >= 2047) {
    return FromBits(sign | kInfinityBits);
  }
  return FromBits(sign | (static_cast<uint64_t>(biased) << 52) | (m & ((uint64_t{1} << 52) - 1)));
}
