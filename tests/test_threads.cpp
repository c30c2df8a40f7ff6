// Threads: eight threads at once, each with its own filter (and so its own exact object), allocator and
// records, each in its own caller environment, on raw-coordinate and local-vertex operations over
// random, near-degenerate and exactly degenerate input (so the exact objects work too), while another
// thread keeps replacing the diagnostics sink. Every thread answers exactly as the same work done alone,
// every diagnostic line reaches one sink whole, and each thread's environment comes back unchanged.
// Built with ZYLR3D_TSAN=ON, ThreadSanitizer watches the same run.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "public/ZYLR3DDiagnostics.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/caller_env.h"
#include "support/exact_reference.h"
#include "support/hex_text.h"
#include "support/lv_fixture.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 8;

// The diagnostic lines this work writes, by text: a point triangle (the exact object's null-area
// message) and an unknown SOS contribution (the filter's message).
const char* const kPointTriangleLine =
    " ZYLR3DPredicates2FromRationalCoordinates::IsANullAreaTriangle : nul lmax length !!!";
const char* const kUnknownContribLine =
    "ZYLR3DPredicates2FromIntervalCoordinates::ComputeCoeffForSOSInMS : unknown contrib !!!";

struct Outcome {
  std::vector<std::string> answers;
  std::vector<std::string> environmentChangedBy;
  uint32_t exactCalls = 0;
  int diagnosticLines = 0;
};

// A point in the triangle (0,0,0), (1,0,0), (0,1,0): random, on the line y = x / 2 exactly (dyadic,
// so orientations of three of them are exactly zero), a few ulps off that line, or sharing the u of
// the previous point.
std::array<double, 2> DrawInTriangle(std::mt19937_64& rng, int kind, double previousX) {
  std::uniform_real_distribution<double> unit(0.05, 0.45);
  const double x = unit(rng);
  switch (kind % 4) {
    case 0:
      return {x, unit(rng)};
    case 1: {
      const double onLine = std::ldexp(std::floor(std::ldexp(x, 10)), -10);
      return {onLine, onLine / 2};
    }
    case 2: {
      const double onLine = std::ldexp(std::floor(std::ldexp(x, 10)), -10);
      double y = onLine / 2;
      for (int k = static_cast<int>(rng() % 3) + 1; k > 0; --k) {
        y = std::nextafter(y, 1.0);
      }
      return {onLine, y};
    }
    default:
      return {previousX, unit(rng)};
  }
}

// Raw points: random of mixed magnitude, rounded onto a plane, or exactly coplanar small integers.
std::array<double, 18> DrawRaw(std::mt19937_64& rng, int kind) {
  std::array<double, 18> p;
  switch (kind % 3) {
    case 0:
      for (double& x : p) {
        x = RandomMixedDouble(rng);
      }
      break;
    case 1: {
      std::uniform_real_distribution<double> unit(-1.0, 1.0);
      for (int i = 0; i < 6; ++i) {
        const double x = unit(rng);
        const double y = unit(rng);
        p[3 * i] = x;
        p[3 * i + 1] = y;
        p[3 * i + 2] = 0.3 * x - 0.7 * y + 0.1;  // rounded onto the plane
      }
      break;
    }
    default:
      for (int i = 0; i < 6; ++i) {
        const double x = static_cast<double>(rng() % 9);
        const double y = static_cast<double>(rng() % 9);
        p[3 * i] = x;
        p[3 * i + 1] = y;
        p[3 * i + 2] = 2 * x - y + 3;  // exactly coplanar
      }
      break;
  }
  return p;
}

// The whole work of one thread, in the caller environment `env`, with inputs drawn from stream `index`;
// the operations run `rounds` times over the same records (blocks cached after the first).
Outcome RunWork(int index, const CallerEnv& env, int rounds) {
  Outcome out;
  std::mt19937_64 rng(TestSeed(("Threads.OneFilterPerThreadWhileTheSinkChanges/" + std::to_string(index)).c_str()));
  LVWorld world(false);  // the sink belongs to the test
  ZYLIR3DPredicates2* filter = world.filter;

  // Triangle 100 of the first mesh; points 1000... in it (FV records), edges of the second mesh
  // piercing it (FE records), vertices on its edge 301 (EV records).
  world.AddPoint(1, 0, 0, 0);
  world.AddPoint(2, 1, 0, 0);
  world.AddPoint(3, 0, 1, 0);
  world.AddTriangle(100, 1, 2, 3);
  world.AddEdge(301, 1, 2);
  std::vector<LV*> inTriangle;
  std::vector<LV*> onEdge;
  std::vector<LV*> firsts;
  double previousX = 0.25;
  double edgeX = 0.25;
  for (int i = 0; i < 24; ++i) {
    const std::array<double, 2> q = DrawInTriangle(rng, i, previousX);
    previousX = q[0];
    const uint64_t id = 1000 + static_cast<uint64_t>(i);
    if (i % 3 == 2) {
      // An edge through (q, 0), slanted; its other mesh's vertices are 2000 + 2i and 2001 + 2i.
      const uint64_t a = 2000 + 2 * static_cast<uint64_t>(i);
      world.AddPoint(a, q[0] - 0.01, q[1] + 0.02, -1);
      world.AddPoint(a + 1, q[0] + 0.01, q[1] - 0.02, 1);
      world.AddEdge(id, a, a + 1);
      const LVPair ef = world.MakeEF(id, 100);
      firsts.push_back(ef.first);
      inTriangle.push_back(ef.second);
    } else {
      world.AddPoint(id, q[0], q[1], 0);
      const LVPair vf = world.MakeVF(id, 100);
      firsts.push_back(vf.first);
      inTriangle.push_back(vf.second);
    }
    if (i % 4 == 0) {
      // A vertex of the other mesh on edge 301; every second one at the place of the one before.
      if (i % 8 == 0) {
        edgeX = q[0];
      }
      const uint64_t v = 3000 + static_cast<uint64_t>(i);
      world.AddPoint(v, edgeX, 0, 0);
      onEdge.push_back(world.MakeVE(v, 301).second);
    }
  }
  LV* corner = world.Make(VV, 1, 1, 0, 0, OnIV0);
  std::vector<std::array<double, 18>> raw;
  for (int i = 0; i < 48; ++i) {
    raw.push_back(DrawRaw(rng, i));
  }
  const double pointTriangle[9] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};

  CallerEnvGuard guard(env);
  const uint32_t control = CurrentControlBits();
  auto record = [&](const char* name, const std::string& value) {
    out.answers.push_back(std::string(name) + " " + value);
    if (CurrentControlBits() != control || CurrentRounding() != env.Rounding) {
      out.environmentChangedBy.push_back(name);
    }
  };
  auto I = [](long long v) { return std::to_string(v); };
  for (int round = 0; round < rounds; ++round) {
    for (LV* lv : firsts) {
      record("ComputeBarycentricCoordinates", I(filter->ComputeBarycentricCoordinates(lv, nullptr)));
    }
    const size_t n = inTriangle.size();
    for (size_t i = 0; i < n; ++i) {
      LV* a = inTriangle[i];
      LV* b = inTriangle[(i + 1) % n];
      LV* c = inTriangle[(i + 2) % n];
      LV* d = inTriangle[(i + 5) % n];
      record("GiveLexicographicOrderInTriangle", I(filter->GiveLexicographicOrderInTriangle(a, b)));
      record("SignOfOrientationOfLVs", I(filter->SignOfOrientationOfLVs(a, b, a, c)));
      record("SignOfOrientationOfLVs(corner)", I(filter->SignOfOrientationOfLVs(corner, b, c, d)));
      record("CompareLEAroundLVonIT", I(filter->CompareLEAroundLVonIT(a, b, c)));
      record("CompareLVAlongLEonIT", I(filter->CompareLVAlongLEonIT(corner, d, b, c)));
      double local[2] = {0, 0};
      filter->GetApproximateLocalCoordinates(a, local, i % 2 == 0);
      record("GetApproximateLocalCoordinates", Hex(local[0]) + " " + Hex(local[1]));
      double point[3] = {0, 0, 0};
      filter->RoundToInitialCoordinatesType(a, point);
      record("RoundToInitialCoordinatesType", Hex(point[0]) + " " + Hex(point[1]) + " " + Hex(point[2]));
    }
    for (size_t i = 0; i < onEdge.size(); ++i) {
      LV* a = onEdge[i];
      LV* b = onEdge[(i + 1) % onEdge.size()];
      record("CompareLVOnEdge", I(filter->CompareLVOnEdge(a, b)));
      record("IsLVEqualOnSameSupport", I(filter->IsLVEqualOnSameSupport(a, b)));
    }
    for (const auto& r : raw) {
      const double* p = r.data();
      record("SignOfOrientation3D", I(filter->SignOfOrientation3D(p, p + 3, p + 6, p + 9)));
      record("SignOfMixedProductOfSegments3D",
             I(filter->SignOfMixedProductOfSegments3D(p, p + 3, p + 6, p + 9, p + 12, p + 15)));
      record("SignOfCrossProductOfSegments2D", I(filter->SignOfCrossProductOfSegments2D(p, p + 3, p + 6, p + 9)));
      record("SignOfDeterminant2x2", I(filter->SignOfDeterminant2x2(p[0], p[1], p[3], p[4])));
      record("SignOfOrientation2D", I(filter->SignOfOrientation2D(p, p + 3, p + 6)));
      record("ComputeCoeffForSOSInMS", I(filter->ComputeCoeffForSOSInMS(p, p + 3, p + 6, p + 9, p + 12, p + 15, 1, 1)));
      int32_t longest = -7;
      const bool nullArea = filter->IsANullAreaTriangle(p, &longest);
      record("IsANullAreaTriangle", I(nullArea) + "/" + I(longest));
    }
    // One diagnostic line of each kind per round.
    int32_t longest = -7;
    const bool nullArea = filter->IsANullAreaTriangle(pointTriangle, &longest);
    record("IsANullAreaTriangle(point)", I(nullArea) + "/" + I(longest));
    const double* p = raw[static_cast<size_t>(round) % raw.size()].data();
    record("ComputeCoeffForSOSInMS(unknown)",
           I(filter->ComputeCoeffForSOSInMS(p, p + 3, p + 6, p + 9, p + 12, p + 15, 9, 1)));
    out.diagnosticLines += 2;
  }
  record("GetIntervalCallCount", I(filter->GetIntervalCallCount()));
  record("GetRationalCallCount", I(filter->GetRationalCallCount()));
  record("GetErrorFlag", I(filter->GetErrorFlag()));
  out.exactCalls = world.filterExact->CallCount;
  return out;
}

// A sink that counts whole, known lines; any other text counts as torn.
struct CountingSink {
  std::atomic<int> known{0};
  std::atomic<int> torn{0};
  static void Write(const char* line, void* context) {
    auto* self = static_cast<CountingSink*>(context);
    if (std::strcmp(line, kPointTriangleLine) == 0 || std::strcmp(line, kUnknownContribLine) == 0) {
      self->known.fetch_add(1, std::memory_order_relaxed);
    } else {
      self->torn.fetch_add(1, std::memory_order_relaxed);
    }
  }
};

}  // namespace

TEST(Threads, OneFilterPerThreadWhileTheSinkChanges) {
  std::vector<CallerEnv> envs;
  for (int i = 0; i < kThreads; ++i) {
    envs.push_back(AllCallerEnvs()[static_cast<size_t>(i * 2 + i / 4) % AllCallerEnvs().size()]);
  }
  // Each thread's work done alone first, one after the other.
  CountingSink alone;
  ZYLR3DSetDiagnosticSink(&CountingSink::Write, &alone);
  std::vector<Outcome> reference;
  int expectedLines = 0;
  for (int i = 0; i < kThreads; ++i) {
    reference.push_back(RunWork(i, envs[static_cast<size_t>(i)], kRounds));
    expectedLines += reference.back().diagnosticLines;
    EXPECT_TRUE(reference.back().environmentChangedBy.empty()) << envs[static_cast<size_t>(i)].Name();
    // The near-degenerate cases reach the exact object.
    EXPECT_GT(reference.back().exactCalls, 0u) << "thread " << i;
  }
  std::printf("%d threads: %zu calls each (thread 0), %u of them answered by the exact object\n", kThreads,
              reference[0].answers.size(), reference[0].exactCalls);
  EXPECT_EQ(alone.known.load(), expectedLines);
  EXPECT_EQ(alone.torn.load(), 0);

  // The same work in eight threads at once, while the sink changes between two counting sinks.
  CountingSink sinks[2];
  ZYLR3DSetDiagnosticSink(&CountingSink::Write, &sinks[0]);
  std::atomic<int> running{kThreads};
  std::atomic<int> swaps{0};
  std::thread swapper([&] {
    int k = 0;
    while (running.load() > 0) {
      k ^= 1;
      ZYLR3DSetDiagnosticSink(&CountingSink::Write, &sinks[k]);
      swaps.fetch_add(1, std::memory_order_relaxed);
      std::this_thread::yield();
    }
  });
  std::vector<Outcome> concurrent(kThreads);
  std::vector<std::thread> workers;
  std::atomic<int> ready{0};
  for (int i = 0; i < kThreads; ++i) {
    workers.emplace_back([&, i] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
        std::this_thread::yield();
      }
      concurrent[static_cast<size_t>(i)] = RunWork(i, envs[static_cast<size_t>(i)], kRounds);
      running.fetch_sub(1);
    });
  }
  for (std::thread& t : workers) {
    t.join();
  }
  swapper.join();
  ZYLR3DSetDiagnosticSink(nullptr, nullptr);

  for (int i = 0; i < kThreads; ++i) {
    const Outcome& got = concurrent[static_cast<size_t>(i)];
    const Outcome& want = reference[static_cast<size_t>(i)];
    const std::string who = "thread " + std::to_string(i) + " in " + envs[static_cast<size_t>(i)].Name();
    EXPECT_TRUE(got.environmentChangedBy.empty())
        << who << ": " << (got.environmentChangedBy.empty() ? "" : got.environmentChangedBy.front());
    ASSERT_EQ(got.answers.size(), want.answers.size()) << who;
    for (size_t k = 0; k < got.answers.size(); ++k) {
      EXPECT_EQ(got.answers[k], want.answers[k]) << who << ", call " << k;
    }
    EXPECT_EQ(got.exactCalls, want.exactCalls) << who;
  }
  EXPECT_EQ(sinks[0].known.load() + sinks[1].known.load(), expectedLines);
  EXPECT_EQ(sinks[0].torn.load() + sinks[1].torn.load(), 0);
  EXPECT_GT(swaps.load(), 0);
}
