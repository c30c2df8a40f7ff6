// Release of a record's barycentric cache by the filter (operation 23). The memory stays the caller's
// allocator's; only the contents end their life.
#include "vertex/barycentric_block.h"

#include "frame/interval_predicates.h"
#include "platform/fp_env.h"

// Releases the exact pair through the exact object, then the block itself, and clears BarycentricData:
// the next predicate on the record creates a new block. A pair left behind (no exact object to ask)
// ends its life here, so that its numbers are not leaked. Not counted.
void ZYLR3DPredicates2FromIntervalCoordinates::DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLFpEnvScope fp;
  if (lv == nullptr) {
    return;
  }
  if (RationalPredicates != nullptr) {
    RationalPredicates->DeleteBarycentricCoordinates(lv);
  }
  ReleaseBarycentricBlock(lv);
}
