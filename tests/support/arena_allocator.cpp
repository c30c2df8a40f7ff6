/*
 * Serves blocks at the strictest fundamental alignment and owns them until destruction; a
 * countdown makes requests return null at zero, and a negative countdown never fails.
 */
#include "support/arena_allocator.h"

#include <cstdlib>
#include <new>

void ArenaAllocator::Deleter::operator()(unsigned char* p) const {
  ::operator delete(p, std::align_val_t(alignof(std::max_align_t)));
}

void* ArenaAllocator::Allocate(std::size_t size) {
  ++calls_;
  if (fail_after_ == 0) {
    return nullptr;
  }
  if (fail_after_ > 0) {
    --fail_after_;
  }
  auto* p =
      static_cast<unsigned char*>(::operator new(size == 0 ? 1 : size, std::align_val_t(alignof(std::max_align_t))));
  blocks_.emplace_back(p);
  return p;
}
