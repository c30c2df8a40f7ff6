// An array of trivially copyable values that is not filled when sized: large arrays are first written
// by the worker threads that fill them, so that their pages are first touched in parallel (the cost of
// a page fault is paid by each thread for its own chunk, not by one thread zeroing the whole array).
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace zylr3d_tool {
namespace core {

template <class T>
class RawArray {
  static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                "RawArray holds plain values");

 public:
  // Gives n values of unspecified contents (the old ones are dropped).
  void Resize(size_t n) {
    if (n != size_) {
      data_.reset(n > 0 ? new T[n] : nullptr);
      size_ = n;
    }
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
  std::unique_ptr<T[]> data_;
  size_t size_ = 0;
};

}  // namespace core
}  // namespace zylr3d_tool
