// Not built yet: operations 8, 9, 10 answer as a filter without exact object.
#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromRationalCoordinates::CompareLVOnEdge(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  (void)a;
  (void)b;
  return 0;
}

int32_t ZYLR3DPredicates2FromRationalCoordinates::CompareLVAlongLEonIT(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b, ZYLR3DLocalVertexDataForPredicates* p, ZYLR3DLocalVertexDataForPredicates* q) {
  ZYLFpEnvScope fp;
  (void)a;
  (void)b;
  (void)p;
  (void)q;
  return 0;
}

bool ZYLR3DPredicates2FromRationalCoordinates::IsLVEqualOnSameSupport(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b) {
  ZYLFpEnvScope fp;
  (void)a;
  (void)b;
  return false;
}
