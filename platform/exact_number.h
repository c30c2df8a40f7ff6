// Exact field number: every value built from doubles by + - * / is held without error.
// Backed by GMP, which only platform/ sees. A non-finite double gives the undefined value: it propagates
// through arithmetic, compares equal to everything (compare 0; !=, <, > false) and converts to NaN.
// Division by zero also gives the undefined value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/exact_integer.h"

class ZYLCldFloatFieldExtension {
 public:
  ZYLCldFloatFieldExtension();              // 0
  ZYLCldFloatFieldExtension(double value);  // NOLINT: exact value of the double
  ZYLCldFloatFieldExtension(const ZYLCldFloatFieldExtension& other);
  ZYLCldFloatFieldExtension(ZYLCldFloatFieldExtension&& other) noexcept;
  ~ZYLCldFloatFieldExtension();

  ZYLCldFloatFieldExtension& operator=(const ZYLCldFloatFieldExtension& other);
  ZYLCldFloatFieldExtension& operator=(ZYLCldFloatFieldExtension&& other) noexcept;

  ZYLCldFloatFieldExtension& operator-=(const ZYLCldFloatFieldExtension& other);
  ZYLCldFloatFieldExtension& operator+=(const ZYLCldFloatFieldExtension& other);

  friend ZYLCldFloatFieldExtension operator+(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);
  friend ZYLCldFloatFieldExtension operator-(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);
  friend ZYLCldFloatFieldExtension operator*(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);
  friend ZYLCldFloatFieldExtension operator/(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);
  friend ZYLCldFloatFieldExtension operator-(const ZYLCldFloatFieldExtension& a);

  // Sign of a - b: -1, 0, +1; 0 when either is undefined.
  friend int compare(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);
  friend bool operator!=(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);
  friend bool operator==(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);
  friend bool operator<(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);
  friend bool operator>(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b);

  // Nearest double (ties to even); NaN for the undefined value; +-Inf beyond the double range.
  friend double to_double(const ZYLCldFloatFieldExtension& a);

  // Exact multiplication by 2^n.
  void ShiftExponents(int n);
  // Leaves the value unchanged: exactness first.
  void Approximate();

  // -1, 0, +1; 0 for the undefined value.
  int Sign() const;
  bool IsUndefined() const;
  // "numerator/denominator" in decimal, lowest terms ("undefined" for the undefined value): the exact
  // value as text, for tests and diagnostics.
  std::string ToFractionString() const;

  // The value num / den in lowest terms (den must not be zero).
  static ZYLCldFloatFieldExtension FromQuotient(const ZYLCldLimbSpan& num, const ZYLCldLimbSpan& den);
  static ZYLCldFloatFieldExtension Undefined();
  // Numerator (with the sign) and positive denominator in lowest terms; valid while the value lives and
  // is not changed.
  ZYLCldLimbSpan NumeratorSpan() const;
  ZYLCldLimbSpan DenominatorSpan() const;

 private:
  // Storage of the GMP value, opaque here so that callers never see GMP.
  alignas(8) unsigned char rep_[32];
  bool undefined_;
};
