/// @file
/// Symbol visibility of the library: everything is hidden unless marked here.
#pragma once

#if defined(_WIN32)
#define ZYLR3D_API __declspec(dllexport)
#else
/// Marks the library's exported entry points (the factories, the marker function and the diagnostics
/// redirection); every other symbol of the shared library is hidden.
#define ZYLR3D_API __attribute__((visibility("default")))
#endif
