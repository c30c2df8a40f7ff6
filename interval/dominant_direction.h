// The filter's choice of a coordinate axis for dividing by one coordinate of an interval vector: the
// axis whose interval is bounded farthest away from zero. Shared by the barycentric helpers that divide
// along one axis (VF, EE) and by the three-plane vertices.
#pragma once

#include <cstdint>

#include "platform/interval.h"

// Axis values: 1 x, 2 y, 3 z; 0 when every interval contains or touches zero.
constexpr uint32_t kZYLNoDominantDirection = 0;

// The axis of largest guaranteed magnitude (the lower bound of a positive interval, the negated upper
// bound of a negative one). Comparisons are strict: of two equal magnitudes the earlier axis wins.
// An interval holding a NaN guarantees nothing.
uint32_t GetDominantDirection(const ZYLCldInterval& x, const ZYLCldInterval& y, const ZYLCldInterval& z);
