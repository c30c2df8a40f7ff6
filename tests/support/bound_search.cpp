#include "support/bound_search.h"

#include <gmpxx.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <random>

#include "interval/raw_signs.h"
#include "support/error_search.h"
#include "support/hex_text.h"

namespace boundsearch {

namespace {

constexpr double kEpsilon = 0x1p-52;

mpq_class Q(double x) { return mpq_class(x); }

mpq_class Det3(const mpq_class* u, const mpq_class* v, const mpq_class* w) {
  return (u[1] * v[2] - u[2] * v[1]) * w[0] + (u[2] * v[0] - u[0] * v[2]) * w[1] + (u[0] * v[1] - u[1] * v[0]) * w[2];
}

// The exact value the stage's sign is about.
mpq_class ExactValue(Stage stage, const double* in) {
  switch (stage) {
    case Stage::kStaticMixedProduct:
    case Stage::kSemiStaticMixedProduct: {
      mpq_class u[3];
      mpq_class v[3];
      mpq_class w[3];
      for (int k = 0; k < 3; ++k) {
        u[k] = Q(in[3 + k]) - Q(in[k]);
        v[k] = Q(in[9 + k]) - Q(in[6 + k]);
        w[k] = Q(in[15 + k]) - Q(in[12 + k]);
      }
      return Det3(u, v, w);
    }
    case Stage::kStaticDeterminant2x2: {
      // The rows q - p and s - r rounded to nearest (this runs in the default environment).
      const double a = in[2] - in[0];
      const double b = in[3] - in[1];
      const double c = in[6] - in[4];
      const double d = in[7] - in[5];
      return Q(a) * Q(d) - Q(b) * Q(c);
    }
    case Stage::kSemiStaticDeterminant2x2:
      return Q(in[0]) * Q(in[3]) - Q(in[1]) * Q(in[2]);
  }
  return 0;
}

// The stage's computed value and the quantity its bound scales; false when the stage refuses the input.
bool StageValue(Stage stage, const double* in, const CallerEnv& env, double& value, mpq_class& scale) {
  double m = 0;
  bool ok = false;
  switch (stage) {
    case Stage::kStaticMixedProduct: {
      double mx = 0;
      double my = 0;
      double mz = 0;
      {
        CallerEnvGuard guard(env);
        ok = StaticMixedProductParts(in, in + 3, in + 6, in + 9, in + 12, in + 15, m, mx, my, mz);
      }
      scale = Q(mx) * Q(my) * Q(mz);
      break;
    }
    case Stage::kStaticDeterminant2x2: {
      double permanent = 0;
      {
        CallerEnvGuard guard(env);
        ok = StaticDeterminant2x2Parts(in, in + 2, in + 4, in + 6, m, permanent);
      }
      scale = Q(permanent);
      break;
    }
    case Stage::kSemiStaticMixedProduct: {
      double permanent = 0;
      ok = SemiStaticMixedProductParts(in, in + 3, in + 6, in + 9, in + 12, in + 15, m, permanent);
      scale = Q(permanent);
      break;
    }
    case Stage::kSemiStaticDeterminant2x2: {
      // The scale is only a unit for the ratio here: the stage has no bound.
      ok = SemiStaticDeterminant2x2Value(in[0], in[1], in[2], in[3], m);
      scale = abs(Q(in[0] * in[3])) + abs(Q(in[1] * in[2]));
      break;
    }
  }
  value = m;
  return ok && std::isfinite(m) && sgn(scale) > 0;
}

// Wrong-side ratio of a computed value against an exact one, in units of 2^-52 scale.
double Ratio(double computed, const mpq_class& exact, const mpq_class& scale) {
  const mpq_class c = Q(computed);
  const int sc = sgn(c);
  const int se = sgn(exact);
  mpq_class amount;
  if (sc != 0 && sc * se <= 0) {
    amount = abs(c);
  } else {
    amount = -abs(c - exact);
  }
  const mpq_class ratio = amount / (scale * Q(kEpsilon));
  return ratio.get_d();
}

// Feasible offsets of an exact difference E = e - delta that the caller's rounding mode rounds to e:
// [lo, hi], strictly inside the rounding cell of e, exact doubles (gaps are powers of two).
void Cell(double e, int rounding, double& lo, double& hi) {
  lo = 0;
  hi = 0;
  if (e == 0.0) {
    return;
  }
  const double below = e - std::nextafter(e, -HUGE_VAL);
  const double above = std::nextafter(e, HUGE_VAL) - e;
  const double inside = 1.0 - 0x1p-20;
  int mode = rounding;
  if (mode == FE_TOWARDZERO) {
    mode = e > 0 ? FE_DOWNWARD : FE_UPWARD;
  }
  switch (mode) {
    case FE_UPWARD:  // E in (e - below, e]
      hi = below * inside;
      break;
    case FE_DOWNWARD:  // E in [e, e + above)
      lo = -above * inside;
      break;
    default:  // nearest: |E - e| under half a gap
      lo = -0.5 * above * inside;
      hi = 0.5 * below * inside;
      break;
  }
}

class Searcher {
 public:
  Searcher(Stage stage, const CallerEnv& env, uint64_t seed) : stage_(stage), env_(env), rng_(seed) {
    rounding_ =
        (stage == Stage::kStaticMixedProduct || stage == Stage::kStaticDeterminant2x2) ? env.Rounding : FE_TONEAREST;
  }

  // The climb over the stage's entries (the first Entries() of nine), from Start and by Mutate; the
  // honest cases it meets are kept by Objective.
  void Run(int restarts, int steps) {
    int restart = 0;
    ClimbErrorRatio<9>(
        rng_, restarts, steps,
        [&](std::mt19937_64&) {
          std::array<double, 9> e{};
          Start(e.data(), restart++);
          return e;
        },
        [&](const std::array<double, 9>& e) { return Build(e.data()).ratio; },
        [&](std::mt19937_64&, std::array<double, 9>& e) { Mutate(e.data()); });
  }

 private:
  int Entries() const {
    switch (stage_) {
      case Stage::kStaticMixedProduct:
      case Stage::kSemiStaticMixedProduct:
        return 9;
      default:
        return 4;
    }
  }

  double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
  uint64_t Index(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }
  double Sign() { return Index(2) == 0 ? 1.0 : -1.0; }

  // A mantissa near 1 (largest relative rounding) or anywhere in [1, 2).
  double Mantissa() { return Index(2) == 0 ? 1.0 + std::ldexp(static_cast<double>(Index(4096)), -44) : 1.0 + Unit(); }

  // Starting entries: near-degenerate ones (the third row or the second a rounded combination of the
  // others), columns of different scales.
  void Start(double* e, int restart) {
    const int n = Entries();
    if (n == 9) {
      int scale[3];
      for (int& c : scale) {
        c = static_cast<int>(Index(4));
      }
      for (int i = 0; i < 6; ++i) {
        e[i] = Sign() * std::ldexp(Mantissa(), scale[i % 3]);
      }
      double alpha = Sign();
      double beta = Sign();
      if (restart % 2 == 1) {
        alpha = 2 * Unit() - 1;
        beta = 2 * Unit() - 1;
      }
      for (int k = 0; k < 3; ++k) {
        e[6 + k] = alpha * e[k] + beta * e[3 + k];
      }
      return;
    }
    // a d close to b c.
    const int sa = static_cast<int>(Index(4));
    const int sd = static_cast<int>(Index(4));
    e[0] = Sign() * std::ldexp(Mantissa(), sa);
    e[3] = Sign() * std::ldexp(Mantissa(), sd);
    e[1] = Sign() * std::ldexp(Mantissa(), static_cast<int>(Index(4)));
    e[2] = e[0] * e[3] / e[1];
  }

  void Mutate(double* e) {
    const int n = Entries();
    const int changes = 1 + static_cast<int>(Index(2));
    for (int c = 0; c < changes; ++c) {
      const int k = static_cast<int>(Index(static_cast<uint64_t>(n)));
      const uint64_t kind = Index(8);
      if (kind == 0) {
        e[k] = -e[k];
        continue;
      }
      int steps = 1;
      if (kind <= 3) {
        steps = 1;
      } else if (kind <= 5) {
        steps = 1 + static_cast<int>(Index(16));
      } else {
        steps = 1 + static_cast<int>(Index(4096));
      }
      const double toward = Index(2) == 0 ? HUGE_VAL : -HUGE_VAL;
      for (int s = 0; s < steps; ++s) {
        e[k] = std::nextafter(e[k], toward);
      }
    }
  }

  // The case whose stage entries are e, with the exact differences pushed across zero as far as the
  // rounding cells allow; its ratio is the objective (reduced by how far the exact value stays on the
  // computed side, so that the climb is continuous).
  Case Build(const double* e) {
    Case c;
    if (Entries() == 4) {
      return Build2x2(e);
    }
    // Points p1 = delta_u, p2 = e_u, ...: the exact differences are e - delta.
    double lo[9];
    double hi[9];
    for (int k = 0; k < 9; ++k) {
      Cell(e[k], rounding_, lo[k], hi[k]);
    }
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) {
        c.v[6 * i + k] = 0.0;
        c.v[6 * i + 3 + k] = e[3 * i + k];
      }
    }
    double value = 0;
    mpq_class scale;
    if (!StageValue(stage_, c.v, env_, value, scale)) {
      c.ratio = -1e300;
      return c;
    }
    const int sigma = value > 0 ? 1 : (value < 0 ? -1 : 0);
    if (sigma == 0) {
      c.ratio = 0;
      return c;
    }
    // Cofactors: the partial derivatives of det in each entry.
    mpq_class u[3];
    mpq_class v[3];
    mpq_class w[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = Q(e[k]);
      v[k] = Q(e[3 + k]);
      w[k] = Q(e[6 + k]);
    }
    mpq_class cof[9];
    cof[0] = v[1] * w[2] - v[2] * w[1];
    cof[1] = v[2] * w[0] - v[0] * w[2];
    cof[2] = v[0] * w[1] - v[1] * w[0];
    cof[3] = w[1] * u[2] - w[2] * u[1];
    cof[4] = w[2] * u[0] - w[0] * u[2];
    cof[5] = w[0] * u[1] - w[1] * u[0];
    cof[6] = u[1] * v[2] - u[2] * v[1];
    cof[7] = u[2] * v[0] - u[0] * v[2];
    cof[8] = u[0] * v[1] - u[1] * v[0];
    // det(e - delta) ~ det(e) - sum delta cof: push sigma det down.
    for (int j = 0; j < 9; ++j) {
      const int s = sgn(cof[j]) * sigma;
      const double delta = s > 0 ? hi[j] : (s < 0 ? lo[j] : 0.0);
      const int point = j / 3;
      c.v[6 * point + (j % 3)] = delta;
    }
    c.ratio = Objective(c.v, value, scale);
    return c;
  }

  Case Build2x2(const double* e) {
    Case c;
    if (stage_ == Stage::kSemiStaticDeterminant2x2) {
      for (int k = 0; k < 4; ++k) {
        c.v[k] = e[k];
      }
      double value = 0;
      mpq_class scale;
      if (!StageValue(stage_, c.v, env_, value, scale)) {
        c.ratio = -1e300;
        return c;
      }
      c.ratio = Objective(c.v, value, scale);
      return c;
    }
    // Static 2x2: p = (delta_a, delta_b), q = (a, b), r = (delta_c, delta_d), s = (c, d). Each offset
    // either keeps the nearest rounding at e or moves it to e's neighbour (three quarters into the cell).
    double options[4][2];
    int counts[4];
    for (int k = 0; k < 4; ++k) {
      double lo = 0;
      double hi = 0;
      Cell(e[k], rounding_, lo, hi);
      options[k][0] = 0.0;
      counts[k] = 1;
      const double deep = lo != 0.0 ? lo : hi;
      if (rounding_ != FE_TONEAREST && deep != 0.0) {
        options[k][1] = 0.75 * deep / (1.0 - 0x1p-20);
        counts[k] = 2;
      }
    }
    Case best;
    best.ratio = -1e300;
    for (int mask = 0; mask < 16; ++mask) {
      bool valid = true;
      for (int k = 0; k < 4; ++k) {
        valid = valid && ((mask >> k) & 1) < counts[k];
      }
      if (!valid) {
        continue;
      }
      const double offset[4] = {options[0][mask & 1], options[1][(mask >> 1) & 1], options[2][(mask >> 2) & 1],
                                options[3][(mask >> 3) & 1]};
      Case trial;
      trial.v[0] = offset[0];
      trial.v[1] = offset[1];
      trial.v[2] = e[0];
      trial.v[3] = e[1];
      trial.v[4] = offset[2];
      trial.v[5] = offset[3];
      trial.v[6] = e[2];
      trial.v[7] = e[3];
      double value = 0;
      mpq_class scale;
      if (!StageValue(stage_, trial.v, env_, value, scale)) {
        continue;
      }
      trial.ratio = Objective(trial.v, value, scale);
      if (trial.ratio > best.ratio) {
        best = trial;
      }
    }
    return best;
  }

  // The climb's objective: the wrong-side ratio, continued below it by twice how far the exact value
  // stays on the computed side, so that steps pushing it across zero pay. Records the best honest case.
  double Objective(const double* in, double value, const mpq_class& scale) {
    const mpq_class exact = ExactValue(stage_, in);
    const mpq_class c = Q(value);
    const int sigma = sgn(c);
    mpq_class amount = abs(c);
    const bool wrongSide = sigma != 0 && sigma * sgn(exact) <= 0;
    if (!wrongSide) {
      amount -= 2 * abs(exact);
    }
    const double ratio = mpq_class(amount / (scale * Q(kEpsilon))).get_d();
    if (wrongSide && ratio > bestHonest_.ratio) {
      bestHonest_.ratio = ratio;
      for (int i = 0; i < 18; ++i) {
        bestHonest_.v[i] = in[i];
      }
    }
    return ratio;
  }

 public:
  const Case& BestHonest() const { return bestHonest_; }

 private:
  Case bestHonest_;
  Stage stage_;
  CallerEnv env_;
  int rounding_;
  std::mt19937_64 rng_;
};

}  // namespace

int InputCount(Stage stage) {
  switch (stage) {
    case Stage::kStaticMixedProduct:
    case Stage::kSemiStaticMixedProduct:
      return 18;
    case Stage::kStaticDeterminant2x2:
      return 8;
    case Stage::kSemiStaticDeterminant2x2:
      return 4;
  }
  return 0;
}

const char* Name(Stage stage) {
  switch (stage) {
    case Stage::kStaticMixedProduct:
      return "static mixed product";
    case Stage::kStaticDeterminant2x2:
      return "static 2x2 determinant";
    case Stage::kSemiStaticMixedProduct:
      return "semi-static mixed product";
    case Stage::kSemiStaticDeterminant2x2:
      return "semi-static 2x2 determinant";
  }
  return "?";
}

double ConstantInUlps(Stage stage) {
  switch (stage) {
    case Stage::kStaticMixedProduct:
      return kStaticMixedProductErrorFactor / kEpsilon;
    case Stage::kStaticDeterminant2x2:
      return kStaticDeterminant2x2ErrorFactor / kEpsilon;
    case Stage::kSemiStaticMixedProduct:
      return kMixedProductErrorFactor / kEpsilon;
    case Stage::kSemiStaticDeterminant2x2:
      return 0.0;  // no bound: the computed sign is never wrong
  }
  return 0;
}

double WrongSideRatio(Stage stage, const double* inputs, const CallerEnv& env) {
  double value = 0;
  mpq_class scale;
  if (!StageValue(stage, inputs, env, value, scale)) {
    return -1e300;
  }
  return Ratio(value, ExactValue(stage, inputs), scale);
}

int32_t StageSign(Stage stage, const double* in, const CallerEnv& env) {
  switch (stage) {
    case Stage::kStaticMixedProduct: {
      CallerEnvGuard guard(env);
      return StaticSignOfMixedProduct(in, in + 3, in + 6, in + 9, in + 12, in + 15);
    }
    case Stage::kStaticDeterminant2x2: {
      CallerEnvGuard guard(env);
      return StaticSignOfRoundedDeterminant2x2(in, in + 2, in + 4, in + 6);
    }
    case Stage::kSemiStaticMixedProduct:
      return SemiStaticSignOfMixedProduct(in, in + 3, in + 6, in + 9, in + 12, in + 15);
    case Stage::kSemiStaticDeterminant2x2:
      return SemiStaticSignOfDeterminant2x2(in[0], in[1], in[2], in[3]);
  }
  return 0;
}

int ExactSign(Stage stage, const double* inputs) { return sgn(ExactValue(stage, inputs)); }

Case Search(Stage stage, const CallerEnv& env, uint64_t seed, int restarts, int steps) {
  Searcher searcher(stage, env, seed);
  searcher.Run(restarts, steps);
  Case best = searcher.BestHonest();
  // Report the honest ratio of the case's inputs, measured afresh.
  best.ratio = WrongSideRatio(stage, best.v, env);
  return best;
}

std::string HexInputs(Stage stage, const double* inputs) { return HexBraced(inputs, InputCount(stage)); }

}  // namespace boundsearch
