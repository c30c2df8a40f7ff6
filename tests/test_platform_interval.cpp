// The interval type: every operation encloses the exact result in each of the four rounding modes a
// caller may have set (bare, and inside the library's scope), and under flush-to-zero and
// denormals-are-zero inside the scope; bounds stay within one step of the tightest doubles, so a
// subnormal silently taken as zero is caught. Operations run out of line on volatile inputs; bounds are
// checked against plain GMP after the environment is restored.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/fp_env.h"
#include "platform/interval.h"
#include "support/caller_env.h"
#include "support/exact_reference.h"

namespace {

enum class Op { kAdd, kSub, kMul, kDiv, kNeg };
const Op kOps[] = {Op::kAdd, Op::kSub, Op::kMul, Op::kDiv, Op::kNeg};
const char* OpName(Op op) {
  switch (op) {
    case Op::kAdd:
      return "+";
    case Op::kSub:
      return "-";
    case Op::kMul:
      return "*";
    case Op::kDiv:
      return "/";
    default:
      return "neg";
  }
}

volatile double g_al, g_ah, g_bl, g_bh;

__attribute__((noinline)) ZYLCldInterval ApplyLoaded(Op op) {
  const ZYLCldInterval a = ZYLCldInterval::FromBounds(g_al, g_ah);
  const ZYLCldInterval b = ZYLCldInterval::FromBounds(g_bl, g_bh);
  switch (op) {
    case Op::kAdd:
      return a + b;
    case Op::kSub:
      return a - b;
    case Op::kMul:
      return a * b;
    case Op::kDiv:
      return a / b;
    default:
      return -a;
  }
}

// As a library operation computes: inside the scope, the result ordered before the scope ends.
__attribute__((noinline)) ZYLCldInterval ApplyInScope(Op op) {
  ZYLFpEnvScope fp;
  ZYLCldInterval r = ApplyLoaded(op);
  ZYLFpBarrier(r.Low, r.NegHigh);
  return r;
}

struct ExactRange {
  mpq_class low;
  mpq_class high;
  bool wholeLine;  // division by an interval holding zero
};

ExactRange ExactResult(Op op, double al, double ah, double bl, double bh) {
  const mpq_class a0 = ExactOf(al), a1 = ExactOf(ah), b0 = ExactOf(bl), b1 = ExactOf(bh);
  ExactRange r{0, 0, false};
  switch (op) {
    case Op::kAdd:
      r.low = a0 + b0;
      r.high = a1 + b1;
      break;
    case Op::kSub:
      r.low = a0 - b1;
      r.high = a1 - b0;
      break;
    case Op::kNeg:
      r.low = -a1;
      r.high = -a0;
      break;
    case Op::kMul:
    case Op::kDiv: {
      if (op == Op::kDiv && sgn(b0) <= 0 && sgn(b1) >= 0) {
        r.wholeLine = true;
        break;
      }
      mpq_class p[4];
      if (op == Op::kMul) {
        p[0] = a0 * b0, p[1] = a0 * b1, p[2] = a1 * b0, p[3] = a1 * b1;
      } else {
        p[0] = a0 / b0, p[1] = a0 / b1, p[2] = a1 / b0, p[3] = a1 / b1;
      }
      r.low = p[0];
      r.high = p[0];
      for (const mpq_class& x : p) {
        if (x < r.low) {
          r.low = x;
        }
        if (x > r.high) {
          r.high = x;
        }
      }
      break;
    }
  }
  return r;
}

// Empty string when `got` encloses the exact range and lies within one step of its tightest doubles.
std::string CheckEnclosure(Op op, double al, double ah, double bl, double bh, const ZYLCldInterval& got) {
  const ExactRange e = ExactResult(op, al, ah, bl, bh);
  const double lo = got.Lower();
  const double hi = got.Upper();
  char buf[400];
  std::snprintf(buf, sizeof buf, "[%a, %a] %s [%a, %a] gave [%a, %a]", al, ah, OpName(op), bl, bh, lo, hi);
  if (std::isnan(lo) || std::isnan(hi)) {
    return std::string(buf) + ": NaN bound";
  }
  if (e.wholeLine) {
    return lo == -HUGE_VAL && hi == HUGE_VAL ? "" : std::string(buf) + ": divisor holds zero";
  }
  if (lo != -HUGE_VAL && !(lo <= DBL_MAX && ExactOf(lo) <= e.low)) {
    return std::string(buf) + ": lower bound above the exact one";
  }
  if (hi != HUGE_VAL && !(hi >= -DBL_MAX && ExactOf(hi) >= e.high)) {
    return std::string(buf) + ": upper bound below the exact one";
  }
  const double tightLo = std::nextafter(DoubleAtOrBelow(e.low), -HUGE_VAL);
  const double tightHi = std::nextafter(DoubleAtOrAbove(e.high), HUGE_VAL);
  if (lo < tightLo || hi > tightHi) {
    return std::string(buf) + ": wider than one step outside the tightest doubles";
  }
  return "";
}

struct Operands {
  double al, ah, bl, bh;
};

Operands Sorted(double a0, double a1, double b0, double b1) {
  return Operands{std::fmin(a0, a1), std::fmax(a0, a1), std::fmin(b0, b1), std::fmax(b0, b1)};
}

// Families of operands: each row draws one random case.
struct Family {
  const char* name;
  std::function<Operands(std::mt19937_64&)> draw;
};

double Nudge(double x, int ulps) {
  for (int i = 0; i < ulps; ++i) {
    x = std::nextafter(x, HUGE_VAL);
  }
  return x;
}

const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"points of mixed magnitude",
       [](std::mt19937_64& r) {
         const double a = RandomMixedDouble(r), b = RandomMixedDouble(r);
         return Operands{a, a, b, b};
       }},
      {"wide intervals of mixed magnitude",
       [](std::mt19937_64& r) {
         return Sorted(RandomMixedDouble(r), RandomMixedDouble(r), RandomMixedDouble(r), RandomMixedDouble(r));
       }},
      {"subnormal points",
       [](std::mt19937_64& r) {
         const double a = RandomDoubleInBinades(r, -1074, -1022), b = RandomDoubleInBinades(r, -1074, -1022);
         return Operands{a, a, b, b};
       }},
      {"subnormal and near-one (products and quotients near the subnormal range)",
       [](std::mt19937_64& r) {
         const double a = RandomDoubleInBinades(r, -1060, -1000), b = RandomDoubleInBinades(r, -30, 30);
         return Sorted(a, Nudge(a, 3), b, Nudge(b, 1));
       }},
      {"huge (overflow)",
       [](std::mt19937_64& r) {
         const double a = RandomDoubleInBinades(r, 1000, 1024), b = RandomDoubleInBinades(r, 1000, 1024);
         return Operands{a, a, b, b};
       }},
      {"near cancellation",
       [](std::mt19937_64& r) {
         const double a = RandomDoubleInBinades(r, -40, 40);
         const double b = -Nudge(a, static_cast<int>(r() % 3));
         return Operands{a, a, b, b};
       }},
      {"zeros and units with others (bounds that are exact factors or operands)",
       [](std::mt19937_64& r) {
         auto pick = [&r]() {
           const double special[] = {0.0, -0.0, 1.0, -1.0};
           return r() % 2 == 0 ? special[r() % 4] : RandomMixedDouble(r);
         };
         if (r() % 3 == 0) {
           const double a = pick(), b = pick();
           return Operands{a, a, b, b};
         }
         return Sorted(pick(), pick(), pick(), pick());
       }},
      {"sums near zero (differences of close values, results below 2^-1022)",
       [](std::mt19937_64& r) {
         const double a = RandomDoubleInBinades(r, -1022, -1000);
         const double b = -Nudge(a, static_cast<int>(r() % 5));
         return Operands{a, Nudge(a, static_cast<int>(r() % 2)), b, b};
       }},
      {"around one, a few ulps wide",
       [](std::mt19937_64& r) {
         const double a = RandomDoubleInBinades(r, -2, 2), b = RandomDoubleInBinades(r, -2, 2);
         return Sorted(a, Nudge(a, 2), b, Nudge(b, 2));
       }},
  };
  return families;
}

// Hand-picked operands where a careless bound goes wrong.
// clang-format off
const Operands kFixedRows[] = {
    {0x1p-1074, 0x1p-1074, 0x1p-1074, 0x1p-1074},    // smallest subnormal with itself
    {0x1.8p-1070, 0x1.8p-1070, -0x1p-1073, -0x1p-1073},  // subnormal difference
    {0x1p-1022, 0x1p-1022, 0x1p-1, 0x1p-1},          // DBL_MIN halved: a subnormal product
    {0x1p-1074, 0x1p-1074, 0x1p-1, 0x1p-1},          // product underflows to a tie at zero
    {0x1p-600, 0x1p-600, 0x1p-600, 0x1p-600},        // product far below the subnormals
    {0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023},
    {-0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1p-1074, 0x1p+1000},
    {1.0, 1.0, 3.0, 3.0},                            // 1/3
    {1.0, 1.0, -1.0, -1.0},                          // exact zero sum
    {0.0, 0.0, -0.0, -0.0},
    {-1.0, 2.0, -3.0, 0.0},                          // divisor touching zero
    {-1.0, 2.0, 0x1p-1074, 0x1p-1074},               // quotient overflows
    {0x1p+1023, 0x1p+1023, 0x1p-1, 0x1p-1},          // quotient overflows exactly at 2^1024
    {0.0, 0.0, -DBL_MAX, DBL_MAX},                   // a zero operand, a zero factor
    {1.0, 1.0, -0x1p-1074, DBL_MAX},                 // a unit factor, a unit divisor
    {-1.0, -1.0, 0x1p-1060, 0x1.8p-1060},            // negative unit
    {0.0, 1.0, 0x1.5p-1060, 3.0},                    // bounds 0 and 1 on one side
    {0x1.8p-1022, 0x1.8p-1022, -0x1p-1022, -0x1p-1022},  // exact sum below 2^-1022
    {0x1p-1022, 0x1p-1022, 0x1p-1022, 0x1p-1022},    // sum exactly 2^-1021: stepped
};
// clang-format on

void RunEnclosureRows(const CallerEnv& env, bool inScope, int randomRows) {
  std::mt19937_64 rng(TestSeed() ^ (static_cast<uint64_t>(env.Rounding) << 8) ^ (env.FlushToZero ? 1 : 0) ^
                      (env.DenormalsAreZero ? 2 : 0) ^ (inScope ? 4 : 0));
  std::vector<Operands> rows(std::begin(kFixedRows), std::end(kFixedRows));
  for (const Family& f : Families()) {
    for (int i = 0; i < randomRows; ++i) {
      rows.push_back(f.draw(rng));
    }
  }
  std::vector<ZYLCldInterval> got(rows.size() * 5);
  {
    CallerEnvGuard guard(env);
    for (size_t i = 0; i < rows.size(); ++i) {
      g_al = rows[i].al;
      g_ah = rows[i].ah;
      g_bl = rows[i].bl;
      g_bh = rows[i].bh;
      for (int k = 0; k < 5; ++k) {
        got[i * 5 + k] = inScope ? ApplyInScope(kOps[k]) : ApplyLoaded(kOps[k]);
      }
    }
  }
  int failures = 0;
  for (size_t i = 0; i < rows.size() && failures < 10; ++i) {
    for (int k = 0; k < 5; ++k) {
      const std::string problem =
          CheckEnclosure(kOps[k], rows[i].al, rows[i].ah, rows[i].bl, rows[i].bh, got[i * 5 + k]);
      if (!problem.empty()) {
        ADD_FAILURE() << env.Name() << (inScope ? " in scope: " : " bare: ") << problem;
        ++failures;
      }
    }
  }
}

}  // namespace

TEST(IntervalEnclosure, BareInEveryRoundingMode) {
  for (const CallerEnv& env : RoundingOnlyCallerEnvs()) {
    RunEnclosureRows(env, false, 150);
  }
}

TEST(IntervalEnclosure, InsideTheScopeInEveryCallerEnvironment) {
  for (const CallerEnv& env : AllCallerEnvs()) {
    RunEnclosureRows(env, true, 60);
  }
}

// Results that are exact in every rounding mode stay exact: a sum or difference that rounds nothing, a
// product with a factor [0, 0], a quotient of [0, 0] or by [+-1, +-1]. So 0 * 0 is [0, 0] and 3 - 1 is
// [2, 2], and equal exact values stay equal (ties of the axis choices). Results that are not exact are
// still stepped. Bare in the four rounding modes and through the scope in every caller environment.
TEST(IntervalExact, ExactResultsStayExact) {
  const double inf = HUGE_VAL;
  const double tenth = 0.1;
  const double third = 1.0 / 3.0;
  struct Row {
    Op op;
    double al, ah, bl, bh;
    double low, high;  // the exact bounds; NaN: not exact, each bound stepped past the rounded one
  };
  const double stepped = NAN;
  // clang-format off
  const Row rows[] = {
      {Op::kMul, 0, 0, 0, 0, 0, 0},
      {Op::kMul, 0, 0, -3.5, 7.25, 0, 0},
      {Op::kMul, -2.5, 1e300, 0, 0, 0, 0},
      {Op::kMul, 1, 1, tenth, third, stepped, stepped},  // a unit factor is not tested for
      {Op::kMul, 2, 2, tenth, tenth, stepped, stepped},
      {Op::kAdd, tenth, tenth, 0, 0, tenth, tenth},
      {Op::kAdd, -0.0, -0.0, -third, tenth, -third, tenth},
      {Op::kSub, third, third, third, third, 0, 0},
      {Op::kSub, 3, 3, 1, 1, 2, 2},
      {Op::kAdd, 0.5, 1.5, 0.25, 0.75, 0.75, 2.25},
      {Op::kSub, 1, 1, 0.8, 0.8, 1 - 0.8, 1 - 0.8},                      // Sterbenz: exact
      {Op::kAdd, 0x1p53, 0x1p53, 1, 1, stepped, stepped},                 // 2^53 + 1 rounds
      {Op::kAdd, tenth, tenth, 0.2, 0.2, stepped, stepped},               // 0.1 + 0.2 rounds
      {Op::kAdd, 0x1.8p-1022, 0x1.8p-1022, -0x1p-1022, -0x1p-1022, 0x1p-1023, 0x1p-1023},
      {Op::kAdd, 0x1p-1074, 0x1p-1074, 0x1p-1074, 0x1p-1074, 0x1p-1073, 0x1p-1073},
      {Op::kAdd, DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, stepped, stepped},   // overflows
      {Op::kDiv, 0, 0, 3, 7, 0, 0},
      {Op::kDiv, 0, 0, -inf, -2, 0, 0},
      {Op::kDiv, tenth, third, 1, 1, tenth, third},
      {Op::kDiv, tenth, third, -1, -1, -third, -tenth},
      {Op::kDiv, 1, 1, 3, 3, stepped, stepped},
      {Op::kNeg, tenth, third, 0, 0, -third, -tenth},
  };
  // clang-format on
  auto check = [&](const Row& row, const ZYLCldInterval& got, const std::string& where) {
    std::ostringstream what;
    what << where << " " << OpName(row.op) << " [" << row.al << ", " << row.ah << "] [" << row.bl << ", " << row.bh
         << "]";
    if (std::isnan(row.low)) {
      EXPECT_EQ(CheckEnclosure(row.op, row.al, row.ah, row.bl, row.bh, got), "") << what.str();
      EXPECT_LT(got.Lower(), got.Upper()) << what.str();
      return;
    }
    EXPECT_EQ(got.Lower(), row.low) << what.str();
    EXPECT_EQ(got.Upper(), row.high) << what.str();
  };
  for (const Row& row : rows) {
    for (const CallerEnv& env : RoundingOnlyCallerEnvs()) {
      ZYLCldInterval got;
      {
        CallerEnvGuard guard(env);
        g_al = row.al, g_ah = row.ah, g_bl = row.bl, g_bh = row.bh;
        got = ApplyLoaded(row.op);
      }
      check(row, got, env.Name() + " bare");
    }
    for (const CallerEnv& env : AllCallerEnvs()) {
      ZYLCldInterval got;
      {
        CallerEnvGuard guard(env);
        g_al = row.al, g_ah = row.ah, g_bl = row.bl, g_bh = row.bh;
        got = ApplyInScope(row.op);
      }
      check(row, got, env.Name() + " in scope");
    }
  }
  // 0 times an infinity is not a number.
  g_al = 0, g_ah = 0, g_bl = inf, g_bh = inf;
  const ZYLCldInterval undefined = ApplyLoaded(Op::kMul);
  EXPECT_TRUE(std::isnan(undefined.Lower()) && std::isnan(undefined.Upper()));
}

// The exactness test of sums against GMP: on sums that are exact and sums that round by the smallest
// amount (operands one ulp apart, far apart in magnitude, near the subnormal range), in every rounding
// mode, a bound is left unstepped exactly when the exact sum is a double.
TEST(IntervalExact, SumsAreLeftUnsteppedExactlyWhenExact) {
  std::mt19937_64 rng(TestSeed("IntervalExact.SumsAreLeftUnsteppedExactlyWhenExact"));
  std::vector<Operands> rows;
  for (int i = 0; i < 400; ++i) {
    const double a = RandomDoubleInBinades(rng, -60, 60);
    const int spread = static_cast<int>(rng() % 64);
    double b = RandomDoubleInBinades(rng, std::ilogb(a) - spread, std::ilogb(a) - spread + 1);
    if (rng() % 2 == 0) {
      b = std::ldexp(std::round(std::ldexp(b, 20)), -20);  // fewer bits: often exact
    }
    if (rng() % 3 == 0) {
      b = -Nudge(a, static_cast<int>(rng() % 3));  // cancellation
    }
    const double c = RandomDoubleInBinades(rng, -1074, -1020);
    rows.push_back(Operands{a, a, b, b});
    rows.push_back(Operands{c, c, -Nudge(c, static_cast<int>(rng() % 5)), -Nudge(c, static_cast<int>(rng() % 5))});
  }
  int exactSeen = 0;
  int roundedSeen = 0;
  for (const CallerEnv& env : RoundingOnlyCallerEnvs()) {
    for (const Operands& r : rows) {
      ZYLCldInterval got;
      {
        CallerEnvGuard guard(env);
        g_al = r.al, g_ah = r.ah, g_bl = r.bl, g_bh = r.bh;
        got = ApplyLoaded(Op::kAdd);
      }
      const mpq_class low = ExactOf(r.al) + ExactOf(r.bl);
      const mpq_class high = ExactOf(r.ah) + ExactOf(r.bh);
      const bool lowIsDouble = std::isfinite(NearestDouble(low)) && ExactOf(NearestDouble(low)) == low;
      const bool highIsDouble = std::isfinite(NearestDouble(high)) && ExactOf(NearestDouble(high)) == high;
      EXPECT_EQ(ExactOf(got.Lower()) == low, lowIsDouble) << env.Name() << " " << r.al << " + " << r.bl;
      EXPECT_EQ(ExactOf(got.Upper()) == high, highIsDouble) << env.Name() << " " << r.ah << " + " << r.bh;
      EXPECT_EQ(CheckEnclosure(Op::kAdd, r.al, r.ah, r.bl, r.bh, got), "") << env.Name();
      (lowIsDouble ? exactSeen : roundedSeen) += 1;
    }
  }
  EXPECT_GT(exactSeen, 200);
  EXPECT_GT(roundedSeen, 200);
}

TEST(IntervalLayout, TwoDoublesLowThenNegatedHigh) {
  static_assert(std::is_trivially_copyable<ZYLCldInterval>::value, "a plain value");
  static_assert(sizeof(ZYLCldInterval) == 16, "two doubles");
  static_assert(offsetof(ZYLCldInterval, Low) == 0 && offsetof(ZYLCldInterval, NegHigh) == 8, "field order");
  struct Row {
    double x, low, negHigh;
  };
  const Row rows[] = {{-1.0, -1.0, 1.0}, {0.0, 0.0, -0.0}, {1.0, 1.0, -1.0}, {0x1p-1074, 0x1p-1074, -0x1p-1074}};
  for (const Row& r : rows) {
    const ZYLCldInterval p(r.x);
    EXPECT_EQ(p.Low, r.low);
    EXPECT_EQ(p.NegHigh, r.negHigh);
    EXPECT_EQ(std::signbit(p.NegHigh), std::signbit(r.negHigh)) << r.x;
    EXPECT_EQ(p.Upper(), r.x);
  }
}

TEST(IntervalOverlap, TouchingNaNAndInfiniteBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = HUGE_VAL;
  struct Row {
    ZYLCldInterval a, b;
    bool overlap;
    int order;  // compare(a, b) when they do not overlap
  };
  auto I = [](double lo, double hi) { return ZYLCldInterval::FromBounds(lo, hi); };
  ZYLCldInterval nanLow = I(1, 2);
  nanLow.Low = nan;
  ZYLCldInterval nanHigh = I(1, 2);
  nanHigh.NegHigh = nan;
  // clang-format off
  const Row rows[] = {
      {I(0, 1), I(1, 2), true, 0},           {I(1.5, 2), I(0, 1), false, 1},
      {I(0, 1), I(1.5, 2), false, -1},       {I(0, 0), I(-0.0, -0.0), true, 0},
      {nanLow, I(10, 20), true, 0},          {I(10, 20), nanHigh, true, 0},
      {I(nan, nan), I(nan, nan), true, 0},   {I(-inf, inf), I(5, 5), true, 0},
      {I(-inf, -1), I(0, inf), false, -1},   {I(0x1p-1074, 1), I(-1, 0), false, 1},
      {I(-0x1p-1074, -0x1p-1074), I(0, 0), false, -1},
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_EQ(r.a.do_overlap(r.b), r.overlap) << r.a.Lower() << " " << r.a.Upper();
    EXPECT_EQ(r.b.do_overlap(r.a), r.overlap);
    if (!r.overlap) {
      EXPECT_EQ(compare(r.a, r.b), r.order);
      EXPECT_EQ(compare(r.b, r.a), -r.order);
    }
  }
}

TEST(IntervalToDouble, ADoubleInside) {
  const double inf = HUGE_VAL;
  struct Row {
    double lo, hi;
  };
  const Row rows[] = {{1, 1},
                      {0x1p-1074, 0x1p-1073},
                      {-0x1p-1074, 0x1p-1074},
                      {-DBL_MAX, DBL_MAX},
                      {-inf, 3},
                      {-3, inf},
                      {-inf, inf},
                      {inf, inf},
                      {-inf, -inf},
                      {1, std::nextafter(1.0, 2.0)}};
  for (const CallerEnv& env : AllCallerEnvs()) {
    for (const Row& r : rows) {
      double d;
      {
        CallerEnvGuard guard(env);
        ZYLFpEnvScope fp;
        d = to_double(ZYLCldInterval::FromBounds(r.lo, r.hi));
        ZYLFpBarrier(d);
      }
      EXPECT_TRUE(d >= r.lo && d <= r.hi) << env.Name() << " [" << r.lo << ", " << r.hi << "] gave " << d;
    }
  }
  EXPECT_TRUE(std::isnan(to_double(ZYLCldInterval::FromBounds(std::nan(""), 1.0))));
}

TEST(IntervalStep, OneStepOnTheBits) {
  struct Row {
    double x, down, up;
  };
  const Row rows[] = {
      {0.0, -0x1p-1074, 0x1p-1074},
      {-0.0, -0x1p-1074, 0x1p-1074},
      {1.0, 0x1.fffffffffffffp-1, 0x1.0000000000001p+0},
      {0x1p-1074, 0.0, 0x1p-1073},
      {-0x1p-1074, -0x1p-1073, 0.0},
      {0x1p-1022, 0x0.fffffffffffffp-1022, 0x1.0000000000001p-1022},
      {DBL_MAX, 0x1.ffffffffffffep+1023, HUGE_VAL},
      {HUGE_VAL, DBL_MAX, HUGE_VAL},
      {-HUGE_VAL, -HUGE_VAL, -DBL_MAX},
  };
  for (const CallerEnv& env : AllCallerEnvs()) {
    for (const Row& r : rows) {
      double down, up;
      {
        CallerEnvGuard guard(env);
        volatile double x = r.x;
        down = ZYLStepDown(x);
        up = ZYLStepUp(x);
      }
      EXPECT_EQ(down, r.down) << env.Name() << " " << r.x;
      EXPECT_EQ(up, r.up) << env.Name() << " " << r.x;
    }
  }
  EXPECT_TRUE(std::isnan(ZYLStepDown(std::nan(""))));
}
