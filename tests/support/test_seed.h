// The seed of every randomised test. ZYLR3D_TEST_SEED (decimal, or hexadecimal with 0x) replays a run;
// without it the seed is fixed, so every run draws the same numbers. A test takes its own stream with
// TestSeed("Suite.Name"): the base seed mixed with the name, so that adding a test never changes the
// numbers another test draws. The base seed is printed at the first draw and again with every failure of
// a test program that drew one.
#pragma once

#include <cstdint>

// The base seed.
uint64_t TestSeed();
// The seed of the stream named `stream` (any text, usually the test's name).
uint64_t TestSeed(const char* stream);
