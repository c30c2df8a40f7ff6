// Quadrants, half-planes and cyclic order of plane vectors, in the filter and in the exact object.
// The differential tests hold both against an order computed in the test with mpq_class.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "interval/cyclic_order.h"
#include "rational/cyclic_order.h"
#include "support/diagnostics_capture.h"
#include "support/quadrant_names.h"
#include "support/rational_lv.h"  // RefQuadrant, RefCyclicOrder: the test's own order on mpq_class
#include "support/test_seed.h"

namespace {

using Exact = ZYLCldFloatFieldExtension;

ZYLCldInterval I(double lo, double hi) { return ZYLCldInterval::FromBounds(lo, hi); }
ZYLCldInterval P(double x) { return ZYLCldInterval(x); }

constexpr ZYLHalfPlane kNegX = ZYLHalfPlane::kNegativeX;
constexpr ZYLHalfPlane kPosX = ZYLHalfPlane::kPositiveX;
constexpr ZYLHalfPlane kNegY = ZYLHalfPlane::kNegativeY;
constexpr ZYLHalfPlane kPosY = ZYLHalfPlane::kPositiveY;
constexpr ZYLHalfPlane kNoHalfPlane = ZYLHalfPlane::kNone;

const std::string kQuadranFilter = "ZYLR3DPredicates2FromIntervalCoordinates::GetQuadrant : Quadran not found ! ";
const std::string kNulVector = "ZYLR3DPredicates2FromRationalCoordinates::GetQuadrant : nul vector ";
const std::string kHalfPlane =
    "ZYLR3DPredicates2FromIntervalCoordinates::GetHalfPlane : Should have found quadrant !!!";
const std::string kDegenerate =
    "ZYLR3DPredicates2FromRationalCoordinates::CompareRationalInCyclicOrder :  degenerate edge?  can not be "
    "compared !!!";

TEST(CyclicOrderExact, Quadrants) {
  struct Row {
    double x, y;
    ZYLQuadrant quadrant;
    bool message;
  };
  // clang-format off
  const Row rows[] = {
      {1, 0, kQ0, false},   {0, 1, kQ1, false},    {-1, 0, kQ2, false},  {0, -1, kQ3, false},
      {2, 3, kQ0, false},   {-2, 3, kQ1, false},   {-2, -3, kQ2, false}, {2, -3, kQ3, false},
      {0x1p-1074, 0, kQ0, false}, {0, -0x1p-1074, kQ3, false}, {0, 0, kQUnknown, true}, {-0.0, 0.0, kQUnknown, true},
      // An undefined number compares equal to zero.
      {NAN, 1, kQ1, false}, {INFINITY, NAN, kQUnknown, true},
  };
  // clang-format on
  ZYLR3DPredicates2FromRationalCoordinates exact;
  for (const Row& r : rows) {
    DiagnosticsCapture capture;
    EXPECT_EQ(GetQuadrant(exact, Exact(r.x), Exact(r.y)), r.quadrant) << r.x << " " << r.y;
    if (r.message) {
      EXPECT_EQ(capture.Lines(), std::vector<std::string>{kNulVector});
    } else {
      EXPECT_TRUE(capture.Lines().empty());
    }
  }
  EXPECT_EQ(exact.ErrorFlag, 0u);
}

TEST(CyclicOrderExact, Compare) {
  struct Row {
    double x1, y1, x2, y2;
    int32_t order;
    ZYLZeroDirection zero;
    bool degenerate;  // message and ErrorFlag
  };
  constexpr ZYLZeroDirection kNone = ZYLZeroDirection::kNone;
  constexpr ZYLZeroDirection kFirst = ZYLZeroDirection::kFirst;
  constexpr ZYLZeroDirection kSecond = ZYLZeroDirection::kSecond;
  // clang-format off
  const Row rows[] = {
      {1, 0, 0, 1, -1, kNone, false},   {0, -1, 1, 1, 1, kNone, false},   {1, 1, 2, 2, 0, kNone, false},
      {1, 1, 1, 2, -1, kNone, false},   {1, 2, 1, 1, 1, kNone, false},    {-1, 0, -1, -0x1p-60, -1, kNone, false},
      {1, 0, 1, -0x1p-1074, -1, kNone, false},  // the wrap: just below the positive x axis comes last
      {-1, -1, 1, 1, 1, kNone, false},  {0, 0, 1, 0, 0, kFirst, true},    {1, 0, 0, 0, 0, kSecond, true},
      {0, 0, 0, 0, 0, kFirst, true},
  };
  // clang-format on
  for (const Row& r : rows) {
    ZYLR3DPredicates2FromRationalCoordinates exact;
    DiagnosticsCapture capture;
    const ZYLExactCyclicOrder result =
        CompareRationalInCyclicOrder(exact, Exact(r.x1), Exact(r.y1), Exact(r.x2), Exact(r.y2));
    EXPECT_EQ(result.order, r.order) << r.x1 << " " << r.y1 << " " << r.x2 << " " << r.y2;
    EXPECT_TRUE(result.zero == r.zero) << r.x1 << " " << r.y1 << " " << r.x2 << " " << r.y2;
    EXPECT_EQ(exact.ErrorFlag, r.degenerate ? 1u : 0u);
    if (r.degenerate) {
      EXPECT_EQ(capture.Lines(), std::vector<std::string>{kDegenerate});
    } else {
      EXPECT_TRUE(capture.Lines().empty());
    }
  }
}

TEST(CyclicOrderFilter, QuadrantsAndHalfPlanes) {
  struct Row {
    ZYLCldInterval x, y;
    ZYLQuadrant quadrant;
    ZYLHalfPlane halfPlane;
    bool halfPlaneMessage;
  };
  // clang-format off
  const Row rows[] = {
      {P(1), P(1), kQ0, kPosX, true},                       {P(-1), P(1), kQ1, kNegX, true},
      {P(-1), P(-1), kQ2, kNegX, true},                     {P(1), P(-1), kQ3, kPosX, true},
      {P(1), P(0), kQUnknown, kPosX, false},                {P(0), P(1), kQUnknown, kPosY, false},
      {P(-1), P(0), kQUnknown, kNegX, false},               {P(0), P(-1), kQUnknown, kNegY, false},
      {I(-1, -1), I(-0.5, 0.5), kQUnknown, kNegX, false},
      {I(0, 1), P(2), kQUnknown, kPosY, false},  // touching zero overlaps
      {I(-1, 1), I(-1, 1), kQUnknown, kNoHalfPlane, false}, {P(0), P(0), kQUnknown, kNoHalfPlane, false},
      {P(NAN), P(1), kQUnknown, kPosY, false},              {P(NAN), P(NAN), kQUnknown, kNoHalfPlane, false},
  };
  // clang-format on
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  for (const Row& r : rows) {
    DiagnosticsCapture capture;
    EXPECT_EQ(GetQuadrant(filter, r.x, r.y), r.quadrant);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(GetHalfPlane(filter, r.x, r.y), r.halfPlane);
    if (r.halfPlaneMessage) {
      EXPECT_EQ(capture.Lines(), std::vector<std::string>{kHalfPlane});
    } else {
      EXPECT_TRUE(capture.Lines().empty());
    }
  }
  EXPECT_EQ(filter.ErrorFlag, 0u);
  EXPECT_EQ(filter.CallCount, 0u);
}

TEST(CyclicOrderFilter, Compare) {
  struct Row {
    ZYLCldInterval x1, y1, x2, y2;
    ZYLQuadrant q1, q2;
    int32_t result;
  };
  const ZYLCldInterval nearZero = I(-0.5, 0.5);
  const Row rows[] = {
      // Known, different quadrants: no arithmetic (the values would say otherwise).
      {P(-1), P(-1), P(1), P(1), kQ0, kQ1, -1},
      {P(1), P(1), P(-1), P(-1), kQ3, kQ1, 1},
      // Same quadrant: the determinant.
      {P(1), P(1), P(1), P(2), kQUnknown, kQUnknown, -1},
      {P(1), P(2), P(1), P(1), kQUnknown, kQUnknown, 1},
      // Same quadrant, collinear: the determinant is undecided and the filter never answers 0.
      {P(1), P(1), P(2), P(2), kQUnknown, kQUnknown, -666},
      // d1 near pi, d2 in quadrant 0: d2 comes first.
      {P(-1), nearZero, P(1), P(1), kQUnknown, kQUnknown, 1},
      {P(1), P(1), P(-1), nearZero, kQUnknown, kQUnknown, -1},
      // Near pi against quadrant 1: the determinant decides ((−1, ±0.5) lies after (−1, 1)).
      {P(-1), nearZero, P(-1), P(1), kQUnknown, kQUnknown, 1},
      {P(-1), I(-0.5, 2), P(-1), P(1), kQUnknown, kQUnknown, 666},  // determinant undecided, turned to 666
      // Near the positive x axis: never decided from the tables.
      {P(1), nearZero, P(1), P(1), kQUnknown, kQUnknown, 666},
      {P(1), P(1), P(1), nearZero, kQUnknown, kQUnknown, 666},
      {P(1), nearZero, P(2), nearZero, kQUnknown, kQUnknown, 666},
      // Two half-planes.
      {nearZero, P(-1), nearZero, P(1), kQUnknown, kQUnknown, 1},
      {nearZero, P(1), nearZero, P(-1), kQUnknown, kQUnknown, -1},
      {P(-1), nearZero, nearZero, P(1), kQUnknown, kQUnknown, 666},
      {nearZero, P(1), I(-0.5, 0.25), P(1), kQUnknown, kQUnknown, -666},  // same half-plane, undecided determinant
      {P(-1), I(-0.5, 0.75), P(-1), P(0.25), kQUnknown, kQUnknown, 666},  // only d2 known: the -666 of d2 vs d1 -> 666
      {P(-1), I(-0.5, 0.75), P(-1), P(4), kQUnknown, kQUnknown, 1},       // ... and a decided one turned round
      // No direction known.
      {I(-1, 1), I(-1, 1), P(1), P(1), kQUnknown, kQUnknown, 666},
      {P(0), P(0), P(0), P(0), kQUnknown, kQUnknown, 666},
  };
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  DiagnosticsCapture capture;
  int index = 0;
  for (const Row& r : rows) {
    EXPECT_EQ(CompareIntervalInCyclicOrder(filter, r.x1, r.y1, r.x2, r.y2, r.q1, r.q2), r.result) << "row " << index;
    ++index;
  }
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(filter.ErrorFlag, 0u);
}

// One coordinate of a direction: the exact difference a - b of two doubles.
struct Coord {
  double a;
  double b;
};
struct Dir {
  Coord x;
  Coord y;
};

ZYLCldInterval FilterCoord(const Coord& c) { return ZYLCldInterval(c.a) - ZYLCldInterval(c.b); }
Exact ExactCoord(const Coord& c) { return Exact(c.a) - Exact(c.b); }
mpq_class RefCoord(const Coord& c) { return mpq_class(c.a) - mpq_class(c.b); }

std::string Hex(const Dir& d1, const Dir& d2) {
  char text[512];
  std::snprintf(text, sizeof text, "{{{%a, %a}, {%a, %a}}, {{%a, %a}, {%a, %a}}}", d1.x.a, d1.x.b, d1.y.a, d1.y.b,
                d2.x.a, d2.x.b, d2.y.a, d2.y.b);
  return text;
}

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  double Uniform() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng_); }
  int Int(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double Nudge(double x, int ulps) {
    for (int i = 0; i < ulps; ++i) {
      x = std::nextafter(x, HUGE_VAL);
    }
    for (int i = 0; i > ulps; --i) {
      x = std::nextafter(x, -HUGE_VAL);
    }
    return x;
  }
  // A coordinate: random, exactly zero (a - a), a few ulps from zero, or tiny.
  Coord AnyCoord() {
    switch (Int(6)) {
      case 0: {
        const double a = Uniform();
        return {a, a};
      }
      case 1: {
        const double a = Uniform();
        return {Nudge(a, Int(7) - 3), a};
      }
      case 2:
        return {Uniform() * 0x1p-1000, 0.0};
      default:
        return {Uniform(), Uniform()};
    }
  }
  Dir AnyDir() { return {AnyCoord(), AnyCoord()}; }
  // A direction built collinear with d (scaled by a power of two, maybe reversed), then maybe nudged.
  Dir Near(const Dir& d, bool nudge) {
    const double k = std::ldexp(Int(2) == 0 ? 1.0 : -1.0, Int(5) - 2);
    Dir r{{d.x.a * k, d.x.b * k}, {d.y.a * k, d.y.b * k}};
    if (nudge) {
      Coord& c = Int(2) == 0 ? r.x : r.y;
      c.a = Nudge(c.a, Int(9) - 4);
    }
    return r;
  }

 private:
  std::mt19937_64 rng_;
};

// The filter never contradicts the exact answer, the exact object always gives it, and a filter
// answer is strict only where the exact answer is a strict order.
TEST(CyclicOrderDifferential, FilterAndExactAgainstReference) {
  const uint64_t seed = TestSeed("CyclicOrderDifferential.FilterAndExactAgainstReference");
  Generator gen(seed);
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  ZYLR3DPredicates2FromRationalCoordinates exact;
  DiagnosticsCapture capture;  // the zero vectors' messages
  int decided = 0;
  int undecided = 0;
  int failures = 0;
  const int kRounds = 100000;
  for (int i = 0; i < kRounds && failures < 10; ++i) {
    const int family = i % 4;  // random, clustered, collinear, random with passed quadrants
    const Dir d1 = gen.AnyDir();
    const Dir d2 = family == 1 ? gen.Near(d1, true) : family == 2 ? gen.Near(d1, false) : gen.AnyDir();
    const mpq_class x1 = RefCoord(d1.x), y1 = RefCoord(d1.y), x2 = RefCoord(d2.x), y2 = RefCoord(d2.y);
    const int ref = RefCyclicOrder(x1, y1, x2, y2);

    const ZYLExactCyclicOrder e =
        CompareRationalInCyclicOrder(exact, ExactCoord(d1.x), ExactCoord(d1.y), ExactCoord(d2.x), ExactCoord(d2.y));
    // The reference's 7 / 8: a zero first / second direction, without order.
    const ZYLZeroDirection refZero = ref == 7   ? ZYLZeroDirection::kFirst
                                     : ref == 8 ? ZYLZeroDirection::kSecond
                                                : ZYLZeroDirection::kNone;
    const int refOrder = refZero == ZYLZeroDirection::kNone ? ref : 0;
    if (e.zero != refZero || e.order != refOrder) {
      ++failures;
      ADD_FAILURE() << "exact " << e.order << " zero " << static_cast<int>(e.zero) << " reference " << ref << " at "
                    << Hex(d1, d2);
    }

    ZYLQuadrant q1 = kQUnknown;
    ZYLQuadrant q2 = kQUnknown;
    if (family == 3 || (family == 1 && gen.Int(2) == 0)) {
      const int rq1 = RefQuadrant(x1, y1);
      const int rq2 = RefQuadrant(x2, y2);
      const int pass = gen.Int(3);
      if (rq1 >= 0 && pass != 1) {
        q1 = static_cast<ZYLQuadrant>(rq1);
      }
      if (rq2 >= 0 && pass != 0) {
        q2 = static_cast<ZYLQuadrant>(rq2);
      }
    }
    const int32_t f = CompareIntervalInCyclicOrder(filter, FilterCoord(d1.x), FilterCoord(d1.y), FilterCoord(d2.x),
                                                   FilterCoord(d2.y), q1, q2);
    if (IsUndecided666(f)) {
      ++undecided;
      continue;
    }
    ++decided;
    if ((f != -1 && f != 1) || f != ref) {
      ++failures;
      ADD_FAILURE() << "filter " << f << " reference " << ref << " quadrants " << q1 << " " << q2 << " at "
                    << Hex(d1, d2);
    }
  }
  std::printf("filter decided %d, handed over %d\n", decided, undecided);
  EXPECT_GT(decided, kRounds / 4);
  EXPECT_GT(undecided, 0);
  EXPECT_EQ(filter.ErrorFlag, 0u);
}

// Wide intervals: a strict filter answer must hold for every vector of the two boxes (checked at the
// corners and the centres, exactly).
TEST(CyclicOrderDifferential, BoxesAgainstReference) {
  const uint64_t seed = TestSeed("CyclicOrderDifferential.BoxesAgainstReference");
  Generator gen(seed);
  ZYLR3DPredicates2FromIntervalCoordinates filter;
  int decided = 0;
  for (int i = 0; i < 30000; ++i) {
    double c[4];
    double w[4];
    for (int k = 0; k < 4; ++k) {
      c[k] = gen.Int(4) == 0 ? 0.0 : gen.Uniform();
      w[k] = gen.Int(3) == 0 ? 0.0 : std::ldexp(std::fabs(gen.Uniform()), -gen.Int(12));
    }
    ZYLCldInterval box[4];
    for (int k = 0; k < 4; ++k) {
      box[k] = I(c[k] - w[k], c[k] + w[k]);
    }
    const int32_t f = CompareIntervalInCyclicOrder(filter, box[0], box[1], box[2], box[3], kQUnknown, kQUnknown);
    if (IsUndecided666(f)) {
      continue;
    }
    ++decided;
    ASSERT_TRUE(f == -1 || f == 1) << f;
    for (int corner = 0; corner <= 16; ++corner) {  // the 16 corners, then the centre
      mpq_class v[4];
      for (int k = 0; k < 4; ++k) {
        const mpq_class lo(box[k].Lower());
        const mpq_class hi(box[k].Upper());
        v[k] = corner == 16 ? (lo + hi) / 2 : ((corner >> k) & 1) != 0 ? hi : lo;
      }
      const int ref = RefCyclicOrder(v[0], v[1], v[2], v[3]);
      ASSERT_EQ(f, ref) << std::hexfloat << box[0].Lower() << " " << box[0].Upper() << " " << box[1].Lower() << " "
                        << box[1].Upper() << " " << box[2].Lower() << " " << box[2].Upper() << " " << box[3].Lower()
                        << " " << box[3].Upper();
    }
  }
  std::printf("filter decided %d boxes\n", decided);
  EXPECT_GT(decided, 1000);
}

}  // namespace
