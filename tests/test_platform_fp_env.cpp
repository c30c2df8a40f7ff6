// The floating-point environment: the scope puts round-to-nearest without flush-to-zero or
// denormals-are-zero in place and gives the caller's back (exception flags aside); values computed
// inside it stay inside it (the compiler moves arithmetic on register values across an inline
// control-word write, which a subnormal product under the caller's flush-to-zero would show); and every
// library operation leaves the caller's environment as it found it and answers the same, bit for bit, in
// every caller environment.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/fp_env.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/caller_env.h"
#include "support/exact_reference.h"
#include "support/hex_text.h"
#include "support/lv_fixture.h"

namespace {

// The rounding, flushing and NaN-mode bits of the control register seen inside a scope (on x86-64 the
// x87 unit, which the library never uses, keeps the caller's mode).
__attribute__((noinline)) uint32_t SeenInsideScope() {
  ZYLFpEnvScope fp;
  return CurrentModeBits();
}

// Computations on values that never touch memory, as an operation taking doubles by value does them.
__attribute__((noinline)) double ProductInScope(double a, double b) {
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b);
  double r = a * b;
  ZYLFpBarrier(r);
  return r;
}

__attribute__((noinline)) double SumInScope(double a, double b) {
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b);
  double r = a + b;
  ZYLFpBarrier(r);
  return r;
}

__attribute__((noinline)) int SignOfDifferenceInScope(double a, double b) {
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b);
  const double d = a - b;
  int s = (d > 0.0) - (d < 0.0);
  ZYLFpBarrier(s);
  return s;
}

// The shapes in which compilers do move arithmetic across the scope's calls: the same product computed
// before the scope (common-subexpression elimination reuses it), loop-invariant arithmetic in a loop of
// scopes (hoisted out of the loop), a comparison whose answer is used after the scope (sunk past the
// restore, or computed before the scope). Each helper gives the product computed in the caller's
// environment, the ones computed inside, and whether the product inside is positive.
struct ScopeShapes {
  double before;
  double cse;
  double loop[3];
  bool positive;
  bool positiveAtEnd;
};

// The loops' trip count, unknown to the compiler.
volatile int g_scopesInLoop = 3;

// As the library writes its operations: by-value inputs through ZYLFpBarrier right after the scope,
// register results through it before the scope ends.
__attribute__((noinline)) void ProductBeforeAndInScope(double a, double b, double* before, double* inside) {
  *before = a * b;
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b);
  double r = a * b;
  ZYLFpBarrier(r);
  *inside = r;
}

__attribute__((noinline)) void ProductsInLoopOfScopes(double a, double b, double* out) {
  const int n = g_scopesInLoop;
  for (int i = 0; i < n; ++i) {
    ZYLFpEnvScope fp;
    double x = a;
    double y = b;
    ZYLFpBarrier(x, y);
    double r = x * y;
    ZYLFpBarrier(r);
    out[i] = r;
  }
}

__attribute__((noinline)) bool PositiveProductInScope(double a, double b) {
  bool positive;
  {
    ZYLFpEnvScope fp;
    ZYLFpBarrier(a, b);
    positive = a * b > 0.0;
    ZYLFpBarrier(positive);
  }
  return positive;
}

__attribute__((noinline)) bool PositiveProductAtScopeEnd(double a, double b) {
  ZYLFpEnvScope fp;
  ZYLFpBarrier(a, b);
  bool positive = a * b > 0.0;
  ZYLFpBarrier(positive);
  return positive;
}

ScopeShapes WithBarriers(double a, double b) {
  ScopeShapes s;
  ProductBeforeAndInScope(a, b, &s.before, &s.cse);
  ProductsInLoopOfScopes(a, b, s.loop);
  s.positive = PositiveProductInScope(a, b);
  s.positiveAtEnd = PositiveProductAtScopeEnd(a, b);
  return s;
}

// The same without barriers: only a compiler that keeps every floating-point operation on its side of a
// call (Clang with may-trap floating-point exceptions) computes these inside.
__attribute__((noinline)) void ProductBeforeAndInScopeBare(double a, double b, double* before, double* inside) {
  *before = a * b;
  ZYLFpEnvScope fp;
  *inside = a * b;
}

__attribute__((noinline)) void ProductsInLoopOfScopesBare(double a, double b, double* out) {
  const int n = g_scopesInLoop;
  for (int i = 0; i < n; ++i) {
    ZYLFpEnvScope fp;
    out[i] = a * b;
  }
}

__attribute__((noinline)) bool PositiveProductInScopeBare(double a, double b) {
  bool positive;
  {
    ZYLFpEnvScope fp;
    positive = a * b > 0.0;
  }
  return positive;
}

__attribute__((noinline)) bool PositiveProductAtScopeEndBare(double a, double b) {
  ZYLFpEnvScope fp;
  return a * b > 0.0;
}

ScopeShapes WithoutBarriers(double a, double b) {
  ScopeShapes s;
  ProductBeforeAndInScopeBare(a, b, &s.before, &s.cse);
  ProductsInLoopOfScopesBare(a, b, s.loop);
  s.positive = PositiveProductInScopeBare(a, b);
  s.positiveAtEnd = PositiveProductAtScopeEndBare(a, b);
  return s;
}

// The bits of a double, NaN payload and sign included.
std::string Bits(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits));
  return buf;
}

double NegativeNaNWithPayload() {
  const uint64_t bits = 0xFFF8000000000123u;
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Products whose round-to-nearest value, without flushing, differs from the product in some caller
// environment: what a computation moved out of the scope would give there.
struct ShapeRow {
  const char* what;
  double a, b;
  double product;   // rounded to nearest, subnormals kept, NaN operand propagated
  bool nanPayload;  // differs only where a default-NaN mode exists (aarch64)
};
const ShapeRow kShapeRows[] = {
    {"subnormal product (flush-to-zero)", 0x1p-1022, 0x1p-3, 0x1p-1025, false},
    {"subnormal operand (denormals-are-zero)", 0x1p-1074, 0x1p+60, 0x1p-1014, false},
    {"rounded up", 0x1.0000000000001p+0, 0x1.0000000000001p+0, 0x1.0000000000002p+0, false},
    {"tie to even (down, toward zero)", 3.0, 0x1.5555555555555p-2, 1.0, false},
    {"negative tie (up, toward zero)", -3.0, 0x1.5555555555555p-2, -1.0, false},
    {"underflow to zero (up)", 0x1p-1074, 0x1p-2, 0.0, false},
    {"NaN operand (default NaN)", NegativeNaNWithPayload(), 1.0, NegativeNaNWithPayload(), true},
};

void ExpectShapesComputedInside(ScopeShapes (*shapes)(double, double)) {
  bool defaultNaNMode = false;
  for (const CallerEnv& env : AllCallerEnvs()) {
    defaultNaNMode = defaultNaNMode || env.DefaultNaN;
  }
  for (const ShapeRow& row : kShapeRows) {
    int exposed = 0;  // environments in which the caller's own product differs
    for (const CallerEnv& env : AllCallerEnvs()) {
      ScopeShapes s;
      {
        CallerEnvGuard guard(env);
        s = shapes(row.a, row.b);
      }
      exposed += Bits(s.before) != Bits(row.product) ? 1 : 0;
      EXPECT_EQ(Bits(s.cse), Bits(row.product)) << env.Name() << ", " << row.what << ": reused from before the scope";
      for (double inLoop : s.loop) {
        EXPECT_EQ(Bits(inLoop), Bits(row.product)) << env.Name() << ", " << row.what << ": hoisted out of the loop";
      }
      EXPECT_EQ(s.positive, row.product > 0.0) << env.Name() << ", " << row.what << ": compared outside";
      EXPECT_EQ(s.positiveAtEnd, row.product > 0.0) << env.Name() << ", " << row.what << ": compared after";
    }
    if (!row.nanPayload || defaultNaNMode) {
      EXPECT_GT(exposed, 0) << row.what << " would not show a moved computation";
    }
  }
}

}  // namespace

TEST(FpEnvScope, ArithmeticStaysInsideTheScope) { ExpectShapesComputedInside(WithBarriers); }

TEST(FpEnvScope, CompilerKeepsUnbarrieredArithmeticInside) {
#if defined(__clang__)
  ExpectShapesComputedInside(WithoutBarriers);
#else
  (void)WithoutBarriers;
  GTEST_SKIP() << "GCC orders only the values passed through ZYLFpBarrier";
#endif
}

TEST(FpEnvScope, NearestInsideCallersEnvironmentRestored) {
  for (const CallerEnv& env : AllCallerEnvs()) {
    uint32_t before;
    int roundingBefore;
    uint32_t inside;
    uint32_t nested;
    uint32_t after;
    int roundingAfter;
    {
      CallerEnvGuard guard(env);
      before = CurrentControlBits();
      roundingBefore = CurrentRounding();
      inside = SeenInsideScope();
      {
        ZYLFpEnvScope outer;
        nested = SeenInsideScope();
      }
      after = CurrentControlBits();
      roundingAfter = CurrentRounding();
    }
    EXPECT_EQ(inside, 0u) << env.Name();
    EXPECT_EQ(nested, 0u) << env.Name();
    EXPECT_EQ(after, before) << env.Name();
    EXPECT_EQ(roundingAfter, roundingBefore) << env.Name();
  }
}

TEST(FpEnvScope, ExceptionFlagsRaisedInsideStay) {
  for (const CallerEnv& env : AllCallerEnvs()) {
    bool inexact;
    {
      CallerEnvGuard guard(env);
      std::feclearexcept(FE_ALL_EXCEPT);
      volatile double one = 1.0;
      volatile double three = 3.0;
      {
        ZYLFpEnvScope fp;
        volatile double third = one / three;
        (void)third;
      }
      inexact = std::fetestexcept(FE_INEXACT) != 0;
      std::feclearexcept(FE_ALL_EXCEPT);
    }
    EXPECT_TRUE(inexact) << env.Name();
  }
}

// A value computed from register arguments must be computed inside the scope: under the caller's
// flush-to-zero a subnormal product or sum would come out as zero, under denormals-are-zero a
// subnormal operand would be read as zero, and in a directed mode the difference would round otherwise.
TEST(FpEnvScope, RegisterValuesAreComputedInside) {
  struct Row {
    const char* what;
    double a, b;
    double product, sum;
    int sign;
  };
  const Row rows[] = {
      {"subnormal product", 0x1p-1022, 0x1p-3, 0x1p-1025, 0x1p-3, -1},
      {"subnormal difference", 0x1p-1074, 0.0, 0.0, 0x1p-1074, 1},
      {"subnormal operands", 0x1p-1074, 0x1p-1073, 0.0, 0x1.8p-1073, -1},
      {"tie in a sum", 1.0, 0x1p-53, 0x1p-53, 1.0, 1},
      {"sum rounding", 1.0, 0x1.8p-53, 0x1.8p-53, 0x1.0000000000001p+0, 1},
      {"negative tie", -1.0, -0x1p-53, 0x1p-53, -1.0, -1},
  };
  for (const CallerEnv& env : AllCallerEnvs()) {
    for (const Row& r : rows) {
      double product, sum;
      int sign;
      {
        CallerEnvGuard guard(env);
        product = ProductInScope(r.a, r.b);
        sum = SumInScope(r.a, r.b);
        sign = SignOfDifferenceInScope(r.a, r.b);
      }
      EXPECT_EQ(Hex(product), Hex(r.product)) << env.Name() << " " << r.what;
      EXPECT_EQ(Hex(sum), Hex(r.sum)) << env.Name() << " " << r.what;
      EXPECT_EQ(sign, r.sign) << env.Name() << " " << r.what;
    }
  }
}

namespace {

// The answers of all 30 operations of one object, for comparison across environments, and whether the
// caller's environment came back unchanged from each call.
struct Answers {
  std::vector<std::string> values;
  std::vector<std::string> changedBy;
  std::vector<std::string> diagnostics;
};

struct RawInputs {
  std::vector<std::array<double, 18>> rows;
};

RawInputs MakeRawInputs() {
  std::mt19937_64 rng(TestSeed() + 77);
  RawInputs in;
  for (int i = 0; i < 24; ++i) {
    std::array<double, 18> row;
    for (double& x : row) {
      switch (i % 4) {
        case 0:
          x = RandomMixedDouble(rng);
          break;
        case 1:
          x = RandomDoubleInBinades(rng, -1074, -1030);  // subnormal and tiny coordinates
          break;
        case 2:
          x = static_cast<double>(rng() % 5);  // exactly degenerate often
          break;
        default:
          x = 0.5 + RandomDoubleInBinades(rng, -60, -50);  // nearly coplanar and collinear
          break;
      }
    }
    in.rows.push_back(row);
  }
  return in;
}

Answers RunAllOperations(const CallerEnv& env, bool useFilter, const RawInputs& raw) {
  Answers out;
  LVWorld world;
  // Triangle 100 of the first mesh; edge 300 of the second pierces it; points 7 and 8 lie in it.
  world.AddPoint(1, 0, 0, 0);
  world.AddPoint(2, 1, 0, 0);
  world.AddPoint(3, 0, 1, 0);
  world.AddPoint(4, 0.25, 0.25, -1);
  world.AddPoint(5, 0.25, 0.25, 1);
  world.AddPoint(6, 1, 1, 0x1p-1060);
  world.AddPoint(7, 0.2, 0.3, 0);
  world.AddPoint(8, 0.5, 0.1, 0x1p-1070);
  world.AddTriangle(100, 1, 2, 3);
  world.AddTriangle(200, 4, 5, 6);
  world.AddEdge(300, 4, 5);
  world.AddEdge(301, 1, 2);
  const LVPair ef = world.MakeEF(300, 100);
  const LVPair vf7 = world.MakeVF(7, 100);
  const LVPair vf8 = world.MakeVF(8, 100);
  LV* corner = world.Make(VV, 1, 1, 0, 0, OnIV0);
  LV* ttt = world.MakeTTT(100, 200, 100);
  LV* coplanar = world.MakeCoplanarIE(100, 301, vf7.second);
  ZYLIR3DPredicates2* o =
      useFilter ? static_cast<ZYLIR3DPredicates2*>(world.filter) : static_cast<ZYLIR3DPredicates2*>(world.exact);
  const double tri1[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const double tri2[9] = {0.25, 0.25, -1, 0.25, 0.25, 1, 1, 1, 0x1p-1060};
  ZYLR3DInitEdgeDataForPredicates edge;
  edge.End[0] = 1;

  CallerEnvGuard guard(env);
  const uint32_t bits = CurrentControlBits();
  const int rounding = CurrentRounding();
  auto record = [&](const char* name, const std::string& value) {
    out.values.push_back(std::string(name) + "=" + value);
    if (CurrentControlBits() != bits || CurrentRounding() != rounding) {
      out.changedBy.push_back(name);
    }
  };
  auto I = [](long long v) { return std::to_string(v); };
  record("GetErrorFlag", I(o->GetErrorFlag()));
  record("GetReservedCount", I(o->GetReservedCount()));
  o->SetReserved(42);
  record("SetReserved", "");
  record("CompareLVOnEdge", I(o->CompareLVOnEdge(ef.second, vf7.second)));
  record("CompareLVAlongLEonIT", I(o->CompareLVAlongLEonIT(corner, vf8.second, vf7.second, ef.second)));
  record("IsLVEqualOnSameSupport", I(o->IsLVEqualOnSameSupport(vf7.second, vf8.second)));
  record("ComputeBarycentricCoordinates", I(o->ComputeBarycentricCoordinates(ef.first, nullptr)));
  record("SignOfOrientationOfLVs", I(o->SignOfOrientationOfLVs(corner, vf7.second, vf8.second, ef.second)));
  record("CompareLEAroundLVonIT", I(o->CompareLEAroundLVonIT(vf7.second, vf8.second, ef.second)));
  record("GiveLexicographicOrderInTriangle", I(o->GiveLexicographicOrderInTriangle(vf7.second, vf8.second)));
  record("ComputeCoordinateForTTTVertex", I(o->ComputeCoordinateForTTTVertex(ttt)));
  record("IsAbove", I(o->IsAbove(corner, vf7.second, vf8.second, ef.second)));
  record("SignOfRotationOfFaceAroundEdgeBuiltEdge",
         I(o->SignOfRotationOfFaceAroundEdgeBuiltEdge(vf7.second, ef.second, tri1, tri2)));
  uint32_t direction = 0;
  record(
      "CompareFaceAroundEdgeBuiltEdge",
      I(o->CompareFaceAroundEdgeBuiltEdge(vf7.second, ef.second, tri1, tri2, 1, -1, &direction)) + "/" + I(direction));
  direction = 0;
  record("CompareFaceAroundEdgeInitEdge",
         I(o->CompareFaceAroundEdgeInitEdge(&edge, tri1, tri2, 1, 1, &direction)) + "/" + I(direction));
  record("ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge",
         I(o->ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(coplanar)));
  int32_t longest = -7;
  record("IsANullAreaTriangle", I(o->IsANullAreaTriangle(tri2, &longest)) + "/" + I(longest));
  double point[3] = {0, 0, 0};
  o->RoundToInitialCoordinatesType(ef.first, point);
  record("RoundToInitialCoordinatesType", Hex(point[0]) + Hex(point[1]) + Hex(point[2]));
  double local[2] = {0, 0};
  o->GetApproximateLocalCoordinates(vf7.second, local, false);
  record("GetApproximateLocalCoordinates", Hex(local[0]) + Hex(local[1]));
  o->GetApproximateLocalCoordinates(vf8.second, local, true);
  record("GetApproximateLocalCoordinates(exact)", Hex(local[0]) + Hex(local[1]));
  for (const auto& r : raw.rows) {
    const double* p = r.data();
    record("SignOfOrientation3D", I(o->SignOfOrientation3D(p, p + 3, p + 6, p + 9)));
    record("SignOfMixedProductOfSegments3D",
           I(o->SignOfMixedProductOfSegments3D(p, p + 3, p + 6, p + 9, p + 12, p + 15)));
    record("ComputeCoeffForSOSInMS", I(o->ComputeCoeffForSOSInMS(p, p + 3, p + 6, p + 9, p + 12, p + 15, 1, 1)));
    record("SignOfCrossProductOfSegments2D", I(o->SignOfCrossProductOfSegments2D(p, p + 2, p + 4, p + 6)));
    record("SignOfDeterminant2x2", I(o->SignOfDeterminant2x2(p[0], p[1], p[2], p[3])));
    record("SignOfOrientation2D", I(o->SignOfOrientation2D(p, p + 2, p + 4)));
    longest = -7;
    record("IsANullAreaTriangle(raw)", I(o->IsANullAreaTriangle(p, &longest)) + "/" + I(longest));
  }
  o->DeleteBarycentricCoordinates(ef.first);
  record("DeleteBarycentricCoordinates", "");
  record("GetRationalCallCount", I(o->GetRationalCallCount()));
  record("GetIntervalCallCount", I(o->GetIntervalCallCount()));
  record("GetErrorFlag(after)", I(o->GetErrorFlag()));
  ZYLR3DPredicates2FromRationalCoordinates* other = new ZYLR3DPredicates2FromRationalCoordinates();
  o->SetRationalPredicates(other);
  record("SetRationalPredicates", "");
  if (!useFilter) {
    delete other;
  }
  o->SetAllocator(&world.arena);
  record("SetAllocator", "");
  // Objects made and destroyed in the caller's environment.
  delete ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  record("filter created and destroyed", "");
  delete ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  record("exact object created and destroyed", "");
  out.diagnostics = world.diagnostics.Lines();
  return out;
}

}  // namespace

TEST(FpEnvOfOperations, CallerEnvironmentUnchangedAndAnswersIdentical) {
  const RawInputs raw = MakeRawInputs();
  for (bool useFilter : {true, false}) {
    const Answers reference = RunAllOperations(AllCallerEnvs()[0], useFilter, raw);
    EXPECT_TRUE(reference.changedBy.empty());
    for (const CallerEnv& env : AllCallerEnvs()) {
      const Answers a = RunAllOperations(env, useFilter, raw);
      const char* who = useFilter ? "filter" : "exact object";
      for (const std::string& op : a.changedBy) {
        ADD_FAILURE() << who << " in " << env.Name() << ": " << op << " left the environment changed";
      }
      ASSERT_EQ(a.values.size(), reference.values.size());
      for (size_t i = 0; i < a.values.size(); ++i) {
        EXPECT_EQ(a.values[i], reference.values[i]) << who << " in " << env.Name() << " call " << i;
      }
      EXPECT_EQ(a.diagnostics, reference.diagnostics) << who << " in " << env.Name();
    }
  }
}

namespace {

// Raw-coordinate operations of a fresh object in the given environment, with scope-protected arithmetic.
std::vector<std::string> RawAnswers(const CallerEnv& env, bool useFilter, const RawInputs& raw, int rounds) {
  std::vector<std::string> out;
  ZYLIR3DPredicates2* o = useFilter ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates()
                                    : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  {
    CallerEnvGuard guard(env);
    for (int round = 0; round < rounds; ++round) {
      for (const auto& r : raw.rows) {
        const double* p = r.data();
        int32_t longest = -7;
        const bool nullArea = o->IsANullAreaTriangle(p, &longest);
        out.push_back(std::to_string(o->SignOfOrientation3D(p, p + 3, p + 6, p + 9)) + " " +
                      std::to_string(o->SignOfMixedProductOfSegments3D(p, p + 3, p + 6, p + 9, p + 12, p + 15)) + " " +
                      std::to_string(o->SignOfOrientation2D(p, p + 2, p + 4)) + " " +
                      std::to_string(o->SignOfDeterminant2x2(p[0], p[1], p[2], p[3])) + " " + std::to_string(nullArea) +
                      "/" + std::to_string(longest) + " " + Hex(ProductInScope(p[0], p[1])) + " " +
                      Hex(SumInScope(p[2], p[3])));
      }
    }
    out.push_back(std::to_string(o->GetIntervalCallCount()) + " " + std::to_string(o->GetRationalCallCount()));
  }
  delete o;
  return out;
}

}  // namespace

// Two objects used from two threads at once, each thread in its own caller environment, answer as each
// does alone: the library keeps no shared mutable state and the environment is per thread.
TEST(FpEnvOfOperations, TwoThreadsInDifferentEnvironmentsDoNotInterfere) {
  const RawInputs raw = MakeRawInputs();
  const CallerEnv envA = AllCallerEnvs()[0];
  const CallerEnv envB = AllCallerEnvs().back();  // toward zero with FTZ and DAZ
  for (bool useFilter : {true, false}) {
    const std::vector<std::string> alone = RawAnswers(envA, useFilter, raw, 20);
    std::vector<std::string> a, b;
    std::thread ta([&] { a = RawAnswers(envA, useFilter, raw, 20); });
    std::thread tb([&] { b = RawAnswers(envB, useFilter, raw, 20); });
    ta.join();
    tb.join();
    EXPECT_EQ(a, alone);
    EXPECT_EQ(b, alone);
  }
}
