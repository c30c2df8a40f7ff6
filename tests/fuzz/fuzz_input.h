// Decoding of fuzz inputs: a byte reader that answers zeros once the input is used up (so every input
// decodes to something), and decoders of doubles and points that reach any bit pattern as well as the
// structured values that break predicates: hostile constants, grid points (exact integers times a power
// of two per axis), exact affine combinations of earlier points rounded to nearest, points a few ulps
// away from earlier ones, and scaled copies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Remaining() const { return size_ - at_; }
  bool Empty() const { return at_ >= size_; }

  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int8_t SignedByte() { return static_cast<int8_t>(Byte()); }
  uint16_t U16();
  uint32_t U32();
  uint64_t U64();
  // A double from eight bytes, any bit pattern.
  double Bits();
  // An index below n (n > 0).
  size_t Index(size_t n) { return Byte() % n; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

using Point3 = std::array<double, 3>;

// The exponent of the grid along each axis: grid coordinates are integers times 2^exponent[axis].
struct AxisScales {
  int exponent[3] = {0, 0, 0};
};

// One byte per axis: 0 keeps the unit grid; others spread over the whole range (subnormal to near
// overflow).
AxisScales DecodeAxisScales(FuzzInput& in);

// The hostile constants of the decoders.
const std::vector<double>& FuzzPalette();

// One coordinate from a palette entry, a grid integer, raw bits or a copy of an earlier coordinate.
double DecodeCoordinate(FuzzInput& in, const std::vector<Point3>& earlier, const AxisScales& scales, int axis);

// One point; `earlier` are the points decoded before it (combinations, nudges and copies refer to them).
Point3 DecodePoint(FuzzInput& in, const std::vector<Point3>& earlier, const AxisScales& scales);

// The byte stream that DecodePoint reads back as `p` exactly: raw bits for each coordinate.
void EncodeRawPoint(std::vector<uint8_t>& out, const Point3& p);
// A grid point: integers times the axis scales.
void EncodeGridPoint(std::vector<uint8_t>& out, int16_t x, int16_t y, int16_t z);
// The exact combination p_i + (a/8)(p_j - p_i) + (b/8)(p_k - p_i), rounded to nearest.
void EncodeCombination(std::vector<uint8_t>& out, uint8_t i, uint8_t j, uint8_t k, int8_t a, int8_t b);
// Earlier point i moved by the given numbers of ulps per coordinate.
void EncodeNudge(std::vector<uint8_t>& out, uint8_t i, int8_t dx, int8_t dy, int8_t dz);
// Palette entries per coordinate.
void EncodePalettePoint(std::vector<uint8_t>& out, uint8_t x, uint8_t y, uint8_t z);

void EncodeU16(std::vector<uint8_t>& out, uint16_t v);
void EncodeBits(std::vector<uint8_t>& out, double v);
