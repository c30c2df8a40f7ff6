// A caller of the installed library: the public headers only, the exported entry points only.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZYLR3DDiagnostics.h"
#include "ZYLR3DPredicates2Imp2Inter.h"

namespace {

// Blocks are freed together in the destructor and not one by one, so the arena must outlive
// whatever still uses memory from it.
class MallocArena : public ZYLIR3DPredicatesAllocator {
 public:
  ~MallocArena() override {
    for (void* p : blocks_) {
      std::free(p);
    }
  }
  void* Allocate(std::size_t size) override {
    // malloc(0) may return null, which would look like a failed allocation, so a zero size asks
    // for one byte. A real failure is stored and returned as null, which free accepts.
    blocks_.push_back(std::malloc(size == 0 ? 1 : size));
    return blocks_.back();
  }

 private:
  std::vector<void*> blocks_;
};

void Collect(const char* line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); }

int failures = 0;
// A failed check is only counted, so main runs on and reports every failure before it returns 1.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
  std::vector<std::string> lines;
  ZYLR3DSetDiagnosticSink(&Collect, &lines);
  Check(VANTREX_PQE2_INTERNAL_ZYLR3DPredicates2Imp2() == 1, "marker returns 1");
  Check(ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromDoubleCoordinates() == nullptr, "no double object");
  MallocArena arena;
  ZYLIR3DPredicates2* filter = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  ZYLIR3DPredicates2* exact = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  Check(filter != nullptr && exact != nullptr, "factories");
  Check(filter->GetErrorFlag() == 0 && filter->GetIntervalCallCount() == 0 && filter->GetRationalCallCount() == 0,
        "fresh filter");
  filter->SetRationalPredicates(exact);  // the filter owns it now
  filter->SetAllocator(&arena);
  const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0}, r[3] = {0, 1, 0}, s[3] = {0, 0, 1};
  const int sign = filter->SignOfOrientation3D(p, q, r, s);
  std::printf("orientation %d, filter calls %u, exact calls %u\n", sign, filter->GetIntervalCallCount(),
              filter->GetRationalCallCount());
  // The exact object goes with the filter that owns it, so it gets no delete here. This must run
  // while the arena still exists.
  delete filter;
  // The sink holds a pointer to lines, so it is detached before main ends.
  ZYLR3DSetDiagnosticSink(nullptr, nullptr);
  std::printf(failures == 0 ? "consumer ok\n" : "consumer failed\n");
  return failures == 0 ? 0 : 1;
}
