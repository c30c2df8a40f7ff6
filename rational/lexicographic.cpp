// Not built yet: operations 12, 14 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromRationalCoordinates::SignOfOrientationOfLVs(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b, ZYLR3DLocalVertexDataForPredicates* c, ZYLR3DLocalVertexDataForPredicates* d) {
  ZYLFpEnvScope fp;
  (void)a;
  (void)b;
  (void)c;
  (void)d;
  return 0;
}

int32_t ZYLR3DPredicates2FromRationalCoordinates::GiveLexicographicOrderInTriangle(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  (void)a;
  (void)b;
  return 0;
}
