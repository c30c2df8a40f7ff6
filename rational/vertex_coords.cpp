// Not built yet: operations 22 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

void ZYLR3DPredicates2FromRationalCoordinates::RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv, double* out) {
  ZYLFpEnvScope fp;
  (void)lv;
  (void)out;
}
