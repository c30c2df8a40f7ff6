// The local frame of an input triangle: u and v are the barycentric weights of triangle vertices 0 and 1,
// so vertex 2 is the origin (0, 0), vertex 0 is (1, 0) and vertex 1 is (0, 1). The position table that
// turns a vertex's position code and barycentric values into (u, v), once for both arithmetics.
#pragma once

#include <cstdint>

#include "public/ZYLR3DLocalVertexDataForPredicates.h"

// True for the positions at a triangle vertex, whose local coordinates need no barycentric data.
inline bool IsTriangleCornerPosition(int32_t position) {
  return position == OnIV0 || position == OnIV1 || position == OnIV2;
}

// Positions at a triangle vertex: OnIV0 (1, 0), OnIV1 (0, 1), OnIV2 (0, 0). False, with u and v untouched,
// for any other position.
template <class N>
bool ZYLCornerLocalCoords(int32_t position, const N& zero, const N& one, N* u, N* v) {
  switch (position) {
    case OnIV0:
      *u = one;
      *v = zero;
      return true;
    case OnIV1:
      *u = zero;
      *v = one;
      return true;
    case OnIV2:
      *u = zero;
      *v = zero;
      return true;
    default:
      return false;
  }
}

// Positions on a triangle edge or inside, from the block's first value t and second value s. Edge k
// (3 + k, 6 + k) joins vertices k + 1 and k + 2; t weights vertex k + 1 at position 3 + k and vertex k + 2
// at position 6 + k. Inside (InIT) the two values are (u, v) themselves. False, with u and v untouched,
// for the corner positions, PositionUndefined and every value outside the table.
template <class N>
bool ZYLLocalCoordsFromBarycentric(int32_t position, const N& t, const N& s, const N& zero, const N& one, N* u, N* v) {
  switch (position) {
    case OnIE0:
      *u = zero;
      *v = t;
      return true;
    case OnIE1: {
      const N w = one - t;
      *u = w;
      *v = zero;
      return true;
    }
    case OnIE2: {
      const N w = one - t;
      *u = t;
      *v = w;
      return true;
    }
    case OnIE0Opposite: {
      const N w = one - t;
      *u = zero;
      *v = w;
      return true;
    }
    case OnIE1Opposite:
      *u = t;
      *v = zero;
      return true;
    case OnIE2Opposite: {
      const N w = one - t;
      *u = w;
      *v = t;
      return true;
    }
    case InIT:
      *u = t;
      *v = s;
      return true;
    default:
      return false;
  }
}
