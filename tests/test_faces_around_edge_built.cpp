// Faces around a built edge (operation 18) and the sense of rotation about it (operation 17), in both
// implementations: null and unavailable vertices, the filter's memory of the last built edge, fans of
// faces sorted around an edge between VV and EV vertices, and rotation signs against an exact mixed
// product. EV vertices get their t directly in their blocks, as the barycentric computation leaves it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "support/faces_reference.h"
#include "support/lv_fixture.h"
#include "vertex/barycentric_block.h"

namespace {

const char* const kNullOperands18 =
    "ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeBuiltEdge : null operand(s) !!!";
const char* const kNoCoords18 =
    "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge :error in GetRational3DCoords !!!";
const char* const kNulLengthEdge18 =
    "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeBuiltEdge : nul length edge!!!";
const char* const kNullOperands17 =
    "ZYLR3DPredicates2FromIntervalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge : null operand(s) !!!";
const char* const kNoCoords17 =
    "ZYLR3DPredicates2FromRationalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge :error in "
    "GetRational3DCoords !!!";
const char* const kUnknownDirection =
    "ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeCore : unknown direction !!!";
const char* const kNullVx = "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vx !!!";
const char* const kNullVy = "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vy !!!";
const char* const kDegenerate =
    "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be "
    "compared !!!";

using Lines = std::vector<std::string>;

// Triangles around the x axis: normals (0, 0, 1) and (0, -1, 0), and a zero normal.
constexpr Triangle kNormalUpZ = {{0, 0, 0, 1, 0, 0, 0, 1, 0}};
constexpr Triangle kNormalDownY = {{0, 0, 0, 1, 0, 0, 0, 0, 1}};
constexpr Triangle kCollinear = {{0, 0, 0, 1, 1, 1, 2, 2, 2}};

// Writes t (and s = 0) into the record's block and exact pair, as the barycentric computation would.
// A NaN t leaves the intervals at the not-computed marker.
void SetEdgeValue(LVWorld& w, LV* lv, double t) {
  ZYLR3DBarycentricBlock* block = GetOrCreateBarycentricBlock(*w.filter, lv);
  ASSERT_NE(block, nullptr);
  if (!std::isnan(t)) {
    block->FirstInterval = ZYLCldInterval(t);
    block->SecondInterval = ZYLCldInterval(0.0);
  }
  ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*w.filterExact, lv);
  ASSERT_NE(pair, nullptr);
  pair[0] = std::isnan(t) ? 0.5 : t;
  pair[1] = 0.0;
}

// The ends used by the rows: points 1 = (0, 0, 0), 2 = (1, 0, 0), 3 = (1, 2, 3), 4 = (-1, 2, 3), edge
// 10 from 3 to 4.
enum class End { Null, Origin, OtherOrigin, UnitX, BadType, EVNotComputed, EVOffGrid, NaNPoint };

// t close to 1/3: 3 t needs two bits more than a double holds.
constexpr double kThird = 0x1.5555555555555p-2;

LV* MakeEnd(LVWorld& w, End end) {
  switch (end) {
    case End::Null:
      return nullptr;
    case End::Origin:
    case End::OtherOrigin:
      return w.MakeVV(1, 2).first;
    case End::UnitX:
      return w.MakeVV(2, 1).first;
    case End::BadType:
      return w.Make(12, 1);
    case End::NaNPoint:
      return w.MakeVV(7, 1).first;
    case End::EVNotComputed: {
      // t = 1/2 on the edge from (1, 2, 3) to (-1, 2, 3): the point (0, 2, 3); the filter's block holds
      // the marker, so only the exact object knows the point.
      LV* ev = w.MakeVE(1, 10).second;
      SetEdgeValue(w, ev, NAN);
      return ev;
    }
    case End::EVOffGrid: {
      // t = kThird on the edge from (3, 1, 0) to (0, 1, 0): the point (3 t, 1, 0), not a double.
      LV* ev = w.MakeVE(5, 11).second;
      SetEdgeValue(w, ev, kThird);
      return ev;
    }
  }
  return nullptr;
}

void AddRowGeometry(LVWorld& w) {
  w.AddPoint(1, 0, 0, 0);
  w.AddPoint(2, 1, 0, 0);
  w.AddPoint(3, 1, 2, 3);
  w.AddPoint(4, -1, 2, 3);
  w.AddEdge(10, 3, 4);
  w.AddPoint(5, 3, 1, 0);
  w.AddPoint(6, 0, 1, 0);
  w.AddEdge(11, 5, 6);
  w.AddPoint(7, NAN, 0, 0);
}

struct BuiltEdgeRow {
  const char* name;
  End first;
  End second;
  Triangle t1;
  Triangle t2;
  int32_t s1;
  int32_t s2;
  uint32_t direction;
  // Filter.
  int32_t result;
  uint32_t directionOut;
  uint32_t filterCalls;
  uint32_t exactCalls;
  Lines messages;
  // Stand-alone exact object with the caller's direction.
  int32_t exactResult;
  uint32_t exactDirectionOut;
  Lines exactMessages;
  uint32_t exactErrorFlag;
};

// For D = (1, 0, 0) the filter takes axis 3 (|W2|^2 and |W3|^2 tie exactly, see the initial-edge rows):
// W = (0, -1, 0), V = (0, 0, -1), normal (0, 0, 1) at angle 3 pi / 2 and (0, -1, 0) at 0. The exact
// object called directly takes axis 2: W = (0, 0, 1), V = (0, -1, 0), (0, 0, 1) at 0 and (0, -1, 0) at
// pi / 2. For D = (-1, 0, 0) the filter's W = (0, 1, 0), V = (0, 0, -1): (0, 0, 1) at 3 pi / 2, (0, -1, 0)
// at pi; the exact object's W = (0, 0, -1), V = (0, -1, 0): (0, 0, 1) at pi, (0, -1, 0) at pi / 2.
// clang-format off
const BuiltEdgeRow kBuiltEdgeRows[] = {
    {"null first", End::Null, End::UnitX, kNormalUpZ, kNormalDownY, 1, 1, 0,
     666, 0, 0, 0, {kNullOperands18}, 666, 0, {}, 0},
    {"null second", End::Origin, End::Null, kNormalUpZ, kNormalDownY, 1, 1, 0,
     666, 0, 0, 0, {kNullOperands18}, 666, 0, {}, 0},
    {"x edge", End::Origin, End::UnitX, kNormalUpZ, kNormalDownY, 1, 1, 0,
     1, 3, 1, 1, {}, -1, 2, {}, 0},
    {"x edge reversed", End::UnitX, End::Origin, kNormalUpZ, kNormalDownY, 1, 1, 0,
     1, 3, 1, 1, {}, 1, 2, {}, 0},
    {"caller's axis 3", End::Origin, End::UnitX, kNormalUpZ, kNormalDownY, 1, 1, 3,
     1, 3, 1, 1, {}, 1, 3, {}, 0},
    {"same position", End::Origin, End::OtherOrigin, kNormalUpZ, kNormalDownY, 1, 1, 0,
     666, 3, 1, 1, {kNullVx}, 666, 3, {kNullVx}, 1},
    {"first vertex unavailable", End::BadType, End::UnitX, kNormalUpZ, kNormalDownY, 1, 1, 0,
     10, 0, 1, 1, {kNoCoords18}, 10, 0, {kNoCoords18}, 0},
    {"second vertex unavailable", End::Origin, End::BadType, kNormalUpZ, kNormalDownY, 1, 1, 0,
     11, 0, 1, 1, {kNoCoords18}, 11, 0, {kNoCoords18}, 0},
    {"zero normal", End::Origin, End::UnitX, kCollinear, kNormalDownY, 1, 1, 0,
     0, 3, 1, 1, {kDegenerate, kNulLengthEdge18}, 0, 2, {kDegenerate, kNulLengthEdge18}, 1},
    // A non-finite point is not available exactly.
    {"NaN end", End::Origin, End::NaNPoint, kNormalUpZ, kNormalDownY, 1, 1, 0,
     11, 0, 1, 1, {kNoCoords18}, 11, 0, {kNoCoords18}, 1},
    {"invalid direction", End::Origin, End::UnitX, kNormalUpZ, kNormalDownY, 1, 1, 7,
     666, 7, 1, 1, {kUnknownDirection, kNullVy}, 666, 7, {kNullVy}, 1},
    // Only the exact object knows the point (0, 2, 3): from (1, 0, 0), D = (-1, 2, 3), exact axis 1, W = (0, 3, -2),
    // V = D x W = (-13, -2, -3). Normal (0, 0, 1): (-2, -3), third quadrant; (0, -1, 0): (-3, 2), second.
    {"end known only exactly", End::UnitX, End::EVNotComputed, kNormalUpZ, kNormalDownY, 1, 1, 0,
     1, 1, 1, 1, {}, 1, 1, {}, 0},
};
// clang-format on

TEST(FacesAroundBuiltEdge, Rows) {
  for (const BuiltEdgeRow& row : kBuiltEdgeRows) {
    SCOPED_TRACE(row.name);
    {
      LVWorld w;
      AddRowGeometry(w);
      LV* first = MakeEnd(w, row.first);
      LV* second = MakeEnd(w, row.second);
      w.diagnostics.Clear();
      uint32_t direction = row.direction;
      EXPECT_EQ(w.filter->CompareFaceAroundEdgeBuiltEdge(first, second, row.t1.q, row.t2.q, row.s1, row.s2, &direction),
                row.result);
      EXPECT_EQ(direction, row.directionOut);
      EXPECT_EQ(w.filter->GetIntervalCallCount(), row.filterCalls);
      EXPECT_EQ(w.filter->GetRationalCallCount(), row.exactCalls);
      EXPECT_EQ(w.diagnostics.Lines(), row.messages);
      EXPECT_EQ(w.filter->GetErrorFlag(), 0u);
    }
    {
      LVWorld w;
      AddRowGeometry(w);
      LV* first = MakeEnd(w, row.first);
      LV* second = MakeEnd(w, row.second);
      w.diagnostics.Clear();
      uint32_t direction = row.direction;
      EXPECT_EQ(w.exact->CompareFaceAroundEdgeBuiltEdge(first, second, row.t1.q, row.t2.q, row.s1, row.s2, &direction),
                row.exactResult);
      EXPECT_EQ(direction, row.exactDirectionOut);
      EXPECT_EQ(w.exact->GetRationalCallCount(), 1u);
      EXPECT_EQ(w.diagnostics.Lines(), row.exactMessages);
      EXPECT_EQ(w.exact->GetErrorFlag(), row.exactErrorFlag);
    }
  }
}

// The memory of the last built edge, keyed by the ordered pair of records: one sequence of calls, each
// row with the caller's direction and the direction the call ends with.
TEST(FacesAroundBuiltEdge, LastBuiltEdgeMemory) {
  LVWorld w;
  AddRowGeometry(w);
  LV* origin = w.MakeVV(1, 2).first;
  LV* unitX = w.MakeVV(2, 1).first;
  LV* bad = w.Make(12, 1);
  LV* far = w.MakeVV(3, 1).first;
  struct Step {
    const char* name;
    LV* first;
    LV* second;
    uint32_t direction;
    int32_t result;
    uint32_t directionOut;
  } steps[] = {
      {"new edge: the filter chooses", origin, unitX, 0, 1, 3},
      {"same edge: remembered axis", origin, unitX, 0, 1, 3},
      {"same edge: the caller's axis is ignored", origin, unitX, 1, 1, 3},
      // D = (1, 2, 3): axis 1 has the longest D x e_k. W = (0, 3, -2), V = (-13, 2, 3): (0, 0, 1) in
      // the second quadrant, (0, -1, 0) in the third.
      {"same start, other end: a new edge", origin, far, 0, -1, 1},
      {"swapped records: a new edge, caller's axis", unitX, origin, 3, 1, 3},
      {"that edge again", unitX, origin, 0, 1, 3},
      {"unavailable end: memory untouched", origin, bad, 0, 11, 0},
      {"so the last edge is still remembered", unitX, origin, 1, 1, 3},
      {"the first edge again: chosen anew", origin, unitX, 3, 1, 3},
      {"and remembered", origin, unitX, 1, 1, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    uint32_t direction = step.direction;
    EXPECT_EQ(w.filter->CompareFaceAroundEdgeBuiltEdge(step.first, step.second, kNormalUpZ.q, kNormalDownY.q, 1, 1,
                                                       &direction),
              step.result);
    EXPECT_EQ(direction, step.directionOut);
  }
}

// Without exact object the filter answers 0 for two given vertices, without counting; null vertices
// still get the message and 666.
TEST(FacesAroundBuiltEdge, NoExactObject) {
  LVWorld w;
  AddRowGeometry(w);
  LV* origin = w.MakeVV(1, 2).first;
  LV* unitX = w.MakeVV(2, 1).first;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  filter.SetRationalPredicates(nullptr);
  w.diagnostics.Clear();
  uint32_t direction = 0;
  EXPECT_EQ(filter.CompareFaceAroundEdgeBuiltEdge(origin, unitX, kNormalUpZ.q, kNormalDownY.q, 1, 1, &direction), 0);
  EXPECT_EQ(filter.SignOfRotationOfFaceAroundEdgeBuiltEdge(origin, unitX, kNormalUpZ.q, kNormalDownY.q), 0);
  EXPECT_EQ(filter.CompareFaceAroundEdgeBuiltEdge(nullptr, unitX, kNormalUpZ.q, kNormalDownY.q, 1, 1, &direction), 666);
  EXPECT_EQ(filter.SignOfRotationOfFaceAroundEdgeBuiltEdge(origin, nullptr, kNormalUpZ.q, kNormalDownY.q), 666);
  EXPECT_EQ(direction, 0u);
  EXPECT_EQ(filter.GetIntervalCallCount(), 0u);
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kNullOperands18, kNullOperands17}));
}

// Null triangles or a null direction count as null operands: the filter writes its message and
// answers 666 without counting, the exact object answers 666 silently and counts the call.
TEST(FacesAroundBuiltEdge, NullTrianglesAndDirection) {
  LVWorld w;
  AddRowGeometry(w);
  LV* origin = w.MakeVV(1, 2).first;
  LV* unitX = w.MakeVV(2, 1).first;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  ZYLR3DPredicates2FromRationalCoordinates exact;
  w.diagnostics.Clear();
  uint32_t direction = 0;
  const double* t1 = kNormalUpZ.q;
  const double* t2 = kNormalDownY.q;
  EXPECT_EQ(filter.CompareFaceAroundEdgeBuiltEdge(origin, unitX, nullptr, t2, 1, 1, &direction), 666);
  EXPECT_EQ(filter.CompareFaceAroundEdgeBuiltEdge(origin, unitX, t1, nullptr, 1, 1, &direction), 666);
  EXPECT_EQ(filter.CompareFaceAroundEdgeBuiltEdge(origin, unitX, t1, t2, 1, 1, nullptr), 666);
  EXPECT_EQ(filter.SignOfRotationOfFaceAroundEdgeBuiltEdge(origin, unitX, nullptr, t2), 666);
  EXPECT_EQ(filter.SignOfRotationOfFaceAroundEdgeBuiltEdge(origin, unitX, t1, nullptr), 666);
  EXPECT_EQ(filter.GetIntervalCallCount(), 0u);
  EXPECT_EQ(filter.GetRationalCallCount(), 0u);
  EXPECT_EQ(filter.LastBuiltEdgeStart, nullptr);
  EXPECT_EQ(w.diagnostics.Lines(),
            (Lines{kNullOperands18, kNullOperands18, kNullOperands18, kNullOperands17, kNullOperands17}));
  w.diagnostics.Clear();
  EXPECT_EQ(exact.CompareFaceAroundEdgeBuiltEdge(origin, unitX, nullptr, t2, 1, 1, &direction), 666);
  EXPECT_EQ(exact.CompareFaceAroundEdgeBuiltEdge(origin, unitX, t1, t2, 1, 1, nullptr), 666);
  EXPECT_EQ(exact.SignOfRotationOfFaceAroundEdgeBuiltEdge(origin, unitX, t1, nullptr), 666);
  EXPECT_EQ(exact.GetRationalCallCount(), 3u);
  EXPECT_EQ(w.diagnostics.Lines(), Lines{});
  EXPECT_EQ(direction, 0u);
}

// An EV end whose block cannot be allocated: neither implementation has its point, both answer 11 (10
// for the first end) with the exact object's message, and the filter's memory is left alone.
TEST(FacesAroundBuiltEdge, AllocatorFailure) {
  LVWorld w;
  AddRowGeometry(w);
  LV* origin = w.MakeVV(1, 2).first;
  LV* ev = w.MakeVE(2, 10).second;
  w.arena.FailFromNow();
  w.diagnostics.Clear();
  uint32_t direction = 0;
  EXPECT_EQ(w.filter->CompareFaceAroundEdgeBuiltEdge(origin, ev, kNormalUpZ.q, kNormalDownY.q, 1, 1, &direction), 11);
  EXPECT_EQ(w.filter->CompareFaceAroundEdgeBuiltEdge(ev, origin, kNormalUpZ.q, kNormalDownY.q, 1, 1, &direction), 10);
  EXPECT_EQ(w.filter->SignOfRotationOfFaceAroundEdgeBuiltEdge(origin, ev, kNormalUpZ.q, kNormalDownY.q), 11);
  EXPECT_EQ(w.exact->SignOfRotationOfFaceAroundEdgeBuiltEdge(ev, origin, kNormalUpZ.q, kNormalDownY.q), 10);
  EXPECT_EQ(direction, 0u);
  EXPECT_EQ(w.filter->LastBuiltEdgeStart, nullptr);
  EXPECT_EQ(w.filter->LastBuiltEdgeEnd, nullptr);
  EXPECT_EQ(ev->BarycentricData, nullptr);
  EXPECT_EQ(w.diagnostics.Lines(), (Lines{kNoCoords18, kNoCoords18, kNoCoords17, kNoCoords17}));
}

// An end of a random built edge: a VV vertex at a random point, an EV vertex at t = k / 16 on a random
// edge (t written into its block), or an EV vertex computed by operation 11 from a vertex on the edge.
// `point` receives its exact position.
LV* MakeRandomEnd(LVWorld& w, std::mt19937_64& rng, bool integerCoordinates, uint64_t& nextId, Q3& point) {
  auto addPoint = [&]() {
    const uint64_t id = nextId++;
    w.AddPoint(id, FanCoordinate(rng, integerCoordinates), FanCoordinate(rng, integerCoordinates),
               FanCoordinate(rng, integerCoordinates));
    return id;
  };
  const uint64_t kind = rng() % 3;
  if (kind == 2 && integerCoordinates) {
    // An EV vertex computed by operation 11: the other mesh's vertex lies on the edge, at k / 8 of it
    // (exact for small integers), so the vertex is that point.
    const uint64_t a = addPoint();
    uint64_t b = addPoint();
    while (w.Point(b) == w.Point(a)) {
      b = addPoint();
    }
    const std::array<double, 3> qa = w.Point(a);
    const std::array<double, 3> qb = w.Point(b);
    const double f = static_cast<double>(rng() % 9) / 8.0;
    const uint64_t v = nextId++;
    w.AddPoint(v, qa[0] + f * (qb[0] - qa[0]), qa[1] + f * (qb[1] - qa[1]), qa[2] + f * (qb[2] - qa[2]));
    const uint64_t edge = nextId++;
    w.AddEdge(edge, a, b);
    point = QPoint(w.Point(v).data());
    return w.MakeVE(v, edge).second;
  }
  if (kind == 0) {
    const uint64_t p = addPoint();
    const std::array<double, 3> c = w.Point(p);
    point = QPoint(c.data());
    return w.MakeVV(p, p).first;
  }
  const uint64_t a = addPoint();
  const uint64_t b = addPoint();
  const uint64_t edge = nextId++;
  w.AddEdge(edge, a, b);
  const double t = static_cast<double>(rng() % 17) / 16.0;
  LV* ev = w.MakeVE(a, edge).second;
  SetEdgeValue(w, ev, t);
  const mpq_class tq(t);
  const Q3 qa = QPoint(w.Point(a).data());
  const Q3 qb = QPoint(w.Point(b).data());
  point = {tq * qa.x + (1 - tq) * qb.x, tq * qa.y + (1 - tq) * qb.y, tq * qa.z + (1 - tq) * qb.z};
  return ev;
}

std::array<double, 3> Rounded(const Q3& p) { return {p.x.get_d(), p.y.get_d(), p.z.get_d()}; }

// Fans of faces around built edges, compared pairwise by the filter (frame from its memory) and by the
// exact object given that frame, against the exact angles; an insertion sort with the filter as
// comparator gives non-decreasing exact angles.
TEST(FacesAroundBuiltEdge, FanDifferential) {
  const uint64_t seed = TestSeed("FacesAroundBuiltEdge.FanDifferential");
  std::mt19937_64 rng(seed);
  int decidedByFilter = 0;
  int comparisons = 0;
  for (int round = 0; round < 100; ++round) {
    const bool integerCoordinates = round % 2 == 1;
    LVWorld w;
    uint64_t nextId = 1;
    Q3 p1;
    Q3 p2;
    LV* first = MakeRandomEnd(w, rng, integerCoordinates, nextId, p1);
    LV* second = MakeRandomEnd(w, rng, integerCoordinates, nextId, p2);
    const Q3 d = QSub(p2, p1);
    if (QIsZero(d)) {
      continue;
    }
    const std::array<double, 3> s = Rounded(p1);
    const std::array<double, 3> e = Rounded(p2);
    const Fan fan = MakeFan(rng, s.data(), e.data(), d, integerCoordinates, 6);
    const size_t n = fan.faces.size();
    const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round) + "\n";
    auto compare = [&](size_t i, size_t j, uint32_t* direction) {
      return w.filter->CompareFaceAroundEdgeBuiltEdge(first, second, fan.faces[i].q, fan.faces[j].q, fan.factors[i],
                                                      fan.factors[j], direction);
    };
    uint32_t axis = 0;
    compare(0, 1, &axis);
    ASSERT_GE(axis, 1u) << where;
    ASSERT_LE(axis, 3u) << where;
    auto expected = [&](size_t i, size_t j) {
      return QFaceOrder(d, axis, fan.normals[i], fan.factors[i], fan.normals[j], fan.factors[j]);
    };
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        const uint32_t exactCallsBefore = w.filter->GetRationalCallCount();
        uint32_t direction = 0;
        const int mode = kRoundingModes[rng() % 4];
        const int32_t got = InRoundingMode(mode, [&]() { return compare(i, j, &direction); });
        uint32_t exactDirection = axis;
        const int32_t gotExact = InRoundingMode(mode, [&]() {
          return w.exact->CompareFaceAroundEdgeBuiltEdge(first, second, fan.faces[i].q, fan.faces[j].q, fan.factors[i],
                                                         fan.factors[j], &exactDirection);
        });
        ASSERT_EQ(got, expected(i, j)) << where << "mode " << mode << "\n" << DescribeFaces(fan, i, j);
        ASSERT_EQ(gotExact, expected(i, j)) << where << DescribeFaces(fan, i, j);
        ASSERT_EQ(direction, axis);
        ASSERT_EQ(exactDirection, axis);
        ++comparisons;
        decidedByFilter += w.filter->GetRationalCallCount() == exactCallsBefore ? 1 : 0;
      }
    }
    const std::vector<size_t> order = InsertionSort(n, [&](size_t i, size_t j) {
      uint32_t direction = 0;
      return compare(i, j, &direction) == -1;
    });
    for (size_t k = 1; k < n; ++k) {
      EXPECT_LE(expected(order[k - 1], order[k]), 0) << where << DescribeFaces(fan, order[k - 1], order[k]);
    }
    EXPECT_EQ(w.filter->GetErrorFlag(), 0u);
    EXPECT_EQ(w.filterExact->GetErrorFlag(), 0u);
    EXPECT_EQ(w.exact->GetErrorFlag(), 0u);
  }
  std::printf("%d of %d comparisons decided by the filter\n", decidedByFilter, comparisons);
  EXPECT_GT(decidedByFilter, 0);
}

struct RotationRow {
  const char* name;
  End first;
  End second;
  Triangle t1;
  Triangle t2;
  int32_t result;       // both implementations
  uint32_t exactCalls;  // of the filter
  Lines messages;       // of the filter's call, then of the exact object's
};

// m = (N1 x N2) . D with N1 = (0, 0, 1), N2 = (0, -1, 0): N1 x N2 = (1, 0, 0).
// clang-format off
const RotationRow kRotationRows[] = {
    {"counter-clockwise", End::Origin, End::UnitX, kNormalUpZ, kNormalDownY, 1, 0, {}},
    {"triangles swapped", End::Origin, End::UnitX, kNormalDownY, kNormalUpZ, -1, 0, {}},
    {"vertices swapped", End::UnitX, End::Origin, kNormalUpZ, kNormalDownY, -1, 0, {}},
    {"same plane", End::Origin, End::UnitX, kNormalUpZ, kNormalUpZ, 0, 1, {}},
    {"same position", End::Origin, End::OtherOrigin, kNormalUpZ, kNormalDownY, 0, 1, {}},
    {"zero normal", End::Origin, End::UnitX, kCollinear, kNormalDownY, 0, 1, {}},
    {"null first", End::Null, End::UnitX, kNormalUpZ, kNormalDownY, 666, 0, {kNullOperands17}},
    {"first vertex unavailable", End::BadType, End::UnitX, kNormalUpZ, kNormalDownY, 10, 1, {kNoCoords17}},
    {"second vertex unavailable", End::Origin, End::BadType, kNormalUpZ, kNormalDownY, 11, 1, {kNoCoords17}},
    // D = (0, 2, 3): m = 0 exactly, known to the exact object only.
    {"end known only exactly", End::Origin, End::EVNotComputed, kNormalUpZ, kNormalDownY, 0, 1, {}},
    // D = (3 t, 1, 0), N2 = (3 t, 1, -3): N1 x N2 = (-1, 3 t, 0) is orthogonal to D exactly, but not to
    // D rounded to doubles.
    {"NaN end", End::Origin, End::NaNPoint, kNormalUpZ, kNormalDownY, 11, 1, {kNoCoords17}},
    {"end off the double grid", End::Origin, End::EVOffGrid, kNormalUpZ, {{0, 0, 0, 0, 3, 1, 1, 0, kThird}}, 0, 1,
     {}},
};
// clang-format on

TEST(SignOfRotationAroundBuiltEdge, Rows) {
  for (const RotationRow& row : kRotationRows) {
    SCOPED_TRACE(row.name);
    LVWorld w;
    AddRowGeometry(w);
    LV* first = MakeEnd(w, row.first);
    LV* second = MakeEnd(w, row.second);
    w.diagnostics.Clear();
    EXPECT_EQ(w.filter->SignOfRotationOfFaceAroundEdgeBuiltEdge(first, second, row.t1.q, row.t2.q), row.result);
    EXPECT_EQ(w.filter->GetIntervalCallCount(), row.first == End::Null ? 0u : 1u);
    EXPECT_EQ(w.filter->GetRationalCallCount(), row.exactCalls);
    EXPECT_EQ(w.diagnostics.Lines(), row.messages);
    w.diagnostics.Clear();
    const int32_t exactResult = w.exact->SignOfRotationOfFaceAroundEdgeBuiltEdge(first, second, row.t1.q, row.t2.q);
    EXPECT_EQ(exactResult, row.result);
    EXPECT_EQ(w.exact->GetRationalCallCount(), 1u);
    EXPECT_EQ(w.diagnostics.Lines(), row.first == End::Null ? Lines{} : row.messages);
    EXPECT_EQ(w.filter->GetErrorFlag(), 0u);
  }
}

// Random, coplanar and nudged face pairs about random built edges: both implementations give the sign
// of the exact mixed product.
TEST(SignOfRotationAroundBuiltEdge, Differential) {
  const uint64_t seed = TestSeed("SignOfRotationAroundBuiltEdge.Differential");
  std::mt19937_64 rng(seed);
  int zeros = 0;
  for (int round = 0; round < 200; ++round) {
    const bool integerCoordinates = round % 2 == 1;
    LVWorld w;
    uint64_t nextId = 1;
    Q3 p1;
    Q3 p2;
    LV* first = MakeRandomEnd(w, rng, integerCoordinates, nextId, p1);
    LV* second = MakeRandomEnd(w, rng, integerCoordinates, nextId, p2);
    const Q3 d = QSub(p2, p1);
    const std::array<double, 3> s = Rounded(p1);
    const std::array<double, 3> e = Rounded(p2);
    const Q3 dForFan = QIsZero(d) ? Q3{1, 0, 0} : d;
    const Fan fan = MakeFan(rng, s.data(), e.data(), dForFan, integerCoordinates, 4);
    for (size_t i = 0; i < fan.faces.size(); ++i) {
      for (size_t j = 0; j < fan.faces.size(); ++j) {
        const int expected = sgn(QDot(QCross(fan.normals[i], fan.normals[j]), d));
        zeros += expected == 0 ? 1 : 0;
        const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round) + "\n";
        const int mode = kRoundingModes[rng() % 4];
        ASSERT_EQ(InRoundingMode(mode,
                                 [&]() {
                                   return w.filter->SignOfRotationOfFaceAroundEdgeBuiltEdge(
                                       first, second, fan.faces[i].q, fan.faces[j].q);
                                 }),
                  expected)
            << where << "mode " << mode << "\n"
            << DescribeFaces(fan, i, j);
        ASSERT_EQ(InRoundingMode(mode,
                                 [&]() {
                                   return w.exact->SignOfRotationOfFaceAroundEdgeBuiltEdge(
                                       first, second, fan.faces[i].q, fan.faces[j].q);
                                 }),
                  expected)
            << where << "mode " << mode << "\n"
            << DescribeFaces(fan, i, j);
      }
    }
  }
  std::printf("%d zero mixed products\n", zeros);
}

}  // namespace
