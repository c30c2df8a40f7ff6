// The caller's floating-point state as an operation may change it: the SSE control bits (rounding,
// FTZ/DAZ, exception masks; the exception flags are left out), the x87 control word and the C rounding
// mode. Also callers that unmask floating-point traps, and calls that may stop on one (SIGFPE).
#pragma once

#include <cstdint>
#include <string>

#include "support/caller_env.h"

struct FpState {
  uint32_t control;
  uint16_t x87;
  int rounding;
  bool operator==(const FpState& o) const { return control == o.control && x87 == o.x87 && rounding == o.rounding; }
  bool operator!=(const FpState& o) const { return !(*this == o); }
};

FpState ReadFpState();
std::string Describe(const FpState& s);

// The traps a caller may enable, as one set of bits (inexact never: every rounding raises it). All but
// denormal-operand are FE_* exceptions and go through CallerEnv::Traps; denormal-operand exists only on
// x86-64 (DenormalTrapGuard).
constexpr uint32_t kTrapInvalid = 1u;
constexpr uint32_t kTrapDenormal = 2u;
constexpr uint32_t kTrapDivideByZero = 4u;
constexpr uint32_t kTrapOverflow = 8u;
constexpr uint32_t kTrapUnderflow = 16u;
constexpr uint32_t kAllTraps = 31u;

// "invalid+underflow", or "none".
std::string TrapNames(uint32_t traps);

// `env` with the FE_* traps of `traps` that this machine keeps enabled (the others left out).
CallerEnv WithTraps(CallerEnv env, uint32_t traps);

// True where the denormal-operand trap exists (x86-64).
bool DenormalTrapSupported();

// Unmasks the denormal-operand trap while alive when `unmask` says so (the exception flags are cleared
// first, so that no earlier flag fires), then restores the SSE control word it found. Without SSE it
// does nothing.
class DenormalTrapGuard {
 public:
  explicit DenormalTrapGuard(bool unmask);
  ~DenormalTrapGuard();
  DenormalTrapGuard(const DenormalTrapGuard&) = delete;
  DenormalTrapGuard& operator=(const DenormalTrapGuard&) = delete;

 private:
  uint32_t saved_;
  bool changed_;
};

// Runs call(context) and answers true when it stopped on a floating-point trap (SIGFPE). The call is
// abandoned at the trapping instruction, without unwinding: use it only around calls that hold nothing
// that needs releasing at that point. The previous SIGFPE handler is restored afterwards.
bool RunCatchingFpTrap(void (*call)(void*), void* context);

// The same for any callable.
template <class F>
bool CatchingFpTrap(F& f) {
  return RunCatchingFpTrap([](void* c) { (*static_cast<F*>(c))(); }, &f);
}
