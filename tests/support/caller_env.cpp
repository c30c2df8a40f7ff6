#include "support/caller_env.h"

#include <xmmintrin.h>

#include <cfenv>

namespace {
constexpr uint32_t kFtz = 0x8000u;
constexpr uint32_t kDaz = 0x0040u;
constexpr uint32_t kFlags = 0x3Fu;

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
}  // namespace

std::string CallerEnv::Name() const {
  std::string n = RoundingName(Rounding);
  if (FlushToZero) {
    n += "+ftz";
  }
  if (DenormalsAreZero) {
    n += "+daz";
  }
  return n;
}

const std::vector<CallerEnv>& AllCallerEnvs() {
  static const std::vector<CallerEnv> envs = [] {
    std::vector<CallerEnv> v;
    for (int r : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
      for (int bits = 0; bits < 4; ++bits) {
        v.push_back(CallerEnv{r, (bits & 1) != 0, (bits & 2) != 0});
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

CallerEnvGuard::CallerEnvGuard(const CallerEnv& env)
    : saved_rounding_(std::fegetround()), saved_csr_(_mm_getcsr()) {
  std::fesetround(env.Rounding);
  uint32_t csr = _mm_getcsr() & ~(kFtz | kDaz);
  if (env.FlushToZero) {
    csr |= kFtz;
  }
  if (env.DenormalsAreZero) {
    csr |= kDaz;
  }
  _mm_setcsr(csr);
}

CallerEnvGuard::~CallerEnvGuard() {
  std::fesetround(saved_rounding_);
  _mm_setcsr(saved_csr_);
}

uint32_t CurrentControlBits() { return _mm_getcsr() & ~kFlags; }

int CurrentRounding() { return std::fegetround(); }
