// Not built yet: operations 20 answer as a filter without exact object.
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromIntervalCoordinates::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  (void)lv;
  return 0;
}
