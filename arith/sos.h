// First-order coefficients of a symbolically perturbed mixed product det(S1, S2, S3) = (S1 x S2) . S3,
// when some of the segments turn about a coordinate axis e: turning X by a small angle t about e moves
// it by t (e x X). One template over the arithmetic serves the filter and the exact object; contrib and
// degree are checked by the caller before these are reached.
#pragma once

#include <cstdint>

#include "arith/vector.h"

// e x X for the axis chosen by degree (1: z, 2: y, 3: x), built coordinate by coordinate: a copy, a
// negation or zero. degree is 1, 2 or 3.
template <class V>
V CrossWithAxis(int32_t degree, const V& X) {
  using N = decltype(X.x);
  V r;
  if (degree == 1) {
    r.x = -X.y;
    r.y = X.x;
    r.z = N(0.0);
  } else if (degree == 2) {
    r.x = X.z;
    r.y = N(0.0);
    r.z = -X.x;
  } else {
    r.x = N(0.0);
    r.y = -X.z;
    r.z = X.y;
  }
  return r;
}

// The coefficient chosen by contrib (0: S1 and S2 move, 1: S1 and S3, 2: S1, 3: S3) about the axis of
// degree. In the two-term rows the second term is evaluated first, then first + second. contrib is 0 to 3.
template <class V>
auto SOSCoefficient(int32_t contrib, int32_t degree, const V& s1, const V& s2, const V& s3) -> decltype(s1.x * s2.x) {
  using N = decltype(s1.x * s2.x);
  if (contrib == 0) {
    const V e2 = CrossWithAxis(degree, s2);
    const N second = MixedProduct(s1, e2, s3);
    const V e1 = CrossWithAxis(degree, s1);
    const N first = MixedProduct(e1, s2, s3);
    return first + second;
  }
  if (contrib == 1) {
    const V e3 = CrossWithAxis(degree, s3);
    const N second = MixedProduct(s1, s2, e3);
    const V e1 = CrossWithAxis(degree, s1);
    const N first = MixedProduct(e1, s2, s3);
    return first + second;
  }
  if (contrib == 2) {
    const V e1 = CrossWithAxis(degree, s1);
    return MixedProduct(e1, s2, s3);
  }
  const V e3 = CrossWithAxis(degree, s3);
  return MixedProduct(s1, s2, e3);
}
