// Worked examples of the vertices that lie inside a triangle without coming from its edges' lines, as
// point lists for LVWorld::MakeOver: a TTT vertex and a vertex on an input edge coplanar with the
// triangle; and the CoplanarIE record over such a list.
#pragma once

#include <cstdint>
#include <vector>

#include "support/lv_fixture.h"

// The own triangle (1,0,0) (0,1,0) (0,0,0), then the planes x = 0.25 and y = 0.5: lambda = 1/4, mu = 1/2.
inline const std::vector<double> kWorkedTTT = {1,    0,   0, 0,    1,   0, 0,    0,   0,   // own triangle
                                               0.25, 0,   0, 0.25, 1,   0, 0.25, 0,   1,   // plane x = 0.25
                                               0,    0.5, 0, 1,    0.5, 0, 0,    0.5, 1};  // plane y = 0.5

// The triangle (1,0,0) (0,1,0) (0,0,0), then the edge from (0.5,0,0) to (0,0.5,0) in its plane.
inline const std::vector<double> kWorkedCoplanar = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0.5, 0, 0, 0, 0.5, 0};

// A CoplanarIE record over `points` (the triangle, then the edge) whose nested record is `nested`.
inline LV& MakeCoplanar(LVWorld& w, uint64_t key, const std::vector<double>& points, LV* nested) {
  LV& lv = *w.MakeOver(CoplanarIE, key, points);
  lv.SupportKeys[3] = reinterpret_cast<uintptr_t>(nested);
  return lv;
}
