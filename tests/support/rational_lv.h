// Local vertices with known exact local coordinates, for the ordering tests. Each coordinate is a
// quotient n / d of two integers held exactly in doubles; the record's block holds the barycentric value
// (t, s) that its position maps to (u, v): as intervals enclosing n / d for the filter, as exact numbers
// in its own exact pair for the exact object, and as mpq_class for the test's own computation. Blocks are
// owned by the set, not by an allocator.
#pragma once

#include <gmpxx.h>

#include <cmath>
#include <deque>
#include <random>

#include "platform/exact_number.h"
#include "platform/interval.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "vertex/barycentric_block.h"

// n / d, d > 0.
struct TestRational {
  double n;
  double d;

  mpq_class Q() const { return mpq_class(n) / mpq_class(d); }
  ZYLCldInterval Interval() const { return ZYLCldInterval(n) / ZYLCldInterval(d); }
  ZYLCldFloatFieldExtension Exact() const { return ZYLCldFloatFieldExtension(n) / ZYLCldFloatFieldExtension(d); }
  TestRational OneMinus() const { return {d - n, d}; }
};

struct TestLV {
  ZYLR3DLocalVertexDataForPredicates lv;
  ZYLR3DBarycentricBlock block;
  ZYLCldExactQuotient pair[2];
  mpq_class u;
  mpq_class v;
};

class TestLVSet {
 public:
  // An LV at `position` with local coordinates (u, v), which the caller makes consistent with the
  // position (u = 0 on edge 0, v = 0 on edge 1, u + v = 1 on edge 2). Corners get no block.
  ZYLR3DLocalVertexDataForPredicates* Make(int32_t position, TestRational u, TestRational v) {
    TestLV& r = records_.emplace_back();
    r.lv.Position = position;
    r.lv.CallerData = &r;
    r.u = u.Q();
    r.v = v.Q();
    TestRational t = u;
    TestRational s = v;
    switch (position) {
      case OnIV0:
      case OnIV1:
      case OnIV2:
        return &r.lv;
      case OnIE0:
        t = v;
        break;
      case OnIE0Opposite:
        t = v.OneMinus();
        break;
      case OnIE1:
        t = u.OneMinus();
        break;
      case OnIE1Opposite:
        t = u;
        break;
      case OnIE2:
        t = u;
        break;
      case OnIE2Opposite:
        t = u.OneMinus();
        break;
      default:  // InIT, and positions without coordinates: t = u, s = v
        break;
    }
    r.block.FirstInterval = t.Interval();
    r.block.SecondInterval = s.Interval();
    r.pair[0] = t.Exact();
    r.pair[1] = s.Exact();
    r.block.RationalPair = r.pair;
    r.lv.BarycentricData = &r.block;
    return &r.lv;
  }
  ZYLR3DLocalVertexDataForPredicates* Make(int32_t position, double u, double v) {
    return Make(position, TestRational{u, 1.0}, TestRational{v, 1.0});
  }
  // The triangle corners.
  ZYLR3DLocalVertexDataForPredicates* Corner(int32_t position) {
    const double u = position == OnIV0 ? 1.0 : 0.0;
    const double v = position == OnIV1 ? 1.0 : 0.0;
    return Make(position, u, v);
  }
  // The record behind an LV made here (its CallerData).
  static const TestLV& Of(const ZYLR3DLocalVertexDataForPredicates* lv) {
    return *static_cast<const TestLV*>(lv->CallerData);
  }

 private:
  std::deque<TestLV> records_;
};

// Random LVs of a triangle, every position class. Modes: 0 a coarse grid (many exact equalities and
// collinearities), 1 fine random quotients, 2 the coarse grid nudged by a few parts in 2^40 (near the
// degenerate cases of mode 0).
class TestLVGenerator {
 public:
  TestLVGenerator(uint64_t seed, int mode) : rng_(seed), mode_(mode) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  ZYLR3DLocalVertexDataForPredicates* Any(TestLVSet& set) {
    static const int32_t kPositions[] = {OnIV0,         OnIV1,         OnIV2,         OnIE0, OnIE1, OnIE2,
                                         OnIE0Opposite, OnIE1Opposite, OnIE2Opposite, InIT,  InIT,  InIT};
    return At(set, kPositions[Int(0, 11)]);
  }

  ZYLR3DLocalVertexDataForPredicates* At(TestLVSet& set, int32_t position) {
    if (position == OnIV0 || position == OnIV1 || position == OnIV2) {
      return set.Corner(position);
    }
    for (;;) {
      const double d = Denominator();
      const TestRational a = Numerator(d);
      const TestRational b = Numerator(d);
      const TestRational zero{0.0, 1.0};
      switch (position) {
        case OnIE0:
        case OnIE0Opposite:
          return set.Make(position, zero, a);
        case OnIE1:
        case OnIE1Opposite:
          return set.Make(position, a, zero);
        case OnIE2:
        case OnIE2Opposite:
          return set.Make(position, a, a.OneMinus());
        default:
          if (a.n + b.n < d) {
            return set.Make(position, a, b);
          }
      }
    }
  }

 private:
  double Denominator() {
    static const double kCoarse[] = {4.0, 6.0, 12.0};
    switch (mode_) {
      case 0:
        return kCoarse[Int(0, 2)];
      case 1:
        return static_cast<double>(Int(1 << 20, 1 << 24));
      default:
        return std::ldexp(kCoarse[Int(0, 2)], 40);
    }
  }
  // n / d strictly between 0 and 1.
  TestRational Numerator(double d) {
    if (mode_ == 2) {
      const double grid = d / std::ldexp(1.0, 40);
      const double n = std::ldexp(static_cast<double>(Int(1, static_cast<int>(grid) - 1)), 40) + Int(-3, 3);
      return {n, d};
    }
    return {static_cast<double>(Int(1, static_cast<int>(d) - 1)), d};
  }

  std::mt19937_64 rng_;
  int mode_;
};

// The test's own cyclic order of directions (half-open quadrants, then the cross product), on mpq_class:
// -1, 0, +1, or 7 / 8 for a zero first / second direction.
inline int RefQuadrant(const mpq_class& x, const mpq_class& y) {
  const int sx = sgn(x);
  const int sy = sgn(y);
  if (sx > 0 && sy >= 0) {
    return 0;
  }
  if (sx <= 0 && sy > 0) {
    return 1;
  }
  if (sx < 0 && sy <= 0) {
    return 2;
  }
  if (sx >= 0 && sy < 0) {
    return 3;
  }
  return -1;
}

inline int RefCyclicOrder(const mpq_class& x1, const mpq_class& y1, const mpq_class& x2, const mpq_class& y2) {
  const int q1 = RefQuadrant(x1, y1);
  const int q2 = RefQuadrant(x2, y2);
  if (q1 < 0) {
    return 7;
  }
  if (q2 < 0) {
    return 8;
  }
  if (q1 != q2) {
    return q1 < q2 ? -1 : 1;
  }
  const mpq_class cross = x1 * y2 - y1 * x2;
  return -sgn(cross);
}
