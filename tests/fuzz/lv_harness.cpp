// Checks of the local-vertex harness. Objects: F (filter with its exact object), N (filter without
// exact object), E (exact object alone), each with its own allocator and its own copy of the records;
// the geometry is shared. For every call:
// - no crash, no sanitizer report, no leak (every record is released at the end); no object stops a
//   trapping caller (SIGFPE) or changes the caller's FP controls or masks; every code is in the
//   operation's table for the object;
// - stored values: wherever a record's values are the same for both objects (support/
//   lv_values_reference.h: on its element, or a projection both take, or EF/FE/TTT, which take none), a
//   computed interval (F, N) encloses the exact value from plain GMP and a computed exact value (F's
//   exact object, E) equals it; no value computed from finite input is NaN;
// - results, where the operation makes the objects comparable (every record it reads, twins and nested
//   records included, has values common to both objects, and nothing was changed behind the objects'
//   backs): F's and E's signs and orders agree (8, 9 with P and Q on the local edge or A and B at one
//   u, 12, 13 and 14 with positions that are where the values say, 17, 18 and 19 in the frame F used);
//   8 agrees with GMP's order of the values; 10 and 16, whose false also means a failure, agree where
//   nothing can fail (well-formed records, allocators that never failed); 16 on edges that share a u
//   range of positive length and do not meet (the known difference on touching edges is left out), and
//   a true of N is E's answer; 22 and 24 write E's rounding of the exact point or local coordinates,
//   F's own doubles lie within its narrow-enclosure tolerance of them, and no output computed from
//   finite input is NaN. The filter's 8 and 9 pass on a failed computation's code 1, which reads as the
//   order +1: with the filter's error flag set, its 1 is not compared.
#include "fuzz/lv_harness.h"

#include <gmpxx.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include "frame/codes.h"
#include "frame/constants.h"
#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/above_reference.h"
#include "support/arena_allocator.h"
#include "support/caller_env.h"
#include "support/exact_reference.h"
#include "support/fp_state.h"
#include "support/gmp_exact_bridge.h"
#include "support/hex_text.h"
#include "support/lv_fixture.h"
#include "support/lv_values_reference.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"
#include "support/result_codes.h"
#include "vertex/barycentric_block.h"
#include "vertex/nested_record.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// The decoded case.

constexpr int kMaxPoints = 24;
constexpr int kMaxRecords = 48;
constexpr int kMaxSteps = 64;
constexpr uint64_t kEdgeBase = 1000;
constexpr uint64_t kTriangleBase = 2000;
constexpr int kNull = -1;

const int32_t kTypeExtremes[16] = {-1, 10, 11, 12, -100, 100, INT32_MIN, INT32_MAX, -3, 13, -2, 9, 8, 7, 6, 5};
const int32_t kPositionExtremes[16] = {-1, 11, 12, 100, -100, INT32_MIN, INT32_MAX, 10, 9, 8, 7, 6, 5, 4, 3, 2};
const int kRoundings[4] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
// Operations by step byte; 0 is a change of a record by the caller.
const int kStepOps[25] = {8,  9,  10, 11,  12, 13, 14, 15, 16, 17, 18, 19, 20,
                          22, 23, 24, 124, 8,  9,  12, 13, 14, 16, 17, 0};
const int32_t kFactors[5] = {1, -1, 0, INT32_MAX, INT32_MIN};
const uint32_t kDirections[6] = {0, 1, 2, 3, 7, 0xFFFFFFFFu};
const uint32_t kEdgeDirections[5] = {0, 1, 2, 3, 9};

enum Alloc { kWorking = 0, kNone = 1, kNullFromStart = 2, kFailAfter = 3 };

struct RecordPlan {
  int32_t type = VV;
  int32_t position = PositionUndefined;
  uint64_t keys[3] = {0, 0, 0};
  bool callback = true;
  int twin = kNull;
  int nested = kNull;
};

struct Step {
  int op = 8;
  CallerEnv env{FE_TONEAREST, false, false};
  uint32_t traps = 0;
  uint8_t a[4] = {0, 0, 0, 0};
  uint8_t x[3] = {0, 0, 0};
};

struct LVCase {
  bool mutations = false;
  int alloc[3] = {kWorking, kWorking, kWorking};
  int failAfter = 0;
  std::vector<Point3> points;
  std::vector<std::array<int, 2>> edges;
  std::vector<std::array<int, 3>> triangles;
  std::vector<RecordPlan> records;
  std::vector<Step> steps;
};

// Element kinds a role of a record asks for.
enum class Element { kPoint, kEdge, kTriangle };

Element OwnElement(int32_t type) {
  switch (type) {
    case VV:
    case VE:
    case VF:
      return Element::kPoint;
    case EV:
    case EE:
    case EF:
      return Element::kEdge;
    default:
      return Element::kTriangle;
  }
}

Element OtherElement(int32_t type) {
  switch (type) {
    case VV:
    case EV:
    case FV:
      return Element::kPoint;
    case VE:
    case EE:
    case FE:
    case CoplanarIE:
      return Element::kEdge;
    default:
      return Element::kTriangle;
  }
}

class Decoder {
 public:
  Decoder(const uint8_t* data, size_t size) : in_(data, size) {}

  LVCase Decode() {
    LVCase c;
    const uint8_t flags = in_.Byte();
    c.mutations = (flags & 1) != 0;
    for (int& a : c.alloc) {
      a = in_.Byte() % 4;
    }
    c.failAfter = in_.Byte() % 16;
    const AxisScales scales = DecodeAxisScales(in_);
    const int points = 1 + in_.Byte() % kMaxPoints;
    for (int i = 0; i < points; ++i) {
      c.points.push_back(DecodePoint(in_, c.points, scales));
    }
    const int edges = in_.Byte() % 12;
    for (int i = 0; i < edges; ++i) {
      c.edges.push_back({static_cast<int>(in_.Index(c.points.size())), static_cast<int>(in_.Index(c.points.size()))});
    }
    const int triangles = in_.Byte() % 12;
    for (int i = 0; i < triangles; ++i) {
      c.triangles.push_back({static_cast<int>(in_.Index(c.points.size())), static_cast<int>(in_.Index(c.points.size())),
                             static_cast<int>(in_.Index(c.points.size()))});
    }
    const int records = 1 + in_.Byte() % 24;
    for (int i = 0; i < records; ++i) {
      DecodeRecord(c);
    }
    while (!in_.Empty() && c.steps.size() < kMaxSteps) {
      Step s;
      s.op = kStepOps[in_.Index(25)];
      const uint8_t env = in_.Byte();
      s.env = CallerEnv{kRoundings[env & 3], (env & 4) != 0, (env & 8) != 0, (env & 16) != 0};
      const uint8_t traps = in_.Byte();
      s.traps = (traps & 0x80) != 0 ? traps & kAllTraps : 0;
      for (uint8_t& a : s.a) {
        a = in_.Byte();
      }
      for (uint8_t& x : s.x) {
        x = in_.Byte();
      }
      c.steps.push_back(s);
    }
    return c;
  }

 private:
  uint64_t Key(const LVCase& c, Element kind, uint8_t b) {
    if (b >= 248) {
      const uint64_t strange[8] = {0, 999999, UINT64_MAX, 1, kEdgeBase, kTriangleBase, kEdgeBase - 1, 42};
      return strange[b - 248];
    }
    switch (kind) {
      case Element::kPoint:
        return 1 + b % c.points.size();
      case Element::kEdge:
        return c.edges.empty() ? 999999 : kEdgeBase + b % c.edges.size();
      default:
        return c.triangles.empty() ? 999999 : kTriangleBase + b % c.triangles.size();
    }
  }

  static int32_t Type(uint8_t b) { return b < 240 ? static_cast<int32_t>(b % 10) : kTypeExtremes[b - 240]; }
  static int32_t Position(uint8_t b) { return b < 240 ? static_cast<int32_t>(b % 11) : kPositionExtremes[b - 240]; }

  int Add(LVCase& c, const RecordPlan& r) {
    if (c.records.size() >= kMaxRecords) {
      return kNull;
    }
    c.records.push_back(r);
    return static_cast<int>(c.records.size()) - 1;
  }

  void DecodeRecord(LVCase& c) {
    RecordPlan r;
    r.type = Type(in_.Byte());
    r.position = Position(in_.Byte());
    r.keys[0] = Key(c, OwnElement(r.type), in_.Byte());
    r.keys[1] = Key(c, OtherElement(r.type), in_.Byte());
    r.keys[2] = Key(c, Element::kTriangle, in_.Byte());
    const uint8_t flags = in_.Byte();
    const uint8_t twinParam = in_.Byte();
    const uint8_t nestedParam = in_.Byte();
    r.callback = (flags & 1) == 0;
    const int self = Add(c, r);
    if (self == kNull) {
      return;
    }
    const int twinMode = (flags >> 1) & 7;
    const int nestedMode = (flags >> 4) & 7;
    auto mirror = [&](int32_t type, bool callback) {
      RecordPlan t;
      t.type = type;
      t.position = Position(twinParam);
      t.keys[0] = c.records[self].keys[1];
      t.keys[1] = c.records[self].keys[0];
      t.keys[2] = c.records[self].keys[2];
      t.callback = callback;
      return Add(c, t);
    };
    const int existing = twinParam % static_cast<int>(c.records.size());
    switch (twinMode) {
      case 1: {
        const int t = mirror(MirrorType(r.type), true);
        if (t != kNull) {
          c.records[self].twin = t;
          c.records[t].twin = self;
        }
        break;
      }
      case 2:
        c.records[self].twin = existing;
        c.records[existing].twin = self;
        break;
      case 3:
        c.records[self].twin = existing;
        break;
      case 4:
        c.records[self].twin = self;
        break;
      case 5: {
        const int t = mirror(MirrorType(r.type), true);
        c.records[self].twin = t;
        break;
      }
      case 6: {
        const int t = mirror(static_cast<int32_t>((static_cast<int64_t>(MirrorType(r.type)) + 3) % 10), true);
        if (t != kNull) {
          c.records[self].twin = t;
          c.records[t].twin = self;
        }
        break;
      }
      case 7: {
        const int t = mirror(MirrorType(r.type), false);
        if (t != kNull) {
          c.records[self].twin = t;
          c.records[t].twin = self;
        }
        break;
      }
      default:
        break;
    }
    auto newEV = [&]() {
      RecordPlan e;
      e.type = EV;
      e.position = OnIE0;
      e.keys[0] = c.records[self].keys[1];
      e.keys[1] = Key(c, Element::kPoint, nestedParam);
      return Add(c, e);
    };
    switch (nestedMode) {
      case 1:
        c.records[self].nested = newEV();
        break;
      case 2:
        c.records[self].nested = nestedParam % static_cast<int>(c.records.size());
        break;
      case 3:
        c.records[self].nested = self;
        break;
      case 4: {
        RecordPlan back = c.records[self];
        back.twin = kNull;
        back.nested = self;
        c.records[self].nested = Add(c, back);
        break;
      }
      case 5: {
        int tail = newEV();
        for (int k = 0; k < nestedParam % 12 && tail != kNull; ++k) {
          RecordPlan link = c.records[self];
          link.twin = kNull;
          link.type = CoplanarIE;
          link.nested = tail;
          tail = Add(c, link);
        }
        c.records[self].nested = tail;
        break;
      }
      default:
        break;
    }
  }

  FuzzInput in_;
};

// ---------------------------------------------------------------------------------------------------
// The run: the world (geometry and records), the three objects, and what is known about each record.

const Kind kKinds[3] = {Kind::kFilter, Kind::kFilterWithoutExact, Kind::kExact};
constexpr int kF = 0;
constexpr int kN = 1;
constexpr int kE = 2;

// A double that no operation writes, to tell an untouched output.
double Unwritten() {
  const uint64_t bits = 0x7ff4deadbeef0001ull;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool IsUnwritten(double d) {
  const double u = Unwritten();
  return std::memcmp(&d, &u, sizeof d) == 0;
}

struct Outcome {
  int32_t code = 0;
  bool hasCode = false;
  bool trapped = false;
  bool ran = false;
  FpState before{};
  FpState after{};
  double out[3] = {0, 0, 0};
  uint32_t direction = 0;
  uint32_t errorFlag = 0;  // the object's error flag after the call
};

struct RecordInfo {
  RefValues values;
  bool comparable = false;  // both objects compute the same values (or none)
  double largest = 0;       // largest absolute coordinate of the defining points
  // The values as the library's exact numbers, for comparisons; made on first need (slow for long values).
  ZYLCldFloatFieldExtension exact[2];
  bool exactMade = false;
};

uint64_t PointId(int index) { return static_cast<uint64_t>(index) + 1; }

// A rational as written, or its nearest double when that is long.
std::string Short(const mpq_class& q) {
  const std::string full = q.get_str();
  if (full.size() <= 40) {
    return full;
  }
  const double d = NearestDouble(q);
  return "~" + rawref::Hex(&d, 1);
}

class Run {
 public:
  Run(const LVCase& c, FuzzReport& report) : c_(c), report_(report) {}

  void Go();

 private:
  // Setup.
  void BuildWorld();
  void MakeObjects();
  void MakeRecords();
  void Analyse();
  RefValues ValuesOf(int i, int depth);
  bool ComputesFromOwnGeometry(int i) const;
  bool WellFormed(int i) const;
  bool InputsFinite(int i) const;
  std::vector<double> Defining(int i, const RecordPlan& as) const;

  // Steps.
  void DoStep(const Step& s);
  void Mutate(const Step& s);
  Outcome Call(int k, const Step& s, uint32_t direction, bool edgeDirectionFromFilter);
  std::vector<int> Involved(const Step& s) const;
  void CheckValues(const std::vector<int>& records);
  void CheckResults(const Step& s, const Outcome* o, const std::vector<int>& involved);

  int Arg(const Step& s, int slot) const {
    const uint8_t b = s.a[slot];
    return b >= 240 ? kNull : b % static_cast<int>(c_.records.size());
  }
  LV* Record(int k, int i) const { return i == kNull ? nullptr : records_[k][static_cast<size_t>(i)]; }
  const double* Face(uint8_t b, double* buffer) const;
  bool AllocatorsHeld(int k) const;
  std::string Describe() const;
  std::string DescribeStep(const Step& s, const Outcome* o) const;
  // A fault, described with the current step (`what` is formed only then).
  void Fail(const std::function<std::string()>& what);
  void Fault(const std::string& what);

  const LVCase& c_;
  FuzzReport& report_;
  ArenaAllocator arenas_[3];
  std::unique_ptr<LVWorld> world_;
  std::unique_ptr<ZYLIR3DPredicates2> objects_[3];
  std::vector<LV*> records_[3];
  std::vector<RecordInfo> info_;
  bool changed_ = false;  // a record or point changed behind the objects' backs: no comparisons
  size_t stepIndex_ = 0;
  const bool trace_ = std::getenv("ZYLR3D_FUZZ_TRACE") != nullptr;  // every step to standard error
  const Step* step_ = nullptr;                                      // the step being checked
  const Outcome* outcomes_ = nullptr;                               // and its outcomes on the three objects
};

void Run::BuildWorld() {
  world_ = std::make_unique<LVWorld>();
  for (size_t i = 0; i < c_.points.size(); ++i) {
    world_->AddPoint(PointId(static_cast<int>(i)), c_.points[i][0], c_.points[i][1], c_.points[i][2]);
  }
  for (size_t i = 0; i < c_.edges.size(); ++i) {
    world_->AddEdge(kEdgeBase + i, PointId(c_.edges[i][0]), PointId(c_.edges[i][1]));
  }
  for (size_t i = 0; i < c_.triangles.size(); ++i) {
    world_->AddTriangle(kTriangleBase + i, PointId(c_.triangles[i][0]), PointId(c_.triangles[i][1]),
                        PointId(c_.triangles[i][2]));
  }
}

void Run::MakeObjects() {
  for (int k = 0; k < 3; ++k) {
    objects_[k] = Make(kKinds[k]);
    switch (c_.alloc[k]) {
      case kNone:
        continue;
      case kNullFromStart:
        arenas_[k].FailFromNow();
        break;
      case kFailAfter:
        arenas_[k].FailAfter(c_.failAfter);
        break;
      default:
        break;
    }
    objects_[k]->SetAllocator(&arenas_[k]);
  }
}

void Run::MakeRecords() {
  for (int k = 0; k < 3; ++k) {
    for (const RecordPlan& r : c_.records) {
      records_[k].push_back(world_->Make(r.type, r.keys[0], r.keys[1], r.keys[2], 0, r.position, r.callback));
    }
    for (size_t i = 0; i < c_.records.size(); ++i) {
      const RecordPlan& r = c_.records[i];
      records_[k][i]->Twin = Record(k, r.twin);
      records_[k][i]->SupportKeys[3] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(Record(k, r.nested)));
    }
  }
}

// The defining points of record i as its callback gives them (own element only = false) when asked
// with the keys and type of `as`.
std::vector<double> Run::Defining(int i, const RecordPlan& as) const {
  std::vector<double> points(27, 0.0);
  if (as.callback) {
    uint64_t keys[4] = {as.keys[0], as.keys[1], as.keys[2], 0};
    LVWorld::Callback(keys, as.type, points.data(), false);
  }
  (void)i;
  return points;
}

// True when record i's values come from its own callback whichever record of its pair is computed first:
// no twin, or a twin that links back, of the mirror type, with the keys swapped and a callback. For
// EV and FV the values always come from the record itself.
bool Run::ComputesFromOwnGeometry(int i) const {
  const RecordPlan& r = c_.records[static_cast<size_t>(i)];
  if (r.type == EV || r.type == FV || r.type == TTT || r.type == CoplanarIE) {
    return true;
  }
  // Any other record naming i as its twin computes i's values from its own callback.
  for (size_t j = 0; j < c_.records.size(); ++j) {
    const RecordPlan& other = c_.records[j];
    if (static_cast<int>(j) != i && other.twin == i && r.twin != static_cast<int>(j)) {
      return false;
    }
  }
  if (r.twin == kNull) {
    return true;
  }
  const RecordPlan& t = c_.records[static_cast<size_t>(r.twin)];
  if (r.twin == i) {
    return false;
  }
  return t.twin == i && t.type == MirrorType(r.type) && t.keys[0] == r.keys[1] && t.keys[1] == r.keys[0] &&
         t.callback && r.callback;
}

// True when computing record i cannot fail on its structure: a type of 0 to 9, a twin of the mirror
// type (required for VE and VF), and for CoplanarIE a nested record that is well-formed itself.
bool Run::WellFormed(int i) const {
  for (int depth = 0; depth <= kZYLMaxNestedDepth + 1; ++depth) {
    const RecordPlan& r = c_.records[static_cast<size_t>(i)];
    if (r.type < VV || r.type > CoplanarIE) {
      return false;
    }
    if (r.type <= FE) {
      if (r.twin == kNull) {
        return r.type != VE && r.type != VF;
      }
      return c_.records[static_cast<size_t>(r.twin)].type == MirrorType(r.type);
    }
    if (r.type == TTT) {
      return true;
    }
    if (r.nested == kNull) {
      return false;
    }
    i = r.nested;
  }
  return false;
}

// True when the points record i's values are computed from are finite: its own, and for CoplanarIE
// those of its nested records.
bool Run::InputsFinite(int i) const {
  for (int depth = 0; i != kNull && depth <= kZYLMaxNestedDepth + 1; ++depth) {
    const RecordPlan& r = c_.records[static_cast<size_t>(i)];
    const std::vector<double> g = Defining(i, r);
    if (!std::all_of(g.begin(), g.end(), [](double x) { return std::isfinite(x); })) {
      return false;
    }
    if (r.type != CoplanarIE) {
      return true;
    }
    i = r.nested;
  }
  return true;
}

RefValues Run::ValuesOf(int i, int depth) {
  const RecordPlan& r = c_.records[static_cast<size_t>(i)];
  RefValues none;
  RefValues dependent;
  dependent.status = RefStatus::kProjectionDependent;
  if (r.type < VV || r.type > CoplanarIE || r.type == VV || r.type == VE || r.type == VF) {
    return none;
  }
  if (!ComputesFromOwnGeometry(i)) {
    return dependent;
  }
  const std::vector<double> g = Defining(i, r);
  const double* p = g.data();
  switch (r.type) {
    case EV:
      return EVValues(p);
    case FV:
      return FVValues(p);
    case EE:
      return EEValues(p, false);
    case EF:
      return EFValues(p, p + 3, p + 6, p + 9, p + 12, false);
    case FE: {
      if (r.twin != kNull) {
        // Computed from the EF twin's callback: the edge first.
        const std::vector<double> e = Defining(r.twin, c_.records[static_cast<size_t>(r.twin)]);
        return EFValues(e.data(), e.data() + 3, e.data() + 6, e.data() + 9, e.data() + 12, true);
      }
      return EFValues(p + 9, p + 12, p, p + 3, p + 6, true);
    }
    case TTT:
      return TTTValues(p);
    default: {  // CoplanarIE
      if (r.nested == kNull || depth > kZYLMaxNestedDepth + 1) {
        return none;
      }
      // A chain of CoplanarIE records longer than the library's bound counts as missing.
      int link = r.nested;
      for (int d = 0; link != kNull && c_.records[static_cast<size_t>(link)].type == CoplanarIE; ++d) {
        if (d >= kZYLMaxNestedDepth) {
          return none;
        }
        link = c_.records[static_cast<size_t>(link)].nested;
      }
      return CoplanarEdgeValues(p, ValuesOf(r.nested, depth + 1));
    }
  }
}

void Run::Analyse() {
  info_.resize(c_.records.size());
  for (size_t i = 0; i < c_.records.size(); ++i) {
    const RecordPlan& r = c_.records[i];
    RecordInfo& info = info_[i];
    info.values = ValuesOf(static_cast<int>(i), 0);
    info.comparable = info.values.status != RefStatus::kProjectionDependent;
    const std::vector<double> g = Defining(static_cast<int>(i), r);
    for (double x : g) {
      if (!(std::fabs(x) <= info.largest)) {
        info.largest = std::fabs(x);
      }
    }
  }
}

const double* Run::Face(uint8_t b, double* buffer) const {
  const size_t n = c_.points.size();
  int idx[3];
  if (!c_.triangles.empty()) {
    const std::array<int, 3>& t = c_.triangles[b % c_.triangles.size()];
    idx[0] = t[0];
    idx[1] = t[1];
    idx[2] = t[2];
  } else {
    idx[0] = static_cast<int>(b % n);
    idx[1] = static_cast<int>((b + 1) % n);
    idx[2] = static_cast<int>((b + 2) % n);
  }
  for (int v = 0; v < 3; ++v) {
    for (int k = 0; k < 3; ++k) {
      buffer[3 * v + k] = c_.points[static_cast<size_t>(idx[v])][k];
    }
  }
  return buffer;
}

bool Run::AllocatorsHeld(int k) const {
  return c_.alloc[k] == kWorking || (c_.alloc[k] == kFailAfter && arenas_[k].Calls() == arenas_[k].Given());
}

std::string Run::Describe() const {
  std::string s = "points:";
  for (size_t i = 0; i < c_.points.size(); ++i) {
    s += "\n  " + std::to_string(PointId(static_cast<int>(i))) + " " + HexBraced(c_.points[i].data(), 3);
  }
  for (size_t i = 0; i < c_.edges.size(); ++i) {
    s += "\n  edge " + std::to_string(kEdgeBase + i) + " = " + std::to_string(PointId(c_.edges[i][0])) + " " +
         std::to_string(PointId(c_.edges[i][1]));
  }
  for (size_t i = 0; i < c_.triangles.size(); ++i) {
    s += "\n  triangle " + std::to_string(kTriangleBase + i) + " = " + std::to_string(PointId(c_.triangles[i][0])) +
         " " + std::to_string(PointId(c_.triangles[i][1])) + " " + std::to_string(PointId(c_.triangles[i][2]));
  }
  s += "\nrecords:";
  for (size_t i = 0; i < c_.records.size(); ++i) {
    const RecordPlan& r = c_.records[i];
    char b[200];
    std::snprintf(b, sizeof b, "\n  #%zu type %d position %d keys %llu %llu %llu%s twin %d nested %d", i, r.type,
                  r.position, static_cast<unsigned long long>(r.keys[0]), static_cast<unsigned long long>(r.keys[1]),
                  static_cast<unsigned long long>(r.keys[2]), r.callback ? "" : " no-callback", r.twin, r.nested);
    s += b;
    const RecordInfo& info = info_[i];
    if (info.values.status == RefStatus::kKnown) {
      s += " values";
      for (int v = 0; v < info.values.count; ++v) {
        s += " " + Short(info.values.value[v]);
      }
    } else {
      s += info.values.status == RefStatus::kNoValues ? " no values" : " projection-dependent";
    }
  }
  const char* allocs[4] = {"working", "none", "null", "fail-after"};
  s += "\nallocators: filter " + std::string(allocs[c_.alloc[0]]) + ", filter without exact " + allocs[c_.alloc[1]] +
       ", exact " + allocs[c_.alloc[2]] + " (fail after " + std::to_string(c_.failAfter) + ")";
  return s;
}

std::string Run::DescribeStep(const Step& s, const Outcome* o) const {
  char b[400];
  std::snprintf(b, sizeof b, "step %zu: operation %d args %d %d %d %d extra %u %u %u in %s traps %s", stepIndex_, s.op,
                Arg(s, 0), Arg(s, 1), Arg(s, 2), Arg(s, 3), s.x[0], s.x[1], s.x[2], s.env.Name().c_str(),
                TrapNames(s.traps).c_str());
  std::string text = b;
  if (o != nullptr) {
    const char* names[3] = {"filter", "filter without exact", "exact"};
    for (int k = 0; k < 3; ++k) {
      if (!o[k].ran) {
        continue;
      }
      std::snprintf(b, sizeof b, "\n  %s: %s%d direction %u out %a %a %a%s", names[k],
                    o[k].hasCode ? "code " : "no code ", o[k].code, o[k].direction, o[k].out[0], o[k].out[1],
                    o[k].out[2], o[k].trapped ? " TRAPPED" : "");
      text += b;
    }
  }
  return text;
}

void Run::Fail(const std::function<std::string()>& what) { Fault(what()); }

void Run::Fault(const std::string& what) {
  report_.Fault(what + "\n" + DescribeStep(*step_, outcomes_) + "\n" + Describe());
}

// Records whose blocks an operation on the step's arguments may read or write: the arguments, their
// twins and nested records, transitively (bounded).
std::vector<int> Run::Involved(const Step& s) const {
  std::set<int> seen;
  std::vector<int> todo;
  for (int slot = 0; slot < 4; ++slot) {
    const int a = Arg(s, slot);
    if (a != kNull) {
      todo.push_back(a);
    }
  }
  while (!todo.empty() && seen.size() < c_.records.size()) {
    const int i = todo.back();
    todo.pop_back();
    if (!seen.insert(i).second) {
      continue;
    }
    const RecordPlan& r = c_.records[static_cast<size_t>(i)];
    if (r.twin != kNull) {
      todo.push_back(r.twin);
    }
    if (r.nested != kNull) {
      todo.push_back(r.nested);
    }
    for (size_t j = 0; j < c_.records.size(); ++j) {
      if (c_.records[j].twin == i) {
        todo.push_back(static_cast<int>(j));
      }
    }
  }
  return std::vector<int>(seen.begin(), seen.end());
}

Outcome Run::Call(int k, const Step& s, uint32_t direction, bool edgeDirectionFromFilter) {
  Outcome o;
  o.ran = true;
  for (double& x : o.out) {
    x = Unwritten();
  }
  ZYLIR3DPredicates2& obj = *objects_[k];
  LV* a[4];
  for (int slot = 0; slot < 4; ++slot) {
    a[slot] = Record(k, Arg(s, slot));
  }
  double face1[9];
  double face2[9];
  const double* t1 = Face(s.x[1], face1);
  const double* t2 = Face(s.x[2], face2);
  const int32_t s1 = kFactors[s.x[0] % 5];
  const int32_t s2 = kFactors[(s.x[0] / 5) % 5];
  ZYLR3DInitEdgeDataForPredicates edge;
  const Point3& start = c_.points[s.a[0] % c_.points.size()];
  const Point3& end = c_.points[s.a[1] % c_.points.size()];
  for (int i = 0; i < 3; ++i) {
    edge.Start[i] = start[i];
    edge.End[i] = end[i];
  }
  edge.Direction = edgeDirectionFromFilter ? 0 : kEdgeDirections[s.a[3] % 5];
  o.direction = direction;
  LV* second = nullptr;
  if (s.op == 11) {
    // The second record: null, the first's twin, or (the caller's error, which poisons the cache) any.
    second = s.a[1] < 128 ? nullptr : (s.a[1] < 240 ? (a[0] != nullptr ? a[0]->Twin : nullptr) : a[2]);
  }
  if (s.traps != 0) {
    // No flag of the harness's own arithmetic may be pending when traps are enabled.
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  {
    CallerEnvGuard env(WithTraps(s.env, s.traps));
    DenormalTrapGuard denormal((s.traps & kTrapDenormal) != 0);
    auto run = [&] {
      o.before = ReadFpState();
      o.hasCode = true;
      switch (s.op) {
        case 8:
          o.code = obj.CompareLVOnEdge(a[0], a[1]);
          break;
        case 9:
          o.code = obj.CompareLVAlongLEonIT(a[0], a[1], a[2], a[3]);
          break;
        case 10:
          o.code = obj.IsLVEqualOnSameSupport(a[0], a[1]) ? 1 : 0;
          break;
        case 11:
          o.code = obj.ComputeBarycentricCoordinates(a[0], second);
          break;
        case 12:
          o.code = obj.SignOfOrientationOfLVs(a[0], a[1], a[2], a[3]);
          break;
        case 13:
          o.code = obj.CompareLEAroundLVonIT(a[0], a[1], a[2]);
          break;
        case 14:
          o.code = obj.GiveLexicographicOrderInTriangle(a[0], a[1]);
          break;
        case 15:
          o.code = obj.ComputeCoordinateForTTTVertex(a[0]);
          break;
        case 16:
          o.code = obj.IsAbove(a[0], a[1], a[2], a[3]) ? 1 : 0;
          break;
        case 17:
          o.code = obj.SignOfRotationOfFaceAroundEdgeBuiltEdge(a[0], a[1], t1, t2);
          break;
        case 18:
          o.code = obj.CompareFaceAroundEdgeBuiltEdge(a[0], a[1], t1, t2, s1, s2, &o.direction);
          break;
        case 19:
          o.code = obj.CompareFaceAroundEdgeInitEdge(&edge, t1, t2, s1, s2, &o.direction);
          break;
        case 20:
          o.code = obj.ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(a[0]);
          break;
        case 22:
          o.hasCode = false;
          if (a[0] != nullptr) {
            obj.RoundToInitialCoordinatesType(a[0], o.out);
          }
          break;
        case 23:
          o.hasCode = false;
          obj.DeleteBarycentricCoordinates(a[0]);
          break;
        case 24:
        case 124:
          o.hasCode = false;
          if (a[0] != nullptr) {
            obj.GetApproximateLocalCoordinates(a[0], o.out, s.op == 24);
          }
          break;
        default:
          o.hasCode = false;
          break;
      }
      o.after = ReadFpState();
    };
    if (s.traps != 0) {
      o.trapped = CatchingFpTrap(run);
    } else {
      run();
    }
  }
  o.errorFlag = obj.GetErrorFlag();
  return o;
}

void Run::Mutate(const Step& s) {
  changed_ = true;
  const int i = Arg(s, 0);
  if (i == kNull) {
    return;
  }
  switch (s.x[0] % 5) {
    case 0:
      for (int k = 0; k < 3; ++k) {
        records_[k][static_cast<size_t>(i)]->Position = s.x[1] < 240 ? s.x[1] % 11 : kPositionExtremes[s.x[1] - 240];
      }
      break;
    case 1:
      for (int k = 0; k < 3; ++k) {
        records_[k][static_cast<size_t>(i)]->VertexType = s.x[1] < 240 ? s.x[1] % 10 : kTypeExtremes[s.x[1] - 240];
      }
      break;
    case 2:
      for (int k = 0; k < 3; ++k) {
        records_[k][static_cast<size_t>(i)]->Twin = Record(k, Arg(s, 1));
      }
      break;
    case 3: {
      const std::vector<double>& palette = FuzzPalette();
      const uint64_t id = PointId(s.x[1] % static_cast<int>(c_.points.size()));
      std::array<double, 3> p = world_->Point(id);
      p[s.x[2] % 3] = palette[s.x[2] % palette.size()];
      world_->MovePoint(id, p[0], p[1], p[2]);
      break;
    }
    default:
      for (int k = 0; k < 3; ++k) {
        records_[k][static_cast<size_t>(i)]->SupportKeys[3] =
            static_cast<uint64_t>(reinterpret_cast<uintptr_t>(Record(k, Arg(s, 1))));
      }
      break;
  }
}

// Stored values of the records against the exact ones.
void Run::CheckValues(const std::vector<int>& records) {
  for (int i : records) {
    RecordInfo& info = info_[static_cast<size_t>(i)];
    for (int k = 0; k < 3; ++k) {
      const LV* lv = records_[k][static_cast<size_t>(i)];
      const ZYLR3DBarycentricBlock* block = lv->BarycentricData;
      if (block == nullptr) {
        continue;
      }
      const ZYLCldInterval* intervals[2] = {&block->FirstInterval, &block->SecondInterval};
      // NaN from finite input (the record's values are computed from its own callback).
      if (k != kE && ComputesFromOwnGeometry(i)) {
        const bool finite = InputsFinite(i);
        for (int v = 0; v < 2 && finite; ++v) {
          if (std::isnan(intervals[v]->Lower()) || std::isnan(intervals[v]->Upper())) {
            Fail([&] {
              return std::string("record #" + std::to_string(i) + " holds a NaN computed from finite input (" +
                                 Name(kKinds[k]) + ")");
            });
            break;
          }
        }
      }
      if (info.values.status != RefStatus::kKnown) {
        continue;
      }
      for (int v = 0; v < info.values.count; ++v) {
        const ZYLCldInterval& value = *intervals[v];
        if (k != kE && !(value.Lower() == kZYLNotComputedMarker && value.Upper() == kZYLNotComputedMarker) &&
            !IntervalContains(value, info.values.value[v])) {
          const double bounds[2] = {value.Lower(), value.Upper()};
          Fail([&] {
            return std::string("record #" + std::to_string(i) + " value " + std::to_string(v) + ": interval " +
                               rawref::Hex(bounds, 2) + " of " + Name(kKinds[k]) + " does not hold " +
                               Short(info.values.value[v]));
          });
        }
        // An exact value still at -1 was never computed (unless -1 is the value).
        const ZYLCldExactQuotient* pair = block->RationalPair;
        if (k != kN && pair != nullptr &&
            (pair[v].IsUndefined() ||
             (compare(pair[v].Exact(), kZYLExactMinusOne) != 0 || info.values.value[v] == -1))) {
          if (!info.exactMade) {
            for (int w = 0; w < info.values.count; ++w) {
              info.exact[w] = ExactFromMpq(info.values.value[w]);
            }
            info.exactMade = true;
          }
          if (pair[v].IsUndefined() || compare(pair[v].Exact(), info.exact[v]) != 0) {
            Fail([&] {
              return std::string(
                  "record #" + std::to_string(i) + " value " + std::to_string(v) + ": exact value " +
                  (pair[v].IsUndefined() ? std::string("undefined") : Short(mpq_class(pair[v].ToFractionString()))) +
                  " of " + Name(kKinds[k]) + " is not " + Short(info.values.value[v]));
            });
          }
        }
      }
    }
  }
}

// The point (own element only = true) of record i with its exact values, or false.
bool ExactVertexPoint(const std::vector<double>& own, int32_t type, const RefValues& values, mpq_class* x) {
  for (int i = 0; i < 9; ++i) {
    if (!std::isfinite(own[static_cast<size_t>(i)])) {
      return false;
    }
  }
  for (int k = 0; k < 3; ++k) {
    const mpq_class a(own[static_cast<size_t>(k)]);
    const mpq_class b(own[static_cast<size_t>(3 + k)]);
    const mpq_class c(own[static_cast<size_t>(6 + k)]);
    switch (type) {
      case VV:
      case VE:
      case VF:
        x[k] = a;
        break;
      case EV:
      case EE:
      case EF:
        if (values.status != RefStatus::kKnown) {
          return false;
        }
        x[k] = values.value[0] * a + (1 - values.value[0]) * b;
        break;
      case FV:
      case FE:
      case TTT:
      case CoplanarIE:
        if (values.status != RefStatus::kKnown) {
          return false;
        }
        x[k] = values.value[0] * a + values.value[1] * b + (1 - values.value[0] - values.value[1]) * c;
        break;
      default:
        return false;
    }
  }
  return true;
}

bool Near(double f, double e, double tolerance) {
  if (f == e) {
    return true;  // infinities of one sign included
  }
  return std::isfinite(f) && std::isfinite(e) && std::fabs(f - e) <= tolerance + 2 * std::fabs(e) * 0x1p-52;
}

void Run::CheckResults(const Step& s, const Outcome* o, const std::vector<int>& involved) {
  for (int i : involved) {
    if (!info_[static_cast<size_t>(i)].comparable) {
      return;
    }
  }
  const Outcome& f = o[kF];
  const Outcome& n = o[kN];
  const Outcome& e = o[kE];
  if (f.trapped || n.trapped || e.trapped) {
    return;
  }
  const int op = s.op;
  // The filter's 8 and 9 pass on the code of a failed barycentric computation, and that code may be 1:
  // with the error flag set, its 1 is not an order.
  const bool filterOrderAmbiguous = (op == 8 || op == 9) && f.code == 1 && f.errorFlag != 0;
  auto signsAgree = [&](const std::string& what) {
    if (IsSign(f.code) && IsSign(e.code) && f.code != e.code && !filterOrderAmbiguous) {
      Fail([&] { return std::string("the filter contradicts the exact object" + what); });
    }
  };
  auto values = [&](int i) -> const RefValues& { return info_[static_cast<size_t>(i)].values; };
  auto local = [&](int i, mpq_class* u, mpq_class* v) {
    return i != kNull && LocalCoordinates(c_.records[static_cast<size_t>(i)].position, values(i), u, v);
  };
  auto truthful = [&](int i) {
    mpq_class u;
    mpq_class v;
    return local(i, &u, &v) && PositionIsTruthful(c_.records[static_cast<size_t>(i)].position, u, v);
  };
  auto sameVertex = [&](int i, int j) {
    return i != kNull && j != kNull &&
           IsSameVertex(records_[kE][static_cast<size_t>(i)], records_[kE][static_cast<size_t>(j)]);
  };
  const int a0 = Arg(s, 0);
  const int a1 = Arg(s, 1);
  const int a2 = Arg(s, 2);
  const int a3 = Arg(s, 3);
  bool allWellFormed = true;
  for (int i : involved) {
    allWellFormed = allWellFormed && WellFormed(i);
  }
  switch (op) {
    case 8: {
      signsAgree("");
      if (a0 != kNull && a1 != kNull && values(a0).status == RefStatus::kKnown &&
          values(a1).status == RefStatus::kKnown && IsSign(e.code)) {
        const int expected = cmp(values(a0).value[0], values(a1).value[0]);
        if (e.code != (expected > 0) - (expected < 0)) {
          Fail([&] { return std::string("the exact object's order contradicts GMP"); });
        }
      }
      return;
    }
    case 9: {
      if (a0 == kNull || a1 == kNull || a2 == kNull || a3 == kNull) {
        return;
      }
      // The filter answers 0 for the same vertex twice without reading values.
      if (a2 != a3 && sameVertex(a2, a3)) {
        const RefValues& p = values(a2);
        const RefValues& q = values(a3);
        if (p.status != RefStatus::kKnown || q.status != RefStatus::kKnown || p.value[0] != q.value[0] ||
            (p.count > 1 && q.count > 1 && p.value[1] != q.value[1])) {
          return;
        }
      }
      mpq_class ua;
      mpq_class va;
      mpq_class ub;
      mpq_class vb;
      const bool ends = local(a0, &ua, &va) && local(a1, &ub, &vb);
      const bool inside = values(a2).status == RefStatus::kKnown && values(a3).status == RefStatus::kKnown;
      if (ends && inside) {
        // P and Q read as (u, v) = their two values; off the local edge the objects may read different axes.
        const ExactPoint A{ua, va};
        const ExactPoint B{ub, vb};
        auto asPoint = [&](int i) {
          const RefValues& r = values(i);
          return ExactPoint{r.value[0], r.count > 1 ? r.value[1] : mpq_class(-1)};
        };
        if (ua != ub && (Orientation(A, B, asPoint(a2)) != 0 || Orientation(A, B, asPoint(a3)) != 0)) {
          return;
        }
      }
      signsAgree("");
      return;
    }
    case 10: {
      // Only records of one support (type and keys) are the operation's question; a bool answers
      // failures with false too, so the records must be well-formed and every block obtainable.
      if (a0 == kNull || a1 == kNull || !allWellFormed) {
        return;
      }
      const RecordPlan& ra = c_.records[static_cast<size_t>(a0)];
      const RecordPlan& rb = c_.records[static_cast<size_t>(a1)];
      if (ra.type != rb.type || ra.keys[0] != rb.keys[0] || ra.keys[1] != rb.keys[1] || ra.keys[2] != rb.keys[2]) {
        return;
      }
      if (AllocatorsHeld(kF) && AllocatorsHeld(kE) && f.code != e.code) {
        Fail([&] { return std::string("the filter contradicts the exact object"); });
      }
      return;
    }
    case 12:
    case 17:
    case 18:
    case 19:
      signsAgree("");
      return;
    case 13:
      if (truthful(a0) && truthful(a1) && truthful(a2)) {
        signsAgree(" (positions where the values are)");
      }
      return;
    case 14:
      if (truthful(a0) && truthful(a1)) {
        signsAgree(" (positions where the values are)");
      }
      return;
    case 16: {
      // A bool answers failures (data not obtained) with false too: compare only where every block could
      // be had.
      if (!AllocatorsHeld(kF) || !AllocatorsHeld(kE) || !allWellFormed) {
        return;
      }
      if (!(truthful(a0) && truthful(a1) && truthful(a2) && truthful(a3))) {
        return;
      }
      const int args[4] = {a0, a1, a2, a3};
      for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
          if (args[i] == args[j] || sameVertex(args[i], args[j])) {
            return;
          }
        }
      }
      ExactPoint p[4];
      for (int i = 0; i < 4; ++i) {
        local(args[i], &p[i].u, &p[i].v);
      }
      // Edges that share a u range of positive length and do not meet: one answer for both objects (the
      // objects may differ on touching edges, as the interface says).
      if (!ExpectedAbove(p[0], p[1], p[2], p[3]).has_value()) {
        return;
      }
      if (trace_) {
        std::fprintf(stderr, "  above test compared\n");
      }
      if (f.code != e.code || (n.code == 1 && e.code != 1)) {
        Fail([&] { return std::string("above test: the filters contradict the exact object"); });
      }
      return;
    }
    case 22: {
      if (a0 == kNull) {
        return;
      }
      const RecordPlan& r = c_.records[static_cast<size_t>(a0)];
      std::vector<double> own(9, 0.0);
      if (r.callback) {
        uint64_t keys[4] = {r.keys[0], r.keys[1], r.keys[2], 0};
        LVWorld::Callback(keys, r.type, own.data(), true);
      }
      mpq_class x[3];
      if (!ExactVertexPoint(own, r.type, values(a0), x)) {
        return;
      }
      const double tolerance = std::ldexp(info_[static_cast<size_t>(a0)].largest, -39);
      for (int k = 0; k < 3; ++k) {
        const double nearest = NearestDouble(x[k]);
        if (!IsUnwritten(e.out[k]) && e.out[k] != nearest) {
          Fail([&] {
            return std::string("the exact object's rounding of the point is not the nearest double " +
                               rawref::Hex(&nearest, 1));
          });
          return;
        }
        if (!IsUnwritten(f.out[k]) && !Near(f.out[k], nearest, tolerance)) {
          Fail([&] {
            return std::string("the filter's rounding of the point is far from " + rawref::Hex(&nearest, 1));
          });
          return;
        }
      }
      return;
    }
    case 24: {
      mpq_class uv[2];
      if (!local(a0, &uv[0], &uv[1])) {
        return;
      }
      for (int k = 0; k < 2; ++k) {
        const double nearest = NearestDouble(uv[k]);
        if (!IsUnwritten(e.out[k]) && e.out[k] != nearest) {
          Fail([&] { return std::string("the exact object's local coordinates are not the nearest doubles"); });
          return;
        }
        // The filter keeps its own doubles of a wide enclosure where its exact object fails: only where
        // nothing can fail.
        if (AllocatorsHeld(kF) && allWellFormed && !IsUnwritten(f.out[k]) && !Near(f.out[k], nearest, 0x1p-39)) {
          Fail([&] { return std::string("the filter's local coordinates are far from the exact ones"); });
          return;
        }
      }
      return;
    }
    default:
      return;
  }
}

void Run::DoStep(const Step& s) {
  if (s.op == 0) {
    if (c_.mutations) {
      Mutate(s);
    }
    return;
  }
  Outcome o[3];
  const uint32_t direction = kDirections[s.a[2] % 6];
  o[kF] = Call(kF, s, direction, false);
  o[kN] = Call(kN, s, direction, false);
  // Faces around an edge: the exact object in the frame the filter used.
  const bool inFilterFrame = (s.op == 18 || s.op == 19) && !o[kF].trapped;
  o[kE] = Call(kE, s, inFilterFrame ? o[kF].direction : direction, inFilterFrame && s.op == 19);
  step_ = &s;
  outcomes_ = o;
  if (trace_) {
    std::fprintf(stderr, "%s\n", DescribeStep(s, o).c_str());
    for (int slot = 0; slot < 4; ++slot) {
      const int i = Arg(s, slot);
      const LV* lv = i == kNull ? nullptr : records_[kF][static_cast<size_t>(i)];
      if (lv != nullptr && lv->BarycentricData != nullptr) {
        const ZYLR3DBarycentricBlock& b = *lv->BarycentricData;
        std::fprintf(stderr, "    filter's #%d: [%a, %a] [%a, %a]%s\n", i, b.FirstInterval.Lower(),
                     b.FirstInterval.Upper(), b.SecondInterval.Lower(), b.SecondInterval.Upper(),
                     b.RationalPair != nullptr ? (" exact " + b.RationalPair[0].ToFractionString() + " " +
                                                  b.RationalPair[1].ToFractionString())
                                                     .c_str()
                                               : "");
      }
    }
  }
  const std::vector<int> involved = Involved(s);
  for (int k = 0; k < 3; ++k) {
    if (o[k].trapped) {
      Fault(std::string("trap (SIGFPE) in ") + Name(kKinds[k]));
      continue;
    }
    if (o[k].before != o[k].after) {
      Fault(std::string("caller's environment changed by ") + Name(kKinds[k]) + ": " + ::Describe(o[k].before) +
            " -> " + ::Describe(o[k].after));
    }
    if (o[k].hasCode && CodesOf(s.op).For(kKinds[k]).count(o[k].code) == 0) {
      Fault(std::string(Name(kKinds[k])) + " answered a code outside " + Join(CodesOf(s.op).For(kKinds[k])));
    }
  }
  if (s.op == 11 && s.a[1] >= 240) {
    // The caller's error: another record's values stored in the second record.
    changed_ = true;
  }
  if (changed_) {
    return;
  }
  CheckValues(involved);
  // Outputs computed from finite input are not NaN (after CheckValues, which fails on a stored NaN).
  for (int k = 0; k < 3; ++k) {
    if (!o[k].trapped && (s.op == 22 || s.op == 24 || s.op == 124)) {
      const int a0 = Arg(s, 0);
      if (a0 != kNull) {
        bool finite = true;
        for (int i : involved) {
          finite = finite && InputsFinite(i);
        }
        for (int j = 0; j < 3 && finite; ++j) {
          if (std::isnan(o[k].out[j]) && !IsUnwritten(o[k].out[j])) {
            Fail([&] { return std::string(std::string(Name(kKinds[k])) + " wrote a NaN computed from finite input"); });
            break;
          }
        }
      }
    }
  }
  CheckResults(s, o, involved);
}

void Run::Go() {
  BuildWorld();
  MakeObjects();
  MakeRecords();
  Analyse();
  if (trace_) {
    std::fprintf(stderr, "%s\n", Describe().c_str());
  }
  for (const Step& s : c_.steps) {
    DoStep(s);
    ++stepIndex_;
  }
}

}  // namespace

void RunLVInput(const uint8_t* data, size_t size, FuzzReport& report) {
  const LVCase c = Decoder(data, size).Decode();
  Run run(c, report);
  run.Go();
}

LVInputWriter::LVInputWriter(bool mutations, const uint8_t allocators[3], const int8_t scales[3], uint8_t failAfter) {
  bytes_.push_back(mutations ? 1 : 0);
  for (int k = 0; k < 3; ++k) {
    bytes_.push_back(allocators[k]);
  }
  bytes_.push_back(failAfter);
  for (int k = 0; k < 3; ++k) {
    bytes_.push_back(static_cast<uint8_t>(scales[k]));
  }
}

std::vector<uint8_t>& LVInputWriter::Points(int count) {
  bytes_.push_back(static_cast<uint8_t>(count - 1));
  return bytes_;
}

void LVInputWriter::Edges(const std::vector<std::pair<int, int>>& edges) {
  bytes_.push_back(static_cast<uint8_t>(edges.size()));
  for (const auto& e : edges) {
    bytes_.push_back(static_cast<uint8_t>(e.first));
    bytes_.push_back(static_cast<uint8_t>(e.second));
  }
}

void LVInputWriter::Triangles(const std::vector<std::array<int, 3>>& triangles) {
  bytes_.push_back(static_cast<uint8_t>(triangles.size()));
  for (const auto& t : triangles) {
    for (int v : t) {
      bytes_.push_back(static_cast<uint8_t>(v));
    }
  }
}

void LVInputWriter::Records(int count) { bytes_.push_back(static_cast<uint8_t>(count - 1)); }

void LVInputWriter::Record(uint8_t type, uint8_t position, uint8_t key0, uint8_t key1, uint8_t key2, bool callback,
                           uint8_t twinMode, uint8_t twinParam, uint8_t nestedMode, uint8_t nestedParam) {
  bytes_.insert(bytes_.end(), {type, position, key0, key1, key2,
                               static_cast<uint8_t>((callback ? 0 : 1) | (twinMode << 1) | (nestedMode << 4)),
                               twinParam, nestedParam});
}

void LVInputWriter::Step(int op, uint8_t env, uint8_t traps, uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t x0,
                         uint8_t x1, uint8_t x2) {
  uint8_t index = 0;
  for (uint8_t i = 0; i < 25; ++i) {
    if (kStepOps[i] == op) {
      index = i;
      break;
    }
  }
  bytes_.insert(bytes_.end(), {index, env, traps, a0, a1, a2, a3, x0, x1, x2});
}
