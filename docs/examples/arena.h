// The allocator of the guide's examples: an arena that takes every block from malloc and frees them all
// when it is destroyed. The library only ever calls Allocate and never hands a block back.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "ZYLIR3DPredicatesAllocator.h"

// [guide:arena]
class ExampleArena : public ZYLIR3DPredicatesAllocator {
 public:
  ~ExampleArena() override {
    for (void* block : blocks_) {
      std::free(block);
    }
  }
  // malloc's blocks are aligned for any object. Out of memory: null, never an exception.
  void* Allocate(std::size_t size) override {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
      return nullptr;
    }
    try {
      blocks_.push_back(block);
    } catch (...) {
      std::free(block);
      return nullptr;
    }
    return block;
  }

 private:
  std::vector<void*> blocks_;
};
// [/guide:arena]
