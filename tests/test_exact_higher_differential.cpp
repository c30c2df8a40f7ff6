// The exact object's higher operations (12 orientation of local edges, 13 local edges around a local
// vertex, 14 lexicographic order, 16 above, 17 sense of rotation, 18 faces around a built edge, 19
// faces around an initial edge) against the reference (the same operations on GMP rationals,
// support/reference_exact_higher.h): two worlds hold the same records over the same geometry, one
// driven by the exact object, one by the reference, and every step of a random program must give the
// same in both: the result and the direction written back, the diagnostic lines, error flag and call
// counter, every allocator call, the caller's floating-point environment and exception flags after the
// call, and afterwards every stored value. The local vertices are real intersection vertices of one
// triangle (FE, FV, TTT, CoplanarIE inside it; EF, EE, EV on its edges; corners) and records whose pair
// is written directly (dyadic values, values with unrelated denominators, undefined values); families:
// random, lattice (small integers: exact collinearity, coplanarity, repeated vertices), clustered
// (a few ulps apart), mixed exponents (1e-150 / 1e150), subnormal, huge, non-finite. Faces come from
// random, coplanar, degenerate and non-finite triangles, with every kind of direction and factor.
// Also: the exact object's fraction and homogeneous-point readers give the values, results and side
// effects of the readers on exact numbers.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "frame/rational_predicates.h"
#include "platform/exact_number.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "rational/above.h"
#include "rational/local_coords.h"
#include "rational/local_fractions.h"
#include "rational/vertex_point_form.h"
#include "support/caller_env.h"
#include "support/diagnostics_capture.h"
#include "support/gmp_exact_bridge.h"
#include "support/lockstep_world.h"
#include "support/quotient_reference.h"
#include "support/reference_exact_higher.h"
#include "support/test_seed.h"
#include "vertex/barycentric_block.h"
#include "vertex/vertex_coords.h"

namespace {

using namespace lockstep;

enum class Family { kRandom, kLattice, kClustered, kMixed, kSubnormal, kHuge, kNonFinite, kCount };

const char* FamilyName(Family f) {
  static const char* const kNames[] = {"random", "lattice", "clustered", "mixed", "subnormal", "huge", "non-finite"};
  return kNames[static_cast<int>(f)];
}

using Point = std::vector<double>;

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}
  double Unit() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng_); }
  double Weight() { return std::uniform_real_distribution<double>(0.05, 0.95)(rng_); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  uint64_t Bits() { return rng_(); }
  // The factor one record's geometry is scaled by.
  double Scale(Family f) {
    switch (f) {
      case Family::kMixed: {
        static const double kScales[] = {1e-150, 1.0, 1e150};
        return kScales[Int(0, 2)];
      }
      case Family::kSubnormal: {
        static const double kScales[] = {1e-310, 1e-300, 1e-318};
        return kScales[Int(0, 2)];
      }
      case Family::kHuge:
        return 1e300;
      default:
        return 1.0;
    }
  }
  // A few ulps away.
  double Nudge(double x) {
    for (int n = Int(-3, 3); n != 0; n += n > 0 ? -1 : 1) {
      x = std::nextafter(x, n > 0 ? HUGE_VAL : -HUGE_VAL);
    }
    return x;
  }
  void Spoil(Point& values) {
    static const double kBad[] = {NAN, HUGE_VAL, -HUGE_VAL};
    const int count = Int(1, 2);
    for (int i = 0; i < count; ++i) {
      values[static_cast<size_t>(Int(0, static_cast<int>(values.size()) - 1))] = kBad[Int(0, 2)];
    }
  }

 private:
  std::mt19937_64 rng_;
};

// A case: one triangle T and local vertices of it, over geometry of one family.
class CaseBuilder {
 public:
  CaseBuilder(Generator& g, Family f) : g_(g), f_(f) {
    if (f_ == Family::kLattice) {
      t_ = {0, 0, 0, 16, 0, 0, 0, 16, 0};
    } else {
      t_.resize(9);
      for (double& x : t_) {
        x = g_.Unit();
      }
    }
  }

  std::vector<RecordPlan> plans;
  std::vector<int> local;  // records of T's local vertices (inside, on an edge, at a corner)
  std::vector<int> any;    // every record that may end a built edge

  int Add(RecordPlan s) {
    plans.push_back(std::move(s));
    return static_cast<int>(plans.size()) - 1;
  }
  void Twins(int a, int b) {
    plans[a].twin = b;
    plans[b].twin = a;
  }
  int Callback(int geometry) { return g_.Int(0, 60) == 0 ? -1 : geometry; }
  // Mostly the position that fits; sometimes one that does not, undefined or out of the table.
  int32_t Position(int32_t fits) {
    const int r = g_.Int(0, 40);
    if (r == 0) {
      return PositionUndefined;
    }
    if (r == 1) {
      return g_.Int(-2, 12);
    }
    if (r == 2) {
      return g_.Int(0, 9);
    }
    return fits;
  }
  // Scales the record's points: all by `scale`, and in the mixed and subnormal families sometimes each
  // point by its own factor (integers of many limbs once scaled to one power of two).
  void Finish(Point& all, double scale) {
    const bool perPoint = (f_ == Family::kMixed || f_ == Family::kSubnormal) && g_.Int(0, 2) == 0;
    for (size_t i = 0; i < all.size(); i += 3) {
      const double k = perPoint ? g_.Scale(f_) : scale;
      for (size_t c = i; c < i + 3 && c < all.size(); ++c) {
        all[c] *= k;
      }
    }
    if (f_ == Family::kNonFinite && g_.Int(0, 3) == 0) {
      g_.Spoil(all);
    }
  }

  // A point of T with weights (a, b, 1 - a - b) of T0, T1, T2.
  Point InT(double a, double b) const {
    Point p(3);
    for (int k = 0; k < 3; ++k) {
      p[k] = a * t_[k] + b * t_[3 + k] + (1.0 - a - b) * t_[6 + k];
    }
    return p;
  }
  // Weights of a new inside point: on a lattice (exact), near one of the last (clustered), or random.
  void InsideWeights(double* a, double* b) {
    if (f_ == Family::kLattice) {
      do {
        *a = g_.Int(1, 14) / 16.0;
        *b = g_.Int(1, 14) / 16.0;
      } while (*a + *b >= 1.0);
      return;
    }
    if (f_ == Family::kClustered && haveLast_) {
      *a = g_.Nudge(lastA_);
      *b = g_.Nudge(lastB_);
      return;
    }
    do {
      *a = g_.Weight();
      *b = g_.Weight();
    } while (*a + *b >= 0.97);
    lastA_ = *a;
    lastB_ = *b;
    haveLast_ = true;
  }

  // FE inside T: an edge through a point of T (vertical through a lattice point in the lattice family).
  void AddFE() {
    double a;
    double b;
    InsideWeights(&a, &b);
    const Point x = InT(a, b);
    Point e0(3);
    Point e1(3);
    for (int k = 0; k < 3; ++k) {
      const double d = f_ == Family::kLattice ? (k == 2 ? 1.0 : 0.0) : g_.Unit() + (k == 2 ? 1.5 : 0.0);
      e0[k] = x[k] + d;
      e1[k] = x[k] - d;
    }
    Point feAll = Concat({t_, e0, e1});
    Finish(feAll, g_.Scale(f_));
    const Point efAll = Concat({Point(feAll.begin() + 9, feAll.end()), Point(feAll.begin(), feAll.begin() + 9)});
    const int fe =
        Add({FE, Position(InIT), Callback(AddGeometry(feAll, Point(feAll.begin(), feAll.begin() + 9))), -1, -1});
    const int ef = Add({EF, g_.Int(3, 8), AddGeometry(efAll, Point(efAll.begin(), efAll.begin() + 6)), -1, -1});
    Twins(fe, ef);
    local.push_back(fe);
    any.push_back(fe);
    any.push_back(ef);
  }

  // FV inside T: the other mesh's vertex at a point of T.
  void AddFV() {
    double a;
    double b;
    InsideWeights(&a, &b);
    Point all = Concat({t_, InT(a, b)});
    Finish(all, g_.Scale(f_));
    const int fv = Add({FV, Position(InIT), Callback(AddGeometry(all, Point(all.begin(), all.begin() + 9))), -1, -1});
    const int vf = Add(
        {VF, g_.Int(0, 2), AddGeometry(Point(all.begin() + 9, all.end()), Point(all.begin() + 9, all.end())), -1, -1});
    Twins(fv, vf);
    local.push_back(fv);
    any.push_back(fv);
    any.push_back(vf);
  }

  // TTT inside T: T and two triangles through a common point of T.
  void AddTTT() {
    double a;
    double b;
    InsideWeights(&a, &b);
    const Point x = InT(a, b);
    Point all = t_;
    for (int i = 0; i < 2; ++i) {
      Point p(3);
      Point q(3);
      for (int k = 0; k < 3; ++k) {
        p[k] = x[k] + (f_ == Family::kLattice ? g_.Int(-4, 4) : g_.Unit());
        q[k] = x[k] + (f_ == Family::kLattice ? g_.Int(-4, 4) : g_.Unit());
      }
      Point r(3);
      for (int k = 0; k < 3; ++k) {
        r[k] = 3.0 * x[k] - p[k] - q[k];
      }
      all = Concat({all, p, q, r});
    }
    Finish(all, g_.Scale(f_));
    const int r = Add({TTT, Position(InIT), Callback(AddGeometry(all, Point(all.begin(), all.begin() + 9))), -1, -1});
    local.push_back(r);
    any.push_back(r);
  }

  // EF on T's edge k: the edge (T_{k+1}, T_{k+2}) (reversed for the opposite position) pierces a
  // triangle through one of its points.
  void AddEF() {
    const int k = g_.Int(0, 2);
    const bool opposite = g_.Int(0, 1) == 0;
    const Point a(t_.begin() + 3 * ((k + 1) % 3), t_.begin() + 3 * ((k + 1) % 3) + 3);
    const Point b(t_.begin() + 3 * ((k + 2) % 3), t_.begin() + 3 * ((k + 2) % 3) + 3);
    const double w = f_ == Family::kLattice ? g_.Int(1, 15) / 16.0 : g_.Weight();
    Point x(3);
    Point p(3);
    Point q(3);
    Point r(3);
    for (int c = 0; c < 3; ++c) {
      x[c] = w * a[c] + (1.0 - w) * b[c];
      const double d0 = f_ == Family::kLattice ? (c == 2 ? 1.0 : 0.0) : g_.Unit();
      const double d1 = f_ == Family::kLattice ? (c == 0 ? b[1] - a[1] : c == 1 ? a[0] - b[0] : 0.0) : g_.Unit();
      p[c] = x[c] + d0;
      q[c] = x[c] - d0 + d1;
      r[c] = x[c] - d0 - d1;
    }
    Point all = Concat({opposite ? b : a, opposite ? a : b, p, q, r});
    Finish(all, g_.Scale(f_));
    const Point feAll = Concat({Point(all.begin() + 6, all.end()), Point(all.begin(), all.begin() + 6)});
    const int ef = Add({EF, Position((opposite ? OnIE0Opposite : OnIE0) + k),
                        Callback(AddGeometry(all, Point(all.begin(), all.begin() + 6))), -1, -1});
    const int fe = Add({FE, InIT, AddGeometry(feAll, Point(feAll.begin(), feAll.begin() + 9)), -1, -1});
    Twins(ef, fe);
    local.push_back(ef);
    any.push_back(ef);
    any.push_back(fe);
  }

  // EV on T's edge k: the other mesh's vertex on the edge.
  void AddEV() {
    const int k = g_.Int(0, 2);
    const Point a(t_.begin() + 3 * ((k + 1) % 3), t_.begin() + 3 * ((k + 1) % 3) + 3);
    const Point b(t_.begin() + 3 * ((k + 2) % 3), t_.begin() + 3 * ((k + 2) % 3) + 3);
    const double w = f_ == Family::kLattice ? g_.Int(1, 15) / 16.0 : g_.Weight();
    Point v(3);
    for (int c = 0; c < 3; ++c) {
      v[c] = w * a[c] + (1.0 - w) * b[c];
    }
    Point all = Concat({a, b, v});
    Finish(all, g_.Scale(f_));
    const int ev =
        Add({EV, Position(OnIE0 + k), Callback(AddGeometry(all, Point(all.begin(), all.begin() + 6))), -1, -1});
    const int ve = Add(
        {VE, g_.Int(0, 2), AddGeometry(Point(all.begin() + 6, all.end()), Point(all.begin() + 6, all.end())), -1, -1});
    Twins(ev, ve);
    local.push_back(ev);
    any.push_back(ev);
    any.push_back(ve);
  }

  // CoplanarIE inside T: an input edge in T's plane, the nested record an EV on it.
  void AddCoplanar() {
    double a;
    double b;
    InsideWeights(&a, &b);
    const Point d = InT(a, b);
    InsideWeights(&a, &b);
    const Point e = InT(a, b);
    Point all = Concat({t_, d, e});
    const double scale = g_.Scale(f_);
    Finish(all, scale);
    const double w = f_ == Family::kLattice ? 0.5 : g_.Weight();
    Point v(3);
    for (int c = 0; c < 3; ++c) {
      v[c] = w * all[9 + c] + (1.0 - w) * all[12 + c];
    }
    Point nestedAll = Concat({Point(all.begin() + 9, all.end()), v});
    const int nested =
        Add({EV, OnIE0, AddGeometry(nestedAll, Point(nestedAll.begin(), nestedAll.begin() + 6)), -1, -1});
    const int ve = Add({VE, 0, AddGeometry(v, v), -1, -1});
    Twins(nested, ve);
    const int r = Add({CoplanarIE, Position(InIT), Callback(AddGeometry(all, Point(all.begin(), all.begin() + 9))), -1,
                       g_.Int(0, 30) == 0 ? -1 : nested});
    local.push_back(r);
    any.push_back(r);
  }

  // A record whose pair is written directly: dyadic values (different powers of two for t and s),
  // values with unrelated denominators, or an undefined t.
  void AddDirect() {
    RecordPlan s{g_.Int(0, 1) == 0 ? FE : EF, InIT, -1, -1, -1};
    const int kind = g_.Int(0, 6);
    const int edge = g_.Int(3, 8);
    auto value = [&](bool dyadic) {
      if (dyadic) {
        return mpq_class(g_.Int(1, 1000), 1 << g_.Int(10, 20));
      }
      const int d = g_.Int(3, 1 << 20);
      return mpq_class(g_.Int(1, d - 1), d);
    };
    s.t = value(kind < 3);
    s.s = value(kind < 3);
    s.s.canonicalize();
    s.t.canonicalize();
    if (s.t + s.s >= 1) {
      s.s = (1 - s.t) / 2;
    }
    s.position = kind == 5 ? edge : InIT;
    s.undefinedT = kind == 6;
    s.direct = true;
    const int r = Add(s);
    local.push_back(r);
    any.push_back(r);
  }

  void AddCorners() {
    for (int p = 0; p < 3; ++p) {
      const int r = Add({VV, p, -1, -1, -1});
      local.push_back(r);
    }
    Point v = Point(t_.begin(), t_.begin() + 3);
    const int vv = Add({VV, OnIV0, AddGeometry(v, v), -1, -1});
    local.push_back(vv);
    any.push_back(vv);
  }

  // A copy of an earlier record (the same vertex twice: exact ties and zero directions).
  void AddCopy() {
    if (local.empty()) {
      return;
    }
    const int from = local[static_cast<size_t>(g_.Int(0, static_cast<int>(local.size()) - 1))];
    RecordPlan s = plans[from];
    const int twin = s.twin;
    s.twin = -1;
    const int r = Add(s);
    if (twin >= 0) {
      RecordPlan t = plans[twin];
      t.twin = -1;
      const int rt = Add(t);
      Twins(r, rt);
    }
    local.push_back(r);
    any.push_back(r);
  }

  const Point& Triangle() const { return t_; }

 private:
  Generator& g_;
  Family f_;
  Point t_;
  bool haveLast_ = false;
  double lastA_ = 0.0;
  double lastB_ = 0.0;
};

// Triangles for the face operations: random, through two points (an edge) with a random apex, the
// apex of another shifted along the edge (coplanar faces), a collinear one (zero normal), scaled, or
// non-finite.
class FaceMaker {
 public:
  FaceMaker(Generator& g, Family f) : g_(g), f_(f) {}
  std::vector<double> Face(const double* s, const double* e) {
    std::vector<double> t(9);
    const int kind = g_.Int(0, 9);
    double apex[3];
    for (int k = 0; k < 3; ++k) {
      apex[k] = f_ == Family::kLattice ? g_.Int(-8, 8) : g_.Unit();
    }
    if (kind < 3 && !apexes_.empty()) {
      const std::vector<double>& base = apexes_[static_cast<size_t>(g_.Int(0, static_cast<int>(apexes_.size()) - 1))];
      const double shift = g_.Int(-4, 4) / 4.0;
      for (int k = 0; k < 3; ++k) {
        apex[k] = base[k] + shift * (e[k] - s[k]);
      }
      if (kind == 2) {
        apex[g_.Int(0, 2)] = g_.Nudge(apex[0]);
      }
    } else if (kind == 3) {
      for (int k = 0; k < 3; ++k) {
        apex[k] = s[k] + 0.5 * (e[k] - s[k]);  // on the edge's line
      }
    }
    apexes_.push_back({apex[0], apex[1], apex[2]});
    const bool reversed = g_.Int(0, 1) == 0;
    for (int k = 0; k < 3; ++k) {
      t[k] = reversed ? e[k] : s[k];
      t[3 + k] = reversed ? s[k] : e[k];
      t[6 + k] = apex[k];
    }
    if (kind == 4) {
      for (double& x : t) {
        x = g_.Unit() * g_.Scale(f_ == Family::kLattice ? Family::kMixed : f_);
      }
    } else if (kind == 5 && (f_ == Family::kMixed || f_ == Family::kSubnormal)) {
      for (double& x : t) {
        x *= g_.Scale(f_);  // each coordinate at its own magnitude
      }
    }
    if (f_ == Family::kNonFinite && g_.Int(0, 4) == 0) {
      g_.Spoil(t);
    }
    return t;
  }

 private:
  Generator& g_;
  Family f_;
  std::vector<std::vector<double>> apexes_;
};

// One operation of the program, on record indices of the case (-1: null).
struct Step {
  int op;  // 12, 13, 14, 16, 17, 18, 19
  int lv[4];
  std::vector<double> t1;
  std::vector<double> t2;
  int32_t s1;
  int32_t s2;
  uint32_t direction;
  ZYLR3DInitEdgeDataForPredicates edge;
  int env;
  int nulls = 0;  // null arguments of the face operations: 1 triangle 1, 2 triangle 2, 4 direction, 8 edge
};

struct Observed {
  long result = 0;
  uint32_t direction = 0;
  std::vector<std::string> lines;
  uint32_t errorFlag = 0;
  uint32_t callCount = 0;
  std::vector<long> allocations;
  uint32_t control = 0;
  int rounding = 0;
  int flags = 0;
};

Observed RunStep(World& w, const Step& s, bool reference, DiagnosticsCapture& diagnostics) {
  Observed o;
  diagnostics.Clear();
  LV* a = w.At(s.lv[0]);
  LV* b = w.At(s.lv[1]);
  LV* c = w.At(s.lv[2]);
  LV* d = w.At(s.lv[3]);
  ZYLR3DPredicates2FromRationalCoordinates& e = *w.exact;
  uint32_t directionValue = s.direction;
  ZYLR3DInitEdgeDataForPredicates edgeValue = s.edge;
  const double* t1 = (s.nulls & 1) != 0 ? nullptr : s.t1.data();
  const double* t2 = (s.nulls & 2) != 0 ? nullptr : s.t2.data();
  uint32_t* direction = (s.nulls & 4) != 0 ? nullptr : &directionValue;
  ZYLR3DInitEdgeDataForPredicates* edge = (s.nulls & 8) != 0 ? nullptr : &edgeValue;
  {
    CallerEnvGuard env(AllCallerEnvs()[static_cast<size_t>(s.env)]);
    std::feclearexcept(FE_ALL_EXCEPT);
    switch (s.op) {
      case 12:
        o.result = reference ? reference::SignOfOrientationOfLVs(e, a, b, c, d) : e.SignOfOrientationOfLVs(a, b, c, d);
        break;
      case 13:
        o.result = reference ? reference::CompareLEAroundLVonIT(e, a, b, c) : e.CompareLEAroundLVonIT(a, b, c);
        break;
      case 14:
        o.result =
            reference ? reference::GiveLexicographicOrderInTriangle(e, a, b) : e.GiveLexicographicOrderInTriangle(a, b);
        break;
      case 16:
        o.result = reference ? reference::IsAbove(e, a, b, c, d) : e.IsAbove(a, b, c, d);
        break;
      case 17:
        o.result = reference ? reference::SignOfRotationOfFaceAroundEdgeBuiltEdge(e, a, b, t1, t2)
                             : e.SignOfRotationOfFaceAroundEdgeBuiltEdge(a, b, t1, t2);
        break;
      case 18:
        o.result = reference ? reference::CompareFaceAroundEdgeBuiltEdge(e, a, b, t1, t2, s.s1, s.s2, direction)
                             : e.CompareFaceAroundEdgeBuiltEdge(a, b, t1, t2, s.s1, s.s2, direction);
        break;
      case 19:
        o.result = reference ? reference::CompareFaceAroundEdgeInitEdge(e, edge, t1, t2, s.s1, s.s2, direction)
                             : e.CompareFaceAroundEdgeInitEdge(edge, t1, t2, s.s1, s.s2, direction);
        break;
      default:
        break;
    }
    o.flags = std::fetestexcept(FE_ALL_EXCEPT);
    o.control = CurrentControlBits();
    o.rounding = CurrentRounding();
  }
  o.direction = directionValue;
  o.lines = diagnostics.Lines();
  o.errorFlag = e.ErrorFlag;
  o.callCount = e.CallCount;
  o.allocations = w.allocator.log;
  return o;
}

std::string Differences(const Observed& x, const Observed& y) {
  std::string d;
  if (x.result != y.result) {
    d += " result " + std::to_string(x.result) + " vs " + std::to_string(y.result);
  }
  if (x.direction != y.direction) {
    d += " direction " + std::to_string(x.direction) + " vs " + std::to_string(y.direction);
  }
  if (x.lines != y.lines) {
    d += " diagnostics (" + std::to_string(x.lines.size()) + " vs " + std::to_string(y.lines.size()) + " lines)";
  }
  if (x.errorFlag != y.errorFlag) {
    d += " error flag";
  }
  if (x.callCount != y.callCount) {
    d += " call count";
  }
  if (x.allocations != y.allocations) {
    d += " allocations";
  }
  if (x.control != y.control || x.rounding != y.rounding) {
    d += " caller environment";
  }
  if (x.flags != y.flags) {
    d += " exception flags " + std::to_string(x.flags) + " vs " + std::to_string(y.flags);
  }
  return d;
}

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
    if ((bx->RationalPair == nullptr) != (by->RationalPair == nullptr)) {
      return "pair of record " + std::to_string(i);
    }
    if (bx->RationalPair == nullptr) {
      continue;
    }
    for (int k = 0; k < 2; ++k) {
      if (!SameStoredValue(bx->RationalPair[k], by->RationalPair[k])) {
        return "value " + std::to_string(k) + " of record " + std::to_string(i);
      }
    }
  }
  return "";
}

int Pick(Generator& g, const std::vector<int>& from, int size) {
  if (g.Int(0, 40) == 0) {
    return -1;
  }
  if (!from.empty() && g.Int(0, 7) != 0) {
    return from[static_cast<size_t>(g.Int(0, static_cast<int>(from.size()) - 1))];
  }
  return g.Int(0, size - 1);
}

constexpr int32_t kFactors[] = {
    1, -1, 1, -1, 0, 2, -3, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
constexpr uint32_t kDirections[] = {0, 0, 0, 0, 1, 2, 3, 4, 7, 9, 0xffffffffu};

std::vector<Step> MakeProgram(Generator& g, Family f, const CaseBuilder& c, World& rounding, int length) {
  const int n = static_cast<int>(c.plans.size());
  FaceMaker faces(g, f);
  std::vector<Step> program;
  for (int i = 0; i < length; ++i) {
    static const int kOps[] = {12, 13, 14, 16, 17, 18, 19};
    Step s{kOps[g.Int(0, 6)],
           {-1, -1, -1, -1},
           {},
           {},
           1,
           1,
           0,
           {},
           g.Int(0, static_cast<int>(AllCallerEnvs().size()) - 1)};
    const bool faceOp = s.op >= 17;
    for (int& lv : s.lv) {
      lv = Pick(g, faceOp ? c.any : c.local, n);
    }
    if (s.op == 13 && g.Int(0, 9) == 0) {
      s.lv[1] = s.lv[0];  // a zero direction
    }
    if ((s.op == 12 || s.op == 16) && g.Int(0, 9) == 0) {
      s.lv[3] = s.lv[g.Int(0, 2)];
    }
    if (faceOp) {
      // The built edge's rounded ends (as the caller would see them), or the initial edge's ends.
      double start[3] = {g.Unit(), g.Unit(), g.Unit()};
      double end[3] = {g.Unit(), g.Unit(), g.Unit()};
      if (s.op != 19 && s.lv[0] >= 0 && s.lv[1] >= 0) {
        rounding.exact->RoundToInitialCoordinatesType(rounding.At(s.lv[0]), start);
        rounding.exact->RoundToInitialCoordinatesType(rounding.At(s.lv[1]), end);
      }
      if (f == Family::kLattice) {
        for (int k = 0; k < 3; ++k) {
          start[k] = g.Int(-4, 4);
          end[k] = g.Int(0, 5) == 0 ? start[k] : g.Int(-4, 4);
        }
      }
      if (s.op == 19 && f != Family::kLattice) {
        const double scale = g.Scale(f);
        for (int k = 0; k < 3; ++k) {
          start[k] *= scale;
          end[k] = g.Int(0, 15) == 0 ? start[k] : end[k] * scale;
        }
      }
      for (int k = 0; k < 3; ++k) {
        s.edge.Start[k] = start[k];
        s.edge.End[k] = end[k];
      }
      s.edge.Direction = g.Int(0, 3) == 0 ? kDirections[g.Int(0, 10)] : 0;
      s.t1 = faces.Face(start, end);
      s.t2 = g.Int(0, 15) == 0 ? s.t1 : faces.Face(start, end);
      s.s1 = kFactors[g.Int(0, 8)];
      s.s2 = kFactors[g.Int(0, 8)];
      s.direction = kDirections[g.Int(0, 10)];
      if (g.Int(0, 30) == 0) {
        s.nulls = 1 << g.Int(0, 3);
      }
    }
    program.push_back(s);
  }
  return program;
}

TEST(ExactHigherDifferential, ExactObjectAgreesWithTheReferenceInEveryObservable) {
  const uint64_t seed = TestSeed("ExactHigherDifferential.ExactObjectAgreesWithTheReferenceInEveryObservable");
  Generator g(seed);
  DiagnosticsCapture diagnostics;
  int failures = 0;
  long steps = 0;
  long nonZeroCodes = 0;
  const int kCases = 420;
  for (int i = 0; i < kCases && failures < 10; ++i) {
    const Family f = static_cast<Family>(i % static_cast<int>(Family::kCount));
    gGeometry.clear();
    CaseBuilder builder(g, f);
    builder.AddCorners();
    const int count = g.Int(6, 14);
    for (int r = 0; r < count; ++r) {
      switch (g.Int(0, 9)) {
        case 0:
        case 1:
        case 2:
          builder.AddFE();
          break;
        case 3:
          builder.AddFV();
          break;
        case 4:
          builder.AddTTT();
          break;
        case 5:
        case 6:
          builder.AddEF();
          break;
        case 7:
          builder.AddEV();
          break;
        case 8:
          builder.AddCoplanar();
          break;
        default:
          builder.AddDirect();
          break;
      }
      if (g.Int(0, 5) == 0) {
        builder.AddCopy();
      }
    }
    // A failing allocator in some cases (the same schedule in both worlds).
    const uint64_t failMask = g.Int(0, 7) == 0 ? g.Bits() & g.Bits() : 0;
    World exactWorld(failMask);
    World referenceWorld(failMask);
    World roundingWorld(0);
    exactWorld.Build(builder.plans);
    referenceWorld.Build(builder.plans);
    roundingWorld.Build(builder.plans);
    const std::vector<Step> program = MakeProgram(g, f, builder, roundingWorld, 60);
    for (size_t k = 0; k < program.size() && failures < 10; ++k) {
      const Step& s = program[k];
      const Observed x = RunStep(exactWorld, s, false, diagnostics);
      const Observed y = RunStep(referenceWorld, s, true, diagnostics);
      ++steps;
      if (x.result != 0 && x.result != 1 && x.result != -1) {
        ++nonZeroCodes;
      }
      const std::string d = Differences(x, y);
      if (!d.empty()) {
        ++failures;
        ADD_FAILURE() << FamilyName(f) << " case " << i << " step " << k << " op " << s.op << " records " << s.lv[0]
                      << " " << s.lv[1] << " " << s.lv[2] << " " << s.lv[3] << ":" << d;
      }
    }
    const std::string records = CompareRecords(exactWorld, referenceWorld);
    if (!records.empty()) {
      ++failures;
      ADD_FAILURE() << FamilyName(f) << " case " << i << ": " << records;
    }
  }
  EXPECT_EQ(failures, 0);
  // The program reaches the failure codes too, not only signs.
  EXPECT_GT(nonZeroCodes, steps / 50);
}

// The fraction reader gives GetRationalLocalCoords' values, results and side effects; the homogeneous
// point reader those of GetRational3DCoords.
TEST(ExactHigherDifferential, ReadersAgreeWithTheReadersOnExactNumbers) {
  const uint64_t seed = TestSeed("ExactHigherDifferential.ReadersAgreeWithTheReadersOnExactNumbers");
  Generator g(seed);
  DiagnosticsCapture diagnostics;
  int failures = 0;
  int fractionsRead = 0;
  int pointsRead = 0;
  for (int i = 0; i < 300 && failures < 10; ++i) {
    const Family f = static_cast<Family>(i % static_cast<int>(Family::kCount));
    gGeometry.clear();
    CaseBuilder builder(g, f);
    builder.AddCorners();
    for (int r = 0; r < 8; ++r) {
      builder.AddFE();
      builder.AddEF();
      builder.AddFV();
      if (r % 2 == 0) {
        builder.AddTTT();
        builder.AddEV();
        builder.AddCoplanar();
        builder.AddDirect();
      }
    }
    const uint64_t failMask = g.Int(0, 5) == 0 ? g.Bits() & g.Bits() : 0;
    World x(failMask);
    World y(failMask);
    x.Build(builder.plans);
    y.Build(builder.plans);
    for (size_t r = 0; r < builder.plans.size(); ++r) {
      diagnostics.Clear();
      ZYLExactFraction u;
      ZYLExactFraction v;
      ZYLCldFloatFieldExtension eu;
      ZYLCldFloatFieldExtension ev;
      const int32_t rf = GetRationalLocalFractions(*x.exact, x.At(static_cast<int>(r)), &u, &v);
      const std::vector<std::string> lx = diagnostics.Lines();
      diagnostics.Clear();
      const int32_t re = GetRationalLocalCoords(*y.exact, y.At(static_cast<int>(r)), &eu, &ev);
      bool same = rf == re && lx == diagnostics.Lines() && x.exact->ErrorFlag == y.exact->ErrorFlag &&
                  x.allocator.log == y.allocator.log;
      if (same && rf == 0) {
        ++fractionsRead;
        for (const auto& pair : {std::make_pair(&u, &eu), std::make_pair(&v, &ev)}) {
          const ZYLExactFraction& fr = *pair.first;
          const ZYLCldFloatFieldExtension& ex = *pair.second;
          if (fr.IsUndefined() || ex.IsUndefined()) {
            same = same && fr.IsUndefined() == ex.IsUndefined();
          } else {
            mpq_class q(MpzOf(fr.Numerator().Span()), MpzOf(fr.Denominator().Span()));
            q.canonicalize();
            same = same && ExactEquals(ex, q);
          }
        }
        // One denominator for u and v, unless one is undefined.
        same = same && (u.IsUndefined() || v.IsUndefined() || SameDenominator(u, v));
      }
      diagnostics.Clear();
      ZYLHomogeneousPoint h;
      ZYLR3DRationalVector p;
      const int32_t rh = GetRationalHomogeneous3DCoords(*x.exact, x.At(static_cast<int>(r)), &h);
      const std::vector<std::string> hx = diagnostics.Lines();
      diagnostics.Clear();
      const int32_t rp = GetRational3DCoords(*y.exact, y.At(static_cast<int>(r)), &p);
      same = same && rh == rp && hx == diagnostics.Lines() && x.exact->ErrorFlag == y.exact->ErrorFlag &&
             x.allocator.log == y.allocator.log;
      if (same && rh == 0) {
        ++pointsRead;
        const mpz_class den = MpzOf(h.denominator.Span());
        same = same && sgn(den) > 0;
        const ZYLExactWideInteger* hc[3] = {&h.x, &h.y, &h.z};
        const ZYLCldFloatFieldExtension* pc[3] = {&p.x, &p.y, &p.z};
        for (int k = 0; k < 3 && same; ++k) {
          mpq_class q(MpzOf(hc[k]->Span()), den);
          q.canonicalize();
          if (h.scale >= 0) {
            q *= mpq_class(mpz_class(1) << h.scale);
          } else {
            q /= mpq_class(mpz_class(1) << -h.scale);
          }
          same = ExactEquals(*pc[k], q);
        }
      }
      if (!same) {
        ++failures;
        ADD_FAILURE() << FamilyName(f) << " case " << i << " record " << r << " type " << builder.plans[r].type
                      << " position " << builder.plans[r].position << ": fractions " << rf << "/" << re << ", points "
                      << rh << "/" << rp;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(fractionsRead, 1000);
  EXPECT_GT(pointsRead, 1000);
}

// The exact object's SignOfLVAboveLE (which IsAbove runs on coordinates it has read) against the same
// steps on exact numbers: the side of X against the line Y-Z, or for a vertical Y-Z the heights.
TEST(ExactHigherDifferential, SideOfALocalVertexAgainstALine) {
  const uint64_t seed = TestSeed("ExactHigherDifferential.SideOfALocalVertexAgainstALine");
  Generator g(seed);
  DiagnosticsCapture diagnostics;
  int failures = 0;
  int sides[3] = {0, 0, 0};
  for (int i = 0; i < 200 && failures < 10; ++i) {
    const Family f = static_cast<Family>(i % static_cast<int>(Family::kCount));
    gGeometry.clear();
    CaseBuilder builder(g, f);
    builder.AddCorners();
    for (int r = 0; r < 6; ++r) {
      builder.AddFE();
      builder.AddEF();
      builder.AddEV();
      builder.AddDirect();
      builder.AddCopy();
    }
    World w(0);
    w.Build(builder.plans);
    for (int k = 0; k < 40; ++k) {
      LV* lv[3];
      for (LV*& p : lv) {
        const int index = Pick(g, builder.local, static_cast<int>(builder.plans.size()));
        p = w.At(index);
      }
      ZYLCldFloatFieldExtension u[3];
      ZYLCldFloatFieldExtension v[3];
      int32_t expected = 0;
      if (lv[0] == nullptr || lv[1] == nullptr || lv[2] == nullptr) {
        expected = 666;
      } else if (GetRationalLocalCoords(*w.exact, lv[0], &u[0], &v[0]) != 0 ||
                 GetRationalLocalCoords(*w.exact, lv[1], &u[1], &v[1]) != 0 ||
                 GetRationalLocalCoords(*w.exact, lv[2], &u[2], &v[2]) != 0) {
        expected = 11;
      } else {
        const int c = compare(u[1], u[2]);
        const ZYLCldFloatFieldExtension side = (u[2] - u[1]) * (v[0] - v[1]) - (v[2] - v[1]) * (u[0] - u[1]);
        if (c != 0) {
          expected = c < 0 ? side.Sign() : -side.Sign();
        } else if (v[0] < v[1] && v[0] < v[2]) {
          expected = -1;
        } else if (v[0] > v[1] && v[0] > v[2]) {
          expected = 1;
        }
      }
      const int32_t got = SignOfLVAboveLE(*w.exact, lv[0], lv[1], lv[2]);
      if (got >= -1 && got <= 1) {
        ++sides[got + 1];
      }
      if (got != expected) {
        ++failures;
        ADD_FAILURE() << FamilyName(f) << " case " << i << ": " << got << " expected " << expected;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(sides[0], 100);
  EXPECT_GT(sides[1], 50);
  EXPECT_GT(sides[2], 100);
}

}  // namespace
