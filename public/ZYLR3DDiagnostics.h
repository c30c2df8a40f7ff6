// Diagnostics. Each detected inconsistency writes one line (no trailing newline is passed to the sink).
// By default lines go to standard error. An application redirects them by installing a sink; a null
// sink restores the default. Lines written from several threads at once each arrive whole. The sink is
// entered by one thread at a time; it may itself write diagnostics or install another sink. Once
// ZYLR3DSetDiagnosticSink has returned, the sink it replaced is no longer called.
#pragma once

#include "ZYLR3DPredicates2Export.h"

typedef void (*ZYLR3DDiagnosticSink)(const char* line, void* context);

extern "C" ZYLR3D_API void ZYLR3DSetDiagnosticSink(ZYLR3DDiagnosticSink sink, void* context);
