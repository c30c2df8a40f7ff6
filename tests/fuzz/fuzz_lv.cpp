// libFuzzer entry of the local-vertex harness.
#include <cstddef>
#include <cstdint>

#include "fuzz/lv_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static AbortingReport report;
  RunLVInput(data, size, report);
  return 0;
}
