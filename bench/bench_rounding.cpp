// Rounding designs for the interval filter, on the interval chain of a 3D orientation (three
// differences of point intervals, a cross product, a dot product: 23 interval operations), ns per chain:
//   Plain          doubles, no enclosure (the floor)
//   NearestStep    the library's design: round-to-nearest, each bound stepped one ulp outward; with the
//                  library's scope (stmxcsr, write only when the caller's environment differs) once per
//                  chain, in a default caller environment and in a caller environment with FTZ set
//   Directed*      round-down arithmetic without steps (Low and NegHigh both rounded down), the mode set
//                  and restored once per chain or around each interval operation, with the glibc pair
//                  fegetround/fesetround or with stmxcsr/ldmxcsr directly
// Values cross each mode change through ZYLFpBarrier, without which GCC moves the arithmetic across it.
#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <cfenv>
#include <random>
#include <vector>

#include "arith/vector.h"
#include "platform/fp_env.h"
#include "platform/interval.h"

namespace {

constexpr int kPoints = 1024;

struct Quad {
  double p[3], q[3], r[3], s[3];
};

const std::vector<Quad>& Quads() {
  static const std::vector<Quad> quads = [] {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<Quad> v(kPoints);
    for (Quad& x : v) {
      for (double* pt : {x.p, x.q, x.r, x.s}) {
        for (int k = 0; k < 3; ++k) {
          pt[k] = u(rng);
        }
      }
    }
    return v;
  }();
  return quads;
}

// ---- round-down interval operations (no step), and the two ways of setting the mode ----

struct DownOps {
  static ZYLCldInterval Add(const ZYLCldInterval& a, const ZYLCldInterval& b) {
    ZYLCldInterval r;
    r.Low = a.Low + b.Low;
    r.NegHigh = a.NegHigh + b.NegHigh;
    return r;
  }
  static ZYLCldInterval Sub(const ZYLCldInterval& a, const ZYLCldInterval& b) {
    ZYLCldInterval r;
    r.Low = a.Low + b.NegHigh;
    r.NegHigh = a.NegHigh + b.Low;
    return r;
  }
  static ZYLCldInterval Mul(const ZYLCldInterval& a, const ZYLCldInterval& b) {
    const double al = a.Low, ah = -a.NegHigh, bl = b.Low, bh = -b.NegHigh;
    const double l1 = al * bl, l2 = al * bh, l3 = ah * bl, l4 = ah * bh;
    const double n1 = (-al) * bl, n2 = (-al) * bh, n3 = (-ah) * bl, n4 = (-ah) * bh;
    ZYLCldInterval r;
    r.Low = std::min(std::min(l1, l2), std::min(l3, l4));
    r.NegHigh = std::min(std::min(n1, n2), std::min(n3, n4));
    return r;
  }
};

struct GlibcMode {
  int saved;
  void Enter() {
    saved = std::fegetround();
    std::fesetround(FE_DOWNWARD);
  }
  void Leave() { std::fesetround(saved); }
};

struct CsrMode {
  unsigned saved;
  void Enter() {
    saved = _mm_getcsr();
    _mm_setcsr((saved & ~0x6000u) | 0x2000u);  // round down
  }
  void Leave() { _mm_setcsr(saved); }
};

// One interval operation with the mode set around it.
template <class Mode, class F>
ZYLCldInterval Around(F f, ZYLCldInterval a, ZYLCldInterval b) {
  Mode m;
  m.Enter();
  ZYLFpBarrier(a.Low, a.NegHigh, b.Low, b.NegHigh);
  ZYLCldInterval r = f(a, b);
  ZYLFpBarrier(r.Low, r.NegHigh);
  m.Leave();
  return r;
}

// The orientation chain written over three operation callables.
template <class AddF, class SubF, class MulF>
ZYLCldInterval Chain(const Quad& x, AddF add, SubF sub, MulF mul) {
  ZYLCldInterval a[3], b[3], c[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = sub(ZYLCldInterval(x.q[k]), ZYLCldInterval(x.p[k]));
    b[k] = sub(ZYLCldInterval(x.r[k]), ZYLCldInterval(x.p[k]));
    c[k] = sub(ZYLCldInterval(x.s[k]), ZYLCldInterval(x.p[k]));
  }
  const ZYLCldInterval t0 = sub(mul(a[1], b[2]), mul(a[2], b[1]));
  const ZYLCldInterval t1 = sub(mul(a[2], b[0]), mul(a[0], b[2]));
  const ZYLCldInterval t2 = sub(mul(a[0], b[1]), mul(a[1], b[0]));
  return add(add(mul(t0, c[0]), mul(t1, c[1])), mul(t2, c[2]));
}

template <class Mode>
ZYLCldInterval DirectedPerOperation(const Quad& x) {
  return Chain(
      x, [](const ZYLCldInterval& a, const ZYLCldInterval& b) { return Around<Mode>(DownOps::Add, a, b); },
      [](const ZYLCldInterval& a, const ZYLCldInterval& b) { return Around<Mode>(DownOps::Sub, a, b); },
      [](const ZYLCldInterval& a, const ZYLCldInterval& b) { return Around<Mode>(DownOps::Mul, a, b); });
}

template <class Mode>
__attribute__((noinline)) ZYLCldInterval DirectedPerChain(const Quad& x) {
  Mode m;
  m.Enter();
  Quad in = x;
  ZYLFpBarrier(in);
  ZYLCldInterval r = Chain(in, DownOps::Add, DownOps::Sub, DownOps::Mul);
  ZYLFpBarrier(r.Low, r.NegHigh);
  m.Leave();
  return r;
}

__attribute__((noinline)) ZYLCldInterval NearestStepInScope(const Quad& x) {
  ZYLFpEnvScope fp;
  ZYLR3DIntervalVector a = ZYLDifference<ZYLR3DIntervalVector>(x.q, x.p);
  ZYLR3DIntervalVector b = ZYLDifference<ZYLR3DIntervalVector>(x.r, x.p);
  ZYLR3DIntervalVector c = ZYLDifference<ZYLR3DIntervalVector>(x.s, x.p);
  ZYLCldInterval r = MixedProduct(a, b, c);
  ZYLFpBarrier(r.Low, r.NegHigh);
  return r;
}

__attribute__((noinline)) ZYLCldInterval NearestStepNoScope(const Quad& x) {
  ZYLR3DIntervalVector a = ZYLDifference<ZYLR3DIntervalVector>(x.q, x.p);
  ZYLR3DIntervalVector b = ZYLDifference<ZYLR3DIntervalVector>(x.r, x.p);
  ZYLR3DIntervalVector c = ZYLDifference<ZYLR3DIntervalVector>(x.s, x.p);
  return MixedProduct(a, b, c);
}

__attribute__((noinline)) double PlainDoubles(const Quad& x) {
  double a[3], b[3], c[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = x.q[k] - x.p[k];
    b[k] = x.r[k] - x.p[k];
    c[k] = x.s[k] - x.p[k];
  }
  return (a[1] * b[2] - a[2] * b[1]) * c[0] + (a[2] * b[0] - a[0] * b[2]) * c[1] + (a[0] * b[1] - a[1] * b[0]) * c[2];
}

// Every design must enclose the exact mixed product on the workload; a design that does not is reported
// as an error instead of a time. Also counts how often the interval decides the sign.
template <class R>
bool Encloses(const Quad&, const R&) {
  return true;
}
bool Encloses(const Quad& x, const ZYLCldInterval& r) {
  const ZYLR3DRationalVector a = ZYLDifference<ZYLR3DRationalVector>(x.q, x.p);
  const ZYLR3DRationalVector b = ZYLDifference<ZYLR3DRationalVector>(x.r, x.p);
  const ZYLR3DRationalVector c = ZYLDifference<ZYLR3DRationalVector>(x.s, x.p);
  const ZYLCldFloatFieldExtension exact = MixedProduct(a, b, c);
  return compare(ZYLCldFloatFieldExtension(r.Lower()), exact) <= 0 &&
         compare(ZYLCldFloatFieldExtension(r.Upper()), exact) >= 0 && r.Lower() < r.Upper();
}

template <class F>
void Run(benchmark::State& state, F f) {
  const std::vector<Quad>& quads = Quads();
  for (const Quad& x : quads) {
    if (!Encloses(x, f(x))) {
      state.SkipWithError("the design does not enclose the exact value");
      return;
    }
  }
  size_t i = 0;
  for (auto _ : state) {
    auto r = f(quads[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % quads.size();
  }
}

// A caller environment with flush-to-zero set for the whole benchmark, so the scope must write.
struct CallerFtz {
  unsigned saved = _mm_getcsr();
  CallerFtz() { _mm_setcsr(saved | 0x8000u); }
  ~CallerFtz() { _mm_setcsr(saved); }
};

void BM_Rounding_Plain(benchmark::State& s) { Run(s, PlainDoubles); }
void BM_Rounding_NearestStep_NoScope(benchmark::State& s) { Run(s, NearestStepNoScope); }
void BM_Rounding_NearestStep_Scope_DefaultCaller(benchmark::State& s) { Run(s, NearestStepInScope); }
void BM_Rounding_NearestStep_Scope_FtzCaller(benchmark::State& s) {
  CallerFtz ftz;
  Run(s, NearestStepInScope);
}
void BM_Rounding_Directed_Glibc_PerChain(benchmark::State& s) { Run(s, DirectedPerChain<GlibcMode>); }
void BM_Rounding_Directed_Csr_PerChain(benchmark::State& s) { Run(s, DirectedPerChain<CsrMode>); }
void BM_Rounding_Directed_Glibc_PerOperation(benchmark::State& s) { Run(s, DirectedPerOperation<GlibcMode>); }
void BM_Rounding_Directed_Csr_PerOperation(benchmark::State& s) { Run(s, DirectedPerOperation<CsrMode>); }
void BM_Rounding_ScopeAlone_DefaultCaller(benchmark::State& s) {
  for (auto _ : s) {
    ZYLFpEnvScope fp;
    benchmark::ClobberMemory();
  }
}
void BM_Rounding_ScopeAlone_FtzCaller(benchmark::State& s) {
  CallerFtz ftz;
  for (auto _ : s) {
    ZYLFpEnvScope fp;
    benchmark::ClobberMemory();
  }
}
// The mode pair alone, around one dependent multiply-add.
template <class Mode>
void ModePairAlone(benchmark::State& s) {
  double acc = 1.0;
  for (auto _ : s) {
    Mode m;
    m.Enter();
    acc = acc * 1.0000001 + 1e-9;
    ZYLFpBarrier(acc);
    m.Leave();
  }
  benchmark::DoNotOptimize(acc);
}
void BM_Rounding_GlibcPairAlone(benchmark::State& s) { ModePairAlone<GlibcMode>(s); }
void BM_Rounding_CsrPairAlone(benchmark::State& s) { ModePairAlone<CsrMode>(s); }

}  // namespace

BENCHMARK(BM_Rounding_Plain);
BENCHMARK(BM_Rounding_NearestStep_NoScope);
BENCHMARK(BM_Rounding_NearestStep_Scope_DefaultCaller);
BENCHMARK(BM_Rounding_NearestStep_Scope_FtzCaller);
BENCHMARK(BM_Rounding_Directed_Glibc_PerChain);
BENCHMARK(BM_Rounding_Directed_Csr_PerChain);
BENCHMARK(BM_Rounding_Directed_Glibc_PerOperation);
BENCHMARK(BM_Rounding_Directed_Csr_PerOperation);
BENCHMARK(BM_Rounding_ScopeAlone_DefaultCaller);
BENCHMARK(BM_Rounding_ScopeAlone_FtzCaller);
BENCHMARK(BM_Rounding_GlibcPairAlone);
BENCHMARK(BM_Rounding_CsrPairAlone);
