// Not built yet: operations 13 answer as a filter without exact object.
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromIntervalCoordinates::CompareLEAroundLVonIT(ZYLR3DLocalVertexDataForPredicates* center, ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  (void)center;
  (void)a;
  (void)b;
  return 0;
}
