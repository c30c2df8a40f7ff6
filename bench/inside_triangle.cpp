// Questions about local vertices inside one triangle that bench/local_vertex_order.cpp does not cover:
// operation 9 (order along a local edge), 10 (same point on the same support), 12 (orientation of two
// local edges) and 24 (approximate local coordinates), the filter against the exact object alone, on
// random local vertices whose blocks already hold their values (point intervals and exact pairs), as
// after a first pass. The counter "handed_over" is the share of filter calls the exact object answered.
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "vertex/barycentric_block.h"

namespace {

struct BenchLV {
  ZYLR3DLocalVertexDataForPredicates lv;
  ZYLR3DBarycentricBlock block;
  ZYLCldExactQuotient pair[2];
};

constexpr size_t kCount = 256;

// kCount FV records inside the triangle (InIT) at random (t, s), and the three corners.
class InsideCloud {
 public:
  InsideCloud() {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0.01, 0.99);
    for (size_t i = 0; i < kCount; ++i) {
      double t = unit(rng);
      double s = unit(rng);
      if (t + s >= 1.0) {
        t = 1.0 - t;
        s = 1.0 - s;
      }
      inside.push_back(Add(InIT, t, s, i));
      copies.push_back(Add(InIT, t, s, i));
    }
    for (int32_t corner : {OnIV0, OnIV1, OnIV2}) {
      corners.push_back(Add(corner, 0.0, 0.0, 2 * kCount + corners.size()));
    }
  }
  std::vector<ZYLR3DLocalVertexDataForPredicates*> inside;
  std::vector<ZYLR3DLocalVertexDataForPredicates*> copies;  // other records of the same points
  std::vector<ZYLR3DLocalVertexDataForPredicates*> corners;

 private:
  ZYLR3DLocalVertexDataForPredicates* Add(int32_t position, double t, double s, size_t key) {
    BenchLV& r = records_.emplace_back();
    r.lv.Position = position;
    r.lv.VertexType = FV;
    r.lv.SupportKeys[0] = 1;
    r.lv.SupportKeys[1] = key + 1;
    r.block.FirstInterval = ZYLCldInterval(t);
    r.block.SecondInterval = ZYLCldInterval(s);
    r.pair[0] = ZYLCldFloatFieldExtension(t);
    r.pair[1] = ZYLCldFloatFieldExtension(s);
    r.block.RationalPair = r.pair;
    r.lv.BarycentricData = &r.block;
    return &r.lv;
  }
  std::deque<BenchLV> records_;
};

enum Question { kAlongEdge, kDifferentPoints, kSamePoint, kOrientation, kLocalCoordinates };

template <class Object>
int64_t Ask(Object& object, Question question, const InsideCloud& cloud, size_t i) {
  const auto& in = cloud.inside;
  switch (question) {
    case kAlongEdge:
      return object.CompareLVAlongLEonIT(cloud.corners[i % 3], cloud.corners[(i + 1) % 3], in[i % kCount],
                                         in[(i + 3) % kCount]);
    case kDifferentPoints:
      return object.IsLVEqualOnSameSupport(in[i % kCount], in[(i + 5) % kCount]) ? 1 : 0;
    case kSamePoint:
      return object.IsLVEqualOnSameSupport(in[i % kCount], cloud.copies[i % kCount]) ? 1 : 0;
    case kOrientation:
      return object.SignOfOrientationOfLVs(in[i % kCount], in[(i + 1) % kCount], in[(i + 2) % kCount],
                                           in[(i + 7) % kCount]);
    default: {
      double out[2];
      object.GetApproximateLocalCoordinates(in[i % kCount], out, true);
      return out[0] > 0.5 ? 1 : 0;
    }
  }
}

template <class Object>
void Run(benchmark::State& state, Object& object) {
  InsideCloud cloud;
  const Question question = static_cast<Question>(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Ask(object, question, cloud, i));
    ++i;
  }
}

void BM_InsideTriangle_Filter(benchmark::State& state) {
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  Run(state, filter);
  const double calls = static_cast<double>(filter.CallCount);
  const double exactCalls =
      static_cast<double>(static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(filter.RationalPredicates)->CallCount);
  state.counters["handed_over"] = calls == 0.0 ? 0.0 : exactCalls / calls;
}

void BM_InsideTriangle_Exact(benchmark::State& state) {
  ZYLR3DPredicates2FromRationalCoordinates exact;
  Run(state, exact);
}

void QuestionArguments(benchmark::internal::Benchmark* b) {
  b->ArgName("op");
  b->Arg(kAlongEdge)->Arg(kDifferentPoints)->Arg(kSamePoint)->Arg(kOrientation)->Arg(kLocalCoordinates);
}

// op: 0 CompareLVAlongLEonIT (9); IsLVEqualOnSameSupport (10) on 1 two different points (the filter
// proves the difference) and 2 two records of the same point (equality is always the exact object's);
// 3 SignOfOrientationOfLVs (12); 4 GetApproximateLocalCoordinates (24, not counted: handed_over is 0).
BENCHMARK(BM_InsideTriangle_Filter)->Name("Inside/Filter")->Apply(QuestionArguments);
BENCHMARK(BM_InsideTriangle_Exact)->Name("Inside/Exact")->Apply(QuestionArguments);

}  // namespace
