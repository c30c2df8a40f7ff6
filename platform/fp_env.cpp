// Switching the SSE control word for the duration of a call, after a probe that skips it in the default
// environment.
#include "platform/fp_env.h"

#include <cfenv>
#include <cfloat>

static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not be evaluated in extended precision");

namespace {

#if defined(__SSE2__)
// Rounding control (bits 13-14), flush-to-zero (bit 15), denormals-are-zero (bit 6); all clear means
// round-to-nearest with subnormals kept. The low six bits are the exception flags.
constexpr uint32_t kEnvMask = 0x6000u | 0x8000u | 0x0040u;
constexpr uint32_t kFlagMask = 0x3Fu;

inline uint32_t ReadControl() {
  uint32_t word;
  __asm__ __volatile__("stmxcsr %0" : "=m"(word) : : "memory");
  return word;
}
inline void WriteControl(uint32_t word) { __asm__ __volatile__("ldmxcsr %0" : : "m"(word) : "memory"); }
#else
// Elsewhere only the rounding mode is portable: keep it in the word, leave flush-to-zero alone.
constexpr uint32_t kEnvMask = 0xFFFFFFFFu;
constexpr uint32_t kFlagMask = 0u;
inline uint32_t ReadControl() {
  const int mode = std::fegetround();
  return mode == FE_TONEAREST ? 0u : static_cast<uint32_t>(mode) | 0x80000000u;
}
inline void WriteControl(uint32_t word) {
  std::fesetround(word == 0u ? FE_TONEAREST : static_cast<int>(word & 0x7FFFFFFFu));
}
#endif

// The probe's inputs go through a value barrier (an empty asm) so that nothing is folded at compile time:
// the three sums are evaluated by the hardware in the caller's environment.
inline ZYLFpEnvProbeResults RunProbe() {
  double one = 1.0;
  double minusOne = -1.0;
  double threeQuartersUlp = 0x1.8p-53;  // of 1: nearest rounds it up, like upward does
  double minusThreeQuartersUlp = -0x1.8p-53;
  double subnormal = 0x1p-1070;
  double minusSmallestNormal = -0x1p-1022;
  ZYLFpBarrier(one, minusOne, threeQuartersUlp, minusThreeQuartersUlp, subnormal, minusSmallestNormal);
  ZYLFpEnvProbeResults r;
  r.UpOrNearest = one + threeQuartersUlp;
  r.DownOrNearest = minusOne + minusThreeQuartersUlp;
  r.Subnormal = subnormal + minusSmallestNormal;
  return r;
}

// Nearest is the only mode in which both rounded sums move away from 1; the exact subnormal sum comes out
// only when its subnormal operand is read as such (no denormals-are-zero) and its subnormal result is
// kept (no flush-to-zero).
inline bool IsDefault(const ZYLFpEnvProbeResults& r) {
  return r.UpOrNearest == 0x1.0000000000001p+0 && r.DownOrNearest == -0x1.0000000000001p+0 &&
         r.Subnormal == -0x0.ffffffffffffp-1022;
}

}  // namespace

// noipa: kept out of line and opaque even under LTO, so the call orders the arithmetic around it.
// The common case, a caller in the default environment, costs the probe and no control-word access.
__attribute__((noipa)) ZYLFpEnvScope::ZYLFpEnvScope() : saved_(0), changed_(false) {
  if (IsDefault(RunProbe())) {
    return;
  }
  saved_ = ReadControl();
  if ((saved_ & kEnvMask) != 0) {
    changed_ = true;
    WriteControl(saved_ & ~kEnvMask);
  }
}

__attribute__((noipa)) ZYLFpEnvScope::~ZYLFpEnvScope() {
  if (changed_) {
    // Keep the exception flags raised during the call; restore the caller's controls.
    const uint32_t now = ReadControl();
    WriteControl((saved_ & ~kFlagMask) | (now & kFlagMask));
  }
}

__attribute__((noipa)) ZYLFpEnvProbeResults ZYLRunFpEnvProbe() { return RunProbe(); }

__attribute__((noipa)) bool ZYLFpEnvProbeSaysDefault() { return IsDefault(RunProbe()); }
