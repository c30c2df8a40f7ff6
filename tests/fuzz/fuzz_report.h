// Where the fuzz harnesses send what they find: faults, each a promise of the library broken.
#pragma once

#include <string>

class FuzzReport {
 public:
  virtual ~FuzzReport() = default;
  // A fault: the harness stops (libFuzzer keeps the input) or the test fails.
  virtual void Fault(const std::string& text) = 0;
};

// A report that prints the fault and aborts (for libFuzzer, which then saves the input).
class AbortingReport : public FuzzReport {
 public:
  void Fault(const std::string& text) override;
};
