// Example of the guide: where the filter and the exact object answer differently, and the operations
// that work on coordinate differences rounded to double. Uses only the public headers; returns 0 when
// every answer is the documented one.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ZYLR3DPredicates2Imp2Inter.h"
#include "arena.h"

namespace {

int g_failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++g_failures;
  }
}

// The triangle (1, 0, 0), (0, 1, 0), (0, 0, 0) in z = 0, whose local coordinates (u, v) are x and y; the
// other mesh's vertex of an FV record is the point (x, y, 0) held in its second key as a pointer.
const double kTriangle[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};

int WriteFVPoints(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly) {
  (void)vertexType;
  for (int i = 0; i < 9; ++i) {
    out[i] = kTriangle[i];
  }
  if (!ownElementOnly) {
    const double* vertex = reinterpret_cast<const double*>(static_cast<uintptr_t>(keys[1]));
    for (int i = 0; i < 3; ++i) {
      out[9 + i] = vertex[i];
    }
  }
  return 0;
}

ZYLR3DLocalVertexDataForPredicates InsideVertex(const double* point) {
  ZYLR3DLocalVertexDataForPredicates lv;
  lv.VertexType = FV;
  lv.Position = InIT;
  lv.SupportKeys[0] = 1;  // the triangle
  lv.SupportKeys[1] = reinterpret_cast<uintptr_t>(point);
  lv.GeometryCallback = &WriteFVPoints;
  return lv;
}

}  // namespace

int main() {
  ExampleArena arena;
  ZYLIR3DPredicates2* filter = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates();
  ZYLIR3DPredicates2* exact = ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromRationalCoordinates();
  filter->SetAllocator(&arena);
  exact->SetAllocator(&arena);

  // [guide:above-touching]
  // Two local edges that share the end Z: a from X to Z, b from Z to Y, rising through Z. Their u ranges
  // meet only at Z. The filter reads the heights along the path and says that b lies above a; the exact
  // object counts only ends that lie within the other edge's u range, finds none that decides, and says
  // false.
  const double x[3] = {0.2, 0.1, 0};
  const double z[3] = {0.4, 0.2, 0};
  const double y[3] = {0.6, 0.4, 0};
  ZYLR3DLocalVertexDataForPredicates lvX = InsideVertex(x);
  ZYLR3DLocalVertexDataForPredicates lvZ = InsideVertex(z);
  ZYLR3DLocalVertexDataForPredicates lvY = InsideVertex(y);
  const bool filterAbove = filter->IsAbove(&lvX, &lvZ, &lvZ, &lvY);  // true
  const bool exactAbove = exact->IsAbove(&lvX, &lvZ, &lvZ, &lvY);    // false
  // [/guide:above-touching]
  std::printf("touching edges: filter %d, exact object %d\n", filterAbove, exactAbove);
  Check(filterAbove && !exactAbove, "IsAbove on edges that touch: filter true, exact object false");

  // Edges that share a u range of positive length and do not touch: both objects agree.
  const double low0[3] = {0.1, 0.1, 0};
  const double low1[3] = {0.5, 0.1, 0};
  const double high0[3] = {0.3, 0.3, 0};
  const double high1[3] = {0.6, 0.3, 0};
  ZYLR3DLocalVertexDataForPredicates a1 = InsideVertex(low0);
  ZYLR3DLocalVertexDataForPredicates a2 = InsideVertex(low1);
  ZYLR3DLocalVertexDataForPredicates b1 = InsideVertex(high0);
  ZYLR3DLocalVertexDataForPredicates b2 = InsideVertex(high1);
  Check(filter->IsAbove(&a1, &a2, &b1, &b2) && exact->IsAbove(&a1, &a2, &b1, &b2), "overlapping u ranges: both true");

  // [guide:rounded-differences]
  // p, q, r turn clockwise: (q - p) x (r - p) = (2^60 - 1) * 2 - 1 * (2^61 - 1) = -1. The differences
  // 2^60 - 1 and 2^61 - 1 are not doubles: rounded, they are 2^60 and 2^61, and those rows are parallel.
  const double p[3] = {1, 0, 0};
  const double q[3] = {0x1p60, 1, 0};
  const double r[3] = {0x1p61, 2, 0};
  const double up[3] = {0, 0, 1};
  const int32_t planar = filter->SignOfOrientation2D(p, q, r);      // 0: the rounded differences
  const int32_t lifted = filter->SignOfOrientation3D(p, q, r, up);  // -1: the true orientation
  const double triangle[9] = {p[0], p[1], p[2], q[0], q[1], q[2], r[0], r[1], r[2]};
  int32_t longestEdge = -2;
  const bool nullArea = filter->IsANullAreaTriangle(triangle, &longestEdge);  // true, for the same reason
  // [/guide:rounded-differences]
  std::printf("clockwise points: SignOfOrientation2D %d, SignOfOrientation3D lifted %d, null area %d (edge %d)\n",
              planar, lifted, nullArea, longestEdge);
  Check(planar == 0, "SignOfOrientation2D: the sign for the rounded differences");
  Check(lifted == -1, "SignOfOrientation3D: the sign for the exact points");
  Check(exact->SignOfOrientation2D(p, q, r) == 0 && exact->SignOfOrientation3D(p, q, r, up) == -1,
        "the exact object gives the same two answers");
  Check(nullArea && longestEdge == 1, "IsANullAreaTriangle on the rounded edge vectors");

  // [guide:rounding]
  // The 3D point of a vertex as doubles: the exact object writes the nearest doubles of the exact point;
  // the filter writes a double from inside its own enclosure when that is narrow, which may differ from
  // the nearest one in the last bits.
  double fromFilter[3] = {0, 0, 0};
  double fromExact[3] = {0, 0, 0};
  filter->RoundToInitialCoordinatesType(&lvZ, fromFilter);
  exact->RoundToInitialCoordinatesType(&lvZ, fromExact);
  // [/guide:rounding]
  Check(fromExact[0] == 0.4 && fromExact[1] == 0.2 && fromExact[2] == 0.0, "exact object: the nearest doubles");
  for (int k = 0; k < 3; ++k) {
    Check(std::fabs(fromFilter[k] - fromExact[k]) <= 0x1p-40, "filter: within its narrow enclosure");
  }

  ZYLR3DLocalVertexDataForPredicates* records[] = {&lvX, &lvZ, &lvY, &a1, &a2, &b1, &b2};
  for (ZYLR3DLocalVertexDataForPredicates* lv : records) {
    filter->DeleteBarycentricCoordinates(lv);  // also releases the exact pairs the exact object made
  }
  delete exact;
  delete filter;
  return g_failures == 0 ? 0 : 1;
}
