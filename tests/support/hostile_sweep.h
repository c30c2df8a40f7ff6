// The calls of the hostile-input sweep (tests/test_hostile_*.cpp): every operation of the interface on
// a filter with its exact object, a filter without exact object and an exact object alone, with an
// allocator that works, is missing, returns null or fails after a few calls; each call made in a caller
// environment and checked to leave it as it was, its code checked against its operation's table, and
// signs and orders of the filter checked against the exact object's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "public/ZYLIR3DPredicates2.h"
#include "support/arena_allocator.h"
#include "support/caller_env.h"
#include "support/object_kinds.h"

namespace hostile {

// ---------------------------------------------------------------------------------------------------
// Objects under test and the allocators they get.

inline const Kind kKinds[] = {Kind::kFilter, Kind::kFilterWithoutExact, Kind::kExact};

enum class Alloc { kNone, kArena, kNull, kFailAfter1, kFailAfter2, kFailAfter3 };
inline const Alloc kAllocs[] = {Alloc::kNone,       Alloc::kArena,      Alloc::kNull,
                                Alloc::kFailAfter1, Alloc::kFailAfter2, Alloc::kFailAfter3};

const char* Name(Alloc a);

// An object of kind `c` with allocator behaviour `a` (kNone: the object's own memory; the others: on
// `arena`, which fails as `a` says).
std::unique_ptr<ZYLIR3DPredicates2> MakeObject(Kind c, Alloc a, ArenaAllocator& arena);

// ---------------------------------------------------------------------------------------------------
// Result of one call: a code (bools as 0 / 1), and whether the operation gives one.

struct Outcome {
  int32_t code = 0;
  bool hasCode = true;
};

inline Outcome Code(int32_t c) { return {c, true}; }
inline Outcome Bool(bool b) { return {b ? 1 : 0, true}; }
inline Outcome NoCode() { return {0, false}; }

// The code is one of the table of operation `op` for kind `c`.
void CheckOutcome(const std::string& context, int op, Kind c, const Outcome& r);

// Where `op` answers a sign or an order and both answered one, the filter agrees with the exact object.
void CheckAgreement(const std::string& context, int op, const Outcome& filter, const Outcome& exact);

// Runs `call` under `env`, checking that the environment is unchanged afterwards.
Outcome CallIn(const CallerEnv& env, const std::string& context, const std::function<Outcome()>& call);

// The caller environments in turn, one per run.
const CallerEnv& EnvFor(size_t i);

}  // namespace hostile
