// Above test of two local edges (operation 16): the filter's position table and internal rules, the
// exact object's heights and votes, and a differential run of both against an independent exact
// computation on non-crossing pairs of edges that share a u range of positive length.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "interval/above.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/above_reference.h"
#include "support/arena_allocator.h"
#include "support/diagnostics_capture.h"
#include "support/hex_text.h"
#include "support/lv_values_reference.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

using LV = ZYLR3DLocalVertexDataForPredicates;

// A local vertex as a test describes it: a position code and its barycentric values t and s (as
// doubles, or as exact numbers with their enclosing intervals).
struct PointData {
  int32_t position;
  double t;
  double s;
  double halfWidth;  // the intervals are [t - w, t + w], [s - w, s + w]; 0: point intervals
  bool bare;         // no barycentric block at all
};

PointData Corner(int k) { return {k, 0.0, 0.0, 0.0, false}; }
PointData OnEdge(int32_t position, double t, double w = 0.0) { return {position, t, 0.0, w, false}; }
PointData Inside(double u, double v, double w = 0.0) { return {InIT, u, v, w, false}; }
PointData Bare(int32_t position) { return {position, 0.0, 0.0, 0.0, true}; }

// Local coordinates of a position with exact barycentric values t, s.
ExactPoint LocalOf(int32_t position, const mpq_class& t, const mpq_class& s) {
  ExactPoint p;
  if (!PositionLocalCoordinates(position, t, s, &p.u, &p.v)) {
    return {t, s};  // a position without local coordinates reads as inside
  }
  return p;
}

// A filter with its own exact object and an arena allocator, and the records of one test. Blocks are
// filled directly: the filter's intervals and the exact object's pair.
class AboveScene {
 public:
  AboveScene() {
    filter_ = static_cast<ZYLR3DPredicates2FromIntervalCoordinates*>(
        ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
    filter_->SetAllocator(&allocator_);
    exact_ = static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(filter_->RationalPredicates);
  }
  ~AboveScene() {
    for (LV& r : records_) {
      filter_->DeleteBarycentricCoordinates(&r);
    }
    delete filter_;
  }
  AboveScene(const AboveScene&) = delete;
  AboveScene& operator=(const AboveScene&) = delete;

  ZYLR3DPredicates2FromIntervalCoordinates& Filter() { return *filter_; }
  ZYLR3DPredicates2FromRationalCoordinates& Exact() { return *exact_; }

  LV* Add(const PointData& p) {
    return AddExact(p.position, p.t, p.s, ZYLCldInterval::FromBounds(p.t - p.halfWidth, p.t + p.halfWidth),
                    ZYLCldInterval::FromBounds(p.s - p.halfWidth, p.s + p.halfWidth), p.bare);
  }

  // A record with exact barycentric values exactT, exactS and the filter's intervals t, s.
  LV* AddExact(int32_t position, const ZYLCldFloatFieldExtension& exactT, const ZYLCldFloatFieldExtension& exactS,
               const ZYLCldInterval& t, const ZYLCldInterval& s, bool bare = false) {
    records_.emplace_back();
    LV* lv = &records_.back();
    lv->Position = position;
    const bool corner = position == OnIV0 || position == OnIV1 || position == OnIV2;
    lv->VertexType = corner ? VV : (position == InIT ? FV : EV);
    lv->SupportKeys[0] = corner ? 1000 + static_cast<uint64_t>(position) : records_.size();
    lv->SupportKeys[1] = 7;
    if (corner || bare) {
      return lv;
    }
    ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*filter_, lv);
    EXPECT_NE(block, nullptr);
    block->FirstInterval = t;
    block->SecondInterval = s;
    ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*exact_, lv);
    EXPECT_NE(pair, nullptr);
    pair[0] = exactT;
    pair[1] = exactS;
    return lv;
  }

  uint32_t FilterCalls() const { return filter_->CallCount; }
  uint32_t ExactCalls() const { return exact_->CallCount; }

 private:
  ArenaAllocator allocator_;
  ZYLR3DPredicates2FromIntervalCoordinates* filter_;
  ZYLR3DPredicates2FromRationalCoordinates* exact_;
  std::deque<LV> records_;
};

// Rows: the points of the case, which of them form a1, a2, b1, b2 (one point may serve twice: a
// shared record), and the expected answers. -1 for an object means "not asked".
struct AboveRow {
  const char* name;
  std::vector<PointData> points;
  int a1, a2, b1, b2;
  int filterAnswer;
  int exactAnswer;
  int filterFallbacks;  // exact object's calls caused by one filter call (IsAbove and CompareLVOnEdge)
  int exactMessages;    // diagnostic lines of the exact call
};

const double kTiny = 1e-12;  // half-width that makes neighbouring heights overlap

const std::vector<AboveRow>& Rows() {
  // clang-format off
  static const std::vector<AboveRow> rows = {
      // From positions: a on the bottom edge, or b on the top edge.
      {"a bottom edge, b higher", {Corner(2), Corner(0), OnEdge(OnIE0, 0.5), OnEdge(OnIE2, 0.5)}, 0, 1, 2, 3,
       1, 1, 0, 0},
      {"a and b exchanged", {Corner(2), Corner(0), OnEdge(OnIE0, 0.5), OnEdge(OnIE2, 0.5)}, 2, 3, 0, 1, 0, 0, 0, 0},
      {"a on the top edge", {Corner(0), Corner(1), Inside(0.2, 0.2), Inside(0.3, 0.1)}, 0, 1, 2, 3, 0, 0, 0, 0},
      {"b on the top edge", {Inside(0.2, 0.2), Inside(0.3, 0.1), Corner(0), Corner(1)}, 0, 1, 2, 3, 1, 1, 0, 0},
      // Crossing edges: the exact object sees votes both ways.
      {"crossing edges", {Inside(0.1, 0.1), Inside(0.6, 0.1), OnEdge(OnIE1Opposite, 0.2), Inside(0.4, 0.3)}, 0, 1, 2,
       3, -1, 0, 0, 2},
      // Inner edges.
      {"b1 over a, a2 under b", {Inside(0.1, 0.2), Inside(0.5, 0.2), Inside(0.3, 0.3), Inside(0.7, 0.15)}, 0, 1, 2, 3,
       1, 1, 0, 0},
      {"heights decide", {Inside(0.1, 0.1), Inside(0.5, 0.1), Inside(0.3, 0.3), OnEdge(OnIE2, 0.7)}, 0, 1, 2, 3, 1,
       1, 0, 0},
      {"side by side, b1 under a's line", {Inside(0.1, 0.1), Inside(0.2, 0.3), Inside(0.3, 0.2), Inside(0.4, 0.4)}, 0,
       1, 2, 3, 0, 0, 0, 0},
      {"vertical a, b higher", {Inside(0.2, 0.1), Inside(0.2, 0.3), Inside(0.2, 0.5), Inside(0.6, 0.5)}, 0, 1, 2, 3,
       1, 1, 0, 0},
      {"vertical a under b's line", {Inside(0.2, 0.1), Inside(0.2, 0.3), Inside(0.1, 0.25), Inside(0.6, 0.65)}, 0, 1,
       2, 3, 1, 1, 0, 0},
      // Two edges sharing Z (X, Z, Y): a = (X, Z), b = (Z, Y). The first is the known difference: the
      // filter's heights along the path answer true, the exact object gets no vote.
      {"path rising through Z", {Inside(0.2, 0.1), Inside(0.4, 0.2), Inside(0.6, 0.4)}, 0, 1, 1, 2, 1, 0, 0, 0},
      {"both leave Z to the right", {Inside(0.6, 0.1), Inside(0.2, 0.2), Inside(0.6, 0.15)}, 0, 1, 1, 2, 1, 1, 0, 0},
      {"b drops vertically from Z", {Inside(0.6, 0.1), Inside(0.2, 0.2), Inside(0.2, 0.15)}, 0, 1, 1, 2, 0, 0, 0, 0},
      {"b rises vertically to Z", {Inside(0.2, 0.15), Inside(0.2, 0.2), Inside(0.6, 0.1)}, 0, 1, 1, 2, 1, 1, 0, 0},
      // Edge 0 (u = 0): heights, then the order on edge 0.
      {"edge 0 stacked", {Corner(2), OnEdge(OnIE0, 0.3), OnEdge(OnIE0, 0.5), Corner(1)}, 0, 1, 2, 3, 1, 1, 0, 0},
      {"edge 0 stacked, opposite", {Corner(2), OnEdge(OnIE0Opposite, 0.7), OnEdge(OnIE0Opposite, 0.5), Corner(1)}, 0,
       1, 2, 3, 1, 1, 0, 0},
      {"edge 0 overlapping, b lower", {Corner(2), OnEdge(OnIE0, 0.5), OnEdge(OnIE0, 0.3), Corner(1)}, 2, 3, 0, 1, 0, 0, 0,
       0},
      {"edge 0 shared end, order", {Corner(2), OnEdge(OnIE0, 0.3, kTiny), OnEdge(OnIE0, 0.3 + 1e-13, kTiny)}, 0, 1, 0,
       2, 1, -1, 1, 0},
      {"edge 0 shared end, order, opposite", {Corner(2), OnEdge(OnIE0Opposite, 0.7, kTiny),
                                              OnEdge(OnIE0Opposite, 0.7 - 1e-13, kTiny)},
       0, 1, 0, 2, 1, -1, 1, 0},
      {"edge 0 shared end, order, opposite lower", {Corner(2), OnEdge(OnIE0Opposite, 0.7, kTiny),
                                                    OnEdge(OnIE0Opposite, 0.7 + 1e-13, kTiny)},
       0, 1, 0, 2, 0, -1, 1, 0},
      {"edge 0, all heights overlap", {OnEdge(OnIE0, 0.3, kTiny), OnEdge(OnIE0, 0.3 + 2e-13, kTiny),
                                       OnEdge(OnIE0, 0.3 + 1e-13, kTiny), OnEdge(OnIE0, 0.3 + 3e-13, kTiny)},
       0, 1, 2, 3, 1, -1, 1, 0},
      // One edge on edge 0, the other inner.
      {"edge 0 vs inner touching edge 0 above", {Corner(2), OnEdge(OnIE0, 0.4), OnEdge(OnIE0, 0.6),
                                                 Inside(0.3, 0.5)},
       0, 1, 2, 3, 1, 1, 0, 0},
      {"inner vs edge 0 below it", {Corner(2), OnEdge(OnIE0, 0.4), OnEdge(OnIE0, 0.6), Inside(0.3, 0.5)}, 2, 3, 0, 1,
       0, 0, 0, 0},
      {"edge 0 vs inner away from edge 0", {Corner(2), OnEdge(OnIE0, 0.4), Inside(0.2, 0.2), Inside(0.4, 0.5)}, 0, 1,
       2, 3, 0, 0, 0, 0},
      // The negation of the row above: no u in common, the filter says true, the exact object false.
      {"inner away from edge 0 vs edge 0", {Corner(2), OnEdge(OnIE0, 0.4), Inside(0.2, 0.2), Inside(0.4, 0.5)}, 2, 3,
       0, 1, 1, 0, 0, 0},
      // Sharing an end: the filter answers true when b is the edge on edge 0; the exact object's votes
      // (a1 under b, or b1 under a) answer the other way.
      {"edge 0 vs inner sharing an end", {Corner(2), OnEdge(OnIE0, 0.4), Inside(0.3, 0.5)}, 0, 1, 1, 2, 0, 1, 0, 0},
      {"inner vs edge 0 sharing an end", {Corner(2), OnEdge(OnIE0, 0.4), Inside(0.3, 0.5)}, 1, 2, 0, 1, 1, 0, 0, 0},
      // One edge given twice.
      {"same records swapped", {Inside(0.1, 0.1), Inside(0.5, 0.3)}, 0, 1, 1, 0, 0, -1, 0, 0},
      {"same vertices, other records", {Corner(2), Corner(0), Corner(2), Corner(0)}, 0, 1, 2, 3, 0, -1, 0, 0},
  };
  // clang-format on
  return rows;
}

TEST(Above, RulesAndWorkedExamples) {
  for (const AboveRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    AboveScene scene;
    std::vector<LV*> lv;
    for (const PointData& p : row.points) {
      lv.push_back(scene.Add(p));
    }
    DiagnosticsCapture capture;
    if (row.filterAnswer >= 0) {
      const uint32_t exactBefore = scene.ExactCalls();
      EXPECT_EQ(scene.Filter().IsAbove(lv[row.a1], lv[row.a2], lv[row.b1], lv[row.b2]), row.filterAnswer == 1);
      EXPECT_EQ(scene.ExactCalls() - exactBefore, static_cast<uint32_t>(row.filterFallbacks));
      EXPECT_TRUE(capture.Lines().empty());
    }
    if (row.exactAnswer >= 0) {
      capture.Clear();
      const uint32_t exactBefore = scene.ExactCalls();
      EXPECT_EQ(scene.Exact().IsAbove(lv[row.a1], lv[row.a2], lv[row.b1], lv[row.b2]), row.exactAnswer == 1);
      EXPECT_EQ(scene.ExactCalls() - exactBefore, 1u);
      ASSERT_EQ(capture.Lines().size(), static_cast<size_t>(row.exactMessages));
      if (row.exactMessages == 2) {
        EXPECT_EQ(capture.Lines()[0],
                  "ZYLR3DPredicates2FromRationalCoordinates::IsAbove : inconsistency in ordering, may be intersecting "
                  "edges    !!!");
        EXPECT_EQ(capture.Lines()[1],
                  "ZYLR3DPredicates2FromRationalCoordinates::IsAbove : should not happen (TT vetoves should have been "
                  "created) !!!");
      }
    }
    EXPECT_EQ(scene.Filter().ErrorFlag, 0u);
    EXPECT_EQ(scene.Exact().ErrorFlag, 0u);
  }
}

// Every constant answer of the position table, read without any coordinate: records without
// barycentric data stay without, and the exact object is never asked.
TEST(Above, TableAnswersReadNoCoordinates) {
  // Ends of a local edge whose common triangle edge is 0 (left side), 1 (bottom), 2 (top), 3 (none).
  const int32_t ends[4][2] = {{OnIE0, OnIV1}, {OnIV2, OnIE1Opposite}, {OnIE2, OnIV0}, {InIT, OnIE1}};
  // By eb (rows) and ea (columns): 1 true, 0 false, -1 an internal operation.
  const int expected[4][4] = {{-1, 1, 0, -1}, {0, 0, 0, 0}, {1, 1, 0, 1}, {-1, 1, 0, -1}};
  for (int eb = 0; eb < 4; ++eb) {
    for (int ea = 0; ea < 4; ++ea) {
      if (expected[eb][ea] < 0) {
        continue;
      }
      SCOPED_TRACE("ea " + std::to_string(ea) + " eb " + std::to_string(eb));
      AboveScene scene;
      LV* a1 = scene.Add(Bare(ends[ea][0]));
      LV* a2 = scene.Add(Bare(ends[ea][1]));
      LV* b1 = scene.Add(Bare(ends[eb][0]));
      LV* b2 = scene.Add(Bare(ends[eb][1]));
      EXPECT_EQ(scene.Filter().IsAbove(a1, a2, b1, b2), expected[eb][ea] == 1);
      EXPECT_EQ(scene.FilterCalls(), 1u);
      EXPECT_EQ(scene.ExactCalls(), 0u);
      for (LV* lv : {a1, a2, b1, b2}) {
        EXPECT_EQ(lv->BarycentricData, nullptr);
      }
    }
  }
}

TEST(Above, NullArgumentsAndNoExactObject) {
  AboveScene scene;
  LV* p = scene.Add(Inside(0.1, 0.1));
  LV* q = scene.Add(Inside(0.5, 0.1));
  LV* r = scene.Add(Inside(0.3, 0.3));
  LV* s = scene.Add(Inside(0.7, 0.2));
  LV* c2 = scene.Add(Corner(2));
  LV* e0 = scene.Add(OnEdge(OnIE0, 0.4));
  LV* e1 = scene.Add(OnEdge(OnIE0, 0.6));
  LV* c0 = scene.Add(Corner(0));
  LV* c1 = scene.Add(Corner(1));
  {
    DiagnosticsCapture capture;
    EXPECT_FALSE(scene.Filter().IsAbove(nullptr, q, r, s));
    EXPECT_FALSE(scene.Filter().IsAbove(p, q, r, nullptr));
    EXPECT_FALSE(scene.Exact().IsAbove(p, nullptr, r, s));
    EXPECT_EQ(scene.FilterCalls(), 2u);
    EXPECT_EQ(scene.ExactCalls(), 1u);
    EXPECT_TRUE(capture.Lines().empty());
  }
  // The internal operations write their message for a null operand.
  {
    DiagnosticsCapture capture;
    ZYLR3DPredicates2FromIntervalCoordinates& f = scene.Filter();
    EXPECT_FALSE(IsAboveOnEdge0(f, p, nullptr, r, s, 0, 0));
    EXPECT_FALSE(IsAboveOnEdgeVsInside(f, p, q, nullptr, s, 0, 3));
    EXPECT_FALSE(IsAbove3Points(f, p, q, nullptr));
    EXPECT_FALSE(IsAboveGeneralPosition(f, nullptr, q, r, s));
    const std::vector<std::string> expected = {
        "ZYLR3DPredicates2FromIntervalCoordinates::IsAboveOnEdge0 : null operand(s) !!!",
        "ZYLR3DPredicates2FromIntervalCoordinates::IsAboveOnEdgeVsInside : null operand(s) !!!",
        "ZYLR3DPredicates2FromIntervalCoordinates::IsAbove3Points : null operand(s) !!!",
        "ZYLR3DPredicates2FromIntervalCoordinates::IsAboveGeneralPosition : null operand(s) !!!"};
    EXPECT_EQ(capture.Lines(), expected);
    EXPECT_EQ(scene.FilterCalls(), 2u);
  }
  // A filter without exact object: the table's answers stand, every internal operation says false.
  ZYLIR3DPredicates2* alone = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  alone->SetRationalPredicates(nullptr);
  EXPECT_TRUE(alone->IsAbove(c2, c0, r, s));     // a on the bottom edge
  EXPECT_FALSE(alone->IsAbove(p, q, r, s));      // general position, heights would say true
  EXPECT_FALSE(alone->IsAbove(c2, e0, e1, r));   // edge 0 against inner, would say true
  EXPECT_FALSE(alone->IsAbove(c2, e0, e1, c1));  // both on edge 0
  EXPECT_FALSE(alone->IsAbove(p, r, r, s));      // sharing r
  EXPECT_EQ(alone->GetIntervalCallCount(), 5u);
  delete alone;
}

// b1 lies on a's line but for 2^-70: within the intervals' widths, so the exact object answers.
TEST(Above, UndecidedIntervalsGoToTheExactObject) {
  const double eps = std::ldexp(1.0, -70);
  const double w = std::ldexp(1.0, -50);
  for (const double sign : {1.0, -1.0}) {
    AboveScene scene;
    LV* a1 = scene.Add(Inside(0.125, 0.125));
    LV* a2 = scene.Add(Inside(0.375, 0.25));
    const ZYLCldFloatFieldExtension shift = ZYLCldFloatFieldExtension(sign * eps);
    LV* b1 = scene.AddExact(InIT, 0.25, ZYLCldFloatFieldExtension(0.1875) + shift, ZYLCldInterval(0.25),
                            ZYLCldInterval::FromBounds(0.1875 - w, 0.1875 + w));
    LV* b2 = scene.AddExact(InIT, 0.5, ZYLCldFloatFieldExtension(0.3125) + shift, ZYLCldInterval(0.5),
                            ZYLCldInterval::FromBounds(0.3125 - w, 0.3125 + w));
    EXPECT_EQ(scene.Filter().IsAbove(a1, a2, b1, b2), sign > 0);
    EXPECT_EQ(scene.ExactCalls(), 1u);
    EXPECT_EQ(scene.Exact().IsAbove(a1, a2, b1, b2), sign > 0);
  }
}

// Values a caller may leave in a block: a NaN or an infinite barycentric value. The filter's
// intervals then decide nothing and the exact object, whose undefined numbers compare equal to
// everything, finds no height difference and no vote: false, with nothing written and no flag set.
TEST(Above, NonFiniteValuesAnswerFalse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double bad : {nan, inf, -inf}) {
    AboveScene scene;
    DiagnosticsCapture capture;
    LV* a1 = scene.Add(Inside(bad, 0.1));
    LV* a2 = scene.Add(Inside(0.5, bad));
    LV* b1 = scene.Add(Inside(bad, bad));
    LV* b2 = scene.Add(Inside(0.7, 0.2));
    EXPECT_FALSE(scene.Filter().IsAbove(a1, a2, b1, b2));
    EXPECT_EQ(scene.ExactCalls(), 1u);
    EXPECT_FALSE(scene.Exact().IsAbove(a1, a2, b1, b2));
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(scene.Filter().ErrorFlag, 0u);
    EXPECT_EQ(scene.Exact().ErrorFlag, 0u);
  }
}

// ---- Differential ----

struct Generated {
  PointData point;
  ExactPoint exact;
};

class PointGenerator {
 public:
  explicit PointGenerator(uint32_t seed) : rng_(seed) {}

  double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A point on the triangle's boundary or inside; `previous` offers u and v values to repeat exactly.
  Generated Any(const std::vector<Generated>& previous) {
    const int kind = Pick(10);
    if (kind == 0) {
      return Make(Corner(Pick(3)));
    }
    if (kind <= 3) {
      const int32_t positions[6] = {OnIE0, OnIE1, OnIE2, OnIE0Opposite, OnIE1Opposite, OnIE2Opposite};
      return Make(OnEdge(positions[Pick(6)], Unit()));
    }
    for (;;) {
      double u = Unit();
      double v = Unit();
      // Exactly repeated coordinates: the same u or the same height as an earlier inner point.
      if (!previous.empty() && Pick(4) == 0) {
        const Generated& g = previous[Pick(static_cast<int>(previous.size()))];
        if (g.point.position == InIT) {
          if (Pick(2) == 0) {
            u = g.point.t;
          } else {
            v = g.point.s;
          }
        }
      }
      if (u + v < 1.0) {
        return Make(Inside(u, v));
      }
    }
  }

  // An inner point rounded from a point of the line through p and q, then moved by a few ulps in v.
  std::optional<Generated> NearLine(const ExactPoint& p, const ExactPoint& q) {
    if (cmp(p.u, q.u) == 0) {
      return std::nullopt;
    }
    const mpq_class u = p.u + (q.u - p.u) * Unit();
    const double du = u.get_d();
    double dv = HeightAt(p, q, mpq_class(du)).get_d();
    for (int k = Pick(7) - 3; k != 0; k += k > 0 ? -1 : 1) {
      dv = std::nextafter(dv, k > 0 ? 2.0 : -2.0);
    }
    if (!(du > 0.0 && dv > 0.0 && du + dv < 1.0)) {
      return std::nullopt;
    }
    return Make(Inside(du, dv));
  }

  static Generated Make(const PointData& point) {
    return {point, LocalOf(point.position, mpq_class(point.t), mpq_class(point.s))};
  }

 private:
  std::mt19937 rng_;
};

std::string Describe(const Generated& g) {
  return "{" + std::to_string(g.point.position) + ", " + Hex(g.point.t) + ", " + Hex(g.point.s) + "}";
}

// Filter, exact object and the test's own exact answer agree on every eligible pair. Some pairs get
// widened intervals, so that the filter's undecided paths are taken as well; some run in another
// rounding mode, which must not change the answer nor leak out.
TEST(Above, DifferentialOnNonCrossingPairs) {
  PointGenerator gen(static_cast<uint32_t>(TestSeed("Above.DifferentialOnNonCrossingPairs")));
  const int kWanted = 6000;
  int checked = 0;
  int nearDegenerate = 0;
  int widened = 0;
  uint64_t fallbacks = 0;
  const int modes[4] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  for (int attempt = 0; checked < kWanted && attempt < 50 * kWanted; ++attempt) {
    std::vector<Generated> g;
    g.push_back(gen.Any(g));
    g.push_back(gen.Any(g));
    const bool near = gen.Pick(3) == 0;
    if (near) {
      std::optional<Generated> b1 = gen.NearLine(g[0].exact, g[1].exact);
      if (!b1) {
        continue;
      }
      g.push_back(*b1);
    } else {
      g.push_back(gen.Any(g));
    }
    g.push_back(gen.Any(g));
    const std::optional<bool> expected = ExpectedAbove(g[0].exact, g[1].exact, g[2].exact, g[3].exact);
    if (!expected) {
      continue;
    }
    const bool wide = gen.Pick(4) == 0;
    AboveScene scene;
    LV* lv[4];
    for (int i = 0; i < 4; ++i) {
      PointData point = g[i].point;
      if (wide) {
        point.halfWidth = std::ldexp(1.0, -(10 + gen.Pick(40)));
      }
      lv[i] = scene.Add(point);
    }
    const int mode = modes[gen.Pick(4)];
    std::fesetround(mode);
    const bool filterAnswer = scene.Filter().IsAbove(lv[0], lv[1], lv[2], lv[3]);
    const bool exactAnswer = scene.Exact().IsAbove(lv[0], lv[1], lv[2], lv[3]);
    const int modeAfter = std::fegetround();
    std::fesetround(FE_TONEAREST);
    ASSERT_EQ(modeAfter, mode);
    fallbacks += scene.ExactCalls() - 1;
    const std::string inputs =
        Describe(g[0]) + " " + Describe(g[1]) + " " + Describe(g[2]) + " " + Describe(g[3]) + (wide ? " widened" : "");
    ASSERT_EQ(exactAnswer, *expected) << inputs;
    ASSERT_EQ(filterAnswer, *expected) << inputs;
    ++checked;
    nearDegenerate += near ? 1 : 0;
    widened += wide ? 1 : 0;
  }
  std::printf("Above differential: %d pairs (%d near-degenerate, %d widened), %llu exact fallbacks\n", checked,
              nearDegenerate, widened, static_cast<unsigned long long>(fallbacks));
  EXPECT_EQ(checked, kWanted);
}

}  // namespace
