// Hostile inputs to every operation of the interface, on a filter with its exact object, a filter without
// exact object and an exact object alone: null and malformed records, non-finite, subnormal, huge and
// mixed coordinates, degenerate geometry, missing or failing allocators, every caller rounding mode with
// and without FTZ/DAZ. Each call answers a code of its operation's table and leaves the caller's FP
// environment as it was; on truthful input the filter never contradicts the exact object, and its
// intervals enclose the exact object's barycentric values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/arena_allocator.h"
#include "support/caller_env.h"
#include "support/exact_reference.h"
#include "support/fp_state.h"
#include "support/gmp_exact_bridge.h"
#include "support/lv_fixture.h"
#include "support/raw_reference.h"
#include "support/result_codes.h"
#include "vertex/barycentric_block.h"
#include "support/object_kinds.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// Objects under test and the allocators they get.

const Kind kKinds[] = {Kind::kFilter, Kind::kFilterWithoutExact, Kind::kExact};

enum class Alloc { kNone, kArena, kNull, kFailAfter1, kFailAfter2, kFailAfter3 };
const Alloc kAllocs[] = {Alloc::kNone,       Alloc::kArena,      Alloc::kNull,
                         Alloc::kFailAfter1, Alloc::kFailAfter2, Alloc::kFailAfter3};

const char* Name(Alloc a) {
  switch (a) {
    case Alloc::kNone:
      return "no-allocator";
    case Alloc::kArena:
      return "arena";
    case Alloc::kNull:
      return "allocator-returns-null";
    case Alloc::kFailAfter1:
      return "fails-after-1";
    case Alloc::kFailAfter2:
      return "fails-after-2";
    case Alloc::kFailAfter3:
      return "fails-after-3";
  }
  return "?";
}

std::unique_ptr<ZYLIR3DPredicates2> MakeObject(Kind c, Alloc a, ArenaAllocator& arena) {
  std::unique_ptr<ZYLIR3DPredicates2> o(
      c == Kind::kExact ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates()
                          : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  if (c == Kind::kFilterWithoutExact) {
    o->SetRationalPredicates(nullptr);
  }
  switch (a) {
    case Alloc::kNone:
      return o;
    case Alloc::kArena:
      break;
    case Alloc::kNull:
      arena.FailFromNow();
      break;
    case Alloc::kFailAfter1:
      arena.FailAfter(1);
      break;
    case Alloc::kFailAfter2:
      arena.FailAfter(2);
      break;
    case Alloc::kFailAfter3:
      arena.FailAfter(3);
      break;
  }
  o->SetAllocator(&arena);
  return o;
}

// ---------------------------------------------------------------------------------------------------
// Result of one call: a code (bools as 0 / 1), and whether the operation gives one.

struct Outcome {
  int32_t code = 0;
  bool hasCode = true;
};

Outcome Code(int32_t c) { return {c, true}; }
Outcome Bool(bool b) { return {b ? 1 : 0, true}; }
Outcome NoCode() { return {0, false}; }

std::string Hex(const double* v, int n) {
  std::string s = "{";
  char b[40];
  for (int i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%a", v[i]);
    s += (i ? ", " : "") + std::string(b);
  }
  return s + "}";
}

// One call under every configuration: the outcome per configuration, checked against the table and
// the caller's environment.
struct Sweep {
  std::string context;
  int op;
  Outcome results[3];
  bool ran[3] = {false, false, false};
};

void CheckOutcome(const std::string& context, int op, Kind c, const Outcome& r) {
  if (!r.hasCode) {
    return;
  }
  const Codes& allowed = CodesOf(op).For(c);
  EXPECT_TRUE(allowed.count(r.code) != 0)
      << "operation " << op << " on " << Name(c) << " answered " << r.code << ", not one of " << Join(allowed) << "\n"
      << context;
}

void CheckAgreement(const std::string& context, int op, const Outcome& filter, const Outcome& exact) {
  if (!IsSignOrOrder(op) || !filter.hasCode || !exact.hasCode) {
    return;
  }
  if (IsSign(filter.code) && IsSign(exact.code)) {
    EXPECT_EQ(filter.code, exact.code) << "operation " << op << ": filter contradicts the exact object\n" << context;
  }
}

// Runs `call` under `env`, checking that the environment is unchanged afterwards.
Outcome CallIn(const CallerEnv& env, const std::string& context, const std::function<Outcome()>& call) {
  CallerEnvGuard guard(env);
  const FpState before = ReadFpState();
  const Outcome r = call();
  const FpState after = ReadFpState();
  EXPECT_TRUE(before == after) << "environment changed in " << env.Name() << ": " << Describe(before) << " -> "
                               << Describe(after) << "\n"
                               << context;
  return r;
}

const CallerEnv& EnvFor(size_t i) { return AllCallerEnvs()[i % AllCallerEnvs().size()]; }

// ---------------------------------------------------------------------------------------------------
// Raw-coordinate operations (21, 25 to 30, 27): points of hostile values.

struct PointsCase {
  std::string name;
  double p[6][3];
  int32_t contrib;
  int32_t degree;
};

std::vector<PointsCase> PointsCases() {
  std::vector<PointsCase> cases;
  const double base[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 1, 1}};
  // One hostile value in each coordinate slot of a general-position configuration.
  int k = 0;
  for (double v : rawref::kHostileValues) {
    for (int slot = 0; slot < 18; ++slot) {
      PointsCase c{"one value", {}, k % 4, 1 + k % 3};
      std::copy(&base[0][0], &base[0][0] + 18, &c.p[0][0]);
      c.p[slot / 3][slot % 3] = v;
      cases.push_back(c);
      ++k;
    }
    // Every coordinate the same value: coincident points.
    PointsCase all{"all equal", {}, k % 4, 1 + k % 3};
    std::fill(&all.p[0][0], &all.p[0][0] + 18, v);
    cases.push_back(all);
    ++k;
  }
  // Degenerate geometry: coincident, collinear, coplanar points, zero-length segments.
  const PointsCase degenerate[] = {
      {"coincident", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0, 1},
      {"collinear", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}, {0, 0, 0}, {5, 5, 5}}, 1, 2},
      {"coplanar", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 3, 0}}, 2, 3},
      {"zero segments", {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {3, 3, 3}, {3, 3, 3}}, 3, 1},
      {"unrepresentable differences",
       {{1e17, 1, 0}, {1, 1e17, 0}, {-1e17, 1, 0}, {1, -1e17, 1}, {1e17, 1e17, 1}, {1, 1, 1e17}},
       0,
       3},
      {"tiny and huge",
       {{0x1p-1074, 1e300, 0},
        {1e300, 0x1p-1074, 0},
        {0, 0, 1e300},
        {-1e300, 1e300, 0x1p-1074},
        {0x1p-1074, 0x1p-1074, 0x1p-1074},
        {1e300, 1e300, 1e300}},
       1,
       1},
      {"subnormal plane",
       {{0x1p-1074, 0, 0},
        {0, 0x1p-1074, 0},
        {0, 0, 0x1p-1074},
        {0x1p-1073, 0x1p-1073, 0},
        {0, 0, 0},
        {0x1p-1074, 0x1p-1074, 0x1p-1074}},
       2,
       2},
      {"negative zeros",
       {{-0.0, -0.0, -0.0}, {0.0, -0.0, 0.0}, {-0.0, 0.0, -0.0}, {0, 0, 0}, {-0.0, 1, 0}, {1, -0.0, 0}},
       3,
       3},
      {"overflowing products",
       {{-1e300, -1e300, -1e300},
        {1e300, 1e300, -1e300},
        {1e300, -1e300, 1e300},
        {-1e300, 1e300, 1e300},
        {DBL_MAX, 0, 0},
        {-DBL_MAX, DBL_MAX, 0}},
       0,
       2},
  };
  for (const PointsCase& c : degenerate) {
    cases.push_back(c);
  }
  // Near-degenerate and out-of-range families of the raw-sign tests (planar ones for the 2D operations).
  rawref::Generator generator(TestSeed() + 3);
  for (rawref::Family f : rawref::kAllFamilies) {
    for (int planar = 0; planar < 2; ++planar) {
      for (int j = 0; j < 30; ++j) {
        const rawref::PointCase drawn = generator.Draw(f, planar != 0);
        PointsCase c{std::string(rawref::Name(f)) + (planar ? " planar" : ""), {}, j % 4, 1 + j % 3};
        std::copy(&drawn.p[0][0], &drawn.p[0][0] + 18, &c.p[0][0]);
        cases.push_back(c);
      }
    }
  }
  // Random picks from the hostile values, with out-of-range SOS selectors now and then.
  std::mt19937_64 rng(TestSeed());
  const size_t n = sizeof rawref::kHostileValues / sizeof rawref::kHostileValues[0];
  for (int i = 0; i < 300; ++i) {
    const int32_t selectors[] = {-1, 0, 1, 2, 3, 4, INT32_MIN, INT32_MAX};
    PointsCase c{"random hostile", {}, selectors[rng() % 8], selectors[rng() % 8]};
    for (int j = 0; j < 18; ++j) {
      (&c.p[0][0])[j] = rng() % 3 == 0 ? rawref::kHostileValues[rng() % n] : static_cast<double>(rng() % 5) - 2.0;
    }
    cases.push_back(c);
  }
  return cases;
}

Outcome CallRaw(ZYLIR3DPredicates2& o, int op, const PointsCase& c, int32_t* longest) {
  const auto& p = c.p;
  switch (op) {
    case 21:
      return Bool(o.IsANullAreaTriangle(&p[0][0], longest));
    case 25:
      return Code(o.SignOfOrientation3D(p[0], p[1], p[2], p[3]));
    case 26:
      return Code(o.SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]));
    case 27:
      return Code(o.ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], c.contrib, c.degree));
    case 28:
      return Code(o.SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]));
    case 29:
      return Code(o.SignOfDeterminant2x2(p[0][0], p[0][1], p[1][0], p[1][1]));
    case 30:
      return Code(o.SignOfOrientation2D(p[0], p[1], p[2]));
  }
  return NoCode();
}

// Every case in every caller environment. Finite input: both objects give the exact answer, and a
// filter without exact object is right whenever it answers +1 or -1.
TEST(HostileInputs, RawCoordinateOperations) {
  const std::vector<PointsCase> cases = PointsCases();
  for (int op : {21, 25, 26, 27, 28, 29, 30}) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const PointsCase& c = cases[i];
      int32_t expected = 0;
      int32_t expectedLongest = -7;
      const bool hasReference = rawref::ExpectedAnswer(op, c.p, c.contrib, c.degree, &expected, &expectedLongest);
      ArenaAllocator arena;
      DiagnosticsCapture quiet;
      std::unique_ptr<ZYLIR3DPredicates2> objects[3];
      for (int k = 0; k < 3; ++k) {
        objects[k] = MakeObject(kKinds[k], Alloc::kArena, arena);
      }
      for (const CallerEnv& env : AllCallerEnvs()) {
        const std::string context = "operation " + std::to_string(op) + " " + c.name + " points " +
                                    Hex(&c.p[0][0], 18) + " contrib " + std::to_string(c.contrib) + " degree " +
                                    std::to_string(c.degree) + " in " + env.Name();
        Outcome results[3];
        int32_t longest[3] = {-7, -7, -7};
        for (int k = 0; k < 3; ++k) {
          results[k] = CallIn(env, context, [&] { return CallRaw(*objects[k], op, c, &longest[k]); });
          CheckOutcome(context, op, kKinds[k], results[k]);
          if (op == 21) {
            // The longest edge is written only for a null area, and is then -1, 0, 1 or 2.
            if (results[k].code == 1) {
              EXPECT_TRUE(longest[k] >= -1 && longest[k] <= 2) << "longest edge " << longest[k] << "\n" << context;
            } else {
              EXPECT_EQ(longest[k], -7) << "longest edge written for a non-null area\n" << context;
            }
          }
        }
        CheckAgreement(context, op, results[0], results[2]);
        if (op == 21 && results[0].code == 0) {
          // The filter rules a null area out only when it is certain.
          EXPECT_EQ(results[2].code, 0) << "filter says not null, exact object says null\n" << context;
        }
        if (op == 21 && results[0].code == 1 && results[2].code == 1) {
          EXPECT_EQ(longest[0], longest[2]) << "longest edge\n" << context;
        }
        if (hasReference) {
          EXPECT_EQ(results[0].code, expected) << "filter against GMP\n" << context;
          EXPECT_EQ(results[2].code, expected) << "exact object against GMP\n" << context;
          if (op != 21 && (results[1].code == 1 || results[1].code == -1)) {
            EXPECT_EQ(results[1].code, expected) << "filter without exact object against GMP\n" << context;
          }
          if (op == 21 && expected == 1) {
            EXPECT_EQ(longest[2], expectedLongest) << "longest edge against GMP\n" << context;
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Operations on local vertex records.
//
// Geometry of every scene: triangle 100 = (0,0,0) (4,0,0) (0,4,0) of points 1, 2, 3; point 4 = (1,1,0)
// inside it; edge 200 = points 5 (1,1,-1), 6 (1,1,3) piercing it at point 4; edge 201 = points 2, 3 (an
// edge of the triangle); edge 202 = points 4, 7 (3,3,0) crossing edge 201 at (2,2,0); triangles 300
// (plane x = 1) and 301 (plane y = 1) meeting triangle 100 in (1,1,0); edge 203 = points 8 (1,0,0),
// 9 (0,1,0) in the triangle's plane, with point 10 (0.5,0.5,0) on it. Hostile scenes move points to
// hostile coordinates.

enum : uint64_t {
  kP0 = 1,
  kP1 = 2,
  kP2 = 3,
  kInner = 4,
  kE0 = 5,
  kE1 = 6,
  kCross = 7,
  kC0 = 8,
  kC1 = 9,
  kOnC = 10,
  kTriangle = 100,
  kPiercing = 200,
  kSide = 201,
  kCrossing = 202,
  kCoplanarEdge = 203,
  kPlaneX = 300,
  kPlaneY = 301,
};

struct Scene {
  LVWorld world;

  void Geometry() {
    world.AddPoint(kP0, 0, 0, 0);
    world.AddPoint(kP1, 4, 0, 0);
    world.AddPoint(kP2, 0, 4, 0);
    world.AddPoint(kInner, 1, 1, 0);
    world.AddPoint(kE0, 1, 1, -1);
    world.AddPoint(kE1, 1, 1, 3);
    world.AddPoint(kCross, 3, 3, 0);
    world.AddPoint(kC0, 1, 0, 0);
    world.AddPoint(kC1, 0, 1, 0);
    world.AddPoint(kOnC, 0.5, 0.5, 0);
    world.AddPoint(11, 1, 0, 1);
    world.AddPoint(12, 1, 5, 0);
    world.AddPoint(13, 0, 1, 1);
    world.AddPoint(14, 5, 1, 0);
    world.AddTriangle(kTriangle, kP0, kP1, kP2);
    world.AddEdge(kPiercing, kE0, kE1);
    world.AddEdge(kSide, kP1, kP2);
    world.AddEdge(kCrossing, kInner, kCross);
    world.AddEdge(kCoplanarEdge, kC0, kC1);
    world.AddTriangle(kPlaneX, kC0, 11, 12);
    world.AddTriangle(kPlaneY, kC1, 13, 14);
  }
};

// Keys of a record of `type`: own element, other element, third element.
void KeysFor(int32_t type, uint64_t* keys) {
  switch (type) {
    case VV:
      keys[0] = kInner;
      keys[1] = kInner;
      break;
    case VE:
      keys[0] = kOnC;
      keys[1] = kCoplanarEdge;
      break;
    case EV:
      keys[0] = kCoplanarEdge;
      keys[1] = kOnC;
      break;
    case VF:
      keys[0] = kInner;
      keys[1] = kTriangle;
      break;
    case FV:
      keys[0] = kTriangle;
      keys[1] = kInner;
      break;
    case EE:
      keys[0] = kSide;
      keys[1] = kCrossing;
      break;
    case EF:
      keys[0] = kPiercing;
      keys[1] = kTriangle;
      break;
    case FE:
      keys[0] = kTriangle;
      keys[1] = kPiercing;
      break;
    case TTT:
      keys[0] = kTriangle;
      keys[1] = kPlaneX;
      keys[2] = kPlaneY;
      break;
    default:
      keys[0] = kTriangle;
      keys[1] = kCoplanarEdge;
      break;
  }
}

int32_t MirrorType(int32_t type) {
  switch (type) {
    case VV:
      return VV;
    case VE:
      return EV;
    case EV:
      return VE;
    case VF:
      return FV;
    case FV:
      return VF;
    case EE:
      return EE;
    case EF:
      return FE;
    case FE:
      return EF;
    default:
      return -100;  // no twin
  }
}

// How a hostile record is malformed.
enum class Defect {
  kNone,
  kNoCallback,
  kNoTwin,
  kWrongTwin,
  kTwinNoCallback,
  kSelfTwin,
  kOneWayTwin,
  kNestedNull,
  kNestedSelf,
  kNestedCycle,
  kNestedDeepChain,
  kNestedWrongType,
};
const Defect kDefects[] = {Defect::kNone,        Defect::kNoCallback,      Defect::kNoTwin,
                           Defect::kWrongTwin,   Defect::kTwinNoCallback,  Defect::kSelfTwin,
                           Defect::kOneWayTwin,  Defect::kNestedNull,      Defect::kNestedSelf,
                           Defect::kNestedCycle, Defect::kNestedDeepChain, Defect::kNestedWrongType};

const char* Name(Defect d) {
  switch (d) {
    case Defect::kNone:
      return "well-formed";
    case Defect::kNoCallback:
      return "no callback";
    case Defect::kNoTwin:
      return "no twin";
    case Defect::kWrongTwin:
      return "twin of wrong type";
    case Defect::kTwinNoCallback:
      return "twin without callback";
    case Defect::kNestedNull:
      return "nested null";
    case Defect::kNestedSelf:
      return "nested itself";
    case Defect::kNestedCycle:
      return "nested cycle";
    case Defect::kSelfTwin:
      return "its own twin";
    case Defect::kOneWayTwin:
      return "twin not linked back";
    case Defect::kNestedDeepChain:
      return "nested chain of 12";
    case Defect::kNestedWrongType:
      return "nested record inside a triangle";
  }
  return "?";
}

LV* MakeRecord(LVWorld& w, int32_t type, int32_t position, Defect defect) {
  uint64_t keys[4] = {0, 0, 0, 0};
  KeysFor(type, keys);
  LV* lv = w.Make(type, keys[0], keys[1], keys[2], 0, position, defect != Defect::kNoCallback);
  const int32_t mirror = MirrorType(type);
  if (defect == Defect::kSelfTwin) {
    lv->Twin = lv;
  } else if (mirror != -100 && defect != Defect::kNoTwin) {
    const int32_t twinType = defect == Defect::kWrongTwin ? (mirror + 3) % 10 : mirror;
    uint64_t twinKeys[4] = {0, 0, 0, 0};
    KeysFor(twinType, twinKeys);
    LV* twin = w.Make(twinType, twinKeys[0], twinKeys[1], twinKeys[2], 0, InIT, defect != Defect::kTwinNoCallback);
    lv->Twin = twin;
    twin->Twin = defect == Defect::kOneWayTwin ? nullptr : lv;
  }
  auto link = [](LV* from, LV* to) { from->SupportKeys[3] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(to)); };
  switch (defect) {
    case Defect::kNestedNull:
      link(lv, nullptr);
      break;
    case Defect::kNestedSelf:
      link(lv, lv);
      break;
    case Defect::kNestedCycle: {
      LV* nested = w.Make(CoplanarIE, kTriangle, kCoplanarEdge, 0, 0, InIT);
      link(nested, lv);
      link(lv, nested);
      break;
    }
    case Defect::kNestedWrongType:
      link(lv, w.MakeVF(kInner, kTriangle, InIT).second);
      break;
    case Defect::kNestedDeepChain: {
      LV* tail = w.MakeVE(kOnC, kCoplanarEdge).second;
      for (int k = 0; k < 12; ++k) {
        LV* next = w.Make(CoplanarIE, kTriangle, kCoplanarEdge, 0, 0, InIT);
        link(next, tail);
        tail = next;
      }
      link(lv, tail);
      break;
    }
    default:
      if (type == CoplanarIE) {
        link(lv, w.MakeVE(kOnC, kCoplanarEdge).second);
      }
      break;
  }
  return lv;
}

// Well-formed partners for the other argument slots: corners and inner vertices of triangle 100.
struct Partners {
  LV* corner2;  // OnIV2
  LV* corner0;  // OnIV0
  LV* inner;    // FV inside
  LV* innerEF;  // FE inside
  LV* onEdge;   // EV on edge 203
};

Partners MakePartners(LVWorld& w) {
  Partners p;
  p.corner2 = w.Make(VV, kP2, kP2, 0, 0, OnIV2);
  p.corner0 = w.Make(VV, kP0, kP0, 0, 0, OnIV0);
  p.inner = w.MakeVF(kInner, kTriangle, InIT).second;
  p.innerEF = w.MakeEF(kPiercing, kTriangle, PositionUndefined, InIT).second;
  p.onEdge = w.MakeVE(kOnC, kCoplanarEdge, OnIE2).second;
  return p;
}

const double kFaceA[9] = {0, 0, 0, 4, 0, 0, 0, 4, 1};
const double kFaceB[9] = {0, 0, 0, 4, 0, 0, 1, 1, -3};

// Number of LV arguments of an operation.
int SlotsOf(int op) {
  switch (op) {
    case 8:
    case 10:
    case 11:
    case 14:
    case 17:
    case 18:
      return 2;
    case 9:
    case 12:
    case 16:
      return 4;
    case 13:
      return 3;
    default:
      return 1;  // 15, 20, 22, 23, 24
  }
}

// Calls operation `op` with the LV arguments `a` (null entries allowed where the operation tests them).
Outcome CallLV(ZYLIR3DPredicates2& o, int op, LV* const* a, uint32_t* direction) {
  double out[3] = {-7, -7, -7};
  switch (op) {
    case 8:
      return Code(o.CompareLVOnEdge(a[0], a[1]));
    case 9:
      return Code(o.CompareLVAlongLEonIT(a[0], a[1], a[2], a[3]));
    case 10:
      return Bool(o.IsLVEqualOnSameSupport(a[0], a[1]));
    case 11:
      return Code(o.ComputeBarycentricCoordinates(a[0], a[1]));
    case 12:
      return Code(o.SignOfOrientationOfLVs(a[0], a[1], a[2], a[3]));
    case 13:
      return Code(o.CompareLEAroundLVonIT(a[0], a[1], a[2]));
    case 14:
      return Code(o.GiveLexicographicOrderInTriangle(a[0], a[1]));
    case 15:
      return Code(o.ComputeCoordinateForTTTVertex(a[0]));
    case 16:
      return Bool(o.IsAbove(a[0], a[1], a[2], a[3]));
    case 17:
      return Code(o.SignOfRotationOfFaceAroundEdgeBuiltEdge(a[0], a[1], kFaceA, kFaceB));
    case 18:
      return Code(o.CompareFaceAroundEdgeBuiltEdge(a[0], a[1], kFaceA, kFaceB, 1, -1, direction));
    case 20:
      return Code(o.ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(a[0]));
    case 22:
      o.RoundToInitialCoordinatesType(a[0], out);
      return NoCode();
    case 23:
      o.DeleteBarycentricCoordinates(a[0]);
      return NoCode();
    case 24:
      o.GetApproximateLocalCoordinates(a[0], out, true);
      return NoCode();
    case 124:  // operation 24 without the exact object's help
      o.GetApproximateLocalCoordinates(a[0], out, false);
      return NoCode();
  }
  return NoCode();
}

// Operations on records.
const int kLVOperations[] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23, 24, 124};

TEST(HostileInputs, NullRecords) {
  // Every slot null in turn, then all null, for the operations that test their record pointers.
  size_t run = 0;
  for (int op : kLVOperations) {
    const int slots = SlotsOf(op);
    for (int nullSlot = -1; nullSlot < slots; ++nullSlot) {
      for (Kind c : kKinds) {
        ArenaAllocator arena;
        Scene scene;
        scene.Geometry();
        Partners p = MakePartners(scene.world);
        LV* args[4] = {p.corner2, p.corner0, p.inner, p.innerEF};
        if (op == 15) {
          args[0] = scene.world.MakeTTT(kTriangle, kPlaneX, kPlaneY);
        }
        for (int k = 0; k < slots; ++k) {
          if (nullSlot < 0 || k == nullSlot) {
            args[k] = nullptr;
          }
        }
        const CallerEnv& env = EnvFor(run++);
        const std::string context = "operation " + std::to_string(op) + " null slot " +
                                    (nullSlot < 0 ? std::string("all") : std::to_string(nullSlot)) + " on " + Name(c) +
                                    " in " + env.Name();
        auto o = MakeObject(c, Alloc::kArena, arena);
        uint32_t direction = 0;
        const Outcome r = CallIn(env, context, [&] { return CallLV(*o, op, args, &direction); });
        CheckOutcome(context, op, c, r);
        for (LV* lv : args) {
          o->DeleteBarycentricCoordinates(lv);
        }
      }
    }
  }
}

// Every vertex type -3..12 (and the extremes of the type) with every position -1..11 (and extremes),
// well-formed or with one defect, in every argument slot of every operation on records, with every
// allocator behaviour.
TEST(HostileInputs, MalformedRecords) {
  size_t run = 0;
  std::vector<int32_t> types = {INT32_MIN, -100, 100, INT32_MAX};
  std::vector<int32_t> positions = {INT32_MIN, 100, INT32_MAX};
  for (int32_t t = -3; t <= 12; ++t) {
    types.push_back(t);
  }
  for (int32_t p = -1; p <= 11; ++p) {
    positions.push_back(p);
  }
  for (int32_t type : types) {
    for (int32_t position : positions) {
      for (int op : kLVOperations) {
        const int slots = SlotsOf(op);
        for (int slot = 0; slot < slots; ++slot) {
          for (Defect defect : kDefects) {
            // Allocators and environments rotate over the cases rather than multiplying them out.
            const Alloc alloc = kAllocs[(run / 5) % 6];
            const CallerEnv& env = EnvFor(run);
            ++run;
            const std::string context = "operation " + std::to_string(op) + " slot " + std::to_string(slot) + " type " +
                                        std::to_string(type) + " position " + std::to_string(position) + " " +
                                        Name(defect) + " " + Name(alloc) + " in " + env.Name();
            Outcome results[3];
            for (int k = 0; k < 3; ++k) {
              ArenaAllocator arena;
              Scene scene;
              scene.Geometry();
              Partners p = MakePartners(scene.world);
              LV* args[4] = {p.corner2, p.corner0, p.inner, p.innerEF};
              if (op == 8) {
                args[0] = p.onEdge;
                args[1] = scene.world.MakeVE(kOnC, kCoplanarEdge, OnIE2).second;
              }
              args[slot] = MakeRecord(scene.world, type, position, defect);
              auto o = MakeObject(kKinds[k], alloc, arena);
              uint32_t direction = 0;
              results[k] =
                  CallIn(env, context + " on " + Name(kKinds[k]), [&] { return CallLV(*o, op, args, &direction); });
              CheckOutcome(context, op, kKinds[k], results[k]);
            }
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Faces around an initial edge (operation 19) and a built edge (17, 18): hostile edges, triangles,
// orientation factors and reference axes. Pointers are the caller's contract and always valid.

struct FaceCase {
  std::string name;
  double start[3];
  double end[3];
  double t1[9];
  double t2[9];
};

std::vector<FaceCase> FaceCases() {
  std::vector<FaceCase> cases;
  const FaceCase base = {
      "base", {0, 0, 0}, {1, 0.25, 0.125}, {0, 0, 0, 1, 0.25, 0.125, 0, 1, 0}, {0, 0, 0, 1, 0.25, 0.125, 0.5, -1, 1}};
  cases.push_back(base);
  for (double v : rawref::kHostileValues) {
    for (int slot = 0; slot < 24; ++slot) {
      FaceCase c = base;
      c.name = "one value";
      double* fields[24];
      for (int k = 0; k < 3; ++k) {
        fields[k] = &c.start[k];
        fields[3 + k] = &c.end[k];
      }
      for (int k = 0; k < 9; ++k) {
        fields[6 + k] = &c.t1[k];
      }
      for (int k = 0; k < 9; ++k) {
        if (15 + k < 24) {
          fields[15 + k] = &c.t2[k];
        }
      }
      *fields[slot] = v;
      cases.push_back(c);
    }
  }
  cases.push_back({"zero-length edge", {1, 2, 3}, {1, 2, 3}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 1}});
  cases.push_back({"collinear faces", {0, 0, 0}, {1, 0, 0}, {0, 0, 0, 1, 0, 0, 2, 0, 0}, {0, 0, 0, 1, 0, 0, 3, 0, 0}});
  cases.push_back({"coincident faces", {0, 0, 0}, {1, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 1, 0}});
  cases.push_back({"point faces", {0, 0, 0}, {0, 0, 1}, {5, 5, 5, 5, 5, 5, 5, 5, 5}, {1, 1, 1, 1, 1, 1, 1, 1, 1}});
  cases.push_back({"subnormal edge",
                   {0, 0, 0},
                   {0x1p-1074, 0x1p-1074, 0},
                   {0, 0, 0, 0x1p-1074, 0, 0, 0, 0, 0x1p-1074},
                   {0, 0, 0, 0, 0x1p-1074, 0, 0, 0, -0x1p-1074}});
  cases.push_back({"huge",
                   {-1e300, 1e300, 0},
                   {1e300, -1e300, 1e300},
                   {-1e300, 1e300, 0, 1e300, -1e300, 1e300, DBL_MAX, 0, 0},
                   {-1e300, 1e300, 0, 1e300, -1e300, 1e300, 0, -DBL_MAX, 1e300}});
  cases.push_back({"mixed",
                   {1e17, 1, 0},
                   {1, 1e17, 1e-300},
                   {1e17, 1, 0, 1, 1e17, 1e-300, 0x1p-1074, 1e300, 3},
                   {1e17, 1, 0, 1, 1e17, 1e-300, -1e300, 0x1p-1060, 1}});
  return cases;
}

const uint32_t kDirections[] = {0, 1, 2, 3, 4, 7, 0xFFFFFFFFu};
const int32_t kFactors[][2] = {{1, -1}, {-1, -1}, {0, 1}, {1, 0}, {INT32_MAX, INT32_MIN}};
const int32_t* const kFactorList[] = {kFactors[0], kFactors[1], kFactors[2], kFactors[3], kFactors[4]};

TEST(HostileInputs, FacesAroundAnInitialEdge) {
  const std::vector<FaceCase> cases = FaceCases();
  size_t run = 0;
  for (const FaceCase& c : cases) {
    for (uint32_t recordDirection : {0u, 2u, 9u}) {
      for (uint32_t direction : kDirections) {
        for (const int32_t* s : kFactorList) {
          const CallerEnv& env = EnvFor(run++);
          const std::string context = c.name + " edge " + Hex(c.start, 3) + " -> " + Hex(c.end, 3) + " t1 " +
                                      Hex(c.t1, 9) + " t2 " + Hex(c.t2, 9) + " s " + std::to_string(s[0]) + " " +
                                      std::to_string(s[1]) + " direction " + std::to_string(direction) +
                                      " record direction " + std::to_string(recordDirection) + " in " + env.Name();
          Outcome results[3];
          uint32_t directions[3];
          for (int k = 0; k < 3; ++k) {
            ArenaAllocator arena;
            DiagnosticsCapture quiet;
            auto o = MakeObject(kKinds[k], Alloc::kArena, arena);
            ZYLR3DInitEdgeDataForPredicates edge;
            std::copy(c.start, c.start + 3, edge.Start);
            std::copy(c.end, c.end + 3, edge.End);
            edge.Direction = recordDirection;
            directions[k] = direction;
            results[k] = CallIn(env, context, [&] {
              return Code(o->CompareFaceAroundEdgeInitEdge(&edge, c.t1, c.t2, s[0], s[1], &directions[k]));
            });
            CheckOutcome(context + " on " + std::string(Name(kKinds[k])), 19, kKinds[k], results[k]);
          }
          // The filter's frame is the axis it leaves in direction; the exact object in that frame must agree.
          if (recordDirection == 0 && directions[0] >= 1 && directions[0] <= 3 && IsSign(results[0].code)) {
            ArenaAllocator arena;
            DiagnosticsCapture quiet;
            auto exact = MakeObject(Kind::kExact, Alloc::kArena, arena);
            ZYLR3DInitEdgeDataForPredicates edge;
            std::copy(c.start, c.start + 3, edge.Start);
            std::copy(c.end, c.end + 3, edge.End);
            uint32_t d = directions[0];
            const Outcome e = Code(exact->CompareFaceAroundEdgeInitEdge(&edge, c.t1, c.t2, s[0], s[1], &d));
            CheckAgreement(context + " frame " + std::to_string(directions[0]), 19, results[0], e);
          }
        }
      }
    }
  }
}

// Operations 17 and 18 on two well-formed built-edge ends and hostile triangles and axes.
TEST(HostileInputs, FacesAroundABuiltEdge) {
  const std::vector<FaceCase> cases = FaceCases();
  size_t run = 0;
  for (const FaceCase& c : cases) {
    for (int op : {17, 18}) {
      for (uint32_t direction : kDirections) {
        const int32_t* s = kFactors[(run / 7) % 5];
        const CallerEnv& env = EnvFor(run++);
        const std::string context = "operation " + std::to_string(op) + " " + c.name + " t1 " + Hex(c.t1, 9) + " t2 " +
                                    Hex(c.t2, 9) + " s " + std::to_string(s[0]) + " " + std::to_string(s[1]) +
                                    " direction " + std::to_string(direction) + " in " + env.Name();
        Outcome results[3];
        uint32_t directions[3];
        for (int k = 0; k < 3; ++k) {
          ArenaAllocator arena;
          Scene scene;
          scene.Geometry();
          LV* start = scene.world.MakeVF(kInner, kTriangle, InIT).second;
          LV* end = scene.world.MakeEF(kPiercing, kTriangle, PositionUndefined, InIT).first;
          auto o = MakeObject(kKinds[k], Alloc::kArena, arena);
          directions[k] = direction;
          results[k] = CallIn(env, context, [&] {
            return op == 17
                       ? Code(o->SignOfRotationOfFaceAroundEdgeBuiltEdge(start, end, c.t1, c.t2))
                       : Code(o->CompareFaceAroundEdgeBuiltEdge(start, end, c.t1, c.t2, s[0], s[1], &directions[k]));
          });
          CheckOutcome(context + " on " + std::string(Name(kKinds[k])), op, kKinds[k], results[k]);
        }
        if (op == 17 || (direction >= 1 && direction <= 3)) {
          CheckAgreement(context, op, results[0], results[2]);
        } else if (direction == 0 && directions[0] >= 1 && directions[0] <= 3 && IsSign(results[0].code)) {
          // The filter chose its frame: the exact object in that frame must agree.
          ArenaAllocator arena;
          Scene scene;
          scene.Geometry();
          LV* start = scene.world.MakeVF(kInner, kTriangle, InIT).second;
          LV* end = scene.world.MakeEF(kPiercing, kTriangle, PositionUndefined, InIT).first;
          auto exact = MakeObject(Kind::kExact, Alloc::kArena, arena);
          uint32_t d = directions[0];
          const Outcome e = Code(exact->CompareFaceAroundEdgeBuiltEdge(start, end, c.t1, c.t2, s[0], s[1], &d));
          CheckAgreement(context + " frame " + std::to_string(directions[0]), op, results[0], e);
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Records over hostile geometry: one point of the scene moved to a hostile place, or degenerate
// elements, under well-formed records of every type in every operation.

struct GeometryEdit {
  std::string name;
  std::function<void(LVWorld&)> apply;
};

std::vector<GeometryEdit> GeometryEdits() {
  std::vector<GeometryEdit> edits;
  for (double v : rawref::kHostileValues) {
    for (uint64_t id : std::vector<uint64_t>{kP0, kP1, kInner, kE0, kC1, kCross, 12}) {
      for (int axis = 0; axis < 4; ++axis) {
        char b[80];
        std::snprintf(b, sizeof b, "point %llu axis %d = %a", static_cast<unsigned long long>(id), axis, v);
        edits.push_back({b, [id, axis, v](LVWorld& w) {
                           std::array<double, 3> p = w.Point(id);
                           for (int k = 0; k < 3; ++k) {
                             if (axis == 3 || axis == k) {
                               p[k] = v;
                             }
                           }
                           w.MovePoint(id, p[0], p[1], p[2]);
                         }});
      }
    }
  }
  edits.push_back({"zero-area triangle", [](LVWorld& w) { w.MovePoint(kP2, 8, 0, 0); }});
  edits.push_back({"point triangle", [](LVWorld& w) {
                     w.MovePoint(kP1, 0, 0, 0);
                     w.MovePoint(kP2, 0, 0, 0);
                   }});
  edits.push_back({"zero-length edges", [](LVWorld& w) {
                     w.MovePoint(kE1, 1, 1, -1);
                     w.MovePoint(kCross, 1, 1, 0);
                     w.MovePoint(kC1, 1, 0, 0);
                     w.MovePoint(kP2, 4, 0, 0);
                   }});
  edits.push_back({"parallel crossing edge", [](LVWorld& w) { w.MovePoint(kCross, -1, 5, 0); }});
  edits.push_back({"edge in the plane", [](LVWorld& w) {
                     w.MovePoint(kE1, 3, 1, 0);
                     w.MovePoint(kE0, 0, 1, 0);
                   }});
  edits.push_back({"parallel planes", [](LVWorld& w) {
                     w.MovePoint(13, 1, 1, 1);
                     w.MovePoint(kC1, 1, 0, 1);
                   }});
  edits.push_back({"all coincident", [](LVWorld& w) {
                     for (uint64_t id = 1; id <= 14; ++id) {
                       w.MovePoint(id, 0x1p-1074, -0.0, 1e300);
                     }
                   }});
  edits.push_back({"scaled up", [](LVWorld& w) {
                     for (uint64_t id = 1; id <= 14; ++id) {
                       const std::array<double, 3> p = w.Point(id);
                       w.MovePoint(id, p[0] * 0x1p1020, p[1] * 0x1p1020, p[2] * 0x1p1020);
                     }
                   }});
  edits.push_back({"scaled down", [](LVWorld& w) {
                     for (uint64_t id = 1; id <= 14; ++id) {
                       const std::array<double, 3> p = w.Point(id);
                       w.MovePoint(id, p[0] * 0x1p-1070, p[1] * 0x1p-1070, p[2] * 0x1p-1070);
                     }
                   }});
  edits.push_back({"mixed magnitudes", [](LVWorld& w) {
                     for (uint64_t id = 1; id <= 14; ++id) {
                       const std::array<double, 3> p = w.Point(id);
                       w.MovePoint(id, p[0] * 1e17, p[1], p[2] * 1e-300);
                     }
                   }});
  return edits;
}

TEST(HostileInputs, RecordsOverHostileGeometry) {
  const std::vector<GeometryEdit> edits = GeometryEdits();
  const int32_t kPositionOf[10] = {OnIV2, OnIE0, OnIE2, PositionUndefined, InIT, OnIE0, PositionUndefined,
                                   InIT,  InIT,  InIT};
  size_t run = 0;
  for (const GeometryEdit& edit : edits) {
    for (int op : kLVOperations) {
      // Types rotate over the edits; each edit sees every operation.
      const int32_t type = static_cast<int32_t>(run % 10);
      const Alloc alloc = run % 7 == 3 ? Alloc::kFailAfter1 : Alloc::kArena;
      const CallerEnv& env = EnvFor(run++);
      const std::string context = "operation " + std::to_string(op) + " type " + std::to_string(type) + " over " +
                                  edit.name + " " + Name(alloc) + " in " + env.Name();
      for (int k = 0; k < 3; ++k) {
        ArenaAllocator arena;
        Scene scene;
        scene.Geometry();
        edit.apply(scene.world);
        Partners p = MakePartners(scene.world);
        LV* args[4] = {MakeRecord(scene.world, type, kPositionOf[type], Defect::kNone), p.corner0, p.inner, p.innerEF};
        auto o = MakeObject(kKinds[k], alloc, arena);
        uint32_t direction = 0;
        const Outcome r =
            CallIn(env, context + " on " + Name(kKinds[k]), [&] { return CallLV(*o, op, args, &direction); });
        CheckOutcome(context, op, kKinds[k], r);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// A caller that mixes everything: every argument drawn from one pool of good and malformed records (the
// same record in several slots, null where the operation tests it), records whose type, position, twin
// or nested record the caller changes between calls, releases at random, on any allocator.

TEST(HostileInputs, RandomCombinationsAndMutatedRecords) {
  const uint64_t seed = TestSeed();
  for (int batch = 0; batch < 24; ++batch) {
    const Alloc alloc = kAllocs[batch % 6];
    for (Kind config : kKinds) {
      std::mt19937_64 rng(seed + 1000 + static_cast<uint64_t>(batch));
      ArenaAllocator arena;
      Scene scene;
      scene.Geometry();
      Partners partners = MakePartners(scene.world);
      std::vector<LV*> pool = {partners.corner2, partners.corner0, partners.inner, partners.innerEF, partners.onEdge};
      for (int j = 0; j < 24; ++j) {
        const int32_t type = static_cast<int32_t>(rng() % 16) - 3;
        const int32_t position = static_cast<int32_t>(rng() % 13) - 1;
        pool.push_back(
            MakeRecord(scene.world, type, position, kDefects[rng() % (sizeof kDefects / sizeof kDefects[0])]));
      }
      auto o = MakeObject(config, alloc, arena);
      const std::string base = std::string(Name(config)) + " " + Name(alloc) + " seed " + std::to_string(seed) +
                               " batch " + std::to_string(batch);
      for (int step = 0; step < 1000; ++step) {
        const int op = kLVOperations[rng() % (sizeof kLVOperations / sizeof kLVOperations[0])];
        LV* args[4];
        for (LV*& a : args) {
          a = rng() % 12 == 0 ? nullptr : pool[rng() % pool.size()];
        }
        if (op == 22 || op == 24 || op == 124) {
          // Their output pointer and record are the caller's contract, the record is tested for null.
          args[0] = args[0] == nullptr ? pool[0] : args[0];
        }
        const CallerEnv& env = EnvFor(static_cast<size_t>(step + batch));
        const std::string context =
            base + " step " + std::to_string(step) + " operation " + std::to_string(op) + " in " + env.Name();
        uint32_t direction = static_cast<uint32_t>(rng() % 5);
        const Outcome r = CallIn(env, context, [&] { return CallLV(*o, op, args, &direction); });
        CheckOutcome(context, op, config, r);
        // The caller changes a record between calls.
        LV* victim = pool[rng() % pool.size()];
        switch (rng() % 8) {
          case 0:
            victim->Position = static_cast<int32_t>(rng() % 13) - 1;
            break;
          case 1: {
            victim->VertexType = static_cast<int32_t>(rng() % 16) - 3;
            // A CoplanarIE record's fourth key must point to a record or be zero.
            LV* nested = rng() % 3 == 0 ? nullptr : pool[rng() % pool.size()];
            victim->SupportKeys[3] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(nested));
            break;
          }
          case 2:
            victim->Twin = rng() % 3 == 0 ? nullptr : pool[rng() % pool.size()];
            break;
          case 3:
            o->DeleteBarycentricCoordinates(victim);
            break;
          default:
            break;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Filter against exact object on well-formed records at hostile magnitudes. The triangle and every
// vertex are integers times 2^e per axis (e from subnormal to near overflow, or mixed per axis), and
// the vertices on edges and inside are exact combinations with weights k/8, so every position is
// truthful; a few inner vertices are nudged by one ulp. Products of coordinates overflow or underflow
// in the filter's intervals at the extreme scales: it must then hand over rather than decide.

struct Magnitude {
  const char* name;
  int exponent[3];
  bool planar;  // the triangle in a plane z = constant: inner vertices can be nudged within it
};

const Magnitude kMagnitudes[] = {
    {"unit", {0, 0, 0}, false},
    {"subnormal", {-1074, -1074, -1074}, false},
    {"tiny", {-900, -900, -900}, false},
    {"huge", {500, 500, 500}, false},
    {"near overflow", {900, 900, 900}, false},
    {"mixed axes", {600, -600, 0}, false},
    {"mixed extreme", {-1074, 900, 0}, false},
    {"planar unit", {0, 0, 0}, true},
    {"planar subnormal", {-1074, -1074, 0}, true},
    {"planar mixed", {700, -700, 0}, true},
};

struct Face {
  double q[9];
};

struct ConsistentScene {
  // 3 corners, 12 EV vertices on the triangle's edges, 6 FV inner vertices, 5 FV inner vertices on a
  // line, then EE vertices on the triangle's edges and FE, TTT and CoplanarIE inner vertices.
  std::vector<LV*> records;
  std::vector<int> onEdgeElement[6];  // indices of the vertices measured on each edge element
  double maxAbs = 0;                  // largest absolute coordinate of any point
  int distinct = 0;                   // records [distinct, 2 distinct) repeat records [0, distinct)
  std::vector<Face> faces;
};

constexpr int kFirstEdgeVertex = 3;
constexpr int kFirstOnLine = 21;
constexpr int kOnLine = 5;

ConsistentScene BuildConsistent(LVWorld& w, const Magnitude& m, uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto coordinate = [&](int axis, long long integer) {
    return std::ldexp(static_cast<double>(integer), m.exponent[axis]);
  };
  long long corner[3][3];
  for (;;) {
    for (auto& c : corner) {
      for (long long& x : c) {
        x = 64 * (static_cast<long long>(rng() % 2001) - 1000);
      }
    }
    if (m.planar) {
      corner[1][2] = corner[0][2];
      corner[2][2] = corner[0][2];
    }
    // Non-zero area in every coordinate plane keeps each projection usable.
    long long area = 0;
    for (int a = 0; a < 3; ++a) {
      const int b = (a + 1) % 3;
      area += std::llabs((corner[1][a] - corner[0][a]) * (corner[2][b] - corner[0][b]) -
                         (corner[1][b] - corner[0][b]) * (corner[2][a] - corner[0][a]));
    }
    if (area != 0) {
      break;
    }
  }
  uint64_t next = 1000;
  double maxAbs = 0;
  auto point = [&](const long long* integer) {
    const uint64_t id = next++;
    w.AddPoint(id, coordinate(0, integer[0]), coordinate(1, integer[1]), coordinate(2, integer[2]));
    for (int k = 0; k < 3; ++k) {
      maxAbs = std::max(maxAbs, std::fabs(coordinate(k, integer[k])));
    }
    return id;
  };
  const uint64_t p[3] = {point(corner[0]), point(corner[1]), point(corner[2])};
  const uint64_t triangle = next++;
  w.AddTriangle(triangle, p[0], p[1], p[2]);
  ConsistentScene scene;
  for (int k = 0; k < 3; ++k) {
    scene.records.push_back(w.Make(VV, p[k], p[k], 0, 0, OnIV0 + k));
  }
  struct EdgeElement {
    uint64_t id;
    int first;
    int second;
  };
  std::vector<EdgeElement> edges;
  for (int e = 0; e < 3; ++e) {
    const int a = (e + 1) % 3;
    const int b = (e + 2) % 3;
    for (int opposite = 0; opposite < 2; ++opposite) {
      const int first = opposite ? b : a;
      const int second = opposite ? a : b;
      const uint64_t edge = next++;
      w.AddEdge(edge, p[first], p[second]);
      for (int j = 0; j < 2; ++j) {
        const long long t = 1 + static_cast<long long>(rng() % 7);
        long long v[3];
        for (int k = 0; k < 3; ++k) {
          v[k] = (t * corner[first][k] + (8 - t) * corner[second][k]) / 8;
        }
        scene.onEdgeElement[e * 2 + opposite].push_back(static_cast<int>(scene.records.size()));
        scene.records.push_back(w.MakeVE(point(v), edge, OnIE0 + e + 3 * opposite).second);
      }
      edges.push_back({edge, first, second});
    }
  }
  auto innerPoint = [&](long long* v) {
    long long wgt[3] = {1 + static_cast<long long>(rng() % 6), 0, 0};
    wgt[1] = 1 + static_cast<long long>(rng() % static_cast<uint64_t>(7 - wgt[0]));
    wgt[2] = 8 - wgt[0] - wgt[1];
    for (int k = 0; k < 3; ++k) {
      v[k] = (wgt[0] * corner[0][k] + wgt[1] * corner[1][k] + wgt[2] * corner[2][k]) / 8;
    }
  };
  // Inner vertices; in a plane z = constant, every second one is the previous one moved by a few ulps
  // in x or y (still in the plane: a nudge off the plane would make the filter's projection and the
  // exact object's describe different points).
  long long previous[3] = {0, 0, 0};
  for (int j = 0; j < 6; ++j) {
    long long v[3];
    innerPoint(v);
    if (m.planar && j % 2 == 1) {
      std::copy(previous, previous + 3, v);
    }
    std::copy(v, v + 3, previous);
    const uint64_t id = point(v);
    if (m.planar && j % 2 == 1) {
      std::array<double, 3> q = w.Point(id);
      const int axis = static_cast<int>(rng() % 2);
      const int ulps = 1 + static_cast<int>(rng() % 3);
      const double towards = rng() % 2 ? HUGE_VAL : -HUGE_VAL;
      for (int u = 0; u < ulps; ++u) {
        q[axis] = std::nextafter(q[axis], towards);
      }
      w.MovePoint(id, q[0], q[1], q[2]);
    }
    scene.records.push_back(w.MakeVF(id, triangle, InIT).second);
  }
  // Inner vertices exactly on one line, X + j/8 (Y - X): the local edges of CompareLVAlongLEonIT.
  long long x[3];
  long long y[3];
  innerPoint(x);
  do {
    innerPoint(y);
  } while (x[0] == y[0] && x[1] == y[1] && x[2] == y[2]);
  for (int j = 0; j < kOnLine; ++j) {
    const long long step = j == 0 ? 0 : j == 1 ? 8 : static_cast<long long>(1 + rng() % 7);
    long long v[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = x[k] + step * (y[k] - x[k]) / 8;
    }
    scene.records.push_back(w.MakeVF(point(v), triangle, InIT).second);
  }
  // EE vertices: each edge element crossed by the segment from the opposite corner C through a point V
  // of the element to 2 V - C, in the triangle's plane.
  for (int g = 0; g < 6; ++g) {
    const EdgeElement& element = edges[static_cast<size_t>(g)];
    const int opposite = 3 - element.first - element.second;
    const long long t = 1 + static_cast<long long>(rng() % 7);
    long long v[3];
    long long q[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = (t * corner[element.first][k] + (8 - t) * corner[element.second][k]) / 8;
      q[k] = 2 * v[k] - corner[opposite][k];
    }
    const uint64_t other = next++;
    w.AddEdge(other, p[opposite], point(q));
    scene.onEdgeElement[g].push_back(static_cast<int>(scene.records.size()));
    scene.records.push_back(w.MakeEE(element.id, other, OnIE0 + g / 2 + 3 * (g % 2)).first);
  }
  // Integer normal of the triangle: off the plane for piercing edges.
  long long normal[3];
  for (int k = 0; k < 3; ++k) {
    const int a = (k + 1) % 3;
    const int b = (k + 2) % 3;
    normal[k] = (corner[1][a] - corner[0][a]) * (corner[2][b] - corner[0][b]) -
                (corner[1][b] - corner[0][b]) * (corner[2][a] - corner[0][a]);
  }
  for (int j = 0; j < 2; ++j) {
    // FE: the edge from X + N to X - 3 N pierces the triangle at X.
    long long x0[3];
    innerPoint(x0);
    long long e0[3];
    long long e1[3];
    for (int k = 0; k < 3; ++k) {
      e0[k] = x0[k] + normal[k];
      e1[k] = x0[k] - 3 * normal[k];
    }
    const uint64_t piercing = next++;
    w.AddEdge(piercing, point(e0), point(e1));
    scene.records.push_back(w.MakeEF(piercing, triangle, PositionUndefined, InIT).second);
    // TTT: two more planes through an inner point, meeting the triangle's plane in that point only.
    long long x1[3];
    innerPoint(x1);
    uint64_t planes[2];
    for (;;) {
      long long d[4][3];
      for (auto& dk : d) {
        for (long long& c : dk) {
          c = 8 * (static_cast<long long>(rng() % 201) - 100);
        }
      }
      __int128 n[2][3];
      for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
          const int a = (k + 1) % 3;
          const int b = (k + 2) % 3;
          n[t][k] = static_cast<__int128>(d[2 * t][a]) * d[2 * t + 1][b] -
                    static_cast<__int128>(d[2 * t][b]) * d[2 * t + 1][a];
        }
      }
      const __int128 det = normal[0] * (n[0][1] * n[1][2] - n[0][2] * n[1][1]) -
                           normal[1] * (n[0][0] * n[1][2] - n[0][2] * n[1][0]) +
                           normal[2] * (n[0][0] * n[1][1] - n[0][1] * n[1][0]);
      if (det == 0) {
        continue;
      }
      for (int t = 0; t < 2; ++t) {
        long long a[3];
        long long b[3];
        for (int k = 0; k < 3; ++k) {
          a[k] = x1[k] + d[2 * t][k];
          b[k] = x1[k] + d[2 * t + 1][k];
        }
        planes[t] = next++;
        w.AddTriangle(planes[t], point(x1), point(a), point(b));
      }
      break;
    }
    scene.records.push_back(w.MakeTTT(triangle, planes[0], planes[1], InIT));
    // CoplanarIE: a point of the segment between two inner points, nested as an EV vertex of it.
    long long d0[3];
    long long d1[3];
    innerPoint(d0);
    innerPoint(d1);
    if (d0[0] == d1[0] && d0[1] == d1[1] && d0[2] == d1[2]) {
      d1[0] = corner[0][0];
      d1[1] = corner[0][1];
      d1[2] = corner[0][2];
    }
    const long long t = 1 + static_cast<long long>(rng() % 7);
    long long v[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = (t * d0[k] + (8 - t) * d1[k]) / 8;
    }
    const uint64_t coplanar = next++;
    w.AddEdge(coplanar, point(d0), point(d1));
    LV* nested = w.MakeVE(point(v), coplanar).second;
    scene.records.push_back(w.MakeCoplanarIE(triangle, coplanar, nested, InIT));
  }
  // Faces for the built-edge operations: the triangle itself and triangles towards random apexes.
  for (int j = 0; j < 4; ++j) {
    Face t;
    for (int k = 0; k < 3; ++k) {
      t.q[k] = coordinate(k, corner[0][k]);
      t.q[3 + k] = coordinate(k, corner[j % 2 + 1][k]);
      t.q[6 + k] =
          j == 0 ? coordinate(k, corner[2][k]) : coordinate(k, 8 * (static_cast<long long>(rng() % 2001) - 1000));
    }
    scene.faces.push_back(t);
  }
  // A second record of every vertex, with the same type, keys, position, callback and twin.
  scene.distinct = static_cast<int>(scene.records.size());
  for (int i = 0; i < scene.distinct; ++i) {
    const LV* original = scene.records[static_cast<size_t>(i)];
    LV* copy = w.Make(original->VertexType, original->SupportKeys[0], original->SupportKeys[1],
                      original->SupportKeys[2], original->SupportKeys[3], original->Position);
    copy->Twin = original->Twin;
    scene.records.push_back(copy);
  }
  scene.maxAbs = maxAbs;
  return scene;
}

struct DiffCall {
  int op;
  int index[4];
  int face[2];
  uint32_t direction;
};

std::vector<DiffCall> DiffCalls(const ConsistentScene& scene, uint64_t seed) {
  std::mt19937_64 rng(seed);
  const int n = static_cast<int>(scene.records.size());
  auto any = [&] { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  auto onLine = [&] { return kFirstOnLine + static_cast<int>(rng() % kOnLine); };
  std::vector<DiffCall> calls;
  for (int op : {8, 9, 10, 12, 13, 14, 16, 17, 18, 22, 24}) {
    for (int j = 0; j < 150; ++j) {
      DiffCall c{op,
                 {any(), any(), any(), any()},
                 {static_cast<int>(rng() % 4), static_cast<int>(rng() % 4)},
                 static_cast<uint32_t>(1 + rng() % 3)};
      if (op == 8) {
        // Two vertices of one edge element.
        const std::vector<int>& group = scene.onEdgeElement[rng() % 6];
        c.index[0] = group[rng() % group.size()];
        c.index[1] = group[rng() % group.size()];
      }
      if (op == 9) {
        // P and Q on the local edge from A to B, as the operation requires.
        for (int& index : c.index) {
          index = onLine();
        }
      }
      if (op == 10) {
        // Two records of the same support: a vertex and its repetition.
        c.index[0] = static_cast<int>(rng() % static_cast<uint64_t>(scene.distinct));
        c.index[1] = c.index[0] + scene.distinct;
      }
      calls.push_back(c);
    }
  }
  return calls;
}

// For operation 18 `direction` is in/out: the filter reports the axis it compared in, which the exact
// object is then given.
Outcome CallDiff(ZYLIR3DPredicates2& o, const ConsistentScene& scene, const DiffCall& c, double* out,
                 uint32_t& direction) {
  LV* a[4];
  for (int k = 0; k < 4; ++k) {
    a[k] = scene.records[static_cast<size_t>(c.index[k])];
  }
  const double* t1 = scene.faces[static_cast<size_t>(c.face[0])].q;
  const double* t2 = scene.faces[static_cast<size_t>(c.face[1])].q;
  switch (c.op) {
    case 11:
      // The second record is the first's twin or null: any other record would have the first's
      // values stored in it, which is the caller's error and poisons its cache.
      return Code(o.ComputeBarycentricCoordinates(a[0], c.index[1] % 2 == 0 ? a[0]->Twin : nullptr));
    case 17:
      return Code(o.SignOfRotationOfFaceAroundEdgeBuiltEdge(a[0], a[1], t1, t2));
    case 18:
      return Code(o.CompareFaceAroundEdgeBuiltEdge(a[0], a[1], t1, t2, 1, -1, &direction));
    case 22:
      o.RoundToInitialCoordinatesType(a[0], out);
      return NoCode();
    case 24:
      o.GetApproximateLocalCoordinates(a[0], out, true);
      return NoCode();
    default:
      return CallLV(o, c.op, a, &direction);
  }
}

std::string HexInterval(const ZYLCldInterval& a) {
  const double bounds[2] = {a.Lower(), a.Upper()};
  return Hex(bounds, 2);
}

// Values a record's block holds: 1 on an edge, 2 on a triangle, none for a vertex-owned type.
int StoredValues(int32_t type) {
  switch (type) {
    case EV:
    case EE:
    case EF:
      return 1;
    case FV:
    case FE:
    case TTT:
    case CoplanarIE:
      return 2;
    default:
      return 0;
  }
}

// Wherever a record's block holds both a computed interval and a computed exact value, the interval
// encloses the exact value (the scenes' coordinate differences are exact, so both describe one number).
// Returns the number of values compared.
int CheckEnclosures(const ConsistentScene& scene, const std::string& context) {
  int compared = 0;
  for (size_t i = 0; i < scene.records.size(); ++i) {
    const LV* lv = scene.records[i];
    const ZYLR3DBarycentricBlock* block = lv->BarycentricData;
    if (block == nullptr || block->RationalPair == nullptr) {
      continue;
    }
    const ZYLCldInterval* intervals[2] = {&block->FirstInterval, &block->SecondInterval};
    for (int k = 0; k < StoredValues(lv->VertexType); ++k) {
      const ZYLCldFloatFieldExtension& exact = block->RationalPair[k];
      EXPECT_FALSE(exact.IsUndefined()) << "record " << i << " value " << k << "\n" << context;
      if (exact.IsUndefined()) {
        continue;
      }
      const mpq_class q(exact.ToFractionString());
      if (IsNotComputed(*intervals[k]) || q == -1) {
        continue;
      }
      ++compared;
      EXPECT_TRUE(IntervalContains(*intervals[k], q))
          << "record " << i << " type " << lv->VertexType << " value " << k << ": " << HexInterval(*intervals[k])
          << " does not hold " << q.get_str() << "\n"
          << context;
    }
  }
  return compared;
}

// Exact local coordinates of a record from its position and its exact pair (computed through the
// exact object when missing); false when they cannot be had.
bool ReferenceLocal(ZYLIR3DPredicates2& exact, LV* lv, mpq_class& u, mpq_class& v) {
  switch (lv->Position) {
    case OnIV0:
      u = 1;
      v = 0;
      return true;
    case OnIV1:
      u = 0;
      v = 1;
      return true;
    case OnIV2:
      u = 0;
      v = 0;
      return true;
    default:
      break;
  }
  if (lv->BarycentricData == nullptr || lv->BarycentricData->RationalPair == nullptr) {
    exact.ComputeBarycentricCoordinates(lv, nullptr);
  }
  if (lv->BarycentricData == nullptr || lv->BarycentricData->RationalPair == nullptr ||
      lv->BarycentricData->RationalPair[0].IsUndefined()) {
    return false;
  }
  const mpq_class t(lv->BarycentricData->RationalPair[0].ToFractionString());
  const mpq_class s =
      lv->Position == InIT ? mpq_class(lv->BarycentricData->RationalPair[1].ToFractionString()) : mpq_class(0);
  switch (lv->Position) {
    case OnIE0:
      u = 0;
      v = t;
      return true;
    case OnIE1:
      u = 1 - t;
      v = 0;
      return true;
    case OnIE2:
      u = t;
      v = 1 - t;
      return true;
    case OnIE0Opposite:
      u = 0;
      v = 1 - t;
      return true;
    case OnIE1Opposite:
      u = t;
      v = 0;
      return true;
    case OnIE2Opposite:
      u = 1 - t;
      v = t;
      return true;
    case InIT:
      u = t;
      v = s;
      return true;
    default:
      return false;
  }
}

struct Q2 {
  mpq_class u;
  mpq_class v;
};

int Orientation(const Q2& a, const Q2& b, const Q2& c) {
  return sgn((b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u));
}

bool OnSegment(const Q2& a, const Q2& b, const Q2& p) {
  return Orientation(a, b, p) == 0 && std::min(a.u, b.u) <= p.u && p.u <= std::max(a.u, b.u) &&
         std::min(a.v, b.v) <= p.v && p.v <= std::max(a.v, b.v);
}

bool SegmentsMeet(const Q2& a1, const Q2& a2, const Q2& b1, const Q2& b2) {
  const int o1 = Orientation(a1, a2, b1);
  const int o2 = Orientation(a1, a2, b2);
  const int o3 = Orientation(b1, b2, a1);
  const int o4 = Orientation(b1, b2, a2);
  if (o1 * o2 < 0 && o3 * o4 < 0) {
    return true;
  }
  return OnSegment(a1, a2, b1) || OnSegment(a1, a2, b2) || OnSegment(b1, b2, a1) || OnSegment(b1, b2, a2);
}

// The above test is the same question for both objects when the edges share a u range of positive
// length and have no point in common.
bool AboveIsComparable(const Q2& a1, const Q2& a2, const Q2& b1, const Q2& b2) {
  const mpq_class low = std::max(std::min(a1.u, a2.u), std::min(b1.u, b2.u));
  const mpq_class high = std::min(std::max(a1.u, a2.u), std::max(b1.u, b2.u));
  return low < high && !SegmentsMeet(a1, a2, b1, b2);
}

TEST(HostileInputs, FilterAgreesWithExactObjectAtHostileMagnitudes) {
  const uint64_t seed = TestSeed();
  size_t run = 0;
  int comparedAbove = 0;
  for (size_t mi = 0; mi < sizeof kMagnitudes / sizeof kMagnitudes[0]; ++mi) {
    const Magnitude& m = kMagnitudes[mi];
    std::vector<Outcome> results[2];
    std::vector<std::array<double, 3>> coords[2];
    std::vector<uint32_t> filterDirections;
    std::vector<DiffCall> calls;
    double scale = 0;
    std::string geometry;
    std::vector<Q2> local;  // exact local coordinates of the records, where known
    std::vector<bool> known;
    for (int k = 0; k < 2; ++k) {
      const Kind config = k == 0 ? Kind::kFilter : Kind::kExact;
      ArenaAllocator arena;
      LVWorld world;
      const ConsistentScene scene = BuildConsistent(world, m, seed + mi);
      calls = DiffCalls(scene, seed + 100 + mi);
      scale = scene.maxAbs;
      if (k == 0) {
        geometry = "triangle " + Hex(scene.faces[0].q, 9);
      }
      auto o = MakeObject(config, Alloc::kArena, arena);
      for (size_t i = 0; i < calls.size(); ++i) {
        const DiffCall& c = calls[i];
        const CallerEnv& env = EnvFor(run++);
        const std::string context = std::string(m.name) + " seed " + std::to_string(seed) + " " + geometry +
                                    " operation " + std::to_string(c.op) + " records " + std::to_string(c.index[0]) +
                                    " " + std::to_string(c.index[1]) + " " + std::to_string(c.index[2]) + " " +
                                    std::to_string(c.index[3]) + " in " + env.Name();
        std::array<double, 3> out = {-7, -7, -7};
        uint32_t direction = k == 0 ? c.direction : filterDirections[i];
        const Outcome r = CallIn(env, context, [&] { return CallDiff(*o, scene, c, out.data(), direction); });
        if (k == 0) {
          filterDirections.push_back(direction);
        }
        CheckOutcome(context, c.op, config, r);
        results[k].push_back(r);
        coords[k].push_back(out);
      }
      CheckEnclosures(scene, std::string(m.name) + " seed " + std::to_string(seed) + " " + geometry);
      if (k == 1) {
        for (LV* lv : scene.records) {
          Q2 q;
          known.push_back(ReferenceLocal(*o, lv, q.u, q.v));
          local.push_back(q);
        }
      }
      for (LV* lv : scene.records) {
        o->DeleteBarycentricCoordinates(lv);
      }
    }
    for (size_t i = 0; i < calls.size(); ++i) {
      const DiffCall& c = calls[i];
      const std::string context = std::string(m.name) + " seed " + std::to_string(seed) + " " + geometry +
                                  " operation " + std::to_string(c.op) + " records " + std::to_string(c.index[0]) +
                                  " " + std::to_string(c.index[1]) + " " + std::to_string(c.index[2]) + " " +
                                  std::to_string(c.index[3]) + " faces " + std::to_string(c.face[0]) + " " +
                                  std::to_string(c.face[1]) + " direction " + std::to_string(c.direction);
      CheckAgreement(context, c.op, results[0][i], results[1][i]);
      if (c.op == 10) {
        EXPECT_EQ(results[0][i].code, results[1][i].code) << "same support\n" << context;
      }
      if (c.op == 16) {
        bool all = true;
        for (int index : c.index) {
          all = all && known[static_cast<size_t>(index)];
        }
        const auto at = [&](int j) { return local[static_cast<size_t>(c.index[j])]; };
        if (all && AboveIsComparable(at(0), at(1), at(2), at(3))) {
          EXPECT_EQ(results[0][i].code, results[1][i].code) << "above test on separate edges\n" << context;
          ++comparedAbove;
        }
      }
      if (c.op == 24) {
        // Local coordinates of a truthful record are finite and within the triangle.
        for (int k = 0; k < 2; ++k) {
          for (int j = 0; j < 2; ++j) {
            const double x = coords[k][i][static_cast<size_t>(j)];
            EXPECT_TRUE(x >= 0.0 && x <= 1.0)
                << "local coordinate " << x << " from " << (k ? "exact" : "filter") << "\n"
                << context;
          }
        }
      }
      if (c.op == 22) {
        // The filter rounds the point itself only from a narrow enclosure: it lies next to the exact
        // object's rounding, on the scale of the scene's coordinates.
        for (int j = 0; j < 3; ++j) {
          const double f = coords[0][i][static_cast<size_t>(j)];
          const double e = coords[1][i][static_cast<size_t>(j)];
          EXPECT_TRUE(std::isfinite(f) && std::isfinite(e) && std::fabs(f - e) <= std::ldexp(scale, -36))
              << "coordinate " << j << ": filter " << Hex(&f, 1) << ", exact object " << Hex(&e, 1) << "\n"
              << context;
        }
      }
    }
  }
  EXPECT_GT(comparedAbove, 0);
}

// ---------------------------------------------------------------------------------------------------
// Records shared by several objects, as a caller with more than one predicate object has them: blocks
// made by one object and read, recomputed or released by another, each with its own allocator (one of
// them failing, one missing, the others failing for a while now and then). Truthful records must still get the same
// signs from the filter and the exact object; every record's exact pair is released through whichever object the caller
// picks.

TEST(HostileInputs, RecordsSharedBetweenObjects) {
  const uint64_t seed = TestSeed();
  std::mt19937_64 rng(seed + 7);
  const int kOps[] = {8, 9, 11, 12, 13, 14, 16, 17, 18, 22, 23, 24, 124};
  for (size_t mi = 0; mi < sizeof kMagnitudes / sizeof kMagnitudes[0]; ++mi) {
    ArenaAllocator arenas[4];
    arenas[3].FailAfter(static_cast<int>(rng() % 5));
    LVWorld world;
    const ConsistentScene scene = BuildConsistent(world, kMagnitudes[mi], seed + 50 + mi);
    std::unique_ptr<ZYLIR3DPredicates2> objects[5] = {
        MakeObject(Kind::kFilter, Alloc::kArena, arenas[0]),
        MakeObject(Kind::kFilterWithoutExact, Alloc::kArena, arenas[1]),
        MakeObject(Kind::kExact, Alloc::kArena, arenas[2]),
        MakeObject(Kind::kExact, Alloc::kArena, arenas[3]),
        MakeObject(Kind::kFilter, Alloc::kNone, arenas[0]),
    };
    const Kind configs[5] = {Kind::kFilter, Kind::kFilterWithoutExact, Kind::kExact, Kind::kExact,
                               Kind::kFilter};
    const int n = static_cast<int>(scene.records.size());
    for (int step = 0; step < 400; ++step) {
      const int op = kOps[rng() % (sizeof kOps / sizeof kOps[0])];
      int index[4];
      for (int& i : index) {
        i = static_cast<int>(rng() % static_cast<uint64_t>(n));
      }
      if (op == 9) {
        for (int& i : index) {
          i = kFirstOnLine + static_cast<int>(rng() % kOnLine);
        }
      }
      if (op == 8) {
        const int element = static_cast<int>(rng() % 6);
        index[0] = kFirstEdgeVertex + 2 * element;
        index[1] = index[0] + 1;
      }
      const DiffCall call{op,
                          {index[0], index[1], index[2], index[3]},
                          {static_cast<int>(rng() % 4), 0},
                          static_cast<uint32_t>(1 + rng() % 3)};
      const std::string context = std::string(kMagnitudes[mi].name) + " seed " + std::to_string(seed) + " step " +
                                  std::to_string(step) + " operation " + std::to_string(op);
      // The filter with the complete allocator and the exact object with its own, then any object.
      Outcome pair[2];
      uint32_t direction = call.direction;
      for (int k = 0; k < 2; ++k) {
        const int which = k == 0 ? 0 : 2;
        std::array<double, 3> out = {-7, -7, -7};
        const CallerEnv& env = EnvFor(static_cast<size_t>(step * 2 + k));
        pair[k] = CallIn(env, context, [&] {
          if (op == 124) {
            objects[which]->GetApproximateLocalCoordinates(scene.records[static_cast<size_t>(index[0])], out.data(),
                                                           false);
            return NoCode();
          }
          return CallDiff(*objects[which], scene, call, out.data(), direction);
        });
        CheckOutcome(context, op, configs[which], pair[k]);
      }
      CheckAgreement(context, op, pair[0], pair[1]);
      const int other = static_cast<int>(rng() % 5);
      std::array<double, 3> out = {-7, -7, -7};
      uint32_t otherDirection = call.direction;
      const Outcome r = CallIn(EnvFor(static_cast<size_t>(step)), context, [&] {
        if (op == 124) {
          return NoCode();
        }
        return CallDiff(*objects[other], scene, call, out.data(), otherDirection);
      });
      CheckOutcome(context + " on object " + std::to_string(other), op, configs[other], r);
      if (rng() % 8 == 0) {
        objects[rng() % 5]->DeleteBarycentricCoordinates(scene.records[rng() % scene.records.size()]);
      }
      // The allocators fail for a while now and then, and recover.
      ArenaAllocator& flaky = arenas[rng() % 3];
      switch (rng() % 10) {
        case 0:
          flaky.FailAfter(static_cast<int>(rng() % 3));
          break;
        case 1:
          flaky.FailFromNow(false);
          break;
        default:
          break;
      }
    }
    EXPECT_GT(CheckEnclosures(scene, std::string(kMagnitudes[mi].name) + " seed " + std::to_string(seed)), 0)
        << kMagnitudes[mi].name;
    // Release every record through a filter without exact object: its exact pair must go too.
    for (LV* lv : scene.records) {
      objects[1]->DeleteBarycentricCoordinates(lv);
      EXPECT_EQ(lv->BarycentricData, nullptr);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Vertices whose coordinate differences are not representable (1e17 against 1, 1e300 against 1e-300,
// subnormal against 1), placed so that both objects measure along the same axis: edges along x, and
// triangles and pairs of edges in a plane z = constant. The filter's intervals must enclose the exact object's values
// of the same record, and orders along one edge must agree.

TEST(HostileInputs, UnrepresentableDifferences) {
  const double kValues[] = {1e17,      -1e17,    1e17 + 16, 1.0,       -3.0,         0.5,
                            1e300,     -1e300,   1e-300,    0x1p-1074, -0x1.8p-1060, 0x1.fffffffffffffp+1023,
                            0x1p-1022, 12345.678};
  const size_t n = sizeof kValues / sizeof kValues[0];
  std::mt19937_64 rng(TestSeed() + 11);
  int compared = 0;
  for (int round = 0; round < 60; ++round) {
    ArenaAllocator arena;
    LVWorld world;
    ConsistentScene scene;
    const double y = kValues[rng() % n];
    const double z = kValues[rng() % n];
    // An edge along x, with vertices on it.
    const double x0 = kValues[rng() % n];
    double x1 = kValues[rng() % n];
    if (x1 == x0) {
      x1 = -x0 == x0 ? 1.0 : -x0;
    }
    world.AddPoint(1, x0, y, z);
    world.AddPoint(2, x1, y, z);
    world.AddEdge(10, 1, 2);
    for (uint64_t id = 3; id < 7; ++id) {
      world.AddPoint(id, kValues[rng() % n], y, z);
      scene.records.push_back(world.MakeVE(id, 10, OnIE0).second);
    }
    // A triangle in the plane z = constant, with vertices in that plane.
    world.AddPoint(20, kValues[rng() % n], kValues[rng() % n], z);
    world.AddPoint(21, kValues[rng() % n], kValues[rng() % n], z);
    world.AddPoint(22, kValues[rng() % n], kValues[rng() % n], z);
    world.AddTriangle(30, 20, 21, 22);
    for (uint64_t id = 23; id < 27; ++id) {
      world.AddPoint(id, kValues[rng() % n], kValues[rng() % n], z);
      scene.records.push_back(world.MakeVF(id, 30, InIT).second);
    }
    // Two edges in that plane (crossing or not): both objects measure along z.
    for (uint64_t id = 40; id < 44; ++id) {
      world.AddPoint(id, kValues[rng() % n], kValues[rng() % n], z);
    }
    world.AddEdge(50, 40, 41);
    world.AddEdge(51, 42, 43);
    const LVPair crossing = world.MakeEE(50, 51);
    scene.records.push_back(crossing.first);
    scene.records.push_back(crossing.second);
    const std::string context = "round " + std::to_string(round) + " seed " + std::to_string(TestSeed()) + " edge x " +
                                Hex(&x0, 1) + " " + Hex(&x1, 1) + " y " + Hex(&y, 1) + " z " + Hex(&z, 1);
    DiagnosticsCapture quiet;
    auto filter = MakeObject(Kind::kFilterWithoutExact, Alloc::kArena, arena);
    auto exact = MakeObject(Kind::kExact, Alloc::kArena, arena);
    for (size_t i = 0; i < scene.records.size(); ++i) {
      const CallerEnv& env = EnvFor(static_cast<size_t>(round) + i);
      CallIn(env, context, [&] {
        CheckOutcome(context, 11, Kind::kFilterWithoutExact,
                     Code(filter->ComputeBarycentricCoordinates(scene.records[i], nullptr)));
        CheckOutcome(context, 11, Kind::kExact,
                     Code(exact->ComputeBarycentricCoordinates(scene.records[i], nullptr)));
        return NoCode();
      });
    }
    compared += CheckEnclosures(scene, context);
    // Orders of the edge's vertices: a filter with exact object against the exact object, on fresh
    // copies of the records.
    auto full = MakeObject(Kind::kFilter, Alloc::kArena, arena);
    for (int a = 0; a < 4; ++a) {
      for (int b = 0; b < 4; ++b) {
        LV* pa = scene.records[static_cast<size_t>(a)];
        LV* pb = scene.records[static_cast<size_t>(b)];
        const Outcome e = Code(exact->CompareLVOnEdge(pa, pb));
        world.Release(pa);
        world.Release(pb);
        const Outcome f = CallIn(EnvFor(static_cast<size_t>(a * 4 + b)), context,
                                 [&] { return Code(full->CompareLVOnEdge(pa, pb)); });
        CheckOutcome(context, 8, Kind::kFilter, f);
        CheckAgreement(context + " records " + std::to_string(a) + " " + std::to_string(b), 8, f, e);
      }
    }
    for (LV* lv : scene.records) {
      world.Release(lv);
    }
  }
  EXPECT_GT(compared, 0);
}

// ---------------------------------------------------------------------------------------------------
// EF and TTT vertices choose no axis: their values are quotients of fixed expressions of the input. So
// for any finite input, consistent or not, near-degenerate or of mixed magnitude, the filter's
// intervals enclose the exact object's values of the same record.

TEST(HostileInputs, PiercingAndThreePlaneVerticesOnAnyFiniteInput) {
  std::mt19937_64 rng(TestSeed() + 13);
  const double kValues[] = {1e17, -1e17, 1.0, -3.0, 0.5, 1e300, -1e300, 1e-300, 0x1p-1074, 0x1p-1022, 0.0, -0.0};
  const size_t n = sizeof kValues / sizeof kValues[0];
  auto draw = [&]() {
    switch (rng() % 3) {
      case 0:
        return kValues[rng() % n];
      case 1:
        return RandomMixedDouble(rng);
      default:
        return static_cast<double>(static_cast<int>(rng() % 9) - 4);
    }
  };
  int compared = 0;
  for (int round = 0; round < 400; ++round) {
    ArenaAllocator arena;
    LVWorld world;
    double coordinates[9][3];
    for (auto& point : coordinates) {
      for (double& x : point) {
        x = draw();
      }
    }
    // Near-degenerate now and then: the edge's end nudged onto the triangle's plane, or the three
    // planes through one line.
    if (round % 4 == 1) {
      for (int k = 0; k < 3; ++k) {
        coordinates[4][k] = coordinates[2][k] + (coordinates[3][k] - coordinates[2][k]) * 0.5;
      }
    }
    for (uint64_t id = 0; id < 9; ++id) {
      world.AddPoint(id + 1, coordinates[id][0], coordinates[id][1], coordinates[id][2]);
    }
    world.AddEdge(20, 1, 2);
    world.AddTriangle(21, 3, 4, 5);
    world.AddTriangle(22, 3, 6, 7);
    world.AddTriangle(23, 3, 8, 9);
    ConsistentScene scene;
    const LVPair ef = world.MakeEF(20, 21, PositionUndefined, InIT);
    scene.records = {ef.first, ef.second, world.MakeTTT(21, 22, 23, InIT)};
    const std::string context = "round " + std::to_string(round) + " seed " + std::to_string(TestSeed()) + " points " +
                                Hex(&coordinates[0][0], 27);
    DiagnosticsCapture quiet;
    auto filter = MakeObject(Kind::kFilterWithoutExact, Alloc::kArena, arena);
    auto exact = MakeObject(Kind::kExact, Alloc::kArena, arena);
    const CallerEnv& env = EnvFor(static_cast<size_t>(round));
    CallIn(env, context, [&] {
      CheckOutcome(context, 11, Kind::kFilterWithoutExact,
                   Code(filter->ComputeBarycentricCoordinates(ef.first, nullptr)));
      CheckOutcome(context, 11, Kind::kExact, Code(exact->ComputeBarycentricCoordinates(ef.second, nullptr)));
      CheckOutcome(context, 15, Kind::kFilterWithoutExact,
                   Code(filter->ComputeCoordinateForTTTVertex(scene.records[2])));
      CheckOutcome(context, 15, Kind::kExact, Code(exact->ComputeCoordinateForTTTVertex(scene.records[2])));
      return NoCode();
    });
    compared += CheckEnclosures(scene, context);
    for (LV* lv : scene.records) {
      world.Release(lv);
    }
  }
  EXPECT_GT(compared, 0);
}

// ---------------------------------------------------------------------------------------------------
// Faults the sweep found, kept as regression rows.

struct InitEdgeRow {
  double t1[9];
  double t2[9];
  int32_t s1;
  int32_t s2;
  int32_t exact;  // the exact object's answer in frame 3
};

// Regression: the filter used to decide +1 / -1 from intervals of an infinite triangle coordinate, where
// the exact object answers 0.
TEST(FixedFaults, InitEdgeFilterDecidesOnInfiniteTriangle) {
  const double start[3] = {0x0p+0, 0x0p+0, 0x0p+0};
  const double end[3] = {0x1p+0, 0x1p-2, 0x1p-3};
  const InitEdgeRow rows[] = {
      {{0, 0, 0, 0x1p+0, 0x1p-2, 0x1p-3, 0, 0x1p+0, 0},
       {0, 0, 0, 0x1p+0, 0x1p-2, 0x1p-3, 0x1p-1, HUGE_VAL, 0x1p+0},
       1,
       -1,
       0},
      {{0, 0, 0, 0x1p+0, 0x1p-2, 0x1p-3, -HUGE_VAL, 0x1p+0, 0},
       {0, 0, 0, 0x1p+0, 0x1p-2, 0x1p-3, 0x1p-1, -0x1p+0, 0x1p+0},
       -1,
       -1,
       0},
      {{0, 0, 0, 0x1p+0, 0x1p-2, 0x1p-3, 0, 0x1p+0, 0},
       {0, 0, 0, 0x1p+0, -HUGE_VAL, 0x1p-3, 0x1p-1, -0x1p+0, 0x1p+0},
       INT32_MAX,
       INT32_MIN,
       0},
  };
  for (const InitEdgeRow& row : rows) {
    for (Kind c : {Kind::kFilter, Kind::kExact}) {
      ArenaAllocator arena;
      DiagnosticsCapture quiet;
      auto o = MakeObject(c, Alloc::kArena, arena);
      ZYLR3DInitEdgeDataForPredicates edge;
      std::copy(start, start + 3, edge.Start);
      std::copy(end, end + 3, edge.End);
      uint32_t direction = 3;
      EXPECT_EQ(o->CompareFaceAroundEdgeInitEdge(&edge, row.t1, row.t2, row.s1, row.s2, &direction), row.exact)
          << Name(c) << " t1 " << Hex(row.t1, 9) << " t2 " << Hex(row.t2, 9);
    }
  }
}

}  // namespace
