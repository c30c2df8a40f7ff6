// Not built yet: operations 25, 26, 28, 29, 30 answer as a filter without exact object.
#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfOrientation3D(const double* p, const double* q, const double* r, const double* s) {
  ZYLFpEnvScope fp;
  (void)p;
  (void)q;
  (void)r;
  (void)s;
  return 0;
}

int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfMixedProductOfSegments3D(const double* p1, const double* p2, const double* p3, const double* p4, const double* p5, const double* p6) {
  ZYLFpEnvScope fp;
  (void)p1;
  (void)p2;
  (void)p3;
  (void)p4;
  (void)p5;
  (void)p6;
  return 0;
}

int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfCrossProductOfSegments2D(const double* p, const double* q, const double* r, const double* s) {
  ZYLFpEnvScope fp;
  (void)p;
  (void)q;
  (void)r;
  (void)s;
  return 0;
}

int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfDeterminant2x2(double a, double b, double c, double d) {
  ZYLFpEnvScope fp;
  (void)a;
  (void)b;
  (void)c;
  (void)d;
  return 0;
}

int32_t ZYLR3DPredicates2FromIntervalCoordinates::SignOfOrientation2D(const double* p, const double* q, const double* r) {
  ZYLFpEnvScope fp;
  (void)p;
  (void)q;
  (void)r;
  return 0;
}
