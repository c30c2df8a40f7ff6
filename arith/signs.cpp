// The 2x2 determinant signs of the filter and of the exact object.
#include "arith/signs.h"

#include "frame/codes.h"

int32_t SignOfIntervalDeterminant(const ZYLCldInterval& a, const ZYLCldInterval& b,
                                  const ZYLCldInterval& c, const ZYLCldInterval& d) {
  const ZYLCldInterval p = Determinant2x2(a, b, c, d);
  const int32_t s = CompareIntervals(p, ZYLCldInterval(0.0));
  if (Undecided(s)) {
    return kZYLUndecided666;
  }
  return s;
}

int32_t SignOfRationalDeterminant(const ZYLCldFloatFieldExtension& a, const ZYLCldFloatFieldExtension& b,
                                  const ZYLCldFloatFieldExtension& c, const ZYLCldFloatFieldExtension& d) {
  const ZYLCldFloatFieldExtension p = Determinant2x2(a, b, c, d);
  return p.Sign();
}
