// Captures the library's diagnostic lines while alive (each line without its "\n"); one made with
// install = false captures nothing and leaves the sink alone.
#pragma once

#include <string>
#include <vector>

class DiagnosticsCapture {
 public:
  explicit DiagnosticsCapture(bool install = true);
  ~DiagnosticsCapture();
  DiagnosticsCapture(const DiagnosticsCapture&) = delete;
  DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  static void Sink(const char* line, void* context);
  std::vector<std::string> lines_;
  bool installed_;
};
