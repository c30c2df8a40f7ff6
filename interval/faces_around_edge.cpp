// Not built yet: operations 17, 18, 19 answer as a filter without exact object.
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfRotationOfFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start, ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1, const double* triangle2) {
  ZYLFpEnvScope fp;
  (void)start;
  (void)end;
  (void)triangle1;
  (void)triangle2;
  return 0;
}

int32_t ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start, ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1, const double* triangle2, int32_t orientation1, int32_t orientation2, uint32_t* direction) {
  ZYLFpEnvScope fp;
  (void)start;
  (void)end;
  (void)triangle1;
  (void)triangle2;
  (void)orientation1;
  (void)orientation2;
  (void)direction;
  return 0;
}

int32_t ZYLR3DPredicates2FromIntervalCoordinates::CompareFaceAroundEdgeInitEdge(ZYLR3DInitEdgeDataForPredicates* edge, const double* triangle1, const double* triangle2, int32_t orientation1, int32_t orientation2, uint32_t* direction) {
  ZYLFpEnvScope fp;
  (void)edge;
  (void)triangle1;
  (void)triangle2;
  (void)orientation1;
  (void)orientation2;
  (void)direction;
  return 0;
}
