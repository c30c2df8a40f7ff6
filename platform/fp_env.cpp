// Switching the floating-point control register (SSE's MXCSR, aarch64's FPCR) for the duration of a call.
#include "platform/fp_env.h"

#include <cfenv>
#include <cfloat>

static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not be evaluated in extended precision");

namespace {

#if defined(__SSE2__)
// Rounding control (bits 13-14), flush-to-zero (bit 15), denormals-are-zero (bit 6) and the exception
// masks (bits 7-12). The computing environment is round-to-nearest with subnormals kept and every
// exception masked: a caller that unmasks a trap (underflow, say) is not stopped by the intervals'
// tiny bounds. The low six bits are the exception flags.
constexpr uint32_t kEnvMask = 0x6000u | 0x8000u | 0x0040u | 0x1F80u;
constexpr uint32_t kComputingEnv = 0x1F80u;
constexpr uint32_t kFlagMask = 0x3Fu;

inline uint32_t ReadControl() {
  uint32_t word;
  __asm__ __volatile__("stmxcsr %0" : "=m"(word) : : "memory");
  return word;
}
inline void WriteControl(uint32_t word) { __asm__ __volatile__("ldmxcsr %0" : : "m"(word) : "memory"); }
#elif defined(__aarch64__)
// FPCR: rounding mode RMode (bits 22-23), flush-to-zero FZ (bit 24, operands and results alike), default
// NaN DN (bit 25, which would replace a NaN operand's payload and sign), the trap enables IOE, DZE, OFE,
// UFE, IXE (bits 8-12) and IDE (bit 15), and, on cores with the alternate floating-point behaviour, FIZ
// (bit 0, flushes subnormal operands) and AH (bit 1); elsewhere bits 0 and 1 read as zero. The computing
// environment has all of them clear. Many cores implement no trapping (the enable bits read as zero);
// where one does, a caller's enabled trap is disabled for the call. The exception flags live in FPSR,
// which the scope never writes, so the flags the call raises stay for the caller, as on x86-64.
constexpr uint64_t kEnvMask = 0x00C00000u | 0x01000000u | 0x02000000u | 0x9F00u | 0x3u;
constexpr uint64_t kComputingEnv = 0u;
constexpr uint64_t kFlagMask = 0u;

inline uint64_t ReadControl() {
  uint64_t word;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(word) : : "memory");
  return word;
}
inline void WriteControl(uint64_t word) { __asm__ __volatile__("msr fpcr, %0" : : "r"(word) : "memory"); }
#else
// Elsewhere only the rounding mode is portable: keep it in the word, leave flush-to-zero alone.
constexpr uint32_t kEnvMask = 0xFFFFFFFFu;
constexpr uint32_t kComputingEnv = 0u;
constexpr uint32_t kFlagMask = 0u;
inline uint32_t ReadControl() {
  const int mode = std::fegetround();
  return mode == FE_TONEAREST ? 0u : static_cast<uint32_t>(mode) | 0x80000000u;
}
inline void WriteControl(uint32_t word) {
  std::fesetround(word == 0u ? FE_TONEAREST : static_cast<int>(word & 0x7FFFFFFFu));
}
#endif

}  // namespace

// Kept out of line and opaque even under LTO, so the call orders the arithmetic around it: GCC's noipa;
// Clang has no noipa, and noinline is what it needs (the asm's memory clobber already keeps LLVM from
// deducing anything about the calls' effects).
#if defined(__clang__)
#define ZYL_OPAQUE_CALL __attribute__((noinline))
#else
#define ZYL_OPAQUE_CALL __attribute__((noipa))
#endif

ZYL_OPAQUE_CALL ZYLFpEnvScope::ZYLFpEnvScope() : saved_(ReadControl()), changed_(false) {
  if ((saved_ & kEnvMask) != kComputingEnv) {
    changed_ = true;
    WriteControl((saved_ & ~kEnvMask) | kComputingEnv);
  }
}

ZYL_OPAQUE_CALL ZYLFpEnvScope::~ZYLFpEnvScope() {
  if (changed_) {
    if (kFlagMask == 0u) {
      WriteControl(saved_);  // no flags in the control register
      return;
    }
    // Keep the exception flags raised during the call; restore the caller's controls.
    const auto now = ReadControl();
    WriteControl((saved_ & ~kFlagMask) | (now & kFlagMask));
  }
}
