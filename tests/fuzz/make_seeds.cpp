// Writes the seed corpora of the fuzz harnesses: `zylr3d_fuzz_seeds <folder>` fills <folder>/raw and
// <folder>/lv (tests/fuzz/corpus in the repository). The cases are drawn from the families of the
// differential tests (random at several magnitudes, rounded onto planes, exactly coplanar integers,
// unrepresentable differences, subnormal, near overflow), hostile constants, and structured encodings
// (exact combinations, nudges), so that every decoder path starts covered. Random draws take the tests'
// seed (ZYLR3D_TEST_SEED).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/raw_harness.h"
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
      bytes.insert(bytes.end(), {static_cast<uint8_t>(op), env, static_cast<uint8_t>(i % 4 == 3 ? 0x80 | (rng() % 32) : 0),
                                 static_cast<uint8_t>(1 + rng() % 4), static_cast<uint8_t>(2 + rng() % 3)});
    }
    if (!write(bytes)) {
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
  if (!MakeFolder(root) || !MakeFolder(root + "/raw")) {
    std::fprintf(stderr, "cannot create %s\n", root.c_str());
    return 1;
  }
  const int raw = WriteRawSeeds(root + "/raw");
  if (raw < 0) {
    std::fprintf(stderr, "cannot write the raw seeds\n");
    return 1;
  }
  std::printf("%d raw seeds\n", raw);
  return 0;
}
