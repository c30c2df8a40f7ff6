// Create a filter, give it an allocator, ask an orientation, read the counters, destroy it.
#include <cstdio>
#include <cstdlib>

#include "ZYLR3DPredicates2Imp2Inter.h"

class MallocArena : public ZYLIR3DPredicatesAllocator {
 public:
  void* Allocate(std::size_t size) override { return std::malloc(size); }  // freed by the OS here
};

int main() {
  MallocArena arena;
  ZYLIR3DPredicates2* filter = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  filter->SetAllocator(&arena);

  const double p[3] = {0, 0, 0};
  const double q[3] = {1, 0, 0};
  const double r[3] = {0, 1, 0};
  const double above[3] = {0, 0, 1};
  const double inPlane[3] = {0.25, 0.25, 0};
  const int s1 = filter->SignOfOrientation3D(p, q, r, above);    // decided by the intervals
  const int s2 = filter->SignOfOrientation3D(p, q, r, inPlane);  // needs the exact object
  std::printf("orientation above: %d, in plane: %d\n", s1, s2);
  std::printf("filter calls: %u, exact calls: %u, error flag: %u\n", filter->GetIntervalCallCount(),
              filter->GetRationalCallCount(), filter->GetErrorFlag());
  delete filter;
  return 0;
}
