// Exact reference of a vertex V on an edge (P0, P1), given as the nine doubles P0, P1, V: its parameter
// t = (P1_k - V_k) / (P1_k - P0_k) on axis k, on the exact differences (t = 1 at P0, 0 at P1).
#pragma once

#include <gmpxx.h>

#include <array>

inline mpq_class ExactEdgeParameter(const std::array<double, 9>& p, int k) {
  return (mpq_class(p[3 + k]) - mpq_class(p[6 + k])) / (mpq_class(p[3 + k]) - mpq_class(p[k]));
}
