// EF and FE vertices, filter: the point where an edge of one mesh pierces a triangle of the other, one
// barycentric value on the edge (EF record) and two in the triangle (FE record), stored as intervals in
// both blocks from one callback of the main record. Decides on the whole denominator D, not along an
// axis; never asks the exact object and writes no message when undecided (22). The terms are first
// evaluated in doubles with an a-priori error bound, and in interval arithmetic only where that bound
// leaves the sign of D open.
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
//   22  D touches zero, or an input coordinate is not finite (then the markers, as for D)
#include <cmath>
#include <cstring>

#include "arith/barycentric_formulas.h"
#include "arith/signs.h"
#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "interval/barycentric.h"
#include "platform/output.h"
#include "vertex/barycentric_block.h"

namespace {
constexpr int32_t kEFFirstRecordWrongType = 2;
constexpr int32_t kEFSecondRecordWrongType = 3;
constexpr int32_t kEFMainBlockMissing = 12;
constexpr int32_t kEFPartnerBlockMissing = 13;

// Copied into the callback's buffer (a copy of a constant compiles to a few vector stores).
constexpr double kEFZeroPoints[15] = {};

// A-priori bound of the rounding error of the terms evaluated in doubles from rounded differences. Each
// expanded term (a product of three differences) of L, K, A, B passes at most 8 roundings (3 in its
// differences, 5 in the kernel), of D at most 10; so in round-to-nearest |computed - exact| stays below
// 11 u (u = 2^-53) times the computed sum of the terms' magnitudes, and below 22 u in any other rounding
// mode. The factor 2^-48 = 32 u covers both. Sums of magnitudes outside [2^-900, 2^900] are left to
// intervals: below, underflow could exceed the slack of the bound; above, an intermediate could overflow.
constexpr double kEFErrorFactor = 0x1p-48;
constexpr double kEFSmallestMagnitude = 0x1p-900;
constexpr double kEFLargestMagnitude = 0x1p+900;

bool InBoundedRange(const ZYLMagnitude& m) { return m.m >= kEFSmallestMagnitude && m.m <= kEFLargestMagnitude; }

// [value - 2^-47 magnitude, value + 2^-47 magnitude] in plain arithmetic: the exact term lies within
// 2^-48 magnitude of value, and the rounding of either bound (at most 2u |bound| in any mode, below
// 2^-51 magnitude) cannot take back the other half, so no outward step is needed.
ZYLCldInterval WithErrorBound(double value, const ZYLMagnitude& magnitude) {
  const double e = 2.0 * kEFErrorFactor * magnitude.m;
  return ZYLCldInterval::FromBounds(value - e, value + e);
}

// The terms in doubles, each enclosed by its error bound. True when the bound keeps D away from zero;
// false (terms not set) when the interval evaluation must decide. Inputs must be finite.
bool BoundedEFTerms(const double* e0, const double* e1, const double* t0, const double* t1, const double* t2,
                    ZYLEFBarycentricTerms<ZYLCldInterval>& terms) {
  const ZYLR3DDoubleVector a = ZYLDifference<ZYLR3DDoubleVector>(e1, e0);
  const ZYLR3DDoubleVector b = ZYLDifference<ZYLR3DDoubleVector>(e1, t0);
  const ZYLR3DDoubleVector c = ZYLDifference<ZYLR3DDoubleVector>(e1, t1);
  const ZYLR3DDoubleVector d = ZYLDifference<ZYLR3DDoubleVector>(e1, t2);
  ZYLEFBarycentricTerms<double> value;
  EFBarycentricTermsOfDifferences<double>(a, b, c, d, value);
  ZYLEFBarycentricTerms<ZYLMagnitude> magnitude;
  EFBarycentricTermsOfDifferences<ZYLMagnitude>(ZYLMagnitudesOf(a), ZYLMagnitudesOf(b), ZYLMagnitudesOf(c),
                                                ZYLMagnitudesOf(d), magnitude);
  if (!InBoundedRange(magnitude.L) || !InBoundedRange(magnitude.K) || !InBoundedRange(magnitude.A) ||
      !InBoundedRange(magnitude.B) || !InBoundedRange(magnitude.D)) {
    return false;
  }
  if (!(std::fabs(value.D) > kEFErrorFactor * magnitude.D.m)) {
    return false;
  }
  terms.L = WithErrorBound(value.L, magnitude.L);
  terms.K = WithErrorBound(value.K, magnitude.K);
  terms.A = WithErrorBound(value.A, magnitude.A);
  terms.B = WithErrorBound(value.B, magnitude.B);
  terms.D = WithErrorBound(value.D, magnitude.D);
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

// Writes the values of the record's type: l for an EF record, (alpha, beta) for an FE record. D excludes
// zero.
void StoreEFValues(ZYLR3DBarycentricBlock& block, int32_t vertexType,
                   const ZYLEFBarycentricTerms<ZYLCldInterval>& terms) {
  if (vertexType == EF) {
    block.FirstInterval = DivideByDecided(terms.L, terms.D);
    return;
  }
  block.FirstInterval = DivideByDecided(terms.A, terms.D);
  block.SecondInterval = DivideByDecided(terms.B, terms.D);
}

// Writes the not-computed marker into the values of the record's type.
void MarkEFValuesNotComputed(ZYLR3DBarycentricBlock& block, int32_t vertexType) {
  block.FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
  if (vertexType == FE) {
    block.SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
  }
}
}  // namespace

int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* ef,
                                        ZYLR3DLocalVertexDataForPredicates* fe) {
  // 1. Types, then roles.
  if (ef != nullptr && ef->VertexType != EF) {
    return kEFFirstRecordWrongType;
  }
  if (fe != nullptr && fe->VertexType != FE) {
    return kEFSecondRecordWrongType;
  }
  ZYLR3DLocalVertexDataForPredicates* main = ef != nullptr ? ef : fe;
  ZYLR3DLocalVertexDataForPredicates* partner = ef != nullptr ? fe : nullptr;
  if (main == nullptr) {
    return kZYLGeneralFailure;
  }
  // 2. Five points, the main record's own element first.
  double g[15];
  std::memcpy(g, kEFZeroPoints, sizeof g);
  if (main->GeometryCallback != nullptr) {
    main->GeometryCallback(main->SupportKeys, main->VertexType, g, false);
  }
  const bool edgeFirst = main->VertexType == EF;
  const double* e0 = edgeFirst ? g : g + 9;
  const double* e1 = e0 + 3;
  const double* t0 = edgeFirst ? g + 6 : g;
  const double* t1 = t0 + 3;
  const double* t2 = t0 + 6;
  // 3. L, A, B and D as intervals: from doubles and their error bound where it decides the sign of D,
  // otherwise from enclosures of the exact differences.
  const bool finite = ZYLAllFinite(g, 15);
  ZYLEFBarycentricTerms<ZYLCldInterval> terms;
  if (!finite || !BoundedEFTerms(e0, e1, t0, t1, t2, terms)) {
    EFBarycentricTerms(e0, e1, t0, t1, t2, terms);
  }
  // 4. D undecided, or a non-finite input (no enclosure worth storing): markers in every value this call
  // would have computed.
  if (Undecided(SignOfInterval(terms.D)) || !finite) {
    ZYLR3DBarycentricBlock* partnerBlock = nullptr;
    if (partner != nullptr) {
      partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
    }
    ZYLR3DBarycentricBlock* mainBlock = GetOrCreateBarycentricBlock(filter, main);
    if (mainBlock == nullptr || (partner != nullptr && partnerBlock == nullptr)) {
      return kEFPartnerBlockMissing;
    }
    MarkEFValuesNotComputed(*mainBlock, main->VertexType);
    if (partnerBlock != nullptr) {
      MarkEFValuesNotComputed(*partnerBlock, partner->VertexType);
    }
    return kZYLUndecided;
  }
  // 5.
  ZYLR3DBarycentricBlock* mainBlock = GetOrCreateBarycentricBlock(filter, main);
  if (mainBlock == nullptr) {
    return kEFMainBlockMissing;
  }
  StoreEFValues(*mainBlock, main->VertexType, terms);
  // 6. The main record keeps its values when the partner's block cannot be had.
  if (partner == nullptr) {
    return kZYLSuccess;
  }
  ZYLR3DBarycentricBlock* partnerBlock = GetOrCreateBarycentricBlock(filter, partner);
  if (partnerBlock == nullptr) {
    return kEFPartnerBlockMissing;
  }
  StoreEFValues(*partnerBlock, partner->VertexType, terms);
  return kZYLSuccess;
}
