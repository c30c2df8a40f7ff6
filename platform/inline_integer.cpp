// The long products of ZYLCldInlineInteger, on GMP's multiplication of limb arrays.
#include "platform/inline_integer.h"

#include <gmp.h>

// Multiplies two magnitudes through mpn_mul and returns the normalized limb count; the caller
// reserves the room and applies the sign.
static_assert(sizeof(mp_limb_t) == sizeof(uint64_t) && GMP_NAIL_BITS == 0, "GMP limbs must be 64-bit words");

int32_t ZYLMultiplyInlineLimbs(const uint64_t* a, int32_t an, const uint64_t* b, int32_t bn, uint64_t* r) {
  // mpn_mul requires its first operand to be at least as long as the second.
  if (an < bn) {
    const uint64_t* t = a;
    a = b;
    b = t;
    const int32_t tn = an;
    an = bn;
    bn = tn;
  }
  mpn_mul(reinterpret_cast<mp_limb_t*>(r), reinterpret_cast<const mp_limb_t*>(a), an,
          reinterpret_cast<const mp_limb_t*>(b), bn);
  int32_t n = an + bn;
  // The top limb may be zero: 2^128 (3 limbs) times 2^64 (2 limbs) is 2^192, 4 limbs rather than
  // 5.
  while (n > 0 && r[n - 1] == 0) {
    --n;
  }
  return n;
}
