// Hostile local-vertex records in every operation on records (8 to 18, 20, 22 to 24), on a filter with
// its exact object, a filter without exact object and an exact object alone: null records, every vertex
// type and position (in range or not) well-formed or malformed in one way (callback, twin, nested
// record), records over hostile geometry (non-finite, subnormal, huge, degenerate), and a caller that
// mixes and mutates records between calls, with missing or failing allocators, in every caller rounding
// mode with and without FTZ/DAZ. Each call answers a code of its operation's table and leaves the
// caller's FP environment as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/arena_allocator.h"
#include "support/caller_env.h"
#include "support/exact_reference.h"
#include "support/hostile_scenes.h"
#include "support/hostile_sweep.h"
#include "support/lv_fixture.h"
#include "support/raw_reference.h"
#include "support/result_codes.h"

namespace {

using namespace hostile;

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

}  // namespace
