// Not built yet: operations 11 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* first, ZYLR3DLocalVertexDataForPredicates* second) {
  ZYLFpEnvScope fp;
  (void)first;
  (void)second;
  return 0;
}
