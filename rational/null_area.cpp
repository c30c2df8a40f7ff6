// Not built yet: operations 21 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

bool ZYLR3DPredicates2FromRationalCoordinates::IsANullAreaTriangle(const double* triangle, int32_t* longestEdge) {
  ZYLFpEnvScope fp;
  (void)triangle;
  (void)longestEdge;
  return false;
}
