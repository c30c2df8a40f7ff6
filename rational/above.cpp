// Not built yet: operations 16 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

bool ZYLR3DPredicates2FromRationalCoordinates::IsAbove(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b, ZYLR3DLocalVertexDataForPredicates* c, ZYLR3DLocalVertexDataForPredicates* d) {
  ZYLFpEnvScope fp;
  (void)a;
  (void)b;
  (void)c;
  (void)d;
  return false;
}
