// The floating-point environment of one library call. The predicates compute in round-to-nearest with
// flush-to-zero and denormals-are-zero off. A ZYLFpEnvScope at the top of each interface operation first
// runs a short arithmetic probe (three sums on opaque inputs) whose results prove that the caller's
// environment is that one; only when the probe says otherwise does it read the SSE control word (stmxcsr
// waits for in-flight floating-point work) and, where rounding, flush-to-zero or denormals-are-zero
// differ, switch it for the call and restore it on return. Exception flags are left as the computation
// raised them. The probe itself raises inexact and denormal-operand on every call (and underflow under
// flush-to-zero): a caller that unmasks those traps takes them at every call.
//
// Compilers do not order floating-point arithmetic against a control-word write: GCC hoists a product of
// two register arguments above an inline ldmxcsr. So the scope's constructor and destructor are opaque
// calls (never inlined, not even by LTO), which orders every load, store and call against them. A value
// that never touches memory (a double passed by value, a result kept in a register) is ordered with
// ZYLFpBarrier: pass by-value inputs through it right after the scope, and register results before
// returning them.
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

// The probe's three results in the current environment, and its verdict, for tests. UpOrNearest is
// 1 + 0x1.8p-53 (1 + 2^-52 only under nearest or upward rounding), DownOrNearest is -1 - 0x1.8p-53
// (-(1 + 2^-52) only under nearest or downward rounding), Subnormal is 0x1p-1070 - 0x1p-1022, an exact
// subnormal sum: -0x0.ffffffffffffp-1022 only with neither denormals-are-zero (the operand read as 0
// gives -0x1p-1022) nor flush-to-zero (SSE flushes every subnormal result, exact or not, giving -0).
// A sum, not a product: here (AMD EPYC) a product with a subnormal result slowed a whole interval
// orientation chain after it by about 25 ns, while a subnormal sum costs no more than a normal one.
struct ZYLFpEnvProbeResults {
  double UpOrNearest;
  double DownOrNearest;
  double Subnormal;
};
ZYLFpEnvProbeResults ZYLRunFpEnvProbe();
// True only when the probe proves round-to-nearest without flush-to-zero or denormals-are-zero.
bool ZYLFpEnvProbeSaysDefault();

// Value barrier: the compiler must treat each value as read and rewritten here, at a point ordered with
// every memory access, so no computation using it moves above, and none producing it moves below.
#if defined(__SSE2__)
inline void ZYLFpBarrierOne(double& value) { __asm__ __volatile__("" : "+x"(value) : : "memory"); }
#endif
template <class T>
inline void ZYLFpBarrierOne(T& value) {
  __asm__ __volatile__("" : "+m"(value) : : "memory");
}
template <class... T>
inline void ZYLFpBarrier(T&... values) {
  (ZYLFpBarrierOne(values), ...);
}

// The rounding guard held by a filter for its whole life. Operations do not depend on it: each call
// sets the environment it needs through ZYLFpEnvScope, so creating or destroying a filter changes nothing.
class ZYLCldRounding {
 public:
  ZYLCldRounding() = default;
  ~ZYLCldRounding() = default;
};
