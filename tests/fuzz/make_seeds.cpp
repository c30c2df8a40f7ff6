// Writes the seed corpora of the fuzz harnesses: `zylr3d_fuzz_seeds <folder>` fills <folder>/raw and
// <folder>/lv (tests/fuzz/corpus in the repository). The cases are drawn from the families of the
// differential tests (random at several magnitudes, rounded onto planes, exactly coplanar integers,
// unrepresentable differences, subnormal, near overflow), hostile constants, and structured encodings
// (exact combinations, nudges), so that every decoder path starts covered. Random draws take the tests'
// seed (ZYLR3D_TEST_SEED).
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/lv_harness.h"
#include "fuzz/raw_harness.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "support/raw_reference.h"
#include "support/test_seed.h"

namespace {

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

const int kRawOps[7] = {21, 25, 26, 27, 28, 29, 30};

// Calls of several operations in rotating environments.
std::vector<RawCall> RawCalls(std::mt19937_64& rng, int count) {
  std::vector<RawCall> calls;
  for (int i = 0; i < count; ++i) {
    RawCall call;
    call.op = kRawOps[rng() % 7];
    const CallerEnv& env = AllCallerEnvs()[rng() % AllCallerEnvs().size()];
    call.env = env;
    call.traps = rng() % 4 == 0 ? static_cast<uint32_t>(rng() % 32) : 0;
    call.contrib = static_cast<int32_t>(rng() % 5) - (rng() % 8 == 0 ? 1 : 0);
    call.degree = 1 + static_cast<int32_t>(rng() % 3) + (rng() % 8 == 0 ? 2 : 0);
    calls.push_back(call);
  }
  return calls;
}

int WriteRawSeeds(const std::string& folder) {
  std::mt19937_64 rng(TestSeed("fuzz seeds raw"));
  rawref::Generator generator(TestSeed("fuzz seeds raw families"));
  int written = 0;
  auto write = [&](const std::vector<uint8_t>& bytes) {
    char name[32];
    std::snprintf(name, sizeof name, "/seed-%03d", written++);
    return WriteFile(folder + name, bytes);
  };
  // Two cases of each family, planar and not.
  for (rawref::Family f : rawref::kAllFamilies) {
    for (int planar = 0; planar < 2; ++planar) {
      const rawref::PointCase drawn = generator.Draw(f, planar != 0);
      RawCase c;
      std::memcpy(c.p, drawn.p, sizeof c.p);
      c.calls = RawCalls(rng, 4);
      if (!write(EncodeRawCase(c))) {
        return -1;
      }
    }
  }
  // Hostile constants in one coordinate of a general-position configuration.
  const double base[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 1, 1}};
  const size_t hostile = sizeof rawref::kHostileValues / sizeof rawref::kHostileValues[0];
  for (int i = 0; i < 10; ++i) {
    RawCase c;
    std::memcpy(c.p, base, sizeof c.p);
    c.p[rng() % 6][rng() % 3] = rawref::kHostileValues[rng() % hostile];
    c.calls = RawCalls(rng, 3);
    if (!write(EncodeRawCase(c))) {
      return -1;
    }
  }
  // Structured encodings: grid points at spread axis scales, exact combinations on a plane, nudges and
  // palette points, with calls of every operation.
  for (int i = 0; i < 12; ++i) {
    std::vector<uint8_t> bytes;
    const int8_t scales[3][3] = {{0, 0, 0}, {-120, -120, -120}, {100, -60, 0}};
    for (int8_t s : scales[i % 3]) {
      bytes.push_back(static_cast<uint8_t>(s));
    }
    EncodeGridPoint(bytes, static_cast<int16_t>(rng() % 2001 - 1000), static_cast<int16_t>(rng() % 2001 - 1000),
                    static_cast<int16_t>(rng() % 2001 - 1000));
    EncodeGridPoint(bytes, static_cast<int16_t>(rng() % 2001 - 1000), static_cast<int16_t>(rng() % 2001 - 1000),
                    static_cast<int16_t>(rng() % 2001 - 1000));
    EncodeGridPoint(bytes, static_cast<int16_t>(rng() % 2001 - 1000), static_cast<int16_t>(rng() % 2001 - 1000),
                    static_cast<int16_t>(rng() % 2001 - 1000));
    EncodeCombination(bytes, 0, 1, 2, static_cast<int8_t>(rng() % 33 - 16), static_cast<int8_t>(rng() % 33 - 16));
    if (i % 2 == 0) {
      EncodeNudge(bytes, 3, static_cast<int8_t>(rng() % 5 - 2), static_cast<int8_t>(rng() % 5 - 2),
                  static_cast<int8_t>(rng() % 5 - 2));
    } else {
      EncodeCombination(bytes, 1, 2, 3, static_cast<int8_t>(rng() % 17 - 8), 0);
    }
    EncodePalettePoint(bytes, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
    for (int op = 0; op < 7; ++op) {
      const uint8_t env = static_cast<uint8_t>(rng() % 16);
      bytes.insert(bytes.end(),
                   {static_cast<uint8_t>(op), env, static_cast<uint8_t>(i % 4 == 3 ? 0x80 | (rng() % 32) : 0),
                    static_cast<uint8_t>(1 + rng() % 4), static_cast<uint8_t>(2 + rng() % 3)});
    }
    if (!write(bytes)) {
      return -1;
    }
  }
  return written;
}

// A scene where every vertex truly lies on its elements: grid corners (multiples of 64, so that the
// combinations with weights k/8 stay on the grid), vertices on the triangle's edges and inside it as
// exact combinations, an edge crossing a triangle edge, an edge piercing the triangle, two planes
// through an inner point, a vertex on an inner segment, and records of every type over them. Some
// scenes nudge an inner vertex by an ulp or use a failing allocator.
std::vector<uint8_t> ConsistentScene(std::mt19937_64& rng, int variant) {
  const int8_t scales[4][3] = {{0, 0, 0}, {-120, -120, -120}, {100, 100, 100}, {60, -60, 0}};
  const uint8_t working[3] = {0, 0, 0};
  const uint8_t failing[3] = {3, 0, 3};
  const bool fails = variant % 5 == 4;
  LVInputWriter w(false, fails ? failing : working, scales[variant % 4], static_cast<uint8_t>(rng() % 6));
  auto grid = [&]() { return static_cast<int16_t>(64 * (static_cast<int>(rng() % 201) - 100)); };
  auto weight = [&]() { return static_cast<int8_t>(1 + rng() % 7); };
  std::vector<uint8_t>& b = w.Points(23);
  // 0, 1, 2: the triangle; 3, 4: on its edge (1, 2); 5, 6, 7: inside; 8: 2 * 3 - 0 (an edge from corner
  // 0 through 3 crosses the triangle's edge there); 9: off the plane; 10: 2 * 5 - 9 (the edge 9-10
  // pierces the triangle at 5); 11, 12, 13, 14: off the plane (two planes through 6); 15: on the segment
  // 5-7 (or point 7 nudged).
  for (int i = 0; i < 3; ++i) {
    EncodeGridPoint(b, grid(), grid(), grid());
  }
  EncodeCombination(b, 1, 2, 2, weight(), 0);
  EncodeCombination(b, 1, 2, 2, weight(), 0);
  for (int i = 0; i < 3; ++i) {
    const int8_t a = weight();
    const int8_t c = static_cast<int8_t>(1 + rng() % static_cast<unsigned>(8 - a));
    EncodeCombination(b, 0, 1, 2, a, c == 8 - a ? static_cast<int8_t>(c - 1) : c);
  }
  EncodeCombination(b, 0, 3, 3, 16, 0);
  EncodeGridPoint(b, grid(), grid(), grid());
  EncodeCombination(b, 9, 5, 5, 16, 0);
  for (int i = 0; i < 4; ++i) {
    EncodeGridPoint(b, grid(), grid(), grid());
  }
  if (variant % 3 == 2) {
    EncodeNudge(b, 7, static_cast<int8_t>(rng() % 3 - 1), static_cast<int8_t>(rng() % 3 - 1), 0);
  } else {
    EncodeCombination(b, 5, 7, 7, weight(), 0);
  }
  // 16, 17, 18: more points of the line through 5 and 7 (beyond the segment too).
  for (int i = 0; i < 3; ++i) {
    EncodeCombination(b, 5, 7, 7, static_cast<int8_t>(rng() % 12 - 2), 0);
  }
  // 19, 20 on the edge (2, 0); 21, 22 on the edge (0, 1).
  EncodeCombination(b, 2, 0, 0, weight(), 0);
  EncodeCombination(b, 2, 0, 0, weight(), 0);
  EncodeCombination(b, 0, 1, 1, weight(), 0);
  EncodeCombination(b, 0, 1, 1, weight(), 0);
  // Edges: 0 = (1, 2), 1 = (0, 8) crossing it, 2 = (9, 10) piercing, 3 = (5, 7) inner segment,
  // 4 = (2, 1) the triangle edge the other way, 5, 6 = (2, 0), (0, 2), 7, 8 = (0, 1), (1, 0).
  w.Edges({{1, 2}, {0, 8}, {9, 10}, {5, 7}, {2, 1}, {2, 0}, {0, 2}, {0, 1}, {1, 0}});
  // Triangles: 0 the triangle, 1 and 2 through point 6, 3 a face of the built edge.
  w.Triangles({{0, 1, 2}, {6, 11, 12}, {6, 13, 14}, {3, 5, 9}});
  w.Records(16 + 3 + 4);
  w.Record(0, OnIV0, 0, 0, 0);
  w.Record(0, OnIV1, 1, 1, 0);
  w.Record(0, OnIV2, 2, 2, 0);
  w.Record(2, OnIE0, 0, 3, 0, true, 1, 1);          // EV on edge (1, 2) at point 3, VE twin
  w.Record(2, OnIE0, 0, 4, 0, true, 1, 1);          // at point 4
  w.Record(2, OnIE0Opposite, 4, 3, 0, true, 1, 1);  // point 3 measured from the other end
  w.Record(4, InIT, 0, 5, 0, true, 1, 3);           // FV inside, VF twin
  w.Record(4, InIT, 0, 6, 0, true, 1, 3);
  w.Record(4, InIT, 0, 7, 0, true, 1, 3);
  w.Record(5, OnIE0, 0, 1, 0, true, 1, 10);                // EE: edge (1, 2) crossed by (0, 8), EE twin
  w.Record(7, InIT, 0, 2, 0, true, 1, 10);                 // FE: pierced at point 5, EF twin
  w.Record(8, InIT, 0, 1, 2);                              // TTT at point 6
  w.Record(9, InIT, 0, 3, 0, true, 0, 0, 1, 15);           // CoplanarIE: on segment (5, 7) at point 15
  w.Record(4, InIT, 0, 15, 0, true, 1, 3);                 // FV at point 15
  w.Record(0, OnIV0, 0, 0, 0);                             // a corner again: the same vertex
  w.Record(6, PositionUndefined, 2, 0, 0, true, 1, InIT);  // EF: the piercing edge, FE twin
  for (uint8_t p = 16; p < 19; ++p) {
    w.Record(4, InIT, 0, p, 0, true, 1, 3);  // FV on the line through 5 and 7
  }
  w.Record(2, OnIE1, 5, 19, 0, true, 1, 1);  // EV on the triangle's edges 1 and 2, both ways
  w.Record(2, OnIE1Opposite, 6, 20, 0, true, 1, 1);
  w.Record(2, OnIE2, 7, 21, 0, true, 1, 1);
  w.Record(2, OnIE2Opposite, 8, 22, 0, true, 1, 1);
  // Record indices (each twin follows its record): corners 0, 1, 2 and 24; EV 3, 5 on edge (1, 2) and 7
  // from its other end; FV 9, 11, 13 inside, 22 at point 15, 27, 29, 31 on the line through 5 and 7; EE
  // 15, 16; FE 17, EF 18; TTT 19; CoplanarIE 20 (nested EV 21) at point 15; EF 25, FE 26; EV 33, 35
  // on the triangle's edge 1, 37, 39 on its edge 2.
  const uint8_t onEdge[] = {3, 5, 7, 15};
  const uint8_t onLine[] = {9, 13, 20, 22, 27, 29, 31};
  const uint8_t again[][2] = {{0, 24}, {17, 26}, {18, 25}};
  const uint8_t inTriangle[] = {0, 1, 2, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 22, 33, 35, 37, 39};
  const uint8_t any = 41;
  // Every ordered pair of sides (and the inside) once: the above test's table and the classes of the
  // lexicographic order, from distinct records of each group.
  const std::vector<std::vector<uint8_t>> groups = {
      {1, 2, 3, 5, 7, 15}, {0, 2, 33, 35}, {0, 1, 37, 39}, {9, 11, 13, 17, 19, 20, 22}};
  for (const std::vector<uint8_t>& ga : groups) {
    for (const std::vector<uint8_t>& gb : groups) {
      const size_t i = rng() % ga.size();
      const size_t j = rng() % gb.size();
      w.Step(16, static_cast<uint8_t>(rng() % 16), 0, ga[i], ga[(i + 1) % ga.size()], gb[j], gb[(j + 1) % gb.size()]);
      w.Step(14, static_cast<uint8_t>(rng() % 16), 0, ga[i], gb[j], 0, 0);
    }
  }
  const int ops[] = {8, 9, 9, 10, 11, 12, 13, 13, 14, 15, 16, 16, 16, 17, 18, 19, 20, 22, 23, 24, 124};
  const int steps = 12 + static_cast<int>(rng() % 12);
  for (int i = 0; i < steps; ++i) {
    const int op = ops[rng() % (sizeof ops / sizeof ops[0])];
    const uint8_t env = static_cast<uint8_t>(rng() % 16);
    const uint8_t traps = rng() % 6 == 0 ? static_cast<uint8_t>(0x80 | (rng() % 32)) : 0;
    uint8_t a[4];
    for (uint8_t& x : a) {
      x = static_cast<uint8_t>(rng() % any);
    }
    if (op == 8) {
      a[0] = onEdge[rng() % 4];
      a[1] = onEdge[rng() % 4];
    } else if (op == 9) {
      for (uint8_t& x : a) {
        x = onLine[rng() % 7];
      }
    } else if (op == 10) {
      const uint8_t* pair = again[rng() % 3];
      a[0] = pair[0];
      a[1] = pair[1];
    } else if (op == 16 && rng() % 2 == 0) {
      // Local edges along a side of the triangle or inside it.
      const std::vector<std::vector<uint8_t>> sides = {
          {1, 2, 3, 5, 7, 15}, {0, 2, 33, 35}, {0, 1, 37, 39}, {9, 11, 13, 17, 19, 20, 22}};
      for (int e = 0; e < 2; ++e) {
        const std::vector<uint8_t>& side = sides[rng() % sides.size()];
        a[2 * e] = side[rng() % side.size()];
        a[2 * e + 1] = side[rng() % side.size()];
      }
    } else if (op == 12 || op == 13 || op == 14 || op == 16) {
      for (uint8_t& x : a) {
        x = inTriangle[rng() % sizeof inTriangle];
      }
    }
    w.Step(op, env, traps, a[0], a[1], a[2], a[3], static_cast<uint8_t>(rng() % 25), static_cast<uint8_t>(rng() % 4),
           static_cast<uint8_t>(rng() % 4));
  }
  return w.bytes();
}

// Vertices that choose no axis over random, nearly degenerate geometry: one edge piercing triangles
// at grazing angles and near their sides (EF and FE records, whose order along the edge tests the
// filter's enclosures), and triple points of nearly parallel planes (TTT).
std::vector<uint8_t> PiercingScene(std::mt19937_64& rng, int variant) {
  const int8_t scales[3] = {0, 0, 0};
  const uint8_t working[3] = {0, 0, 0};
  LVInputWriter w(false, working, scales);
  const double magnitude = std::ldexp(1.0, static_cast<int>(rng() % 3) * 300 - 300);
  auto uniform = [&]() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng) * magnitude; };
  std::vector<uint8_t>& b = w.Points(20);
  // 0, 1: the edge; 2..19: six triangles, each nearly containing the edge's direction (grazing) or
  // placed so that the edge passes near a side.
  const Point3 e0 = {uniform(), uniform(), uniform()};
  const Point3 e1 = {uniform(), uniform(), uniform()};
  EncodeRawPoint(b, e0);
  EncodeRawPoint(b, e1);
  double alongs[6];
  for (int t = 0; t < 6; ++t) {
    // The last three pierce next to the first three: orders decided within a few ulps.
    const double along = t < 3 ? std::uniform_real_distribution<double>(0.05, 0.95)(rng)
                               : alongs[t - 3] + std::ldexp(uniform() / magnitude, -static_cast<int>(30 + rng() % 23));
    alongs[t] = along;
    Point3 x;
    for (int k = 0; k < 3; ++k) {
      x[k] = e0[k] + along * (e1[k] - e0[k]);
    }
    const double tilt = std::ldexp(1.0, -static_cast<int>(rng() % 50));
    for (int v = 0; v < 3; ++v) {
      Point3 p;
      for (int k = 0; k < 3; ++k) {
        const double d = e1[k] - e0[k];
        p[k] = x[k] + (variant % 2 == 0 ? d * uniform() / magnitude : uniform() * tilt) + uniform() * tilt * 0.01;
      }
      EncodeRawPoint(b, p);
    }
  }
  w.Edges({{0, 1}, {1, 0}});
  w.Triangles({{2, 3, 4}, {5, 6, 7}, {8, 9, 10}, {11, 12, 13}, {14, 15, 16}, {17, 18, 19}, {2, 5, 8}, {3, 6, 9}});
  w.Records(9);
  for (uint8_t t = 0; t < 6; ++t) {
    w.Record(6, PositionUndefined, t % 2 == 0 ? 0 : 1, t, 0, true, 1, InIT);  // EF with its FE twin
  }
  w.Record(8, InIT, 0, 1, 2);  // TTT of three nearly parallel planes
  w.Record(8, InIT, 6, 7, 0);
  w.Record(8, InIT, 3, 4, 5);
  const int ops[] = {8, 8, 8, 9, 10, 11, 15, 22, 22, 24, 124, 23};
  for (int i = 0; i < 40; ++i) {
    const int op = ops[rng() % (sizeof ops / sizeof ops[0])];
    uint8_t a[4];
    for (uint8_t& x : a) {
      x = static_cast<uint8_t>(rng() % 15);
    }
    if (op == 8) {
      a[0] = static_cast<uint8_t>(2 * (rng() % 6));
      a[1] = static_cast<uint8_t>(2 * (rng() % 6));
    } else if (op == 9) {
      for (uint8_t& x : a) {
        x = static_cast<uint8_t>(2 * (rng() % 6) + 1);
      }
    }
    w.Step(op, static_cast<uint8_t>(rng() % 16), rng() % 8 == 0 ? static_cast<uint8_t>(0x80 | (rng() % 32)) : 0, a[0],
           a[1], a[2], a[3]);
  }
  return w.bytes();
}

// The configuration of a fault of issue 13 (fault 1, mended): an edge meeting a triangle's plane only at
// the edge's first end, with subnormal products in the terms of the piercing point; the EF vertex and
// the EV vertex of that end both have t = 1. Fuzzing starts around it.
std::vector<uint8_t> SubnormalProductsScene() {
  const int8_t scales[3] = {0, 0, 0};
  const uint8_t working[3] = {0, 0, 0};
  LVInputWriter w(false, working, scales);
  std::vector<uint8_t>& b = w.Points(4);
  EncodeRawPoint(b, {0, 0, 0});
  EncodeRawPoint(b, {0x1p+649, 0, -0x1p-440});
  EncodeRawPoint(b, {0, 0x1p-1068, 0});
  EncodeRawPoint(b, {0x1p+648, 0x1p-1048, 0});
  w.Edges({{0, 1}});
  w.Triangles({{2, 0, 3}});
  w.Records(2);
  w.Record(6, PositionUndefined, 0, 0, 0, true, 1, InIT);  // EF, FE twin
  w.Record(2, PositionUndefined, 0, 0, 0, true, 1, 0);     // EV at the edge's first end, VE twin
  for (int env = 0; env < 16; env += 5) {
    w.Step(8, static_cast<uint8_t>(env), 0, 0, 2, 0, 0);
    w.Step(8, static_cast<uint8_t>(env), 0, 2, 0, 0, 0);
    w.Step(23, static_cast<uint8_t>(env), 0, 0, 0, 0, 0);
  }
  return w.bytes();
}

// Hostile records and geometry: palette and raw points, types and positions out of range, twins and
// nested records of every shape, allocators that fail, records changed between calls.
std::vector<uint8_t> HostileScene(std::mt19937_64& rng, int variant) {
  const int8_t scales[3] = {static_cast<int8_t>(rng()), static_cast<int8_t>(rng()), 0};
  const uint8_t allocators[3] = {static_cast<uint8_t>(rng() % 4), static_cast<uint8_t>(rng() % 4),
                                 static_cast<uint8_t>(rng() % 4)};
  LVInputWriter w(variant % 2 == 1, allocators, scales, static_cast<uint8_t>(rng() % 8));
  std::vector<uint8_t>& b = w.Points(10);
  for (int i = 0; i < 10; ++i) {
    switch (rng() % 4) {
      case 0:
        EncodePalettePoint(b, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
        break;
      case 1:
        EncodeRawPoint(b, {std::ldexp(static_cast<double>(rng() % 1000), static_cast<int>(rng() % 2000) - 1000),
                           -std::ldexp(1.0, static_cast<int>(rng() % 2090) - 1074), 0.0});
        break;
      case 2:
        EncodeGridPoint(b, static_cast<int16_t>(rng()), static_cast<int16_t>(rng()), static_cast<int16_t>(rng()));
        break;
      default:
        if (i > 2) {
          EncodeCombination(b, static_cast<uint8_t>(rng() % i), static_cast<uint8_t>(rng() % i),
                            static_cast<uint8_t>(rng() % i), static_cast<int8_t>(rng() % 17 - 8),
                            static_cast<int8_t>(rng() % 17 - 8));
        } else {
          EncodeGridPoint(b, 1, 2, 3);
        }
        break;
    }
  }
  w.Edges({{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {1, 1}});
  w.Triangles({{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 9, 9}, {0, 2, 4}});
  w.Records(14);
  for (int i = 0; i < 14; ++i) {
    const uint8_t type = rng() % 5 == 0 ? static_cast<uint8_t>(240 + rng() % 16) : static_cast<uint8_t>(rng() % 10);
    const uint8_t position = rng() % 5 == 0 ? static_cast<uint8_t>(240 + rng() % 16) : static_cast<uint8_t>(rng() % 11);
    w.Record(type, position, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
             rng() % 6 != 0, static_cast<uint8_t>(rng() % 8), static_cast<uint8_t>(rng()),
             static_cast<uint8_t>(rng() % 6), static_cast<uint8_t>(rng()));
  }
  const int ops[] = {0, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 124};
  for (int i = 0; i < 30; ++i) {
    w.Step(ops[rng() % (sizeof ops / sizeof ops[0])], static_cast<uint8_t>(rng() % 16),
           rng() % 5 == 0 ? static_cast<uint8_t>(0x80 | (rng() % 32)) : 0, static_cast<uint8_t>(rng()),
           static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
           static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
  }
  return w.bytes();
}

int WriteLVSeeds(const std::string& folder) {
  std::mt19937_64 rng(TestSeed("fuzz seeds lv"));
  int written = 0;
  auto write = [&](const std::vector<uint8_t>& bytes) {
    char name[32];
    std::snprintf(name, sizeof name, "/seed-%03d", written++);
    return WriteFile(folder + name, bytes);
  };
  for (int i = 0; i < 20; ++i) {
    if (!write(ConsistentScene(rng, i))) {
      return -1;
    }
  }
  for (int i = 0; i < 10; ++i) {
    if (!write(PiercingScene(rng, i))) {
      return -1;
    }
  }
  if (!write(SubnormalProductsScene())) {
    return -1;
  }
  for (int i = 0; i < 9; ++i) {
    if (!write(HostileScene(rng, i))) {
      return -1;
    }
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  if (!MakeFolder(root) || !MakeFolder(root + "/raw") || !MakeFolder(root + "/lv")) {
    std::fprintf(stderr, "cannot create %s\n", root.c_str());
    return 1;
  }
  const int raw = WriteRawSeeds(root + "/raw");
  if (raw < 0) {
    std::fprintf(stderr, "cannot write the raw seeds\n");
    return 1;
  }
  const int lv = WriteLVSeeds(root + "/lv");
  if (lv < 0) {
    std::fprintf(stderr, "cannot write the local-vertex seeds\n");
    return 1;
  }
  std::printf("%d raw seeds, %d local-vertex seeds\n", raw, lv);
  return 0;
}
