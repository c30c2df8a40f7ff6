// Not built yet: operations 11 answer as a filter without exact object.
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* first, ZYLR3DLocalVertexDataForPredicates* second) {
  ZYLFpEnvScope fp;
  (void)first;
  (void)second;
  return 0;
}
