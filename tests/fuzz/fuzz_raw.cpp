// libFuzzer entry of the raw-coordinate harness.
#include <cstddef>
#include <cstdint>

#include "fuzz/raw_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static AbortingReport report;
  RunRawInput(data, size, report);
  return 0;
}
