/*
 * Holds -1, 0 and 1 as exact numbers; a double represents all three without rounding.
 */
#include "frame/constants.h"

const ZYLCldFloatFieldExtension kZYLExactMinusOne(-1.0);
const ZYLCldFloatFieldExtension kZYLExactZero(0.0);
const ZYLCldFloatFieldExtension kZYLExactOne(1.0);
