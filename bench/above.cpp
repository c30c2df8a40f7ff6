// Above test of two local edges (operation 16): the filter against the exact object alone, on pairs of
// inner edges of one triangle that do not cross. "Random": four random interior points; "NearLine":
// b's ends rounded from points of a's line and moved up by four ulps (b nearly on a's line), so the
// filter's side tests sit at the rounding limit. Barycentric blocks are filled once, outside the timed loop.
// "Reference": the exact object's former evaluation on GMP rationals, on the same pairs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <new>
#include <random>
#include <vector>

#include "bench_arena.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "platform/exact_number.h"
#include "public/ZYLIR3DPredicatesAllocator.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/reference_exact_higher.h"
#include "vertex/barycentric_block.h"

namespace {

// Whether segments p1 p2 and q1 q2 (plane points) properly cross or touch, by double orientation
// with a safety margin: pairs too close to call are dropped.
double Orient(const double* p, const double* q, const double* r) {
  return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
}

// Exact sign of Orient.
int ExactOrient(const double* p, const double* q, const double* r) {
  using E = ZYLCldFloatFieldExtension;
  const E d = (E(q[0]) - E(p[0])) * (E(r[1]) - E(p[1])) - (E(q[1]) - E(p[1])) * (E(r[0]) - E(p[0]));
  return d.Sign();
}

bool ClearlyApart(const double* p1, const double* p2, const double* q1, const double* q2) {
  const double o1 = Orient(p1, p2, q1);
  const double o2 = Orient(p1, p2, q2);
  const double o3 = Orient(q1, q2, p1);
  const double o4 = Orient(q1, q2, p2);
  return (o1 > 0.0 && o2 > 0.0) || (o1 < 0.0 && o2 < 0.0) || (o3 > 0.0 && o4 > 0.0) || (o3 < 0.0 && o4 < 0.0);
}

class AboveBenchScene {
 public:
  explicit AboveBenchScene(bool nearLine) {
    filter_ = static_cast<ZYLR3DPredicates2FromIntervalCoordinates*>(
        ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
    filter_->SetAllocator(&arena_);
    exact_ = static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(filter_->RationalPredicates);
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto inside = [&](double* p) {
      do {
        p[0] = unit(rng);
        p[1] = unit(rng);
      } while (p[0] + p[1] >= 1.0);
    };
    while (pairs_.size() < 1024) {
      double p[4][2];
      inside(p[0]);
      inside(p[1]);
      if (nearLine) {
        for (int j = 2; j < 4; ++j) {
          const double l = 2.0 * unit(rng) - 0.5;
          p[j][0] = p[0][0] + l * (p[1][0] - p[0][0]);
          p[j][1] = p[0][1] + l * (p[1][1] - p[0][1]);
          for (int k = 0; k < 4; ++k) {
            p[j][1] = std::nextafter(p[j][1], 2.0);
          }
        }
      } else {
        inside(p[2]);
        inside(p[3]);
      }
      // Near the line, both ends of b on one side of a's line (exactly), so they never cross.
      if (!(p[2][0] > 0.0 && p[2][1] > 0.0 && p[2][0] + p[2][1] < 1.0 && p[3][0] > 0.0 && p[3][1] > 0.0 &&
            p[3][0] + p[3][1] < 1.0)) {
        continue;
      }
      const bool apart = nearLine ? ExactOrient(p[0], p[1], p[2]) == ExactOrient(p[0], p[1], p[3]) &&
                                        ExactOrient(p[0], p[1], p[2]) != 0
                                  : ClearlyApart(p[0], p[1], p[2], p[3]);
      if (!apart) {
        continue;
      }
      Pair pair;
      for (int i = 0; i < 4; ++i) {
        pair.lv[i] = Add(p[i][0], p[i][1]);
      }
      pairs_.push_back(pair);
    }
  }
  ~AboveBenchScene() {
    for (ZYLR3DLocalVertexDataForPredicates& r : records_) {
      filter_->DeleteBarycentricCoordinates(&r);
    }
    delete filter_;
  }

  struct Pair {
    ZYLR3DLocalVertexDataForPredicates* lv[4];
  };
  const std::vector<Pair>& Pairs() const { return pairs_; }
  ZYLIR3DPredicates2* Filter() { return filter_; }
  ZYLIR3DPredicates2* Exact() { return exact_; }
  ZYLR3DPredicates2FromRationalCoordinates& ExactObject() { return *exact_; }

 private:
  ZYLR3DLocalVertexDataForPredicates* Add(double u, double v) {
    records_.emplace_back();
    ZYLR3DLocalVertexDataForPredicates* lv = &records_.back();
    lv->Position = InIT;
    lv->VertexType = FV;
    lv->SupportKeys[0] = records_.size();
    ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*filter_, lv);
    block->FirstInterval = ZYLCldInterval(u);
    block->SecondInterval = ZYLCldInterval(v);
    ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*exact_, lv);
    pair[0] = u;
    pair[1] = v;
    return lv;
  }

  ZYLBenchArena arena_;
  ZYLR3DPredicates2FromIntervalCoordinates* filter_;
  ZYLR3DPredicates2FromRationalCoordinates* exact_;
  std::deque<ZYLR3DLocalVertexDataForPredicates> records_;
  std::vector<Pair> pairs_;
};

void RunAbove(benchmark::State& state, bool nearLine, bool useFilter) {
  AboveBenchScene scene(nearLine);
  ZYLIR3DPredicates2* object = useFilter ? scene.Filter() : scene.Exact();
  const uint32_t exactBefore = scene.Exact()->GetRationalCallCount();
  size_t i = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    const AboveBenchScene::Pair& p = scene.Pairs()[i];
    benchmark::DoNotOptimize(object->IsAbove(p.lv[0], p.lv[1], p.lv[2], p.lv[3]));
    i = (i + 1) % scene.Pairs().size();
    ++calls;
  }
  if (useFilter && calls > 0) {
    state.counters["fallback"] =
        static_cast<double>(scene.Exact()->GetRationalCallCount() - exactBefore) / static_cast<double>(calls);
  }
}

// The exact object's former evaluation on GMP rationals (tests/support/reference_exact_higher.h), on the
// same pairs: before and after in one run.
void RunAboveReference(benchmark::State& state, bool nearLine) {
  AboveBenchScene scene(nearLine);
  size_t i = 0;
  for (auto _ : state) {
    const AboveBenchScene::Pair& p = scene.Pairs()[i];
    benchmark::DoNotOptimize(reference::IsAbove(scene.ExactObject(), p.lv[0], p.lv[1], p.lv[2], p.lv[3]));
    i = (i + 1) % scene.Pairs().size();
  }
}

void BM_AboveFilterRandom(benchmark::State& state) { RunAbove(state, false, true); }
void BM_AboveExactRandom(benchmark::State& state) { RunAbove(state, false, false); }
void BM_AboveReferenceRandom(benchmark::State& state) { RunAboveReference(state, false); }
void BM_AboveFilterNearLine(benchmark::State& state) { RunAbove(state, true, true); }
void BM_AboveExactNearLine(benchmark::State& state) { RunAbove(state, true, false); }
void BM_AboveReferenceNearLine(benchmark::State& state) { RunAboveReference(state, true); }

BENCHMARK(BM_AboveFilterRandom);
BENCHMARK(BM_AboveExactRandom);
BENCHMARK(BM_AboveReferenceRandom);
BENCHMARK(BM_AboveFilterNearLine);
BENCHMARK(BM_AboveExactNearLine);
BENCHMARK(BM_AboveReferenceNearLine);

}  // namespace
