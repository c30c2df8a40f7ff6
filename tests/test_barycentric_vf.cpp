// VF and FV vertices in both implementations: the worked examples in both record orders, the
// degenerate and non-finite cases with their codes, texts and markers, the allocator failures, and a
// differential on exactly coplanar vertices (random, nearly collinear triangles, mixed magnitudes)
// whose coordinates are known exactly by construction.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "frame/codes.h"
#include "interval/barycentric.h"
#include "rational/barycentric.h"
#include "support/block_access.h"
#include "support/exact_reference.h"
#include "support/gmp_exact_bridge.h"
#include "support/hex_text.h"
#include "support/lv_fixture.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

const char kFilterText[] = "ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesVF : nul dir!!!";
const char kExactText[] =
    "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesVF  : Error: zero area triangle !!! ";

enum : uint64_t { kT0 = 1, kT1, kT2, kV, kTriangle = 200 };

struct VFPoints {
  double p[4][3];  // T0, T1, T2, V
};

void Place(LVWorld& w, const VFPoints& g) {
  for (int i = 0; i < 4; ++i) {
    w.AddPoint(kT0 + i, g.p[i][0], g.p[i][1], g.p[i][2]);
  }
  w.AddTriangle(kTriangle, kT0, kT1, kT2);
}

void Move(LVWorld& w, const VFPoints& g) {
  for (int i = 0; i < 4; ++i) {
    w.MovePoint(kT0 + i, g.p[i][0], g.p[i][1], g.p[i][2]);
  }
}

std::string Describe(const VFPoints& g) {
  std::string s;
  for (const auto& p : g.p) {
    s += HexBraced(p, 3) + " ";
  }
  return s;
}

// V = t T0 + s T1 + (1 - t - s) T2 on exact rationals.
bool SatisfiesIdentity(const VFPoints& g, const mpq_class& t, const mpq_class& s) {
  for (int k = 0; k < 3; ++k) {
    if (mpq_class(g.p[3][k]) != t * g.p[0][k] + s * g.p[1][k] + (1 - t - s) * g.p[2][k]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The second row's normal (-4, 0, 16) makes the filter divide along z and the exact object along x.
TEST(BarycentricVF, WorkedExamples) {
  struct Example {
    const char* name;
    VFPoints g;
    mpq_class t, s;
  };
  const Example examples[] = {
      {"flat triangle", {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}}}, mpq_class(1, 2), mpq_class(1, 4)},
      {"tilted triangle", {{{0, 0, 0}, {4, 0, 1}, {0, 4, 0}, {1, 1, 0.25}}}, mpq_class(1, 2), mpq_class(1, 4)},
      {"x-normal triangle", {{{0, 0, 0}, {0, 3, 0}, {0, 0, 5}, {0, 1, 1}}}, mpq_class(7, 15), mpq_class(1, 3)},
  };
  for (const Example& ex : examples) {
    SCOPED_TRACE(ex.name);
    ASSERT_TRUE(SatisfiesIdentity(ex.g, ex.t, ex.s));
    LVWorld w;
    Place(w, ex.g);
    const LVPair f = w.MakeVF(kV, kTriangle);
    const LVPair e = w.MakeVF(kV, kTriangle);
    EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.filter, f.first, f.second), 0);
    EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.exact, e.first, e.second), 0);
    EXPECT_EQ(w.LastVertexType(), FV);
    EXPECT_FALSE(w.LastOwnElementOnly());
    EXPECT_EQ(f.first->BarycentricData, nullptr);  // the VF record receives nothing
    EXPECT_EQ(e.first->BarycentricData, nullptr);
    ASSERT_NE(f.second->BarycentricData, nullptr);
    EXPECT_TRUE(IntervalContains(f.second->BarycentricData->FirstInterval, ex.t));
    EXPECT_TRUE(IntervalContains(f.second->BarycentricData->SecondInterval, ex.s));
    EXPECT_EQ(f.second->BarycentricData->RationalPair, nullptr);
    ASSERT_NE(Pair(e.second), nullptr);
    EXPECT_TRUE(ExactEquals(Pair(e.second)[0], ex.t));
    EXPECT_TRUE(ExactEquals(Pair(e.second)[1], ex.s));
    EXPECT_TRUE(IsMarker(e.second->BarycentricData->FirstInterval));
    // The VF record is not read: a null one changes nothing.
    EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.filter, nullptr, f.second), 0);
    EXPECT_TRUE(w.diagnostics.Lines().empty());
    EXPECT_EQ(w.exact->ErrorFlag, 0u);
  }
}

TEST(BarycentricVF, WrongTypesAndNullRecords) {
  LVWorld w;
  Place(w, {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}}});
  LV* vf = w.Make(VF, kV, kTriangle);
  LV* fe = w.Make(FE, kTriangle, kV);
  EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.filter, vf, nullptr), 1);
  EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.exact, vf, nullptr), 1);
  EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.filter, vf, fe), 3);
  EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.exact, vf, fe), 3);
  EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.filter, vf, vf), 3);
  EXPECT_EQ(w.CallbackCalls(), 0);
  EXPECT_EQ(w.arena.Calls(), 0);
  EXPECT_TRUE(w.diagnostics.Lines().empty());
}

// A zero normal (or one the filter cannot bound away from zero): the filter writes its text, leaves the
// markers in both intervals and answers 22; the exact object writes its text, sets the error flag and
// answers 0 with nothing created. Non-finite input: the exact object answers the same way and stores
// nothing; the filter stores nothing computed from it (markers, 22, and its text only where no axis
// decided).
TEST(BarycentricVF, DegenerateAndNonFinite) {
  const double nan = NAN;
  const double inf = HUGE_VAL;
  struct Row {
    const char* name;
    VFPoints g;
    bool withCallback;
    bool filterText;  // false: undecided without text (a normal decided from a non-finite input)
  };
  const Row rows[] = {
      {"collinear triangle", {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 0}}}, true, true},
      {"repeated vertex", {{{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {1, 1, 0}}}, true, true},
      {"no callback", {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}}}, false, true},
      {"NaN in T0", {{{nan, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}}}, true, true},
      {"NaN in the vertex only", {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, nan, 0}}}, true, false},
      {"Inf in T1", {{{0, 0, 0}, {inf, 0, 0}, {0, 4, 0}, {1, 1, 0}}}, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LVWorld w;
    Place(w, r.g);
    LV* vf = w.Make(VF, kV, kTriangle, 0, 0, PositionUndefined, r.withCallback);
    LV* fv = w.Make(FV, kTriangle, kV, 0, 0, InIT, r.withCallback);
    LV* vf2 = w.Make(VF, kV, kTriangle, 0, 0, PositionUndefined, r.withCallback);
    LV* fv2 = w.Make(FV, kTriangle, kV, 0, 0, InIT, r.withCallback);
    const int32_t fc = ComputeBarycentricCoordinatesVF(*w.filter, vf, fv);
    ASSERT_NE(fv->BarycentricData, nullptr);
    EXPECT_EQ(fc, kZYLUndecided);
    if (r.filterText) {
      ASSERT_EQ(w.diagnostics.Lines().size(), 1u);
      EXPECT_EQ(w.diagnostics.Lines()[0], kFilterText);
    } else {
      EXPECT_TRUE(w.diagnostics.Lines().empty());
    }
    EXPECT_TRUE(IsMarker(fv->BarycentricData->FirstInterval));
    EXPECT_TRUE(IsMarker(fv->BarycentricData->SecondInterval));
    w.diagnostics.Clear();
    EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.exact, vf2, fv2), 0);
    ASSERT_EQ(w.diagnostics.Lines().size(), 1u);
    EXPECT_EQ(w.diagnostics.Lines()[0], kExactText);
    EXPECT_EQ(w.exact->ErrorFlag, 1u);
    EXPECT_EQ(fv2->BarycentricData, nullptr);
    EXPECT_EQ(vf2->BarycentricData, nullptr);
    EXPECT_EQ(w.filter->ErrorFlag, 0u);
  }
}

TEST(BarycentricVF, AllocatorFailures) {
  const VFPoints g = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}}};
  const VFPoints collinear = {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 0}}};
  for (const VFPoints* points : {&g, &collinear}) {
    for (int mode = 0; mode < 2; ++mode) {
      LVWorld w;
      Place(w, *points);
      const LVPair r = w.MakeVF(kV, kTriangle);
      if (mode == 0) {
        w.filter->SetAllocator(nullptr);
        w.exact->SetAllocator(nullptr);
      } else {
        w.arena.FailFromNow();
      }
      EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.filter, r.first, r.second), 12);
      const int32_t expectedExact = points == &g ? 12 : 0;  // the zero-area answer asks for nothing
      EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.exact, r.first, r.second), expectedExact);
      EXPECT_EQ(r.second->BarycentricData, nullptr);
    }
  }
  // The block already there: the exact pair alone fails.
  LVWorld w;
  Place(w, g);
  const LVPair r = w.MakeVF(kV, kTriangle);
  ASSERT_EQ(ComputeBarycentricCoordinatesVF(*w.filter, r.first, r.second), 0);
  w.arena.FailFromNow();
  EXPECT_EQ(ComputeBarycentricCoordinatesVF(*w.exact, r.first, r.second), 12);
  EXPECT_EQ(r.second->BarycentricData->RationalPair, nullptr);
  EXPECT_TRUE(IntervalContains(r.second->BarycentricData->FirstInterval, mpq_class(1, 2)));
}

namespace {

enum class Family { Random, NearlyCollinear, NudgedCollinear, MixedMagnitude };

struct VFCase {
  VFPoints g;
  mpq_class t, s;
};

// T0, T1, T2 on an integer lattice, V = T2 + t (T0 - T2) + s (T1 - T2) with t, s multiples of 2^-8:
// every step is exact in doubles, so V lies in the plane exactly and (t, s) are its coordinates. A
// scale of each axis by a power of two and a translation by a coarse dyadic keep both properties.
// NudgedCollinear: T2 = T0 + 2 (T1 - T0) moved by a few ulps off the line, V on the edge T0 T1
// (T0 + (T1 - T0) k / 256, exact whatever T2 is), so t = 1 - k / 256 and s = k / 256.
VFCase MakeCase(std::mt19937_64& rng, Family family) {
  std::uniform_int_distribution<int64_t> big(-(int64_t(1) << 30), int64_t(1) << 30);
  std::uniform_int_distribution<int64_t> small(-4, 4);
  std::uniform_int_distribution<int> weight(-256, 512);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_int_distribution<int64_t> coarse(-1024, 1024);
  VFCase c;
  c.t = Dyadic(weight(rng), 8);
  c.s = Dyadic(weight(rng), 8);
  if (family == Family::NudgedCollinear) {
    std::uniform_int_distribution<int> ulps(1, 4);
    std::uniform_int_distribution<int> axis(0, 2);
    c.s = Dyadic(weight(rng), 8);
    c.t = 1 - c.s;
    for (;;) {
      for (int a = 0; a < 3; ++a) {
        c.g.p[0][a] = static_cast<double>(big(rng));
        c.g.p[1][a] = static_cast<double>(big(rng));
        c.g.p[2][a] = c.g.p[0][a] + 2.0 * (c.g.p[1][a] - c.g.p[0][a]);
        c.g.p[3][a] = c.g.p[0][a] + (c.g.p[1][a] - c.g.p[0][a]) * c.s.get_d();
      }
      double& nudged = c.g.p[2][axis(rng)];
      for (int n = ulps(rng); n > 0; --n) {
        nudged = std::nextafter(nudged, HUGE_VAL);
      }
      if (SatisfiesIdentity(c.g, c.t, c.s)) {
        return c;
      }
    }
  }
  for (;;) {
    int64_t t0[3], t1[3], t2[3];
    for (int k = 0; k < 3; ++k) {
      t0[k] = big(rng) >> (family == Family::NearlyCollinear ? 0 : 10);
      t1[k] = big(rng) >> (family == Family::NearlyCollinear ? 0 : 10);
      t2[k] = big(rng) >> (family == Family::NearlyCollinear ? 0 : 10);
      if (family == Family::NearlyCollinear) {
        const int64_t d = t1[k] / 4;
        t1[k] = t0[k] + d;
        t2[k] = t0[k] + 2 * d + small(rng);
      }
    }
    for (int k = 0; k < 3; ++k) {
      c.g.p[0][k] = static_cast<double>(t0[k]);
      c.g.p[1][k] = static_cast<double>(t1[k]);
      c.g.p[2][k] = static_cast<double>(t2[k]);
      const double a = c.g.p[0][k] - c.g.p[2][k];
      const double b = c.g.p[1][k] - c.g.p[2][k];
      c.g.p[3][k] = c.g.p[2][k] + (c.t.get_d() * a + c.s.get_d() * b);
    }
    if (family == Family::MixedMagnitude) {
      for (int k = 0; k < 3; ++k) {
        const int e = exponent(rng);
        const double offset = std::ldexp(static_cast<double>(coarse(rng)), e + 24);
        for (auto& p : c.g.p) {
          p[k] = std::ldexp(p[k], e) + offset;
        }
      }
    }
    if (SatisfiesIdentity(c.g, c.t, c.s)) {
      // A zero-area triangle is left to the degenerate table.
      const mpq_class ax = mpq_class(c.g.p[0][0]) - c.g.p[2][0], ay = mpq_class(c.g.p[0][1]) - c.g.p[2][1],
                      az = mpq_class(c.g.p[0][2]) - c.g.p[2][2];
      const mpq_class bx = mpq_class(c.g.p[1][0]) - c.g.p[2][0], by = mpq_class(c.g.p[1][1]) - c.g.p[2][1],
                      bz = mpq_class(c.g.p[1][2]) - c.g.p[2][2];
      if (ay * bz - az * by != 0 || az * bx - ax * bz != 0 || ax * by - ay * bx != 0) {
        return c;
      }
    }
  }
}

}  // namespace

// Every decided filter interval contains the exact coordinate, undecided leaves the markers, and the
// exact object stores exactly (t, s), which satisfy V = t T0 + s T1 + (1 - t - s) T2.
TEST(BarycentricVF, DifferentialOnCoplanarVertices) {
  const uint64_t seed = TestSeed("BarycentricVF.DifferentialOnCoplanarVertices");
  std::mt19937_64 rng(seed);
  for (Family family : {Family::Random, Family::NearlyCollinear, Family::NudgedCollinear, Family::MixedMagnitude}) {
    LVWorld w;
    Place(w, {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}}});
    const LVPair f = w.MakeVF(kV, kTriangle);
    const LVPair e = w.MakeVF(kV, kTriangle);
    int decided = 0;
    for (int i = 0; i < 1000; ++i) {
      const VFCase c = MakeCase(rng, family);
      SCOPED_TRACE(Describe(c.g));
      Move(w, c.g);
      const int32_t fc = ComputeBarycentricCoordinatesVF(*w.filter, f.first, f.second);
      ASSERT_EQ(ComputeBarycentricCoordinatesVF(*w.exact, e.first, e.second), 0);
      ASSERT_TRUE(ExactEquals(Pair(e.second)[0], c.t));
      ASSERT_TRUE(ExactEquals(Pair(e.second)[1], c.s));
      if (fc == kZYLUndecided) {
        ASSERT_TRUE(IsMarker(f.second->BarycentricData->FirstInterval));
        ASSERT_TRUE(IsMarker(f.second->BarycentricData->SecondInterval));
        continue;
      }
      ASSERT_EQ(fc, 0);
      ++decided;
      ASSERT_TRUE(IntervalContains(f.second->BarycentricData->FirstInterval, c.t));
      ASSERT_TRUE(IntervalContains(f.second->BarycentricData->SecondInterval, c.s));
    }
    std::printf("  family %d: %d of 1000 decided by the filter\n", static_cast<int>(family), decided);
    if (family != Family::NudgedCollinear) {
      EXPECT_GT(decided, 990);
    }
    EXPECT_EQ(w.exact->ErrorFlag, 0u);
  }
}

// Through operation 11: the VF record given alone fills its twin's block and gets none itself; the FV
// record given alone (or as the second argument) is computed from its own callback; a VF record
// without twin has no record to fill: 1.
TEST(BarycentricVF, ThroughOperation11) {
  const VFPoints g = {{{0, 0, 0}, {4, 0, 1}, {0, 4, 0}, {1, 1, 0.25}}};
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode == 0 ? "VF with twin" : mode == 1 ? "FV with twin" : mode == 2 ? "FV as second" : "VF alone");
    LVWorld w;
    Place(w, g);
    ZYLIR3DPredicates2* objects[2] = {w.filter, w.exact};
    for (ZYLIR3DPredicates2* object : objects) {
      const bool isFilter = object == w.filter;
      SCOPED_TRACE(isFilter ? "filter" : "exact object");
      const LVPair p = w.MakeVF(kV, kTriangle);
      int32_t code = 0;
      if (mode == 0) {
        code = object->ComputeBarycentricCoordinates(p.first, nullptr);
      } else if (mode == 1) {
        code = object->ComputeBarycentricCoordinates(p.second, nullptr);
      } else if (mode == 2) {
        p.second->Twin = nullptr;
        code = object->ComputeBarycentricCoordinates(nullptr, p.second);
      } else {
        p.first->Twin = nullptr;
        code = object->ComputeBarycentricCoordinates(p.first, nullptr);
      }
      EXPECT_EQ(p.first->BarycentricData, nullptr);
      if (mode == 3) {
        EXPECT_EQ(code, 1);
        EXPECT_EQ(p.second->BarycentricData, nullptr);
        continue;
      }
      EXPECT_EQ(code, 0);
      ASSERT_NE(p.second->BarycentricData, nullptr);
      if (isFilter) {
        EXPECT_TRUE(IntervalContains(p.second->BarycentricData->FirstInterval, mpq_class(1, 2)));
        EXPECT_TRUE(IntervalContains(p.second->BarycentricData->SecondInterval, mpq_class(1, 4)));
      } else {
        ASSERT_NE(Pair(p.second), nullptr);
        EXPECT_TRUE(ExactEquals(Pair(p.second)[0], mpq_class(1, 2)));
        EXPECT_TRUE(ExactEquals(Pair(p.second)[1], mpq_class(1, 4)));
      }
    }
    EXPECT_TRUE(w.diagnostics.Lines().empty());
  }
}
