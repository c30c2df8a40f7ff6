// A merge sort whose comparison may fail: it answers -1, 0 or +1 (the library's order codes), anything
// else is a failure that stops the sort. Equal elements are an error too when `equalIsError`: the core
// sorts distinct vertices, which the library never finds at the same place unless a mesh intersects
// itself. Merge sort reads every element at most once per pass, so a failing comparison cannot make
// it read out of range, which std::sort does not promise.
#pragma once

#include <cstdint>
#include <vector>

namespace zylr3d_tool {
namespace core {

struct SortFailure {
  int32_t code = 0;    // the comparison's answer
  uint32_t first = 0;  // the two elements compared
  uint32_t second = 0;
};

template <class Compare>
bool CheckedSort(std::vector<uint32_t>* items, Compare compare, bool equalIsError, SortFailure* failure,
                 uint64_t* comparisons) {
  std::vector<uint32_t>& v = *items;
  const size_t n = v.size();
  thread_local std::vector<uint32_t> buffer;  // reused by the thread's later sorts
  buffer.resize(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t begin = 0; begin < n; begin += 2 * width) {
      const size_t mid = begin + width < n ? begin + width : n;
      const size_t end = begin + 2 * width < n ? begin + 2 * width : n;
      size_t i = begin, j = mid, k = begin;
      while (i < mid && j < end) {
        const int32_t r = compare(v[i], v[j]);
        ++*comparisons;
        if (r != -1 && r != 0 && r != 1) {
          *failure = {r, v[i], v[j]};
          return false;
        }
        if (r == 0 && equalIsError) {
          *failure = {0, v[i], v[j]};
          return false;
        }
        buffer[k++] = r <= 0 ? v[i++] : v[j++];
      }
      while (i < mid)
        buffer[k++] = v[i++];
      while (j < end)
        buffer[k++] = v[j++];
    }
    v.swap(buffer);
  }
  return true;
}

}  // namespace core
}  // namespace zylr3d_tool
