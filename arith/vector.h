// 3D vectors in both arithmetics, and the products every predicate is built from. Each product is one
// template over the number type, written one operation per statement in the evaluation order the
// predicates rely on, so that an interval enclosure and its exact twin are the same expression.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/exact_integer.h"
#include "platform/exact_number.h"
#include "platform/fixed_integer.h"
#include "platform/interval.h"

template <class N>
struct ZYLR3DVector {
  N x;
  N y;
  N z;
};

// Coordinate 1 (x), 2 (y) or 3 (z) of a vector; callers pass an axis they have chosen.
template <class Vec>
const auto& ZYLAxisCoordinate(const Vec& v, uint32_t axis) {
  if (axis == 1) {
    return v.x;
  }
  if (axis == 2) {
    return v.y;
  }
  return v.z;
}

// Exact vector; default construction gives (0, 0, 0).
struct ZYLR3DRationalVector : ZYLR3DVector<ZYLCldFloatFieldExtension> {
  ZYLR3DRationalVector() = default;
  ZYLR3DRationalVector(const ZYLCldFloatFieldExtension& ax, const ZYLCldFloatFieldExtension& ay,
                       const ZYLCldFloatFieldExtension& az) {
    x = ax;
    y = ay;
    z = az;
  }
  ZYLR3DRationalVector& operator-=(const ZYLR3DRationalVector& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  friend ZYLR3DRationalVector operator-(const ZYLR3DRationalVector& a, const ZYLR3DRationalVector& b) {
    return ZYLR3DRationalVector(a.x - b.x, a.y - b.y, a.z - b.z);
  }
  // Exact equality of the three coordinates.
  friend bool operator==(const ZYLR3DRationalVector& a, const ZYLR3DRationalVector& b) {
    return compare(a.x, b.x) == 0 && compare(a.y, b.y) == 0 && compare(a.z, b.z) == 0;
  }
};

// Interval vector; default construction leaves the coordinates unset.
struct ZYLR3DIntervalVector : ZYLR3DVector<ZYLCldInterval> {};

// Vector of integers: the exact object's input points, every double divided by a power of two common
// to one vertex's inputs (ZYLScaledIntegerPoints), so that its homogeneous formulas run on integers.
struct ZYLR3DIntegerVector : ZYLR3DVector<ZYLCldExactInteger> {};

// The vector type of a number type, for the templates below.
template <class N>
struct ZYLVectorOf;
template <>
struct ZYLVectorOf<ZYLCldFloatFieldExtension> {
  using type = ZYLR3DRationalVector;
};
template <>
struct ZYLVectorOf<ZYLCldInterval> {
  using type = ZYLR3DIntervalVector;
};
template <>
struct ZYLVectorOf<ZYLCldExactInteger> {
  using type = ZYLR3DIntegerVector;
};
// Fixed-width integers: a product is wider than its factors, so each degree has its own vector type.
template <int K>
struct ZYLVectorOf<ZYLCldFixedInteger<K>> {
  using type = ZYLR3DVector<ZYLCldFixedInteger<K>>;
};

// The vector type of the products of coordinates of V and W: V itself where a product has V's
// coordinate type (every arithmetic but the fixed-width integers), else the vector of the product type.
template <class V, class P, bool = std::is_same<P, std::decay_t<decltype(std::declval<V>().x)>>::value>
struct ZYLProductVectorOf {
  using type = V;
};
template <class V, class P>
struct ZYLProductVectorOf<V, P, false> {
  using type = typename ZYLVectorOf<P>::type;
};
template <class V, class W = V>
using ZYLProductVector =
    typename ZYLProductVectorOf<V, std::decay_t<decltype(std::declval<V>().x * std::declval<W>().x)>>::type;

// The vector type of differences of points given as P (three doubles, or a vector in the arithmetic):
// the vector type of Num for doubles, the point's own type otherwise.
template <class Num, class P>
struct ZYLPointDifferenceVector {
  using type = std::remove_cv_t<std::remove_pointer_t<P>>;
};
template <class Num>
struct ZYLPointDifferenceVector<Num, const double*> {
  using type = typename ZYLVectorOf<Num>::type;
};
template <class Num>
struct ZYLPointDifferenceVector<Num, double*> {
  using type = typename ZYLVectorOf<Num>::type;
};

// A point of three doubles in the given arithmetic: point intervals, or exact numbers.
template <class V>
V ZYLPoint(const double* p) {
  V v;
  using N = decltype(v.x);
  v.x = N(p[0]);
  v.y = N(p[1]);
  v.z = N(p[2]);
  return v;
}

// `count` points of three doubles as integer vectors over their common power of two: every value is
// x / 2^scale with scale = ZYLCommonScaleExponent of all 3 count doubles (NaN and infinities undefined).
// Returns the scale. Ratios of homogeneous expressions of equal degree do not depend on it. V is a
// vector of integers of any size (ZYLR3DIntegerVector, or one of integers with inline limbs).
template <class V>
int32_t ZYLScaledIntegerPoints(const double* values, int count, V* points) {
  using N = decltype(points->x);
  const int32_t scale = ZYLCommonScaleExponent(values, 3 * count);
  for (int i = 0; i < count; ++i) {
    points[i].x = N::FromScaledDouble(values[3 * i], scale);
    points[i].y = N::FromScaledDouble(values[3 * i + 1], scale);
    points[i].z = N::FromScaledDouble(values[3 * i + 2], scale);
  }
  return scale;
}

// Points of one-limb fixed-width integers: the common case of ZYLScaledIntegerPoints.
using ZYLR3DFixedVector = ZYLR3DVector<ZYLCldFixedInteger<1>>;

// The same scaling when every scaled value is below 2^bits (see ZYLScaleToSmallIntegers); false, with
// `points` unset, otherwise (then the caller takes ZYLScaledIntegerPoints). At most 9 points.
inline bool ZYLSmallIntegerPoints(const double* values, int count, int bits, ZYLR3DFixedVector* points) {
  int64_t small[27];
  if (count > 9 || !ZYLScaleToSmallIntegers(values, 3 * count, bits, small)) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    points[i].x = ZYLCldFixedInteger<1>(small[3 * i]);
    points[i].y = ZYLCldFixedInteger<1>(small[3 * i + 1]);
    points[i].z = ZYLCldFixedInteger<1>(small[3 * i + 2]);
  }
  return true;
}

// q - p from two points of doubles, in the given arithmetic: for intervals an enclosure of the exact
// difference (never a rounded double), for exact numbers the exact difference.
template <class V>
V ZYLDifference(const double* q, const double* p) {
  V v;
  using N = decltype(v.x);
  v.x = N(q[0]) - N(p[0]);
  v.y = N(q[1]) - N(p[1]);
  v.z = N(q[2]) - N(p[2]);
  return v;
}

// q - p from two points already in the arithmetic (the exact object's scaled integers, say).
template <class V>
V ZYLDifference(const V* q, const V* p) {
  V v;
  v.x = q->x - p->x;
  v.y = q->y - p->y;
  v.z = q->z - p->z;
  return v;
}

// q - p rounded to nearest doubles coordinate by coordinate, then taken exactly in the given arithmetic
// (point intervals, or exact numbers). For operations defined on rounded differences.
template <class V>
V ZYLRoundedDifference(const double* q, const double* p) {
  V v;
  using N = decltype(v.x);
  const double dx = q[0] - p[0];
  const double dy = q[1] - p[1];
  const double dz = q[2] - p[2];
  v.x = N(dx);
  v.y = N(dy);
  v.z = N(dz);
  return v;
}

// out = a x b; out may alias a or b. (For fixed-width integers out is the wider product vector.)
template <class V, class W>
void CrossProduct(const V& a, const V& b, W& out) {
  using N = decltype(out.x);
  const N yz = a.y * b.z;
  const N zy = a.z * b.y;
  const N x = yz - zy;
  const N zx = a.z * b.x;
  const N xz = a.x * b.z;
  const N y = zx - xz;
  const N xy = a.x * b.y;
  const N yx = a.y * b.x;
  const N z = xy - yx;
  out.x = x;
  out.y = y;
  out.z = z;
}

// ((a.x b.x) + (a.y b.y)) + (a.z b.z)
template <class V, class W>
auto DotProduct(const V& a, const W& b) -> std::decay_t<decltype(a.x * b.x)> {
  using N = std::decay_t<decltype(a.x * b.x)>;
  const N xx = a.x * b.x;
  const N yy = a.y * b.y;
  const N zz = a.z * b.z;
  const N xy = xx + yy;
  return xy + zz;
}

// (a x b) . c: positive when a, b, c are right-handed.
template <class V>
auto MixedProduct(const V& a, const V& b, const V& c) {
  ZYLProductVector<V> t;
  CrossProduct(a, b, t);
  return DotProduct(t, c);
}

// a d - b c, the products b c and a d first. With (a, b, c, d) = (x1, y1, x2, y2) this is the cross
// product of the plane vectors (x1, y1) and (x2, y2): positive when the second lies counter-clockwise of
// the first within a half-turn.
template <class N>
N Determinant2x2(const N& a, const N& b, const N& c, const N& d) {
  const N bc = b * c;
  const N ad = a * d;
  return ad - bc;
}
