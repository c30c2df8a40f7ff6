// Filter: simulation-of-simplicity coefficients of a perturbed mixed product (operation 27). The
// segments are the coordinate differences rounded to double, the same doubles as the exact object's;
// the coefficient is evaluated in intervals and the exact object decides when it touches zero or when a
// segment is not finite (the exact object takes a difference of finite coordinates that overflows
// exactly).
#include "arith/finite.h"
#include "arith/signs.h"
#include "arith/sos.h"
#include "arith/vector.h"
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"

// Operation 27: sign of the coefficient chosen by contrib (0 to 3) about the axis chosen by degree (1 to 3) of
// det(p2 - p1, p4 - p3, p6 - p5). Not counted; the error flag is not touched.
//   +1 / -1  the coefficient's sign
//   0        zero (from the exact object), contrib or degree out of range (with a message), a null point
//            (no message), or no exact object held (silently, before any check)
int32_t ZYLR3DPredicates2FromIntervalCoordinates::ComputeCoeffForSOSInMS(
    const double* p1, const double* p2, const double* p3, const double* p4, const double* p5,
    const double* p6, int32_t contrib, int32_t degree) {
  ZYLFpEnvScope fp;
  // Without an exact object nothing is decided, not even the arguments.
  if (RationalPredicates == nullptr) {
    return 0;
  }
  // A null point: 0, without a message.
  if (p1 == nullptr || p2 == nullptr || p3 == nullptr || p4 == nullptr || p5 == nullptr || p6 == nullptr) {
    return 0;
  }
  // Segments: the coordinate differences rounded to double, as point intervals.
  const ZYLR3DIntervalVector s1 = ZYLRoundedDifference<ZYLR3DIntervalVector>(p2, p1);
  const ZYLR3DIntervalVector s2 = ZYLRoundedDifference<ZYLR3DIntervalVector>(p4, p3);
  const ZYLR3DIntervalVector s3 = ZYLRoundedDifference<ZYLR3DIntervalVector>(p6, p5);
  // contrib is checked before degree: a call wrong in both gets the contrib message.
  if (contrib < 0 || contrib > 3) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::ComputeCoeffForSOSInMS : unknown contrib !!!");
    return 0;
  }
  if (degree < 1 || degree > 3) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromIntervalCoordinates::ComputeCoeffForSOSInMS : bad degree asked!!! ");
    return 0;
  }
  // The coefficient, enclosed in intervals; the barrier keeps its evaluation inside the rounding scope
  // whatever the compiler's scheduling (platform/fp_env.h).
  ZYLCldInterval c = SOSCoefficient(contrib, degree, s1, s2, s3);
  ZYLFpBarrier(c);
  // Touching zero, or segments that are not finite: the exact object decides.
  const bool finite = AllFinitePoints(s1) && AllFinitePoints(s2) && AllFinitePoints(s3);
  const int32_t sign = SignOfInterval(c);
  if (Undecided(sign) || !finite) {
    return RationalPredicates->ComputeCoeffForSOSInMS(p1, p2, p3, p4, p5, p6, contrib, degree);
  }
  // Bounded away from zero: its sign.
  return sign;
}
