// The records of the hostile-input sweep (tests/test_hostile_*.cpp): one small scene with a well-formed
// record of every vertex type, records of any type and position malformed in one way, partners for the
// other argument slots, and the call of any operation on records; then consistent scenes at hostile
// magnitudes, whose records are truthful so that the filter and the exact object can be compared, and
// the check that the filter's cached intervals enclose the exact object's values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "public/ZYLIR3DPredicates2.h"
#include "support/hostile_sweep.h"
#include "support/lv_fixture.h"

namespace hostile {

// ---------------------------------------------------------------------------------------------------
// Operations on local vertex records.
//
// Geometry of every scene: triangle 100 = (0,0,0) (4,0,0) (0,4,0) of points 1, 2, 3; point 4 = (1,1,0)
// inside it; edge 200 = points 5 (1,1,-1), 6 (1,1,3) piercing it at point 4; edge 201 = points 2, 3 (an
// edge of the triangle); edge 202 = points 4, 7 (3,3,0) crossing edge 201 at (2,2,0); triangles 300
// (plane x = 1) and 301 (plane y = 1) meeting triangle 100 in (1,1,0); edge 203 = points 8 (1,0,0),
// 9 (0,1,0) in the triangle's plane, with point 10 (0.5,0.5,0) on it. Hostile scenes move points to
// hostile coordinates.

enum : uint64_t {
  kP0 = 1,
  kP1 = 2,
  kP2 = 3,
  kInner = 4,
  kE0 = 5,
  kE1 = 6,
  kCross = 7,
  kC0 = 8,
  kC1 = 9,
  kOnC = 10,
  kTriangle = 100,
  kPiercing = 200,
  kSide = 201,
  kCrossing = 202,
  kCoplanarEdge = 203,
  kPlaneX = 300,
  kPlaneY = 301,
};

struct Scene {
  LVWorld world;

  void Geometry() {
    world.AddPoint(kP0, 0, 0, 0);
    world.AddPoint(kP1, 4, 0, 0);
    world.AddPoint(kP2, 0, 4, 0);
    world.AddPoint(kInner, 1, 1, 0);
    world.AddPoint(kE0, 1, 1, -1);
    world.AddPoint(kE1, 1, 1, 3);
    world.AddPoint(kCross, 3, 3, 0);
    world.AddPoint(kC0, 1, 0, 0);
    world.AddPoint(kC1, 0, 1, 0);
    world.AddPoint(kOnC, 0.5, 0.5, 0);
    world.AddPoint(11, 1, 0, 1);
    world.AddPoint(12, 1, 5, 0);
    world.AddPoint(13, 0, 1, 1);
    world.AddPoint(14, 5, 1, 0);
    world.AddTriangle(kTriangle, kP0, kP1, kP2);
    world.AddEdge(kPiercing, kE0, kE1);
    world.AddEdge(kSide, kP1, kP2);
    world.AddEdge(kCrossing, kInner, kCross);
    world.AddEdge(kCoplanarEdge, kC0, kC1);
    world.AddTriangle(kPlaneX, kC0, 11, 12);
    world.AddTriangle(kPlaneY, kC1, 13, 14);
  }
};

// How a hostile record is malformed.
enum class Defect {
  kNone,
  kNoCallback,
  kNoTwin,
  kWrongTwin,
  kTwinNoCallback,
  kSelfTwin,
  kOneWayTwin,
  kNestedNull,
  kNestedSelf,
  kNestedCycle,
  kNestedDeepChain,
  kNestedWrongType,
};
inline const Defect kDefects[] = {Defect::kNone,        Defect::kNoCallback,      Defect::kNoTwin,
                                  Defect::kWrongTwin,   Defect::kTwinNoCallback,  Defect::kSelfTwin,
                                  Defect::kOneWayTwin,  Defect::kNestedNull,      Defect::kNestedSelf,
                                  Defect::kNestedCycle, Defect::kNestedDeepChain, Defect::kNestedWrongType};

const char* Name(Defect d);

// A record of `type` at `position` over the scene (its keys chosen by type, a twin and a nested record
// where the type has them), malformed as `defect` says.
LV* MakeRecord(LVWorld& w, int32_t type, int32_t position, Defect defect);

// Well-formed partners for the other argument slots: corners and inner vertices of triangle 100.
struct Partners {
  LV* corner2;  // OnIV2
  LV* corner0;  // OnIV0
  LV* inner;    // FV inside
  LV* innerEF;  // FE inside
  LV* onEdge;   // EV on edge 203
};

Partners MakePartners(LVWorld& w);

// Number of LV arguments of an operation.
int SlotsOf(int op);

// Calls operation `op` with the LV arguments `a` (null entries allowed where the operation tests them).
Outcome CallLV(ZYLIR3DPredicates2& o, int op, LV* const* a, uint32_t* direction);

// Operations on records.
inline const int kLVOperations[] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23, 24, 124};

// ---------------------------------------------------------------------------------------------------
// Consistent scenes, for the filter against the exact object on well-formed records at hostile
// magnitudes. The triangle and every vertex are integers times 2^e per axis (e from subnormal to near overflow, or
// mixed per axis), and the vertices on edges and inside are exact combinations with weights k/8, so every position is
// truthful; a few inner vertices are nudged by one ulp. Products of coordinates overflow or underflow
// in the filter's intervals at the extreme scales: it must then hand over rather than decide.

struct Magnitude {
  const char* name;
  int exponent[3];
  bool planar;  // the triangle in a plane z = constant: inner vertices can be nudged within it
};

inline const Magnitude kMagnitudes[] = {
    {"unit", {0, 0, 0}, false},
    {"subnormal", {-1074, -1074, -1074}, false},
    {"tiny", {-900, -900, -900}, false},
    {"huge", {500, 500, 500}, false},
    {"near overflow", {900, 900, 900}, false},
    {"mixed axes", {600, -600, 0}, false},
    {"mixed extreme", {-1074, 900, 0}, false},
    {"planar unit", {0, 0, 0}, true},
    {"planar subnormal", {-1074, -1074, 0}, true},
    {"planar mixed", {700, -700, 0}, true},
};

struct Face {
  double q[9];
};

struct ConsistentScene {
  // 3 corners, 12 EV vertices on the triangle's edges, 6 FV inner vertices, 5 FV inner vertices on a
  // line, then EE vertices on the triangle's edges and FE, TTT and CoplanarIE inner vertices.
  std::vector<LV*> records;
  std::vector<int> onEdgeElement[6];  // indices of the vertices measured on each edge element
  double maxAbs = 0;                  // largest absolute coordinate of any point
  int distinct = 0;                   // records [distinct, 2 distinct) repeat records [0, distinct)
  std::vector<Face> faces;
};

constexpr int kFirstEdgeVertex = 3;
constexpr int kFirstOnLine = 21;
constexpr int kOnLine = 5;

ConsistentScene BuildConsistent(LVWorld& w, const Magnitude& m, uint64_t seed);

struct DiffCall {
  int op;
  int index[4];
  int face[2];
  uint32_t direction;
};

std::vector<DiffCall> DiffCalls(const ConsistentScene& scene, uint64_t seed);

// For operation 18 `direction` is in/out: the filter reports the axis it compared in, which the exact
// object is then given.
Outcome CallDiff(ZYLIR3DPredicates2& o, const ConsistentScene& scene, const DiffCall& c, double* out,
                 uint32_t& direction);

// Wherever a record's block holds both a computed interval and a computed exact value, the interval
// encloses the exact value (the scenes' coordinate differences are exact, so both describe one number).
// Returns the number of values compared.
int CheckEnclosures(const ConsistentScene& scene, const std::string& context);

}  // namespace hostile
