// Floating-point expansion arithmetic (two-sum, two-product by splitting, expansion sums, scaling and
// compression), each step checked for the range in which it is exact.
#include "platform/expansion.h"

#include <cmath>

namespace {

// Products are exact (by splitting) when their magnitude stays in [2^-960, 2^990] and each factor below
// 2^995: no underflow of the low part, no overflow of the split.
constexpr double kProductMin = 0x1p-960;
constexpr double kProductMax = 0x1p+990;
constexpr double kFactorMax = 0x1p+995;  // splitting stays finite

using zyl_expansion::FastTwoSum;
using zyl_expansion::TwoSum;

// x + y = a b exactly; false when the product leaves the exact range.
inline bool TwoProduct(double a, double b, double& x, double& y) {
  if (!(std::fabs(a) <= kFactorMax && std::fabs(b) <= kFactorMax)) {
    return false;
  }
  x = a * b;
  const double m = std::fabs(x);
  if (!(m >= kProductMin && m <= kProductMax)) {
    return false;
  }
  zyl_expansion::TwoProduct(a, b, x, y);
  return true;
}

// h = e + f; components in increasing magnitude, zeros removed. Returns the length, or -1 when the
// capacity is exceeded or a sum overflows.
int Sum(const double* e, int eLength, const double* f, int fLength, double* h) {
  if (eLength + fLength > ZYLCldExpansion::kCapacity) {
    return -1;
  }
  double g[ZYLCldExpansion::kCapacity];
  int n = 0;
  int i = 0;
  int j = 0;
  while (i < eLength && j < fLength) {
    g[n++] = std::fabs(e[i]) < std::fabs(f[j]) ? e[i++] : f[j++];
  }
  while (i < eLength) {
    g[n++] = e[i++];
  }
  while (j < fLength) {
    g[n++] = f[j++];
  }
  if (n == 0) {
    return 0;
  }
  if (n == 1) {
    h[0] = g[0];
    return 1;
  }
  int length = 0;
  double q;
  double hh;
  FastTwoSum(g[1], g[0], q, hh);
  if (hh != 0.0) {
    h[length++] = hh;
  }
  for (int k = 2; k < n; ++k) {
    double qNew;
    TwoSum(q, g[k], qNew, hh);
    q = qNew;
    if (hh != 0.0) {
      h[length++] = hh;
    }
  }
  if (!std::isfinite(q)) {
    return -1;
  }
  if (q != 0.0) {
    h[length++] = q;
  }
  return length;
}

// h = e b. Returns the length, or -1 when a product leaves the exact range or the capacity is exceeded.
int Scale(const double* e, int eLength, double b, double* h) {
  if (eLength == 0 || b == 0.0) {
    return 0;
  }
  if (2 * eLength > ZYLCldExpansion::kCapacity) {
    return -1;
  }
  int length = 0;
  double q;
  double hh;
  if (!TwoProduct(e[0], b, q, hh)) {
    return -1;
  }
  if (hh != 0.0) {
    h[length++] = hh;
  }
  for (int i = 1; i < eLength; ++i) {
    double product1;
    double product0;
    if (!TwoProduct(e[i], b, product1, product0)) {
      return -1;
    }
    double sum;
    TwoSum(q, product0, sum, hh);
    if (hh != 0.0) {
      h[length++] = hh;
    }
    FastTwoSum(product1, sum, q, hh);
    if (hh != 0.0) {
      h[length++] = hh;
    }
  }
  if (!std::isfinite(q)) {
    return -1;
  }
  if (q != 0.0) {
    h[length++] = q;
  }
  return length;
}

// Rewrites the non-overlapping expansion e (in increasing magnitude) in place as an equal, non-adjacent
// one with no zero components and usually far fewer: each later product costs the product of lengths.
int Compress(double* e, int length) {
  if (length < 3) {
    return length;
  }
  double g[ZYLCldExpansion::kCapacity];
  int bottom = length - 1;
  double q = e[bottom];
  for (int i = length - 2; i >= 0; --i) {
    double qNew;
    double low;
    FastTwoSum(q, e[i], qNew, low);
    if (low != 0.0) {
      g[bottom--] = qNew;
      q = low;
    } else {
      q = qNew;
    }
  }
  int top = 0;
  for (int i = bottom + 1; i < length; ++i) {
    double qNew;
    double low;
    FastTwoSum(g[i], q, qNew, low);
    if (low != 0.0) {
      e[top++] = low;
    }
    q = qNew;
  }
  if (q != 0.0) {
    e[top++] = q;
  }
  return top;
}

}  // namespace

ZYLCldExpansion::ZYLCldExpansion(double value) : length_(0), exact_(true) {
  if (!std::isfinite(value)) {
    MarkNotExact();
    return;
  }
  if (value != 0.0) {
    c_[0] = value;
    length_ = 1;
  }
}

ZYLCldExpansion::ZYLCldExpansion(const ZYLCldExpansion& other) : length_(other.length_), exact_(other.exact_) {
  for (int i = 0; i < length_; ++i) {
    c_[i] = other.c_[i];
  }
}

ZYLCldExpansion& ZYLCldExpansion::operator=(const ZYLCldExpansion& other) {
  length_ = other.length_;
  exact_ = other.exact_;
  for (int i = 0; i < length_; ++i) {
    c_[i] = other.c_[i];
  }
  return *this;
}

ZYLCldExpansion operator+(const ZYLCldExpansion& a, const ZYLCldExpansion& b) {
  ZYLCldExpansion r;
  if (!a.exact_ || !b.exact_) {
    r.MarkNotExact();
    return r;
  }
  const int length = Sum(a.c_, a.length_, b.c_, b.length_, r.c_);
  if (length < 0) {
    r.MarkNotExact();
    return r;
  }
  r.length_ = Compress(r.c_, length);
  return r;
}

ZYLCldExpansion operator-(const ZYLCldExpansion& a) {
  ZYLCldExpansion r(a);
  for (int i = 0; i < r.length_; ++i) {
    r.c_[i] = -r.c_[i];
  }
  return r;
}

ZYLCldExpansion operator-(const ZYLCldExpansion& a, const ZYLCldExpansion& b) {
  ZYLCldExpansion r;
  if (!a.exact_ || !b.exact_) {
    r.MarkNotExact();
    return r;
  }
  double negated[ZYLCldExpansion::kCapacity];
  for (int i = 0; i < b.length_; ++i) {
    negated[i] = -b.c_[i];
  }
  const int length = Sum(a.c_, a.length_, negated, b.length_, r.c_);
  if (length < 0) {
    r.MarkNotExact();
    return r;
  }
  r.length_ = Compress(r.c_, length);
  return r;
}

ZYLCldExpansion operator*(const ZYLCldExpansion& a, const ZYLCldExpansion& b) {
  ZYLCldExpansion r;
  if (!a.exact_ || !b.exact_) {
    r.MarkNotExact();
    return r;
  }
  if (b.length_ == 0) {
    return r;
  }
  // The sum of a scaled by each component of b, accumulated in two alternating buffers.
  double scaled[ZYLCldExpansion::kCapacity];
  double buffers[2][ZYLCldExpansion::kCapacity];
  int length = Scale(a.c_, a.length_, b.c_[0], buffers[0]);
  int current = 0;
  for (int j = 1; j < b.length_ && length >= 0; ++j) {
    const int scaledLength = Scale(a.c_, a.length_, b.c_[j], scaled);
    if (scaledLength < 0) {
      length = -1;
      break;
    }
    length = Sum(buffers[current], length, scaled, scaledLength, buffers[1 - current]);
    current = 1 - current;
  }
  if (length < 0) {
    r.MarkNotExact();
    return r;
  }
  length = Compress(buffers[current], length);
  for (int i = 0; i < length; ++i) {
    r.c_[i] = buffers[current][i];
  }
  r.length_ = length;
  return r;
}

int ZYLCldExpansion::Sign() const {
  if (length_ == 0) {
    return 0;
  }
  return c_[length_ - 1] > 0.0 ? 1 : -1;
}

namespace zyl_expansion {

int ScaleExpansion(const double* e, int n, double b, double* h) {
  double bHigh;
  double bLow;
  Split(b, bHigh, bLow);
  double q;
  double hh;
  TwoProductPresplit(e[0], b, bHigh, bLow, q, hh);
  int length = 0;
  if (hh != 0.0) {
    h[length++] = hh;
  }
  for (int i = 1; i < n; ++i) {
    double product1;
    double product0;
    TwoProductPresplit(e[i], b, bHigh, bLow, product1, product0);
    double sum;
    TwoSum(q, product0, sum, hh);
    if (hh != 0.0) {
      h[length++] = hh;
    }
    FastTwoSum(product1, sum, q, hh);
    if (hh != 0.0) {
      h[length++] = hh;
    }
  }
  if (q != 0.0 || length == 0) {
    h[length++] = q;
  }
  return length;
}

namespace {

// Merges e and f by magnitude and sums them (with zero elimination); sign is +1 or -1 for f.
int MergeSum(const double* e, int n, const double* f, int m, double sign, double* h) {
  int i = 0;
  int j = 0;
  double eNow = e[0];
  double fNow = sign * f[0];
  double q;
  // The smaller in magnitude first: (fNow > eNow) == (fNow > -eNow) holds exactly when |eNow| < |fNow|.
  if ((fNow > eNow) == (fNow > -eNow)) {
    q = eNow;
    ++i;
    eNow = i < n ? e[i] : 0.0;
  } else {
    q = fNow;
    ++j;
    fNow = j < m ? sign * f[j] : 0.0;
  }
  int length = 0;
  double qNew;
  double hh;
  if (i < n && j < m) {
    if ((fNow > eNow) == (fNow > -eNow)) {
      FastTwoSum(eNow, q, qNew, hh);
      ++i;
      eNow = i < n ? e[i] : 0.0;
    } else {
      FastTwoSum(fNow, q, qNew, hh);
      ++j;
      fNow = j < m ? sign * f[j] : 0.0;
    }
    q = qNew;
    if (hh != 0.0) {
      h[length++] = hh;
    }
    while (i < n && j < m) {
      if ((fNow > eNow) == (fNow > -eNow)) {
        TwoSum(q, eNow, qNew, hh);
        ++i;
        eNow = i < n ? e[i] : 0.0;
      } else {
        TwoSum(q, fNow, qNew, hh);
        ++j;
        fNow = j < m ? sign * f[j] : 0.0;
      }
      q = qNew;
      if (hh != 0.0) {
        h[length++] = hh;
      }
    }
  }
  while (i < n) {
    TwoSum(q, eNow, qNew, hh);
    ++i;
    eNow = i < n ? e[i] : 0.0;
    q = qNew;
    if (hh != 0.0) {
      h[length++] = hh;
    }
  }
  while (j < m) {
    TwoSum(q, fNow, qNew, hh);
    ++j;
    fNow = j < m ? sign * f[j] : 0.0;
    q = qNew;
    if (hh != 0.0) {
      h[length++] = hh;
    }
  }
  if (q != 0.0 || length == 0) {
    h[length++] = q;
  }
  return length;
}

}  // namespace

int SumExpansions(const double* e, int n, const double* f, int m, double* h) { return MergeSum(e, n, f, m, 1.0, h); }

int DiffExpansions(const double* e, int n, const double* f, int m, double* h) { return MergeSum(e, n, f, m, -1.0, h); }

}  // namespace zyl_expansion
