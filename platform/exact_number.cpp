// Exact number on GMP rationals. Values of doubles are built from their bits (never through GMP's
// double conversion, which reads subnormals as 0 under denormals-are-zero and traps on NaN and Inf).
#include "platform/exact_number.h"

#include <gmp.h>

#include <cmath>
#include <cstring>
#include <limits>

// Each number is a GMP rational in lowest terms, kept in raw bytes inside the object, next to a
// flag that marks the undefined value. The constructors initialise the rational before anything
// reads it and the destructor clears it, so the arithmetic can run on an undefined operand too and
// merely carry the flag along. Values come in as doubles or as pairs of limb spans. They go out as
// a correctly rounded double, a fraction string, or spans that borrow the stored limbs.
static_assert(sizeof(mpq_t) <= 32, "storage of ZYLCldFloatFieldExtension too small for mpq_t");
// Q() casts the raw bytes to GMP's struct, so both size and alignment have to fit.
static_assert(alignof(__mpq_struct) <= 8, "alignment of ZYLCldFloatFieldExtension too small");

namespace {

inline mpq_ptr Q(unsigned char* rep) { return reinterpret_cast<mpq_ptr>(rep); }
inline mpq_srcptr Q(const unsigned char* rep) { return reinterpret_cast<mpq_srcptr>(rep); }

// Sets q to the exact value of the finite double x.
void SetFromFiniteDouble(mpq_ptr q, double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent;
  if (biased == 0) {
    exponent = -1074;  // subnormal or zero
  } else {
    significand |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  mpz_set_ui(mpq_numref(q), static_cast<unsigned long>(significand));
  mpz_set_ui(mpq_denref(q), 1);
  // Zero keeps the denominator 1 and skips the scaling.
  if (significand != 0) {
    if (exponent > 0) {
      mpz_mul_2exp(mpq_numref(q), mpq_numref(q), static_cast<mp_bitcnt_t>(exponent));
    } else if (exponent < 0) {
      mpz_mul_2exp(mpq_denref(q), mpq_denref(q), static_cast<mp_bitcnt_t>(-exponent));
      // GMP's rational functions expect lowest terms. Only this branch can leave a common factor
      // of two, since elsewhere the denominator is 1.
      mpq_canonicalize(q);
    }
  }
  // Negative zero becomes plain 0 here, because a rational has no signed zero.
  if (negative) {
    mpq_neg(q, q);
  }
}

// The double nearest to num / den (both positive), ties to even, with the subnormal range and overflow
// to +Inf as IEEE round-to-nearest gives them. Built on integers and assembled from bits, so no
// floating-point environment can change it.
double RoundQuotient(mpz_srcptr num, mpz_srcptr den) {
  const long nb = static_cast<long>(mpz_sizeinbase(num, 2));
  const long db = static_cast<long>(mpz_sizeinbase(den, 2));
  // num / den lies in [2^(nb-db-1), 2^(nb-db+1)).
  if (nb - db - 1 >= 1024) {
    return std::numeric_limits<double>::infinity();
  }
  if (nb - db + 1 < -1075) {
    return 0.0;  // below half the smallest subnormal
  }
  // Scale by 2^-e so that the integer quotient has at least 54 bits, but never look at bits below
  // 2^-1075 (one below the last bit of a subnormal).
  long e = nb - db - 55;
  if (e < -1075) {
    e = -1075;
  }
  mpz_t a;
  mpz_t b;
  mpz_t q;
  mpz_t r;
  mpz_inits(a, b, q, r, nullptr);
  if (e >= 0) {
    mpz_set(a, num);
    mpz_mul_2exp(b, den, static_cast<mp_bitcnt_t>(e));
  } else {
    mpz_mul_2exp(a, num, static_cast<mp_bitcnt_t>(-e));
    mpz_set(b, den);
  }
  mpz_tdiv_qr(q, r, a, b);
  // value = (q + r / b) * 2^e. Keep 53 significant bits, fewer where the last one would fall below 2^-1074.
  const long qb = static_cast<long>(mpz_sizeinbase(q, 2));
  long drop = qb - 53;
  if (e + drop < -1074) {
    drop = -1074 - e;
  }
  // Sticky records whether anything non-zero lies below the round bit, in the remainder or in the
  // quotient's lower bits. It must be gathered before the shift discards those bits.
  bool sticky = mpz_sgn(r) != 0;
  if (drop > 0) {
    const bool round_bit = mpz_tstbit(q, static_cast<mp_bitcnt_t>(drop - 1)) != 0;
    if (!sticky) {
      sticky = mpz_scan1(q, 0) < static_cast<mp_bitcnt_t>(drop - 1);
    }
    mpz_fdiv_q_2exp(q, q, static_cast<mp_bitcnt_t>(drop));
    e += drop;
    // Exactly half (round bit set, sticky clear) goes up only when the kept integer is odd, which
    // makes it even.
    if (round_bit && (sticky || mpz_odd_p(q))) {
      mpz_add_ui(q, q, 1);
    }
  }
  // value = q * 2^e with q <= 2^53 and e >= -1074.
  std::uint64_t m = static_cast<std::uint64_t>(mpz_get_ui(q));
  mpz_clears(a, b, q, r, nullptr);
  if (m == 0) {
    return 0.0;
  }
  while (m < (std::uint64_t{1} << 52) && e > -1074) {
    m <<= 1;
    --e;
  }
  // Rounding up 2^53 - 1 carries to 2^53, one bit too many; halving it is exact.
  if (m == (std::uint64_t{1} << 53)) {
    m >>= 1;
    ++e;
  }
  std::uint64_t bits;
  if (m < (std::uint64_t{1} << 52)) {
    bits = m;  // subnormal: e == -1074
  } else {
    const long biased = e + 1075;
    // Catches values that pass the early size test but reach 2^1024, including by rounding: 2^53 -
    // 1 at e = 971 carries to 2^52 at e = 972, and biased is 2047.
    if (biased >= 2047) {
      return std::numeric_limits<double>::infinity();
    }
    bits = (static_cast<std::uint64_t>(biased) << 52) | (m & ((std::uint64_t{1} << 52) - 1));
  }
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

}  // namespace

ZYLCldFloatFieldExtension::ZYLCldFloatFieldExtension() : undefined_(false) { mpq_init(Q(rep_)); }

ZYLCldFloatFieldExtension::ZYLCldFloatFieldExtension(double value) : undefined_(!std::isfinite(value)) {
  mpq_init(Q(rep_));
  if (!undefined_) {
    SetFromFiniteDouble(Q(rep_), value);
  }
}

ZYLCldFloatFieldExtension::ZYLCldFloatFieldExtension(const ZYLCldFloatFieldExtension& other)
    : undefined_(other.undefined_) {
  mpq_init(Q(rep_));
  mpq_set(Q(rep_), Q(other.rep_));
}

// Swapping with a fresh zero leaves the source a valid 0 that its destructor can clear; its
// undefined flag stays as it was.
ZYLCldFloatFieldExtension::ZYLCldFloatFieldExtension(ZYLCldFloatFieldExtension&& other) noexcept
    : undefined_(other.undefined_) {
  mpq_init(Q(rep_));
  mpq_swap(Q(rep_), Q(other.rep_));
}

ZYLCldFloatFieldExtension::~ZYLCldFloatFieldExtension() { mpq_clear(Q(rep_)); }

ZYLCldFloatFieldExtension& ZYLCldFloatFieldExtension::operator=(const ZYLCldFloatFieldExtension& other) {
  if (this != &other) {
    mpq_set(Q(rep_), Q(other.rep_));
    undefined_ = other.undefined_;
  }
  return *this;
}

// The source receives this object's old rational and frees it later, but keeps its own flag.
ZYLCldFloatFieldExtension& ZYLCldFloatFieldExtension::operator=(ZYLCldFloatFieldExtension&& other) noexcept {
  if (this != &other) {
    mpq_swap(Q(rep_), Q(other.rep_));
    undefined_ = other.undefined_;
  }
  return *this;
}

ZYLCldFloatFieldExtension& ZYLCldFloatFieldExtension::operator-=(const ZYLCldFloatFieldExtension& other) {
  undefined_ = undefined_ || other.undefined_;
  mpq_sub(Q(rep_), Q(rep_), Q(other.rep_));
  return *this;
}

ZYLCldFloatFieldExtension& ZYLCldFloatFieldExtension::operator+=(const ZYLCldFloatFieldExtension& other) {
  undefined_ = undefined_ || other.undefined_;
  mpq_add(Q(rep_), Q(rep_), Q(other.rep_));
  return *this;
}

ZYLCldFloatFieldExtension operator+(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) {
  ZYLCldFloatFieldExtension r;
  r.undefined_ = a.undefined_ || b.undefined_;
  mpq_add(Q(r.rep_), Q(a.rep_), Q(b.rep_));
  return r;
}

ZYLCldFloatFieldExtension operator-(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) {
  ZYLCldFloatFieldExtension r;
  r.undefined_ = a.undefined_ || b.undefined_;
  mpq_sub(Q(r.rep_), Q(a.rep_), Q(b.rep_));
  return r;
}

ZYLCldFloatFieldExtension operator*(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) {
  ZYLCldFloatFieldExtension r;
  r.undefined_ = a.undefined_ || b.undefined_;
  mpq_mul(Q(r.rep_), Q(a.rep_), Q(b.rep_));
  return r;
}

ZYLCldFloatFieldExtension operator/(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) {
  ZYLCldFloatFieldExtension r;
  // The zero test comes before mpq_div, which would raise a division by zero. An undefined
  // quotient stores 0.
  r.undefined_ = a.undefined_ || b.undefined_ || mpq_sgn(Q(b.rep_)) == 0;
  if (!r.undefined_) {
    mpq_div(Q(r.rep_), Q(a.rep_), Q(b.rep_));
  }
  return r;
}

ZYLCldFloatFieldExtension operator-(const ZYLCldFloatFieldExtension& a) {
  ZYLCldFloatFieldExtension r;
  r.undefined_ = a.undefined_;
  mpq_neg(Q(r.rep_), Q(a.rep_));
  return r;
}

// Since undefined equals everything, equality is not transitive: 1 and 2 both equal an undefined
// value but not each other. Test IsUndefined() before sorting or searching by these operators.
int compare(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) {
  if (a.undefined_ || b.undefined_) {
    return 0;
  }
  const int c = mpq_cmp(Q(a.rep_), Q(b.rep_));
  return (c > 0) - (c < 0);
}

bool operator!=(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) { return compare(a, b) != 0; }
bool operator==(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) { return compare(a, b) == 0; }
bool operator<(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) { return compare(a, b) < 0; }
bool operator>(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b) { return compare(a, b) > 0; }

double to_double(const ZYLCldFloatFieldExtension& a) {
  if (a.undefined_) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const int sign = mpq_sgn(Q(a.rep_));
  if (sign == 0) {
    return 0.0;
  }
  mpz_t num;
  mpz_init(num);
  // RoundQuotient needs positive operands, so it gets a copy of the numerator without its sign;
  // the denominator is already positive. A negative value too small for a subnormal therefore
  // returns -0.0.
  mpz_abs(num, mpq_numref(Q(a.rep_)));
  const double magnitude = RoundQuotient(num, mpq_denref(Q(a.rep_)));
  mpz_clear(num);
  return sign < 0 ? -magnitude : magnitude;
}

void ZYLCldFloatFieldExtension::ShiftExponents(int n) {
  if (n > 0) {
    mpq_mul_2exp(Q(rep_), Q(rep_), static_cast<mp_bitcnt_t>(n));
  } else if (n < 0) {
    // Widening to long before negating keeps the smallest int from overflowing where long is
    // wider.
    mpq_div_2exp(Q(rep_), Q(rep_), static_cast<mp_bitcnt_t>(-static_cast<long>(n)));
  }
}

void ZYLCldFloatFieldExtension::Approximate() {}

int ZYLCldFloatFieldExtension::Sign() const {
  if (undefined_) {
    return 0;
  }
  return mpq_sgn(Q(rep_));
}

bool ZYLCldFloatFieldExtension::IsUndefined() const { return undefined_; }

std::string ZYLCldFloatFieldExtension::ToFractionString() const {
  if (undefined_) {
    return "undefined";
  }
  char* text = mpq_get_str(nullptr, 10, Q(rep_));
  std::string result(text);
  // mpq_get_str allocated the text with GMP's current allocator, so it goes back through the
  // matching free function, with its size including the terminator.
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, std::strlen(text) + 1);
  return result;
}

namespace {
void SetFromSpan(mpz_ptr z, const ZYLCldLimbSpan& span) {
  // mpz_limbs_write needs a positive count, so zero asks for one limb; mpz_limbs_finish then sets
  // the size to 0.
  mp_limb_t* limbs = mpz_limbs_write(z, span.count > 0 ? span.count : 1);
  for (int32_t i = 0; i < span.count; ++i) {
    limbs[i] = static_cast<mp_limb_t>(span.limbs[i]);
  }
  mpz_limbs_finish(z, span.negative ? -span.count : span.count);
}

// Borrows z's limbs without copying, so the span is valid only until z is changed or cleared.
ZYLCldLimbSpan SpanOf(mpz_srcptr z) {
  static_assert(sizeof(mp_limb_t) == sizeof(uint64_t), "GMP limbs must be 64-bit words");
  return {reinterpret_cast<const uint64_t*>(mpz_limbs_read(z)), static_cast<int32_t>(mpz_size(z)), mpz_sgn(z) < 0};
}
}  // namespace

// Copies both spans, moves the denominator's sign to the numerator and reduces: 6 / -4 becomes -6
// / 4, then -3/2. A zero denominator gives the undefined value.
ZYLCldFloatFieldExtension ZYLCldFloatFieldExtension::FromQuotient(const ZYLCldLimbSpan& num,
                                                                  const ZYLCldLimbSpan& den) {
  ZYLCldFloatFieldExtension r;
  if (den.count == 0) {
    r.undefined_ = true;
    return r;
  }
  SetFromSpan(mpq_numref(Q(r.rep_)), num);
  SetFromSpan(mpq_denref(Q(r.rep_)), den);
  if (mpz_sgn(mpq_denref(Q(r.rep_))) < 0) {
    mpz_neg(mpq_numref(Q(r.rep_)), mpq_numref(Q(r.rep_)));
    mpz_neg(mpq_denref(Q(r.rep_)), mpq_denref(Q(r.rep_)));
  }
  mpq_canonicalize(Q(r.rep_));
  return r;
}

ZYLCldFloatFieldExtension ZYLCldFloatFieldExtension::Undefined() {
  ZYLCldFloatFieldExtension r;
  r.undefined_ = true;
  return r;
}

// The span points into this object and does not carry the undefined flag, so callers check
// IsUndefined() themselves.
ZYLCldLimbSpan ZYLCldFloatFieldExtension::NumeratorSpan() const { return SpanOf(mpq_numref(Q(rep_))); }

ZYLCldLimbSpan ZYLCldFloatFieldExtension::DenominatorSpan() const { return SpanOf(mpq_denref(Q(rep_))); }
