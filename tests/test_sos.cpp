// Simulation-of-simplicity coefficients (operation 27): the documented cases with their messages, and
// the filter against the exact object and an independent GMP computation for every (contrib, degree).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/diagnostics_capture.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {

const std::string kFilterContrib =
    "ZYLR3DPredicates2FromIntervalCoordinates::ComputeCoeffForSOSInMS : unknown contrib !!!";
const std::string kFilterDegree =
    "ZYLR3DPredicates2FromIntervalCoordinates::ComputeCoeffForSOSInMS : bad degree asked!!! ";
const std::string kExactContrib =
    "ZYLR3DPredicates2FromRationalCoordinates::ComputeCoeffForSOSInMS : unknown contrib !!!";
const std::string kExactDegree =
    "ZYLR3DPredicates2FromRationalCoordinates::ComputeCoeffForSOSInMS : bad degree asked!!! ";

// S1 = (1, 0, 0), S2 = (0, 1, 0), S3 = (1, 1, 0): one plane, det(S1, S2, S3) = 0.
constexpr double kPlanar[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}};
// Segments S1 = (2, 1, 0), S2 = (0, 3, 1), S3 = (1, 0, 5) from points away from the origin.
constexpr double kGeneral[6][3] = {{1, 1, 1}, {3, 2, 1}, {-1, 0, 2}, {-1, 3, 3}, {4, 4, 4}, {5, 4, 9}};

struct Row {
  const char* name;
  Kind kind;
  const double (*p)[3];
  int32_t contrib;
  int32_t degree;
  int32_t expected;
  uint32_t rationalCalls;  // the filter's exact object is not counted by this operation either
  std::vector<std::string> messages;
};

const Row kRows[] = {
    {"contrib 3 degree 3", Kind::kFilter, kPlanar, 3, 3, 1, 0, {}},
    {"contrib 2 degree 2", Kind::kFilter, kPlanar, 2, 2, 1, 0, {}},
    {"contrib 2 degree 3: zero, exact", Kind::kFilter, kPlanar, 2, 3, 0, 0, {}},
    {"contrib 3 degree 1: zero", Kind::kFilter, kPlanar, 3, 1, 0, 0, {}},
    {"contrib 3 degree 3, exact object", Kind::kExact, kPlanar, 3, 3, 1, 0, {}},
    {"contrib 2 degree 3, exact object", Kind::kExact, kPlanar, 2, 3, 0, 0, {}},
    // e = x: det((0, 0, 1), S2, S3) = -3 and det(S1, (0, -1, 3), S3) = -7, so c = -10.
    {"contrib 0 degree 3", Kind::kFilter, kGeneral, 0, 3, -1, 0, {}},
    {"contrib 1 degree 2", Kind::kExact, kGeneral, 1, 2, 1, 0, {}},
    {"contrib 4", Kind::kFilter, kPlanar, 4, 1, 0, 0, {kFilterContrib}},
    {"contrib -1, exact", Kind::kExact, kPlanar, -1, 1, 0, 0, {kExactContrib}},
    {"contrib and degree both out: contrib only", Kind::kFilter, kPlanar, 7, 9, 0, 0, {kFilterContrib}},
    {"degree 0", Kind::kFilter, kPlanar, 2, 0, 0, 0, {kFilterDegree}},
    {"degree 4", Kind::kFilter, kPlanar, 2, 4, 0, 0, {kFilterDegree}},
    {"degree 4, exact", Kind::kExact, kPlanar, 2, 4, 0, 0, {kExactDegree}},
    {"no exact object: silent 0", Kind::kFilterWithoutExact, kPlanar, 3, 3, 0, 0, {}},
    {"no exact object, bad contrib: silent 0", Kind::kFilterWithoutExact, kPlanar, 4, 1, 0, 0, {}},
};

TEST(SOSCoefficients, DocumentedCasesAndMessages) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<ZYLIR3DPredicates2> o = Make(row.kind);
    DiagnosticsCapture capture;
    const auto& p = row.p;
    EXPECT_EQ(o->ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], row.contrib, row.degree), row.expected);
    EXPECT_EQ(capture.Lines(), row.messages);
    EXPECT_EQ(o->GetIntervalCallCount(), 0u);
    EXPECT_EQ(o->GetRationalCallCount(), row.rationalCalls);
    EXPECT_EQ(o->GetErrorFlag(), 0u);
    const bool inRange = row.contrib >= 0 && row.contrib <= 3 && row.degree >= 1 && row.degree <= 3;
    if (row.kind != Kind::kFilterWithoutExact && inRange) {
      EXPECT_EQ(row.expected, rawref::SOSCoefficientSign(p[0], p[1], p[2], p[3], p[4], p[5], row.contrib, row.degree));
    }
  }
}

// Non-finite input or segments: the filter leaves the question to the exact object, which answers as
// for degenerate input.
TEST(SOSCoefficients, NonFiniteInputGivesTheExactObjectsAnswer) {
  const double big = 1.5e308;
  const double cases[][6][3] = {
      {{0, 0, 0}, {1, NAN, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}},
      {{0, 0, 0}, {HUGE_VAL, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}},
      {{-big, 0, 0}, {big, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}},  // S1.x overflows
  };
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  std::unique_ptr<ZYLIR3DPredicates2> exact = Make(Kind::kExact);
  for (const auto& p : cases) {
    for (int32_t contrib = 0; contrib < 4; ++contrib) {
      for (int32_t degree = 1; degree < 4; ++degree) {
        const int32_t e = exact->ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], contrib, degree);
        EXPECT_EQ(filter->ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], contrib, degree), e);
      }
    }
  }
}

// A null point: 0 without a message from both objects (as for an out-of-range contrib or degree).
TEST(SOSCoefficients, NullPointIsAnsweredZero) {
  for (Kind kind : {Kind::kFilter, Kind::kExact, Kind::kFilterWithoutExact}) {
    std::unique_ptr<ZYLIR3DPredicates2> o = Make(kind);
    DiagnosticsCapture capture;
    const auto& p = kGeneral;
    for (int missing = 0; missing < 6; ++missing) {
      const double* q[6] = {p[0], p[1], p[2], p[3], p[4], p[5]};
      q[missing] = nullptr;
      EXPECT_EQ(o->ComputeCoeffForSOSInMS(q[0], q[1], q[2], q[3], q[4], q[5], 0, 3), 0);
      EXPECT_EQ(o->ComputeCoeffForSOSInMS(q[0], q[1], q[2], q[3], q[4], q[5], 7, 9), 0);
    }
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{});
  }
}

// A NaN in a coordinate that the coefficient does not read (contrib 2 moves S1 only, and e x S1 does not
// read S1's coordinate on the axis e) leaves the sign of the rest; in a coordinate it reads, 0. Both
// objects, as their documentation says.
TEST(SOSCoefficients, NaNInACoordinateTheCoefficientDoesNotRead) {
  // kGeneral: S1 = (2, 1, 0), S2 = (0, 3, 1), S3 = (1, 0, 5); contrib 2 about x: det((0, 0, 1), S2, S3) = -3.
  double unreadNaN[6][3];
  double readNaN[6][3];
  for (int i = 0; i < 6; ++i) {
    for (int k = 0; k < 3; ++k) {
      unreadNaN[i][k] = kGeneral[i][k];
      readNaN[i][k] = kGeneral[i][k];
    }
  }
  unreadNaN[1][0] = NAN;  // S1.x, not read about x
  readNaN[1][1] = NAN;    // S1.y, read
  for (Kind kind : {Kind::kFilter, Kind::kExact}) {
    std::unique_ptr<ZYLIR3DPredicates2> o = Make(kind);
    const auto& u = unreadNaN;
    const auto& r = readNaN;
    EXPECT_EQ(o->ComputeCoeffForSOSInMS(u[0], u[1], u[2], u[3], u[4], u[5], 2, 3), -1);
    EXPECT_EQ(o->ComputeCoeffForSOSInMS(r[0], r[1], r[2], r[3], r[4], r[5], 2, 3), 0);
    // contrib 3 does not read S3's coordinate on the axis either; contrib 0 reads everything.
    EXPECT_EQ(o->ComputeCoeffForSOSInMS(u[0], u[1], u[2], u[3], u[4], u[5], 0, 3), 0);
  }
}

TEST(SOSCoefficients, FilterExactAndReferenceAgreeOnEveryFamily) {
  rawref::Generator gen(TestSeed("SOSCoefficients.FilterExactAndReferenceAgreeOnEveryFamily"));
  std::unique_ptr<ZYLIR3DPredicates2> filter = Make(Kind::kFilter);
  std::unique_ptr<ZYLIR3DPredicates2> exact = Make(Kind::kExact);
  for (rawref::Family f : rawref::kAllFamilies) {
    SCOPED_TRACE(rawref::Name(f));
    int failures = 0;
    int zeros = 0;
    for (int i = 0; i < 300 && failures < 5; ++i) {
      // Planar draws make the unperturbed product vanish in the degenerate families.
      const rawref::PointCase c = gen.Draw(f, i % 3 == 0);
      const auto& p = c.p;
      for (int32_t contrib = 0; contrib < 4; ++contrib) {
        for (int32_t degree = 1; degree < 4; ++degree) {
          const int ref = rawref::SOSCoefficientSign(p[0], p[1], p[2], p[3], p[4], p[5], contrib, degree);
          const int byFilter = filter->ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], contrib, degree);
          const int byExact = exact->ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], contrib, degree);
          zeros += ref == 0;
          if (byFilter != ref || byExact != ref) {
            ++failures;
            double flat[18];
            for (int j = 0; j < 18; ++j) {
              flat[j] = p[j / 3][j % 3];
            }
            ADD_FAILURE() << "contrib " << contrib << " degree " << degree << ": filter " << byFilter << ", exact "
                          << byExact << ", reference " << ref << " on {" << rawref::Hex(flat, 18) << "}";
          }
        }
      }
    }
    EXPECT_EQ(failures, 0);
    std::printf("%-28s zero coefficients %d of %d\n", rawref::Name(f), zeros, 300 * 12);
  }
}

}  // namespace
