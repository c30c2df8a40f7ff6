// Counts the allocations made through GMP's memory functions while alive (the exact integers and
// quotients take heap memory there, and only there, beyond their inline limbs), and the releases.
#pragma once

#include <gmp.h>

#include <cstddef>

class CountingGmpMemory {
 public:
  CountingGmpMemory();
  ~CountingGmpMemory();
  CountingGmpMemory(const CountingGmpMemory&) = delete;
  CountingGmpMemory& operator=(const CountingGmpMemory&) = delete;

  // Since this object was made (a reallocation counts as one of each).
  static long Allocations();
  static long Releases();

 private:
  void* (*allocate_)(size_t);
  void* (*reallocate_)(void*, size_t, size_t);
  void (*free_)(void*, size_t);
};
