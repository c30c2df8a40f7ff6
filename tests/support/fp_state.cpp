/*
 * Reads the floating-point control state, names and enables traps, and runs a call that may stop
 * on SIGFPE. A trap goes from the signal handler by a long jump back to the point where the call
 * began; the jump buffer is shared by the whole file, so such calls must not nest or run on two
 * threads at once. Control words are read on x86 only: elsewhere the x87 word reads as zero and
 * the denormal guard does nothing.
 */
#include "support/fp_state.h"

#include <cfenv>
#include <csetjmp>
#include <csignal>
#include <cstdio>

#include "support/caller_env.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kHasSse = true;
// The denormal-operand exception's mask in the SSE control word, and the exception flags.
constexpr uint32_t kDenormalMask = 0x100u;
constexpr uint32_t kFlagBits = 0x3Fu;
uint32_t ReadCsr() {
  uint32_t w;
  __asm__ __volatile__("stmxcsr %0" : "=m"(w) : : "memory");
  return w;
}
void WriteCsr(uint32_t w) { __asm__ __volatile__("ldmxcsr %0" : : "m"(w) : "memory"); }
uint16_t ReadX87() {
  uint16_t cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return cw;
}
#else
constexpr bool kHasSse = false;
uint16_t ReadX87() { return 0; }
#endif

sigjmp_buf g_trapJump;

void OnTrap(int) { siglongjmp(g_trapJump, 1); }

}  // namespace

FpState ReadFpState() {
  FpState s;
  s.control = CurrentControlBits();
  s.x87 = ReadX87();
  s.rounding = CurrentRounding();
  return s;
}

std::string Describe(const FpState& s) {
  char b[80];
  std::snprintf(b, sizeof b, "controls %#x x87 %#x rounding %d", s.control, s.x87, s.rounding);
  return b;
}

std::string TrapNames(uint32_t traps) {
  static const char* const kNames[5] = {"invalid", "denormal", "divide-by-zero", "overflow", "underflow"};
  std::string s;
  for (int i = 0; i < 5; ++i) {
    // Bit i of the set goes with name i, so 17 (1 + 16) gives "invalid+underflow".
    if ((traps >> i) & 1u) {
      s += (s.empty() ? "" : "+") + std::string(kNames[i]);
    }
  }
  return s.empty() ? "none" : s;
}

CallerEnv WithTraps(CallerEnv env, uint32_t traps) {
  // Probed once, on the first call, and reused by later ones.
  static const int kept = [] {
    int k = 0;
    for (int e : {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW}) {
      k |= TrapsSupported(e) ? e : 0;
    }
    return k;
  }();
  int excepts = 0;
  excepts |= (traps & kTrapInvalid) != 0 ? FE_INVALID : 0;
  excepts |= (traps & kTrapDivideByZero) != 0 ? FE_DIVBYZERO : 0;
  excepts |= (traps & kTrapOverflow) != 0 ? FE_OVERFLOW : 0;
  excepts |= (traps & kTrapUnderflow) != 0 ? FE_UNDERFLOW : 0;
  env.Traps = excepts & kept;
  return env;
}

bool DenormalTrapSupported() { return kHasSse; }

#if defined(__x86_64__) || defined(__i386__)
DenormalTrapGuard::DenormalTrapGuard(bool unmask) : saved_(ReadCsr()), changed_(unmask) {
  if (unmask) {
    WriteCsr((saved_ & ~kFlagBits) & ~kDenormalMask);
  }
}
DenormalTrapGuard::~DenormalTrapGuard() {
  if (changed_) {
    WriteCsr(saved_);
  }
}
#else
DenormalTrapGuard::DenormalTrapGuard(bool) : saved_(0), changed_(false) {}
DenormalTrapGuard::~DenormalTrapGuard() {}
#endif

bool RunCatchingFpTrap(void (*call)(void*), void* context) {
  struct sigaction action = {};
  struct sigaction previous = {};
  action.sa_handler = &OnTrap;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, &previous);
  bool trapped = false;
  // The non-zero second argument saves the signal mask, so the jump out of the handler also
  // unblocks SIGFPE; without it the signal would stay blocked after the first trap.
  if (sigsetjmp(g_trapJump, 1) == 0) {
    call(context);
  } else {
    trapped = true;
  }
  sigaction(SIGFPE, &previous, nullptr);
  return trapped;
}
