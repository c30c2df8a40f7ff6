// Not built yet: operations 27 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromRationalCoordinates::ComputeCoeffForSOSInMS(const double* p1, const double* p2, const double* p3, const double* p4, const double* p5, const double* p6, int32_t contrib, int32_t degree) {
  ZYLFpEnvScope fp;
  (void)p1;
  (void)p2;
  (void)p3;
  (void)p4;
  (void)p5;
  (void)p6;
  (void)contrib;
  (void)degree;
  return 0;
}
