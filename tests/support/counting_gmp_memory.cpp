/*
 * Swaps GMP's memory functions for counting wrappers over the C heap. The functions found at
 * construction are kept in the object and put back by its destructor, while the two counters
 * belong to the file, so making an object restarts them.
 */
#include "support/counting_gmp_memory.h"

#include <cstdlib>

namespace {

long gAllocations = 0;
long gReleases = 0;

void* CountedAllocate(size_t size) {
  ++gAllocations;
  void* p = std::malloc(size);
  // GMP cannot recover from a failed allocation, so its memory functions must not return null.
  if (p == nullptr) {
    std::abort();
  }
  return p;
}

void* CountedReallocate(void* p, size_t, size_t size) {
  ++gAllocations;
  ++gReleases;
  void* q = std::realloc(p, size);
  if (q == nullptr) {
    std::abort();
  }
  return q;
}

void CountedFree(void* p, size_t) {
  ++gReleases;
  std::free(p);
}

}  // namespace

CountingGmpMemory::CountingGmpMemory() {
  mp_get_memory_functions(&allocate_, &reallocate_, &free_);
  mp_set_memory_functions(&CountedAllocate, &CountedReallocate, &CountedFree);
  gAllocations = 0;
  gReleases = 0;
}

CountingGmpMemory::~CountingGmpMemory() { mp_set_memory_functions(allocate_, reallocate_, free_); }

long CountingGmpMemory::Allocations() { return gAllocations; }
long CountingGmpMemory::Releases() { return gReleases; }
