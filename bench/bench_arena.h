// Allocator of the benchmarks: every block from operator new at the maximal fundamental alignment,
// kept until the arena dies, so that records' cached data never runs out during a run.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "public/ZYLIR3DPredicatesAllocator.h"

class ZYLBenchArena : public ZYLIR3DPredicatesAllocator {
 public:
  ~ZYLBenchArena() override {
    for (void* p : blocks_) {
      ::operator delete(p, std::align_val_t(alignof(std::max_align_t)));
    }
  }
  void* Allocate(std::size_t size) override {
    void* p = ::operator new(size == 0 ? 1 : size, std::align_val_t(alignof(std::max_align_t)));
    blocks_.push_back(p);
    return p;
  }

 private:
  std::vector<void*> blocks_;
};
