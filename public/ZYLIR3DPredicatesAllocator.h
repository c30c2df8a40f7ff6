// The caller's allocator. The library calls only Allocate, and never hands memory back: blocks obtained
// from it stay the caller's, who releases them in bulk (for instance by destroying an arena).
#pragma once

#include <cstddef>

class ZYLIR3DPredicatesAllocator {
 public:
  // Not called by the library.
  virtual ~ZYLIR3DPredicatesAllocator() = default;
  // A block of at least `size` bytes, aligned for any object (alignof(std::max_align_t)), or null.
  virtual void* Allocate(std::size_t size) = 0;
};
