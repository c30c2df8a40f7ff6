/*
 * Turns plans into linked vertex records whose callback reads coordinates from one global table.
 * AddGeometry fills the table and returns the index a plan carries; World::Build stores that index
 * in the record, and Callback looks it up when the coordinates are asked for. The entry must
 * therefore still be in the table at that time.
 */
#include "support/lockstep_world.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/exact_number.h"
#include "vertex/barycentric_block.h"

namespace lockstep {

std::vector<Geometry> gGeometry;

namespace {

// The doubles the library's buffer holds for a call (records change type between calls).
size_t BufferSize(int32_t vertexType, bool ownElementOnly) {
  if (ownElementOnly) {
    return 9;
  }
  switch (vertexType) {
    case EV:
      return 9;
    case FV:
    case EE:
      return 12;
    case EF:
    case FE:
    case CoplanarIE:
      return 15;
    case TTT:
      return 27;
    default:
      return 3;
  }
}

ZYLCldFloatFieldExtension ExactOfMpq(const mpq_class& q) {
  // Numerator and denominator below 2^53 in the cases made here: exact doubles.
  return ZYLCldFloatFieldExtension(q.get_num().get_d()) / ZYLCldFloatFieldExtension(q.get_den().get_d());
}

}  // namespace

int Callback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  const Geometry& g = gGeometry[keys[0]];
  const std::vector<double>& points = ownElementOnly ? g.own : g.all;
  // The smaller size wins: 12 stored doubles for an EV record give 9, and a shorter list leaves
  // the rest of `out` untouched.
  const size_t count = std::min(points.size(), BufferSize(vertexType, ownElementOnly));
  for (size_t i = 0; i < count; ++i) {
    out[i] = points[i];
  }
  return 0;
}

std::vector<double> Concat(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> r;
  for (const std::vector<double>& p : parts) {
    r.insert(r.end(), p.begin(), p.end());
  }
  return r;
}

int AddGeometry(std::vector<double> all, std::vector<double> own) {
  gGeometry.push_back({std::move(all), std::move(own)});
  return static_cast<int>(gGeometry.size()) - 1;
}

void World::Build(const std::vector<RecordPlan>& plans) {
  // Sized before linking, so that a twin or nested index may name a later record and the addresses
  // taken below stay valid.
  records.resize(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    LV& lv = records[i];
    const RecordPlan& s = plans[i];
    lv.VertexType = s.type;
    lv.Position = s.position;
    lv.GeometryCallback = s.geometry >= 0 ? &Callback : nullptr;
    lv.SupportKeys[0] = s.geometry >= 0 ? static_cast<uint64_t>(s.geometry) : 0;
    lv.SupportKeys[1] = i;
    lv.Twin = s.twin >= 0 ? &records[s.twin] : nullptr;
    lv.SupportKeys[3] = s.nested >= 0 ? reinterpret_cast<uintptr_t>(&records[s.nested]) : 0;
  }
  // A second pass, so that every record is filled in and linked before the exact object is handed
  // one.
  for (size_t i = 0; i < plans.size(); ++i) {
    const RecordPlan& s = plans[i];
    if (!s.direct) {
      continue;
    }
    ZYLCldExactQuotient* pair = GetOrCreateRationalPair(*exact, &records[i]);
    // Without a pair the record simply goes without its planned values.
    if (pair != nullptr) {
      // undefinedT overrides t with NaN, while s is written either way.
      pair[0] = s.undefinedT ? ZYLCldFloatFieldExtension(NAN) : ExactOfMpq(s.t);
      pair[1] = ExactOfMpq(s.s);
    }
  }
}

}  // namespace lockstep
