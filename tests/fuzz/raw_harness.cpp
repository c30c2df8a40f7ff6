// Checks of one raw-coordinate call, on the three objects (F: filter with its exact object, N: filter
// without exact object, E: exact object alone):
// - no object stops a trapping caller (SIGFPE), none changes the caller's FP controls or masks, none sets
//   its error flag, and each answers a code of the operation's table;
// - F and E give the same answer for every input, NaN and infinities included (and the same longest
//   edge); N's decided answers (+-1; also 0 for 28 to 30, where 0 is a zero row) are E's;
// - E's answer is plain GMP's where there is one: finite input, and for 21, 27, 28 and 30, which work on
//   coordinate differences rounded to nearest, finite rounded differences; 21 on finite points whose
//   rounded edge vectors overflow is decided on the exact ones;
// - counters: F counts 21, 25, 26 once and hands over at most once; E counts every operation but 27;
// - diagnostics: one line for out-of-range SOS selectors (F, E) and for three coincident points (21, from
//   the exact object), none otherwise.
#include "fuzz/raw_harness.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "public/ZYLR3DPredicates2Imp2Inter.h"
#include "support/diagnostics_capture.h"
#include "support/fp_state.h"
#include "support/object_kinds.h"
#include "support/raw_reference.h"
#include "support/result_codes.h"

namespace {

const int kRawOps[7] = {21, 25, 26, 27, 28, 29, 30};
const int kRoundings[4] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
const int32_t kSelectorExtremes[6] = {INT32_MIN, INT32_MAX, -100, 100, 7, -7};
constexpr int kMaxCalls = 8;
constexpr int32_t kUnwritten = -7;

int32_t DecodeSelector(uint8_t b) { return b < 250 ? static_cast<int32_t>(b % 6) - 1 : kSelectorExtremes[b - 250]; }

uint8_t EncodeSelector(int32_t v) {
  for (int i = 0; i < 6; ++i) {
    if (kSelectorExtremes[i] == v) {
      return static_cast<uint8_t>(250 + i);
    }
  }
  return static_cast<uint8_t>(v + 1);
}

struct RawResult {
  int32_t code = 0;
  int32_t longest = kUnwritten;
  bool trapped = false;
  FpState before{};
  FpState after{};
  uint32_t intervalCalls = 0;  // counter increments over the call
  uint32_t rationalCalls = 0;
  uint32_t errorFlag = 0;
  size_t lines = 0;
};

int32_t CallRaw(ZYLIR3DPredicates2& o, const RawCase& c, const RawCall& call, int32_t* longest) {
  const auto& p = c.p;
  switch (call.op) {
    case 21:
      return o.IsANullAreaTriangle(&p[0][0], longest) ? 1 : 0;
    case 25:
      return o.SignOfOrientation3D(p[0], p[1], p[2], p[3]);
    case 26:
      return o.SignOfMixedProductOfSegments3D(p[0], p[1], p[2], p[3], p[4], p[5]);
    case 27:
      return o.ComputeCoeffForSOSInMS(p[0], p[1], p[2], p[3], p[4], p[5], call.contrib, call.degree);
    case 28:
      return o.SignOfCrossProductOfSegments2D(p[0], p[1], p[2], p[3]);
    case 29:
      return o.SignOfDeterminant2x2(p[0][0], p[0][1], p[1][0], p[1][1]);
    default:
      return o.SignOfOrientation2D(p[0], p[1], p[2]);
  }
}

RawResult RunOn(Kind kind, const RawCase& c, const RawCall& call) {
  std::unique_ptr<ZYLIR3DPredicates2> o = Make(kind);
  DiagnosticsCapture capture;
  const uint32_t interval0 = o->GetIntervalCallCount();
  const uint32_t rational0 = o->GetRationalCallCount();
  RawResult r;
  if (call.traps != 0) {
    // No flag of the harness's own arithmetic may be pending when traps are enabled.
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  {
    CallerEnvGuard env(WithTraps(call.env, call.traps));
    DenormalTrapGuard denormal((call.traps & kTrapDenormal) != 0);
    auto run = [&] {
      r.before = ReadFpState();
      r.code = CallRaw(*o, c, call, &r.longest);
      r.after = ReadFpState();
    };
    // A trap can only fire where the caller unmasked one; elsewhere a SIGFPE stops the harness.
    if (call.traps != 0) {
      r.trapped = CatchingFpTrap(run);
    } else {
      run();
    }
  }
  r.intervalCalls = o->GetIntervalCallCount() - interval0;
  r.rationalCalls = o->GetRationalCallCount() - rational0;
  r.errorFlag = o->GetErrorFlag();
  r.lines = capture.Lines().size();
  return r;
}

std::string Describe(const RawResult& r) {
  char b[160];
  std::snprintf(b, sizeof b, "code %d longest %d%s counts +%u/+%u flag %u lines %zu", r.code, r.longest,
                r.trapped ? " TRAPPED" : "", r.intervalCalls, r.rationalCalls, r.errorFlag, r.lines);
  return b;
}

// The answers of a filter without exact object that are decided (the others mean "undecided").
bool DecidedWithoutExact(int op, int32_t code) {
  switch (op) {
    case 25:
    case 26:
      return code == 1 || code == -1;
    case 28:
    case 29:
    case 30:
      return IsSign(code);
    default:
      return false;
  }
}

void CheckCall(const RawCase& c, const RawCall& call, FuzzReport& report) {
  const Kind kinds[3] = {Kind::kFilter, Kind::kFilterWithoutExact, Kind::kExact};
  RawResult res[3];
  for (int k = 0; k < 3; ++k) {
    res[k] = RunOn(kinds[k], c, call);
  }
  const int op = call.op;
  auto fault = [&](const std::string& what) {
    report.Fault(what + "\n" + DescribeRawCall(c, call) + "\nfilter: " + Describe(res[0]) +
                 "\nfilter without exact: " + Describe(res[1]) + "\nexact: " + Describe(res[2]));
  };
  const bool selectorsInRange = call.contrib >= 0 && call.contrib <= 3 && call.degree >= 1 && call.degree <= 3;
  bool usable[3] = {true, true, true};
  for (int k = 0; k < 3; ++k) {
    const RawResult& r = res[k];
    const Kind kind = kinds[k];
    if (r.trapped) {
      usable[k] = false;
      fault(std::string("trap (SIGFPE) in ") + Name(kind));
      continue;
    }
    if (r.before != r.after) {
      fault(std::string("caller's environment changed by ") + Name(kind) + ": " + Describe(r.before) + " -> " +
            Describe(r.after));
    }
    if (CodesOf(op).For(kind).count(r.code) == 0) {
      fault(std::string(Name(kind)) + " answered a code outside " + Join(CodesOf(op).For(kind)));
    }
    if (r.errorFlag != 0) {
      fault(std::string(Name(kind)) + " set its error flag");
    }
    // Counters.
    const bool countedByFilter = op == 21 || op == 25 || op == 26;
    const bool countedByExact = op != 27;
    if (kind == Kind::kExact) {
      if (r.intervalCalls != 0 || r.rationalCalls != (countedByExact ? 1u : 0u)) {
        fault("exact object's counters");
      }
    } else {
      const uint32_t handedMax = kind == Kind::kFilter && countedByExact ? 1u : 0u;
      if (r.intervalCalls != (countedByFilter ? 1u : 0u) || r.rationalCalls > handedMax) {
        fault(std::string(Name(kind)) + "'s counters");
      }
    }
    // Longest edge: written only for a null area.
    if (op == 21) {
      if (r.code == 1 ? (r.longest < -1 || r.longest > 2) : r.longest != kUnwritten) {
        fault(std::string(Name(kind)) + ": longest edge " + std::to_string(r.longest) + " for answer " +
              std::to_string(r.code));
      }
    }
    // Diagnostics.
    size_t lines = 0;
    if (op == 27 && !selectorsInRange && kind != Kind::kFilterWithoutExact) {
      lines = 1;
    }
    if (op == 21 && r.code == 1 && r.longest == -1) {
      lines = 1;
    }
    if (r.lines != lines) {
      fault(std::string(Name(kind)) + " wrote " + std::to_string(r.lines) + " diagnostic lines, expected " +
            std::to_string(lines));
    }
  }
  const RawResult& f = res[0];
  const RawResult& n = res[1];
  const RawResult& e = res[2];
  if (usable[0] && usable[2]) {
    if (f.code != e.code || (op == 21 && f.longest != e.longest)) {
      fault("the filter contradicts the exact object");
    }
  }
  if (usable[1] && usable[2] && DecidedWithoutExact(op, n.code) && n.code != e.code) {
    fault("the filter without exact object contradicts the exact object");
  }
  if (!usable[2]) {
    return;
  }
  int32_t expected = 0;
  int32_t expectedLongest = kUnwritten;
  if (rawref::ExpectedAnswer(op, c.p, call.contrib, call.degree, &expected, &expectedLongest)) {
    if (e.code != expected || (op == 21 && expected == 1 && e.longest != expectedLongest)) {
      fault("the exact object contradicts GMP: expected " + std::to_string(expected) + " longest " +
            std::to_string(expectedLongest));
    }
  }
}

}  // namespace

RawCase DecodeRawCase(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  RawCase c;
  const AxisScales scales = DecodeAxisScales(in);
  std::vector<Point3> points;
  for (auto& p : c.p) {
    const Point3 q = DecodePoint(in, points, scales);
    points.push_back(q);
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
  }
  do {
    RawCall call;
    call.op = kRawOps[in.Index(7)];
    const uint8_t env = in.Byte();
    call.env = CallerEnv{kRoundings[env & 3], (env & 4) != 0, (env & 8) != 0, (env & 16) != 0};
    const uint8_t traps = in.Byte();
    call.traps = (traps & 0x80) != 0 ? traps & kAllTraps : 0;
    call.contrib = DecodeSelector(in.Byte());
    call.degree = DecodeSelector(in.Byte());
    c.calls.push_back(call);
  } while (!in.Empty() && c.calls.size() < kMaxCalls);
  return c;
}

std::vector<uint8_t> EncodeRawCase(const RawCase& c) {
  std::vector<uint8_t> out = {0, 0, 0};  // unit grid
  for (const auto& p : c.p) {
    EncodeRawPoint(out, {p[0], p[1], p[2]});
  }
  for (const RawCall& call : c.calls) {
    uint8_t op = 0;
    for (uint8_t i = 0; i < 7; ++i) {
      if (kRawOps[i] == call.op) {
        op = i;
      }
    }
    uint8_t rounding = 0;
    for (uint8_t i = 0; i < 4; ++i) {
      if (kRoundings[i] == call.env.Rounding) {
        rounding = i;
      }
    }
    out.push_back(op);
    out.push_back(static_cast<uint8_t>(rounding | (call.env.FlushToZero ? 4 : 0) | (call.env.DenormalsAreZero ? 8 : 0) |
                                       (call.env.DefaultNaN ? 16 : 0)));
    out.push_back(static_cast<uint8_t>(call.traps != 0 ? 0x80 | call.traps : 0));
    out.push_back(EncodeSelector(call.contrib));
    out.push_back(EncodeSelector(call.degree));
  }
  return out;
}

std::string DescribeRawCall(const RawCase& c, const RawCall& call) {
  return "operation " + std::to_string(call.op) + " in " + call.env.Name() + " traps " + TrapNames(call.traps) +
         " contrib " + std::to_string(call.contrib) + " degree " + std::to_string(call.degree) + "\npoints " +
         rawref::Hex(&c.p[0][0], 18);
}

void CheckRawCase(const RawCase& c, FuzzReport& report) {
  for (const RawCall& call : c.calls) {
    CheckCall(c, call, report);
  }
}
