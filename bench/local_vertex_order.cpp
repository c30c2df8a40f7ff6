// Orders of local vertices inside a triangle: operation 13 (local edges around a vertex), operation 14
// (lexicographic order) and operation 12 (orientation of two local edges), the filter against the exact
// object alone and the exact object's former evaluation on GMP rationals ("Reference",
// tests/support/reference_exact_higher.h), on random inner and boundary local vertices with exact
// point-interval barycentric blocks.
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "support/reference_exact_higher.h"
#include "vertex/barycentric_block.h"

namespace {

// The record points to its own block and the block to its own pair, so all three live in one
// object. A copied or moved BenchLV would still point into the old one.
struct BenchLV {
  ZYLR3DLocalVertexDataForPredicates lv;
  ZYLR3DBarycentricBlock block;
  ZYLCldExactQuotient pair[2];
};

// 256 local vertices: inside, on the three edges, and at the corners.
class LVCloud {
 public:
  LVCloud() {
    // The fixed seed gives each LVCloud the same vertices, so the filter, exact and reference
    // loops are timed on equal input.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0.01, 0.99);
    // InIT is listed three times to weight the mix: 256 = 28 * 9 + 4, so 87 vertices are inside,
    // 29 on OnIE0 and 28 at each other position.
    const int32_t positions[] = {InIT, InIT, InIT, OnIE0, OnIE1, OnIE2Opposite, OnIV0, OnIV1, OnIV2};
    for (int i = 0; i < 256; ++i) {
      BenchLV& r = records_.emplace_back();
      r.lv.Position = positions[i % 9];
      double t = unit(rng);
      double s = unit(rng);
      // Reflects a pair from the far half of the unit square back into the triangle: (0.7, 0.6)
      // with sum 1.3 becomes (0.3, 0.4) with sum 0.7.
      if (t + s >= 1.0) {
        t = 1.0 - t;
        s = 1.0 - s;
      }
      // The intervals and the exact pair below are built from the same two doubles, so both kinds
      // of evaluation see the same vertex.
      r.block.FirstInterval = ZYLCldInterval(t);
      r.block.SecondInterval = ZYLCldInterval(s);
      r.pair[0] = t;
      r.pair[1] = s;
      r.block.RationalPair = r.pair;
      r.lv.BarycentricData = &r.block;
      lvs.push_back(&r.lv);
    }
  }
  // Pointers into records_, not owned: they are valid only while the cloud lives.
  std::vector<ZYLR3DLocalVertexDataForPredicates*> lvs;

 private:
  // A deque because emplace_back leaves existing elements where they are; a growing vector would
  // move them and break both lvs and the pointers inside each record.
  std::deque<BenchLV> records_;
};

// The object comes in by reference so that the caller can read its call counters after the loop.
// Building the cloud happens before the loop and is not timed.
template <class Object>
void RunAroundVertex(benchmark::State& state, Object& object) {
  LVCloud cloud;
  const size_t n = cloud.lvs.size();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        object.CompareLEAroundLVonIT(cloud.lvs[i], cloud.lvs[(i + 1) % n], cloud.lvs[(i + 5) % n]));
    i = (i + 1) % n;
  }
}

template <class Object>
void RunLexicographic(benchmark::State& state, Object& object) {
  LVCloud cloud;
  const size_t n = cloud.lvs.size();
  size_t i = 0;
  for (auto _ : state) {
    // The step of 7 also yields pairs with both vertices inside, such as 2 and 9.
    benchmark::DoNotOptimize(object.GiveLexicographicOrderInTriangle(cloud.lvs[i], cloud.lvs[(i + 7) % n]));
    i = (i + 1) % n;
  }
}

void BM_CompareLEAroundLVonIT_Filter(benchmark::State& state) {
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  RunAroundVertex(state, filter);
  // Both counters are raw totals over the run, so the share handed over is their quotient. The
  // unchecked cast relies on the filter holding a ZYLR3DPredicates2FromRationalCoordinates.
  state.counters["handed_over"] =
      static_cast<double>(static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(filter.RationalPredicates)->CallCount);
  state.counters["calls"] = static_cast<double>(filter.CallCount);
}
void BM_CompareLEAroundLVonIT_Exact(benchmark::State& state) {
  ZYLR3DPredicates2FromRationalCoordinates exact;
  RunAroundVertex(state, exact);
}
void BM_GiveLexicographicOrderInTriangle_Filter(benchmark::State& state) {
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  RunLexicographic(state, filter);
}
void BM_GiveLexicographicOrderInTriangle_Exact(benchmark::State& state) {
  ZYLR3DPredicates2FromRationalCoordinates exact;
  RunLexicographic(state, exact);
}

// The reference is a free function taking the exact object, so it cannot go through
// RunAroundVertex. The index steps 1 and 5 must stay equal to those there, or the times no longer
// compare.
void BM_CompareLEAroundLVonIT_Reference(benchmark::State& state) {
  LVCloud cloud;
  ZYLR3DPredicates2FromRationalCoordinates exact;
  const size_t n = cloud.lvs.size();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        reference::CompareLEAroundLVonIT(exact, cloud.lvs[i], cloud.lvs[(i + 1) % n], cloud.lvs[(i + 5) % n]));
    i = (i + 1) % n;
  }
}
void BM_GiveLexicographicOrderInTriangle_Reference(benchmark::State& state) {
  LVCloud cloud;
  ZYLR3DPredicates2FromRationalCoordinates exact;
  const size_t n = cloud.lvs.size();
  size_t i = 0;
  for (auto _ : state) {
    // Uses the same step of 7 as RunLexicographic, which must change together with it.
    benchmark::DoNotOptimize(reference::GiveLexicographicOrderInTriangle(exact, cloud.lvs[i], cloud.lvs[(i + 7) % n]));
    i = (i + 1) % n;
  }
}

// Operation 12 on four local vertices of the cloud.
template <class Object>
void RunOrientation(benchmark::State& state, Object& object) {
  LVCloud cloud;
  const size_t n = cloud.lvs.size();
  size_t i = 0;
  for (auto _ : state) {
    // The steps 0, 3, 5 and 11 give four different records even where the index wraps: i = 250
    // takes 250, 253, 255 and 5.
    benchmark::DoNotOptimize(object.SignOfOrientationOfLVs(cloud.lvs[i], cloud.lvs[(i + 3) % n], cloud.lvs[(i + 5) % n],
                                                           cloud.lvs[(i + 11) % n]));
    i = (i + 1) % n;
  }
}
void BM_SignOfOrientationOfLVs_Filter(benchmark::State& state) {
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  RunOrientation(state, filter);
}
void BM_SignOfOrientationOfLVs_Exact(benchmark::State& state) {
  ZYLR3DPredicates2FromRationalCoordinates exact;
  RunOrientation(state, exact);
}
void BM_SignOfOrientationOfLVs_Reference(benchmark::State& state) {
  LVCloud cloud;
  ZYLR3DPredicates2FromRationalCoordinates exact;
  const size_t n = cloud.lvs.size();
  size_t i = 0;
  for (auto _ : state) {
    // Repeats the steps of RunOrientation so that all three variants measure the same quadruples.
    benchmark::DoNotOptimize(reference::SignOfOrientationOfLVs(exact, cloud.lvs[i], cloud.lvs[(i + 3) % n],
                                                               cloud.lvs[(i + 5) % n], cloud.lvs[(i + 11) % n]));
    i = (i + 1) % n;
  }
}

BENCHMARK(BM_CompareLEAroundLVonIT_Filter);
BENCHMARK(BM_CompareLEAroundLVonIT_Exact);
BENCHMARK(BM_CompareLEAroundLVonIT_Reference);
BENCHMARK(BM_GiveLexicographicOrderInTriangle_Filter);
BENCHMARK(BM_GiveLexicographicOrderInTriangle_Exact);
BENCHMARK(BM_GiveLexicographicOrderInTriangle_Reference);
BENCHMARK(BM_SignOfOrientationOfLVs_Filter);
BENCHMARK(BM_SignOfOrientationOfLVs_Exact);
BENCHMARK(BM_SignOfOrientationOfLVs_Reference);

}  // namespace
