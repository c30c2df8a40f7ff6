// Exact sums and products of doubles as floating-point expansions: a value is the exact sum of
// non-overlapping double components, in increasing magnitude, formed by error-free two-sum and
// two-product steps. No heap, no normalisation: for the division-free determinants of the raw-sign
// predicates this is much faster than rationals. An expansion is exact only while every step stays in
// the range where those transformations are exact; a step that leaves it (or a non-finite input, or a
// result longer than the capacity) makes the value not exact, and the caller then computes on
// ZYLCldFloatFieldExtension. Computes in round-to-nearest: use inside a ZYLFpEnvScope.
#pragma once

#include <cmath>
#include <cstdint>

class ZYLCldExpansion {
 public:
  // Longest expansion held: enough for a mixed product of three vectors of two-component differences.
  static constexpr int kCapacity = 192;

  ZYLCldExpansion() : length_(0), exact_(true) {}  // 0
  explicit ZYLCldExpansion(double value);          // exact value of a finite double; not exact otherwise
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

// ---------------------------------------------------------------------------------------------------------
// Error-free transformations and expansion arithmetic on caller-owned fixed-size arrays, for adaptive
// exact signs: no heap, no object copies. An expansion here is an array of nonoverlapping doubles in
// increasing magnitude, its value their exact sum. Preconditions of every function: round to nearest with
// ties to even, no flush-to-zero or denormals-are-zero (a ZYLFpEnvScope), and operands whose exact
// products and sums stay zero or normal and below 2^996 in magnitude (the callers guarantee it with a range
// test on their inputs). Shared by every exact evaluation on doubles.
namespace zyl_expansion {

// x + y = a + b exactly, x = fl(a + b).
inline void TwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bVirtual = x - a;
  const double aVirtual = x - bVirtual;
  const double bRound = b - bVirtual;
  const double aRound = a - aVirtual;
  y = aRound + bRound;
}

// The same when |a| >= |b| (or a = 0).
inline void FastTwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bVirtual = x - a;
  y = b - bVirtual;
}

// x + y = a - b exactly, x = fl(a - b).
inline void TwoDiff(double a, double b, double& x, double& y) {
  x = a - b;
  const double bVirtual = a - x;
  const double aVirtual = x + bVirtual;
  const double bRound = bVirtual - b;
  const double aRound = a - aVirtual;
  y = aRound + bRound;
}

// The exact error a - b - x of x = fl(a - b).
inline double TwoDiffTail(double a, double b, double x) {
  const double bVirtual = a - x;
  const double aVirtual = x + bVirtual;
  const double bRound = bVirtual - b;
  const double aRound = a - aVirtual;
  return aRound + bRound;
}

// a = high + low, each with at most 26 significant bits.
inline void Split(double a, double& high, double& low) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double big = c - a;
  high = c - big;
  low = a - high;
}

// x + y = a b exactly, x = fl(a b).
inline void TwoProduct(double a, double b, double& x, double& y) {
  x = a * b;
#if defined(__FMA__) || defined(__aarch64__)
  y = std::fma(a, b, -x);
#else
  double aHigh;
  double aLow;
  double bHigh;
  double bLow;
  Split(a, aHigh, aLow);
  Split(b, bHigh, bLow);
  const double err1 = x - aHigh * bHigh;
  const double err2 = err1 - aLow * bHigh;
  const double err3 = err2 - aHigh * bLow;
  y = aLow * bLow - err3;
#endif
}

// The same with b already split.
inline void TwoProductPresplit(double a, double b, double bHigh, double bLow, double& x, double& y) {
  x = a * b;
#if defined(__FMA__) || defined(__aarch64__)
  (void)bHigh;
  (void)bLow;
  y = std::fma(a, b, -x);
#else
  double aHigh;
  double aLow;
  Split(a, aHigh, aLow);
  const double err1 = x - aHigh * bHigh;
  const double err2 = err1 - aLow * bHigh;
  const double err3 = err2 - aHigh * bLow;
  y = aLow * bLow - err3;
#endif
}

// (a1 + a0) - (b1 + b0) for two two-component expansions, as four components x[0..3] (increasing
// magnitude, nonoverlapping, some possibly zero).
inline void TwoTwoDiff(double a1, double a0, double b1, double b0, double* x) {
  double i;
  double j;
  double zero;
  TwoDiff(a0, b0, i, x[0]);
  TwoSum(a1, i, j, zero);
  TwoDiff(zero, b1, i, x[1]);
  TwoSum(j, i, x[3], x[2]);
}

// h = e b, with zero components removed; h holds up to 2 n components. Returns the length.
int ScaleExpansion(const double* e, int n, double b, double* h);

// h = e + f, with zero components removed; h holds up to n + m components (it may not alias e or f).
// Returns the length; the sum of zero expansions has one zero component.
int SumExpansions(const double* e, int n, const double* f, int m, double* h);

// h = e - f, as SumExpansions with f negated (f is read, not changed).
int DiffExpansions(const double* e, int n, const double* f, int m, double* h);

// An approximation of the value (the components summed in increasing order).
inline double Estimate(const double* e, int n) {
  double q = e[0];
  for (int i = 1; i < n; ++i) {
    q += e[i];
  }
  return q;
}

// -1, 0, +1: the sign of an expansion without zero components (its largest component's), or of a single
// zero component.
inline int Sign(const double* e, int n) {
  const double top = e[n - 1];
  return static_cast<int>(top > 0.0) - static_cast<int>(top < 0.0);
}

}  // namespace zyl_expansion
