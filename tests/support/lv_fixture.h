// Local vertex records for tests, built over a small geometry table.
//
// The table holds points keyed by ids and elements (vertex, edge, triangle) keyed by ids; a vertex
// element is made for every point under the point's own id. Records carry element ids as support keys,
// and one shared geometry callback reads the table of the world alive at the time of the call:
//   own element only = true : the points of key 0 (at most 1/2/3 by the type's own element)
//   own element only = false: key 0's points, then key 1's (TTT: then key 2's), at most the number the
//                             type asks for (VV/VE/VF: 1, EV 3, FV 4, EE 4, EF 5, FE 5, TTT 9,
//                             CoplanarIE 5: the triangle of key 0, then the edge of key 1)
// Unknown ids write nothing (the library's zeros stay). Types outside 0 to 9 get key 0's points, at
// most 3.
//
// A world also holds an arena allocator, a diagnostics capture, a filter (with its own exact object)
// and a stand-alone exact object, both on the arena. Its destructor releases every record it made with
// the filter's DeleteBarycentricCoordinates, so that no exact pair outlives a test. One world at a time
// in each thread (the callback reads the calling thread's world); worlds of several threads at once
// must not capture diagnostics, since the sink is the process's.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "frame/interval_predicates.h"
#include "frame/rational_predicates.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"
#include "support/arena_allocator.h"
#include "support/diagnostics_capture.h"

using LV = ZYLR3DLocalVertexDataForPredicates;

// The type of a record's twin: VE and EV, VF and FV, EF and FE mirror each other, VV and EE are their own
// mirrors. Other types have no twin type and come back unchanged (HasTwinType tells them apart).
int32_t MirrorType(int32_t vertexType);
bool HasTwinType(int32_t vertexType);

// A record and its twin, linked both ways.
struct LVPair {
  LV* first;
  LV* second;
};

class LVWorld {
 public:
  explicit LVWorld(bool captureDiagnostics = true);
  ~LVWorld();
  LVWorld(const LVWorld&) = delete;
  LVWorld& operator=(const LVWorld&) = delete;

  // Geometry table. Element ids and point ids share one key space.
  void AddPoint(uint64_t id, double x, double y, double z);  // also the vertex element `id`
  void AddEdge(uint64_t id, uint64_t a, uint64_t b);
  void AddTriangle(uint64_t id, uint64_t a, uint64_t b, uint64_t c);
  void MovePoint(uint64_t id, double x, double y, double z);  // every element using it follows
  std::array<double, 3> Point(uint64_t id) const;

  // Records (owned by the world, stable addresses). `own` is the id of the record's own element; the
  // twin gets the keys swapped. Positions default to PositionUndefined.
  LV* Make(int32_t vertexType, uint64_t key0, uint64_t key1 = 0, uint64_t key2 = 0, uint64_t key3 = 0,
           int32_t position = PositionUndefined, bool withCallback = true);
  LVPair MakeVV(uint64_t vertex, uint64_t otherVertex);
  LVPair MakeVE(uint64_t vertex, uint64_t edge, int32_t evPosition = PositionUndefined);  // {VE, EV}
  LVPair MakeVF(uint64_t vertex, uint64_t triangle, int32_t fvPosition = InIT);           // {VF, FV}
  LVPair MakeEE(uint64_t edge, uint64_t otherEdge, int32_t position = PositionUndefined,
                int32_t twinPosition = PositionUndefined);
  LVPair MakeEF(uint64_t edge, uint64_t triangle, int32_t efPosition = PositionUndefined,
                int32_t fePosition = InIT);  // {EF, FE}
  LV* MakeTTT(uint64_t triangle, uint64_t second, uint64_t third, int32_t position = InIT);
  LV* MakeCoplanarIE(uint64_t triangle, uint64_t edge, LV* nested, int32_t position = InIT);
  // A record of `vertexType` (no twin) over a list of points `xyz` (x, y, z each) in the order the
  // callback writes them for that type: the points become the record's elements (own element first),
  // under ids 16 key to 16 key + 11, so that records of different keys share no point. Points beyond
  // the type's count are left out; missing ones write nothing.
  LV* MakeOver(int32_t vertexType, uint64_t key, const std::vector<double>& xyz, int32_t position = InIT);

  // Releases a record's cached data through the filter (and so its exact object), as the caller would.
  void Release(LV* lv);

  // The callback every record made here carries.
  static int Callback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly);
  int CallbackCalls() const { return callbackCalls_; }
  bool LastOwnElementOnly() const { return lastOwnElementOnly_; }
  int32_t LastVertexType() const { return lastVertexType_; }

  ArenaAllocator arena;
  DiagnosticsCapture diagnostics;
  ZYLR3DPredicates2FromIntervalCoordinates* filter;       // on the arena, owns filterExact
  ZYLR3DPredicates2FromRationalCoordinates* filterExact;  // the filter's exact object
  ZYLR3DPredicates2FromRationalCoordinates* exact;        // stand-alone, on the arena

 private:
  int Write(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly);
  int WriteElement(uint64_t id, int maxPoints, double* out) const;
  LV* NewRecord();

  std::map<uint64_t, std::array<double, 3>> points_;
  std::map<uint64_t, std::vector<uint64_t>> elements_;
  std::deque<LV> records_;
  int callbackCalls_ = 0;
  bool lastOwnElementOnly_ = false;
  int32_t lastVertexType_ = -1;
  LVWorld* previous_;
};
