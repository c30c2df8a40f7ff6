// Callers that unmask floating-point traps: no raw-coordinate operation (21, 25 to 30) of either object,
// nor of a filter without exact object, may stop them with SIGFPE, whatever the input - the static stages
// that run in the caller's environment before any rounding scope included - and each gives the same
// answer as with every exception masked and hands the caller's masks back. A SIGFPE is caught and
// reported with its case instead of killing the program (support/fp_state.h catches it). The inexact trap is not
// supported (the static stages raise inexact on nearly every call), so it is never unmasked here.
#include <fenv.h>
#include <gtest/gtest.h>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/caller_env.h"
#include "support/diagnostics_capture.h"
#include "support/fp_state.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {

double SignalingNaN() {
  const uint64_t bits = 0x7FF0000000000001u;
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Traps a caller may unmask: glibc's exceptions, and x86's denormal-operand exception.
struct TrapSet {
  const char* name;
  int excepts;
  bool denormalOperand;
};

const TrapSet kTrapSets[] = {
    {"invalid", FE_INVALID, false},
    {"overflow", FE_OVERFLOW, false},
    {"underflow", FE_UNDERFLOW, false},
    {"divide-by-zero", FE_DIVBYZERO, false},
    {"all but inexact", FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO, false},
#if defined(__SSE2__)
    {"denormal operand", 0, true},
    {"all but inexact, and denormal operand", FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO, true},
#endif
};

void Unmask(const TrapSet& traps) {
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(traps.excepts);
#if defined(__SSE2__)
  if (traps.denormalOperand) {
    _mm_setcsr(_mm_getcsr() & ~static_cast<unsigned>(_MM_MASK_DENORM));
  }
#endif
}

void MaskAll() {
  fedisableexcept(FE_ALL_EXCEPT);
#if defined(__SSE2__)
  _mm_setcsr(_mm_getcsr() | _MM_MASK_DENORM);
#endif
  feclearexcept(FE_ALL_EXCEPT);
}

// The unmasked traps as the caller sees them (SSE control word on x86).
uint32_t Masks() {
#if defined(__SSE2__)
  return _mm_getcsr() & 0x1F80u;
#else
  return static_cast<uint32_t>(fegetexcept());
#endif
}

// A case: six points (2D operations read x and y); 29 reads the first four coordinates of point 0 and 1.
struct TrapCase {
  std::string name;
  double p[6][3];
  double rows[4] = {};  // q - p and s - r of the first four points in the plane, formed with every trap masked
};

std::vector<TrapCase> Cases() {
  const double nan = NAN;
  const double snan = SignalingNaN();
  const double inf = HUGE_VAL;
  const double tiny = 0x1p-1022;
  std::vector<TrapCase> out = {
      // Subnormal differences (the report's underflow case), in the plane and lifted.
      {"subnormal differences",
       {{tiny, tiny, 0}, {0x1.8p-1022, tiny, 0}, {tiny, tiny, 0}, {tiny, 0x1.4p-1022, 0}, {tiny, tiny, 0}, {0, 0, 1}}},
      {"subnormal differences in z",
       {{0, 0, tiny}, {1, 0, tiny}, {0, 0, tiny}, {0, 1, tiny}, {0, 0, tiny}, {0, 0, 0x1.8p-1022}}},
      {"subnormal coordinates",
       {{0x1p-1074, 0, 0}, {0x1p-1060, 1, 0}, {0, 0, 1}, {0x1.8p-1065, 0, 0}, {0, 0, 0}, {0, 1, 1}}},
      {"quiet NaN", {{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}}},
      {"quiet NaN everywhere",
       {{nan, nan, nan}, {nan, nan, nan}, {nan, nan, nan}, {nan, nan, nan}, {nan, nan, nan}, {nan, nan, nan}}},
      {"signaling NaN", {{0, 0, 0}, {snan, 0, 0}, {0, 1, 0}, {0, 0, snan}, {snan, 0, 0}, {1, 1, 1}}},
      {"largest doubles",
       {{-DBL_MAX, 0, 0},
        {DBL_MAX, 0, 0},
        {0, DBL_MAX, 0},
        {0, 0, DBL_MAX},
        {-DBL_MAX, -DBL_MAX, 0},
        {DBL_MAX, DBL_MAX, DBL_MAX}}},
      {"infinities", {{inf, 0, 0}, {inf, 0, 0}, {0, -inf, 0}, {0, 0, inf}, {-inf, 0, 0}, {0, 1, 0}}},
      {"tiny products",
       {{0, 0, 0}, {0x1p-600, 0x1p-600, 0}, {0, 0, 0}, {0x1p-600, 0, 0x1p-600}, {0, 0, 0}, {0, 0x1p-600, 0x1p-600}}},
      {"huge products", {{0, 0, 0}, {1e300, 1e300, 0}, {0, 0, 0}, {1e300, 0, 1e300}, {0, 0, 0}, {0, 1e300, 1e300}}},
      {"window edges",
       {{0, 0, 0},
        {0x1p-250, 0, 0},
        {0, 0x1p-251, 0},
        {0x1p+262, 0, 0x1p-250},
        {0, 0, 0},
        {0, 0, 0x1.fffffffffffffp+261}}},
      {"zeros and signed zeros", {{0, -0.0, 0}, {-0.0, 0, 0}, {0, 0, -0.0}, {0, 0, 0}, {-0.0, -0.0, -0.0}, {0, 0, 0}}},
      {"collinear", {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {3, 3, 3}, {0, 0, 0}, {2, 2, 2}}},
      {"unit", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}}},
  };
  // Draws from the shared families.
  rawref::Generator gen(TestSeed("RawSignsTraps.Cases"));
  for (rawref::Family f : rawref::kAllFamilies) {
    for (int i = 0; i < 6; ++i) {
      rawref::PointCase c = gen.Draw(f, i % 2 == 1);
      TrapCase t;
      t.name = std::string(rawref::Name(f)) + " #" + std::to_string(i);
      std::memcpy(t.p, c.p, sizeof t.p);
      out.push_back(t);
    }
  }
  for (TrapCase& t : out) {
    t.rows[0] = t.p[1][0] - t.p[0][0];
    t.rows[1] = t.p[1][1] - t.p[0][1];
    t.rows[2] = t.p[3][0] - t.p[2][0];
    t.rows[3] = t.p[3][1] - t.p[2][1];
  }
  return out;
}

constexpr int kAnswers = 17;

// Every raw operation on one case; the answers in a fixed order (bools as 0/1).
void Answer(ZYLIR3DPredicates2* o, const TrapCase& c, int32_t* out) {
  const auto& p = c.p;
  double triangle[9];
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      triangle[3 * i + k] = p[i][k];
    }
  }
  int32_t longest = -7;
  int n = 0;
  out[n++] = o->IsANullAreaTriangle(triangle, &longest) ? 1 : 0;
  out[n++] = longest;
  out[n++] = o->SignOfOrientation3D(p[0], p[1], p[3], p[5]);
  out[n++] = o->SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]);
  for (int contrib = 0; contrib < 4; ++contrib) {
    out[n++] = o->ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], contrib, 1 + contrib % 3);
  }
  out[n++] = o->ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], 2, 3);
  out[n++] = o->SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]);
  out[n++] = o->SignOfOrientation2D(p[0], p[1], p[3]);
  out[n++] = o->SignOfOrientation2D(p[0], p[3], p[1]);
  out[n++] = o->SignOfDeterminant2x2(p[0][0], p[0][1], p[1][0], p[1][1]);
  out[n++] = o->SignOfDeterminant2x2(c.rows[0], c.rows[1], c.rows[2], c.rows[3]);
  out[n++] = o->SignOfDeterminant2x2(p[0][0], p[5][2], p[4][2], p[0][1]);
  out[n++] = o->SignOfOrientation3D(p[0], p[0], p[1], p[2]);
  out[n++] = o->SignOfCrossProductOfSegments2D(p[4], p[5], p[0], p[1]);
}

// The objects in the order of their names.
const Kind kObjectKinds[] = {Kind::kFilter, Kind::kExact, Kind::kFilterWithoutExact};
const char* const kObjectNames[] = {"filter", "exact object", "filter without exact object"};

// Answers the case with the traps unmasked; false when a SIGFPE interrupted it. Everything that lives
// across the jump is in memory reached through the pointers.
bool AnswerWithTraps(ZYLIR3DPredicates2* o, const TrapCase* c, const TrapSet* traps, int32_t* answers,
                     uint32_t* masks) {
  auto call = [o, c, traps, answers, masks] {
    Unmask(*traps);
    masks[0] = Masks();
    Answer(o, *c, answers);
    masks[1] = Masks();
    MaskAll();
  };
  if (CatchingFpTrap(call)) {
    MaskAll();
    return false;
  }
  return true;
}

TEST(RawSignsTraps, NoOperationTrapsAndAnswersStayTheSame) {
  DiagnosticsCapture quiet;  // coinciding points write the null-area message on every call
  KindObjects objects;
  std::vector<TrapCase> cases;
  {
    // Built with every trap masked (the families' generators compute).
    cases = Cases();
  }
  // The caller environments: round to nearest and upward, each with and without FTZ/DAZ.
  const std::vector<CallerEnv> envs = {
      {FE_TONEAREST, false, false}, {FE_UPWARD, false, false}, {FE_TOWARDZERO, true, true}, {FE_DOWNWARD, true, false}};
  int failures = 0;
  for (const TrapCase& c : cases) {
    // The loop variables live across sigsetjmp: volatile, so that a jump back cannot clobber them.
    for (volatile int o = 0; o < 3 && failures < 10; ++o) {
      int32_t masked[kAnswers];
      Answer(objects.Get(kObjectKinds[o]), c, masked);
      for (const CallerEnv& env : envs) {
        for (volatile size_t t = 0; t < sizeof kTrapSets / sizeof kTrapSets[0]; ++t) {
          const TrapSet& traps = kTrapSets[t];
          int32_t answers[kAnswers] = {};
          uint32_t masks[2] = {0, 0};
          bool trapped;
          {
            CallerEnvGuard guard(env);
            trapped = !AnswerWithTraps(objects.Get(kObjectKinds[o]), &c, &traps, answers, masks);
          }
          const uint32_t masksBefore = masks[0];
          const uint32_t masksAfter = masks[1];
          const bool same = std::memcmp(answers, masked, sizeof answers) == 0;
          if (trapped || !same || masksAfter != masksBefore) {
            ++failures;
            std::string got;
            for (int i = 0; i < kAnswers; ++i) {
              got += std::to_string(answers[i]) + (answers[i] == masked[i] ? " " : "* ");
            }
            ADD_FAILURE() << kObjectNames[o] << " with " << traps.name << " unmasked in " << env.Name() << " on "
                          << c.name << ": " << (trapped ? "SIGFPE" : (same ? "masks changed" : "answers " + got));
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
