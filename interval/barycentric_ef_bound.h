// The EF filter's first stage: the terms L, K, A, B and D of an edge piercing a triangle evaluated in
// plain doubles from rounded differences, each with an a-priori bound of its distance from the exact
// term (the term of the exact differences). Defined in barycentric_ef.cpp; declared here for its tests.
//
// Range conditions. Every one of the 12 rounded difference coordinates is zero or has a magnitude in
// [2^-300, 2^300]; otherwise the stage gives nothing. They cover every intermediate, not only the final
// sums:
// - Underflow. Only a product can lose to underflow (a sum or difference whose result is below 2^-1022
//   is exact). A product of two non-zero differences is at least 2^-600. A coordinate of n = b x c or
//   m = a x d is a difference of two such products, both multiples of 2^-652, so it is zero or at least
//   2^-652; its product with a non-zero difference is at least 2^-952. The magnitudes (the same kernel on
//   absolute values, sums only) are zero or at least 2^-900. A product with a zero factor is an exact
//   zero. So no product underflows.
// - Overflow. Products of two differences are at most 2^600, cross-product coordinates 2^601, each term
//   L, K, A, B at most 3 * 2^901 < 2^903, D < 2^905, and the bounds below stay far from 2^1024.
// A difference of finite doubles that overflows, and any non-finite input, fails the range test.
//
// Error bound. With no underflow and no overflow, every operation rounds with a relative error below
// u = 2^-52 in any rounding mode (2^-53 to nearest). Expand each term into its products of three exact
// differences t_i. In L, K, A and B each t_i passes at most 8 roundings (3 differences, the product and
// the difference of the cross product, the product of the dot product, its two sums); in D at most 10
// (two more sums). So |computed - exact| <= gamma_10 * sum |t_i|, gamma_n = n u / (1 - n u). The
// magnitude M is the same kernel on the absolute values of the rounded differences, so
// M >= (1 - u)^10 * sum |t_i|, and |computed - exact| <= gamma_10 / (1 - u)^10 * M < 10.1 u M
// = 2^-48.66 M. The factor 2^-48 (16 u) covers it; to nearest the bound is half as large. Tests search
// for the worst ratio |computed - exact| / M in every rounding mode against GMP and fail when the
// factor is set below what they find.
#pragma once

#include "arith/barycentric_formulas.h"

// |computed - exact| <= kEFErrorFactor * M for each of L, K, A, B, D, under the range conditions.
constexpr double kEFErrorFactor = 0x1p-48;
// Smallest and largest magnitude of a non-zero difference coordinate the stage accepts.
constexpr double kEFSmallestDifference = 0x1p-300;
constexpr double kEFLargestDifference = 0x1p+300;

// Values computed from the rounded differences, and the magnitude M of each term.
struct ZYLEFDoubleTerms {
  ZYLEFBarycentricTerms<double> value;
  ZYLEFBarycentricTerms<ZYLMagnitude> magnitude;
};

// The terms of edge (e0, e1) and triangle (t0, t1, t2) in doubles; false (out not set) when a
// difference coordinate breaks the range conditions. Sound in every rounding mode with flush-to-zero and
// denormals-are-zero off.
bool EFTermsInDoubles(const double* e0, const double* e1, const double* t0, const double* t1, const double* t2,
                      ZYLEFDoubleTerms& out);
