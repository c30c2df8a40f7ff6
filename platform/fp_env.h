// The floating-point environment of one library call. The predicates compute in round-to-nearest with
// flush-to-zero and denormals-are-zero off and every exception masked (the intervals' bounds step onto
// subnormals, so an unmasked underflow trap would stop ordinary calls). A ZYLFpEnvScope at the top of
// each interface operation reads the control register (x86-64: MXCSR; aarch64: FPCR, where flush-to-zero
// covers operands and results, and default-NaN mode is switched off too) and, only when the caller's
// differs in those bits, switches it for the call and restores it on return; exception flags (in MXCSR,
// or aarch64's separate FPSR) are left as the computation raised them. (Stages that are sound in any
// environment and raise nothing may run before the scope.)
//
// Compilers do not order floating-point arithmetic against a control-word write: to GCC, and to LLVM's
// code generator even with -frounding-math, an operation on doubles reads nothing but its operands, so it
// may be computed before the scope, reused from a computation before it (CSE), hoisted out of a loop of
// scopes or sunk past the restore. So the scope's constructor and destructor are opaque calls (never
// inlined, not even by LTO), which orders every load, store and call against them. A value that never
// touches memory (a double passed by value, a result kept in a register) is ordered with ZYLFpBarrier:
// pass by-value inputs through it right after the scope, and register results before returning them.
// Clang builds also get -ffp-exception-behavior=maytrap (CMakeLists.txt): with it every floating-point
// operation may trap, so LLVM keeps each one on its side of any call or volatile asm, barrier or not.
#pragma once

#include <cstdint>

class ZYLFpEnvScope {
 public:
  ZYLFpEnvScope();
  ~ZYLFpEnvScope();
  ZYLFpEnvScope(const ZYLFpEnvScope&) = delete;
  ZYLFpEnvScope& operator=(const ZYLFpEnvScope&) = delete;

 private:
#if defined(__aarch64__)
  uint64_t saved_;  // FPCR
#else
  uint32_t saved_;  // MXCSR
#endif
  bool changed_;
};

// Value barrier: the compiler must treat each value as read and rewritten here, at a point ordered with
// every memory access, so no computation using it moves above, and none producing it moves below.
#if defined(__SSE2__)
inline void ZYLFpBarrierOne(double& value) { __asm__ __volatile__("" : "+x"(value) : : "memory"); }
#elif defined(__aarch64__)
inline void ZYLFpBarrierOne(double& value) { __asm__ __volatile__("" : "+w"(value) : : "memory"); }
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
