// The orientation cases of an independent test suite (robust-predicates, tests/data/robust-predicates).
// Its sign convention may be the opposite of ours: the mapping is taken from our exact answers on the
// rows where both signs are non-zero, then every row must agree (zeros included). Its 2D signs are the
// true orientation: operation 25 on the points lifted to z = 0 gives that; operation 30 gives the sign
// for the differences rounded to double, which must agree wherever those differences are exact.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"

namespace {

// Each data row is a label, coordinates and an expected sign. The checks work in two passes: the
// exact object first answers every row, because one factor linking the two sign conventions has to
// be known before a row can be judged; then the filter, exact and reference signs are compared
// with the mapped sign. The answers are kept in a vector parallel to the rows, so index i means
// the same row in both.
struct PeerRow {
  std::string id;
  std::vector<double> v;  // 6 (2D) or 12 (3D) coordinates
  int sign;
};

// Returned rows always hold exactly the requested number of coordinates, which lets callers point
// at fixed offsets unchecked. An unreadable file fails the expectation and yields no rows.
std::vector<PeerRow> Read(const std::string& name, std::size_t coordinates) {
  const std::string path = std::string(ZYLR3D_TEST_DATA_DIR) + "/robust-predicates/" + name;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::vector<PeerRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::istringstream fields(line);
    PeerRow row;
    fields >> row.id;
    std::string text;
    while (fields >> text) {
      row.v.push_back(std::strtod(text.c_str(), nullptr));
    }
    EXPECT_EQ(row.v.size(), coordinates + 1) << line;
    // EXPECT_EQ only records the failure, so a row of the wrong length must also be skipped here.
    if (row.v.size() != coordinates + 1) {
      continue;
    }
    // The sign is the last number: a 3D row has 13, and v[12] moves out so that v keeps 12
    // coordinates.
    row.sign = static_cast<int>(row.v.back());
    row.v.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// +1 or -1: the factor that turns the suite's sign into ours, from the rows where both are non-zero.
int Mapping(const std::vector<PeerRow>& rows, const std::vector<int>& ours) {
  int plus = 0;
  int minus = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A zero has the same sign in both conventions, so it says nothing about the factor.
    if (ours[i] != 0 && rows[i].sign != 0) {
      (ours[i] == rows[i].sign ? plus : minus) += 1;
    }
  }
  // With 40 rows agreeing and 2 disagreeing this fails, yet the factor is still 1, and the
  // caller's second pass can name the 2 rows.
  EXPECT_TRUE(plus == 0 || minus == 0) << plus << " rows agree, " << minus << " disagree";
  EXPECT_GT(plus + minus, 0);
  return minus > plus ? -1 : 1;
}

void CheckOrientation3D(const char* file) {
  SCOPED_TRACE(file);
  const std::vector<PeerRow> rows = Read(file, 12);
  if (rows.empty()) {
    ADD_FAILURE() << "no rows";
    return;
  }
  KindObjects o;
  std::vector<int> ours;
  for (const PeerRow& r : rows) {
    ours.push_back(o.exact->SignOfOrientation3D(&r.v[0], &r.v[3], &r.v[6], &r.v[9]));
  }
  const int mapping = Mapping(rows, ours);
  int failures = 0;
  // Stops after ten failures, so the fallback count printed below covers only the rows reached.
  for (std::size_t i = 0; i < rows.size() && failures < 10; ++i) {
    const PeerRow& r = rows[i];
    const int filter = o.filter->SignOfOrientation3D(&r.v[0], &r.v[3], &r.v[6], &r.v[9]);
    const int reference = rawref::Orientation3DSign(&r.v[0], &r.v[3], &r.v[6], &r.v[9]);
    // The reference follows our convention and is compared unmapped. With a factor of -1 and a
    // suite sign of 1, all three must be -1.
    if (filter != mapping * r.sign || ours[i] != mapping * r.sign || reference != ours[i]) {
      ++failures;
      ADD_FAILURE() << r.id << ": filter " << filter << ", exact " << ours[i] << ", reference " << reference
                    << ", suite " << r.sign << " on {" << rawref::Hex(r.v.data(), 12) << "}";
    }
  }
  std::printf("%s: %zu rows, suite sign = %+d x ours, fallbacks %u\n", file, rows.size(), mapping,
              o.filter->GetRationalCallCount());
}

void CheckOrientation2D(const char* file) {
  SCOPED_TRACE(file);
  const std::vector<PeerRow> rows = Read(file, 6);
  if (rows.empty()) {
    ADD_FAILURE() << "no rows";
    return;
  }
  KindObjects o;
  // With a, b and c at z = 0, the cross product of b - a and c - a has only a z component, and up
  // - a has z = 1, so the 3D determinant equals the 2D one.
  const double up[3] = {0, 0, 1};
  std::vector<int> ours;
  for (const PeerRow& r : rows) {
    const double a[3] = {r.v[0], r.v[1], 0};
    const double b[3] = {r.v[2], r.v[3], 0};
    const double c[3] = {r.v[4], r.v[5], 0};
    ours.push_back(o.exact->SignOfOrientation3D(a, b, c, up));
  }
  const int mapping = Mapping(rows, ours);
  int failures = 0;
  int inexactRows = 0;
  int inexactRowsThatDiffer = 0;
  for (std::size_t i = 0; i < rows.size() && failures < 10; ++i) {
    const PeerRow& r = rows[i];
    const double a[3] = {r.v[0], r.v[1], 0};
    const double b[3] = {r.v[2], r.v[3], 0};
    const double c[3] = {r.v[4], r.v[5], 0};
    const int lifted = o.filter->SignOfOrientation3D(a, b, c, up);
    const int reference = rawref::Orientation2DExactSign(a, b, c);
    const int rounded = o.filter->SignOfOrientation2D(a, b, c);
    const int roundedExact = o.exact->SignOfOrientation2D(a, b, c);
    const int roundedReference = rawref::Orientation2DRoundedSign(a, b, c);
    bool exactDifferences = true;
    for (const double* p : {b, c}) {
      for (int k = 0; k < 2; ++k) {
        // A double difference counts as exact only if it equals the difference taken in Q. For 1 -
        // 2^-60 the double result is 1, so that row is inexact.
        exactDifferences = exactDifferences && rawref::Q(p[k] - a[k]) == rawref::Q(p[k]) - rawref::Q(a[k]);
      }
    }
    const int suite = mapping * r.sign;
    bool ok = lifted == suite && ours[i] == suite && reference == suite;
    ok = ok && rounded == roundedReference && roundedExact == roundedReference;
    // The true sign binds operation 30 only on rows with exact differences.
    ok = ok && (!exactDifferences || rounded == suite);
    inexactRows += !exactDifferences;
    // Such a row is counted for the report, not failed, provided operation 30 matches the rounded
    // reference.
    inexactRowsThatDiffer += !exactDifferences && rounded != suite;
    if (!ok) {
      ++failures;
      ADD_FAILURE() << r.id << ": 25 lifted filter " << lifted << ", exact " << ours[i] << ", reference " << reference
                    << "; 30 filter " << rounded << ", exact " << roundedExact << ", rounded reference "
                    << roundedReference << "; suite " << r.sign << " on {" << rawref::Hex(r.v.data(), 6) << "}";
    }
  }
  std::printf(
      "%s: %zu rows, suite sign = %+d x ours; %d rows with inexact differences, on %d of them "
      "operation 30 (rounded differences) differs from the true sign\n",
      file, rows.size(), mapping, inexactRows, inexactRowsThatDiffer);
}

// Each file derives its own factor, so two files with opposite conventions can both pass.
TEST(RobustPredicatesSuite, Orientation3D) {
  CheckOrientation3D("orient3d.txt");
  CheckOrientation3D("test-js-3d.txt");
}

TEST(RobustPredicatesSuite, Orientation2D) {
  CheckOrientation2D("orient2d.txt");
  CheckOrientation2D("test-js-2d.txt");
}

}  // namespace
