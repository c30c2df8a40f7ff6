// Exact quotients n / d stored as built: numerator limbs, then denominator limbs, in one array.
#include "platform/exact_quotient.h"

#include <cstring>
#include <new>

namespace {

// KeepReduced builds the reduced value by placement new in an array of 64-bit limbs, so its type
// must not need stricter alignment than a limb.
static_assert(alignof(ZYLCldFloatFieldExtension) <= alignof(uint64_t), "the reduced value lives in limb memory");

bool IsOne(const ZYLCldLimbSpan& x) { return x.count == 1 && !x.negative && x.limbs[0] == 1; }

}  // namespace

// Zero is stored as 0/1: the numerator has no limbs, so the denominator's single limb sits at
// index 0. The other constructors delegate here first because Assign reads heap_, reduced_ and
// capacity_.
ZYLCldExactQuotient::ZYLCldExactQuotient() noexcept
    : numSize_(0),
      denSize_(1),
      capacity_(kInlineLimbs),
      undefined_(false),
      keyed_(false),
      key_{0, 0},
      heap_(nullptr),
      reduced_(nullptr) {
  inline_[0] = 1;
}

ZYLCldExactQuotient::ZYLCldExactQuotient(int64_t value) noexcept : ZYLCldExactQuotient() {
  if (value != 0) {
    // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude 2^63 has no int64_t
    // form.
    inline_[0] = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    // With a one-limb numerator the denominator moves to index 1, and its 1 must be written again.
    inline_[1] = 1;
    numSize_ = value < 0 ? -1 : 1;
  }
}

ZYLCldExactQuotient::ZYLCldExactQuotient(const ZYLCldExactInteger& num, const ZYLCldExactInteger& den)
    : ZYLCldExactQuotient() {
  const ZYLCldLimbSpan n = num.Span();
  const ZYLCldLimbSpan d = den.Span();
  if (num.IsUndefined() || den.IsUndefined() || d.count == 0) {
    Assign({nullptr, 0, false}, {nullptr, 0, false}, true);
    return;
  }
  // Differing signs make the numerator negative, so -3 / -4 is stored as 3 / 4. The count test
  // keeps a zero numerator from being marked negative.
  Assign({n.limbs, n.count, n.count != 0 && n.negative != d.negative}, {d.limbs, d.count, false}, false);
}

ZYLCldExactQuotient::ZYLCldExactQuotient(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den) : ZYLCldExactQuotient() {
  if (den.count == 0) {
    Assign({nullptr, 0, false}, {nullptr, 0, false}, true);
    return;
  }
  // The sign goes to the numerator.
  Assign({num.limbs, num.count, num.count != 0 && num.negative != den.negative}, {den.limbs, den.count, false}, false);
}

ZYLCldExactQuotient::ZYLCldExactQuotient(const ZYLCldFloatFieldExtension& value) : ZYLCldExactQuotient() {
  *this = value;
}

// Only the value is copied; the key and the reduced copy are computed again when first needed.
ZYLCldExactQuotient::ZYLCldExactQuotient(const ZYLCldExactQuotient& other) : ZYLCldExactQuotient() { *this = other; }

ZYLCldExactQuotient::~ZYLCldExactQuotient() {
  DropReduced();
  if (heap_ != nullptr) {
    ZYLFreeLimbs(heap_, capacity_);
  }
}

ZYLCldExactQuotient& ZYLCldExactQuotient::operator=(const ZYLCldExactQuotient& other) {
  if (this != &other) {
    Assign(other.NumeratorSpan(), other.DenominatorSpan(), other.undefined_);
  }
  return *this;
}

ZYLCldExactQuotient& ZYLCldExactQuotient::operator=(const ZYLCldFloatFieldExtension& value) {
  if (value.IsUndefined()) {
    Assign({nullptr, 0, false}, {nullptr, 0, false}, true);
  } else {
    Assign(value.NumeratorSpan(), value.DenominatorSpan(), false);
  }
  // The value is in lowest terms already.
  KeepReduced(value);
  return *this;
}

// The object lives in limb memory, so its destructor is called by hand before the limbs go back.
// Clearing the pointer lets Exact() build a new copy later.
void ZYLCldExactQuotient::DropReduced() {
  if (reduced_ != nullptr) {
    reduced_->~ZYLCldFloatFieldExtension();
    ZYLFreeLimbs(reinterpret_cast<uint64_t*>(reduced_), kReducedLimbs);
    reduced_ = nullptr;
  }
}

// Requires reduced_ to be null, since the old pointer is overwritten without being freed. It can
// be const because reduced_ is mutable.
void ZYLCldExactQuotient::KeepReduced(const ZYLCldFloatFieldExtension& value) const {
  void* memory = ZYLAllocateLimbs(kReducedLimbs);
  reduced_ = new (memory) ZYLCldFloatFieldExtension(value);
}

// The spans never point into this object's own limbs.
void ZYLCldExactQuotient::Assign(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den, bool undefined) {
  // Both caches describe the old value, so they are discarded before the limbs change.
  DropReduced();
  keyed_ = false;
  const int32_t total = num.count + den.count;
  // Storage only grows. For example, 7 + 6 = 13 limbs exceed the 12 inline ones and move to the
  // heap; a later 2 + 1 limbs reuse that block.
  if (total > capacity_) {
    if (heap_ != nullptr) {
      // The old limbs need no copying as they are about to be replaced, but capacity_ must still
      // hold the old block's size here.
      ZYLFreeLimbs(heap_, capacity_);
    }
    heap_ = ZYLAllocateLimbs(total);
    capacity_ = total;
  }
  uint64_t* limbs = Limbs();
  // A few limbs each: plain loops.
  for (int32_t i = 0; i < num.count; ++i) {
    limbs[i] = num.limbs[i];
  }
  for (int32_t i = 0; i < den.count; ++i) {
    limbs[num.count + i] = den.limbs[i];
  }
  // The signed count carries the sign: a negative three-limb numerator gives -3. DenominatorSpan
  // also uses its magnitude to find where the denominator starts.
  numSize_ = num.negative ? -num.count : num.count;
  denSize_ = den.count;
  undefined_ = undefined;
}

// Unlike the constructor, this does not test for a zero denominator; ZYLSetQuotient does so before
// calling.
void ZYLCldExactQuotient::Set(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den) {
  Assign({num.limbs, num.count, num.count != 0 && num.negative != den.negative}, {den.limbs, den.count, false}, false);
}

void ZYLCldExactQuotient::SetUndefined() { Assign({nullptr, 0, false}, {nullptr, 0, false}, true); }

// The reference lasts until the quotient is assigned again or destroyed, as both drop the reduced
// copy.
const ZYLCldFloatFieldExtension& ZYLCldExactQuotient::Exact() const {
  if (reduced_ == nullptr) {
    // The undefined value has no denominator limbs, while FromQuotient needs a non-zero
    // denominator, so it takes its own branch.
    KeepReduced(undefined_ ? ZYLCldFloatFieldExtension::Undefined()
                           : ZYLCldFloatFieldExtension::FromQuotient(NumeratorSpan(), DenominatorSpan()));
  }
  return *reduced_;
}

std::string ZYLCldExactQuotient::ToFractionString() const { return Exact().ToFractionString(); }

ZYLCldLimbSpan ZYLCldExactQuotient::NumeratorSpan() const {
  return {Limbs(), numSize_ < 0 ? -numSize_ : numSize_, numSize_ < 0};
}

ZYLCldLimbSpan ZYLCldExactQuotient::DenominatorSpan() const {
  return {Limbs() + (numSize_ < 0 ? -numSize_ : numSize_), denSize_, false};
}

// Passing undefined_ on keeps an undefined quotient from turning into a plain zero, as its limb
// count is 0.
ZYLCldExactInteger ZYLCldExactQuotient::Numerator() const {
  return ZYLCldExactInteger::FromSpan(NumeratorSpan(), undefined_);
}

ZYLCldExactInteger ZYLCldExactQuotient::Denominator() const {
  return ZYLCldExactInteger::FromSpan(DenominatorSpan(), undefined_);
}

void ZYLCldExactQuotient::ComputeKey() const {
  key_ = ZYLQuotientKey(NumeratorSpan(), DenominatorSpan());
  keyed_ = true;
}

// n_a / d_a against n_b / d_b with positive denominators (compare() has tried the signs and the cached
// 64-bit keys of the magnitudes): the numerators alone when the denominators are the same integer, else
// the sign of n_a d_b - n_b d_a.
int ZYLCldExactQuotient::CompareExactly(const ZYLCldExactQuotient& a, const ZYLCldExactQuotient& b) {
  const ZYLCldLimbSpan da = a.DenominatorSpan();
  const ZYLCldLimbSpan db = b.DenominatorSpan();
  if (ZYLEqualSpans(da, db)) {
    return ZYLCompareSpans(a.NumeratorSpan(), b.NumeratorSpan());
  }
  // Positive denominators preserve the order: 2/3 against 3/5 compares 2 * 5 = 10 with 3 * 3 = 9,
  // giving +1.
  return ZYLCompareProducts(a.NumeratorSpan(), db, b.NumeratorSpan(), da);
}

// (n_a d_b - n_b d_a) / (d_a d_b), with the products by a denominator 1 (the constants 0 and 1 of the
// local frame) and by a common denominator left out.
ZYLCldExactQuotient operator-(const ZYLCldExactQuotient& a, const ZYLCldExactQuotient& b) {
  if (a.undefined_ || b.undefined_) {
    ZYLCldExactQuotient r;
    r.Assign({nullptr, 0, false}, {nullptr, 0, false}, true);
    return r;
  }
  const ZYLCldExactInteger na = a.Numerator();
  const ZYLCldExactInteger nb = b.Numerator();
  const ZYLCldLimbSpan da = a.DenominatorSpan();
  const ZYLCldLimbSpan db = b.DenominatorSpan();
  // 5/6 - 1/6 becomes 4/6, keeping the denominator at its size instead of growing to 36.
  if (ZYLEqualSpans(da, db)) {
    return ZYLCldExactQuotient(na - nb, a.Denominator());
  }
  if (IsOne(da)) {
    const ZYLCldExactInteger bDen = b.Denominator();
    return ZYLCldExactQuotient(na * bDen - nb, bDen);
  }
  if (IsOne(db)) {
    const ZYLCldExactInteger aDen = a.Denominator();
    return ZYLCldExactQuotient(na - nb * aDen, aDen);
  }
  const ZYLCldExactInteger aDen = a.Denominator();
  const ZYLCldExactInteger bDen = b.Denominator();
  // The common factor stays: 1/4 - 1/6 gives (6 - 4) / 24 = 2/24, so chained subtractions lengthen
  // the limbs.
  return ZYLCldExactQuotient(na * bDen - nb * aDen, aDen * bDen);
}

double to_double(const ZYLCldExactQuotient& a) {
  if (a.undefined_) {
    return to_double(ZYLCldFloatFieldExtension::Undefined());
  }
  return ZYLRoundQuotient(a.NumeratorSpan(), a.DenominatorSpan(), 0);
}
