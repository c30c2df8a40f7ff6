/*
 * Registers the object itself as the sink's context, so that each reported line lands in its own
 * list; destruction removes the sink and does not bring back an earlier one.
 */
#include "support/diagnostics_capture.h"

#include "public/ZYLR3DDiagnostics.h"

DiagnosticsCapture::DiagnosticsCapture(bool install) : installed_(install) {
  if (installed_) {
    ZYLR3DSetDiagnosticSink(&DiagnosticsCapture::Sink, this);
  }
}

DiagnosticsCapture::~DiagnosticsCapture() {
  if (installed_) {
    ZYLR3DSetDiagnosticSink(nullptr, nullptr);
  }
}

void DiagnosticsCapture::Sink(const char* line, void* context) {
  static_cast<DiagnosticsCapture*>(context)->lines_.emplace_back(line);
}
