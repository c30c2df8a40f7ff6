// The float bounds of the box trees: FloatDown(x) is the largest float not above x and FloatUp(x) the
// smallest not below, in every rounding mode, from the subnormal floats to beyond the largest float.
// A bound one float too far inwards would drop pairs of triangles that touch; one too far out only
// costs time, so the test asks for the tightest bound exactly.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/box_tree.h"
#include "support/caller_env.h"
#include "support/test_seed.h"

namespace {

using zylr3d_tool::core::FloatDown;
using zylr3d_tool::core::FloatUp;

// The tightest float bounds, found with nextafter in round-to-nearest (the conversion there gives a
// float next to x, on either side).
float ReferenceDown(double x) {
  if (x > static_cast<double>(FLT_MAX))
    return FLT_MAX;
  if (x < -static_cast<double>(FLT_MAX))
    return -HUGE_VALF;
  const float f = static_cast<float>(x);
  return static_cast<double>(f) > x ? std::nextafter(f, -HUGE_VALF) : f;
}

float ReferenceUp(double x) {
  if (x > static_cast<double>(FLT_MAX))
    return HUGE_VALF;
  if (x < -static_cast<double>(FLT_MAX))
    return -FLT_MAX;
  const float f = static_cast<float>(x);
  return static_cast<double>(f) < x ? std::nextafter(f, HUGE_VALF) : f;
}

std::vector<double> Values() {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.1,
                                -0.1,
                                static_cast<double>(FLT_MAX),
                                -static_cast<double>(FLT_MAX),
                                std::nextafter(static_cast<double>(FLT_MAX), 0.0),
                                std::nextafter(static_cast<double>(FLT_MAX), HUGE_VAL),
                                -std::nextafter(static_cast<double>(FLT_MAX), HUGE_VAL),
                                1e300,
                                -1e300,
                                static_cast<double>(FLT_MIN),
                                static_cast<double>(FLT_TRUE_MIN),
                                -static_cast<double>(FLT_TRUE_MIN),
                                static_cast<double>(FLT_TRUE_MIN) / 3,
                                -static_cast<double>(FLT_TRUE_MIN) / 3,
                                1e-300,
                                -1e-300,
                                4.9e-324,
                                -4.9e-324};
  std::mt19937_64 random(TestSeed("BoxRounding.TightestFloatBoundsInEveryRoundingMode"));
  std::uniform_int_distribution<int> exponent(-160, 140);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  for (int i = 0; i < 20000; ++i) {
    const double m = mantissa(random);
    const double x = std::ldexp(i % 2 == 0 ? m : -m, exponent(random));
    values.push_back(x);
    values.push_back(static_cast<double>(static_cast<float>(x)));  // a float itself
  }
  return values;
}

TEST(BoxRounding, TightestFloatBoundsInEveryRoundingMode) {
  const std::vector<double> values = Values();
  std::vector<float> down, up;
  for (double x : values) {
    down.push_back(ReferenceDown(x));
    up.push_back(ReferenceUp(x));
  }
  for (const CallerEnv& env : RoundingOnlyCallerEnvs()) {
    size_t wrong = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      float d, u;
      {
        CallerEnvGuard guard(env);
        d = FloatDown(values[i]);
        u = FloatUp(values[i]);
      }
      // Equal as values (a zero bound may carry either sign).
      if (!(d == down[i]) || !(u == up[i]) || !(static_cast<double>(d) <= values[i]) ||
          !(static_cast<double>(u) >= values[i])) {
        if (++wrong <= 5) {
          ADD_FAILURE() << env.Name() << ": x = " << values[i] << " (" << std::hexfloat << values[i] << "): down " << d
                        << " (want " << down[i] << "), up " << u << " (want " << up[i] << ")" << std::defaultfloat;
        }
      }
    }
    EXPECT_EQ(wrong, 0u) << env.Name();
  }
}

}  // namespace
