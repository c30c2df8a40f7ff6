// Exact object, orientation signs of raw double points: the evaluations on exact numbers that the exact
// object keeps for inputs outside the windows of its fast stages (huge, tiny, subnormal or non-finite
// coordinates). They are the object's former evaluation of every input, and the tests use them as a
// reference for the fast stages. Call inside a ZYLFpEnvScope.
#pragma once

#include <cstdint>

// Sign of ((p2 - p1) x (p4 - p3)) . (p6 - p5) for the exact differences: on floating-point expansions
// with range checks when every step stays exact, on exact rationals otherwise (0 for non-finite input).
int32_t ExactNumberSignOfMixedProduct(const double* p1, const double* p2, const double* p3, const double* p4,
                                      const double* p5, const double* p6);

// Sign of a d - b c for the exact entries, the same way.
int32_t ExactNumberSignOfDeterminant2x2(double a, double b, double c, double d);

class ZYLIR3DPredicates2;

// Operations 26 and 29 of an exact object of this library (a ZYLR3DPredicates2FromRationalCoordinates: a
// filter hands over through these only to the exact object it created itself), called by a filter that
// is already inside its rounding scope and whose first stages found no small-integer shortcut and no
// repeated ends: the same count and answer as the interface operation, without a second scope and
// without repeating those tests. inWindow: the inputs passed the static window (which is the adaptive stages' window).
int32_t HandedOverSignOfMixedProduct(ZYLIR3DPredicates2* exact, const double* p1, const double* p2, const double* p3,
                                     const double* p4, const double* p5, const double* p6, bool inWindow);
int32_t HandedOverSignOfDeterminant2x2(ZYLIR3DPredicates2* exact, double a, double b, double c, double d);

// The same kind of exact object counting a call of 26 or 29 whose exact answer the calling filter already
// has from a double evaluation that is exact (small integer points) or from repeated ends (an exact 0):
// the answer it would give itself.
int32_t HandedOverExactAnswer(ZYLIR3DPredicates2* exact, int32_t sign);
