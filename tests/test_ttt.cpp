// TTT vertices (a triangle and two planes meeting in one point) in both implementations: worked
// examples, failure codes and messages, overflowing intervals from finite input, and a differential
// check against exact arithmetic written here.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/diagnostics_capture.h"
#include "support/exact_vector.h"
#include "support/gmp_exact_bridge.h"
#include "support/lv_fixture.h"
#include "support/plane_vertex_examples.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

// The filter runs first and the exact object second on the same record, so the test can see which
// of them fills which part of the block: the intervals come from the filter, the rational pair
// from the exact object.
TEST(TTTVertex, WorkedExampleInBothImplementations) {
  LVWorld o;
  LV& lv = *o.MakeOver(TTT, 1, kWorkedTTT);
  EXPECT_EQ(o.filter->ComputeCoordinateForTTTVertex(&lv), 0);
  ASSERT_NE(lv.BarycentricData, nullptr);
  // The two stored values are the weights of the first two corners of the record's own triangle.
  // The third weight is implied: 1 - 1/4 - 1/2 = 1/4.
  EXPECT_TRUE(IntervalContains(lv.BarycentricData->FirstInterval, mpq_class(1, 4)));
  EXPECT_TRUE(IntervalContains(lv.BarycentricData->SecondInterval, mpq_class(1, 2)));
  // This has to be checked before the exact object runs, because that call creates the pair in
  // this same block.
  EXPECT_EQ(lv.BarycentricData->RationalPair, nullptr);

  EXPECT_EQ(o.filterExact->ComputeCoordinateForTTTVertex(&lv), 0);
  ASSERT_NE(lv.BarycentricData->RationalPair, nullptr);
  EXPECT_EQ(MpqFromExact(lv.BarycentricData->RationalPair[0]), mpq_class(1, 4));
  EXPECT_EQ(MpqFromExact(lv.BarycentricData->RationalPair[1]), mpq_class(1, 2));
  // Both flags are unsigned, so one comparison of the sum with 0 covers both objects.
  EXPECT_EQ(o.filter->ErrorFlag + o.filterExact->ErrorFlag, 0u);
  o.Release(&lv);
}

// Each row runs the filter and then the exact object on one record. The two report the same
// condition with different codes, for example 22 against 333 for planes without a single common
// point.
TEST(TTTVertex, FailureCodesAndMessages) {
  const std::string message =
      " ZYLR3DPredicates2FromRationalCoordinates::ComputeCoordinateForTTTVertex : intersection is not a point !!!";
  std::vector<double> parallel = kWorkedTTT;
  // Coordinates 18 to 26 are the third triangle. The loop turns its corners into (0.75, 0, 0),
  // (0.75, 1, 0) and (0.75, 0, 1), whose edges (0, 1, 0) and (0, 0, 1) span a plane of constant x.
  for (int i = 18; i < 27; i += 3) {
    parallel[i] = 0.75;  // third plane x = 0.75, parallel to the second
    parallel[i + 1] = (i == 18) ? 0 : (i == 21 ? 1 : 0);
    parallel[i + 2] = (i == 24) ? 1 : 0;
  }
  struct Row {
    const char* name;
    int type;
    bool callback;
    bool allocator;
    const std::vector<double>* points;
    int filterResult;
    int exactResult;
    bool exactMessage;
  } rows[] = {
      {"parallel planes", TTT, true, true, &parallel, 22, 333, true},
      {"no callback", TTT, false, true, &kWorkedTTT, 22, 333, true},
      {"wrong type", EE, true, true, &kWorkedTTT, 2, 2, false},
      {"no allocator, regular", TTT, true, false, &kWorkedTTT, 13, 12, false},
      {"no allocator, degenerate", TTT, true, false, &parallel, 13, 333, true},
  };
  // The last two rows fix the order of checks. Without an allocator the filter answers 13 even for
  // parallel planes, so the missing block is reported before the degeneracy. The exact object
  // answers 333 there and 12 for regular planes, so it detects the degeneracy first.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LVWorld o;
    if (!row.allocator) {
      // The allocator is removed on the filter alone, yet the exact object is expected to fail
      // with 12 as well.
      o.filter->SetAllocator(nullptr);
    }
    // A new capture for each row keeps one row's messages out of the next row's comparison.
    DiagnosticsCapture capture;
    LV& lv = *o.MakeOver(row.type, 2, *row.points);
    if (!row.callback) {
      lv.GeometryCallback = nullptr;
    }
    EXPECT_EQ(o.filter->ComputeCoordinateForTTTVertex(&lv), row.filterResult);
    // With 22 the block exists and holds the not-computed markers. The codes 2 and 13 promise no
    // block, so those rows must not dereference it.
    if (row.filterResult == 22) {
      ASSERT_NE(lv.BarycentricData, nullptr);
      EXPECT_TRUE(IsNotComputed(lv.BarycentricData->FirstInterval));
      EXPECT_TRUE(IsNotComputed(lv.BarycentricData->SecondInterval));
    }
    EXPECT_EQ(o.filterExact->ComputeCoordinateForTTTVertex(&lv), row.exactResult);
    // The capture spans both calls, so expecting exactly one line also proves that the filter
    // stayed silent.
    EXPECT_EQ(capture.Lines(), row.exactMessage ? std::vector<std::string>{message} : std::vector<std::string>{});
    EXPECT_EQ(o.filterExact->ErrorFlag, row.exactMessage ? 1u : 0u);
    EXPECT_EQ(o.filter->ErrorFlag, 0u);
    o.Release(&lv);
  }
  LVWorld o;
  // A null record gives 2 from the filter, the same code as a wrong type, but 1 from the exact
  // object.
  EXPECT_EQ(o.filter->ComputeCoordinateForTTTVertex(nullptr), 2);
  EXPECT_EQ(o.filterExact->ComputeCoordinateForTTTVertex(nullptr), 1);
}

TEST(TTTVertex, NonFiniteInputIsDegenerate) {
  LVWorld o;
  DiagnosticsCapture capture;
  std::vector<double> points = kWorkedTTT;
  // Index 13 = 9 + 3 + 1 is the y coordinate of the second triangle's second corner. One NaN there
  // must end in the ordinary degenerate codes.
  points[13] = NAN;
  LV& lv = *o.MakeOver(TTT, 3, points);
  EXPECT_EQ(o.filter->ComputeCoordinateForTTTVertex(&lv), 22);
  EXPECT_EQ(o.filterExact->ComputeCoordinateForTTTVertex(&lv), 333);
  EXPECT_EQ(o.filterExact->ErrorFlag, 1u);
  ASSERT_NE(lv.BarycentricData, nullptr);
  // The block was created by the filter's attempt. The failed exact run must not leave a pair in
  // it.
  EXPECT_EQ(lv.BarycentricData->RationalPair, nullptr);
  o.Release(&lv);
}

// Planes mixing magnitudes in one triangle triple (own triangle near 1e-150, the second near 1e150):
// finite input whose intervals overflow. The filter leaves the markers and answers 22, directly and
// through operation 11; operation 24 without the exact object writes (-1, -1), with it the exact
// object's rounding; operation 22 gives the exact object's rounding. Never a NaN or an infinity.
TEST(TTTVertex, NonFiniteValuesFromFiniteInput) {
  // A normal of the second triangle is a product of two edges and reaches about 1e300. One more
  // factor near 1e150 gives 1e450, beyond the largest double of about 1.8e308, although each input
  // is finite.
  const std::vector<double> points = {
      // Own triangle, scaled by 1e-150.
      0.7e-150, 0.2e-150, -0.3e-150, -0.4e-150, 0.9e-150, 0.1e-150, 0.3e-150, -0.8e-150, 0.6e-150,
      // Second triangle, scaled by 1e150.
      0.5e150, -0.6e150, 0.2e150, 0.1e150, 0.3e150, -0.9e150, -0.7e150, 0.4e150, 0.8e150,
      // Third triangle, near 1.
      0.2, 0.5, -0.1, -0.6, 0.3, 0.4, 0.9, -0.2, 0.7};
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry == 0 ? "operation 15" : "operation 11");
    LVWorld o;
    DiagnosticsCapture capture;
    LV& lv = *o.MakeOver(TTT, 70, points);
    const int32_t filterResult = entry == 0 ? o.filter->ComputeCoordinateForTTTVertex(&lv)
                                            : o.filter->ComputeBarycentricCoordinates(&lv, nullptr);
    EXPECT_EQ(filterResult, 22);
    ASSERT_NE(lv.BarycentricData, nullptr);
    EXPECT_EQ(lv.BarycentricData->FirstInterval.Lower(), -1.0);
    EXPECT_EQ(lv.BarycentricData->FirstInterval.Upper(), -1.0);
    EXPECT_EQ(lv.BarycentricData->SecondInterval.Lower(), -1.0);
    EXPECT_EQ(lv.BarycentricData->SecondInterval.Upper(), -1.0);
    // The start value 0.5 differs from the marker, so reading -1 afterwards proves that the call
    // wrote both entries.
    double local[2] = {0.5, 0.5};
    o.filter->GetApproximateLocalCoordinates(&lv, local, false);
    EXPECT_EQ(local[0], -1.0);
    EXPECT_EQ(local[1], -1.0);
    o.filter->GetApproximateLocalCoordinates(&lv, local, true);
    // Starting from NaN makes the finiteness check fail if the exact object leaves the output
    // untouched.
    double exactLocal[2] = {NAN, NAN};
    o.filterExact->GetApproximateLocalCoordinates(&lv, exactLocal, true);
    EXPECT_TRUE(std::isfinite(exactLocal[0]) && std::isfinite(exactLocal[1]));
    // Equality is exact, without tolerance, because the filter has to hand over the exact object's
    // rounding and not an estimate of its own.
    EXPECT_EQ(local[0], exactLocal[0]);
    EXPECT_EQ(local[1], exactLocal[1]);
    double point[3] = {NAN, NAN, NAN};
    double exactPoint[3] = {NAN, NAN, NAN};
    o.filter->RoundToInitialCoordinatesType(&lv, point);
    o.filterExact->RoundToInitialCoordinatesType(&lv, exactPoint);
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(std::isfinite(exactPoint[k]));
      EXPECT_EQ(point[k], exactPoint[k]);
    }
    // An undecided filter is a normal outcome, so neither the 22 nor the later hand-over may
    // produce a message.
    EXPECT_TRUE(capture.Lines().empty());
    o.Release(&lv);
  }
}

// Random planes, and planes built through one line then nudged by an ulp: every decided filter interval
// contains the exact value, and the exact point lies exactly on the three planes.
TEST(TTTVertex, DifferentialAgainstExactPlanes) {
  std::mt19937_64 rng(TestSeed("TTTVertex.DifferentialAgainstExactPlanes"));
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  LVWorld o;
  DiagnosticsCapture quiet;
  int decided = 0;
  int undecided = 0;
  int degenerate = 0;
  for (int iteration = 0; iteration < 600; ++iteration) {
    std::vector<double> points(27);
    for (double& c : points) {
      c = coordinate(rng);
    }
    // Triangle j keeps its random third corner and gets O and O + (j + 1) d as its first two, so
    // the three planes differ but share the line.
    if (iteration % 3 == 1) {
      // Three planes through one line (O, O + d): exactly degenerate with small integers, nearly
      // degenerate once the second point is scaled and rounded.
      std::uniform_int_distribution<int> small(-20, 20);
      // Iterations 1, 7, 13 and so on are odd and keep integer coordinates, which makes 100
      // exactly degenerate cases. Iterations 4, 10 and so on use 0.1, where rounding moves the
      // second points slightly off the line.
      const double scale = iteration % 2 ? 1.0 : 0.1;
      // Inside this block the name o means the line's point and hides the LVWorld declared above.
      double o[3];
      double d[3];
      for (int k = 0; k < 3; ++k) {
        o[k] = small(rng);
        d[k] = small(rng) * scale;
      }
      for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) {
          points[9 * j + k] = o[k];
          points[9 * j + 3 + k] = o[k] + d[k] * (j + 1);
        }
      }
    }
    if (iteration % 3 == 2) {
      for (int k = 0; k < 9; ++k) {
        points[k] *= 1e-150;
        points[9 + k] *= 1e150;
      }
    }
    LV& lv = *o.MakeOver(TTT, 100 + iteration, points);
    const int filterResult = o.filter->ComputeCoordinateForTTTVertex(&lv);
    const int exactResult = o.filterExact->ComputeCoordinateForTTTVertex(&lv);
    ASSERT_TRUE(filterResult == 0 || filterResult == 22) << iteration;
    // Here the exact object is the judge: when it finds no single point, the filter must have
    // declined. This path releases the record itself because it skips the release at the loop's
    // end.
    if (exactResult == 333) {
      EXPECT_EQ(filterResult, 22) << "filter decided planes that do not meet, iteration " << iteration;
      ++degenerate;
      o.Release(&lv);
      continue;
    }
    ASSERT_EQ(exactResult, 0) << iteration;
    const mpq_class lambda = MpqFromExact(lv.BarycentricData->RationalPair[0]);
    const mpq_class mu = MpqFromExact(lv.BarycentricData->RationalPair[1]);
    if (filterResult == 0) {
      ++decided;
      // An infinite bound would make the containment checks below pass without saying anything, so
      // a decided interval must be finite.
      EXPECT_TRUE(std::isfinite(lv.BarycentricData->FirstInterval.Lower()) &&
                  std::isfinite(lv.BarycentricData->FirstInterval.Upper()))
          << iteration;
      EXPECT_TRUE(std::isfinite(lv.BarycentricData->SecondInterval.Lower()) &&
                  std::isfinite(lv.BarycentricData->SecondInterval.Upper()))
          << iteration;
      EXPECT_TRUE(IntervalContains(lv.BarycentricData->FirstInterval, lambda)) << iteration;
      EXPECT_TRUE(IntervalContains(lv.BarycentricData->SecondInterval, mu)) << iteration;
    } else {
      ++undecided;
    }
    const Q3 p0 = QPointAt(points, 0), p1 = QPointAt(points, 1), p2 = QPointAt(points, 2);
    // The weights sum to 1, so x lies in the record's own plane by construction. That is why the
    // loop below tests just the other two triangles.
    const mpq_class nu = 1 - lambda - mu;
    const Q3 x = {lambda * p0.x + mu * p1.x + nu * p2.x, lambda * p0.y + mu * p1.y + nu * p2.y,
                  lambda * p0.z + mu * p1.z + nu * p2.z};
    for (int j = 1; j <= 2; ++j) {
      const Q3 q0 = QPointAt(points, 3 * j), q1 = QPointAt(points, 3 * j + 1), q2 = QPointAt(points, 3 * j + 2);
      // The triple product of x - q0 with the plane's normal is zero exactly when x lies on the
      // plane. All terms are rationals, so no tolerance is needed.
      EXPECT_EQ(QDot(QSub(x, q0), QCross(QSub(q1, q0), QSub(q2, q0))), 0) << "iteration " << iteration;
    }
    o.Release(&lv);
  }
  std::printf("decided by the filter: %d, undecided: %d, degenerate: %d\n", decided, undecided, degenerate);
  // The mixed-magnitude third overflows in intervals (undecided, see NonFiniteValuesFromFiniteInput).
  EXPECT_GT(decided, 150);
  // The floors guard against a test that passes without exercising a branch. Of 600 iterations 200
  // are plain random planes, which should supply more than 150 decided cases, and the 100 integer
  // lines leave ample room above 50 degenerate ones.
  EXPECT_GT(undecided, 0);
  EXPECT_GT(degenerate, 50);
}

}  // namespace
