// Not built yet: operations 24 answer as a filter without exact object.
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

void ZYLR3DPredicates2FromIntervalCoordinates::GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv, double* out, bool useExact) {
  ZYLFpEnvScope fp;
  (void)lv;
  (void)out;
  (void)useExact;
}
