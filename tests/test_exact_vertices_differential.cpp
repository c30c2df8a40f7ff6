// The exact object's vertices and orders along an edge against the reference (the same operations on
// GMP rationals, support/reference_exact_vertices.h): two worlds hold the same records over the same
// geometry, one driven by the exact object, one by the reference, and every step of a random program of
// operations 8, 9, 10, 11, 15, 20, 22, 23 and 24 must give the same in both: the result and the doubles
// written, the diagnostic lines, error flag and call counter, every allocator call (size, order, failure),
// the caller's floating-point environment and exception flags after the call, and afterwards every block
// and every stored value of every record. Geometry families: random, grazing, clustered (values a few
// ulps apart and exact ties), mixed exponents (1e-150 / 1e150), subnormal, huge (1e300), exactly
// degenerate, non-finite, and integers whose common scale is just below and above the width of the
// fixed-width path.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "frame/rational_predicates.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "support/caller_env.h"
#include "support/diagnostics_capture.h"
#include "support/exact_reference.h"
#include "support/lockstep_world.h"
#include "support/quotient_reference.h"
#include "support/reference_exact_vertices.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"

namespace {

using namespace lockstep;

enum class Family { kRandom, kGrazing, kClustered, kMixed, kSubnormal, kHuge, kDegenerate, kNonFinite, kSpan, kCount };

const char* FamilyName(Family f) {
  static const char* const kNames[] = {"random", "grazing",    "clustered",  "mixed", "subnormal",
                                       "huge",   "degenerate", "non-finite", "span"};
  return kNames[static_cast<int>(f)];
}

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  double Unit() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng_); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  uint64_t BitsOf() { return rng_(); }

  // A point of the family (the constructions below then make the configuration).
  std::vector<double> Point(Family f) {
    std::vector<double> p(3);
    for (double& x : p) {
      x = Coordinate(f);
    }
    return p;
  }

  double Coordinate(Family f) {
    switch (f) {
      case Family::kMixed: {
        static const double kScales[] = {1e-150, 1.0, 1e150};
        return Unit() * kScales[Int(0, 2)];
      }
      case Family::kSubnormal: {
        static const double kScales[] = {1e-310, 1e-300, 1e-320};
        return Unit() * kScales[Int(0, 2)];
      }
      case Family::kHuge:
        return Unit() * 1e300;
      case Family::kSpan: {
        // Integers of up to SpanBits() bits beside small odd ones (so the common scale is 1), often with
        // every significand bit set: the largest terms the width of the fixed-width path must hold.
        const int k = Int(0, 3) == 0 ? 1 : Int(spanBits_ - 2, spanBits_);
        const uint64_t significand = Int(0, 1) == 0 ? (uint64_t{1} << 53) - 1 : (BitsOf() >> 11) | (uint64_t{1} << 52);
        const double magnitude =
            k >= 53 ? std::ldexp(static_cast<double>(significand), k - 53) : static_cast<double>(2 * Int(0, 20) + 1);
        return (BitsOf() & 1) != 0 ? -magnitude : magnitude;
      }
      default:
        return Unit();
    }
  }

  // p + w (q - p) with w in (0, 1), nudged by a few ulps for grazing and clustered families.
  std::vector<double> Between(const std::vector<double>& p, const std::vector<double>& q, Family f) {
    const double w = std::uniform_real_distribution<double>(0.1, 0.9)(rng_);
    std::vector<double> r(3);
    for (int c = 0; c < 3; ++c) {
      r[c] = p[c] + w * (q[c] - p[c]);
      if (f == Family::kGrazing || f == Family::kClustered) {
        for (int n = Int(-3, 3); n != 0; n += n > 0 ? -1 : 1) {
          r[c] = std::nextafter(r[c], n > 0 ? HUGE_VAL : -HUGE_VAL);
        }
      }
    }
    return r;
  }

  // Replaces a few coordinates by NaN or infinities.
  void Spoil(std::vector<double>& values) {
    static const double kBad[] = {NAN, HUGE_VAL, -HUGE_VAL};
    const int count = Int(1, 3);
    for (int i = 0; i < count; ++i) {
      values[static_cast<size_t>(Int(0, static_cast<int>(values.size()) - 1))] = kBad[Int(0, 2)];
    }
  }

  // The largest bit length of the integers of the span family, drawn per case around the width of the
  // fixed-width path.
  void DrawSpanBits() { spanBits_ = Int(58, 65); }

 private:
  std::mt19937_64 rng_;
  int spanBits_ = 61;
};

// A case: records of every kind, their twins and nested records, over geometry of one family.
class CaseBuilder {
 public:
  CaseBuilder(Generator& g, Family f) : g_(g), f_(f) {}

  std::vector<RecordPlan> plans;
  std::vector<int> edgeRecords;      // first values on an edge (EV, EE, EF)
  std::vector<int> interiorRecords;  // two values inside a triangle (FV, FE, TTT, CoplanarIE)
  std::vector<int> cornerRecords;    // at a triangle corner

  int Add(RecordPlan s) {
    plans.push_back(s);
    return static_cast<int>(plans.size()) - 1;
  }
  void Twins(int a, int b) {
    plans[a].twin = b;
    plans[b].twin = a;
  }
  int Callback(int geometry) { return g_.Int(0, 40) == 0 ? -1 : geometry; }
  void MaybeSpoil(std::vector<double>& all) {
    if (f_ == Family::kNonFinite) {
      g_.Spoil(all);
    }
  }
  int Position(bool edge) {
    const int r = g_.Int(0, 30);
    if (r == 0) {
      return PositionUndefined;
    }
    if (r == 1) {
      return g_.Int(-2, 12);
    }
    return edge ? g_.Int(3, 8) : InIT;
  }

  // VE / EV: V on the edge (or off it), or a zero-length edge.
  void AddVE() {
    std::vector<double> p0 = g_.Point(f_);
    std::vector<double> p1 = f_ == Family::kDegenerate && g_.Int(0, 1) == 0 ? p0 : g_.Point(f_);
    std::vector<double> v = g_.Between(p0, p1, f_);
    std::vector<double> all = Concat({p0, p1, v});
    MaybeSpoil(all);
    const int ev = Add({EV, Position(true), Callback(AddGeometry(all, {all.begin(), all.begin() + 6})), -1, -1});
    const int ve =
        Add({VE, g_.Int(0, 2), AddGeometry({all.begin() + 6, all.end()}, {all.begin() + 6, all.end()}), -1, -1});
    Twins(ev, ve);
    edgeRecords.push_back(ev);
    cornerRecords.push_back(ve);
  }

  // VF / FV: V in the triangle's plane (or off it), or a collinear triangle.
  void AddVF() {
    std::vector<double> t0 = g_.Point(f_);
    std::vector<double> t1 = g_.Point(f_);
    std::vector<double> t2 = f_ == Family::kDegenerate ? g_.Between(t0, t1, Family::kRandom)
                             : f_ == Family::kGrazing  ? g_.Between(t0, t1, Family::kGrazing)
                                                       : g_.Point(f_);
    std::vector<double> v = g_.Between(g_.Between(t0, t1, f_), t2, f_);
    std::vector<double> all = Concat({t0, t1, t2, v});
    MaybeSpoil(all);
    const int fv = Add({FV, Position(false), Callback(AddGeometry(all, {all.begin(), all.begin() + 9})), -1, -1});
    const int vf =
        Add({VF, g_.Int(0, 2), AddGeometry({all.begin() + 9, all.end()}, {all.begin() + 9, all.end()}), -1, -1});
    Twins(fv, vf);
    interiorRecords.push_back(fv);
    cornerRecords.push_back(vf);
  }

  // EE: two edges crossing at a point of both (up to rounding), or parallel ones.
  void AddEE() {
    std::vector<double> p0 = g_.Point(f_);
    std::vector<double> p1 = g_.Point(f_);
    std::vector<double> x = g_.Between(p0, p1, f_);
    std::vector<double> q0 = g_.Point(f_);
    std::vector<double> q1(3);
    for (int c = 0; c < 3; ++c) {
      q1[c] = f_ == Family::kDegenerate ? q0[c] + (p1[c] - p0[c]) : 2 * x[c] - q0[c];
    }
    std::vector<double> all = Concat({p0, p1, q0, q1});
    MaybeSpoil(all);
    std::vector<double> twinAll = Concat({{all.begin() + 6, all.end()}, {all.begin(), all.begin() + 6}});
    const int a = Add({EE, Position(true), Callback(AddGeometry(all, {all.begin(), all.begin() + 6})), -1, -1});
    const int b =
        Add({EE, Position(true), Callback(AddGeometry(twinAll, {twinAll.begin(), twinAll.begin() + 6})), -1, -1});
    Twins(a, b);
    edgeRecords.push_back(a);
    edgeRecords.push_back(b);
  }

  // EF / FE: an edge through a point of the triangle; grazing edges nearly in its plane; clustered:
  // several triangles around one point of a shared edge, one of them twice (an exact tie).
  void AddEF(const std::vector<double>* sharedEdge = nullptr, const std::vector<double>* around = nullptr) {
    std::vector<double> t0 = g_.Point(f_);
    std::vector<double> t1 = g_.Point(f_);
    std::vector<double> t2 = g_.Point(f_);
    if (around != nullptr) {
      for (int c = 0; c < 3; ++c) {
        const double d0 = g_.Unit();
        const double d1 = g_.Unit();
        t0[c] = (*around)[c] + d0;
        t1[c] = (*around)[c] + d1;
        t2[c] = (*around)[c] - d0 - d1;
      }
    }
    std::vector<double> x = g_.Between(g_.Between(t0, t1, Family::kRandom), t2, Family::kRandom);
    std::vector<double> e0(3);
    std::vector<double> e1(3);
    if (sharedEdge != nullptr) {
      e0.assign(sharedEdge->begin(), sharedEdge->begin() + 3);
      e1.assign(sharedEdge->begin() + 3, sharedEdge->end());
    } else {
      std::vector<double> dir = g_.Point(f_ == Family::kSpan ? Family::kRandom : f_);
      if (f_ == Family::kGrazing || f_ == Family::kDegenerate) {
        const double a = g_.Unit();
        const double b = g_.Unit();
        for (int c = 0; c < 3; ++c) {
          dir[c] = a * (t1[c] - t0[c]) + b * (t2[c] - t0[c]);
        }
        if (f_ == Family::kGrazing) {
          dir[0] = std::nextafter(dir[0], HUGE_VAL);
        }
      }
      for (int c = 0; c < 3; ++c) {
        e0[c] = x[c] + 0.5 * dir[c];
        e1[c] = x[c] - 0.5 * dir[c];
      }
      if (f_ == Family::kSpan) {
        e0 = g_.Point(f_);
        e1 = g_.Point(f_);
      }
      if (f_ == Family::kDegenerate && g_.Int(0, 2) == 0) {
        e1 = e0;  // zero length
      }
    }
    std::vector<double> all = Concat({e0, e1, t0, t1, t2});
    MaybeSpoil(all);
    std::vector<double> feAll = Concat({{all.begin() + 6, all.end()}, {all.begin(), all.begin() + 6}});
    const int ef = Add({EF, Position(true), Callback(AddGeometry(all, {all.begin(), all.begin() + 6})), -1, -1});
    const int fe = Add({FE, Position(false), Callback(AddGeometry(feAll, {feAll.begin(), feAll.begin() + 9})), -1, -1});
    Twins(ef, fe);
    edgeRecords.push_back(ef);
    interiorRecords.push_back(fe);
  }

  void AddClusteredEF() {
    const std::vector<double> edge = Concat({g_.Point(Family::kRandom), g_.Point(Family::kRandom)});
    const std::vector<double> x =
        g_.Between({edge.begin(), edge.begin() + 3}, {edge.begin() + 3, edge.end()}, Family::kClustered);
    const int count = g_.Int(3, 6);
    for (int i = 0; i < count; ++i) {
      const std::vector<double> near = g_.Between(x, x, Family::kClustered);
      AddEF(&edge, &near);
    }
    // The same crossing twice: an exact tie for operations 8 and 10.
    const int last = static_cast<int>(plans.size()) - 2;
    const int ef = Add(plans[last]);
    const int fe = Add(plans[last + 1]);
    Twins(ef, fe);
    edgeRecords.push_back(ef);
    interiorRecords.push_back(fe);
  }

  // TTT: three planes through one point, nearly parallel, or exactly through one line.
  void AddTTT() {
    std::vector<std::vector<double>> tri(9);
    for (auto& p : tri) {
      p = g_.Point(f_);
    }
    if (f_ == Family::kDegenerate) {
      tri[6] = tri[3];  // third triangle shares an edge with the second, in its plane
      tri[7] = tri[4];
      tri[8] = g_.Between(tri[3], tri[5], Family::kRandom);
    } else if (f_ == Family::kGrazing) {
      for (int i = 6; i < 9; ++i) {
        tri[i] = g_.Between(tri[i - 3], tri[i - 3], Family::kGrazing);
      }
    }
    std::vector<double> all = Concat({tri[0], tri[1], tri[2], tri[3], tri[4], tri[5], tri[6], tri[7], tri[8]});
    MaybeSpoil(all);
    const int r = Add({TTT, Position(false), Callback(AddGeometry(all, {all.begin(), all.begin() + 9})), -1, -1});
    interiorRecords.push_back(r);
  }

  // CoplanarIE: an input edge (D, E) in the triangle's plane, the nested record an EV or EF record on
  // (D, E).
  void AddCoplanar() {
    std::vector<double> a = g_.Point(f_);
    std::vector<double> b = g_.Point(f_);
    std::vector<double> c = f_ == Family::kDegenerate ? a : g_.Point(f_);
    std::vector<double> d = g_.Between(g_.Between(a, b, f_), c, f_);
    std::vector<double> e = g_.Between(g_.Between(b, c, f_), a, f_);
    std::vector<double> all = Concat({a, b, c, d, e});
    MaybeSpoil(all);
    int nested;
    if (g_.Int(0, 1) == 0) {
      std::vector<double> v = g_.Between(d, e, f_);
      std::vector<double> nestedAll = Concat({d, e, v});
      nested = Add({EV, Position(true), AddGeometry(nestedAll, {nestedAll.begin(), nestedAll.begin() + 6}), -1, -1});
    } else {
      std::vector<double> t0 = g_.Point(Family::kRandom);
      std::vector<double> t1 = g_.Point(Family::kRandom);
      std::vector<double> t2 = g_.Point(Family::kRandom);
      std::vector<double> nestedAll = Concat({d, e, t0, t1, t2});
      nested = Add({EF, Position(true), AddGeometry(nestedAll, {nestedAll.begin(), nestedAll.begin() + 6}), -1, -1});
    }
    edgeRecords.push_back(nested);
    const int r = Add({CoplanarIE, Position(false), Callback(AddGeometry(all, {all.begin(), all.begin() + 9})), -1,
                       g_.Int(0, 30) == 0 ? -1 : nested});
    interiorRecords.push_back(r);
  }

  void AddCorners() {
    for (int p = 0; p < 3; ++p) {
      cornerRecords.push_back(Add({VV, p, -1, -1, -1}));
    }
  }

 private:
  Generator& g_;
  Family f_;
};

// One operation of the program, on record indices of the case (-1: null).
struct Step {
  int op;
  int a;
  int b;
  int c;
  int d;
  int env;
};

struct Observed {
  long result = 0;
  uint64_t out[3] = {0, 0, 0};
  std::vector<std::string> lines;
  uint32_t errorFlag = 0;
  uint32_t callCount = 0;
  std::vector<long> allocations;
  uint32_t control = 0;
  int rounding = 0;
  int flags = 0;
};

constexpr double kUntouched = -12345.678;

Observed Run(World& w, const Step& s, bool reference, DiagnosticsCapture& diagnostics) {
  Observed o;
  diagnostics.Clear();
  double out[3] = {kUntouched, kUntouched, kUntouched};
  LV* a = w.At(s.a);
  LV* b = w.At(s.b);
  LV* c = s.op == 11 ? nullptr : w.At(s.c);
  LV* d = w.At(s.d);
  ZYLR3DPredicates2FromRationalCoordinates& e = *w.exact;
  {
    CallerEnvGuard env(AllCallerEnvs()[static_cast<size_t>(s.env)]);
    std::feclearexcept(FE_ALL_EXCEPT);
    switch (s.op) {
      case 0:
        o.result =
            reference ? reference::ComputeBarycentricCoordinates(e, a, b) : e.ComputeBarycentricCoordinates(a, b);
        break;
      case 1:
        o.result = reference ? reference::ComputeCoordinateForTTTVertex(e, a) : e.ComputeCoordinateForTTTVertex(a);
        break;
      case 2:
        o.result = reference ? reference::ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(e, a)
                             : e.ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(a);
        break;
      case 3:
        o.result = reference ? reference::CompareLVOnEdge(e, a, b) : e.CompareLVOnEdge(a, b);
        break;
      case 4:
        o.result = reference ? reference::CompareLVAlongLEonIT(e, a, b, c, d) : e.CompareLVAlongLEonIT(a, b, c, d);
        break;
      case 5:
        o.result = reference ? reference::IsLVEqualOnSameSupport(e, a, b) : e.IsLVEqualOnSameSupport(a, b);
        break;
      case 6:
        if (reference) {
          reference::RoundToInitialCoordinatesType(e, a, s.b < 0 ? nullptr : out);
        } else {
          e.RoundToInitialCoordinatesType(a, s.b < 0 ? nullptr : out);
        }
        break;
      case 7:
        if (reference) {
          reference::GetApproximateLocalCoordinates(e, a, out, true);
        } else {
          e.GetApproximateLocalCoordinates(a, out, true);
        }
        break;
      case 8:  // release, the one operation that ends a pair's life (the same code in both worlds)
        e.DeleteBarycentricCoordinates(a);
        break;
      case 9:  // the caller gives the record another type
        a->VertexType = s.b;
        break;
      case 11:  // a value written into an existing pair, as other tests do: undefined, or any rational
        if (a->BarycentricData != nullptr && a->BarycentricData->RationalPair != nullptr) {
          a->BarycentricData->RationalPair[s.c] = s.b < 0
                                                      ? ZYLCldFloatFieldExtension(NAN)
                                                      : ZYLCldFloatFieldExtension(s.b) / ZYLCldFloatFieldExtension(7.0);
        }
        break;
      case 10:  // the caller's geometry of the record changes
        a->SupportKeys[0] = static_cast<uint64_t>(s.b);
        break;
      default:
        break;
    }
    o.flags = std::fetestexcept(FE_ALL_EXCEPT);
    o.control = CurrentControlBits();
    o.rounding = CurrentRounding();
  }
  for (int i = 0; i < 3; ++i) {
    o.out[i] = BitsOf(out[i]);
  }
  o.lines = diagnostics.Lines();
  o.errorFlag = e.ErrorFlag;
  o.callCount = e.CallCount;
  o.allocations = w.allocator.log;
  return o;
}

// Every record's block and stored values in both worlds; the first difference as text, or "".
std::string CompareRecords(World& x, World& y) {
  for (size_t i = 0; i < x.records.size(); ++i) {
    const ZYLR3DBarycentricBlock* bx = x.records[i].BarycentricData;
    const ZYLR3DBarycentricBlock* by = y.records[i].BarycentricData;
    if ((bx == nullptr) != (by == nullptr)) {
      return "block of record " + std::to_string(i);
    }
    if (bx == nullptr) {
      continue;
    }
    if (BitsOf(bx->FirstInterval.Lower()) != BitsOf(by->FirstInterval.Lower()) ||
        BitsOf(bx->SecondInterval.Upper()) != BitsOf(by->SecondInterval.Upper())) {
      return "intervals of record " + std::to_string(i);
    }
    if ((bx->RationalPair == nullptr) != (by->RationalPair == nullptr)) {
      return "pair of record " + std::to_string(i);
    }
    if (bx->RationalPair == nullptr) {
      continue;
    }
    for (int k = 0; k < 2; ++k) {
      if (!SameStoredValue(bx->RationalPair[k], by->RationalPair[k])) {
        return "value " + std::to_string(k) + " of record " + std::to_string(i) + ": " +
               bx->RationalPair[k].ToFractionString() + " vs " + by->RationalPair[k].ToFractionString();
      }
    }
  }
  return "";
}

int Pick(Generator& g, const std::vector<int>& from, int size) {
  if (g.Int(0, 25) == 0) {
    return -1;  // a null record
  }
  if (!from.empty() && g.Int(0, 5) != 0) {
    return from[static_cast<size_t>(g.Int(0, static_cast<int>(from.size()) - 1))];
  }
  return g.Int(0, size - 1);
}

std::vector<Step> MakeProgram(Generator& g, const CaseBuilder& c, int length) {
  const int n = static_cast<int>(c.plans.size());
  std::vector<int> edgeEnds = c.cornerRecords;
  edgeEnds.insert(edgeEnds.end(), c.edgeRecords.begin(), c.edgeRecords.end());
  std::vector<Step> program;
  for (int i = 0; i < length; ++i) {
    Step s{g.Int(0, 11), -1, -1, -1, -1, g.Int(0, static_cast<int>(AllCallerEnvs().size()) - 1)};
    switch (s.op) {
      case 0:
        s.a = Pick(g, {}, n);
        s.b = g.Int(0, 3) == 0 ? Pick(g, {}, n) : -1;
        break;
      case 1:
      case 2:
        s.a = Pick(g, c.interiorRecords, n);
        break;
      case 3:
      case 5:
        s.a = Pick(g, c.edgeRecords, n);
        s.b = Pick(g, c.edgeRecords, n);
        if (s.op == 5 && g.Int(0, 1) == 0) {
          s.a = Pick(g, c.interiorRecords, n);
          s.b = Pick(g, c.interiorRecords, n);
        }
        break;
      case 4:
        s.a = Pick(g, edgeEnds, n);
        s.b = Pick(g, edgeEnds, n);
        s.c = Pick(g, c.interiorRecords, n);
        s.d = Pick(g, c.interiorRecords, n);
        break;
      case 6:
        s.a = Pick(g, {}, n);
        s.b = g.Int(0, 20) == 0 ? -1 : 0;  // b < 0: a null output
        break;
      case 7:
        s.a = Pick(g, {}, n);
        break;
      case 8:
        // Releases are rarer: three in four of these steps compute instead.
        s.a = Pick(g, {}, n);
        if (g.Int(0, 3) != 0) {
          s.op = 0;
        }
        break;
      case 11:
        // A value written into a pair, one step in three of these.
        s.a = g.Int(0, n - 1);
        s.b = g.Int(-3, 9);
        s.c = g.Int(0, 1);
        if (g.Int(0, 2) != 0) {
          s.op = 0;
          s.b = -1;
          s.c = -1;
        }
        break;
      default:
        // Changes by the caller, one step in four of these; a record with a callback only.
        s.a = g.Int(0, n - 1);
        s.b = s.op == 9 ? g.Int(-1, 11) : g.Int(0, static_cast<int>(gGeometry.size()) - 1);
        if (g.Int(0, 3) != 0 || c.plans[static_cast<size_t>(s.a)].geometry < 0) {
          s.op = 0;
          s.b = -1;
        }
        break;
    }
    program.push_back(s);
  }
  return program;
}

std::string Describe(const Step& s) {
  return "op " + std::to_string(s.op) + " (" + std::to_string(s.a) + ", " + std::to_string(s.b) + ", " +
         std::to_string(s.c) + ", " + std::to_string(s.d) + ") in " +
         AllCallerEnvs()[static_cast<size_t>(s.env)].Name();
}

void RunFamily(Family family, int trials) {
  Generator g(TestSeed((std::string("ExactVerticesDifferential.") + FamilyName(family)).c_str()));
  long steps = 0;
  long decidedOrders = 0;
  long rounded = 0;
  for (int trial = 0; trial < trials; ++trial) {
    gGeometry.clear();
    g.DrawSpanBits();
    CaseBuilder c(g, family);
    c.AddCorners();
    const int kinds = g.Int(3, 8);
    for (int k = 0; k < kinds; ++k) {
      switch (g.Int(0, 6)) {
        case 0:
          c.AddVE();
          break;
        case 1:
          c.AddVF();
          break;
        case 2:
          c.AddEE();
          break;
        case 3:
          c.AddTTT();
          break;
        case 4:
          c.AddCoplanar();
          break;
        case 5:
          if (family == Family::kClustered) {
            c.AddClusteredEF();
            break;
          }
          c.AddEF();
          break;
        default:
          c.AddEF();
          break;
      }
    }
    // Allocators that fail on some calls, the same calls in both worlds.
    const uint64_t failMask = g.Int(0, 4) == 0 ? g.BitsOf() & g.BitsOf() & g.BitsOf() : 0;
    World mine(failMask);
    World theirs(failMask);
    mine.Build(c.plans);
    theirs.Build(c.plans);
    const std::vector<Step> program = MakeProgram(g, c, 60);
    DiagnosticsCapture diagnostics;
    for (const Step& s : program) {
      const Observed x = Run(mine, s, false, diagnostics);
      const Observed y = Run(theirs, s, true, diagnostics);
      const std::string where =
          std::string(FamilyName(family)) + " trial " + std::to_string(trial) + ", " + Describe(s);
      ASSERT_EQ(x.result, y.result) << where;
      for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(x.out[i], y.out[i]) << where << " coordinate " << i;
      }
      ASSERT_EQ(x.lines, y.lines) << where;
      ASSERT_EQ(x.errorFlag, y.errorFlag) << where;
      ASSERT_EQ(x.callCount, y.callCount) << where;
      ASSERT_EQ(x.allocations, y.allocations) << where;
      ASSERT_EQ(x.flags, y.flags) << where;
      ASSERT_EQ(x.control, y.control) << where;
      ASSERT_EQ(x.rounding, y.rounding) << where;
      const std::string difference = CompareRecords(mine, theirs);
      ASSERT_EQ(difference, "") << where;
      ++steps;
      if ((s.op == 3 || s.op == 4) && (x.result == -1 || x.result == 1)) {
        ++decidedOrders;
      }
      if ((s.op == 6 || s.op == 7) && x.out[0] != BitsOf(kUntouched)) {
        ++rounded;
      }
    }
  }
  // The programs reach the orders, not only their failure codes.
  EXPECT_GT(steps, 0);
  if (family != Family::kNonFinite && family != Family::kDegenerate) {
    EXPECT_GT(decidedOrders, trials / 4) << FamilyName(family);
    EXPECT_GT(rounded, trials / 4) << FamilyName(family);
  }
}

TEST(ExactVerticesDifferential, Random) { RunFamily(Family::kRandom, 150); }
TEST(ExactVerticesDifferential, Grazing) { RunFamily(Family::kGrazing, 150); }
TEST(ExactVerticesDifferential, Clustered) { RunFamily(Family::kClustered, 150); }
TEST(ExactVerticesDifferential, MixedExponents) { RunFamily(Family::kMixed, 150); }
TEST(ExactVerticesDifferential, Subnormal) { RunFamily(Family::kSubnormal, 150); }
TEST(ExactVerticesDifferential, Huge) { RunFamily(Family::kHuge, 100); }
TEST(ExactVerticesDifferential, ExactlyDegenerate) { RunFamily(Family::kDegenerate, 150); }
TEST(ExactVerticesDifferential, NonFinite) { RunFamily(Family::kNonFinite, 150); }
TEST(ExactVerticesDifferential, AroundTheFixedWidthLimit) { RunFamily(Family::kSpan, 150); }

}  // namespace
