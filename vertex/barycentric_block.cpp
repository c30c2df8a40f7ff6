// Record-level helpers of the vertex model: the barycentric block and its exact pair placed in the
// caller's allocator memory, the same-vertex test and the position of two records in their triangle.
// Memory is only ever taken from the allocator, never handed back: releasing a block ends the life of
// its contents and clears the pointers.
#include "vertex/barycentric_block.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "frame/codes.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "platform/output.h"
#include "vertex/nested_record.h"

namespace {

// Memory for `size` bytes aligned for `alignment`, or null. A misaligned block is not usable and counts
// as a failed allocation.
void* AllocateAligned(ZYLIR3DPredicatesAllocator* allocator, std::size_t size, std::size_t alignment) {
  if (allocator == nullptr) {
    return nullptr;
  }
  void* memory = allocator->Allocate(size);
  if (memory == nullptr) {
    return nullptr;
  }
  if (reinterpret_cast<std::uintptr_t>(memory) % alignment != 0) {
    return nullptr;
  }
  return memory;
}

bool IsSameVertexAtDepth(const ZYLR3DLocalVertexDataForPredicates* a, const ZYLR3DLocalVertexDataForPredicates* b,
                         int depth) {
  if (a == nullptr || b == nullptr) {
    return a == b;
  }
  if (a->VertexType != b->VertexType || a->SupportKeys[0] != b->SupportKeys[0]) {
    return false;
  }
  switch (a->VertexType) {
    case VV:
    case VE:
    case VF:
      return true;
    case EV:
    case FV:
    case EE:
    case EF:
    case FE:
      return a->SupportKeys[1] == b->SupportKeys[1];
    case TTT:
      return (a->SupportKeys[1] == b->SupportKeys[1] && a->SupportKeys[2] == b->SupportKeys[2]) ||
             (a->SupportKeys[1] == b->SupportKeys[2] && a->SupportKeys[2] == b->SupportKeys[1]);
    case CoplanarIE: {
      if (a->SupportKeys[1] != b->SupportKeys[1]) {
        return false;
      }
      // A CoplanarIE vertex nests an edge vertex, so real chains have length 1; malformed ones may be
      // cyclic.
      const bool tooDeep = depth >= kZYLMaxNestedDepth;
      const ZYLR3DLocalVertexDataForPredicates* nestedA = tooDeep ? nullptr : ZYLNestedRecordPointer(a);
      const ZYLR3DLocalVertexDataForPredicates* nestedB = tooDeep ? nullptr : ZYLNestedRecordPointer(b);
      if (nestedA == nestedB) {
        return true;
      }
      if (nestedA == nullptr || nestedB == nullptr) {
        return false;
      }
      return IsSameVertexAtDepth(nestedA, nestedB, depth + 1);
    }
    default:
      return true;
  }
}

// Bit k set: the position lies on triangle edge k.
uint32_t EdgesOfPosition(int32_t position) {
  switch (position) {
    case OnIV0:
      return 0x6u;  // edges 1 and 2
    case OnIV1:
      return 0x5u;  // edges 0 and 2
    case OnIV2:
      return 0x3u;  // edges 0 and 1
    case OnIE0:
    case OnIE0Opposite:
      return 0x1u;
    case OnIE1:
    case OnIE1Opposite:
      return 0x2u;
    case OnIE2:
    case OnIE2Opposite:
      return 0x4u;
    default:
      return 0x0u;
  }
}

}  // namespace

// A cached block is returned; without an allocator the answer is null and the record unchanged; else a
// new block holding the marker is placed, and what was obtained, null included, is stored.
ZYLR3DBarycentricBlock* GetOrCreateBarycentricBlock(ZYLR3DPredicates2FromIntervalCoordinates& filter,
                                                    ZYLR3DLocalVertexDataForPredicates* lv) {
  if (lv->BarycentricData != nullptr) {
    return lv->BarycentricData;
  }
  if (filter.Allocator == nullptr) {
    return nullptr;
  }
  ZYLR3DBarycentricBlock* block = nullptr;
  void* memory = AllocateAligned(filter.Allocator, sizeof(ZYLR3DBarycentricBlock), alignof(ZYLR3DBarycentricBlock));
  if (memory != nullptr) {
    block = new (memory) ZYLR3DBarycentricBlock;
    block->FirstInterval = ZYLCldInterval(kZYLNotComputedMarker);
    block->SecondInterval = ZYLCldInterval(kZYLNotComputedMarker);
    block->RationalPair = nullptr;
  }
  lv->BarycentricData = block;
  return block;
}

// The block's interval part comes from a filter (the linking one, or this object's auxiliary filter),
// the exact pair from this object's allocator; a new pair holds -1 and -1 (the exact constant minus
// one, as a quotient).
ZYLCldExactQuotient* GetOrCreateRationalPair(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                             ZYLR3DLocalVertexDataForPredicates* lv) {
  if (lv == nullptr) {
    return nullptr;
  }
  if (lv->BarycentricData == nullptr) {
    ZYLR3DPredicates2FromIntervalCoordinates* filter = exact.GetOrCreateIntervalPredicates();
    if (filter == nullptr) {
      return nullptr;
    }
    lv->BarycentricData = GetOrCreateBarycentricBlock(*filter, lv);
    if (lv->BarycentricData == nullptr) {
      return nullptr;
    }
  }
  ZYLR3DBarycentricBlock* block = lv->BarycentricData;
  if (block->RationalPair != nullptr) {
    return block->RationalPair;
  }
  if (exact.Allocator == nullptr) {
    return nullptr;
  }
  ZYLCldExactQuotient* pair = nullptr;
  void* memory = AllocateAligned(exact.Allocator, 2 * sizeof(ZYLCldExactQuotient), alignof(ZYLCldExactQuotient));
  if (memory != nullptr) {
    pair = static_cast<ZYLCldExactQuotient*>(memory);
    new (pair) ZYLCldExactQuotient(-1);
    new (pair + 1) ZYLCldExactQuotient(-1);
  }
  block->RationalPair = pair;
  return pair;
}

void ReleaseRationalPair(ZYLR3DBarycentricBlock* block) {
  if (block == nullptr || block->RationalPair == nullptr) {
    return;
  }
  ZYLCldExactQuotient* pair = block->RationalPair;
  pair[0].~ZYLCldExactQuotient();
  pair[1].~ZYLCldExactQuotient();
  block->RationalPair = nullptr;
}

void ReleaseBarycentricBlock(ZYLR3DLocalVertexDataForPredicates* lv) {
  ZYLR3DBarycentricBlock* block = lv->BarycentricData;
  if (block == nullptr) {
    return;
  }
  ReleaseRationalPair(block);
  block->~ZYLR3DBarycentricBlock();
  lv->BarycentricData = nullptr;
}

bool IsSameVertex(const ZYLR3DLocalVertexDataForPredicates* a, const ZYLR3DLocalVertexDataForPredicates* b) {
  return IsSameVertexAtDepth(a, b, 0);
}

int32_t GetPositionIntoTriangle(const ZYLR3DLocalVertexDataForPredicates* begin,
                                const ZYLR3DLocalVertexDataForPredicates* end) {
  // Both records are needed.
  if (begin == nullptr || end == nullptr) {
    ZYLWriteDiagnostic("ZYLR3DLocalVertexDataForPredicates::GetPositionIntoTriangle ! null operand(s) !!!");
    return kZYLNoCommonEdge;
  }
  // Begin's position; inside the triangle it lies on no edge.
  if (begin->Position < OnIV0 || begin->Position > PositionUndefined) {
    return kZYLNoCommonEdge;
  }
  if (begin->Position == PositionUndefined) {
    ZYLWriteDiagnostic("ZYLR3DLocalVertexDataForPredicates::GetPositionIntoTriangle ! PositionOfBeginGV undef !!!");
    return kZYLNoCommonEdge;
  }
  if (begin->Position == InIT) {
    return kZYLNoCommonEdge;
  }
  // End's position.
  if (end->Position < OnIV0 || end->Position > PositionUndefined) {
    return kZYLNoCommonEdge;
  }
  if (end->Position == PositionUndefined) {
    ZYLWriteDiagnostic("ZYLR3DLocalVertexDataForPredicates::GetPositionIntoTriangle ! PositionOfEndGV undef !!!");
    return kZYLNoCommonEdge;
  }
  // The one edge common to both.
  const uint32_t common = EdgesOfPosition(begin->Position) & EdgesOfPosition(end->Position);
  switch (common) {
    case 0x1u:
      return 0;
    case 0x2u:
      return 1;
    case 0x4u:
      return 2;
    default:
      return kZYLNoCommonEdge;
  }
}
