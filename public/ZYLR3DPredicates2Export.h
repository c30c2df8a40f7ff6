// Symbol visibility of the library: everything is hidden unless marked here.
#pragma once

#if defined(_WIN32)
#define ZYLR3D_API __declspec(dllexport)
#else
#define ZYLR3D_API __attribute__((visibility("default")))
#endif
