// The caller's floating-point state as an operation may change it: the SSE control bits (rounding,
// FTZ/DAZ, exception masks; the exception flags are left out), the x87 control word and the C rounding
// mode. Also callers that unmask floating-point traps, and calls that may stop on one (SIGFPE).
#pragma once

#include <cstdint>
#include <string>

struct FpState {
  uint32_t control;
  uint16_t x87;
  int rounding;
  bool operator==(const FpState& o) const { return control == o.control && x87 == o.x87 && rounding == o.rounding; }
  bool operator!=(const FpState& o) const { return !(*this == o); }
};

FpState ReadFpState();
std::string Describe(const FpState& s);

// Exceptions a caller may unmask, as bits of a trap set (inexact is never unmasked: every rounding
// raises it).
constexpr uint32_t kTrapInvalid = 1u;
constexpr uint32_t kTrapDenormal = 2u;
constexpr uint32_t kTrapDivideByZero = 4u;
constexpr uint32_t kTrapOverflow = 8u;
constexpr uint32_t kTrapUnderflow = 16u;
constexpr uint32_t kAllTraps = 31u;

// "invalid+underflow", or "none".
std::string TrapNames(uint32_t traps);

// Unmasks the traps of `traps` while alive (the exception flags are cleared first, so that no earlier
// flag fires), then restores the SSE control word it found. Without SSE it does nothing.
class UnmaskedTrapsGuard {
 public:
  explicit UnmaskedTrapsGuard(uint32_t traps);
  ~UnmaskedTrapsGuard();
  UnmaskedTrapsGuard(const UnmaskedTrapsGuard&) = delete;
  UnmaskedTrapsGuard& operator=(const UnmaskedTrapsGuard&) = delete;

 private:
  uint32_t saved_;
};

// True when traps can be unmasked on this machine (x86-64).
bool TrapsSupported();

// Runs call(context) and answers true when it stopped on a floating-point trap (SIGFPE). The call is
// abandoned at the trapping instruction, without unwinding: use it only around calls that hold nothing
// that needs releasing at that point. The previous SIGFPE handler is restored afterwards.
bool RunCatchingFpTrap(void (*call)(void*), void* context);

// The same for any callable.
template <class F>
bool CatchingFpTrap(F& f) {
  return RunCatchingFpTrap([](void* c) { (*static_cast<F*>(c))(); }, &f);
}
