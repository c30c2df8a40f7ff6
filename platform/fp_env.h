// The floating-point environment of one library call. The predicates compute in round-to-nearest with
// flush-to-zero and denormals-are-zero off. A ZYLFpEnvScope at the top of each interface operation reads
// the SSE control word and, only when the caller's differs in those bits, switches it for the call and
// restores it on return; exception flags are left as the computation raised them.
#pragma once

#include <cstdint>

class ZYLFpEnvScope {
 public:
  ZYLFpEnvScope();
  ~ZYLFpEnvScope();
  ZYLFpEnvScope(const ZYLFpEnvScope&) = delete;
  ZYLFpEnvScope& operator=(const ZYLFpEnvScope&) = delete;

 private:
  uint32_t saved_;
  bool changed_;
};

// The rounding guard held by a filter for its whole life. Operations do not depend on it: each call
// sets the environment it needs through ZYLFpEnvScope, so creating or destroying a filter changes nothing.
class ZYLCldRounding {
 public:
  ZYLCldRounding() = default;
  ~ZYLCldRounding() = default;
};
