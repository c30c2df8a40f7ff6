// The intersection pipeline. Stages, each timed and with the filters' call counters read around it:
// 1. meshes: vertices merged by coordinates, triangles checked; box trees: one per mesh; broad phase:
//    the pairs of triangles whose boxes meet, by a simultaneous descent of both trees;
// 2. narrow phase: each candidate pair intersected on signs (pair_intersection.h); the vertices and
//    segments of all pairs merged by key;
// 3. vertices: one record per vertex on each mesh (twins), barycentric coordinates (operation 11), the
//    point rounded by the library (operation 22);
// 4. orders along edges: the vertices inside each edge sorted (operation 8); segments that run along the
//    edge cut at the vertices between their ends;
// 5. orders in triangles: in each triangle crossed by two or more segments, their ends sorted
//    (operation 14) and every two segments whose spans overlap tested for meeting (operation 12);
// 6. polylines: segments chained between vertices of degree other than 2, then the cycles.
// Work is split in numbered blocks; every result is stored by block and merged in block order, so the
// output is the same for any number of threads. Each thread has its own filter, exact object and arena.
#include "intersect.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>

#include "core/box_tree.h"
#include "core/checked_sort.h"
#include "core/counting_exact.h"
#include "core/elements.h"
#include "core/orders.h"
#include "core/pair_intersection.h"
#include "core/records.h"
#include "core/workers.h"

namespace zylr3d_tool {
namespace core {
namespace {

// Pairs of subtrees of the two box trees: the blocks of the broad and narrow phases (a fixed number, so
// that the blocks do not depend on the number of threads).
constexpr size_t kBroadPhaseTasks = 256;
constexpr size_t kNodesPerBlock = 256;
// Vertex keys of the narrow phase from which their merge runs on all threads.
constexpr size_t kParallelMergeFrom = 1 << 15;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

size_t BlocksFor(size_t items, size_t perBlock) { return (items + perBlock - 1) / perBlock; }

// Call counters of all threads' filters around a stage.
class StageMeter {
 public:
  StageMeter(std::vector<std::unique_ptr<ThreadPredicates>>* predicates, const char* name)
      : predicates_(predicates), start_(Clock::now()) {
    report_.name = name;
    for (auto& p : *predicates_) {
      p->filterMark = p->filter->GetIntervalCallCount();
      p->exactMark = p->filter->GetRationalCallCount();
      p->handOverMark = p->exact->HandOvers();
    }
  }
  StageReport Finish() {
    for (auto& p : *predicates_) {
      report_.filterCalls += static_cast<uint32_t>(p->filter->GetIntervalCallCount() - p->filterMark);
      report_.exactCalls += static_cast<uint32_t>(p->filter->GetRationalCallCount() - p->exactMark);
      report_.handOvers += p->exact->HandOvers() - p->handOverMark;
    }
    report_.seconds = Seconds(start_);
    return report_;
  }

 private:
  std::vector<std::unique_ptr<ThreadPredicates>>* predicates_;
  Clock::time_point start_;
  StageReport report_;
};

struct Segment {
  uint32_t p;
  uint32_t q;  // p < q
  ElementCode carrierA;
  ElementCode carrierB;
  bool operator<(const Segment& o) const { return std::tie(p, q) < std::tie(o.p, o.q); }
};

uint32_t IndexOf(const std::vector<NodeKey>& keys, const NodeKey& key) {
  return static_cast<uint32_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
}

}  // namespace
}  // namespace core

using namespace core;

const char* VertexTypeName(int32_t type) {
  static const char* const kNames[] = {"VV", "VE", "EV", "VF", "FV", "EE", "EF", "FE"};
  return type >= 0 && type < 8 ? kNames[type] : "?";
}

std::vector<Polyline> CurvesForOutput(const IntersectionResult& result) {
  std::vector<Polyline> curves;
  curves.reserve(result.polylines.size());
  for (const CurvePolyline& line : result.polylines) {
    Polyline out;
    out.closed = line.closed;
    for (uint32_t v : line.vertices) {
      out.points.push_back(result.vertices[v].point);
    }
    curves.push_back(std::move(out));
  }
  return curves;
}

bool IntersectMeshes(const Mesh& a, const Mesh& b, const IntersectOptions& options, IntersectionResult* result,
                     std::string* error) {
  *result = IntersectionResult();
  const unsigned threads = std::max(1u, std::min(options.threads, 256u));
  result->threads = threads;
  result->trianglesA = a.triangles.size();
  result->trianglesB = b.triangles.size();

  std::vector<std::unique_ptr<ThreadPredicates>> predicates;
  for (unsigned t = 0; t < threads; ++t) {
    predicates.push_back(std::make_unique<ThreadPredicates>());
    if (!CreateThreadPredicates(predicates.back().get())) {
      *error = "the predicates library gave no filter object";
      return false;
    }
  }
  WorkerPool pool(threads);
  PreparedMesh meshA, meshB;
  const SideGeometry geometryA{&meshA, &meshB};
  const SideGeometry geometryB{&meshB, &meshA};

  // 1. The meshes prepared, a box tree on each, and the candidate pairs gathered per pair of subtrees.
  {
    StageMeter meter(&predicates, "meshes");
    PointTable table;
    if (!PrepareMesh(a, "A", &pool, &table, &meshA, error) || !PrepareMesh(b, "B", &pool, &table, &meshB, error)) {
      return false;
    }
    result->stages.push_back(meter.Finish());
  }
  BoxTree treeA, treeB;
  {
    StageMeter meter(&predicates, "box trees");
    TreeScratch scratch;
    if (!treeA.Build(meshA, &pool, &scratch, error) || !treeB.Build(meshB, &pool, &scratch, error)) {
      return false;
    }
    result->stages.push_back(meter.Finish());
  }
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> candidates;
  {
    StageMeter meter(&predicates, "broad phase");
    const std::vector<std::pair<uint32_t, uint32_t>> roots = treeA.Frontier(treeB, kBroadPhaseTasks);
    candidates.resize(roots.size());
    const bool ok = pool.Run(
        "broad phase", roots.size(), options.progress,
        [&](unsigned, size_t block, std::string*) {
          treeA.PairsWith(roots[block].first, treeB, roots[block].second, &candidates[block]);
          return true;
        },
        error);
    if (!ok) {
      return false;
    }
    for (const auto& list : candidates) {
      result->candidatePairs += list.size();
    }
    result->stages.push_back(meter.Finish());
  }
  const size_t blocksA = candidates.size();

  // 2. Narrow phase, then the merge by key.
  std::vector<NodeKey> keys;
  std::vector<Segment> segments;
  {
    StageMeter meter(&predicates, "narrow phase");
    std::vector<PairOutput> outputs(blocksA);
    const bool ok = pool.Run(
        "narrow phase", blocksA, options.progress,
        [&](unsigned thread, size_t block, std::string* message) {
          PairIntersector intersector(meshA, meshB, &geometryA, predicates[thread]->filter.get());
          for (const auto& pair : candidates[block]) {
            if (!intersector.Intersect(pair.first, pair.second, &outputs[block], message)) {
              return false;
            }
          }
          std::vector<std::pair<uint32_t, uint32_t>>().swap(candidates[block]);
          // The block's vertex keys sorted and each kept once here, on the block's thread.
          std::vector<NodeKey>& nodes = outputs[block].nodes;
          std::sort(nodes.begin(), nodes.end());
          nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
          return true;
        },
        error);
    if (!ok) {
      return false;
    }
    size_t segmentCount = 0;
    for (const PairOutput& out : outputs) {
      segmentCount += out.segments.size();
      result->intersectingPairs += out.intersecting;
      result->coplanarPairs += out.coplanar;
    }
    // The blocks' sorted keys merged two by two, each round's merges on all threads: the sorted keys of
    // all pairs, each once (the same whatever the order of the merges).
    // A few thousand keys are merged faster on the calling thread than in rounds that wake the pool.
    size_t nodeCount = 0;
    for (const PairOutput& out : outputs) {
      nodeCount += out.nodes.size();
    }
    std::vector<std::vector<NodeKey>> runs(outputs.size());
    for (size_t k = 0; k < outputs.size(); ++k) {
      runs[k].swap(outputs[k].nodes);
    }
    if (nodeCount < kParallelMergeFrom) {
      std::vector<NodeKey> all;
      all.reserve(nodeCount);
      for (const std::vector<NodeKey>& run : runs) {
        all.insert(all.end(), run.begin(), run.end());
      }
      std::sort(all.begin(), all.end());
      all.erase(std::unique(all.begin(), all.end()), all.end());
      runs.assign(1, std::move(all));
    }
    while (runs.size() > 1) {
      std::vector<std::vector<NodeKey>> merged((runs.size() + 1) / 2);
      const bool mergedOk = pool.Run(
          "narrow phase", merged.size(), options.progress,
          [&](unsigned, size_t k, std::string*) {
            if (2 * k + 1 == runs.size()) {
              merged[k].swap(runs[2 * k]);
              return true;
            }
            const std::vector<NodeKey>& x = runs[2 * k];
            const std::vector<NodeKey>& y = runs[2 * k + 1];
            std::vector<NodeKey>& out = merged[k];
            out.resize(x.size() + y.size());
            out.erase(std::unique(out.begin(), std::merge(x.begin(), x.end(), y.begin(), y.end(), out.begin())),
                      out.end());
            std::vector<NodeKey>().swap(runs[2 * k]);
            std::vector<NodeKey>().swap(runs[2 * k + 1]);
            return true;
          },
          error);
      if (!mergedOk) {
        return false;
      }
      runs.swap(merged);
    }
    if (!runs.empty()) {
      keys.swap(runs[0]);
    }
    // The segments on vertex indices, each block's at its place in block order (on all threads).
    std::vector<size_t> firstSegment(outputs.size() + 1, 0);
    for (size_t k = 0; k < outputs.size(); ++k) {
      firstSegment[k + 1] = firstSegment[k] + outputs[k].segments.size();
    }
    segments.resize(segmentCount);
    const bool mapped = pool.Run(
        "narrow phase", outputs.size(), options.progress,
        [&](unsigned, size_t block, std::string*) {
          Segment* to = segments.data() + firstSegment[block];
          for (const RawSegment& s : outputs[block].segments) {
            uint32_t p = IndexOf(keys, s.p), q = IndexOf(keys, s.q);
            if (p > q) {
              std::swap(p, q);
            }
            *to++ = {p, q, s.carrierA, s.carrierB};
          }
          return true;
        },
        error);
    if (!mapped) {
      return false;
    }
    std::sort(segments.begin(), segments.end());
    segments.erase(std::unique(segments.begin(), segments.end(),
                               [](const Segment& x, const Segment& y) { return x.p == y.p && x.q == y.q; }),
                   segments.end());
    result->stages.push_back(meter.Finish());
  }

  // 3. Vertices: records on both meshes, barycentric coordinates, rounded points.
  const size_t n = keys.size();
  std::vector<LV> recordsA(n), recordsB(n);
  result->vertices.resize(n);
  bool recordsMade = false;
  auto release = [&]() {
    if (!recordsMade) {
      return;
    }
    // Operation 23 on every record ends the life of its cached values (exact numbers included).
    ZYLIR3DPredicates2* filter = predicates[0]->filter.get();
    for (size_t i = 0; i < n; ++i) {
      filter->DeleteBarycentricCoordinates(&recordsA[i]);
      filter->DeleteBarycentricCoordinates(&recordsB[i]);
    }
  };
  struct ReleaseGuard {
    std::function<void()> f;
    ~ReleaseGuard() { f(); }
  } guard{release};
  {
    StageMeter meter(&predicates, "vertices");
    // The records, on all threads (each block writes its own range); a failure leaves no record that
    // needs releasing, since none has been given to the library yet.
    const bool made = pool.Run(
        "vertices", BlocksFor(n, kNodesPerBlock), options.progress,
        [&](unsigned, size_t block, std::string* message) {
          const size_t end = std::min(n, (block + 1) * kNodesPerBlock);
          for (size_t i = block * kNodesPerBlock; i < end; ++i) {
            const NodeKey& k = keys[i];
            InitRecord(&recordsA[i], VertexTypeOf(KindOf(k.a), KindOf(k.b)), k.a, k.b, &geometryA);
            InitRecord(&recordsB[i], VertexTypeOf(KindOf(k.b), KindOf(k.a)), k.b, k.a, &geometryB);
            recordsA[i].Twin = &recordsB[i];
            recordsB[i].Twin = &recordsA[i];
            CurveVertex& v = result->vertices[i];
            v.onA = ToElement(k.a);
            v.onB = ToElement(k.b);
            v.type = recordsA[i].VertexType;
            if (v.type < 0) {
              *message = "a vertex inside a triangle of each mesh (internal error)";
              return false;
            }
          }
          return true;
        },
        error);
    if (!made) {
      return false;
    }
    std::vector<uint64_t> calls(threads, 0), undecided(threads, 0);
    const bool ok = pool.Run(
        "vertices", BlocksFor(n, kNodesPerBlock), options.progress,
        [&](unsigned thread, size_t block, std::string* message) {
          ZYLIR3DPredicates2* filter = predicates[thread]->filter.get();
          const size_t end = std::min(n, (block + 1) * kNodesPerBlock);
          // Counted here and added once per block: the threads' counters share cache lines.
          uint64_t blockCalls = 0, blockUndecided = 0;
          struct AddCounts {
            uint64_t* calls;
            uint64_t* undecided;
            const uint64_t& c;
            const uint64_t& u;
            ~AddCounts() {
              *calls += c;
              *undecided += u;
            }
          } addCounts{&calls[thread], &undecided[thread], blockCalls, blockUndecided};
          for (size_t i = block * kNodesPerBlock; i < end; ++i) {
            LV* a = &recordsA[i];
            LV* b = &recordsB[i];
            if (a->VertexType != VV) {
              const int32_t code = filter->ComputeBarycentricCoordinates(a, nullptr);
              ++blockCalls;
              if (code == 22) {
                ++blockUndecided;
              } else if (code != 0) {
                *message = "barycentric coordinates of vertex " + std::to_string(i) + " (" +
                           VertexTypeName(a->VertexType) + "): the library answered " + std::to_string(code);
                return false;
              }
            }
            // A vertex of either mesh is its own point; otherwise the record on an edge of A, or of B.
            const ElementKind ka = KindOf(keys[i].a), kb = KindOf(keys[i].b);
            LV* rounding = ka == ElementKind::kVertex   ? a
                           : kb == ElementKind::kVertex ? b
                           : ka == ElementKind::kEdge   ? a
                                                        : b;
            double point[3] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::quiet_NaN()};
            filter->RoundToInitialCoordinatesType(rounding, point);
            if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) {
              *message = "the library could not round vertex " + std::to_string(i) + " (" +
                         VertexTypeName(a->VertexType) + ") to doubles";
              return false;
            }
            result->vertices[i].point = {point[0], point[1], point[2]};
          }
          return true;
        },
        error);
    for (unsigned t = 0; t < threads; ++t) {
      result->barycentricCalls += calls[t];
      result->barycentricUndecided += undecided[t];
    }
    if (!ok) {
      return false;
    }
    result->stages.push_back(meter.Finish());
  }

  // 4. Orders along edges, on A's edges, then on B's.
  std::vector<SegmentPiece> pieces;
  pieces.reserve(segments.size());
  for (const Segment& s : segments) {
    pieces.push_back({s.p, s.q, s.carrierA, s.carrierB});
  }
  {
    StageMeter meter(&predicates, "orders along edges");
    for (int side = 0; side < 2; ++side) {
      EdgeOrderInput input;
      input.side = side;
      input.keys = &keys;
      input.records = side == 0 ? &recordsA : &recordsB;
      input.otherMesh = side == 0 ? &meshB : &meshA;
      EdgeOrderOutput output;
      if (!OrderAlongEdges(input, &pool, &predicates, options.progress, &pieces, &output, error)) {
        return false;
      }
      result->edgesOrdered += output.edgesOrdered;
      result->segmentsSplit += output.segmentsSplit;
    }
    result->stages.push_back(meter.Finish());
  }

  // 5. Orders in triangles, in A's, then in B's.
  {
    StageMeter meter(&predicates, "orders in triangles");
    for (int side = 0; side < 2; ++side) {
      TriangleOrderInput input;
      input.side = side;
      input.keys = &keys;
      input.mesh = side == 0 ? &meshA : &meshB;
      input.geometry = side == 0 ? &geometryA : &geometryB;
      uint64_t checked = 0;
      if (!CheckTriangles(input, &pool, &predicates, options.progress, pieces, &checked, error)) {
        return false;
      }
      result->trianglesChecked += checked;
    }
    result->stages.push_back(meter.Finish());
  }

  // 6. Polylines.
  {
    StageMeter meter(&predicates, "polylines");
    result->segments.reserve(pieces.size());
    for (const SegmentPiece& s : pieces) {
      result->segments.push_back({s.p, s.q});
    }
    std::sort(result->segments.begin(), result->segments.end());
    result->segments.erase(std::unique(result->segments.begin(), result->segments.end()), result->segments.end());
    result->polylines = ChainPolylines(static_cast<uint32_t>(n), result->segments);
    result->stages.push_back(meter.Finish());
  }
  for (const auto& p : predicates) {
    if (p->filter->GetErrorFlag() != 0) {
      *error = "the predicates library raised its error flag (an internal failure; see its diagnostics)";
      return false;
    }
  }
  return true;
}

}  // namespace zylr3d_tool
