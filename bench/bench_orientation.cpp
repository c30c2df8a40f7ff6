// Orientation signs of raw points (operations 25 and 30): naive doubles, the filter, the exact object
// alone and CGAL's Epick kernel, on pre-generated workloads: W1 random general position, W2 near
// degenerate (rounded onto a plane / a line), W3 exactly coplanar / collinear integers up to 2^20 (the
// products are not exact in doubles: every call needs an exact stage), W4 exactly coplanar / collinear
// small integers (every product exact in doubles: an interval stage that keeps exact values exact
// certifies the zero). Prints ns per call, then a table of ratios to naive and to CGAL at exit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "public/ZYLR3DPredicates2Imp2Inter.h"

#ifdef ZYLR3D_BENCH_WITH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

// One benchmark iteration evaluates all of these cases, which makes the cost of the loop itself
// negligible per call.
constexpr int kCases = 4096;

struct Workload3D {
  std::vector<double> p;  // kCases quadruples of points, 12 doubles each
};
struct Workload2D {
  std::vector<double> p;  // kCases triples of plane points, 6 doubles each
};

// The values index kWorkNames and the tables in Get3D and Get2D, and offset the generator seeds,
// so the order has to agree in all of them.
enum Work { kW1, kW2, kW3, kW4 };
const char* const kWorkNames[] = {"W1", "W2", "W3", "W4"};

// The seed depends only on the workload, so every variant of the operation is measured on the same
// points. A distribution draws nothing until it is called; the unused ones do not affect the
// sequence.
Workload3D Make3D(Work w) {
  std::mt19937_64 rng(0xbe9c4 + w);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> integer(-(1 << 20), 1 << 20);
  std::uniform_int_distribution<int> coefficient(-9, 9);
  std::uniform_int_distribution<int> smallInteger(-1000, 1000);
  std::uniform_int_distribution<int> small(-5, 5);
  Workload3D out;
  out.p.resize(12 * kCases);
  for (int i = 0; i < kCases; ++i) {
    double* q = &out.p[12 * i];
    if (w == kW1) {
      for (int k = 0; k < 12; ++k) {
        q[k] = unit(rng);
      }
    } else if (w == kW2) {
      double a[3];
      double b[3];
      double c[3];
      for (int k = 0; k < 3; ++k) {
        a[k] = unit(rng);
        b[k] = unit(rng);
        c[k] = unit(rng);
      }
      for (int j = 0; j < 4; ++j) {
        const double s = unit(rng);
        const double t = unit(rng);
        for (int k = 0; k < 3; ++k) {
          // Each of the four points gets its own s and t in the plane through a, b and c. Only the
          // rounding of this expression moves them off that plane, so the true determinant is tiny
          // or zero.
          q[3 * j + k] = a[k] + s * (b[k] - a[k]) + t * (c[k] - a[k]);
        }
      }
    } else if (w == kW3) {
      const double ca = coefficient(rng);
      const double cb = coefficient(rng);
      const double cc = integer(rng);
      for (int j = 0; j < 4; ++j) {
        const double x = integer(rng);
        const double y = integer(rng);
        q[3 * j] = x;
        q[3 * j + 1] = y;
        // |z| is at most (9 + 9 + 1) * 2^20, about 2e7, so z is an exact double and the four
        // points are truly coplanar. The determinant's triple products can reach 18 * 2^63, far
        // beyond the 53 bits of a double.
        q[3 * j + 2] = ca * x + cb * y + cc;
      }
    } else {
      const double ca = small(rng);
      const double cb = small(rng);
      const double cc = smallInteger(rng);
      for (int j = 0; j < 4; ++j) {
        const double x = smallInteger(rng);
        const double y = smallInteger(rng);
        q[3 * j] = x;
        q[3 * j + 1] = y;
        // |z| is at most 5000 + 5000 + 1000 = 11000. Coordinate differences stay within 2000 in x
        // and y and 20000 in z, so the whole determinant stays below 5e11, well under 2^53, and
        // naive doubles also find exactly zero.
        q[3 * j + 2] = ca * x + cb * y + cc;
      }
    }
  }
  return out;
}

// The plane counterpart of Make3D: three points on a common line take the place of four on a
// common plane.
Workload2D Make2D(Work w) {
  std::mt19937_64 rng(0x2d + w);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> integer(-(1 << 20), 1 << 20);
  std::uniform_int_distribution<int> coefficient(-9, 9);
  std::uniform_int_distribution<int> smallInteger(-1000, 1000);
  std::uniform_int_distribution<int> small(-5, 5);
  Workload2D out;
  out.p.resize(6 * kCases);
  for (int i = 0; i < kCases; ++i) {
    double* q = &out.p[6 * i];
    if (w == kW1) {
      for (int k = 0; k < 6; ++k) {
        q[k] = unit(rng);
      }
    } else if (w == kW2) {
      const double a[2] = {unit(rng), unit(rng)};
      const double b[2] = {unit(rng), unit(rng)};
      for (int j = 0; j < 3; ++j) {
        const double s = unit(rng);
        // One parameter s serves both coordinates, so the point is on the line through a and b
        // except for rounding.
        q[2 * j] = a[0] + s * (b[0] - a[0]);
        q[2 * j + 1] = a[1] + s * (b[1] - a[1]);
      }
    } else if (w == kW3) {
      const double ca = coefficient(rng);
      const double cb = integer(rng);
      for (int j = 0; j < 3; ++j) {
        const double x = integer(rng);
        q[2 * j] = x;
        // |y| is at most (9 + 1) * 2^20, held exactly, so the three points are exactly collinear.
        q[2 * j + 1] = ca * x + cb;
      }
    } else {
      const double ca = small(rng);
      const double cb = smallInteger(rng);
      for (int j = 0; j < 3; ++j) {
        const double x = smallInteger(rng);
        q[2 * j] = x;
        // |y| is at most 5 * 1000 + 1000 = 6000. The differences are at most 2000 in x and 10000
        // in y, so each product is at most 2e7 and exact.
        q[2 * j + 1] = ca * x + cb;
      }
    }
  }
  return out;
}

// All four workloads are built on the first call and live until exit, so the data pointers taken
// from them stay valid. Callers fetch them before RunBatches starts its clock, which keeps
// generation out of the timing.
const Workload3D& Get3D(Work w) {
  static const Workload3D works[4] = {Make3D(kW1), Make3D(kW2), Make3D(kW3), Make3D(kW4)};
  return works[w];
}
const Workload2D& Get2D(Work w) {
  static const Workload2D works[4] = {Make2D(kW1), Make2D(kW2), Make2D(kW3), Make2D(kW4)};
  return works[w];
}

// ns per call of each (operation, workload, variant), kept from the longest run, printed at exit.
struct Summary {
  struct Entry {
    double nsPerCall = 0;
    long calls = 0;
    // Between 0 and 1 when measured; -1 marks a variant without a fallback count.
    double fallbackShare = -1;
  };
  std::map<std::string, Entry> entries;
  // Cases of a workload on which CGAL's sign differs from our exact object's (checked once, untimed).
  std::map<std::string, int> cgalDisagreements;

  // The library may call a benchmark function several times with growing iteration counts; the run
  // with the most calls wins, and on a tie the later one. Example: 4096000 calls in 0.02048 s are
  // stored as 5 ns.
  void Record(const std::string& key, double seconds, long calls, double fallbackShare) {
    Entry& e = entries[key];
    if (calls >= e.calls) {
      e.nsPerCall = seconds * 1e9 / static_cast<double>(calls);
      e.calls = calls;
      e.fallbackShare = fallbackShare;
    }
  }

  // Looks up without inserting, so asking for a variant that was not run leaves no empty entry
  // behind.
  const Entry* Find(const std::string& key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
  }

  // Runs when the static object in TheSummary is destroyed at program exit, after the benchmarks.
  // With nothing recorded, for instance when benchmarks are only listed, it prints nothing.
  ~Summary() {
    if (entries.empty()) {
      return;
    }
    std::printf("\nns per call (ratios: to naive doubles, to CGAL Epick)\n");
    std::printf("%-8s %-3s %9s %9s %9s %9s %10s %10s %10s %9s\n", "op", "wl", "naive", "filter", "exact", "CGAL",
                "filt/naive", "filt/CGAL", "exact/CGAL", "fallback");
    for (const char* op : {"op25", "op30"}) {
      for (const char* work : kWorkNames) {
        // Has to spell keys exactly as Key() does; a mismatch would show up as a column of -1.
        const std::string base = std::string(op) + "/" + work + "/";
        const Entry* naive = Find(base + "naive");
        const Entry* filter = Find(base + "filter");
        const Entry* exact = Find(base + "exact");
        const Entry* cgal = Find(base + "cgal");
        // Leaves out rows that a benchmark filter excluded entirely; a row with at least one
        // variant is printed with -1 in its gaps.
        if (naive == nullptr && filter == nullptr && exact == nullptr && cgal == nullptr) {
          continue;
        }
        auto ns = [](const Entry* e) { return e == nullptr ? -1.0 : e->nsPerCall; };
        // Gives -1 when either side is missing or the divisor is not positive, so no division by
        // zero reaches the table.
        auto ratio = [](const Entry* a, const Entry* b) {
          return a == nullptr || b == nullptr || b->nsPerCall <= 0 ? -1.0 : a->nsPerCall / b->nsPerCall;
        };
        std::printf("%-8s %-3s %9.1f %9.1f %9.1f %9.1f %10.2f %10.2f %10.2f %8.1f%%\n", op, work, ns(naive), ns(filter),
                    ns(exact), ns(cgal), ratio(filter, naive), ratio(filter, cgal), ratio(exact, cgal),
                    filter == nullptr ? -1.0 : 100.0 * filter->fallbackShare);
      }
    }
#ifndef ZYLR3D_BENCH_WITH_CGAL
    std::printf("(built without CGAL: no CGAL column)\n");
#endif
    // A workload that was checked is listed even when its count is 0, which tells full agreement
    // apart from a check that did not run.
    for (const auto& d : cgalDisagreements) {
      std::printf("%s: CGAL's sign differs from our exact object's on %d of %d cases%s\n", d.first.c_str(), d.second,
                  kCases,
                  d.first.compare(0, 4, "op30") == 0 ? " (30 is the sign for the differences rounded to double)" : "");
    }
    std::printf("(-1: not run; fallback: share of filter calls that reached the exact object)\n");
  }
};

Summary& TheSummary() {
  static Summary summary;
  return summary;
}

using Clock = std::chrono::steady_clock;

// `body` must make kCases calls and return the sum of their signs. `counted` is given only when
// the object's own counters yield the fallback share; without it the share is recorded as -1.
template <class Body>
void RunBatches(benchmark::State& state, const std::string& key, Body body, ZYLIR3DPredicates2* counted = nullptr) {
  TheSummary();  // constructed before the first record, so destroyed (and printed) late
  // Counter values from before the loop are subtracted afterwards, so the share covers this run's
  // calls only.
  const uint32_t callsBefore = counted != nullptr ? counted->GetIntervalCallCount() : 0;
  const uint32_t fallbacksBefore = counted != nullptr ? counted->GetRationalCallCount() : 0;
  long total = 0;
  int sum = 0;
  // A separate wall clock around the whole loop, because the summary needs the elapsed seconds
  // inside this function.
  const auto start = Clock::now();
  for (auto _ : state) {
    sum += body();
    total += kCases;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Using the sum keeps the compiler from discarding the sign computations as dead code.
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(total);
  // Already divided into nanoseconds here, so the counter carries no rate flags.
  state.counters["ns_per_call"] = benchmark::Counter(seconds * 1e9 / static_cast<double>(total));
  double share = -1;
  if (counted != nullptr) {
    // Held as a double so that the division below keeps its fraction: 1024 fallbacks in 4096 calls
    // give 0.25, not 0.
    const double calls = counted->GetIntervalCallCount() - callsBefore;
    share = calls > 0 ? (counted->GetRationalCallCount() - fallbacksBefore) / calls : 0;
  }
  TheSummary().Record(key, seconds, total, share);
}

// Sign of (u x v) . w, with u, v and w the vectors from p to q, r and s. For p at the origin and
// q, r, s the unit points on x, y and z, m = 1 and the result is +1. Every step rounds, so near
// zero the sign can be wrong: this is the speed baseline, not a reference.
inline int NaiveOrient3D(const double* p, const double* q, const double* r, const double* s) {
  const double ux = q[0] - p[0];
  const double uy = q[1] - p[1];
  const double uz = q[2] - p[2];
  const double vx = r[0] - p[0];
  const double vy = r[1] - p[1];
  const double vz = r[2] - p[2];
  const double wx = s[0] - p[0];
  const double wy = s[1] - p[1];
  const double wz = s[2] - p[2];
  const double m = (uy * vz - uz * vy) * wx + (uz * vx - ux * vz) * wy + (ux * vy - uy * vx) * wz;
  // The difference of two comparisons gives 1, 0 or -1 without a branch.
  return (m > 0) - (m < 0);
}

// Positive when p, q, r turn counterclockwise: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1. It
// rounds like the 3D version.
inline int NaiveOrient2D(const double* p, const double* q, const double* r) {
  const double m = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  return (m > 0) - (m < 0);
}

std::string Key(const char* op, Work w, const char* variant) {
  return std::string(op) + "/" + kWorkNames[w] + "/" + variant;
}

void Op25Naive(benchmark::State& state) {
  const Work w = static_cast<Work>(state.range(0));
  const double* d = Get3D(w).p.data();
  RunBatches(state, Key("op25", w, "naive"), [d] {
    int sum = 0;
    for (int i = 0; i < kCases; ++i) {
      // A case is 12 consecutive doubles, so its four points start at offsets 0, 3, 6 and 9.
      const double* q = d + 12 * i;
      sum += NaiveOrient3D(q, q + 3, q + 6, q + 9);
    }
    return sum;
  });
}

void Op25Object(benchmark::State& state, bool exactOnly) {
  const Work w = static_cast<Work>(state.range(0));
  const double* d = Get3D(w).p.data();
  // Takes ownership of the object the factory returns. It is created before the timed loop and
  // lives until this function ends; the lambda holds only the raw pointer.
  std::unique_ptr<ZYLIR3DPredicates2> o(
      exactOnly ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates()
                : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  ZYLIR3DPredicates2* object = o.get();
  // The object is passed for counting only in the filter variant, so the exact one records a share
  // of -1.
  RunBatches(
      state, Key("op25", w, exactOnly ? "exact" : "filter"),
      [d, object] {
        int sum = 0;
        for (int i = 0; i < kCases; ++i) {
          const double* q = d + 12 * i;
          sum += object->SignOfOrientation3D(q, q + 3, q + 6, q + 9);
        }
        return sum;
      },
      exactOnly ? nullptr : object);
}
void Op25Filter(benchmark::State& state) { Op25Object(state, false); }
void Op25Exact(benchmark::State& state) { Op25Object(state, true); }

void Op30Naive(benchmark::State& state) {
  const Work w = static_cast<Work>(state.range(0));
  const double* d = Get2D(w).p.data();
  RunBatches(state, Key("op30", w, "naive"), [d] {
    int sum = 0;
    for (int i = 0; i < kCases; ++i) {
      const double* q = d + 6 * i;
      sum += NaiveOrient2D(q, q + 2, q + 4);
    }
    return sum;
  });
}

void Op30Object(benchmark::State& state, bool exactOnly) {
  const Work w = static_cast<Work>(state.range(0));
  const double* d = Get2D(w).p.data();
  std::unique_ptr<ZYLIR3DPredicates2> o(
      exactOnly ? ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates()
                : ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  ZYLIR3DPredicates2* object = o.get();
  // Operation 30 is counted as 29, which the filter does not count: its fallbacks are the exact
  // object's calls, read as a share of the calls made.
  const uint32_t fallbacksBefore = object->GetRationalCallCount();
  // Kept here as well because RunBatches does not hand its total back; the lambda updates it
  // through a reference.
  long calls = 0;
  // No counted object is passed, so RunBatches records a share of -1, which the code after it
  // replaces for the filter.
  RunBatches(state, Key("op30", w, exactOnly ? "exact" : "filter"), [d, object, &calls] {
    int sum = 0;
    for (int i = 0; i < kCases; ++i) {
      const double* q = d + 6 * i;
      sum += object->SignOfOrientation2D(q, q + 2, q + 4);
    }
    calls += kCases;
    return sum;
  });
  if (!exactOnly && calls > 0) {
    // Must follow RunBatches: the entry then exists, and a later Record could put -1 back over the
    // share.
    Summary::Entry& e = TheSummary().entries[Key("op30", w, "filter")];
    e.fallbackShare = static_cast<double>(object->GetRationalCallCount() - fallbacksBefore) / calls;
  }
}
void Op30Filter(benchmark::State& state) { Op30Object(state, false); }
void Op30Exact(benchmark::State& state) { Op30Object(state, true); }

#ifdef ZYLR3D_BENCH_WITH_CGAL
using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;

void Op25Cgal(benchmark::State& state) {
  const Work w = static_cast<Work>(state.range(0));
  const double* d = Get3D(w).p.data();
  std::vector<Epick::Point_3> points;
  // Points are converted to the kernel's type before timing, so only the predicate itself is
  // measured.
  points.reserve(4 * kCases);
  for (int i = 0; i < 4 * kCases; ++i) {
    points.emplace_back(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
  }
  const Epick::Orientation_3 orientation = Epick().orientation_3_object();
  const Epick::Point_3* pts = points.data();
  const std::string check = Key("op25", w, "check");
  // The stored count doubles as a flag: when the library calls this function again for the same
  // workload, the comparison is skipped. It runs before RunBatches and so stays out of the timing.
  if (TheSummary().cgalDisagreements.count(check) == 0) {
    std::unique_ptr<ZYLIR3DPredicates2> exact(
        ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
    int differ = 0;
    for (int i = 0; i < kCases; ++i) {
      const double* q = d + 12 * i;
      // CGAL's orientation converts to -1, 0 or 1, so it can be compared directly with the
      // object's sign; each mismatch adds 1.
      differ += static_cast<int>(orientation(pts[4 * i], pts[4 * i + 1], pts[4 * i + 2], pts[4 * i + 3])) !=
                exact->SignOfOrientation3D(q, q + 3, q + 6, q + 9);
    }
    TheSummary().cgalDisagreements[check] = differ;
  }
  RunBatches(state, Key("op25", w, "cgal"), [pts, &orientation] {
    int sum = 0;
    for (int i = 0; i < kCases; ++i) {
      const Epick::Point_3* q = pts + 4 * i;
      sum += static_cast<int>(orientation(q[0], q[1], q[2], q[3]));
    }
    return sum;
  });
}

void Op30Cgal(benchmark::State& state) {
  const Work w = static_cast<Work>(state.range(0));
  const double* d = Get2D(w).p.data();
  std::vector<Epick::Point_2> points;
  // Three plane points per case here, so case i occupies points 3i to 3i + 2.
  points.reserve(3 * kCases);
  for (int i = 0; i < 3 * kCases; ++i) {
    points.emplace_back(d[2 * i], d[2 * i + 1]);
  }
  const Epick::Orientation_2 orientation = Epick().orientation_2_object();
  const Epick::Point_2* pts = points.data();
  // Operation 30 gives the sign for the differences rounded to double, CGAL the true orientation: they
  // may differ on near-degenerate cases whose differences round.
  const std::string check = Key("op30", w, "check");
  if (TheSummary().cgalDisagreements.count(check) == 0) {
    std::unique_ptr<ZYLIR3DPredicates2> exact(
        ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates());
    int differ = 0;
    for (int i = 0; i < kCases; ++i) {
      const double* q = d + 6 * i;
      differ += static_cast<int>(orientation(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2])) !=
                exact->SignOfOrientation2D(q, q + 2, q + 4);
    }
    TheSummary().cgalDisagreements[check] = differ;
  }
  // Captures the functor by reference, which is fine because RunBatches finishes before this
  // function returns.
  RunBatches(state, Key("op30", w, "cgal"), [pts, &orientation] {
    int sum = 0;
    for (int i = 0; i < kCases; ++i) {
      const Epick::Point_2* q = pts + 3 * i;
      sum += static_cast<int>(orientation(q[0], q[1], q[2]));
    }
    return sum;
  });
}
#endif

void Workloads(benchmark::internal::Benchmark* b) {
  for (int w = kW1; w <= kW4; ++w) {
    b->Arg(w);
  }
  // An iteration is 4096 calls, so microseconds suit it: 5 ns per call shows as about 20.5 us.
  b->Unit(benchmark::kMicrosecond);
}

// Every variant goes through Workloads, so state.range(0) can be cast straight to Work.
BENCHMARK(Op25Naive)->Apply(Workloads);
BENCHMARK(Op25Filter)->Apply(Workloads);
BENCHMARK(Op25Exact)->Apply(Workloads);
#ifdef ZYLR3D_BENCH_WITH_CGAL
BENCHMARK(Op25Cgal)->Apply(Workloads);
#endif
BENCHMARK(Op30Naive)->Apply(Workloads);
BENCHMARK(Op30Filter)->Apply(Workloads);
BENCHMARK(Op30Exact)->Apply(Workloads);
#ifdef ZYLR3D_BENCH_WITH_CGAL
BENCHMARK(Op30Cgal)->Apply(Workloads);
#endif

}  // namespace
