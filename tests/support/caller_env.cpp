/*
 * Switches the thread's floating-point modes for a scope and reads them back for comparison. A
 * guard saves rounding mode, traps and control register, installs the requested environment, and
 * undoes it on destruction. Rounding and traps go through the C library, while flushing and NaN
 * modes are written straight to MXCSR or FPCR. Because these views overlap in the same register,
 * the order of the writes matters throughout.
 */
#include "support/caller_env.h"

#include <fenv.h>

#include <cfenv>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#elif !defined(__aarch64__)
#error "caller environments are defined for x86-64 and aarch64"
#endif

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr uint64_t kFtz = 0x8000u;
constexpr uint64_t kDaz = 0x0040u;
constexpr uint64_t kDefaultNaN = 0u;  // no such mode
constexpr uint32_t kFlags = 0x3Fu;
constexpr uint32_t kModeBits = 0x6000u | 0x8000u | 0x0040u;

uint64_t ReadControl() { return _mm_getcsr(); }
void WriteControl(uint64_t word) { _mm_setcsr(static_cast<unsigned>(word)); }
#else
constexpr uint64_t kFtz = 1u << 24;  // FZ: flushes results and operands
// The same bit as kFtz, so asking for either flag turns on both.
constexpr uint64_t kDaz = 1u << 24;
constexpr uint64_t kDefaultNaN = 1u << 25;
constexpr uint32_t kFlags = 0u;  // the flags are in FPSR
constexpr uint32_t kModeBits = 0x00C00000u | 0x01000000u | 0x02000000u | 0x3u;

uint64_t ReadControl() {
  uint64_t word;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(word) : : "memory");
  return word;
}
void WriteControl(uint64_t word) { __asm__ __volatile__("msr fpcr, %0" : : "r"(word) : "memory"); }
#endif

const char* RoundingName(int r) {
  switch (r) {
    case FE_TONEAREST:
      return "nearest";
    case FE_UPWARD:
      return "upward";
    case FE_DOWNWARD:
      return "downward";
    case FE_TOWARDZERO:
      return "towardzero";
    default:
      return "?";
  }
}

// Leaves exactly the given traps enabled: feenableexcept only adds to the enabled set, so
// everything is disabled first.
void SetTraps(int excepts) {
  fedisableexcept(FE_ALL_EXCEPT);
  if (excepts != 0) {
    // A flag left raised by earlier code would trap at the next x87 instruction once its trap is
    // enabled, blaming whatever runs next: enable traps on clear flags only.
    std::feclearexcept(excepts);
    feenableexcept(excepts);
  }
}

}  // namespace

std::string CallerEnv::Name() const {
  std::string n = RoundingName(Rounding);
#if defined(__aarch64__)
  if (FlushToZero || DenormalsAreZero) {
    n += "+fz";
  }
  if (DefaultNaN) {
    n += "+dn";
  }
#else
  if (FlushToZero) {
    n += "+ftz";
  }
  if (DenormalsAreZero) {
    n += "+daz";
  }
#endif
  if ((Traps & FE_UNDERFLOW) != 0) {
    n += "+trap-underflow";
  }
  if ((Traps & ~FE_UNDERFLOW) != 0) {
    n += "+traps";
  }
  return n;
}

const std::vector<CallerEnv>& AllCallerEnvs() {
  static const std::vector<CallerEnv> envs = [] {
    std::vector<CallerEnv> v;
    for (int r : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
      // The two bits of the counter are independent switches: on x86, bits = 2 gives DAZ without
      // FTZ. With four rounding modes that makes 4 x 4 = 16 environments.
      for (int bits = 0; bits < 4; ++bits) {
#if defined(__aarch64__)
        const bool flush = (bits & 1) != 0;
        v.push_back(CallerEnv{r, flush, flush, (bits & 2) != 0});
#else
        v.push_back(CallerEnv{r, (bits & 1) != 0, (bits & 2) != 0});
#endif
      }
    }
    return v;
  }();
  return envs;
}

const std::vector<CallerEnv>& RoundingOnlyCallerEnvs() {
  static const std::vector<CallerEnv> envs = {{FE_TONEAREST, false, false},
                                              {FE_UPWARD, false, false},
                                              {FE_DOWNWARD, false, false},
                                              {FE_TOWARDZERO, false, false}};
  return envs;
}

// Finds out by enabling the traps and reading them back, then restores. The control word is
// written last because SetTraps may clear exception flags that it holds.
bool TrapsSupported(int excepts) {
  const int saved = fegetexcept();
  const uint64_t savedControl = ReadControl();
  // glibc answers -1 where the enable bits do not stick (they read as zero on most aarch64 cores).
  const bool kept = feenableexcept(excepts) != -1 && (fegetexcept() & excepts) == excepts;
  SetTraps(saved);
  WriteControl(savedControl);
  return kept;
}

const std::vector<CallerEnv>& TrapCallerEnvs() {
  static const std::vector<CallerEnv> envs = [] {
    std::vector<CallerEnv> v;
    if (TrapsSupported(FE_UNDERFLOW)) {
      for (CallerEnv env : RoundingOnlyCallerEnvs()) {
        env.Traps = FE_UNDERFLOW;
        v.push_back(env);
      }
    }
    return v;
  }();
  return envs;
}

CallerEnvGuard::CallerEnvGuard(const CallerEnv& env)
    : saved_rounding_(std::fegetround()), saved_traps_(fegetexcept()), saved_control_(ReadControl()) {
  std::fesetround(env.Rounding);
  // Read again after fesetround, so the new rounding bits survive the write below; the mode bits
  // are cleared first so that none is inherited from the surrounding environment.
  uint64_t control = ReadControl() & ~(kFtz | kDaz | kDefaultNaN);
  if (env.FlushToZero) {
    control |= kFtz;
  }
  if (env.DenormalsAreZero) {
    control |= kDaz;
  }
  if (env.DefaultNaN) {
    control |= kDefaultNaN;
  }
  WriteControl(control);
  // Must follow WriteControl: on x86 the word written there still carries the old trap masks and
  // would undo this.
  SetTraps(env.Traps);
}

// Traps go back before the control word, whose write comes last and restores the saved register
// exactly, on x86 including its exception flags.
CallerEnvGuard::~CallerEnvGuard() {
  SetTraps(saved_traps_);
  std::fesetround(saved_rounding_);
  WriteControl(saved_control_);
}

// Exception flags are masked out because ordinary arithmetic raises them, which is no change of
// mode.
uint32_t CurrentControlBits() { return static_cast<uint32_t>(ReadControl()) & ~kFlags; }

int CurrentRounding() { return std::fegetround(); }

int CurrentTraps() { return fegetexcept(); }

uint32_t CurrentModeBits() { return static_cast<uint32_t>(ReadControl()) & kModeBits; }
