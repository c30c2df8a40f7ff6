// The diagnostic stream. Insertions build the current thread's line; the separate insertion of "\n"
// hands the whole line to the sink (standard error by default, see public/ZYLR3DDiagnostics.h).
#pragma once

#include <cstdint>

class ZYLHRTOutput {
 public:
  static ZYLHRTOutput& GetOut();
  ZYLHRTOutput& operator<<(const char* text);
  ZYLHRTOutput& operator<<(int32_t value);

 private:
  ZYLHRTOutput() = default;
};

// Writes `text`, then the separate "\n": one whole diagnostic line.
void ZYLWriteDiagnostic(const char* text);
