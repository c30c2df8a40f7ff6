// Not built yet: operations 15 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromRationalCoordinates::ComputeCoordinateForTTTVertex(ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  (void)lv;
  return 0;
}
