// Independent exact values of local vertices for tests (plain GMP, written apart from the library):
// the barycentric values a record's block must hold, from the points its geometry callback gives, and
// whether both objects must compute the same values. The filter and the exact object choose projection
// axes differently (largest guaranteed magnitude against first non-zero); their values agree exactly
// when every eligible axis gives the same value (a vertex truly on its element), or when both pick the
// same axis. EF, FE and TTT values choose no axis.
#pragma once

#include <gmpxx.h>

#include <cstdint>

enum class RefStatus {
  kKnown,                // the values, the same for both objects
  kNoValues,             // none can be stored: degenerate or non-finite geometry (both objects fail)
  kProjectionDependent,  // values exist but depend on the projection axis: the objects may differ
};

struct RefValues {
  RefStatus status = RefStatus::kNoValues;
  int count = 0;  // 1 on an edge, 2 on a triangle
  mpq_class value[2];
};

// Points as the callback lists them with own element only = false.
// EV: the edge P0, P1, then V; t with V = t P0 + (1 - t) P1.
RefValues EVValues(const double* points);
// FV: the triangle A, B, C, then P; (t, s) with P = t A + s B + (1 - t - s) C.
RefValues FVValues(const double* points);
// EE: the own edge P0, P1, then the other edge Q0, Q1; the own value l (partner = false) or the other
// edge's m (partner = true), X = l P0 + (1 - l) P1 = m Q0 + (1 - m) Q1.
RefValues EEValues(const double* points, bool partner);
// EF: the edge E0, E1 and the triangle T0, T1, T2 (given separately, so that either callback order
// serves); the edge's l (triangleValues = false) or the triangle's (alpha, beta).
RefValues EFValues(const double* e0, const double* e1, const double* t0, const double* t1, const double* t2,
                   bool triangleValues);
// TTT: the own triangle then two others (9 points); (t, s) of the common point on the own triangle.
RefValues TTTValues(const double* points);
// CoplanarIE: the triangle A, B, C, then the edge ends D, E; `lambda` the nested vertex's first value
// (its point lambda D + (1 - lambda) E).
RefValues CoplanarEdgeValues(const double* points, const RefValues& nested);

// The values (u, v) in the triangle's local frame of a position whose block values are t (and s inside
// the triangle): (1, 0), (0, 1), (0, 0) at the corners, t or 1 - t on the edges, (t, s) inside; false
// for positions without local coordinates.
bool PositionLocalCoordinates(int32_t position, const mpq_class& t, const mpq_class& s, mpq_class* u, mpq_class* v);

// The values (u, v) in the triangle's local frame of a record at `position` with block values `values`
// (corners need none); false for positions without local coordinates or unknown values.
bool LocalCoordinates(int32_t position, const RefValues& values, mpq_class* u, mpq_class* v);

// True when (u, v) is where `position` says: a corner, strictly inside the position's edge, or strictly
// inside the triangle.
bool PositionIsTruthful(int32_t position, const mpq_class& u, const mpq_class& v);
