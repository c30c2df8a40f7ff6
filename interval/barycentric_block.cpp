// Not built yet: operations 23 answer as a filter without exact object.
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

void ZYLR3DPredicates2FromIntervalCoordinates::DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  (void)lv;
}
