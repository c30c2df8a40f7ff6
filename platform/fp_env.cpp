// Switching the SSE control word for the duration of a call.
#include "platform/fp_env.h"

#include <cfloat>

static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not be evaluated in extended precision");

namespace {

// Rounding control (bits 13-14), flush-to-zero (bit 15), denormals-are-zero (bit 6).
constexpr uint32_t kEnvMask = 0x6000u | 0x8000u | 0x0040u;

#if defined(__SSE2__)
inline uint32_t ReadControl() {
  uint32_t word;
  __asm__ __volatile__("stmxcsr %0" : "=m"(word) : : "memory");
  return word;
}
inline void WriteControl(uint32_t word) { __asm__ __volatile__("ldmxcsr %0" : : "m"(word) : "memory"); }
#else
inline uint32_t ReadControl() { return 0; }
inline void WriteControl(uint32_t) {}
#endif

}  // namespace

ZYLFpEnvScope::ZYLFpEnvScope() : saved_(ReadControl()), changed_(false) {
  if ((saved_ & kEnvMask) != 0) {
    changed_ = true;
    WriteControl(saved_ & ~kEnvMask);
  }
}

ZYLFpEnvScope::~ZYLFpEnvScope() {
  if (changed_) {
    // Keep the exception flags raised during the call; restore the caller's controls.
    const uint32_t now = ReadControl();
    WriteControl((saved_ & ~0x3Fu) | (now & 0x3Fu));
  }
}
