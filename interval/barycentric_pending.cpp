// Stand-ins for the VF, EE and EF filter helpers until their own sources land: every call is undecided
// (22), so callers hand the question to the exact object. Delete this file when adding
// barycentric_vf.cpp, barycentric_ee.cpp and barycentric_ef.cpp.
#include "interval/barycentric.h"

#include "frame/codes.h"

int32_t ComputeBarycentricCoordinatesVF(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* vfRecord,
                                        ZYLR3DLocalVertexDataForPredicates* fvRecord) {
  (void)filter;
  (void)vfRecord;
  (void)fvRecord;
  return kZYLUndecided;
}

int32_t ComputeBarycentricCoordinatesEE(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* first,
                                        ZYLR3DLocalVertexDataForPredicates* second) {
  (void)filter;
  (void)first;
  (void)second;
  return kZYLUndecided;
}

int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                        ZYLR3DLocalVertexDataForPredicates* efRecord,
                                        ZYLR3DLocalVertexDataForPredicates* feRecord) {
  (void)filter;
  (void)efRecord;
  (void)feRecord;
  return kZYLUndecided;
}
