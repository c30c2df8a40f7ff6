// Hostile inputs to the faces-around-an-edge operations, on a filter with its exact object, a filter
// without exact object and an exact object alone: edges, triangles, orientation factors and reference
// axes of non-finite, subnormal, huge and mixed values, for an initial edge (operation 19) and a built
// edge (17, 18), in every caller rounding mode with and without FTZ/DAZ. Each call answers a code of its
// operation's table and leaves the caller's FP environment as it was; where both answer a sign in one
// frame, the filter agrees with the exact object. Also the faults this sweep found, as regression rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/arena_allocator.h"
#include "support/caller_env.h"
#include "support/diagnostics_capture.h"
#include "support/hex_text.h"
#include "support/hostile_scenes.h"
#include "support/hostile_sweep.h"
#include "support/raw_reference.h"
#include "support/result_codes.h"

namespace {

using namespace hostile;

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
          const std::string context =
              c.name + " edge " + HexBraced(c.start, 3) + " -> " + HexBraced(c.end, 3) + " t1 " + HexBraced(c.t1, 9) +
              " t2 " + HexBraced(c.t2, 9) + " s " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " direction " +
              std::to_string(direction) + " record direction " + std::to_string(recordDirection) + " in " + env.Name();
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
        const std::string context = "operation " + std::to_string(op) + " " + c.name + " t1 " + HexBraced(c.t1, 9) +
                                    " t2 " + HexBraced(c.t2, 9) + " s " + std::to_string(s[0]) + " " +
                                    std::to_string(s[1]) + " direction " + std::to_string(direction) + " in " +
                                    env.Name();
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
          << Name(c) << " t1 " << HexBraced(row.t1, 9) << " t2 " << HexBraced(row.t2, 9);
    }
  }
}

}  // namespace
