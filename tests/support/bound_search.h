// Adversarial searches against the a-priori error bounds of the filter's raw-sign stages
// (interval/raw_signs.h). Each measures how far a stage's computed value can lie on the wrong side of
// zero - the exact value zero or of the other sign - in units of 2^-52 times the quantity the stage's
// bound scales (the product of the column maxima, or the computed permanent), against plain GMP. A stage
// is sound only if that ratio stays below its constant; the worst cases found are kept as rows in
// tests/test_raw_signs_bounds.cpp, so that a constant shrunk below them fails a test.
//
// The searches build their cases by construction: they choose the doubles the stage will compute as its
// entries, then the exact differences inside the rounding cells of those entries (for the caller's
// rounding mode) so as to push the exact value across zero, and climb from there by ulp steps (the
// climb of support/error_search.h, with mutations of their own).
#pragma once

#include <cstdint>
#include <string>

#include "support/caller_env.h"

namespace boundsearch {

// The four stages and how many input doubles each reads.
enum class Stage { kStaticMixedProduct, kStaticDeterminant2x2, kSemiStaticMixedProduct, kSemiStaticDeterminant2x2 };
int InputCount(Stage stage);
const char* Name(Stage stage);
// The stage's constant in units of 2^-52.
double ConstantInUlps(Stage stage);

// Inputs of a case: up to six points of three doubles (static and semi-static mixed products), four
// points of two doubles (static determinant: p, q, r, s), or the four entries a, b, c, d.
struct Case {
  double v[18] = {};
  double ratio = -1;  // the wrong-side ratio reached, or negative when the stage's value has the exact sign
};

// The wrong-side ratio of a case computed by the library's own stage in the caller environment env (the
// semi-static stages always compute to nearest, as under the rounding scope): |computed| / (2^-52 scale)
// when the exact value is 0 or of the other sign, otherwise minus the distance between the two. Call in
// the default environment; it sets env itself around the stage.
double WrongSideRatio(Stage stage, const double* inputs, const CallerEnv& env);

// The stage's decided sign on the case in env (0 when undecided), and the exact sign (GMP).
int32_t StageSign(Stage stage, const double* inputs, const CallerEnv& env);
int ExactSign(Stage stage, const double* inputs);

// A search of restarts x steps evaluations from the seed, in env; returns the worst case found.
Case Search(Stage stage, const CallerEnv& env, uint64_t seed, int restarts, int steps);

// "{0x1p+0, ...}" of a case's inputs.
std::string HexInputs(Stage stage, const double* inputs);

}  // namespace boundsearch
