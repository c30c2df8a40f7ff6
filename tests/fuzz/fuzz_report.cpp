#include "fuzz/fuzz_report.h"

#include <cstdio>
#include <cstdlib>

const char* Name(KnownFault k) {
  switch (k) {
    case KnownFault::kEFSubnormalProducts:
      return "EF stage on underflowing products (issue 13, 1)";
    case KnownFault::kNaNFromFiniteTTT:
      return "NaN stored from finite TTT input (issue 13, 2)";
    case KnownFault::kStaticStageTrap:
      return "trap in a static stage (issue 13, 3)";
    case KnownFault::kNullAreaOnOverflow:
      return "null area on overflowing edge vectors (issue 13, 5)";
  }
  return "?";
}

void FuzzReport::Known(KnownFault k, const std::string& text) {
  if (known_[static_cast<int>(k)]++ == 0) {
    PrintKnown(k, text);
  }
}

void FuzzReport::PrintKnown(KnownFault k, const std::string& text) {
  std::fprintf(stderr, "known fault class: %s (further ones counted silently)\n%s\n", Name(k), text.c_str());
}

void AbortingReport::Fault(const std::string& text) {
  std::fprintf(stderr, "FAULT\n%s\n", text.c_str());
  std::fflush(stderr);
  std::abort();
}
