// Faces around an initial edge (operation 19) in both implementations: the axis choices, the caller's
// edge record and the direction argument, failures with their messages and flags, and fans of faces
// sorted around one edge against the exact angles of their oriented normals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "support/caller_env.h"
#include "support/diagnostics_capture.h"
#include "support/faces_reference.h"

namespace {

const char* const kUnknownDirection =
    "ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeCore : unknown direction !!!";
const char* const kNullVx = "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vx !!!";
const char* const kNullVy = "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeCore : Null Vy !!!";
const char* const kDegenerate =
    "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be "
    "compared !!!";
const char* const kNulLengthEdge =
    "ZYLR3DPredicates2FromRationalCoordinates::CompareFaceAroundEdgeInitEdge : nul length edge!!!";

using Lines = std::vector<std::string>;

// Triangles around the x axis (0, 0, 0) -> (1, 0, 0): normals (0, 0, 1), (0, -1, 0), (0, 1, 0).
constexpr Triangle kNormalUpZ = {{0, 0, 0, 1, 0, 0, 0, 1, 0}};
constexpr Triangle kNormalDownY = {{0, 0, 0, 1, 0, 0, 0, 0, 1}};
constexpr Triangle kNormalUpY = {{0, 0, 0, 0, 0, 1, 1, 0, 0}};
constexpr Triangle kCollinear = {{0, 0, 0, 1, 1, 1, 2, 2, 2}};

struct InitEdgeRow {
  const char* name;
  double start[3];
  double end[3];
  uint32_t recordDirection;  // the edge record's Direction before the call
  uint32_t direction;        // the caller's direction before the call
  Triangle t1;
  Triangle t2;
  int32_t s1;
  int32_t s2;
  // Filter.
  int32_t result;
  uint32_t directionOut;
  uint32_t recordDirectionOut;
  uint32_t exactCalls;  // calls handed to the exact object
  Lines messages;       // filter and exact object, in order
  uint32_t exactErrorFlag;
  // Exact object called directly with the same record and the caller's direction.
  int32_t exactResult;
  uint32_t exactDirectionOut;
};

// In the frame of axis 2 for D = (1, 0, 0): W = (0, 0, 1), V = (0, -1, 0); of axis 3: W = (0, -1, 0),
// V = (0, 0, -1). Normal (0, 0, 1) is at angle 0 in the first, 3 pi / 2 in the second; normal
// (0, -1, 0) at pi / 2 in the first, 0 in the second.
// clang-format off
const InitEdgeRow kInitEdgeRows[] = {
    // |W2|^2 and |W3|^2 are both exactly 1 in intervals (products with a factor 0 or 1 are exact): the
    // tie goes to the later axis, 3. The exact object called directly skips x and takes axis 2.
    {"x edge, axis chosen", {0, 0, 0}, {1, 0, 0}, 0, 0, kNormalUpZ, kNormalDownY, 1, 1,
     1, 3, 3, 1, {}, 0, -1, 2},
    {"x edge, faces swapped", {0, 0, 0}, {1, 0, 0}, 0, 0, kNormalDownY, kNormalUpZ, 1, 1,
     -1, 3, 3, 1, {}, 0, 1, 2},
    // The record's axis wins over the caller's direction and over the filter's own choice.
    {"record axis 3 kept", {0, 0, 0}, {1, 0, 0}, 3, 0, kNormalUpZ, kNormalDownY, 1, 1,
     1, 3, 3, 1, {}, 0, -1, 2},
    {"record axis 2 kept over caller's 3", {0, 0, 0}, {1, 0, 0}, 2, 3, kNormalUpZ, kNormalDownY, 1, 1,
     -1, 2, 2, 1, {}, 0, 1, 3},
    // A fresh record takes the caller's direction.
    {"caller's axis 3 stored", {0, 0, 0}, {1, 0, 0}, 0, 3, kNormalUpZ, kNormalDownY, 1, 1,
     1, 3, 3, 1, {}, 0, 1, 3},
    // In the frame of axis 3, flipping face 1 puts its normal at pi / 2, after face 2 at 0; flipping
    // face 2 as well puts it at pi.
    {"face 1 flipped", {0, 0, 0}, {1, 0, 0}, 0, 0, kNormalUpZ, kNormalDownY, -1, 1,
     1, 3, 3, 1, {}, 0, 1, 2},
    {"both flipped", {0, 0, 0}, {1, 0, 0}, 0, 0, kNormalUpZ, kNormalDownY, -1, -1,
     -1, 3, 3, 1, {}, 0, -1, 2},
    // Normals (0, -1, 1) and (0, 2, 1): at 7 pi / 4 and in the third quadrant of axis 3's frame (at pi / 4
    // and in the fourth quadrant of axis 2's): the intervals decide.
    {"generic normals, decided in intervals", {0, 0, 0}, {1, 0, 0}, 0, 0,
     {{0, 0, 0, 1, 0, 0, 0, 1, 1}}, {{0, 0, 0, 1, 0, 0, 0, 1, -2}}, 1, 1,
     1, 3, 3, 0, {}, 0, -1, 2},
    // Normal (0, 1, 0) flipped is (0, -1, 0): the same direction.
    {"same direction", {0, 0, 0}, {1, 0, 0}, 0, 0, kNormalDownY, kNormalUpY, 1, -1,
     0, 3, 3, 1, {}, 0, 0, 2},
    {"same triangle", {0, 0, 0}, {1, 0, 0}, 0, 0, kNormalUpZ, kNormalUpZ, 1, 1,
     0, 3, 3, 1, {}, 0, 0, 2},
    // Along z, |W1|^2 and |W2|^2 have the same bounds: the later axis wins.
    {"z edge, tie to the later axis", {0, 0, 0}, {0, 0, 1}, 0, 0,
     {{0, 0, 0, 0, 0, 1, 1, 0, 0}}, {{0, 0, 0, 0, 0, 1, 0, 1, 0}}, 1, 1,
     1, 2, 2, 1, {}, 0, -1, 1},
    // Along (1, 1, 1) the three squared lengths are 2 with equal bounds: axis 3, W = (1, -1, 0),
    // V = (1, 1, -2); normal (0, 1, -1) at (-1, 3), normal (1, -1, 0) at (2, 0). The exact object takes
    // axis 1.
    {"diagonal edge, three-way tie", {0, 0, 0}, {1, 1, 1}, 0, 0, {{0, 0, 0, 1, 1, 1, 1, 0, 0}},
     {{0, 0, 0, 1, 1, 1, 0, 0, 1}}, 1, 1, 1, 3, 3, 1, {}, 0, -1, 1},
    // The filter proves no frame; the exact object finds none either and ends on axis 3.
    {"start equal to end", {1, 2, 3}, {1, 2, 3}, 0, 0, kNormalUpZ, kNormalDownY, 1, 1,
     666, 3, 3, 1, {kNullVx}, 1, 666, 3},
    {"degenerate triangle", {0, 0, 0}, {1, 0, 0}, 0, 0, kCollinear, kNormalDownY, 1, 1,
     0, 3, 3, 1, {kDegenerate, kNulLengthEdge}, 1, 0, 2},
    {"zero orientation factor", {0, 0, 0}, {1, 0, 0}, 0, 0, kNormalUpZ, kNormalDownY, 1, 0,
     0, 3, 3, 1, {kDegenerate, kNulLengthEdge}, 1, 0, 2},
    // An invalid direction is answered 666 and never stored in the record.
    {"invalid direction on a fresh record", {0, 0, 0}, {1, 0, 0}, 0, 7, kNormalUpZ, kNormalDownY, 1, 1,
     666, 7, 0, 1, {kUnknownDirection, kNullVy}, 1, 666, 7},
    {"invalid direction in the record", {0, 0, 0}, {1, 0, 0}, 9, 0, kNormalUpZ, kNormalDownY, 1, 1,
     666, 9, 9, 1, {kUnknownDirection, kNullVy}, 1, -1, 2},
    // Non-finite input: the filter's intervals decide nothing, and the exact object's undefined values
    // compare equal to zero.
    {"NaN edge end", {0, 0, 0}, {NAN, 0, 0}, 0, 0, kNormalUpZ, kNormalDownY, 1, 1,
     666, 3, 3, 1, {kNullVx}, 1, 666, 3},
    // The filter reports an invalid direction before it looks at the data.
    {"invalid direction, NaN edge end", {0, 0, 0}, {NAN, 0, 0}, 0, 7, kNormalUpZ, kNormalDownY, 1, 1,
     666, 7, 0, 1, {kUnknownDirection, kNullVy}, 1, 666, 7},
    {"infinite triangle coordinate", {0, 0, 0}, {1, 0, 0}, 0, 0, {{0, 0, 0, 1, 0, 0, 0, HUGE_VAL, 0}}, kNormalDownY,
     1, 1, 0, 2, 2, 1, {kDegenerate, kNulLengthEdge}, 1, 0, 2},
    // Subnormal edge: |W2|^2 and |W3|^2 underflow to intervals around zero with a negative lower bound,
    // below the exact 0 of W1 = D x e1; W1 is chosen, proves no frame, and the exact object chooses
    // axis 2.
    {"subnormal edge", {0, 0, 0}, {0x1p-1060, 0, 0}, 0, 0, kNormalUpZ, kNormalDownY, 1, 1,
     -1, 2, 2, 1, {}, 0, -1, 2},
};
// clang-format on

TEST(FacesAroundInitEdge, Rows) {
  for (const InitEdgeRow& row : kInitEdgeRows) {
    SCOPED_TRACE(row.name);
    ZYLR3DInitEdgeDataForPredicates edge;
    std::copy(row.start, row.start + 3, edge.Start);
    std::copy(row.end, row.end + 3, edge.End);
    {
      ZYLR3DPredicates2FromIntervalCoordinates filter;
      edge.Direction = row.recordDirection;
      uint32_t direction = row.direction;
      DiagnosticsCapture capture;
      EXPECT_EQ(filter.CompareFaceAroundEdgeInitEdge(&edge, row.t1.q, row.t2.q, row.s1, row.s2, &direction),
                row.result);
      EXPECT_EQ(direction, row.directionOut);
      EXPECT_EQ(edge.Direction, row.recordDirectionOut);
      EXPECT_EQ(filter.GetIntervalCallCount(), 1u);
      EXPECT_EQ(filter.GetRationalCallCount(), row.exactCalls);
      EXPECT_EQ(capture.Lines(), row.messages);
      EXPECT_EQ(filter.GetErrorFlag(), 0u);
      EXPECT_EQ(filter.RationalPredicates->GetErrorFlag(), row.exactErrorFlag);
    }
    {
      ZYLR3DPredicates2FromRationalCoordinates exact;
      edge.Direction = row.recordDirection;
      uint32_t direction = row.direction;
      DiagnosticsCapture capture;
      EXPECT_EQ(exact.CompareFaceAroundEdgeInitEdge(&edge, row.t1.q, row.t2.q, row.s1, row.s2, &direction),
                row.exactResult);
      EXPECT_EQ(direction, row.exactDirectionOut);
      EXPECT_EQ(edge.Direction, row.recordDirection);
      EXPECT_EQ(exact.GetRationalCallCount(), 1u);
    }
  }
}

// Later comparisons of a record use its stored axis; a filter without exact object answers 0, counts
// the call and leaves the record alone.
TEST(FacesAroundInitEdge, RecordAndMissingExactObject) {
  ZYLR3DInitEdgeDataForPredicates edge;
  edge.End[0] = 1;
  {
    ZYLR3DPredicates2FromIntervalCoordinates filter;
    uint32_t direction = 3;
    EXPECT_EQ(filter.CompareFaceAroundEdgeInitEdge(&edge, kNormalUpZ.q, kNormalDownY.q, 1, 1, &direction), 1);
    EXPECT_EQ(edge.Direction, 3u);
    direction = 0;
    EXPECT_EQ(filter.CompareFaceAroundEdgeInitEdge(&edge, kNormalDownY.q, kNormalUpZ.q, 1, 1, &direction), -1);
    EXPECT_EQ(direction, 3u);
    EXPECT_EQ(filter.GetIntervalCallCount(), 2u);
  }
  {
    ZYLR3DPredicates2FromIntervalCoordinates filter;
    filter.SetRationalPredicates(nullptr);
    edge.Direction = 0;
    uint32_t direction = 0;
    EXPECT_EQ(filter.CompareFaceAroundEdgeInitEdge(&edge, kNormalUpZ.q, kNormalDownY.q, 1, 1, &direction), 0);
    EXPECT_EQ(direction, 0u);
    EXPECT_EQ(edge.Direction, 0u);
    EXPECT_EQ(filter.GetIntervalCallCount(), 1u);
  }
}

// Null edge, triangle or direction arguments: 666 from both objects, the call counted as always, the
// record not written; a filter without exact object answers 0 before reading any argument.
TEST(FacesAroundInitEdge, NullArguments) {
  ZYLR3DInitEdgeDataForPredicates edge;
  edge.End[0] = 1;
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  ZYLR3DPredicates2FromRationalCoordinates exact;
  ZYLR3DPredicates2FromIntervalCoordinates alone;
  alone.SetRationalPredicates(nullptr);
  uint32_t direction = 0;
  const double* t1 = kNormalUpZ.q;
  const double* t2 = kNormalDownY.q;
  struct Args {
    ZYLR3DInitEdgeDataForPredicates* edge;
    const double* t1;
    const double* t2;
    uint32_t* direction;
  };
  const Args nulls[] = {{nullptr, t1, t2, &direction},
                        {&edge, nullptr, t2, &direction},
                        {&edge, t1, nullptr, &direction},
                        {&edge, t1, t2, nullptr},
                        {nullptr, nullptr, nullptr, nullptr}};
  uint32_t count = 0;
  for (const Args& a : nulls) {
    ++count;
    EXPECT_EQ(filter.CompareFaceAroundEdgeInitEdge(a.edge, a.t1, a.t2, 1, 1, a.direction), 666);
    EXPECT_EQ(exact.CompareFaceAroundEdgeInitEdge(a.edge, a.t1, a.t2, 1, 1, a.direction), 666);
    EXPECT_EQ(alone.CompareFaceAroundEdgeInitEdge(a.edge, a.t1, a.t2, 1, 1, a.direction), 0);
    EXPECT_EQ(filter.GetIntervalCallCount(), count);
    EXPECT_EQ(exact.GetRationalCallCount(), count);
    EXPECT_EQ(alone.GetIntervalCallCount(), count);
  }
  EXPECT_EQ(filter.GetRationalCallCount(), 0u);
  EXPECT_EQ(edge.Direction, 0u);
  EXPECT_EQ(direction, 0u);
}

// A random initial edge, now and then parallel to an axis, never of zero rounded length.
void MakeEdge(std::mt19937_64& rng, bool integerCoordinates, ZYLR3DInitEdgeDataForPredicates& edge) {
  std::uniform_int_distribution<int> pick(0, 9);
  do {
    for (int k = 0; k < 3; ++k) {
      edge.Start[k] = FanCoordinate(rng, integerCoordinates);
      edge.End[k] = FanCoordinate(rng, integerCoordinates);
    }
    if (pick(rng) < 2) {
      const int keep = pick(rng) % 3;
      for (int k = 0; k < 3; ++k) {
        if (k != keep) {
          edge.End[k] = edge.Start[k];
        }
      }
    }
  } while (QIsZero(QRoundedDifference(edge.End, edge.Start)));
}

// Every pair in the fan, compared by the filter in the frame the first comparison stored in the
// record, and by the exact object given that frame, agrees with the exact angles; an insertion sort
// with the filter as comparator gives non-decreasing exact angles.
TEST(FacesAroundInitEdge, FanDifferential) {
  const uint64_t seed = TestSeed("FacesAroundInitEdge.FanDifferential");
  std::mt19937_64 rng(seed);
  int decidedByFilter = 0;
  int comparisons = 0;
  for (int round = 0; round < 150; ++round) {
    const bool integerCoordinates = round % 2 == 1;
    ZYLR3DInitEdgeDataForPredicates edge;
    MakeEdge(rng, integerCoordinates, edge);
    const Q3 d = QRoundedDifference(edge.End, edge.Start);
    const Fan fan = MakeFan(rng, edge.Start, edge.End, d, integerCoordinates, 7);
    const size_t n = fan.faces.size();
    const std::string where =
        "seed " + std::to_string(seed) + "\nedge " + HexBraced(edge.Start, 3) + " -> " + HexBraced(edge.End, 3) + "\n";
    ZYLR3DPredicates2FromIntervalCoordinates filter;
    ZYLR3DPredicates2FromRationalCoordinates exact;
    auto compare = [&](size_t i, size_t j, uint32_t* direction) {
      return filter.CompareFaceAroundEdgeInitEdge(&edge, fan.faces[i].q, fan.faces[j].q, fan.factors[i], fan.factors[j],
                                                  direction);
    };
    uint32_t first = 0;
    compare(0, 1, &first);
    const uint32_t axis = edge.Direction;
    ASSERT_GE(axis, 1u) << where;
    ASSERT_LE(axis, 3u) << where;
    ASSERT_EQ(first, axis) << where;
    auto expected = [&](size_t i, size_t j) {
      return QFaceOrder(d, axis, fan.normals[i], fan.factors[i], fan.normals[j], fan.factors[j]);
    };
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        const uint32_t exactCallsBefore = filter.GetRationalCallCount();
        uint32_t direction = 0;
        const int mode = kRoundingModes[rng() % 4];
        const int32_t got = InRoundingMode(mode, [&]() { return compare(i, j, &direction); });
        uint32_t exactDirection = axis;
        const int32_t gotExact = InRoundingMode(mode, [&]() {
          return exact.CompareFaceAroundEdgeInitEdge(&edge, fan.faces[i].q, fan.faces[j].q, fan.factors[i],
                                                     fan.factors[j], &exactDirection);
        });
        ASSERT_EQ(got, expected(i, j)) << where << "mode " << mode << "\n" << DescribeFaces(fan, i, j);
        ASSERT_EQ(gotExact, expected(i, j)) << where << DescribeFaces(fan, i, j);
        ASSERT_EQ(direction, axis);
        ASSERT_EQ(exactDirection, axis);
        ASSERT_EQ(edge.Direction, axis);
        ++comparisons;
        decidedByFilter += filter.GetRationalCallCount() == exactCallsBefore ? 1 : 0;
      }
    }
    const std::vector<size_t> order = InsertionSort(n, [&](size_t i, size_t j) {
      uint32_t direction = 0;
      return compare(i, j, &direction) == -1;
    });
    for (size_t k = 1; k < n; ++k) {
      EXPECT_LE(expected(order[k - 1], order[k]), 0) << where << DescribeFaces(fan, order[k - 1], order[k]);
    }
    EXPECT_EQ(filter.GetErrorFlag(), 0u);
    EXPECT_EQ(filter.RationalPredicates->GetErrorFlag(), 0u);
    EXPECT_EQ(exact.GetErrorFlag(), 0u);
  }
  std::printf("%d of %d comparisons decided by the filter\n", decidedByFilter, comparisons);
  EXPECT_GT(decidedByFilter, 0);
}

// The exact object given no direction takes the first axis whose cross product with D is not zero,
// and the whole fan agrees with the exact angles in that frame.
TEST(FacesAroundInitEdge, ExactAxisChoice) {
  struct Row {
    double end[3];
    uint32_t axis;
  } rows[] = {{{1, 0, 0}, 2}, {{0, 1, 0}, 1}, {{0, 0, 1}, 1}, {{1, 1, 1}, 1}, {{0x1p-1074, 0, 0}, 2}};
  for (const Row& row : rows) {
    ZYLR3DInitEdgeDataForPredicates edge;
    std::copy(row.end, row.end + 3, edge.End);
    ZYLR3DPredicates2FromRationalCoordinates exact;
    uint32_t direction = 0;
    const Triangle t1 = {{0, 0, 0, row.end[0], row.end[1], row.end[2], 0.5, -2, 3}};
    const Triangle t2 = {{0, 0, 0, row.end[0], row.end[1], row.end[2], -1, 0.25, 1}};
    const int32_t got = exact.CompareFaceAroundEdgeInitEdge(&edge, t1.q, t2.q, 1, -1, &direction);
    EXPECT_EQ(direction, row.axis);
    const Q3 d = QPoint(row.end);
    EXPECT_EQ(got, QFaceOrder(d, row.axis, QFaceNormal(t1.q), 1, QFaceNormal(t2.q), -1));
    EXPECT_EQ(exact.GetErrorFlag(), 0u);
  }
}

}  // namespace

// Ties of the axis choice hold in every caller environment: the squared lengths of D x e_k are equal
// exactly when the interval arithmetic keeps exact products and sums exact (0 * 0 is [0, 0], x + 0 is x),
// so the later axis wins as the rule says. The filter's answer is the exact object's in the axis the
// filter reports.
TEST(FacesAroundInitEdge, AxisTiesInEveryCallerEnvironment) {
  struct Row {
    const char* name;
    double start[3];
    double end[3];
    uint32_t axis;
  };
  const Row rows[] = {
      {"x axis: W2 and W3 tie", {0, 0, 0}, {1, 0, 0}, 3},
      {"x axis away from the origin", {2, 3, 5}, {7, 3, 5}, 3},
      {"y axis: W1 and W3 tie", {0, 0, 0}, {0, -2, 0}, 3},
      {"z axis: W1 and W2 tie", {1, 1, 1}, {1, 1, 4}, 2},
      {"diagonal: three-way tie", {0, 0, 0}, {1, 1, 1}, 3},
      {"x = y, z = 0: W1 and W2 tie below W3", {0, 0, 0}, {0.75, 0.75, 0}, 3},
  };
  const Triangle faces[2] = {{{0, 0, 0, 1, 2, 3, -3, 1, 2}}, {{0, 0, 0, 2, -1, 5, 1, 4, -2}}};
  for (const Row& row : rows) {
    ZYLR3DInitEdgeDataForPredicates edge;
    std::copy(row.start, row.start + 3, edge.Start);
    std::copy(row.end, row.end + 3, edge.End);
    // Faces through the edge's start, so that their normals are not parallel to the edge.
    Triangle t[2] = {faces[0], faces[1]};
    for (Triangle& f : t) {
      for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 3; ++k) {
          f.q[3 * p + k] += row.start[k];
        }
      }
    }
    for (const CallerEnv& env : AllCallerEnvs()) {
      SCOPED_TRACE(std::string(row.name) + " in " + env.Name());
      ZYLR3DPredicates2FromIntervalCoordinates filter;
      edge.Direction = 0;
      uint32_t direction = 0;
      int32_t result;
      {
        CallerEnvGuard guard(env);
        result = filter.CompareFaceAroundEdgeInitEdge(&edge, t[0].q, t[1].q, 1, 1, &direction);
      }
      EXPECT_EQ(direction, row.axis);
      EXPECT_EQ(edge.Direction, row.axis);
      ZYLR3DPredicates2FromRationalCoordinates exact;
      uint32_t exactDirection = row.axis;
      EXPECT_EQ(result, exact.CompareFaceAroundEdgeInitEdge(&edge, t[0].q, t[1].q, 1, 1, &exactDirection));
    }
  }
}
