// Exact object: simulation-of-simplicity coefficients of a perturbed mixed product (operation 27). The
// segments are the coordinate differences rounded to double, taken exactly, as in the filter (all of them
// exact when a difference of finite coordinates overflows a double; arith/finite.h).
#include "arith/finite.h"
#include "arith/sos.h"
#include "arith/vector.h"
#include "frame/constants.h"
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"
#include "platform/output.h"

// Operation 27: sign of the coefficient chosen by contrib (0 to 3) about the axis chosen by degree (1 to 3) of
// det(p2 - p1, p4 - p3, p6 - p5). Not counted; the error flag is not touched.
//   +1 / -1 / 0  the coefficient's sign; 0 also when a coordinate the coefficient reads is not finite
//                (contrib 2 does not read S1's coordinate on the axis, contrib 3 not S3's: a NaN or an
//                infinity there leaves the sign of the other terms)
//   0            contrib or degree out of range (with a message; contrib is checked first), or a null
//                point (no message)
int32_t ZYLR3DPredicates2FromRationalCoordinates::ComputeCoeffForSOSInMS(
    const double* p1, const double* p2, const double* p3, const double* p4, const double* p5,
    const double* p6, int32_t contrib, int32_t degree) {
  ZYLFpEnvScope fp;
  // A null point: 0, without a message.
  if (p1 == nullptr || p2 == nullptr || p3 == nullptr || p4 == nullptr || p5 == nullptr || p6 == nullptr) {
    return 0;
  }
  // Segments: the coordinate differences rounded to double, taken exactly (all exact when one overflows).
  const bool exact = AnyOverflowingDifference(p2, p1, 3) || AnyOverflowingDifference(p4, p3, 3) ||
                     AnyOverflowingDifference(p6, p5, 3);
  const ZYLR3DRationalVector s1 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p2, p1, exact);
  const ZYLR3DRationalVector s2 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p4, p3, exact);
  const ZYLR3DRationalVector s3 = ZYLMeasuredDifference<ZYLR3DRationalVector>(p6, p5, exact);
  // contrib is checked before degree: a call wrong in both gets the contrib message.
  if (contrib < 0 || contrib > 3) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::ComputeCoeffForSOSInMS : unknown contrib !!!");
    return 0;
  }
  if (degree < 1 || degree > 3) {
    ZYLWriteDiagnostic("ZYLR3DPredicates2FromRationalCoordinates::ComputeCoeffForSOSInMS : bad degree asked!!! ");
    return 0;
  }
  // The coefficient, exactly.
  const ZYLCldFloatFieldExtension c = SOSCoefficient(contrib, degree, s1, s2, s3);
  // Its sign; an undefined coefficient (a non-finite coordinate read) compares neither way: 0.
  if (c > kZYLExactZero) {
    return 1;
  }
  if (c < kZYLExactZero) {
    return -1;
  }
  return 0;
}
