// Fixed-width signed integers for the common case of the exact object's homogeneous formulas: when one
// vertex's input doubles, scaled to their common power of two, are integers of at most a few dozen bits
// (ZYLScaleToSmallIntegers), a formula of degree d is evaluated on K-limb two's-complement integers
// whose width grows with the degree: a product of K and L limbs has K + L limbs, a sum keeps the width
// of its operands. The caller proves from the inputs' bit bound that no sum leaves its width (sums wrap
// silently otherwise). Everything is inline, integer only, with no heap.
#pragma once

#include <cstdint>

#include "platform/exact_integer.h"

template <int K>
struct ZYLCldFixedInteger {
  static_assert(K >= 1, "at least one limb");
  uint64_t limb[K];  // two's complement, least significant first

  ZYLCldFixedInteger() : limb{} {}
  explicit ZYLCldFixedInteger(int64_t value) : limb{} {
    limb[0] = static_cast<uint64_t>(value);
    for (int i = 1; i < K; ++i) {
      limb[i] = value < 0 ? ~uint64_t{0} : 0;
    }
  }

  bool IsNegative() const { return (limb[K - 1] >> 63) != 0; }
  int Sign() const {
    if (IsNegative()) {
      return -1;
    }
    for (int i = 0; i < K; ++i) {
      if (limb[i] != 0) {
        return 1;
      }
    }
    return 0;
  }
  // Values here are never undefined: non-finite input takes the general path.
  bool IsUndefined() const { return false; }
};

namespace zyl_fixed_detail {
__extension__ typedef unsigned __int128 Wide;
__extension__ typedef __int128 SignedWide;

template <int K>
inline void Negate(const uint64_t* a, uint64_t* r) {
  uint64_t carry = 1;
  for (int i = 0; i < K; ++i) {
    const uint64_t v = ~a[i] + carry;
    carry = (carry != 0 && v == 0) ? 1 : 0;
    r[i] = v;
  }
}
}  // namespace zyl_fixed_detail

template <int K>
inline ZYLCldFixedInteger<K> operator+(const ZYLCldFixedInteger<K>& a, const ZYLCldFixedInteger<K>& b) {
  using zyl_fixed_detail::Wide;
  ZYLCldFixedInteger<K> r;
  uint64_t carry = 0;
  for (int i = 0; i < K; ++i) {
    const Wide s = static_cast<Wide>(a.limb[i]) + b.limb[i] + carry;
    r.limb[i] = static_cast<uint64_t>(s);
    carry = static_cast<uint64_t>(s >> 64);
  }
  return r;
}

template <int K>
inline ZYLCldFixedInteger<K> operator-(const ZYLCldFixedInteger<K>& a, const ZYLCldFixedInteger<K>& b) {
  using zyl_fixed_detail::Wide;
  ZYLCldFixedInteger<K> r;
  uint64_t carry = 1;  // a + ~b + 1
  for (int i = 0; i < K; ++i) {
    const Wide s = static_cast<Wide>(a.limb[i]) + ~b.limb[i] + carry;
    r.limb[i] = static_cast<uint64_t>(s);
    carry = static_cast<uint64_t>(s >> 64);
  }
  return r;
}

template <int K>
inline ZYLCldFixedInteger<K> operator-(const ZYLCldFixedInteger<K>& a) {
  ZYLCldFixedInteger<K> r;
  zyl_fixed_detail::Negate<K>(a.limb, r.limb);
  return r;
}

inline ZYLCldFixedInteger<1> operator+(const ZYLCldFixedInteger<1>& a, const ZYLCldFixedInteger<1>& b) {
  ZYLCldFixedInteger<1> r;
  r.limb[0] = a.limb[0] + b.limb[0];
  return r;
}

inline ZYLCldFixedInteger<1> operator-(const ZYLCldFixedInteger<1>& a, const ZYLCldFixedInteger<1>& b) {
  ZYLCldFixedInteger<1> r;
  r.limb[0] = a.limb[0] - b.limb[0];
  return r;
}

inline ZYLCldFixedInteger<2> operator*(const ZYLCldFixedInteger<1>& a, const ZYLCldFixedInteger<1>& b) {
  using zyl_fixed_detail::SignedWide;
  using zyl_fixed_detail::Wide;
  const SignedWide p = static_cast<SignedWide>(static_cast<int64_t>(a.limb[0])) * static_cast<int64_t>(b.limb[0]);
  ZYLCldFixedInteger<2> r;
  r.limb[0] = static_cast<uint64_t>(static_cast<Wide>(p));
  r.limb[1] = static_cast<uint64_t>(static_cast<Wide>(p) >> 64);
  return r;
}

// Full product of K and L limbs: the product of the magnitudes, negated when the signs differ.
template <int K, int L>
inline ZYLCldFixedInteger<K + L> operator*(const ZYLCldFixedInteger<K>& a, const ZYLCldFixedInteger<L>& b) {
  using zyl_fixed_detail::Wide;
  uint64_t ua[K];
  uint64_t ub[L];
  const bool na = a.IsNegative();
  const bool nb = b.IsNegative();
  if (na) {
    zyl_fixed_detail::Negate<K>(a.limb, ua);
  } else {
    for (int i = 0; i < K; ++i) {
      ua[i] = a.limb[i];
    }
  }
  if (nb) {
    zyl_fixed_detail::Negate<L>(b.limb, ub);
  } else {
    for (int i = 0; i < L; ++i) {
      ub[i] = b.limb[i];
    }
  }
  ZYLCldFixedInteger<K + L> r;
  for (int j = 0; j < L; ++j) {
    uint64_t carry = 0;
    for (int i = 0; i < K; ++i) {
      const Wide p = static_cast<Wide>(ua[i]) * ub[j] + r.limb[i + j] + carry;
      r.limb[i + j] = static_cast<uint64_t>(p);
      carry = static_cast<uint64_t>(p >> 64);
    }
    r.limb[K + j] = carry;
  }
  if (na != nb) {
    zyl_fixed_detail::Negate<K + L>(r.limb, r.limb);
  }
  return r;
}

// The magnitude of x in `magnitude` (K limbs) and its span (normalized: no leading zero limb).
template <int K>
inline ZYLCldLimbSpan ZYLMagnitudeSpan(const ZYLCldFixedInteger<K>& x, uint64_t* magnitude) {
  const bool negative = x.IsNegative();
  if (negative) {
    zyl_fixed_detail::Negate<K>(x.limb, magnitude);
  } else {
    for (int i = 0; i < K; ++i) {
      magnitude[i] = x.limb[i];
    }
  }
  int32_t count = K;
  while (count > 0 && magnitude[count - 1] == 0) {
    --count;
  }
  return {magnitude, count, negative && count > 0};
}

// True when every one of the `count` doubles is finite and, divided by the common power of two of the
// non-zero ones (ZYLCommonScaleExponent), an integer of magnitude below 2^bits (bits <= 63); then out[i]
// holds that integer. Read on the bits: no floating-point operation.
inline bool ZYLScaleToSmallIntegers(const double* values, int count, int bits, int64_t* out) {
  int32_t lowest = 1 << 20;
  int32_t highest = -(1 << 20);
  for (int i = 0; i < count; ++i) {
    uint64_t b;
    __builtin_memcpy(&b, &values[i], sizeof b);
    const int biased = static_cast<int>((b >> 52) & 0x7ff);
    const uint64_t fraction = b & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) {
      return false;
    }
    if (biased == 0) {
      if (fraction == 0) {
        continue;
      }
      const int32_t low = -1074 + __builtin_ctzll(fraction);
      const int32_t high = -1074 + 63 - __builtin_clzll(fraction);
      lowest = low < lowest ? low : lowest;
      highest = high > highest ? high : highest;
    } else {
      const int32_t exponent = biased - 1075;
      const int32_t low = exponent + (fraction != 0 ? __builtin_ctzll(fraction) : 52);
      const int32_t high = exponent + 52;
      lowest = low < lowest ? low : lowest;
      highest = high > highest ? high : highest;
    }
  }
  if (highest < lowest) {
    for (int i = 0; i < count; ++i) {
      out[i] = 0;  // all zeros
    }
    return true;
  }
  // |x| / 2^lowest < 2^(highest - lowest + 1).
  if (highest - lowest + 1 > bits) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    uint64_t b;
    __builtin_memcpy(&b, &values[i], sizeof b);
    const int biased = static_cast<int>((b >> 52) & 0x7ff);
    uint64_t significand = b & ((uint64_t{1} << 52) - 1);
    int32_t exponent = -1074;
    if (biased != 0) {
      significand |= uint64_t{1} << 52;
      exponent = biased - 1075;
    }
    const int32_t shift = exponent - lowest;
    uint64_t magnitude = 0;
    if (significand != 0) {
      magnitude = shift >= 0 ? significand << shift : significand >> -shift;
    }
    out[i] = (b >> 63) != 0 ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  }
  return true;
}

// The same integer in the arithmetic of any size.
template <int K>
inline ZYLCldExactInteger ZYLIntegerOf(const ZYLCldFixedInteger<K>& x) {
  uint64_t magnitude[K];
  return ZYLCldExactInteger::FromSpan(ZYLMagnitudeSpan(x, magnitude));
}

inline const ZYLCldExactInteger& ZYLIntegerOf(const ZYLCldExactInteger& x) { return x; }

// The integer of the span in K limbs; false when its magnitude needs K limbs or more (it would not keep
// its sign).
template <int K>
inline bool ZYLFixedFromSpan(const ZYLCldLimbSpan& span, ZYLCldFixedInteger<K>* out) {
  if (span.count >= K) {
    return false;
  }
  ZYLCldFixedInteger<K> r;
  for (int32_t i = 0; i < span.count; ++i) {
    r.limb[i] = span.limbs[i];
  }
  if (span.negative) {
    zyl_fixed_detail::Negate<K>(r.limb, r.limb);
  }
  *out = r;
  return true;
}
