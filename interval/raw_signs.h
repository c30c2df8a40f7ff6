// Filter, orientation signs of raw double points: the error-bound stages of operations 26 (and so 25),
// 28, 29 and 30.
//
// The static stages run first, in the caller's floating-point environment, before any rounding scope:
// they are sound in every rounding mode, with or without flush-to-zero and denormals-are-zero, and they
// raise no floating-point exception but inexact, so a call they decide never reads or writes the control
// word and never traps, whatever exceptions the caller has unmasked (inexact aside). The semi-static
// stages run inside the scope (round to nearest, no flushing, every exception masked). Each stage answers
// +1 or -1 only where it proves the sign, else 0.
//
// Error model. One operation x op y on doubles whose exact result r is zero or has |r| >= 2^-1022 (no
// underflow) and |r| < 2^1023 (no overflow) gives fl(r) with |fl(r) - r| < ulp(r) <= 2^-52 |r| in any
// rounding mode, also <= 2^-52 |fl(r)|, and <= 2^-53 |r| (and 2^-53 |fl(r)|) when rounding to nearest.
// Below, e = 2^-52 and u = 2^-53. Each stage's range conditions make every intermediate result -
// differences, products, minors, sums, the permanent and the bound itself - zero or inside that range, so
// the model holds for every operation and no absolute error terms arise: with no subnormal operand or
// result anywhere, flush-to-zero and denormals-are-zero change nothing, and no operation can underflow,
// overflow or be invalid.
//
// Grid argument used by the range conditions: a double x with |x| >= 2^-k is an integer multiple of
// 2^(-k-52). Sums and differences of multiples of g are multiples of g, a product of multiples of g and h
// is a multiple of g h, and rounding a multiple of g (g >= 2^-1074) to a double gives a multiple of g:
// either its magnitude is below 2^53 g and it is representable, or the ulp of its binade is at least g.
// So once every input is zero or at least 2^-k in magnitude, every intermediate of a formula of degree d
// in the inputs' differences is a multiple of 2^(-d(k+52)), hence zero or at least that in magnitude.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "arith/vector.h"

// ---------------------------------------------------------------------------------------------------------
// Input window of the static stages: every input coordinate is zero or has |x| in [2^-250, 2^262) (the
// window of the exact object's adaptive stages too, arith/signs.h).
//
// The test is on the bits, with integer operations only (no floating-point operation touches an input
// before it passed, so a NaN, an infinity or a subnormal raises nothing and DAZ cannot hide it). For the
// bits b of x (sign s, magnitude a), t = b - bits(2^-250) has bits 61 and 62 clear exactly when a lies in
// the window of 512 binades: with s = 0, a in the window gives t in [0, 2^61), a above it t in [2^61, 2^63)
// and a below it a wrapped t >= 2^64 - 2^62; with s = 1 the same shifted by 2^63 (bit 63, ignored), a below
// the window giving t in [2^63 - bits(2^-250), 2^63), above 2^62. So one subtraction per value and one OR
// test all of them; zero (and -0.0) fails this fast test and is accepted by the precise one.
constexpr uint64_t kStaticInputLowBits = uint64_t{1023 - 250} << 52;  // the bits of 2^-250
constexpr uint64_t kStaticInputWindowBits = uint64_t{3} << 61;

inline uint64_t StaticWindowOffset(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits - kStaticInputLowBits;
}

// Zero, or a magnitude in [2^-250, 2^262).
inline bool StaticInputAllowed(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return (bits << 1) == 0 || (StaticWindowOffset(x) & kStaticInputWindowBits) == 0;
}

// The precise test of the points' coordinates (two or three each), for calls with a zero coordinate (or
// out of range): out of line, off the common path.
__attribute__((noinline, cold)) inline bool StaticPointsAllowed(int dim, const double* p1, const double* p2,
                                                                const double* p3, const double* p4,
                                                                const double* p5 = nullptr,
                                                                const double* p6 = nullptr) {
  const double* const points[6] = {p1, p2, p3, p4, p5, p6};
  bool allowed = true;
  for (const double* p : points) {
    for (int k = 0; p != nullptr && k < dim; ++k) {
      allowed = allowed && StaticInputAllowed(p[k]);
    }
  }
  return allowed;
}

// ---------------------------------------------------------------------------------------------------------
// Static stage of the mixed product ((p2 - p1) x (p4 - p3)) . (p6 - p5), for the exact differences.
//
// Computed: u, v, w the differences rounded in the caller's mode; t = u x v (each coordinate two products
// and a difference), m~ = (tx wx + ty wy) + tz wz; mj the maximum of |uj|, |vj|, |wj| for each column j,
// and M = mx my mz.
//
// Ranges. Inputs zero or in [2^-250, 2^262): by the grid argument the differences are zero or at least
// 2^-302, the products and minors zero or at least 2^-604, the products by w and the sums zero or at least
// 2^-906, the bound's partial products at least 28 e 2^-302, 28 e 2^-604 and 28 e 2^-906 (> 2^-1022).
// Above, the differences are at most 2^263, products 2^526, minors 2^527, products by w 2^790, sums 2^792.
// (A zero column gives M = 0, a bound of 0 and m~ exactly 0: undecided, as the exact value is 0.)
//
// Error, first order in e, any rounding mode:
// (A) the rounding of the differences. With U = u + du (|du_j| <= e |u_j| <= e m_j, and the same for V, W),
//     det(U, V, W) - det(u, v, w) is the sum of det(du, v, w), det(u, dv, w), det(u, v, dw) and terms of
//     order e^2. A determinant of three vectors whose entries are bounded by a_j, b_j, c_j column by column
//     is at most 4 (the largest determinant of a 3x3 matrix with entries in [-1, 1]) times the product of
//     the bounds: each of the three terms is at most 4 e M, together 12 e M.
// (B) the evaluation on u, v, w. The six products err by e each against the permanent, at most 6 M; each
//     minor's rounding and each product by w err by e |t_j w_j|, and sum_j m_j |(u x v)_j| <= 4 M (the
//     largest l1 norm of a cross product of vectors in [-1, 1]^3 is 4: at the cube's vertices it has at
//     most two nonzero coordinates of magnitude 2): 4 e M each; the first sum errs by e |sx + sy| <= e
//     (|m| + |sz|) <= e (|m| + 2 M), where |m| is itself of order e M whenever m~ has the wrong sign; the
//     last rounding is relative to m~ itself and only scales it by (1 + e).
// So when m~ and the exact value have opposite signs (or the exact value is 0), |m~| <= 28 e M (1 + 4 e),
// and the bound K mx my mz, computed with three roundings (each at least (1 - e) times its exact value),
// proves the sign with K = 28 e (1 + 2^-46). The stage takes K = 32 e = 2^-47, a power of two: scaling by
// it is exact (the bound is normal: zero or at least 2^-47 2^-906), in any order, and on SSE2 the fast path
// applies it to the bits, as an exponent offset, without a multiplication. Adversarial searches reach
// 26.3 e M in the directed modes and 9.8 e M to nearest (tests/test_raw_signs_bounds.cpp keeps the worst
// cases).
constexpr int kStaticMixedProductErrorExponent = -47;
constexpr double kStaticMixedProductErrorFactor = 0x1p-47;
static_assert(kStaticMixedProductErrorFactor >= 28.0 * (1.0 + 0x1p-46) * 0x1p-52, "the proven factor");

// The computed mixed product of the differences and the column maxima; false when an input lies outside
// the window (nothing is computed then). The portable version, and on SSE2 the same operations on pairs.
inline bool StaticMixedProductPartsPortable(const double* p1, const double* p2, const double* p3, const double* p4,
                                            const double* p5, const double* p6, double& m, double& maxX, double& maxY,
                                            double& maxZ) {
  uint64_t offsets = 0;
  const double* const points[6] = {p1, p2, p3, p4, p5, p6};
  for (const double* p : points) {
    offsets |= StaticWindowOffset(p[0]) | StaticWindowOffset(p[1]) | StaticWindowOffset(p[2]);
  }
  if ((offsets & kStaticInputWindowBits) != 0 && !StaticPointsAllowed(3, p1, p2, p3, p4, p5, p6)) {
    return false;
  }
  using DoubleVector = ZYLR3DVector<double>;
  const DoubleVector u = ZYLRoundedDifference<DoubleVector>(p2, p1);
  const DoubleVector v = ZYLRoundedDifference<DoubleVector>(p4, p3);
  const DoubleVector w = ZYLRoundedDifference<DoubleVector>(p6, p5);
  maxX = std::max(std::max(std::fabs(u.x), std::fabs(v.x)), std::fabs(w.x));
  maxY = std::max(std::max(std::fabs(u.y), std::fabs(v.y)), std::fabs(w.y));
  maxZ = std::max(std::max(std::fabs(u.z), std::fabs(v.z)), std::fabs(w.z));
  m = MixedProduct(u, v, w);
  return true;
}

#if defined(__SSE2__)
namespace zyl_static_detail {
inline double Low(__m128d v) { return _mm_cvtsd_f64(v); }
inline double High(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

// The window test of four doubles at once, on their high halves. The low half of kStaticInputLowBits is
// zero, so the high half of b - kStaticInputLowBits is (the high half of b) - (its high half), with no
// borrow: bits 61 and 62 of the 64-bit test are bits 29 and 30 of this one. The high halves of a and b are
// gathered into one register (a shuffle, no arithmetic on the doubles) and offset together.
inline __m128i HighHalfWindowOffsets(__m128d a, __m128d b) {
  const __m128i highs = _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(a), _mm_castpd_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
  return _mm_sub_epi32(highs, _mm_set1_epi32(static_cast<int>(kStaticInputLowBits >> 32)));
}
// True when no offset of the OR of HighHalfWindowOffsets results has bit 29 or 30 set: every double they
// came from lies in the window (zero included among those refused: the callers' precise test accepts it).
inline bool InFastWindow(__m128i offsets) {
  constexpr uint64_t kWindowBitsOfTwoHalves = (kStaticInputWindowBits >> 32) | kStaticInputWindowBits;
  offsets = _mm_or_si128(offsets, _mm_shuffle_epi32(offsets, _MM_SHUFFLE(1, 0, 3, 2)));
  return (static_cast<uint64_t>(_mm_cvtsi128_si64(offsets)) & kWindowBitsOfTwoHalves) == 0;
}

// The sign bits cleared, on both lanes: one load of a 16-byte constant. (Seeing the constant, GCC would
// rebuild it from an 8-byte one with a shuffle, an operation more on the busiest units; the load is
// written out so that it stays one load.)
alignas(16) constexpr uint64_t kMagnitudeMaskPair[2] = {0x7FFFFFFFFFFFFFFFu, 0x7FFFFFFFFFFFFFFFu};
inline __m128d MagnitudeMask() {
  __m128d mask;
  __asm__("movapd %1, %0" : "=x"(mask) : "m"(kMagnitudeMaskPair));
  return mask;
}
}  // namespace zyl_static_detail

// The same values as the portable version, bit for bit: the same operations in the same order, two lanes
// at a time where they are independent.
inline bool StaticMixedProductParts(const double* p1, const double* p2, const double* p3, const double* p4,
                                    const double* p5, const double* p6, double& m, double& maxX, double& maxY,
                                    double& maxZ) {
  using namespace zyl_static_detail;
  const __m128d xy1 = _mm_loadu_pd(p1);
  const __m128d xy2 = _mm_loadu_pd(p2);
  const __m128d xy3 = _mm_loadu_pd(p3);
  const __m128d xy4 = _mm_loadu_pd(p4);
  const __m128d xy5 = _mm_loadu_pd(p5);
  const __m128d xy6 = _mm_loadu_pd(p6);
  const __m128d z13 = _mm_loadh_pd(_mm_load_sd(p1 + 2), p3 + 2);
  const __m128d z24 = _mm_loadh_pd(_mm_load_sd(p2 + 2), p4 + 2);
  const __m128d z56 = _mm_loadh_pd(_mm_load_sd(p5 + 2), p6 + 2);
  const __m128i offsets =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(HighHalfWindowOffsets(xy1, xy2), HighHalfWindowOffsets(xy3, xy4)),
                                _mm_or_si128(HighHalfWindowOffsets(xy5, xy6), HighHalfWindowOffsets(z13, z24))),
                   HighHalfWindowOffsets(z56, z56));
  if (!InFastWindow(offsets) && !StaticPointsAllowed(3, p1, p2, p3, p4, p5, p6)) {
    return false;
  }
  const __m128d uxy = _mm_sub_pd(xy2, xy1);
  const __m128d vxy = _mm_sub_pd(xy4, xy3);
  const __m128d wxy = _mm_sub_pd(xy6, xy5);
  const __m128d uvz = _mm_sub_pd(z24, z13);  // (uz, vz)
  const double wz = High(z56) - Low(z56);
  const __m128d magnitude = MagnitudeMask();
  // Column maxima of magnitudes (no NaN here, and no -0.0 after the mask: the order does not matter).
  const __m128d maxUV = _mm_max_pd(_mm_and_pd(vxy, magnitude), _mm_and_pd(uxy, magnitude));
  const __m128d maxXY = _mm_max_pd(_mm_and_pd(wxy, magnitude), maxUV);
  const __m128d absUVZ = _mm_and_pd(uvz, magnitude);
  maxX = Low(maxXY);
  maxY = High(maxXY);
  maxZ = std::max(std::max(Low(absUVZ), High(absUVZ)), std::fabs(wz));
  // t = u x v: (tx, ty) = (uy, uz) (vz, vx) - (uz, ux) (vy, vz), tz = ux vy - uy vx.
  const __m128d uyz = _mm_shuffle_pd(uxy, uvz, 1);
  const __m128d vzx = _mm_shuffle_pd(uvz, vxy, 1);
  const __m128d uzx = _mm_shuffle_pd(uvz, uxy, 0);
  const __m128d vyz = _mm_shuffle_pd(vxy, uvz, 3);
  const __m128d txy = _mm_sub_pd(_mm_mul_pd(uyz, vzx), _mm_mul_pd(uzx, vyz));
  const __m128d zProducts = _mm_mul_pd(uxy, _mm_shuffle_pd(vxy, vxy, 1));  // (ux vy, uy vx)
  const double tz = Low(zProducts) - High(zProducts);
  const __m128d sxy = _mm_mul_pd(txy, wxy);
  m = (Low(sxy) + High(sxy)) + tz * wz;
  return true;
}
// The same for the orientation of four points, (p, q, p, r, p, s): the shared point read once. The
// coordinates as loaded: (x, y) of each point, (q.z, r.z) and (s.z, p.z).
struct OrientationLoads {
  __m128d xyP;
  __m128d xyQ;
  __m128d xyR;
  __m128d xyS;
  __m128d zQR;
  __m128d zSP;
};

inline OrientationLoads LoadOrientation(const double* p, const double* q, const double* r, const double* s) {
  return {_mm_loadu_pd(p),
          _mm_loadu_pd(q),
          _mm_loadu_pd(r),
          _mm_loadu_pd(s),
          _mm_loadh_pd(_mm_load_sd(q + 2), r + 2),
          _mm_loadh_pd(_mm_load_sd(s + 2), p + 2)};
}

// The fast window test of the twelve coordinates: false also when one is zero.
inline bool OrientationInFastWindow(const OrientationLoads& in) {
  using namespace zyl_static_detail;
  return InFastWindow(
      _mm_or_si128(_mm_or_si128(HighHalfWindowOffsets(in.xyP, in.xyQ), HighHalfWindowOffsets(in.xyR, in.xyS)),
                   HighHalfWindowOffsets(in.zQR, in.zSP)));
}

// The stage's values from coordinates in the window.
inline void OrientationPartsInWindow(const OrientationLoads& in, __m128d& mLane, double& maxX, double& maxY,
                                     double& maxZ) {
  using namespace zyl_static_detail;
  const __m128d uxy = _mm_sub_pd(in.xyQ, in.xyP);
  const __m128d vxy = _mm_sub_pd(in.xyR, in.xyP);
  const __m128d wxy = _mm_sub_pd(in.xyS, in.xyP);
  const __m128d zPP = _mm_unpackhi_pd(in.zSP, in.zSP);
  const __m128d uvz = _mm_sub_pd(in.zQR, zPP);  // (uz, vz)
  const __m128d wz = _mm_sub_sd(in.zSP, zPP);   // wz in lane 0
  // The products first, the column maxima after: each difference's last use is then its magnitude, taken
  // in place (SSE2 operations overwrite an operand, so the other order copies every difference).
  const __m128d uyz = _mm_shuffle_pd(uxy, uvz, 1);
  const __m128d vzx = _mm_shuffle_pd(uvz, vxy, 1);
  const __m128d uzx = _mm_shuffle_pd(uvz, uxy, 0);
  const __m128d vyz = _mm_shuffle_pd(vxy, uvz, 3);
  const __m128d txy = _mm_sub_pd(_mm_mul_pd(uyz, vzx), _mm_mul_pd(uzx, vyz));
  const __m128d zProducts = _mm_mul_pd(uxy, _mm_shuffle_pd(vxy, vxy, 1));
  const __m128d tz = _mm_sub_sd(zProducts, _mm_unpackhi_pd(zProducts, zProducts));
  const __m128d sxy = _mm_mul_pd(txy, wxy);
  // m = (sx + sy) + tz wz, in lane 0 (lane by lane the same operations as the portable version).
  mLane = _mm_add_sd(_mm_add_sd(_mm_unpackhi_pd(sxy, sxy), sxy), _mm_mul_sd(tz, wz));
  const __m128d magnitude = MagnitudeMask();
  const __m128d maxUV = _mm_max_pd(_mm_and_pd(vxy, magnitude), _mm_and_pd(uxy, magnitude));
  const __m128d maxXY = _mm_max_pd(_mm_and_pd(wxy, magnitude), maxUV);
  const __m128d absUVZ = _mm_and_pd(uvz, magnitude);
  maxX = Low(maxXY);
  maxY = High(maxXY);
  // (No NaN and no -0.0 here: the order of the operands does not change the maxima.)
  maxZ = Low(_mm_max_sd(_mm_max_sd(_mm_unpackhi_pd(absUVZ, absUVZ), absUVZ), _mm_and_pd(wz, magnitude)));
}

inline bool StaticOrientationParts(const double* p, const double* q, const double* r, const double* s, double& m,
                                   double& maxX, double& maxY, double& maxZ) {
  const OrientationLoads in = LoadOrientation(p, q, r, s);
  if (!OrientationInFastWindow(in) && !StaticPointsAllowed(3, p, q, r, s)) {
    return false;
  }
  __m128d mLane;
  OrientationPartsInWindow(in, mLane, maxX, maxY, maxZ);
  m = zyl_static_detail::Low(mLane);
  return true;
}

// The stage's value and bound for the orientation when every coordinate passes the fast window test
// (nonzero, in the window), else false with nothing computed: the common path of operation 25, whose
// callers take the precise test (StaticOrientationParts) out of line.
// The fast path's value of m: on SSE2 in lane 0 of a register (it leaves the vector unit once, to an
// integer register), elsewhere a double.
using StaticValue = __m128d;
inline double ValueOf(StaticValue m) { return _mm_cvtsd_f64(m); }

// mLane holds m in lane 0; maxima the product maxX maxY maxZ (the bound before its factor).
inline bool FastStaticOrientation(const double* p, const double* q, const double* r, const double* s, __m128d& mLane,
                                  double& maxima) {
  const OrientationLoads in = LoadOrientation(p, q, r, s);
  if (__builtin_expect(!OrientationInFastWindow(in), 0)) {
    return false;
  }
  double maxX;
  double maxY;
  double maxZ;
  OrientationPartsInWindow(in, mLane, maxX, maxY, maxZ);
  maxima = maxX * maxY * maxZ;
  return true;
}

// Whether |m| > 2^-47 maxima, the stage's bound (m in lane 0, both finite), and then m's sign, on the bits
// in integer registers (one move each from the vector unit, the busiest here). For finite doubles of one
// sign the order of the magnitudes is the order of the bits, so with the sign bits shifted out the
// comparison is that of |m| with the bound, whose bits are those of maxima with the exponent lowered by 47
// (exact, the bound being normal). maxima = 0 (a zero column, m = 0) leaves no valid bound bits, but then
// the wrapped value compares above every |m|: undecided, as it must be.
inline bool MagnitudeAbove(__m128d mLane, double maxima, int32_t& sign) {
  const uint64_t mBits = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(mLane)));
  uint64_t maximaBits;
  std::memcpy(&maximaBits, &maxima, sizeof maximaBits);
  // The bound's bits shifted left once: the exponent offset added after the shift, where it is one add.
  const uint64_t boundBitsShifted = (maximaBits << 1) + (static_cast<uint64_t>(kStaticMixedProductErrorExponent) << 53);
  sign = static_cast<int32_t>(static_cast<int64_t>(mBits) >> 63) | 1;
  return (mBits << 1) > boundBitsShifted;
}
#else
inline bool StaticMixedProductParts(const double* p1, const double* p2, const double* p3, const double* p4,
                                    const double* p5, const double* p6, double& m, double& maxX, double& maxY,
                                    double& maxZ) {
  return StaticMixedProductPartsPortable(p1, p2, p3, p4, p5, p6, m, maxX, maxY, maxZ);
}
inline bool StaticOrientationParts(const double* p, const double* q, const double* r, const double* s, double& m,
                                   double& maxX, double& maxY, double& maxZ) {
  return StaticMixedProductPartsPortable(p, q, p, r, p, s, m, maxX, maxY, maxZ);
}
using StaticValue = double;
inline double ValueOf(StaticValue m) { return m; }
inline bool FastStaticOrientation(const double* p, const double* q, const double* r, const double* s, double& m,
                                  double& maxima) {
  double maxX;
  double maxY;
  double maxZ;
  if (!StaticMixedProductPartsPortable(p, q, p, r, p, s, m, maxX, maxY, maxZ)) {
    return false;
  }
  maxima = maxX * maxY * maxZ;
  return true;
}
inline bool MagnitudeAbove(double m, double maxima, int32_t& sign) {
  sign = std::signbit(m) ? -1 : 1;
  return std::fabs(m) > kStaticMixedProductErrorFactor * maxima;
}
#endif

// Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for the exact differences when the bound proves it, else 0.
inline int32_t StaticSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                        const double* p5, const double* p6) {
  double m;
  double maxX;
  double maxY;
  double maxZ;
  if (!StaticMixedProductParts(p1, p2, p3, p4, p5, p6, m, maxX, maxY, maxZ)) {
    return 0;
  }
  const double bx = kStaticMixedProductErrorFactor * maxX;
  const double bxy = bx * maxY;
  const double bound = bxy * maxZ;
  // Branch-free: the sign of random input is not predictable.
  return static_cast<int32_t>(m > bound) - static_cast<int32_t>(m < -bound);
}

#if defined(__SSE2__)
// ---------------------------------------------------------------------------------------------------------
// The interval enclosure of the mixed product of the exact differences, as the filter's interval stage
// computes it with the templates of arith/vector.h on ZYLCldInterval (platform/interval.h: each operation
// steps each bound one ulp outward unless it is provably exact), bound for bound: the same operations in the
// same order, on the pair (lower bound, negated upper bound) at once. For inputs in the static window
// (finite, so no NaN or infinity can arise and the NaN tests of the generic operations never fire), under
// the rounding scope. Tested against the templates bit for bit.
namespace zyl_static_detail {

// ZYLStepDown on both lanes, for finite values, except the lanes whose lane of `exact` is set, which keep
// their value (a zero as -0, as the templates keep an exact bound: platform/interval.h). Both zeros give
// the negative subnormal closest to zero, other values step one ulp (down for positive ones, away from
// zero for negative ones, on the bits). (For -0.0, bits - 1 has no top bit, and the sign is already
// there.)
inline __m128d StepDownPairUnless(__m128d v, __m128d exact) {
  const __m128i bits = _mm_castpd_si128(v);
  const __m128i one = _mm_set1_epi64x(1);
  // +0 takes the sign bit (bits - 1 has its top bit set only for +0 among the non-negative values).
  const __m128i sign = _mm_set1_epi64x(static_cast<long long>(uint64_t{1} << 63));
  const __m128i signedBits = _mm_or_si128(bits, _mm_and_si128(_mm_sub_epi64(bits, one), sign));
  // Down for positive values (minus one), away from zero for negative ones (plus one): minus (m | 1),
  // m all ones for negative values (the sign of the high half, spread); nothing for exact lanes.
  const __m128i negative = _mm_shuffle_epi32(_mm_srai_epi32(signedBits, 31), _MM_SHUFFLE(3, 3, 1, 1));
  const __m128i step = _mm_andnot_si128(_mm_castpd_si128(exact), _mm_or_si128(negative, one));
  return _mm_castsi128_pd(_mm_sub_epi64(signedBits, step));
}

// a + b lane by lane, a lane left unstepped when its sum s is exact: s - a == b and s - b == a (the
// templates' test).
inline __m128d SumPair(__m128d a, __m128d b) {
  const __m128d s = _mm_add_pd(a, b);
  const __m128d exact = _mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(s, a), b), _mm_cmpeq_pd(_mm_sub_pd(s, b), a));
  return StepDownPairUnless(s, exact);
}

// (x, -x): the point interval.
inline __m128d PointPair(double x) {
  return _mm_xor_pd(_mm_set1_pd(x), _mm_castsi128_pd(_mm_set_epi64x(static_cast<long long>(uint64_t{1} << 63), 0)));
}

// a - b: (a.Low + b.NegHigh, a.NegHigh + b.Low), each stepped unless exact.
inline __m128d SubPair(__m128d a, __m128d b) { return SumPair(a, _mm_shuffle_pd(b, b, 1)); }
// a + b.
inline __m128d AddPair(__m128d a, __m128d b) { return SumPair(a, b); }

// a b: the hull of the four corner products, grouped as the generic operation groups them.
inline __m128d MulPair(__m128d a, __m128d b) {
  const __m128d flip = _mm_castsi128_pd(_mm_set_epi64x(static_cast<long long>(uint64_t{1} << 63), 0));
  const __m128d aBounds = _mm_xor_pd(a, flip);                                    // (al, ah)
  const __m128d bBounds = _mm_xor_pd(b, flip);                                    // (bl, bh)
  const __m128d byLow = _mm_mul_pd(aBounds, _mm_unpacklo_pd(bBounds, bBounds));   // (al bl, ah bl)
  const __m128d byHigh = _mm_mul_pd(aBounds, _mm_unpackhi_pd(bBounds, bBounds));  // (al bh, ah bh)
  // Generic: lo12 = min(al bl, al bh), lo34 = min(ah bl, ah bh), lo = min(lo12, lo34); the same for hi.
  // Without NaN the minimum and maximum are the same values whatever the order.
  const __m128d lows = _mm_min_pd(byLow, byHigh);
  const __m128d highs = _mm_max_pd(byLow, byHigh);
  const __m128d low = _mm_min_sd(lows, _mm_unpackhi_pd(lows, lows));
  const __m128d high = _mm_max_sd(highs, _mm_unpackhi_pd(highs, highs));
  const __m128d negHigh =
      _mm_xor_pd(high, _mm_castsi128_pd(_mm_set_epi64x(0, static_cast<long long>(uint64_t{1} << 63))));
  // Exact, both bounds unstepped, when a or b is [0, 0] (the templates' test).
  const __m128d zero = _mm_setzero_pd();
  const bool exact = _mm_movemask_pd(_mm_cmpeq_pd(a, zero)) == 3 || _mm_movemask_pd(_mm_cmpeq_pd(b, zero)) == 3;
  const __m128d exactMask = _mm_castsi128_pd(_mm_set1_epi64x(exact ? -1 : 0));
  return StepDownPairUnless(_mm_unpacklo_pd(low, negHigh), exactMask);
}

}  // namespace zyl_static_detail

// The enclosure (lower bound, negated upper bound) of ((p2 - p1) x (p4 - p3)) . (p6 - p5).
inline __m128d PairedIntervalMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                          const double* p5, const double* p6) {
  using namespace zyl_static_detail;
  __m128d u[3];
  __m128d v[3];
  __m128d w[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = SubPair(PointPair(p2[k]), PointPair(p1[k]));
    v[k] = SubPair(PointPair(p4[k]), PointPair(p3[k]));
    w[k] = SubPair(PointPair(p6[k]), PointPair(p5[k]));
  }
  // CrossProduct, then DotProduct, in the templates' order.
  const __m128d yz = MulPair(u[1], v[2]);
  const __m128d zy = MulPair(u[2], v[1]);
  const __m128d tx = SubPair(yz, zy);
  const __m128d zx = MulPair(u[2], v[0]);
  const __m128d xz = MulPair(u[0], v[2]);
  const __m128d ty = SubPair(zx, xz);
  const __m128d xy = MulPair(u[0], v[1]);
  const __m128d yx = MulPair(u[1], v[0]);
  const __m128d tz = SubPair(xy, yx);
  const __m128d xx = MulPair(tx, w[0]);
  const __m128d yy = MulPair(ty, w[1]);
  const __m128d zz = MulPair(tz, w[2]);
  return AddPair(AddPair(xx, yy), zz);
}
#endif

// ---------------------------------------------------------------------------------------------------------
// Static stage of the 2x2 determinant a d - b c of the rows (a, b) = q - p and (c, d) = s - r, whose sign
// is asked for the differences rounded to nearest, A' = fl_nearest(A), while the stage rounds them in the
// caller's mode, a = fl(A).
//
// Ranges: inputs zero or in [2^-250, 2^262): differences zero or at least 2^-302 and at most 2^263,
// products, their difference and the permanent P~ = |fl(a d)| + |fl(b c)| zero or at least 2^-604 and at
// most 2^527, the bound zero or at least 3 e 2^-604.
//
// Error against the target a'd' - b'c': a and a' are both neighbours of A (the doubles just below and
// above it, or A itself), so |a - a'| <= ulp(A) <= e |a|, and |a'd' - a d| <= (2 e + e^2) |a d|; the two
// products of the stage err by e |a d| and e |b c|, and the final difference only scales its result. So a
// computed value of the wrong sign has |d~| <= (1 + e)(3 e + e^2)(|a d| + |b c|), and the bound K P~, with
// P~ and K P~ each rounded (P~ >= (1 - e)^2 (|a d| + |b c|)), proves the sign with K = 3 e (1 + 2^-46).
constexpr double kStaticDeterminant2x2ErrorFactor = 3.0 * (1.0 + 0x1p-46) * 0x1p-52;

// The computed determinant and permanent of the rows q - p and s - r; false when an input lies outside the
// window.
inline bool StaticDeterminant2x2PartsPortable(const double* p, const double* q, const double* r, const double* s,
                                              double& det, double& permanent) {
  const uint64_t offsets = StaticWindowOffset(p[0]) | StaticWindowOffset(p[1]) | StaticWindowOffset(q[0]) |
                           StaticWindowOffset(q[1]) | StaticWindowOffset(r[0]) | StaticWindowOffset(r[1]) |
                           StaticWindowOffset(s[0]) | StaticWindowOffset(s[1]);
  if ((offsets & kStaticInputWindowBits) != 0 && !StaticPointsAllowed(2, p, q, r, s)) {
    return false;
  }
  const double a = q[0] - p[0];
  const double b = q[1] - p[1];
  const double c = s[0] - r[0];
  const double d = s[1] - r[1];
  const double bc = b * c;
  const double ad = a * d;
  det = ad - bc;
  permanent = std::fabs(ad) + std::fabs(bc);
  return true;
}

#if defined(__SSE2__)
// The same doubles on SSE2 pairs: (a, b) = q - p, (c, d) = s - r, (a d, b c) at once.
inline bool StaticDeterminant2x2Parts(const double* p, const double* q, const double* r, const double* s, double& det,
                                      double& permanent) {
  using namespace zyl_static_detail;
  const __m128d xyP = _mm_loadu_pd(p);
  const __m128d xyQ = _mm_loadu_pd(q);
  const __m128d xyR = _mm_loadu_pd(r);
  const __m128d xyS = _mm_loadu_pd(s);
  if (!InFastWindow(_mm_or_si128(HighHalfWindowOffsets(xyP, xyQ), HighHalfWindowOffsets(xyR, xyS))) &&
      !StaticPointsAllowed(2, p, q, r, s)) {
    return false;
  }
  const __m128d ab = _mm_sub_pd(xyQ, xyP);
  const __m128d cd = _mm_sub_pd(xyS, xyR);
  const __m128d products = _mm_mul_pd(ab, _mm_shuffle_pd(cd, cd, 1));  // (a d, b c)
  const double ad = Low(products);
  const double bc = High(products);
  det = ad - bc;
  permanent = std::fabs(ad) + std::fabs(bc);
  return true;
}
#else
inline bool StaticDeterminant2x2Parts(const double* p, const double* q, const double* r, const double* s, double& det,
                                      double& permanent) {
  return StaticDeterminant2x2PartsPortable(p, q, r, s, det, permanent);
}
#endif

// Sign of the 2x2 determinant of the rows q - p and s - r, each difference rounded to nearest, when the
// bound proves it, else 0. A proved sign is never that of a zero row (its determinant is zero).
inline int32_t StaticSignOfRoundedDeterminant2x2(const double* p, const double* q, const double* r, const double* s) {
  double det;
  double permanent;
  if (!StaticDeterminant2x2Parts(p, q, r, s, det, permanent)) {
    return 0;
  }
  const double bound = kStaticDeterminant2x2ErrorFactor * permanent;
  return static_cast<int32_t>(det > bound) - static_cast<int32_t>(det < -bound);
}

// ---------------------------------------------------------------------------------------------------------
// Semi-static stages, under the rounding scope (round to nearest, no flushing, exceptions masked), on
// entries that are each zero or of magnitude in [2^-250, 2^250] (multiples of 2^-302): products zero or at
// least 2^-500, minors zero or nonzero multiples of 2^-604, products by a third entry and their sums zero
// or nonzero multiples of 2^-906, the permanent zero or at least 2^-750, the bound zero or at least
// 2^-54 2^-750; everything at most 2^753. So the model of round to nearest, u = 2^-53 relative error per
// operation, holds throughout.
constexpr double kSemiStaticMin = 0x1p-250;
constexpr double kSemiStaticMax = 0x1p+250;

// True for 0 and for magnitudes in [kSemiStaticMin, kSemiStaticMax]; false for NaN and infinities.
inline bool InSemiStaticRange(double value) {
  const double m = std::fabs(value);
  return (m <= kSemiStaticMax) && (m >= kSemiStaticMin || m == 0.0);
}

// Mixed product on the differences U, V, W rounded to nearest (u, v, w), against the exact differences:
// (A) the roundings give det(du, v, w) + det(u, dv, w) + det(u, v, dw), each at most u times the
// permanent P (the sum of the six monomials' magnitudes, sum_j |u_j| |(v x w)_j| <= P); (B) the products,
// the minors, the products by w and the first sum each err by at most u P (to first order), the last sum
// only scales m~. So a wrong-signed m~ has |m~| <= 7 u P (1 + 4 u); the computed permanent, five
// roundings deep, is at least (1 - u)^5 P and the bound K P~ one rounding more: K = 7 u (1 + 2^-46).
constexpr double kMixedProductErrorFactor = 3.5 * (1.0 + 0x1p-46) * 0x1p-52;
// 2x2 determinant of exact entries needs no bound at all: rounding is monotone, so a d > b c gives
// fl(a d) >= fl(b c), and in range a nonzero difference of the two rounded products stays nonzero when
// rounded: the sign of fl(fl(a d) - fl(b c)) is that of a d - b c or 0 (when fl(a d) = fl(b c)), in any
// rounding mode. The stage decides on the computed sign (its bound is 0).

// True when the points a and b are equal and finite: each difference is then exactly 0, and a NaN or an
// infinity gives a difference that is not. Call inside a ZYLFpEnvScope (no trap, subnormals kept).
inline bool SameFinitePoint(const double* a, const double* b) {
  return (a[0] - b[0]) == 0.0 && (a[1] - b[1]) == 0.0 && (a[2] - b[2]) == 0.0;
}

// True when ((p2 - p1) x (p4 - p3)) . (p6 - p5) is exactly 0 because a segment's ends are one point or two
// segments have the same ends (finite points): a zero or a repeated row. Operation 25 on (p, q, r, s),
// which is 26 on (p, q, p, r, p, s), meets it whenever two of its four points are equal, as the faces of
// two meshes that share vertices do. Call inside a ZYLFpEnvScope.
inline bool RepeatedEndsGiveZero(const double* p1, const double* p2, const double* p3, const double* p4,
                                 const double* p5, const double* p6) {
  return SameFinitePoint(p1, p2) || SameFinitePoint(p3, p4) || SameFinitePoint(p5, p6) ||
         (SameFinitePoint(p1, p3) && SameFinitePoint(p2, p4)) || (SameFinitePoint(p1, p5) && SameFinitePoint(p2, p6)) ||
         (SameFinitePoint(p3, p5) && SameFinitePoint(p4, p6));
}

// The mixed product of the differences rounded to nearest and its permanent; false when an entry is out of
// range. Call inside a ZYLFpEnvScope.
inline bool SemiStaticMixedProductParts(const double* p1, const double* p2, const double* p3, const double* p4,
                                        const double* p5, const double* p6, double& m, double& permanent) {
  using DoubleVector = ZYLR3DVector<double>;
  const DoubleVector u = ZYLRoundedDifference<DoubleVector>(p2, p1);
  const DoubleVector v = ZYLRoundedDifference<DoubleVector>(p4, p3);
  const DoubleVector w = ZYLRoundedDifference<DoubleVector>(p6, p5);
  const bool inRange = InSemiStaticRange(u.x) && InSemiStaticRange(u.y) && InSemiStaticRange(u.z) &&
                       InSemiStaticRange(v.x) && InSemiStaticRange(v.y) && InSemiStaticRange(v.z) &&
                       InSemiStaticRange(w.x) && InSemiStaticRange(w.y) && InSemiStaticRange(w.z);
  if (!inRange) {
    return false;
  }
  m = MixedProduct(u, v, w);
  permanent = ((std::fabs(u.y * v.z) + std::fabs(u.z * v.y)) * std::fabs(w.x) +
               (std::fabs(u.z * v.x) + std::fabs(u.x * v.z)) * std::fabs(w.y)) +
              (std::fabs(u.x * v.y) + std::fabs(u.y * v.x)) * std::fabs(w.z);
  return true;
}

// Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for the exact differences when the bound proves it, else 0.
// Call inside a ZYLFpEnvScope.
int32_t SemiStaticSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                     const double* p5, const double* p6);

// The computed determinant a d - b c; false when an entry is out of range. Inside a scope.
inline bool SemiStaticDeterminant2x2Value(double a, double b, double c, double d, double& det) {
  const bool inRange = InSemiStaticRange(a) && InSemiStaticRange(b) && InSemiStaticRange(c) && InSemiStaticRange(d);
  if (!inRange) {
    return false;
  }
  const double bc = b * c;
  const double ad = a * d;
  det = ad - bc;
  return true;
}

// Sign of a d - b c for the exact entries when the computed value is not 0, else 0. Inside a scope.
int32_t SemiStaticSignOfDeterminant2x2(double a, double b, double c, double d);
