// The local-vertex harness: bytes decode into a geometry table (points of any bit pattern, hostile
// constants, grid points, exact combinations rounded to nearest, nudged copies; edges and triangles
// over them), local vertex records of every type and position (out-of-range ones too), with
// well-formed, one-way, self, wrong-type or missing twins and nested records (null, self, cyclic, deep
// chains), allocators that work, are missing, return null from the start or fail after n blocks, and a
// sequence of operations 8 to 24 in caller environments (rounding mode, FTZ/DAZ, unmasked traps), with
// records changed between calls when the input allows it. Each call runs on a filter with its exact
// object, a filter without exact object and an exact object alone, each on its own copy of the records
// (see lv_harness.cpp for the checks).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_report.h"

void RunLVInput(const uint8_t* data, size_t size, FuzzReport& report);

// Writes inputs of the harness (for the seed generator).
class LVInputWriter {
 public:
  // Allocator kinds of the filter, the filter without exact object and the exact object: 0 working,
  // 1 none, 2 null from the start, 3 failing after `failAfter` blocks.
  LVInputWriter(bool mutations, const uint8_t allocators[3], const int8_t scales[3], uint8_t failAfter = 0);
  // Points (DecodePoint's encodings, see fuzz_input.h) go straight into bytes().
  std::vector<uint8_t>& Points(int count);
  void Edges(const std::vector<std::pair<int, int>>& edges);
  void Triangles(const std::vector<std::array<int, 3>>& triangles);
  // Records: keys are indices of elements of the kind the type's role asks for (points, edges,
  // triangles). Twin modes: 0 none, 1 new mirror twin (linked both ways, keys swapped, at
  // `twinPosition`), 2 an existing record both ways, 3 an existing record one way, 4 itself, 5 a new
  // mirror twin one way, 6 a new twin of a wrong type, 7 a new mirror twin without callback. Nested
  // modes: 0 none, 1 a new EV vertex on the edge of key 1 towards point `nestedParam`, 2 existing record
  // `nestedParam`, 3 itself, 4 a cycle through a new record, 5 a chain of `nestedParam` % 12 records.
  void Records(int count);
  void Record(uint8_t type, uint8_t position, uint8_t key0, uint8_t key1, uint8_t key2, bool callback = true,
              uint8_t twinMode = 0, uint8_t twinParam = 0, uint8_t nestedMode = 0, uint8_t nestedParam = 0);
  // One call: `op` 8..24, 124 (operation 24 without the exact object's help), or 0 (a change of a
  // record); `env` rounding | ftz << 2 | daz << 3 | default NaN (aarch64) << 4; `traps` 0x80 | trap
  // bits (support/fp_state.h); args record indices (240 and above: null); x0..x2 the operation's extra
  // bytes (faces, factors, direction; see the decoder).
  void Step(int op, uint8_t env, uint8_t traps, uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t x0 = 0,
            uint8_t x1 = 0, uint8_t x2 = 0);
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};
