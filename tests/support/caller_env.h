// The floating-point environments a caller may run the library in: four rounding modes, each with and
// without flush-to-zero and denormals-are-zero. CallerEnvGuard puts one in place and restores the
// previous environment (rounding mode and SSE control word) when it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CallerEnv {
  int Rounding;  // FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO
  bool FlushToZero;
  bool DenormalsAreZero;
  std::string Name() const;
};

// All 16 combinations, round-to-nearest without FTZ/DAZ first.
const std::vector<CallerEnv>& AllCallerEnvs();
// The four rounding modes without FTZ/DAZ.
const std::vector<CallerEnv>& RoundingOnlyCallerEnvs();

class CallerEnvGuard {
 public:
  explicit CallerEnvGuard(const CallerEnv& env);
  ~CallerEnvGuard();
  CallerEnvGuard(const CallerEnvGuard&) = delete;
  CallerEnvGuard& operator=(const CallerEnvGuard&) = delete;

 private:
  int saved_rounding_;
  uint32_t saved_csr_;
};

// The SSE control word without its exception flags, and the rounding mode, as the caller sees them.
uint32_t CurrentControlBits();
int CurrentRounding();
