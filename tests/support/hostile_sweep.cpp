/*
 * Builds a predicates object with a chosen allocator behaviour, runs single calls under a chosen
 * caller environment, and tests the codes that come back. An Outcome from CallIn can go to
 * CheckOutcome, which holds it against a table, and a filter's and an exact object's pair to
 * CheckAgreement. Failures are non-fatal expectations, so a sweep carries on after one.
 */
#include "support/hostile_sweep.h"

#include <gtest/gtest.h>

#include "support/fp_state.h"
#include "support/result_codes.h"

namespace hostile {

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
  std::unique_ptr<ZYLIR3DPredicates2> o = Make(c);
  switch (a) {
    case Alloc::kNone:
      // Returns before SetAllocator, so the arena is never attached to this object.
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
  // An answer that IsSign rejects, from either side, passes uncompared; two signs must be equal.
  if (IsSign(filter.code) && IsSign(exact.code)) {
    EXPECT_EQ(filter.code, exact.code) << "operation " << op << ": filter contradicts the exact object\n" << context;
  }
}

Outcome CallIn(const CallerEnv& env, const std::string& context, const std::function<Outcome()>& call) {
  CallerEnvGuard guard(env);
  const FpState before = ReadFpState();
  const Outcome r = call();
  // Read before the expectation runs and before the guard ends, so that neither can alter the
  // state compared.
  const FpState after = ReadFpState();
  EXPECT_TRUE(before == after) << "environment changed in " << env.Name() << ": " << Describe(before) << " -> "
                               << Describe(after) << "\n"
                               << context;
  return r;
}

// Wraps round: with 4 environments, run 5 gets index 1. The list must not be empty, or the modulo
// divides by zero.
const CallerEnv& EnvFor(size_t i) { return AllCallerEnvs()[i % AllCallerEnvs().size()]; }

}  // namespace hostile
