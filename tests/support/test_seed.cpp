// One source of randomness for the tests: the base seed, named streams, and the seed printed with every
// failure so that a red run can be replayed.
#include "support/test_seed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint64_t kDefaultSeed = 20261222u;

// Prints the seed after every failed assertion of a test program that drew random numbers.
class SeedOnFailure : public ::testing::EmptyTestEventListener {
 public:
  explicit SeedOnFailure(uint64_t seed) : seed_(seed) {}
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (result.failed()) {
      std::printf("random seed: %llu (ZYLR3D_TEST_SEED=%llu replays this run)\n",
                  static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(seed_));
    }
  }

 private:
  uint64_t seed_;
};

// SplitMix64's finaliser: a bijection that spreads every input bit over the output.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15u;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
  return x ^ (x >> 31);
}

}  // namespace

uint64_t TestSeed() {
  static const uint64_t seed = [] {
    const char* given = std::getenv("ZYLR3D_TEST_SEED");
    const uint64_t s = given != nullptr ? std::strtoull(given, nullptr, 0) : kDefaultSeed;
    std::printf("random seed: %llu (set ZYLR3D_TEST_SEED to change)\n", static_cast<unsigned long long>(s));
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedOnFailure(s));
    return s;
  }();
  return seed;
}

uint64_t TestSeed(const char* stream) {
  uint64_t h = 0xcbf29ce484222325u;  // FNV-1a over the name
  for (const char* c = stream; *c != '\0'; ++c) {
    h = (h ^ static_cast<unsigned char>(*c)) * 0x100000001b3u;
  }
  return Mix(TestSeed() ^ Mix(h));
}
