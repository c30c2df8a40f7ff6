/*
 * Builds linked vertex records over an in-memory table of points and elements, and answers their
 * geometry requests from that table. The Make functions store element ids as support keys and hand
 * out pointers into a deque the world owns. When a record's callback fires, the static Callback
 * finds the calling thread's current world and passes on to Write, which turns keys into elements
 * and elements into coordinates. Coordinates are looked up at call time, so a moved point shows in
 * the next callback. A world must outlive the use of its records and be destroyed in reverse order
 * of creation, because it restores the previous current world.
 */
#include "support/lv_fixture.h"

#include <cstdlib>

namespace {

// The callback is a static function whose arguments carry no world, so this pointer is its only
// way to reach the table.
thread_local LVWorld* g_current = nullptr;

// Points of the own element by type: a vertex, an edge or a triangle.
int OwnPointCount(int32_t vertexType) {
  switch (vertexType) {
    case VV:
    case VE:
    case VF:
      return 1;
    case EV:
    case EE:
    case EF:
      return 2;
    case FV:
    case FE:
    case TTT:
    case CoplanarIE:
      return 3;
    // Matches the default of AllPointCount, so an unlisted type has no room left for other
    // elements and Write stops after key 0.
    default:
      return 3;
  }
}

// Points of all defining elements by type, own element first.
int AllPointCount(int32_t vertexType) {
  switch (vertexType) {
    case VV:
    case VE:
    case VF:
      return 1;
    case EV:
      return 3;
    case FV:
    case EE:
      return 4;
    case EF:
    case FE:
    case CoplanarIE:
      return 5;
    case TTT:
      return 9;
    default:
      return 3;
  }
}

}  // namespace

int32_t MirrorType(int32_t vertexType) {
  switch (vertexType) {
    case VE:
      return EV;
    case EV:
      return VE;
    case VF:
      return FV;
    case FV:
      return VF;
    case EF:
      return FE;
    case FE:
      return EF;
    default:
      return vertexType;  // VV, EE; others have no twin type
  }
}

bool HasTwinType(int32_t vertexType) {
  switch (vertexType) {
    case VV:
    case VE:
    case EV:
    case VF:
    case FV:
    case EE:
    case EF:
    case FE:
      return true;
    default:
      return false;
  }
}

// previous_ takes the old pointer in the initializer list, before the body overwrites g_current;
// swapped, the world would restore itself on destruction and leave a dangling pointer.
LVWorld::LVWorld(bool captureDiagnostics) : diagnostics(captureDiagnostics), previous_(g_current) {
  g_current = this;
  filter = new ZYLR3DPredicates2FromIntervalCoordinates();
  filter->SetAllocator(&arena);
  filterExact = static_cast<ZYLR3DPredicates2FromRationalCoordinates*>(filter->RationalPredicates);
  exact = new ZYLR3DPredicates2FromRationalCoordinates();
  exact->SetAllocator(&arena);
}

// Records are released first, while the filter still exists. Both objects are deleted in the body,
// before the members are destroyed, so the arena they allocate from is still there.
LVWorld::~LVWorld() {
  for (LV& record : records_) {
    filter->DeleteBarycentricCoordinates(&record);
  }
  delete exact;
  delete filter;
  g_current = previous_;
}

// Using an id again replaces both its point and any edge or triangle stored under it, since the
// element map has one entry per id.
void LVWorld::AddPoint(uint64_t id, double x, double y, double z) {
  points_[id] = {x, y, z};
  elements_[id] = {id};
}

void LVWorld::AddEdge(uint64_t id, uint64_t a, uint64_t b) { elements_[id] = {a, b}; }

void LVWorld::AddTriangle(uint64_t id, uint64_t a, uint64_t b, uint64_t c) { elements_[id] = {a, b, c}; }

// Elements hold point ids, not coordinates, so changing this one entry is enough. It makes no
// vertex element: for an id never given to AddPoint, a record keyed by it still gets nothing.
void LVWorld::MovePoint(uint64_t id, double x, double y, double z) { points_[id] = {x, y, z}; }

std::array<double, 3> LVWorld::Point(uint64_t id) const {
  auto it = points_.find(id);
  // An unknown id ends the test run at once, rather than giving coordinates that look valid.
  if (it == points_.end()) {
    std::abort();
  }
  return it->second;
}

LV* LVWorld::NewRecord() {
  // A deque keeps references to its elements valid when it grows at the end; a vector would move
  // the records and break the twin links and the pointers callers hold.
  records_.emplace_back();
  return &records_.back();
}

LV* LVWorld::Make(int32_t vertexType, uint64_t key0, uint64_t key1, uint64_t key2, uint64_t key3, int32_t position,
                  bool withCallback) {
  LV* lv = NewRecord();
  lv->VertexType = vertexType;
  lv->SupportKeys[0] = key0;
  lv->SupportKeys[1] = key1;
  lv->SupportKeys[2] = key2;
  lv->SupportKeys[3] = key3;
  lv->Position = position;
  lv->GeometryCallback = withCallback ? &LVWorld::Callback : nullptr;
  return lv;
}

namespace {
LVPair Link(LV* a, LV* b) {
  a->Twin = b;
  b->Twin = a;
  return {a, b};
}
}  // namespace

LVPair LVWorld::MakeVV(uint64_t vertex, uint64_t otherVertex) {
  return Link(Make(VV, vertex, otherVertex), Make(VV, otherVertex, vertex));
}

LVPair LVWorld::MakeVE(uint64_t vertex, uint64_t edge, int32_t evPosition) {
  // Only the EV side takes the position; the VE side keeps PositionUndefined. MakeVF does the same
  // with its FV side.
  return Link(Make(VE, vertex, edge), Make(EV, edge, vertex, 0, 0, evPosition));
}

LVPair LVWorld::MakeVF(uint64_t vertex, uint64_t triangle, int32_t fvPosition) {
  return Link(Make(VF, vertex, triangle), Make(FV, triangle, vertex, 0, 0, fvPosition));
}

LVPair LVWorld::MakeEE(uint64_t edge, uint64_t otherEdge, int32_t position, int32_t twinPosition) {
  return Link(Make(EE, edge, otherEdge, 0, 0, position), Make(EE, otherEdge, edge, 0, 0, twinPosition));
}

LVPair LVWorld::MakeEF(uint64_t edge, uint64_t triangle, int32_t efPosition, int32_t fePosition) {
  return Link(Make(EF, edge, triangle, 0, 0, efPosition), Make(FE, triangle, edge, 0, 0, fePosition));
}

LV* LVWorld::MakeTTT(uint64_t triangle, uint64_t second, uint64_t third, int32_t position) {
  return Make(TTT, triangle, second, third, 0, position);
}

LV* LVWorld::MakeCoplanarIE(uint64_t triangle, uint64_t edge, LV* nested, int32_t position) {
  // Key 3 carries the nested record's address, not an element id. Write reads keys 0 and 1 for
  // this type, so the address is never looked up in the table.
  return Make(CoplanarIE, triangle, edge, 0, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(nested)), position);
}

LV* LVWorld::MakeOver(int32_t vertexType, uint64_t key, const std::vector<double>& xyz, int32_t position) {
  // Points of each element: the own element's, then the others' (TTT: two more triangles).
  std::vector<int> sizes = {OwnPointCount(vertexType)};
  // Splits the points left after the own element: one group for most types, groups of three for
  // TTT. EF gives sizes {2, 3}, FV {3, 1}, TTT {3, 3, 3}, and VV just {1}.
  for (int rest = AllPointCount(vertexType) - sizes[0]; rest > 0;) {
    const int size = vertexType == TTT ? 3 : rest;
    sizes.push_back(size);
    rest -= size;
  }
  uint64_t keys[3] = {0, 0, 0};
  // Nine points at most use 16 key to 16 key + 8, and elements start at 16 key + 9, so the two
  // ranges cannot meet. For EF with key 2 the edge is element 41 over points 32 and 33, the
  // triangle element 42 over points 34 to 36.
  uint64_t nextPoint = 16 * key;
  uint64_t nextElement = 16 * key + 9;
  size_t read = 0;
  for (size_t e = 0; e < sizes.size(); ++e) {
    std::vector<uint64_t> ids;
    for (int i = 0; i < sizes[e]; ++i, read += 3) {
      const uint64_t id = nextPoint++;
      // A point needs all three coordinates, so an incomplete last one is not added. Its id still
      // joins the element, which keeps the later points in their slots.
      if (read + 2 < xyz.size()) {
        AddPoint(id, xyz[read], xyz[read + 1], xyz[read + 2]);
      }
      ids.push_back(id);
    }
    // A vertex is its point's own element; an edge or a triangle gets an element of its points.
    keys[e] = sizes[e] == 1 ? ids[0] : nextElement++;
    // AddPoint has already made the vertex element. If that point was missing from the list, its
    // key names no element and the callback writes nothing for it.
    if (sizes[e] != 1) {
      elements_[keys[e]] = ids;
    }
  }
  return Make(vertexType, keys[0], keys[1], keys[2], 0, position);
}

void LVWorld::Release(LV* lv) { filter->DeleteBarycentricCoordinates(lv); }

int LVWorld::Callback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  // With no world alive on this thread the output stays as the caller left it; the result is 0,
  // the same as Write's.
  if (g_current == nullptr) {
    return 0;
  }
  return g_current->Write(keys, vertexType, out, ownElementOnly);
}

int LVWorld::WriteElement(uint64_t id, int maxPoints, double* out) const {
  auto it = elements_.find(id);
  if (it == elements_.end()) {
    return 0;
  }
  int written = 0;
  for (uint64_t pointId : it->second) {
    // Stops at the caller's room, so a triangle id used where an edge is expected gives its first
    // two points and does not run into the next element's slots.
    if (written == maxPoints) {
      break;
    }
    auto p = points_.find(pointId);
    if (p != points_.end()) {
      out[3 * written + 0] = p->second[0];
      out[3 * written + 1] = p->second[1];
      out[3 * written + 2] = p->second[2];
    }
    // Counts the slot even when the point is unknown, so that the points after it keep their
    // places.
    ++written;
  }
  return written;
}

int LVWorld::Write(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  ++callbackCalls_;
  lastOwnElementOnly_ = ownElementOnly;
  lastVertexType_ = vertexType;
  const int own = OwnPointCount(vertexType);
  const int all = ownElementOnly ? own : AllPointCount(vertexType);
  // The own element always occupies its full slot count, so that the other elements start where the
  // library expects them even when an id is unknown.
  WriteElement(keys[0], own, out);
  int next = own;
  const int others = vertexType == TTT ? 2 : 1;
  // For VV, VE and VF the total equals the own count, so the loop does not run and key 1 is not
  // read. EF starts at slot 2 with room for 3 points; TTT fills slots 3 to 5 and then 6 to 8.
  for (int k = 1; k <= others && next < all; ++k) {
    const int room = vertexType == TTT ? 3 : all - next;
    WriteElement(keys[k], room, out + 3 * next);
    next += room;
  }
  return 0;
}
