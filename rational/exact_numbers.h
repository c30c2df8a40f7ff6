// The number types of the exact object's sign computations on the common sizes: integers (input doubles
// scaled to a power of two, and what the formulas build from them) and gcd-free fractions (local
// coordinates read from the exact pairs), with their limbs on the stack up to 24 limbs (1536 bits).
#pragma once

#include "arith/vector.h"
#include "platform/inline_fraction.h"
#include "platform/inline_integer.h"

using ZYLExactWideInteger = ZYLCldInlineInteger<24>;
using ZYLExactFraction = ZYLCldInlineFraction<24>;
using ZYLExactWideVector = ZYLR3DVector<ZYLExactWideInteger>;
