// The 2x2 determinant signs of the filter and of the exact object.
#include "arith/signs.h"

int32_t SignOfIntervalDeterminant(const ZYLCldInterval& a, const ZYLCldInterval& b, const ZYLCldInterval& c,
                                  const ZYLCldInterval& d) {
  const ZYLCldInterval p = Determinant2x2(a, b, c, d);
  const int32_t s = CompareIntervals(p, ZYLCldInterval(0.0));
  if (Undecided(s)) {
    return kZYLUndecided666;
  }
  return s;
}

int32_t SignOfRationalDeterminant(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b,
                                  const ZYLCldFloatFieldExtension& c, const ZYLCldFloatFieldExtension& d) {
  const ZYLCldFloatFieldExtension p = Determinant2x2(a, b, c, d);
  return p.Sign();
}

// ---------------------------------------------------------------------------------------------------------
// Exact signs of raw double determinants.

#include <cstring>

#include "platform/expansion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace zyl_expansion;

uint64_t Bits(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Zero, or a magnitude in [low, high] (both positive powers of two), without branches.
bool ZeroOrWithin(double x, uint64_t lowBits, uint64_t highBits) {
  const uint64_t twice = Bits(x) << 1;  // the magnitude's bits, doubled: order preserved, sign dropped
  return static_cast<bool>(static_cast<int>(twice == 0) |
                           static_cast<int>((twice - (lowBits << 1)) <= ((highBits - lowBits) << 1)));
}

// Trailing zero bits of the significand of a normal double (0 to 52); 53 for zero, whose products are
// exact whatever the other factor.
int TrailingZeros(double x) {
  const uint64_t bits = Bits(x);
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  return (bits << 1) == 0 ? 53 : __builtin_ctzll(significand);
}

[[maybe_unused]] bool SmallIntegers(const double* values, int n, double limit) {
  bool small = true;
  for (int i = 0; i < n; ++i) {
    small = small && std::fabs(values[i]) <= limit;
  }
  if (!small) {
    return false;
  }
  bool integers = true;
  for (int i = 0; i < n; ++i) {
    integers = integers && static_cast<double>(static_cast<int32_t>(values[i])) == values[i];
  }
  return integers;
}

}  // namespace

#if defined(__SSE2__)
namespace {

// All lanes of the n pairs integers of magnitude at most limit. Magnitudes first (most inputs fail there,
// and a conversion of a value beyond 2^31 would be invalid), then integrality: the truncation converted
// back equals the value exactly for integers, in every rounding mode (inexact is the only exception the
// conversion raises).
bool SmallIntegerPairs(const __m128d* v, int n, double limit) {
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  const __m128d bound = _mm_set1_pd(limit);
  __m128d small = _mm_cmple_pd(_mm_and_pd(v[0], magnitude), bound);
  for (int i = 1; i < n; ++i) {
    small = _mm_and_pd(small, _mm_cmple_pd(_mm_and_pd(v[i], magnitude), bound));
  }
  if (_mm_movemask_pd(small) != 3) {
    return false;
  }
  __m128d integral = _mm_cmpeq_pd(_mm_cvtepi32_pd(_mm_cvttpd_epi32(v[0])), v[0]);
  for (int i = 1; i < n; ++i) {
    integral = _mm_and_pd(integral, _mm_cmpeq_pd(_mm_cvtepi32_pd(_mm_cvttpd_epi32(v[i])), v[i]));
  }
  return _mm_movemask_pd(integral) == 3;
}

}  // namespace
#endif

bool SmallIntegerPoints3D(const double* p1, const double* p2, const double* p3, const double* p4, const double* p5,
                          const double* p6) {
#if defined(__SSE2__)
  const __m128d v[9] = {_mm_loadu_pd(p1),
                        _mm_loadu_pd(p2),
                        _mm_loadu_pd(p3),
                        _mm_loadu_pd(p4),
                        _mm_loadu_pd(p5),
                        _mm_loadu_pd(p6),
                        _mm_loadh_pd(_mm_load_sd(p1 + 2), p2 + 2),
                        _mm_loadh_pd(_mm_load_sd(p3 + 2), p4 + 2),
                        _mm_loadh_pd(_mm_load_sd(p5 + 2), p6 + 2)};
  return SmallIntegerPairs(v, 9, 16383.0);
#else
  const double values[18] = {p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], p3[0], p3[1], p3[2],
                             p4[0], p4[1], p4[2], p5[0], p5[1], p5[2], p6[0], p6[1], p6[2]};
  return SmallIntegers(values, 18, 16383.0);
#endif
}

bool SmallIntegerPoints2D(const double* p, const double* q, const double* r, const double* s) {
#if defined(__SSE2__)
  const __m128d v[4] = {_mm_loadu_pd(p), _mm_loadu_pd(q), _mm_loadu_pd(r), _mm_loadu_pd(s)};
  return SmallIntegerPairs(v, 4, 33554431.0);
#else
  const double values[8] = {p[0], p[1], q[0], q[1], r[0], r[1], s[0], s[1]};
  return SmallIntegers(values, 8, 33554431.0);
#endif
}

// Entries zero or in [2^-450, 2^450]: products zero or in [2^-900, 2^900], their exact errors multiples of
// 2^-1004 (each entry is a multiple of 2^-502), all normal.
constexpr uint64_t kDeterminantLowBits = uint64_t{1023 - 450} << 52;
constexpr uint64_t kDeterminantHighBits = uint64_t{1023 + 450} << 52;

bool FastSignOfDeterminant2x2(double a, double b, double c, double d, int32_t& sign, bool& needsNearest) {
  const bool inRange = static_cast<bool>(static_cast<int>(ZeroOrWithin(a, kDeterminantLowBits, kDeterminantHighBits)) &
                                         static_cast<int>(ZeroOrWithin(b, kDeterminantLowBits, kDeterminantHighBits)) &
                                         static_cast<int>(ZeroOrWithin(c, kDeterminantLowBits, kDeterminantHighBits)) &
                                         static_cast<int>(ZeroOrWithin(d, kDeterminantLowBits, kDeterminantHighBits)));
  if (!inRange) {
    return false;
  }
  needsNearest = false;
  const double ad = a * d;
  const double bc = b * c;
  if (ad != bc) {
    sign = ad > bc ? 1 : -1;
    return true;
  }
  // Significands of 53 - t bits: a product is exact when its factors' trailing zeros sum to 53 or more.
  if (TrailingZeros(a) + TrailingZeros(d) >= 53 && TrailingZeros(b) + TrailingZeros(c) >= 53) {
    sign = 0;  // both products exact, and equal
    return true;
  }
  needsNearest = true;
  return true;
}

int32_t SignOfDeterminant2x2Nearest(double a, double b, double c, double d) {
  double ad;
  double adError;
  double bc;
  double bcError;
  TwoProduct(a, d, ad, adError);
  TwoProduct(b, c, bc, bcError);
  if (ad != bc) {
    return ad > bc ? 1 : -1;
  }
  return static_cast<int32_t>(adError > bcError) - static_cast<int32_t>(adError < bcError);
}

// ---------------------------------------------------------------------------------------------------------
// Adaptive mixed product.
//
// Window: every input coordinate zero or of magnitude in [2^-250, 2^262), so a multiple of 2^-302 and
// below 2^262. Every value the stages form exactly - differences and their rounding errors (multiples of
// 2^-302, below 2^263), products of two of them and their errors (multiples of 2^-604, below 2^526), of
// three (multiples of 2^-906, below 2^789), and sums of at most 192 of those - is then zero or normal and
// far below 2^996, so every two-sum, two-product and expansion step is exact; the permanent is zero or at
// least 2^-906, so the bounds below (at least 2^-106 times it) are normal too.
//
// Notation, rounding to nearest (u = 2^-53): U = u + ut for the exact differences (ut the rounding error,
// |ut_j| <= u |u_j|), B = det(u, v, w) exactly, P the permanent of u, v, w (the sum of the six monomials'
// magnitudes) and P~ its computed value (at least (1 - u)^5 P). The exact value is D = B + F + S2 + S3
// with F = det(ut, v, w) + det(u, vt, w) + det(u, v, wt), |F| <= 3 u P, S2 the three terms with two tails
// (|S2| <= 3 u^2 P) and S3 = det(ut, vt, wt) (|S3| <= u^3 P).
//
// Stage A: the double evaluation against 3.5 2^-52 P~ (the semi-static bound of interval/raw_signs.h).
// Stage B: D to about twice the working precision. Each minor, say T_x = u_y v_z - u_z v_y, is formed
//   from the two exact products (p1 + e1, p2 + e2) as th = fl(p1 - p2) with its exact error r and
//   tl = fl(fl(r + e1) - e2), so |T_x - th - tl| <= 4 u^2 (|p1| + |p2|) (r, e1, e2 are each at most u
//   times |p1| + |p2|). B = sum_j (th_j w_j + tl_j w_j) + the delta terms: the three th_j w_j exactly
//   (two-products, then two two-sums of their high parts), everything low in doubles. With
//   sum_j (|p1| + |p2|)_j |w_j| = P (to first order), the low parts - the three product errors (at most
//   u P together), the tl_j w_j (2 u P) and the two-sum errors (2 u P) - sum to at most 5 u P, and the
//   seven roundings of their sum cost 35 u^2 P, the deltas 4 u^2 P and the roundings of tl_j w_j 2 u^2 P:
//   |B - B~| <= 41 u^2 P + u |B~|. Adding F~, the double evaluation of F (nine products of a tail by a
//   double minor, summed in a chain: each term within 12 u of its magnitude, and the magnitudes of each
//   group sum to at most u P, so |F - F~| <= 36 u^2 P), c = fl(B~ + F~) satisfies
//   |D - c| <= (41 + 3 + 36 + 3.1) u^2 P + 2 u |c| (u |B~| <= u |c| + 3 u^2 P). It decides when
//   fl(|c| (1 - 2^-50)) > fl(K_B P~), K_B = 84 u^2: the factor covers (1 - u)^-6 and the two roundings
//   (the left side is at most |c| (1 - 3 u)).
// Stage C, differences exact (every tail zero): D = B, exactly. When each minor is exact in doubles (its
//   two products and their difference), B is the dot product of two double vectors, whose sign the
//   expansion of its three two-products gives; otherwise B's full expansion (at most 24 components,
//   nonoverlapping, its sign that of its largest component: the others sum to less than its lowest
//   bit).
// Stage D: D exactly, the eight determinants of the differences and their tails summed as expansions
//   (those with an all-zero tail vector skipped).
constexpr uint64_t kAdaptiveLowBits = uint64_t{1023 - 250} << 52;
constexpr uint64_t kAdaptiveWindowBits = uint64_t{3} << 61;  // 512 binades above 2^-250
constexpr double kStageAFactor = 3.5 * (1.0 + 0x1p-46) * 0x1p-52;
constexpr double kStageBFactor = 84.0 * 0x1p-106;

namespace {

// The exact det(a, b, c) of three vectors of doubles as an expansion of at most 24 components in out.
int DeterminantExpansion(const double* a, const double* b, const double* c, double* out) {
  double minor[3][4];
  double p1;
  double e1;
  double p2;
  double e2;
  TwoProduct(a[1], b[2], p1, e1);
  TwoProduct(a[2], b[1], p2, e2);
  TwoTwoDiff(p1, e1, p2, e2, minor[0]);
  TwoProduct(a[2], b[0], p1, e1);
  TwoProduct(a[0], b[2], p2, e2);
  TwoTwoDiff(p1, e1, p2, e2, minor[1]);
  TwoProduct(a[0], b[1], p1, e1);
  TwoProduct(a[1], b[0], p2, e2);
  TwoTwoDiff(p1, e1, p2, e2, minor[2]);
  double sx[8];
  double sy[8];
  double sz[8];
  const int nx = ScaleExpansion(minor[0], 4, c[0], sx);
  const int ny = ScaleExpansion(minor[1], 4, c[1], sy);
  const int nz = ScaleExpansion(minor[2], 4, c[2], sz);
  double sxy[16];
  const int nxy = SumExpansions(sx, nx, sy, ny, sxy);
  return SumExpansions(sxy, nxy, sz, nz, out);
}

bool AllZero(const double* v) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

// Stage D: the exact value, from the differences d[0..2] (u, v, w) and their tails t[0..2].
int32_t ExactSignFromTails(const double (&d)[3][3], const double (&t)[3][3]) {
  double total[192];
  double scratch[192];
  double term[24];
  int length = DeterminantExpansion(d[0], d[1], d[2], total);
  for (int mask = 1; mask < 8; ++mask) {
    const double* rows[3];
    bool zero = false;
    for (int k = 0; k < 3; ++k) {
      const bool tail = ((mask >> k) & 1) != 0;
      rows[k] = tail ? t[k] : d[k];
      zero = zero || (tail && AllZero(t[k]));
    }
    if (zero) {
      continue;
    }
    const int n = DeterminantExpansion(rows[0], rows[1], rows[2], term);
    length = SumExpansions(total, length, term, n, scratch);
    for (int i = 0; i < length; ++i) {
      total[i] = scratch[i];
    }
  }
  return Sign(total, length);
}

}  // namespace

bool AdaptiveMixedProductInputs(const double* p1, const double* p2, const double* p3, const double* p4,
                                const double* p5, const double* p6) {
  const double* const points[6] = {p1, p2, p3, p4, p5, p6};
  uint64_t offsets = 0;
  for (const double* p : points) {
    offsets |= (Bits(p[0]) - kAdaptiveLowBits) | (Bits(p[1]) - kAdaptiveLowBits) | (Bits(p[2]) - kAdaptiveLowBits);
  }
  if ((offsets & kAdaptiveWindowBits) == 0) {
    return true;
  }
  // A zero (or an input outside the window): the precise test.
  bool allowed = true;
  for (const double* p : points) {
    for (int k = 0; k < 3; ++k) {
      const uint64_t bits = Bits(p[k]);
      allowed = allowed && ((bits << 1) == 0 || ((bits - kAdaptiveLowBits) & kAdaptiveWindowBits) == 0);
    }
  }
  return allowed;
}

namespace {

template <bool kStageA>
int32_t AdaptiveSign(const double* p1, const double* p2, const double* p3, const double* p4, const double* p5,
                     const double* p6, int& stage) {
  // Differences and their rounding errors.
  double d[3][3];
  double t[3][3];
  const double* const heads[3] = {p2, p4, p6};
  const double* const bases[3] = {p1, p3, p5};
  bool exactDifferences = true;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      d[i][k] = heads[i][k] - bases[i][k];
      t[i][k] = TwoDiffTail(heads[i][k], bases[i][k], d[i][k]);
      exactDifferences = exactDifferences && t[i][k] == 0.0;
    }
  }
  const double* u = d[0];
  const double* v = d[1];
  const double* w = d[2];
  // Stage A.
  const double yz = u[1] * v[2];
  const double zy = u[2] * v[1];
  const double zx = u[2] * v[0];
  const double xz = u[0] * v[2];
  const double xy = u[0] * v[1];
  const double yx = u[1] * v[0];
  const double tx = yz - zy;
  const double ty = zx - xz;
  const double tz = xy - yx;
  const double m = (tx * w[0] + ty * w[1]) + tz * w[2];
  const double permanent =
      ((std::fabs(yz) + std::fabs(zy)) * std::fabs(w[0]) + (std::fabs(zx) + std::fabs(xz)) * std::fabs(w[1])) +
      (std::fabs(xy) + std::fabs(yx)) * std::fabs(w[2]);
  const double boundA = kStageAFactor * permanent;
  stage = 'A';
  if (kStageA && m > boundA) {
    return 1;
  }
  if (kStageA && m < -boundA) {
    return -1;
  }
  // Stage B: the minors to twice the working precision.
  double high1;
  double e1;
  double high2;
  double e2;
  double th[3];
  double tl[3];
  bool exactMinors = true;
  const int rowA[3] = {1, 2, 0};
  const int rowB[3] = {2, 0, 1};
  for (int j = 0; j < 3; ++j) {
    TwoProduct(u[rowA[j]], v[rowB[j]], high1, e1);
    TwoProduct(u[rowB[j]], v[rowA[j]], high2, e2);
    th[j] = high1 - high2;
    const double r = TwoDiffTail(high1, high2, th[j]);
    tl[j] = (r + e1) - e2;
    exactMinors = exactMinors && e1 == 0.0 && e2 == 0.0 && r == 0.0;
  }
  double sh[3];
  double se[3];
  for (int j = 0; j < 3; ++j) {
    TwoProduct(th[j], w[j], sh[j], se[j]);
  }
  double x1;
  double y1;
  double x2;
  double y2;
  TwoSum(sh[0], sh[1], x1, y1);
  TwoSum(x1, sh[2], x2, y2);
  const double low = ((((((se[0] + se[1]) + se[2]) + tl[0] * w[0]) + tl[1] * w[1]) + tl[2] * w[2]) + y1) + y2;
  const double bApprox = x2 + low;
  double f = 0.0;
  if (!exactDifferences) {
    // The first-order terms of the tails, in doubles.
    const double vwx = v[1] * w[2] - v[2] * w[1];
    const double vwy = v[2] * w[0] - v[0] * w[2];
    const double vwz = v[0] * w[1] - v[1] * w[0];
    const double wux = w[1] * u[2] - w[2] * u[1];
    const double wuy = w[2] * u[0] - w[0] * u[2];
    const double wuz = w[0] * u[1] - w[1] * u[0];
    const double* const ut = t[0];
    const double* const vt = t[1];
    const double* const wt = t[2];
    f = ((((((((ut[0] * vwx + ut[1] * vwy) + ut[2] * vwz) + vt[0] * wux) + vt[1] * wuy) + vt[2] * wuz) + wt[0] * tx) +
          wt[1] * ty) +
         wt[2] * tz);
  }
  const double c = bApprox + f;
  const double boundB = kStageBFactor * permanent;
  const double reduced = std::fabs(c) * (1.0 - 0x1p-50);
  stage = 'B';
  if (reduced > boundB) {
    return c > 0.0 ? 1 : -1;
  }
  if (exactDifferences) {
    // Stage C.
    stage = 'C';
    if (exactMinors) {
      // B = x2 + y1 + y2 + se_0 + se_1 + se_2 exactly: grow an expansion by each term (two-sums through
      // its components keep it exact and nonoverlapping); its sign is that of its largest nonzero
      // component, which outweighs all the others.
      double e[6] = {x2, 0.0, 0.0, 0.0, 0.0, 0.0};
      const double terms[5] = {y1, y2, se[0], se[1], se[2]};
      int length = 1;
      for (double term : terms) {
        double q = term;
        for (int i = 0; i < length; ++i) {
          double sum;
          double error;
          TwoSum(q, e[i], sum, error);
          e[i] = error;
          q = sum;
        }
        e[length++] = q;
      }
      for (int i = length - 1; i >= 0; --i) {
        if (e[i] != 0.0) {
          return e[i] > 0.0 ? 1 : -1;
        }
      }
      return 0;
    }
    double b[24];
    const int n = DeterminantExpansion(u, v, w, b);
    return Sign(b, n);
  }
  // Stage D.
  stage = 'D';
  return ExactSignFromTails(d, t);
}

}  // namespace

int32_t AdaptiveSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                   const double* p5, const double* p6) {
  int stage;
  return AdaptiveSign<true>(p1, p2, p3, p4, p5, p6, stage);
}

int32_t AdaptiveSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                   const double* p5, const double* p6, int& stage) {
  return AdaptiveSign<true>(p1, p2, p3, p4, p5, p6, stage);
}

int32_t AdaptiveSignOfMixedProductPastSemiStatic(const double* p1, const double* p2, const double* p3, const double* p4,
                                                 const double* p5, const double* p6) {
  int stage;
  return AdaptiveSign<false>(p1, p2, p3, p4, p5, p6, stage);
}
