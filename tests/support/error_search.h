// Adversarial search for the inputs that push an a-priori error bound hardest: hill climbing over a
// fixed number of doubles, keeping the input whose observed error ratio (|computed - exact| divided by
// the quantity the bound scales, as the caller measures it) is largest. The climb takes its starts, its
// ratio and, if it wants, its mutations from the caller (the raw-sign bound searches climb over a stage's
// entries with mutations of their own, support/bound_search.cpp); the mutations here favour what makes
// roundings large and lined up: mantissas just above a power of two, values a few ulps apart, exact
// zeros and repeated coordinates (zero differences), sign flips.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

template <size_t N>
struct ErrorSearchResult {
  std::array<double, N> input{};
  double ratio = -1.0;  // negative: no input of the search was accepted by the stage
};

// A double 1 + k 2^-52 (k small) or 2 - k 2^-52, times 2^exponent, either sign: the mantissas whose
// roundings are largest relative to the value.
inline double EdgeOfBinade(std::mt19937_64& rng, int exponent) {
  const double k = static_cast<double>(rng() % 16);
  const double m = (rng() & 1) != 0 ? 1.0 + std::ldexp(k, -52) : 2.0 - std::ldexp(k + 1.0, -52);
  const double x = std::ldexp(m, exponent);
  return (rng() & 2) != 0 ? -x : x;
}

// One random change of one coordinate (sometimes two).
template <size_t N>
void MutateForErrorSearch(std::mt19937_64& rng, std::array<double, N>& x) {
  const size_t i = rng() % N;
  switch (rng() % 8) {
    case 0:
    case 1: {  // a few ulps either way
      const int steps = 1 + static_cast<int>(rng() % 3);
      const double toward = (rng() & 1) != 0 ? HUGE_VAL : -HUGE_VAL;
      for (int s = 0; s < steps; ++s) {
        x[i] = std::nextafter(x[i], toward);
      }
      break;
    }
    case 2: {  // one of the low mantissa bits
      uint64_t bits;
      static_assert(sizeof bits == sizeof(double), "64-bit doubles");
      std::memcpy(&bits, &x[i], sizeof bits);
      bits ^= uint64_t{1} << (rng() % 24);
      double y;
      std::memcpy(&y, &bits, sizeof y);
      if (std::isfinite(y)) {
        x[i] = y;
      }
      break;
    }
    case 3:  // the edge of the value's binade
      x[i] = x[i] == 0.0 ? EdgeOfBinade(rng, 0) : EdgeOfBinade(rng, std::ilogb(x[i]));
      break;
    case 4:  // a copy of another coordinate: an exact zero difference
      x[i] = x[rng() % N];
      break;
    case 5:
      x[i] = 0.0;
      break;
    case 6:
      x[i] = -x[i];
      break;
    default: {  // two coordinates nudged apart
      const size_t j = (i + 1 + rng() % (N - 1)) % N;
      x[i] = std::nextafter(x[i], HUGE_VAL);
      x[j] = std::nextafter(x[j], -HUGE_VAL);
      break;
    }
  }
}

// `restarts` climbs of `steps` mutations each from `start(rng)`; a mutation `mutate(rng, input)` is kept
// when `ratio` does not decrease. `ratio(input)` is negative for inputs the stage rejects.
template <size_t N, class Start, class Ratio, class Mutate>
ErrorSearchResult<N> ClimbErrorRatio(std::mt19937_64& rng, int restarts, int steps, Start start, Ratio ratio,
                                     Mutate mutate) {
  ErrorSearchResult<N> best;
  for (int r = 0; r < restarts; ++r) {
    std::array<double, N> current = start(rng);
    double currentRatio = ratio(current);
    for (int s = 0; s < steps; ++s) {
      std::array<double, N> candidate = current;
      mutate(rng, candidate);
      const double candidateRatio = ratio(candidate);
      if (candidateRatio >= currentRatio) {
        current = candidate;
        currentRatio = candidateRatio;
      }
    }
    if (currentRatio > best.ratio) {
      best.input = current;
      best.ratio = currentRatio;
    }
  }
  return best;
}

// The same climb with the mutations above.
template <size_t N, class Start, class Ratio>
ErrorSearchResult<N> ClimbErrorRatio(std::mt19937_64& rng, int restarts, int steps, Start start, Ratio ratio) {
  return ClimbErrorRatio<N>(rng, restarts, steps, start, ratio,
                            [](std::mt19937_64& g, std::array<double, N>& x) { MutateForErrorSearch(g, x); });
}
