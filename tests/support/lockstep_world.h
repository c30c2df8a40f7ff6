// The two worlds of the lockstep differentials of the exact object against its reference
// (test_exact_vertices_differential, test_exact_higher_differential): one table of geometry that every
// record's callback reads, records built from plans (twins, nested records, pairs written directly), and
// an exact object on an allocator that logs every call and fails on a schedule.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

#include "frame/rational_predicates.h"
#include "public/ZYLIR3DPredicatesAllocator.h"
#include "public/ZYLR3DLocalVertexDataForPredicates.h"

namespace lockstep {

using LV = ZYLR3DLocalVertexDataForPredicates;

// The points a record's callback gives: all defining elements, and its own element.
struct Geometry {
  std::vector<double> all;
  std::vector<double> own;
};

// The table the callback reads (keys[0] indexes it); the tests clear it between cases.
extern std::vector<Geometry> gGeometry;

// keys[0]: index into gGeometry; at most as many doubles as the library's buffer of the call holds.
int Callback(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly);

std::vector<double> Concat(std::initializer_list<std::vector<double>> parts);

// Adds a geometry to the table; its index.
int AddGeometry(std::vector<double> all, std::vector<double> own);

// An allocator that logs every call and fails on a schedule, identical in both worlds.
class LoggingAllocator : public ZYLIR3DPredicatesAllocator {
 public:
  explicit LoggingAllocator(uint64_t failMask) : failMask_(failMask) {}
  ~LoggingAllocator() override {
    for (void* p : blocks_) {
      ::operator delete(p, std::align_val_t(alignof(std::max_align_t)));
    }
  }
  void* Allocate(std::size_t size) override {
    const bool fail = ((failMask_ >> (log.size() % 64)) & 1) != 0;
    log.push_back(fail ? -static_cast<long>(size) : static_cast<long>(size));
    if (fail) {
      return nullptr;
    }
    void* p = ::operator new(size, std::align_val_t(alignof(std::max_align_t)));
    blocks_.push_back(p);
    return p;
  }
  std::vector<long> log;  // sizes, negative for a call that returned null

 private:
  uint64_t failMask_;
  std::vector<void*> blocks_;
};

// What a record is made of. `direct`: its pair is written with (t, s) when the world is built, instead
// of being computed from the geometry (-1 / -1 for an undefined value).
struct RecordPlan {
  int32_t type;
  int32_t position;
  int geometry;  // -1: no callback
  int twin;      // -1: none
  int nested;    // -1: none (CoplanarIE only)
  bool direct = false;
  mpq_class t = 0;
  mpq_class s = 0;
  bool undefinedT = false;
};

struct World {
  explicit World(uint64_t failMask) : allocator(failMask), exact(new ZYLR3DPredicates2FromRationalCoordinates()) {
    exact->SetAllocator(&allocator);
  }
  ~World() {
    for (LV& lv : records) {
      exact->DeleteBarycentricCoordinates(&lv);
    }
  }
  // The records of `plans`; pairs written directly where a plan says so.
  void Build(const std::vector<RecordPlan>& plans);
  LV* At(int i) { return i < 0 ? nullptr : &records[i]; }

  LoggingAllocator allocator;
  std::unique_ptr<ZYLR3DPredicates2FromRationalCoordinates> exact;
  std::deque<LV> records;
};

}  // namespace lockstep
