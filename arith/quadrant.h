// The quadrant of a plane vector, the internal result of the quadrant steps of both cyclic orders: a
// type of its own, so that a quadrant is never read as a result code or a code as a quadrant.
#pragma once

#include <cstdint>

// Quadrants are half-open, so that every non-zero vector has exactly one; they follow each other
// counter-clockwise, so that comparing two known quadrants compares the angles of their vectors:
//   kQ0: x > 0, y >= 0   [0, pi/2)        kQ2: x < 0, y <= 0   [pi, 3pi/2)
//   kQ1: x <= 0, y > 0   [pi/2, pi)       kQ3: x >= 0, y < 0   [3pi/2, 2pi)
// kUnknown: the signs do not give one (the filter: a sign not proven; the exact object: the zero vector).
enum class ZYLQuadrant : int32_t {
  kQ0 = 0,
  kQ1 = 1,
  kQ2 = 2,
  kQ3 = 3,
  kUnknown = 4,
};
