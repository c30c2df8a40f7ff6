// Stand-ins for the VF, EE and EF exact helpers until their own sources land: every call fails with the
// general failure code (1) and stores nothing. Delete this file when adding barycentric_vf.cpp,
// barycentric_ee.cpp and barycentric_ef.cpp.
#include "rational/barycentric.h"

#include "frame/codes.h"

int32_t ComputeBarycentricCoordinatesVF(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* vfRecord,
                                        ZYLR3DLocalVertexDataForPredicates* fvRecord) {
  (void)exact;
  (void)vfRecord;
  (void)fvRecord;
  return kZYLGeneralFailure;
}

int32_t ComputeBarycentricCoordinatesEE(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* first,
                                        ZYLR3DLocalVertexDataForPredicates* second) {
  (void)exact;
  (void)first;
  (void)second;
  return kZYLGeneralFailure;
}

int32_t ComputeBarycentricCoordinatesEF(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                        ZYLR3DLocalVertexDataForPredicates* efRecord,
                                        ZYLR3DLocalVertexDataForPredicates* feRecord) {
  (void)exact;
  (void)efRecord;
  (void)feRecord;
  return kZYLGeneralFailure;
}
