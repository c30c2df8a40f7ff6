// The raw-coordinate harness: bytes decode into six points (any bit patterns, hostile constants, grid
// points, exact combinations rounded to nearest, ulp nudges) and a few calls of operations 21 and 25 to
// 30, each in a caller environment (rounding mode, FTZ/DAZ, unmasked traps). Every call runs on a filter
// with its exact object, a filter without exact object and an exact object alone, and is checked against
// plain GMP and between the objects (see raw_harness.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_report.h"
#include "support/caller_env.h"

struct RawCall {
  int op = 21;
  CallerEnv env{0, false, false};
  uint32_t traps = 0;  // the caller's unmasked traps (support/fp_state.h)
  int32_t contrib = 0;
  int32_t degree = 1;
};

struct RawCase {
  double p[6][3] = {};
  std::vector<RawCall> calls;
};

RawCase DecodeRawCase(const uint8_t* data, size_t size);

// The bytes that decode to `c` exactly (points as raw bits).
std::vector<uint8_t> EncodeRawCase(const RawCase& c);

void CheckRawCase(const RawCase& c, FuzzReport& report);

inline void RunRawInput(const uint8_t* data, size_t size, FuzzReport& report) {
  CheckRawCase(DecodeRawCase(data, size), report);
}

std::string DescribeRawCall(const RawCase& c, const RawCall& call);
