// EF and FE vertices, filter: the point where an edge of one mesh pierces a triangle of the other, one
// barycentric value on the edge (EF record) and two in the triangle (FE record), stored as intervals in
// both blocks from one callback of the main record. Decides on the whole denominator D, not along an
// axis; never asks the exact object and writes no message when undecided (22). The terms are first
// evaluated in doubles with an a-priori error bound (barycentric_ef_bound.h), and in interval arithmetic
// only where that stage's range conditions fail or its bound leaves the sign of D open.
//
// Roles: the main record is the first argument (EF), or the second (FE) when the first is null; the
// partner is the second argument when the first is given. The main record's callback lists its own
// element first: E0, E1, T0, T1, T2 for an EF record, T0, T1, T2, E0, E1 for an FE record.
//
// Result codes of ComputeBarycentricCoordinatesEF:
//   0   values stored (the main record's only, when there is no partner)
//   1   both records null
//   2   the first record is given and its type is not EF
//   3   the second record is given and its type is not FE
//   12  the main record's block could not be obtained
//   13  the partner's block could not be obtained; with D undecided, either block
//   22  D touches zero, an input coordinate is not finite, or a value is not finite (then the
//       markers, as for D)
#include <cmath>
#include <cstdint>
#include <cstring>

#include "arith/barycentric_formulas.h"
#include "arith/finite.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/barycentric.h"
#include "interval/barycentric_ef_bound.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"
#include "vertex/record_points.h"

namespace {
// Copied into the callback's buffer (a copy of a constant compiles to a few vector stores).
constexpr double kEFZeroPoints[15] = {};

// True when each of the 12 coordinates of a, b, c, d is zero or has a magnitude in the stage's range
// (false for NaN and infinities).
bool AllInStageRange(const ZYLR3DDoubleVector& a, const ZYLR3DDoubleVector& b, const ZYLR3DDoubleVector& c,
                     const ZYLR3DDoubleVector& d) {
  const double values[12] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z};
  bool ok = true;
  for (double x : values) {
    const double m = std::fabs(x);
    ok = ok & ((m == 0.0) | ((m >= kEFSmallestDifference) & (m <= kEFLargestDifference)));
  }
  return ok;
}

// EFTermsInDoubles, inlined into the helper.
inline bool TermsInDoubles(const double* e0, const double* e1, const double* t0, const double* t1, const double* t2,
                           ZYLEFDoubleTerms& out) {
  const ZYLR3DDoubleVector a = ZYLDifference<ZYLR3DDoubleVector>(e1, e0);
  const ZYLR3DDoubleVector b = ZYLDifference<ZYLR3DDoubleVector>(e1, t0);
  const ZYLR3DDoubleVector c = ZYLDifference<ZYLR3DDoubleVector>(e1, t1);
  const ZYLR3DDoubleVector d = ZYLDifference<ZYLR3DDoubleVector>(e1, t2);
  // The kernels first: they do not wait for the range test (measured faster than testing first, or
  // testing two coordinates at a time in vectors).
  EFBarycentricTermsOfDifferences<double>(a, b, c, d, out.value);
  EFBarycentricTermsOfDifferences<ZYLMagnitude>(ZYLMagnitudesOf(a), ZYLMagnitudesOf(b), ZYLMagnitudesOf(c),
                                                ZYLMagnitudesOf(d), out.magnitude);
  return AllInStageRange(a, b, c, d);
}

// [value - 2^-47 M, value + 2^-47 M] in plain arithmetic. The exact term lies within 2^-48 M of value;
// 2^-47 M is exact (a power of two times M, which is zero or at least 2^-900), and the rounding of
// either bound, below 2^-52 (|value| + 2^-47 M) < 2^-50 M in any mode, cannot take back the other half,
// so no outward step is needed.
ZYLCldInterval WithErrorBound(double value, const ZYLMagnitude& magnitude) {
  const double e = 2.0 * kEFErrorFactor * magnitude.m;
  return ZYLCldInterval::FromBounds(value - e, value + e);
}

// The terms from the double stage, each enclosed by its error bound. True when D's enclosure excludes
// zero; false (terms not all set) when the interval evaluation must decide. Flattened: the kernels are
// inlined here whatever the compiler decides for the tests' entry point EFTermsInDoubles.
__attribute__((flatten)) bool BoundedEFTerms(const double* e0, const double* e1, const double* t0, const double* t1,
                                             const double* t2, ZYLEFBarycentricTerms<ZYLCldInterval>& terms) {
  ZYLEFDoubleTerms stage;
  if (!TermsInDoubles(e0, e1, t0, t1, t2, stage)) {
    return false;
  }
  terms.D = WithErrorBound(stage.value.D, stage.magnitude.D);
  if (Undecided(SignOfInterval(terms.D))) {
    return false;
  }
  terms.L = WithErrorBound(stage.value.L, stage.magnitude.L);
  terms.K = WithErrorBound(stage.value.K, stage.magnitude.K);
  terms.A = WithErrorBound(stage.value.A, stage.magnitude.A);
  terms.B = WithErrorBound(stage.value.B, stage.magnitude.B);
  return true;
}

// n / d for a divisor that excludes zero: two divisions, each bound chosen by the signs and stepped one
// ulp outward (the general interval division takes four and their hull).
ZYLCldInterval DivideByDecided(const ZYLCldInterval& n, const ZYLCldInterval& d) {
  ZYLCldInterval num = n;
  ZYLCldInterval den = d;
  if (den.Upper() < 0.0) {
    num = -n;
    den = -d;
  }
  const double low = num.Lower() >= 0.0 ? num.Lower() / den.Upper() : num.Lower() / den.Lower();
  const double high = num.Upper() >= 0.0 ? num.Upper() / den.Lower() : num.Upper() / den.Upper();
  return ZYLCldInterval::FromBounds(ZYLStepDown(low), ZYLStepUp(high));
}

// Writes the values of the record's type, l for an EF record, (alpha, beta) for an FE record, when they
// are finite; false (block untouched) when they are not (finite input whose terms or quotients
// overflow). D excludes zero.
bool StoreEFValues(ZYLR3DBarycentricBlock& block, int32_t vertexType,
                   const ZYLEFBarycentricTerms<ZYLCldInterval>& terms) {
  if (vertexType == EF) {
    const ZYLCldInterval l = DivideByDecided(terms.L, terms.D);
    if (!ZYLFiniteBounds(l)) {
      return false;
    }
    block.FirstInterval = l;
    return true;
  }
  const ZYLCldInterval alpha = DivideByDecided(terms.A, terms.D);
  const ZYLCldInterval beta = DivideByDecided(terms.B, terms.D);
  if (!ZYLFiniteBounds(alpha, beta)) {
    return false;
  }
  block.FirstInterval = alpha;
  block.SecondInterval = beta;
  return true;
}

// Writes the not-computed marker into the values of the record's type.
void MarkEFValuesNotComputed(ZYLR3DBarycentricBlock& block, int32_t vertexType) {
  block.FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
  if (vertexType == FE) {
    block.SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
  }
}
}  // namespace

bool EFTermsInDoubles(const double* e0, const double* e1, const double* t0, const double* t1, const double* t2,
                      ZYLEFDoubleTerms& out) {
  return TermsInDoubles(e0, e1, t0, t1, t2, out);
}

int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* ef,
                                        ZYLR3DLocalVertexDataForPredicates* fe) {
  // Types, then roles.
  if (ef != nullptr && ef->VertexType != EF) {
    return kZYLBarycentricFirstRecordWrongType;
  }
  if (fe != nullptr && fe->VertexType != FE) {
    return kZYLBarycentricSecondRecordWrongType;
  }
  ZYLR3DLocalVertexDataForPredicates* main = ef != nullptr ? ef : fe;
  ZYLR3DLocalVertexDataForPredicates* partner = ef != nullptr ? fe : nullptr;
  if (main == nullptr) {
    return kZYLGeneralFailure;
  }
  // Five points, the main record's own element first.
  double g[15];
  std::memcpy(g, kEFZeroPoints, sizeof g);
  ZYLReadRecordPoints(main, g, false);
  const bool edgeFirst = main->VertexType == EF;
  const double* e0 = edgeFirst ? g : g + 9;
  const double* e1 = e0 + 3;
  const double* t0 = edgeFirst ? g + 6 : g;
  const double* t1 = t0 + 3;
  const double* t2 = t0 + 6;
  // L, A, B and D as intervals: from doubles and their error bound where it decides the sign of D
  // (its range conditions hold only for finite input), otherwise from enclosures of the exact
  // differences. A non-finite input gives no enclosure worth storing.
  ZYLEFBarycentricTerms<ZYLCldInterval> terms;
  bool haveTerms = BoundedEFTerms(e0, e1, t0, t1, t2, terms);
  if (!haveTerms && ZYLAllFinite(g, 15)) {
    EFBarycentricTerms(e0, e1, t0, t1, t2, terms);
    haveTerms = true;
  }
  // Undecided (also: a non-finite input, or values that are not finite when stored below): markers in
  // every value this call would have computed.
  auto undecided = [&]() {
    ZYLR3DBarycentricBlock* partnerBlock = nullptr;
    if (partner != nullptr) {
      partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
    }
    ZYLR3DBarycentricBlock* mainBlock = GetOrCreateBarycentricBlock(filter, main);
    if (mainBlock == nullptr || (partner != nullptr && partnerBlock == nullptr)) {
      return kZYLBarycentricPartnerBlockMissing;
    }
    MarkEFValuesNotComputed(*mainBlock, main->VertexType);
    if (partnerBlock != nullptr) {
      MarkEFValuesNotComputed(*partnerBlock, partner->VertexType);
    }
    return kZYLUndecided;
  };
  if (!haveTerms || Undecided(SignOfInterval(terms.D))) {
    return undecided();
  }
  // The main record's values.
  ZYLR3DBarycentricBlock* mainBlock = GetOrCreateBarycentricBlock(filter, main);
  if (mainBlock == nullptr) {
    return kZYLBarycentricMainBlockMissing;
  }
  if (!StoreEFValues(*mainBlock, main->VertexType, terms)) {
    return undecided();
  }
  // The partner's values; the main record keeps its values when the partner's block cannot be had.
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLR3DBarycentricBlock* partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
  if (partnerBlock == nullptr) {
    return kZYLBarycentricPartnerBlockMissing;
  }
  if (!StoreEFValues(*partnerBlock, partner->VertexType, terms)) {
    return undecided();
  }
  return kZYLSuccess;
}
