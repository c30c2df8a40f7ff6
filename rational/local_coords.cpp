// Not built yet: operations 24 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

void ZYLR3DPredicates2FromRationalCoordinates::GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv, double* out, bool useExact) {
  ZYLFpEnvScope fp;
  (void)lv;
  (void)out;
  (void)useExact;
}
