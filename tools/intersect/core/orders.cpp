// Orders along edges and in triangles, and the chaining of segments into polylines.
#include "core/orders.h"

#include <algorithm>
#include <utility>

#include "core/checked_sort.h"

namespace zylr3d_tool {
namespace core {
namespace {

// Works on the curve of two meshes once its vertices and segments are known, in three steps that
// share no state but their arguments. The first sorts vertices along the edges of one mesh and
// cuts the segments lying on those edges; the second looks for segments touching away from their
// ends inside a triangle; the last joins segments into polylines. The first two sort (element,
// index) pairs, group them by element and hand blocks of elements to the worker pool. Segments are
// changed only after the pool has finished, so workers read them without locking.
constexpr size_t kItemsPerBlock = 64;

const char* SideName(int side) { return side == 0 ? "A" : "B"; }

// Side 0 takes A as the own mesh and B as the other, side 1 the reverse, so the code below is
// written once for both.
ElementCode OwnCode(const NodeKey& key, int side) { return side == 0 ? key.a : key.b; }
ElementCode OtherCode(const NodeKey& key, int side) { return side == 0 ? key.b : key.a; }
ElementCode CarrierOn(const SegmentPiece& s, int side) { return side == 0 ? s.carrierA : s.carrierB; }

// Items of one element: a range of its vertices and a range of its segments (both sorted by element).
struct ElementItem {
  ElementCode code;
  // Half-open ranges of positions in the two sorted lists, not vertex or segment indices; begin
  // equal to end means the element has none of that kind.
  size_t nodesBegin, nodesEnd;
  size_t piecesBegin, piecesEnd;
};

// Joins two lists of (element, index), each sorted by element, into per-element items.
std::vector<ElementItem> GroupByElement(const std::vector<std::pair<ElementCode, uint32_t>>& nodes,
                                        const std::vector<std::pair<ElementCode, uint32_t>>& pieces) {
  std::vector<ElementItem> items;
  size_t i = 0, j = 0;
  while (i < nodes.size() || j < pieces.size()) {
    ElementCode code;
    // Takes the smaller of the two front codes. Node codes 5, 5, 9 and piece codes 5, 7 give three
    // items: 5 with nodes 0-2 and pieces 0-1, 7 with pieces 1-2 only, 9 with nodes 2-3 only.
    if (j >= pieces.size() || (i < nodes.size() && nodes[i].first <= pieces[j].first)) {
      code = nodes[i].first;
    } else {
      code = pieces[j].first;
    }
    ElementItem item{code, i, i, j, j};
    // Both lists are advanced past the code, so an element present in both gives one item. The
    // code came from one of the fronts, so at least one index moves and the outer loop ends.
    while (i < nodes.size() && nodes[i].first == code)
      ++i;
    while (j < pieces.size() && pieces[j].first == code)
      ++j;
    item.nodesEnd = i;
    item.piecesEnd = j;
    items.push_back(item);
  }
  return items;
}

std::string CodeName(int32_t code) { return std::to_string(code); }

// Whether the element `code` of a mesh is part of the closure of the element `carrier` of that mesh.
bool InClosureOf(ElementCode code, ElementCode carrier, const PreparedMesh& mesh) {
  // A carrier that is neither an edge nor a triangle, a vertex for instance, contains nothing
  // here, not even itself.
  switch (KindOf(carrier)) {
    case ElementKind::kEdge:
      if (KindOf(code) == ElementKind::kVertex) {
        return VertexOf(code) == EdgeLow(carrier) || VertexOf(code) == EdgeHigh(carrier);
      }
      return code == carrier;
    case ElementKind::kTriangle: {
      const std::array<uint32_t, 3>& t = mesh.Triangle(TriangleOf(carrier));
      auto corner = [&](uint32_t v) { return v == t[0] || v == t[1] || v == t[2]; };
      switch (KindOf(code)) {
        case ElementKind::kVertex:
          return corner(VertexOf(code));
        case ElementKind::kEdge:
          // Two different corners of a triangle always span one of its edges, so testing both ends
          // of the edge is enough.
          return corner(EdgeLow(code)) && corner(EdgeHigh(code));
        case ElementKind::kTriangle:
          return code == carrier;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace

// Collects vertices and segments by own edge, finds the cuts in parallel, then rewrites *pieces in
// one thread. When the run fails, *pieces and *output are left as they were. The counters in
// *output are added to, not reset, so one output can gather both sides.
bool OrderAlongEdges(const EdgeOrderInput& input, WorkerPool* pool,
                     std::vector<std::unique_ptr<ThreadPredicates>>* predicates, const ProgressFunction& progress,
                     std::vector<SegmentPiece>* pieces, EdgeOrderOutput* output, std::string* error) {
  const int side = input.side;
  const std::vector<NodeKey>& keys = *input.keys;
  std::vector<std::pair<ElementCode, uint32_t>> nodesOnEdges, piecesOnEdges;
  for (uint32_t i = 0; i < keys.size(); ++i) {
    const ElementCode own = OwnCode(keys[i], side);
    if (KindOf(own) == ElementKind::kEdge) {
      nodesOnEdges.emplace_back(own, i);
    }
  }
  for (uint32_t s = 0; s < pieces->size(); ++s) {
    const ElementCode carrier = CarrierOn((*pieces)[s], side);
    if (KindOf(carrier) == ElementKind::kEdge) {
      piecesOnEdges.emplace_back(carrier, s);
    }
  }
  // Sorting by element is what GroupByElement needs; the index as second key makes the order
  // within an element independent of how the lists were filled.
  std::sort(nodesOnEdges.begin(), nodesOnEdges.end());
  std::sort(piecesOnEdges.begin(), piecesOnEdges.end());
  std::vector<ElementItem> items;
  for (const ElementItem& item : GroupByElement(nodesOnEdges, piecesOnEdges)) {
    // A lone vertex without a segment has nothing to be ordered against. An edge with a segment
    // stays even without inner vertices, so that the segment's ends are still checked.
    if (item.nodesEnd - item.nodesBegin >= 2 || item.piecesEnd > item.piecesBegin) {
      items.push_back(item);
    }
  }

  struct Replacement {
    uint32_t piece;
    // Vertex pairs in their order along the edge; each part starts where the one before ends.
    std::vector<std::pair<uint32_t, uint32_t>> parts;
  };
  // Each block writes only to its own entry of results, so no lock is needed, and merging the
  // entries by block number makes the outcome independent of thread timing.
  struct BlockResult {
    uint64_t ordered = 0;
    std::vector<Replacement> replacements;
  };
  // Division rounded up: 130 items give (130 + 63) / 64 = 3 blocks, the last with 2 items; no
  // items give no blocks.
  const size_t blocks = (items.size() + kItemsPerBlock - 1) / kItemsPerBlock;
  std::vector<BlockResult> results(blocks);
  std::vector<LV>& records = *input.records;
  const bool ok = pool->Run(
      "orders along edges", blocks, progress,
      [&](unsigned thread, size_t block, std::string* message) {
        // Predicates are chosen by thread number, so *predicates needs an entry for every thread
        // number the pool passes.
        ZYLIR3DPredicates2* filter = (*predicates)[thread]->filter.get();
        const size_t end = std::min(items.size(), (block + 1) * kItemsPerBlock);
        uint64_t comparisons = 0;
        for (size_t it = block * kItemsPerBlock; it < end; ++it) {
          const ElementItem& item = items[it];
          std::vector<uint32_t> inside;
          for (size_t k = item.nodesBegin; k < item.nodesEnd; ++k) {
            inside.push_back(nodesOnEdges[k].second);
          }
          if (inside.size() >= 2) {
            // The sorted values are vertex indices, so the failing pair is printed as it is;
            // CheckTriangles sorts local record indices and must map them through its node list
            // first.
            SortFailure failure;
            // Ascending parameter t: from the edge's larger vertex (t = 0) to its smaller one (t = 1).
            if (!CheckedSort(
                    &inside, [&](uint32_t x, uint32_t y) { return filter->CompareLVOnEdge(&records[x], &records[y]); },
                    true, &failure, &comparisons)) {
              *message = "order along an edge of mesh " + std::string(SideName(side)) + " (vertices " +
                         std::to_string(failure.first) + " and " + std::to_string(failure.second) + "): " +
                         (failure.code == 0 ? std::string("two vertices at one place (a mesh intersects itself?)")
                                            : "the library answered " + CodeName(failure.code));
              return false;
            }
            ++results[block].ordered;
          }
          // Without a segment on the edge, the sort has served only to find vertices at one place;
          // its order is not kept.
          if (item.piecesEnd == item.piecesBegin) {
            continue;
          }
          // Place of each vertex on the closed edge: -1 at the larger end, inside.size() at the smaller.
          std::vector<std::pair<uint32_t, int64_t>> place;
          for (size_t k = 0; k < inside.size(); ++k) {
            place.emplace_back(inside[k], static_cast<int64_t>(k));
          }
          // Sorted again by vertex index for the binary search in placeOf. With inside = 7, 2, 5
          // the entries become (2, 1), (5, 2), (7, 0), and the edge's ends have places -1 and 3.
          std::sort(place.begin(), place.end());
          const uint32_t low = EdgeLow(item.code), high = EdgeHigh(item.code);
          // Gives a vertex's place on this closed edge, or false when it is off it: at another
          // mesh vertex, on another edge or inside a triangle.
          auto placeOf = [&](uint32_t node, int64_t* at) {
            const ElementCode own = OwnCode(keys[node], side);
            if (KindOf(own) == ElementKind::kVertex) {
              if (VertexOf(own) == high) {
                *at = -1;
                return true;
              }
              if (VertexOf(own) == low) {
                *at = static_cast<int64_t>(inside.size());
                return true;
              }
              return false;
            }
            // Stored places start at 0, so -2 sorts before any entry of the same vertex and the
            // search lands on that entry if there is one.
            auto found = std::lower_bound(place.begin(), place.end(), std::make_pair(node, int64_t{-2}));
            if (found == place.end() || found->first != node) {
              return false;
            }
            *at = found->second;
            return true;
          };
          for (size_t k = item.piecesBegin; k < item.piecesEnd; ++k) {
            const uint32_t index = piecesOnEdges[k].second;
            const SegmentPiece& piece = (*pieces)[index];
            int64_t from, to;
            // Equal places are refused too: two different curve vertices at the same mesh vertex
            // would give a segment without length along the edge.
            if (!placeOf(piece.p, &from) || !placeOf(piece.q, &to) || from == to) {
              *message = "a segment along an edge of mesh " + std::string(SideName(side)) +
                         " has an end off that edge (internal error)";
              return false;
            }
            uint32_t first = piece.p, last = piece.q;
            // Turned to run with ascending places, so that the loop below can cut in one direction
            // whichever way the segment was stored.
            if (from > to) {
              std::swap(from, to);
              std::swap(first, last);
            }
            // Neighbouring places have no vertex between them, so the segment stays as it is.
            if (to - from <= 1) {
              continue;
            }
            Replacement replacement{index, {}};
            uint32_t previous = first;
            // With inside = 7, 2, 5 and a segment from vertex 9 at the larger end to 4 at the
            // smaller, from is -1 and to is 3, which gives the parts 9-7, 7-2, 2-5 and 5-4.
            for (int64_t m = from + 1; m < to; ++m) {
              replacement.parts.emplace_back(previous, inside[static_cast<size_t>(m)]);
              previous = inside[static_cast<size_t>(m)];
            }
            replacement.parts.emplace_back(previous, last);
            results[block].replacements.push_back(std::move(replacement));
          }
        }
        return true;
      },
      error);
  if (!ok) {
    return false;
  }
  // A segment has one carrier per side, so it is listed under at most one edge and replaced at
  // most once.
  std::vector<char> removed(pieces->size(), 0);
  std::vector<SegmentPiece> added;
  for (const BlockResult& r : results) {
    output->edgesOrdered += r.ordered;
    for (const Replacement& replacement : r.replacements) {
      ++output->segmentsSplit;
      removed[replacement.piece] = 1;
      // This reference stays valid because the parts go into a separate list and *pieces is not
      // touched until the loops are done.
      const SegmentPiece& old = (*pieces)[replacement.piece];
      for (const auto& part : replacement.parts) {
        // The parts are stored with the smaller vertex index first; their direction along the edge
        // is dropped.
        SegmentPiece piece{std::min(part.first, part.second), std::max(part.first, part.second), old.carrierA,
                           old.carrierB};
        // The own carrier holds for every part, since all of them lie on the same edge. The other
        // mesh's carrier was chosen for the old ends and must be tested against the new ones.
        ElementCode& other = side == 0 ? piece.carrierB : piece.carrierA;
        if (!InClosureOf(OtherCode(keys[piece.p], side), other, *input.otherMesh) ||
            !InClosureOf(OtherCode(keys[piece.q], side), other, *input.otherMesh)) {
          // Example: the other carrier is an edge, but the cutting vertex lies inside one of that
          // mesh's triangles. The part then no longer has both ends on the edge.
          other = kNoCarrier;
        }
        added.push_back(piece);
      }
    }
  }
  if (!added.empty()) {
    std::vector<SegmentPiece> kept;
    for (size_t s = 0; s < pieces->size(); ++s) {
      if (!removed[s]) {
        kept.push_back((*pieces)[s]);
      }
    }
    // Uncut segments keep their relative order and the parts follow at the end. Segment indices
    // taken before this call no longer hold once something was cut, and the list is not sorted
    // again.
    kept.insert(kept.end(), added.begin(), added.end());
    pieces->swap(kept);
  }
  return true;
}

// Leaves the segments unchanged and answers false at a contact away from shared ends or at an
// unexpected predicate answer. *trianglesChecked is overwritten, and set before the run, so on
// failure it counts the triangles due for checking, not those finished.
bool CheckTriangles(const TriangleOrderInput& input, WorkerPool* pool,
                    std::vector<std::unique_ptr<ThreadPredicates>>* predicates, const ProgressFunction& progress,
                    const std::vector<SegmentPiece>& pieces, uint64_t* trianglesChecked, std::string* error) {
  const int side = input.side;
  const std::vector<NodeKey>& keys = *input.keys;
  std::vector<std::pair<ElementCode, uint32_t>> chords;
  for (uint32_t s = 0; s < pieces.size(); ++s) {
    const ElementCode carrier = CarrierOn(pieces[s], side);
    if (KindOf(carrier) == ElementKind::kTriangle) {
      chords.emplace_back(carrier, s);
    }
  }
  std::sort(chords.begin(), chords.end());
  std::vector<ElementItem> items;
  for (const ElementItem& item : GroupByElement({}, chords)) {
    // A single segment has nothing to meet. Segments carried by an edge are not in this list and
    // take no part in the tests.
    if (item.piecesEnd - item.piecesBegin >= 2) {
      items.push_back(item);
    }
  }
  *trianglesChecked = items.size();
  const size_t blocks = (items.size() + kItemsPerBlock - 1) / kItemsPerBlock;
  return pool->Run(
      "orders in triangles", blocks, progress,
      [&](unsigned thread, size_t block, std::string* message) {
        ZYLIR3DPredicates2* filter = (*predicates)[thread]->filter.get();
        const size_t end = std::min(items.size(), (block + 1) * kItemsPerBlock);
        uint64_t comparisons = 0;
        // Scratch space of the block, reused from triangle to triangle.
        std::vector<uint32_t> nodes, order, rank;
        std::vector<LV> local;
        for (size_t it = block * kItemsPerBlock; it < end; ++it) {
          const ElementItem& item = items[it];
          const uint32_t triangle = TriangleOf(item.code);
          const std::array<uint32_t, 3>& corners = input.mesh->Triangle(triangle);
          auto where = [&] { return "triangle " + std::to_string(triangle) + " of mesh " + SideName(side); };
          // The vertices at the segments' ends, as records of this triangle (released below).
          nodes.clear();
          for (size_t k = item.piecesBegin; k < item.piecesEnd; ++k) {
            nodes.push_back(pieces[chords[k].second].p);
            nodes.push_back(pieces[chords[k].second].q);
          }
          std::sort(nodes.begin(), nodes.end());
          // A vertex shared by several segments gets one record, so shared ends can be recognised
          // by equal indices. Segments 4-9 and 2-9 give the nodes 2, 4, 9.
          nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
          local.assign(nodes.size(), LV());
          for (size_t k = 0; k < nodes.size(); ++k) {
            const NodeKey& key = keys[nodes[k]];
            const ElementCode own = OwnCode(key, side), other = OtherCode(key, side);
            InitRecord(&local[k], VertexTypeOf(KindOf(own), KindOf(other)), own, other, input.geometry);
            // The position depends on this triangle's corners, so records are built for each
            // triangle; a vertex on an edge between two triangles needs one in each.
            local[k].Position = PositionInTriangle(own, corners);
          }
          // The destructor frees the records' coordinates on every way out of the iteration,
          // including the early continue and the error returns, and before local is refilled for
          // the next triangle.
          struct Release {
            ZYLIR3DPredicates2* filter;
            std::vector<LV>* local;
            ~Release() {
              for (LV& lv : *local) {
                filter->DeleteBarycentricCoordinates(&lv);
              }
            }
          } releaseLocal{filter, &local};
          auto localOf = [&](uint32_t node) {
            // There is no test for a missing vertex: the callers ask only for ends of this
            // triangle's segments, and those were all put into nodes.
            return static_cast<size_t>(std::lower_bound(nodes.begin(), nodes.end(), node) - nodes.begin());
          };
          // Two segments joined at one end (a curve turning inside the triangle, by far the most common
          // case) meet elsewhere only when they overlap along one line from that end.
          if (item.piecesEnd - item.piecesBegin == 2 && nodes.size() == 3) {
            const SegmentPiece& s0 = pieces[chords[item.piecesBegin].second];
            const SegmentPiece& s1 = pieces[chords[item.piecesBegin + 1].second];
            // For segments 2-9 and 4-9 this gives shared = 9, u = 2 and v = 4.
            const uint32_t shared = s0.p == s1.p || s0.p == s1.q ? s0.p : s0.q;
            const uint32_t u = s0.p == shared ? s0.q : s0.p;
            const uint32_t v = s1.p == shared ? s1.q : s1.p;
            const size_t x = localOf(shared), y = localOf(u), z = localOf(v);
            const int32_t turn = filter->SignOfOrientationOfLVs(&local[x], &local[y], &local[x], &local[z]);
            // The directions from the shared end are not parallel, so the segments cannot touch
            // again.
            if (turn == 1 || turn == -1) {
              continue;
            }
            if (turn != 0) {
              *message = where() + ": orientation of local vertices answered " + CodeName(turn);
              return false;
            }
            // On one line: they overlap when both other ends lie on the same side of the shared one.
            const int32_t oy = filter->GiveLexicographicOrderInTriangle(&local[y], &local[x]);
            const int32_t oz = filter->GiveLexicographicOrderInTriangle(&local[z], &local[x]);
            if ((oy != 1 && oy != -1) || (oz != 1 && oz != -1)) {
              *message = where() + ": lexicographic order answered " + CodeName(oy != 1 && oy != -1 ? oy : oz);
              return false;
            }
            // Equal answers put both far ends on the same side of the shared vertex, so the
            // shorter segment lies on the longer. Different answers mean a straight continuation,
            // which is allowed.
            if (oy == oz) {
              *message = where() + ": the curve pieces from vertex " + std::to_string(shared) + " to " +
                         std::to_string(u) + " and to " + std::to_string(v) + " overlap (mesh " + SideName(1 - side) +
                         " intersects itself there)";
              return false;
            }
            continue;
          }
          // 1. Lexicographic order of the ends: rank by local record.
          order.resize(nodes.size());
          for (size_t k = 0; k < order.size(); ++k) {
            // Sorts positions in local rather than the records, which stay in the order of nodes
            // that localOf relies on.
            order[k] = static_cast<uint32_t>(k);
          }
          SortFailure failure;
          if (!CheckedSort(
                  &order,
                  [&](uint32_t x, uint32_t y) {
                    return filter->GiveLexicographicOrderInTriangle(&local[x], &local[y]);
                  },
                  true, &failure, &comparisons)) {
            *message = where() + ": " +
                       (failure.code == 0
                            ? "two curve vertices " + std::to_string(nodes[failure.first]) + " and " +
                                  std::to_string(nodes[failure.second]) + " at one place (a mesh intersects itself?)"
                            : "lexicographic order answered " + CodeName(failure.code));
            return false;
          }
          // The inverse of order: order = 2, 0, 1 gives rank = 1, 2, 0. From here on,
          // lexicographic comparisons are plain integer comparisons without the predicates.
          rank.resize(nodes.size());
          for (size_t k = 0; k < order.size(); ++k) {
            rank[order[k]] = static_cast<uint32_t>(k);
          }
          // 2. Segments by their lexicographically smaller end.
          struct Chord {
            uint32_t lo, hi;  // local record indices, rank[lo] < rank[hi]
            uint32_t piece;
          };
          std::vector<Chord> list;
          for (size_t k = item.piecesBegin; k < item.piecesEnd; ++k) {
            const SegmentPiece& s = pieces[chords[k].second];
            uint32_t x = static_cast<uint32_t>(localOf(s.p)), y = static_cast<uint32_t>(localOf(s.q));
            if (rank[x] > rank[y]) {
              std::swap(x, y);
            }
            list.push_back({x, y, chords[k].second});
          }
          // The early end of the inner loop in step 3 depends on ascending rank[lo].
          std::sort(list.begin(), list.end(), [&](const Chord& u, const Chord& v) {
            return std::make_pair(rank[u.lo], rank[u.hi]) < std::make_pair(rank[v.lo], rank[v.hi]);
          });
          // The return value tells whether the predicate gave a usable answer; the sign itself
          // comes back through the pointer. The test is whether direction a-b turns towards c-d.
          auto orient = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, int32_t* sign) {
            *sign = filter->SignOfOrientationOfLVs(&local[a], &local[b], &local[c], &local[d]);
            if (*sign != -1 && *sign != 0 && *sign != 1) {
              *message = where() + ": orientation of local vertices answered " + CodeName(*sign);
              return false;
            }
            return true;
          };
          // Returns false so that the caller can set the message and fail the block in one
          // statement.
          auto meet = [&](const Chord& u, const Chord& v) {
            *message = where() + ": the curve pieces between vertices " + std::to_string(nodes[u.lo]) + "-" +
                       std::to_string(nodes[u.hi]) + " and " + std::to_string(nodes[v.lo]) + "-" +
                       std::to_string(nodes[v.hi]) + " meet away from their ends (mesh " + SideName(1 - side) +
                       " intersects itself there)";
            return false;
          };
          // 3. Every later segment that starts before this one ends.
          for (size_t i = 0; i < list.size(); ++i) {
            const Chord& u = list[i];
            // With lo ascending, the first segment starting at or after u's end rules out all
            // later ones. For rank spans 0-3, 1-2 and 3-5 only the first two are compared; the
            // third merely starts where the first ends.
            for (size_t j = i + 1; j < list.size() && rank[list[j].lo] < rank[u.hi]; ++j) {
              const Chord& v = list[j];
              int32_t d1, d2, d3, d4;
              if (v.lo == u.lo || v.hi == u.hi) {
                // A shared end, both going the same way from it: they overlap when collinear.
                const uint32_t shared = v.lo == u.lo ? u.lo : u.hi;
                const uint32_t otherU = v.lo == u.lo ? u.hi : u.lo;
                const uint32_t otherV = v.lo == u.lo ? v.hi : v.lo;
                if (!orient(shared, otherU, shared, otherV, &d1)) {
                  return false;
                }
                // Both segments run the same way from the shared end, so on one line the shorter
                // is covered by the longer; otherwise the shared end is their only common point.
                if (d1 == 0) {
                  return meet(u, v);
                }
                continue;
              }
              if (v.lo == u.hi || v.hi == u.lo) {
                continue;  // joined end to end (cannot happen within the span, kept for safety)
              }
              if (!orient(u.lo, u.hi, u.lo, v.lo, &d1) || !orient(u.lo, u.hi, u.lo, v.hi, &d2)) {
                return false;
              }
              // Both ends of v lie strictly on one side of u's line, so they cannot meet. A
              // product of 0 means an end on the line, and the reverse test has to decide.
              if (d1 * d2 > 0) {
                continue;
              }
              if (!orient(v.lo, v.hi, v.lo, u.lo, &d3) || !orient(v.lo, v.hi, v.lo, u.hi, &d4)) {
                return false;
              }
              // With all four ends on one line, both products are 0 and the pair is reported. That
              // is right because the loop admits only pairs whose spans overlap.
              if (d3 * d4 > 0) {
                continue;
              }
              return meet(u, v);
            }
          }
        }
        return true;
      },
      error);
}

// Builds a compact neighbour table, then walks from vertex to vertex, marking segments as used so
// that none enters two lines. Vertex indices in segments must be below `vertices`, as they index
// the tables unchecked.
std::vector<CurvePolyline> ChainPolylines(uint32_t vertices, const std::vector<std::array<uint32_t, 2>>& segments) {
  // Adjacency: for each vertex its segments, by neighbour.
  std::vector<uint32_t> degree(vertices, 0);
  for (const auto& s : segments) {
    ++degree[s[0]];
    ++degree[s[1]];
  }
  // Running sums of the degrees: degrees 1, 2, 1 give 0, 1, 3, 4, so vertex 1 owns entries 1 and
  // 2. The extra last entry closes the last vertex's range and holds the table's size.
  std::vector<uint32_t> start(static_cast<size_t>(vertices) + 1, 0);
  for (uint32_t v = 0; v < vertices; ++v) {
    start[v + 1] = start[v] + degree[v];
  }
  std::vector<std::pair<uint32_t, uint32_t>> incident(start[vertices]);  // (neighbour, segment)
  {
    // A write position for each vertex, copied so that start keeps the beginnings of the ranges.
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (uint32_t s = 0; s < segments.size(); ++s) {
      incident[fill[segments[s][0]]++] = {segments[s][1], s};
      incident[fill[segments[s][1]]++] = {segments[s][0], s};
    }
    for (uint32_t v = 0; v < vertices; ++v) {
      // Sorting by neighbour makes the direction of a walk depend on vertex numbers, not on the
      // order of the segments.
      std::sort(incident.begin() + start[v], incident.begin() + start[v + 1]);
    }
  }
  std::vector<char> used(segments.size(), 0);
  std::vector<CurvePolyline> lines;
  // Follows unused segments from a vertex through those of degree 2, until it returns to its start
  // or reaches an end or junction.
  auto walk = [&](uint32_t from, uint32_t segment) {
    CurvePolyline line;
    line.vertices.push_back(from);
    uint32_t at = from;
    for (;;) {
      used[segment] = 1;
      const uint32_t next = segments[segment][0] == at ? segments[segment][1] : segments[segment][0];
      // Tested before the degree, because a loop may start and end at a junction. The start is not
      // repeated: a cycle 0-1-2 is stored as 0, 1, 2 with closed set.
      if (next == from) {
        line.closed = true;
        break;
      }
      line.vertices.push_back(next);
      if (degree[next] != 2) {
        break;
      }
      // A vertex of degree 2 has two entries; the one that is not the segment just walked leads
      // on.
      uint32_t following = segment;
      for (uint32_t k = start[next]; k < start[next + 1]; ++k) {
        if (incident[k].second != segment) {
          following = incident[k].second;
        }
      }
      at = next;
      segment = following;
      if (used[segment]) {
        break;
      }
    }
    lines.push_back(std::move(line));
  };
  // Open lines have to come first. On the path 1-0-2, a walk begun at vertex 0 would go to 1 and
  // stop, breaking the line in two.
  for (uint32_t v = 0; v < vertices; ++v) {
    if (degree[v] == 0) {
      CurvePolyline point;
      point.vertices.push_back(v);
      lines.push_back(std::move(point));
    } else if (degree[v] != 2) {
      for (uint32_t k = start[v]; k < start[v + 1]; ++k) {
        // A line between two ends or junctions can be reached from both; the mark left by the
        // first walk prevents a second copy.
        if (!used[incident[k].second]) {
          walk(v, incident[k].second);
        }
      }
    }
  }
  for (uint32_t v = 0; v < vertices; ++v) {
    // What is still unused here consists of cycles whose vertices all have degree 2. A walk uses
    // up its whole cycle, so looking at one of the two segments is enough.
    if (degree[v] == 2 && !used[incident[start[v]].second]) {
      walk(v, incident[start[v]].second);
    }
  }
  return lines;
}

}  // namespace core
}  // namespace zylr3d_tool
