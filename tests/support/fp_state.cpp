#include "support/fp_state.h"

#include <csetjmp>
#include <csignal>
#include <cstdio>

#include "support/caller_env.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kHasSse = true;
// Exception masks of the SSE control word, in the order of the trap bits, and its flags.
constexpr uint32_t kMaskShift = 7;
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
  std::snprintf(b, sizeof b, "mxcsr-controls %#x x87 %#x rounding %d", s.control, s.x87, s.rounding);
  return b;
}

std::string TrapNames(uint32_t traps) {
  static const char* const kNames[5] = {"invalid", "denormal", "divide-by-zero", "overflow", "underflow"};
  std::string s;
  for (int i = 0; i < 5; ++i) {
    if ((traps >> i) & 1u) {
      s += (s.empty() ? "" : "+") + std::string(kNames[i]);
    }
  }
  return s.empty() ? "none" : s;
}

bool TrapsSupported() { return kHasSse; }

#if defined(__x86_64__) || defined(__i386__)
UnmaskedTrapsGuard::UnmaskedTrapsGuard(uint32_t traps) : saved_(ReadCsr()) {
  WriteCsr((saved_ & ~kFlagBits) & ~((traps & kAllTraps) << kMaskShift));
}
UnmaskedTrapsGuard::~UnmaskedTrapsGuard() { WriteCsr(saved_); }
#else
UnmaskedTrapsGuard::UnmaskedTrapsGuard(uint32_t) : saved_(0) {}
UnmaskedTrapsGuard::~UnmaskedTrapsGuard() {}
#endif

bool RunCatchingFpTrap(void (*call)(void*), void* context) {
  struct sigaction action = {};
  struct sigaction previous = {};
  action.sa_handler = &OnTrap;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, &previous);
  bool trapped = false;
  if (sigsetjmp(g_trapJump, 1) == 0) {
    call(context);
  } else {
    trapped = true;
  }
  sigaction(SIGFPE, &previous, nullptr);
  return trapped;
}
