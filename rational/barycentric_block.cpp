// Release of a record's exact barycentric pair by the exact object (operation 23). The memory stays the
// caller's allocator's; only the two numbers end their life.
#include "vertex/barycentric_block.h"

#include "frame/rational_predicates.h"
#include "platform/fp_env.h"

// Ends the life of the exact pair and clears RationalPair; the block stays attached to the record, its
// intervals as they were. Not counted.
void ZYLR3DPredicates2FromRationalCoordinates::DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  if (lv == nullptr) {
    return;
  }
  ReleaseRationalPair(lv->BarycentricData);
}
