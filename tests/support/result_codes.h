// The result codes each operation may answer, per object kind, from the operations' result tables
// (codes a filter passes on from its exact object included), and which operations answer signs or
// orders that a filter must never contradict.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "support/object_kinds.h"

using Codes = std::set<int32_t>;

struct OpCodes {
  Codes filter;
  Codes filterWithoutExact;
  Codes exact;
  const Codes& For(Kind c) const {
    return c == Kind::kFilter ? filter : c == Kind::kExact ? exact : filterWithoutExact;
  }
};

// Codes of operation `op` (8 to 30; an operation without result gives empty sets).
const OpCodes& CodesOf(int op);

// Operations whose -1 / 0 / +1 are signs or orders: the filter must agree with the exact object.
bool IsSignOrOrder(int op);

inline bool IsSign(int32_t c) { return c == -1 || c == 0 || c == 1; }

Codes Union(std::initializer_list<Codes> sets);

// "{a, b, ...}".
std::string Join(const Codes& codes);

const char* Name(Kind c);
