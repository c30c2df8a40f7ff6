// Not built yet: operations 23 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

void ZYLR3DPredicates2FromRationalCoordinates::DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  (void)lv;
}
