// Exact constants shared by the exact code, built once when the library is loaded.
#pragma once

#include "platform/exact_number.h"

extern const ZYLCldFloatFieldExtension kZYLExactMinusOne;
extern const ZYLCldFloatFieldExtension kZYLExactZero;
extern const ZYLCldFloatFieldExtension kZYLExactOne;
