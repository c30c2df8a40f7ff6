#include "support/diagnostics_capture.h"

#include "public/ZYLR3DDiagnostics.h"

DiagnosticsCapture::DiagnosticsCapture() { ZYLR3DSetDiagnosticSink(&DiagnosticsCapture::Sink, this); }

DiagnosticsCapture::~DiagnosticsCapture() { ZYLR3DSetDiagnosticSink(nullptr, nullptr); }

void DiagnosticsCapture::Sink(const char* line, void* context) {
  static_cast<DiagnosticsCapture*>(context)->lines_.emplace_back(line);
}
