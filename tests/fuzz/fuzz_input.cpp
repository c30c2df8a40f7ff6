/*
 * Turns fuzz bytes into doubles and 3D points, and writes byte streams that decode to chosen
 * points. DecodePoint reads a tag byte and then the bytes its kind needs; some kinds build on
 * points decoded earlier, and grid kinds use the axis exponents read beforehand by
 * DecodeAxisScales. The Encode functions mirror that layout byte for byte, so a change to a tag, a
 * field order or a width must be made on both sides.
 */
#include "fuzz/fuzz_input.h"

#include <gmpxx.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "support/exact_reference.h"
#include "support/raw_reference.h"

namespace {

// These values are part of the input format: renumbering them changes what stored inputs decode
// to. Tag 0 is also what used-up input yields, which gives the point (0, 0, 0).
enum PointTag : uint8_t {
  kRawPoint = 0,
  kPalettePoint = 1,
  kGridPoint = 2,
  kShiftedGridPoint = 3,
  kCombination = 4,
  kNudge = 5,
  kMixedPoint = 6,
  kScaledCopy = 7,
};
// Must equal the number of tags above, because DecodePoint reduces the tag byte modulo this value.
constexpr uint8_t kPointTags = 8;

// Moves x by `ulps` representable steps (at most 16 each way).
double Nudge(double x, int ulps) {
  const int steps = std::min(std::abs(ulps), 16);
  for (int i = 0; i < steps; ++i) {
    x = std::nextafter(x, ulps > 0 ? HUGE_VAL : -HUGE_VAL);
  }
  return x;
}

double Grid(int16_t integer, int exponent) { return std::ldexp(static_cast<double>(integer), exponent); }

}  // namespace

uint16_t FuzzInput::U16() {
  // The low byte is read in its own statement because the operands of | have no fixed evaluation
  // order. Bytes 0x34, 0x12 give 0x1234.
  const uint16_t lo = Byte();
  return static_cast<uint16_t>(lo | (Byte() << 8));
}

uint32_t FuzzInput::U32() {
  const uint32_t lo = U16();
  return lo | (static_cast<uint32_t>(U16()) << 16);
}

uint64_t FuzzInput::U64() {
  const uint64_t lo = U32();
  return lo | (static_cast<uint64_t>(U32()) << 32);
}

double FuzzInput::Bits() {
  const uint64_t bits = U64();
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

const std::vector<double>& FuzzPalette() {
  // Built once on first use. Entries are picked by a byte modulo the size, so adding or moving one
  // changes what existing inputs mean.
  static const std::vector<double> palette = [] {
    std::vector<double> p(std::begin(rawref::kHostileValues), std::end(rawref::kHostileValues));
    const double more[] = {0.5,
                           2.0,
                           -2.0,
                           0x1p-1073,
                           0x1.fffffffffffffp-1023,
                           DBL_MIN * 0.75,
                           1e-150,
                           -1e-150,
                           1e150,
                           -1e150,
                           0x1p+512,
                           0x1p-512,
                           1e-300,
                           0x1p+1000,
                           -0x1p+1000,
                           7.0,
                           1.0 + 0x1p-52,
                           1.0 - 0x1p-53,
                           0.1,
                           1e16,
                           -1e17,
                           0x1p+52,
                           0x1p+53,
                           0x1p-1060};
    p.insert(p.end(), std::begin(more), std::end(more));
    return p;
  }();
  return palette;
}

AxisScales DecodeAxisScales(FuzzInput& in) {
  AxisScales s;
  for (int& e : s.exponent) {
    const int8_t b = in.SignedByte();
    // Byte 10 gives exponent 90; 127 gives 1143, cut to 990. At 990 the largest grid magnitude is
    // 2^15 * 2^990 = 2^1005, still finite.
    e = std::clamp(static_cast<int>(b) * 9, -1074, 990);
  }
  return s;
}

double DecodeCoordinate(FuzzInput& in, const std::vector<Point3>& earlier, const AxisScales& scales, int axis) {
  const uint8_t tag = in.Byte();
  switch (tag % 4) {
    case 0:
      return in.Bits();
    case 1: {
      const std::vector<double>& palette = FuzzPalette();
      return palette[in.Index(palette.size())];
    }
    case 2:
      return Grid(static_cast<int16_t>(in.U16()), scales.exponent[axis]);
    default:
      if (earlier.empty()) {
        return Grid(static_cast<int16_t>(in.U16()), scales.exponent[axis]);
      }
      // The first byte picks the point and the second the axis, which may differ from the axis
      // being filled.
      return earlier[in.Index(earlier.size())][in.Index(3)];
  }
}

Point3 DecodePoint(FuzzInput& in, const std::vector<Point3>& earlier, const AxisScales& scales) {
  uint8_t tag = in.Byte() % kPointTags;
  // The first point has nothing to refer to, so these kinds fall back to a grid point and read six
  // coordinate bytes instead of their own layout.
  if (earlier.empty() && (tag == kCombination || tag == kNudge || tag == kScaledCopy)) {
    tag = kGridPoint;
  }
  Point3 p = {0, 0, 0};
  switch (tag) {
    case kRawPoint:
      for (double& x : p) {
        x = in.Bits();
      }
      return p;
    case kPalettePoint: {
      const std::vector<double>& palette = FuzzPalette();
      for (double& x : p) {
        x = palette[in.Index(palette.size())];
      }
      return p;
    }
    case kGridPoint:
      for (int k = 0; k < 3; ++k) {
        p[k] = Grid(static_cast<int16_t>(in.U16()), scales.exponent[k]);
      }
      return p;
    case kShiftedGridPoint: {
      const int shift = in.SignedByte() * 8;
      for (int k = 0; k < 3; ++k) {
        // The upper bound 1008 keeps the largest magnitude at 2^15 * 2^1008 = 2^1023, which is
        // still finite.
        p[k] = Grid(static_cast<int16_t>(in.U16()), std::clamp(scales.exponent[k] + shift, -1074, 1008));
      }
      return p;
    }
    case kCombination: {
      // Exact in rationals, rounded once to nearest: on a plane or line through earlier points when the
      // grid holds the result, a fraction of an ulp off it otherwise.
      const Point3& a = earlier[in.Index(earlier.size())];
      const Point3& b = earlier[in.Index(earlier.size())];
      const Point3& c = earlier[in.Index(earlier.size())];
      const mpq_class wb(in.SignedByte(), 8);
      const mpq_class wc(in.SignedByte(), 8);
      for (int k = 0; k < 3; ++k) {
        // Infinities and NaN have no rational value, so this axis copies a while the other axes
        // are still combined.
        if (!std::isfinite(a[k]) || !std::isfinite(b[k]) || !std::isfinite(c[k])) {
          p[k] = a[k];
          continue;
        }
        const mpq_class x = ExactOf(a[k]) + wb * (ExactOf(b[k]) - ExactOf(a[k])) + wc * (ExactOf(c[k]) - ExactOf(a[k]));
        p[k] = NearestDouble(x);
      }
      return p;
    }
    case kNudge: {
      p = earlier[in.Index(earlier.size())];
      for (double& x : p) {
        // The remainder lies in -16 to 16, within the cap of Nudge: 20 moves by 3 steps, 17 by
        // none.
        x = Nudge(x, in.SignedByte() % 17);
      }
      return p;
    }
    case kMixedPoint:
      for (int k = 0; k < 3; ++k) {
        p[k] = DecodeCoordinate(in, earlier, scales, k);
      }
      return p;
    default: {  // kScaledCopy: an exact power-of-two scaling (until it overflows or underflows), maybe negated
      p = earlier[in.Index(earlier.size())];
      const int8_t e = in.SignedByte();
      const bool negate = (e & 1) != 0;
      for (double& x : p) {
        // The low bit of e selects negation and the rest the power: e = 1 only negates, e = -3
        // negates and halves, since -3 / 2 truncates to -1.
        x = std::ldexp(negate ? -x : x, e / 2);
      }
      return p;
    }
  }
}

void EncodeU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void EncodeBits(std::vector<uint8_t>& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // Shifting writes the low byte first on any host, the order in which U64 reads it back.
  for (int i = 0; i < 8; ++i) {
    out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
}

void EncodeRawPoint(std::vector<uint8_t>& out, const Point3& p) {
  out.push_back(kRawPoint);
  for (double x : p) {
    EncodeBits(out, x);
  }
}

void EncodeGridPoint(std::vector<uint8_t>& out, int16_t x, int16_t y, int16_t z) {
  out.push_back(kGridPoint);
  // The cast keeps the bit pattern of a negative integer, and the decoder casts it back to
  // int16_t. The axis exponents are not stored here.
  EncodeU16(out, static_cast<uint16_t>(x));
  EncodeU16(out, static_cast<uint16_t>(y));
  EncodeU16(out, static_cast<uint16_t>(z));
}

void EncodeCombination(std::vector<uint8_t>& out, uint8_t i, uint8_t j, uint8_t k, int8_t a, int8_t b) {
  // The decoder takes i, j and k modulo the number of earlier points, so they name the intended
  // points only when below that number.
  out.insert(out.end(), {kCombination, i, j, k, static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
}

void EncodeNudge(std::vector<uint8_t>& out, uint8_t i, int8_t dx, int8_t dy, int8_t dz) {
  out.insert(out.end(), {kNudge, i, static_cast<uint8_t>(dx), static_cast<uint8_t>(dy), static_cast<uint8_t>(dz)});
}

void EncodePalettePoint(std::vector<uint8_t>& out, uint8_t x, uint8_t y, uint8_t z) {
  out.insert(out.end(), {kPalettePoint, x, y, z});
}
