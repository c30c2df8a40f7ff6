// An array of trivially copyable values that is not filled when sized: large arrays are first written
// by the worker threads that fill them, so that their pages are first touched in parallel (the cost of
// a page fault is paid by each thread for its own chunk, not by one thread zeroing the whole array).
// Arrays of several megabytes are aligned to 2 MiB and, on Linux, offered to the kernel for huge pages:
// one fault per 2 MiB instead of one per 4 KiB, so the threads that touch a fresh array do not queue on
// the kernel's page locks, and freeing it unmaps a few pages instead of hundreds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zylr3d_tool {
namespace core {

template <class T>
class RawArray {
  static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                "RawArray holds plain values");

 public:
  // Gives n values of unspecified contents (the old ones are dropped). Throws std::bad_alloc when the
  // memory is not there.
  void Resize(size_t n) {
    if (n == size_) {
      return;
    }
    data_.reset();
    size_ = 0;
    if (n == 0) {
      return;
    }
    if (n > SIZE_MAX / sizeof(T)) {
      throw std::bad_alloc();
    }
    const size_t bytes = n * sizeof(T);
    void* p = nullptr;
    if (bytes >= kHugeFrom) {
      const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
      p = std::aligned_alloc(kHugePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
      if (p != nullptr) {
        madvise(p, rounded, MADV_HUGEPAGE);  // a hint: where refused, the array has small pages
      }
#endif
    } else {
      p = std::malloc(bytes);
    }
    if (p == nullptr) {
      throw std::bad_alloc();
    }
    data_.reset(static_cast<T*>(p));
    size_ = n;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  void swap(RawArray& other) {
    data_.swap(other.data_);
    std::swap(size_, other.size_);
  }

 private:
  static constexpr size_t kHugePage = size_t(1) << 21;
  static constexpr size_t kHugeFrom = 2 * kHugePage;
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T[], Free> data_;
  size_t size_ = 0;
};

}  // namespace core
}  // namespace zylr3d_tool
