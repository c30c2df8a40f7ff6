/*
 * Prints a fault to standard error, flushes it and aborts.
 */
#include "fuzz/fuzz_report.h"

#include <cstdio>
#include <cstdlib>

void AbortingReport::Fault(const std::string& text) {
  std::fprintf(stderr, "FAULT\n%s\n", text.c_str());
  std::fflush(stderr);
  std::abort();
}
