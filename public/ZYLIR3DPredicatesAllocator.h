/// @file
/// The caller's allocator, from which the library takes the memory of the barycentric blocks it hangs off
/// local vertex records.
#pragma once

#include <cstddef>

/// The caller's allocator.
///
/// Contract:
/// - The library calls only Allocate, from the thread that is calling the predicate object, and never
///   hands memory back: blocks obtained from it stay the caller's, who releases them in bulk (for
///   instance by destroying an arena) after the records that point into them have been released with
///   ZYLIR3DPredicates2::DeleteBarycentricCoordinates.
/// - Each LV costs at most two small blocks: its barycentric block (made through a filter) and, when an
///   exact object needs the record, room for its two exact numbers (made through that exact object). The
///   exact numbers' digits come from the heap, not from this allocator, which is why records must be
///   released before the blocks' memory is reused.
/// - An allocator that returns null makes that one request fail: nothing is created, and the operation
///   reports missing barycentric data with its own code (12 or 13 for the barycentric computations).
///   Later requests may succeed again.
/// - Allocate must not throw: the library does not catch exceptions.
/// - One allocator may serve several predicate objects. If they are used from several threads at once,
///   the allocator must be safe for that itself.
///
/// SetAllocator on a filter reaches the exact object it holds; until an allocator is set, every
/// operation that needs an LV's barycentric values reports them as unavailable.
class ZYLIR3DPredicatesAllocator {
 public:
  /// Not called by the library (it never destroys an allocator).
  virtual ~ZYLIR3DPredicatesAllocator() = default;
  /// A block of memory for the library's records.
  /// @param size Size in bytes, never 0 in practice (a few dozen bytes).
  /// @return A block of at least @p size bytes aligned for any object (alignof(std::max_align_t)), or
  ///   null when none can be had. A block not aligned for the objects placed in it counts as null.
  virtual void* Allocate(std::size_t size) = 0;
};
