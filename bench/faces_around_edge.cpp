// Faces around an edge. Operation 19: the filter on generic faces (decided in intervals), the filter on
// a fan where every other pair is coplanar (handed to the exact object), and the exact object alone.
// Operations 18 and 17 on a built edge between two VV vertices, filter and exact object. "Reference":
// the exact object's former evaluation on GMP rationals (tests/support/reference_exact_higher.h).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "support/reference_exact_higher.h"

namespace {

// Times predicates that compare two faces sharing an edge, over a ring of 64 triangles built from
// a fixed seed. The fan runners pass the edge as coordinates, while the built-edge runners pass it
// as two vertex records whose callback reads the same coordinates. Input and predicate object are
// made before the timed loop, so a pass through the loop costs one predicate call plus index
// arithmetic. Apart from the coplanar case, the runs use the same faces in the same pairing, so
// their times can be compared directly.
struct FanInput {
  ZYLR3DInitEdgeDataForPredicates edge;
  std::vector<double> triangles;  // 9 doubles per face
};

// Faces (start, end, apex) around a random edge; with `coplanar` every other apex is the previous one
// shifted along the edge, so that neighbouring faces have the same direction.
FanInput MakeFanInput(bool coplanar) {
  // The constant seed gives the filter, exact and reference runs identical faces; changing it
  // changes the input of them all.
  std::mt19937_64 rng(42);
  std::uniform_int_distribution<int> small(-64, 64);
  FanInput in;
  for (int k = 0; k < 3; ++k) {
    // Coordinates are multiples of 1/8, which doubles hold exactly: Start lies in [-8, 8] and End
    // in [1, 17].
    in.edge.Start[k] = small(rng) / 8.0;
    in.edge.End[k] = small(rng) / 8.0 + 9.0;
  }
  for (int f = 0; f < 64; ++f) {
    double apex[3];
    for (int k = 0; k < 3; ++k) {
      // Drawn even when the next lines overwrite it, so the generator advances equally and both
      // kinds of fan share the edge and the even-numbered faces.
      apex[k] = small(rng) / 8.0;
      if (coplanar && f % 2 == 1) {
        // Offset 6 skips the start and end of the previous face: for f = 1 this reads entries 6 to
        // 8. Sums of small multiples of 1/8 do not round, so the two faces are exactly coplanar.
        apex[k] = in.triangles[9 * (f - 1) + 6 + k] + (in.edge.End[k] - in.edge.Start[k]);
      }
    }
    for (int k = 0; k < 3; ++k) {
      in.triangles.push_back(in.edge.Start[k]);
    }
    for (int k = 0; k < 3; ++k) {
      in.triangles.push_back(in.edge.End[k]);
    }
    for (int k = 0; k < 3; ++k) {
      in.triangles.push_back(apex[k]);
    }
  }
  return in;
}

template <class Object>
void RunFan(benchmark::State& state, Object& object, FanInput& in, int step) {
  const int faces = static_cast<int>(in.triangles.size() / 9);
  int i = 0;
  for (auto _ : state) {
    // The index wraps, so with 64 faces and step 7, face 60 meets face 3. A step that is a
    // multiple of 64 would compare a face with itself.
    const int j = (i + step) % faces;
    uint32_t direction = 0;
    benchmark::DoNotOptimize(
        object.CompareFaceAroundEdgeInitEdge(&in.edge, &in.triangles[9 * i], &in.triangles[9 * j], 1, 1, &direction));
    i = (i + 1) % faces;
  }
}

void BM_InitEdgeFilterGeneric(benchmark::State& state) {
  FanInput in = MakeFanInput(false);
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  RunFan(state, filter, in, 7);
}
BENCHMARK(BM_InitEdgeFilterGeneric);

void BM_InitEdgeFilterCoplanarPairs(benchmark::State& state) {
  FanInput in = MakeFanInput(true);
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  // Step 1 pairs an even face with its shifted copy (0 with 1) and an odd face with an unrelated
  // one (1 with 2), so half the calls see coplanar faces. Step 7 would miss the copies.
  RunFan(state, filter, in, 1);
}
BENCHMARK(BM_InitEdgeFilterCoplanarPairs);

void BM_InitEdgeExact(benchmark::State& state) {
  FanInput in = MakeFanInput(false);
  ZYLR3DPredicates2FromRationalCoordinates exact;
  RunFan(state, exact, in, 7);
}
BENCHMARK(BM_InitEdgeExact);

void BM_InitEdgeReference(benchmark::State& state) {
  FanInput in = MakeFanInput(false);
  ZYLR3DPredicates2FromRationalCoordinates exact;
  const int faces = static_cast<int>(in.triangles.size() / 9);
  int i = 0;
  for (auto _ : state) {
    // Same step as the generic filter and exact runs; the loop is written out because the
    // reference is a free function taking the exact object as an argument, not a member that
    // RunFan could call.
    const int j = (i + 7) % faces;
    uint32_t direction = 0;
    benchmark::DoNotOptimize(reference::CompareFaceAroundEdgeInitEdge(exact, &in.edge, &in.triangles[9 * i],
                                                                      &in.triangles[9 * j], 1, 1, &direction));
    i = (i + 1) % faces;
  }
}
BENCHMARK(BM_InitEdgeReference);

}  // namespace

namespace {

// Built edges between two VV records whose callback writes the point stored in their caller data.
int WritePointOfRecord(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  (void)vertexType;
  (void)ownElementOnly;
  // The first key is an address, not an identifier, and must point to three live doubles.
  const double* point = reinterpret_cast<const double*>(static_cast<uintptr_t>(keys[0]));
  out[0] = point[0];
  out[1] = point[1];
  out[2] = point[2];
  return 0;
}

struct BuiltEdgeInput {
  FanInput fan = MakeFanInput(false);
  ZYLR3DLocalVertexDataForPredicates start;
  ZYLR3DLocalVertexDataForPredicates end;

  BuiltEdgeInput() {
    for (ZYLR3DLocalVertexDataForPredicates* lv : {&start, &end}) {
      lv->VertexType = VV;
      lv->GeometryCallback = &WritePointOfRecord;
    }
    // The keys point into this object's own fan, so it has to outlive the calls, and a copy would
    // still refer to the original's coordinates.
    start.SupportKeys[0] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fan.edge.Start));
    end.SupportKeys[0] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fan.edge.End));
  }
};

template <class Object>
void RunBuiltEdge(benchmark::State& state, Object& object, bool rotation) {
  BuiltEdgeInput in;
  const int faces = static_cast<int>(in.fan.triangles.size() / 9);
  int i = 0;
  for (auto _ : state) {
    const int j = (i + 7) % faces;
    const double* t1 = &in.fan.triangles[9 * i];
    const double* t2 = &in.fan.triangles[9 * j];
    // The rotation sign takes neither the two flags nor a direction output, hence the separate
    // branches.
    if (rotation) {
      benchmark::DoNotOptimize(object.SignOfRotationOfFaceAroundEdgeBuiltEdge(&in.start, &in.end, t1, t2));
    } else {
      uint32_t direction = 0;
      benchmark::DoNotOptimize(object.CompareFaceAroundEdgeBuiltEdge(&in.start, &in.end, t1, t2, 1, 1, &direction));
    }
    i = (i + 1) % faces;
  }
}

void BM_BuiltEdgeFilter(benchmark::State& state) {
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  RunBuiltEdge(state, filter, false);
}
BENCHMARK(BM_BuiltEdgeFilter);

void BM_BuiltEdgeExact(benchmark::State& state) {
  ZYLR3DPredicates2FromRationalCoordinates exact;
  RunBuiltEdge(state, exact, false);
}
BENCHMARK(BM_BuiltEdgeExact);

void BM_RotationFilter(benchmark::State& state) {
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  RunBuiltEdge(state, filter, true);
}
BENCHMARK(BM_RotationFilter);

void BM_RotationExact(benchmark::State& state) {
  ZYLR3DPredicates2FromRationalCoordinates exact;
  RunBuiltEdge(state, exact, true);
}
BENCHMARK(BM_RotationExact);

void RunBuiltEdgeReference(benchmark::State& state, bool rotation) {
  BuiltEdgeInput in;
  ZYLR3DPredicates2FromRationalCoordinates exact;
  const int faces = static_cast<int>(in.fan.triangles.size() / 9);
  int i = 0;
  for (auto _ : state) {
    // Keeps the pairing of RunBuiltEdge, so the reference answers the same questions as the filter
    // and the exact object.
    const int j = (i + 7) % faces;
    const double* t1 = &in.fan.triangles[9 * i];
    const double* t2 = &in.fan.triangles[9 * j];
    if (rotation) {
      benchmark::DoNotOptimize(reference::SignOfRotationOfFaceAroundEdgeBuiltEdge(exact, &in.start, &in.end, t1, t2));
    } else {
      uint32_t direction = 0;
      benchmark::DoNotOptimize(
          reference::CompareFaceAroundEdgeBuiltEdge(exact, &in.start, &in.end, t1, t2, 1, 1, &direction));
    }
    i = (i + 1) % faces;
  }
}

void BM_BuiltEdgeReference(benchmark::State& state) { RunBuiltEdgeReference(state, false); }
BENCHMARK(BM_BuiltEdgeReference);

void BM_RotationReference(benchmark::State& state) { RunBuiltEdgeReference(state, true); }
BENCHMARK(BM_RotationReference);

}  // namespace
