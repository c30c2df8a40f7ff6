// Short names of the quadrants (arith/quadrant.h) for tables of cases, and their printing in failure
// messages (the quadrant's number, 4 for kUnknown).
#pragma once

#include <cstdint>
#include <ostream>

#include "arith/quadrant.h"

constexpr ZYLQuadrant kQ0 = ZYLQuadrant::kQ0;
constexpr ZYLQuadrant kQ1 = ZYLQuadrant::kQ1;
constexpr ZYLQuadrant kQ2 = ZYLQuadrant::kQ2;
constexpr ZYLQuadrant kQ3 = ZYLQuadrant::kQ3;
constexpr ZYLQuadrant kQUnknown = ZYLQuadrant::kUnknown;

inline std::ostream& operator<<(std::ostream& out, ZYLQuadrant q) { return out << static_cast<int32_t>(q); }
