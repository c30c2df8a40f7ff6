// Not built yet: operations 21 answer as a filter without exact object.
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

bool ZYLR3DPredicates2FromIntervalCoordinates::IsANullAreaTriangle(const double* triangle, int32_t* longestEdge) {
  ZYLFpEnvScope fp;
  (void)triangle;
  (void)longestEdge;
  return false;
}
