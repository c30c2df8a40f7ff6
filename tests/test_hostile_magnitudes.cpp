// Truthful records at hostile magnitudes, on a filter with its exact object, a filter without exact
// object and an exact object alone: consistent scenes of every vertex kind from subnormal to near
// overflow (and mixed per axis), records shared by several objects with failing allocators, vertices
// whose coordinate differences are not representable, and piercing and three-plane vertices on any
// finite input, in every caller rounding mode with and without FTZ/DAZ. Each call answers a code of its
// operation's table and leaves the caller's FP environment as it was; the filter never contradicts the
// exact object, and its intervals enclose the exact object's barycentric values.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/arena_allocator.h"
#include "support/caller_env.h"
#include "support/diagnostics_capture.h"
#include "support/exact_reference.h"
#include "support/hex_text.h"
#include "support/hostile_scenes.h"
#include "support/hostile_sweep.h"
#include "support/lv_fixture.h"
#include "support/lv_values_reference.h"
#include "support/result_codes.h"
#include "vertex/barycentric_block.h"

namespace {

using namespace hostile;

// Exact local coordinates of a record from its position and its exact pair (computed through the
// exact object when missing); false when they cannot be had.
bool ReferenceLocal(ZYLIR3DPredicates2& exact, LV* lv, mpq_class& u, mpq_class& v) {
  if (lv->Position == OnIV0 || lv->Position == OnIV1 || lv->Position == OnIV2) {
    return PositionLocalCoordinates(lv->Position, 0, 0, &u, &v);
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
  return PositionLocalCoordinates(lv->Position, t, s, &u, &v);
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
        geometry = "triangle " + HexBraced(scene.faces[0].q, 9);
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
              << "coordinate " << j << ": filter " << HexBraced(&f, 1) << ", exact object " << HexBraced(&e, 1) << "\n"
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
    const Kind configs[5] = {Kind::kFilter, Kind::kFilterWithoutExact, Kind::kExact, Kind::kExact, Kind::kFilter};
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
                                HexBraced(&x0, 1) + " " + HexBraced(&x1, 1) + " y " + HexBraced(&y, 1) + " z " +
                                HexBraced(&z, 1);
    DiagnosticsCapture quiet;
    auto filter = MakeObject(Kind::kFilterWithoutExact, Alloc::kArena, arena);
    auto exact = MakeObject(Kind::kExact, Alloc::kArena, arena);
    for (size_t i = 0; i < scene.records.size(); ++i) {
      const CallerEnv& env = EnvFor(static_cast<size_t>(round) + i);
      CallIn(env, context, [&] {
        CheckOutcome(context, 11, Kind::kFilterWithoutExact,
                     Code(filter->ComputeBarycentricCoordinates(scene.records[i], nullptr)));
        CheckOutcome(context, 11, Kind::kExact, Code(exact->ComputeBarycentricCoordinates(scene.records[i], nullptr)));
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
                                HexBraced(&coordinates[0][0], 27);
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

}  // namespace
