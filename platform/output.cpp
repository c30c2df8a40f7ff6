// The diagnostic stream: one line buffer per thread, handed whole to the sink on "\n".
#include "platform/output.h"

#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>

#include "public/ZYLR3DDiagnostics.h"

namespace {

// The sink is read under the lock for each line, which also keeps a caller's sink from being entered by
// two threads at once, and makes ZYLR3DSetDiagnosticSink wait until no thread is inside the old sink.
// Recursive, so that a sink may itself write diagnostics or replace the sink. Diagnostics are rare; the
// lock costs nothing on the predicates' paths.
std::recursive_mutex g_sink_mutex;
ZYLR3DDiagnosticSink g_sink = nullptr;
void* g_sink_context = nullptr;

void WriteToStandardError(const std::string& line) {
  std::string whole = line;
  whole.push_back('\n');
  const char* data = whole.data();
  size_t left = whole.size();
  while (left > 0) {
    const ssize_t written = ::write(2, data, left);
    if (written <= 0) {
      return;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
}

std::string& LineOfThisThread() {
  thread_local std::string line;
  return line;
}

void Flush() {
  // Taken out of the buffer first: a sink that writes diagnostics itself starts a new line.
  std::string line;
  line.swap(LineOfThisThread());
  std::lock_guard<std::recursive_mutex> lock(g_sink_mutex);
  if (g_sink != nullptr) {
    g_sink(line.c_str(), g_sink_context);
  } else {
    WriteToStandardError(line);
  }
}

}  // namespace

ZYLHRTOutput& ZYLHRTOutput::GetOut() {
  static ZYLHRTOutput stream;
  return stream;
}

ZYLHRTOutput& ZYLHRTOutput::operator<<(const char* text) {
  if (text == nullptr) {
    return *this;
  }
  if (std::strcmp(text, "\n") == 0) {
    Flush();
  } else {
    LineOfThisThread().append(text);
  }
  return *this;
}

ZYLHRTOutput& ZYLHRTOutput::operator<<(int32_t value) {
  LineOfThisThread().append(std::to_string(value));
  return *this;
}

void ZYLWriteDiagnostic(const char* text) { ZYLHRTOutput::GetOut() << text << "\n"; }

extern "C" void ZYLR3DSetDiagnosticSink(ZYLR3DDiagnosticSink sink, void* context) {
  std::lock_guard<std::recursive_mutex> lock(g_sink_mutex);
  g_sink = sink;
  g_sink_context = sink != nullptr ? context : nullptr;
}
