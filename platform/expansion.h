// Exact sums and products of doubles as floating-point expansions: a value is the exact sum of
// non-overlapping double components, in increasing magnitude, formed by error-free two-sum and
// two-product steps. No heap, no normalisation: for the division-free determinants of the raw-sign
// predicates this is much faster than rationals. An expansion is exact only while every step stays in
// the range where those transformations are exact; a step that leaves it (or a non-finite input, or a
// result longer than the capacity) makes the value not exact, and the caller then computes on
// ZYLCldFloatFieldExtension. Computes in round-to-nearest: use inside a ZYLFpEnvScope.
#pragma once

#include <cstdint>

class ZYLCldExpansion {
 public:
  // Longest expansion held: enough for a mixed product of three vectors of two-component differences.
  static constexpr int kCapacity = 192;

  ZYLCldExpansion() : length_(0), exact_(true) {}  // 0
  explicit ZYLCldExpansion(double value);           // exact value of a finite double; not exact otherwise
  ZYLCldExpansion(const ZYLCldExpansion& other);
  ZYLCldExpansion& operator=(const ZYLCldExpansion& other);

  friend ZYLCldExpansion operator+(const ZYLCldExpansion& a, const ZYLCldExpansion& b);
  friend ZYLCldExpansion operator-(const ZYLCldExpansion& a, const ZYLCldExpansion& b);
  friend ZYLCldExpansion operator*(const ZYLCldExpansion& a, const ZYLCldExpansion& b);
  friend ZYLCldExpansion operator-(const ZYLCldExpansion& a);

  // False when a step could not be carried out exactly: the value is then meaningless.
  bool IsExact() const { return exact_; }
  // -1, 0, +1: the sign of the largest component (only meaningful when IsExact()).
  int Sign() const;
  int Length() const { return length_; }

 private:
  void MarkNotExact() {
    exact_ = false;
    length_ = 0;
  }

  int32_t length_;
  bool exact_;
  double c_[kCapacity];
};
