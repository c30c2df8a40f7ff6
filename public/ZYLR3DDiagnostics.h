/// @file
/// Diagnostics: where the library writes its one line per detected inconsistency.
///
/// Each detected inconsistency (a degenerate element, records of mismatched types, a null operand of an
/// internal step...) writes one line that names the implementing class and the operation, for instance
/// "ZYLR3DPredicates2FromRationalCoordinates::ComputeBarycentricCoordinatesEF  : Error: coplanar or
/// degenerate edges and triangles !!! ". The lines are meant for people reading logs; the texts are
/// kept stable, but a program should act on the operations' result codes and on the error flag, not on
/// the lines. No trailing newline is passed to the sink. By default lines go to standard error.
#pragma once

#include "ZYLR3DPredicates2Export.h"

/// Receives one diagnostic line.
/// @param line The line's text, without trailing newline; valid only during the call.
/// @param context The context given to ZYLR3DSetDiagnosticSink.
typedef void (*ZYLR3DDiagnosticSink)(const char* line, void* context);

/// Redirects the library's diagnostics to @p sink, for the whole process.
///
/// Lines written from several threads at once each arrive whole. The sink is entered by one thread at a
/// time; it may itself write diagnostics or install another sink. Once this function has returned, the
/// sink it replaced is no longer called.
/// @param sink The new sink; null restores the default (standard error).
/// @param context Handed to every call of @p sink; ignored when @p sink is null.
extern "C" ZYLR3D_API void ZYLR3DSetDiagnosticSink(ZYLR3DDiagnosticSink sink, void* context);
