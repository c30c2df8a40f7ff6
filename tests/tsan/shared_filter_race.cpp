// A misuse that ThreadSanitizer must report: one filter used by two threads at once. Each call adds one
// to the object's call counter without synchronisation. Run under ZYLR3D_TSAN only, as a control of the
// thread test: the sanitizer sees the library's code.
#include <cstdio>
#include <thread>

#include "ZYLR3DPredicates2Imp2Inter.h"

int main() {
  ZYLIR3DPredicates2* filter = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0}, r[3] = {0, 1, 0}, s[3] = {0, 0, 1};
  auto work = [&] {
    for (int i = 0; i < 10000; ++i) {
      filter->SignOfOrientation2D(p, q, r);
      filter->SignOfOrientation3D(p, q, r, s);
    }
  };
  std::thread a(work);
  std::thread b(work);
  a.join();
  b.join();
  std::printf("%u calls counted\n", filter->GetIntervalCallCount());
  delete filter;
  return 0;
}
