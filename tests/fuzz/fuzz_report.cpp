#include "fuzz/fuzz_report.h"

#include <cstdio>
#include <cstdlib>

const char* Name(KnownFault k) {
  switch (k) {
    case KnownFault::kNullAreaOnOverflow:
      return "null area on overflowing edge vectors (issue 13, 5)";
  }
  return "?";
}

void FuzzReport::Known(KnownFault k, const std::string& variant, const std::function<std::string()>& text) {
  ++known_[static_cast<int>(k)];
  if (printed_.insert({static_cast<int>(k), variant}).second) {
    PrintKnown(k, variant, text());
  }
  Counted(k, variant);
}

void FuzzReport::PrintKnown(KnownFault k, const std::string& variant, const std::string& text) {
  std::fprintf(stderr, "known fault class: %s [%s] (further ones counted silently)\n%s\n", Name(k), variant.c_str(),
               text.c_str());
}

AbortingReport::AbortingReport() {
  if (const char* stop = std::getenv("ZYLR3D_FUZZ_STOP_ON_KNOWN")) {
    stopOnKnown_ = std::atoi(stop);
  }
  if (const char* variant = std::getenv("ZYLR3D_FUZZ_STOP_ON_VARIANT")) {
    stopOnVariant_ = variant;
  }
}

void AbortingReport::Counted(KnownFault k, const std::string& variant) {
  if (static_cast<int>(k) == stopOnKnown_ && (stopOnVariant_.empty() || variant == stopOnVariant_)) {
    std::fflush(stderr);
    std::abort();
  }
}

void AbortingReport::Fault(const std::string& text) {
  std::fprintf(stderr, "FAULT\n%s\n", text.c_str());
  std::fflush(stderr);
  std::abort();
}
