// The floating-point environments a caller may run the library in. x86-64: four rounding modes, each
// with and without flush-to-zero and denormals-are-zero (MXCSR): 16. aarch64: four rounding modes, each
// with and without FPCR's flush-to-zero (FZ flushes operands and results alike, so it is both flags at
// once) and default-NaN mode (DN): 16. Enabled traps are a separate matter (TrapCallerEnvs): many aarch64
// cores, and qemu, keep no trap enabled, and the tests' own arithmetic must not run with one.
// CallerEnvGuard puts an environment in place and restores the previous one (rounding mode, control
// register, enabled traps) when it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CallerEnv {
  int Rounding;             // FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO
  bool FlushToZero;         // subnormal results flushed to zero
  bool DenormalsAreZero;    // subnormal operands read as zero
  bool DefaultNaN = false;  // aarch64: NaN results are the default NaN
  int Traps = 0;            // FE_* exceptions whose traps are enabled
  std::string Name() const;
};

// All 16 combinations of this processor, round-to-nearest without flushing first. No trap enabled.
const std::vector<CallerEnv>& AllCallerEnvs();
// The four rounding modes without flushing.
const std::vector<CallerEnv>& RoundingOnlyCallerEnvs();
// The four rounding modes with the underflow trap enabled, or none where this machine cannot keep that
// trap enabled (found by trying, not assumed). Only the library's calls may run in them.
const std::vector<CallerEnv>& TrapCallerEnvs();
// Whether this machine keeps the traps of the FE_* exceptions `excepts` enabled when asked.
bool TrapsSupported(int excepts);

class CallerEnvGuard {
 public:
  explicit CallerEnvGuard(const CallerEnv& env);
  ~CallerEnvGuard();
  CallerEnvGuard(const CallerEnvGuard&) = delete;
  CallerEnvGuard& operator=(const CallerEnvGuard&) = delete;

 private:
  int saved_rounding_;
  int saved_traps_;
  uint64_t saved_control_;
};

// The control register without exception flags (MXCSR without its low six bits; FPCR, which holds no
// flags), the rounding mode and the enabled traps, as the caller sees them.
uint32_t CurrentControlBits();
int CurrentRounding();
int CurrentTraps();
// The bits of the control register that change results: rounding, flushing and NaN modes (x86-64:
// rounding control, FTZ, DAZ; aarch64: RMode, FZ, DN and, where implemented, FIZ and AH). All zero in the
// library's computing environment.
uint32_t CurrentModeBits();
