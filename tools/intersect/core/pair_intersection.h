// Narrow phase: the exact intersection of one triangle of mesh A with one triangle of mesh B, as curve
// vertices (keys) and the segments between them. Decided on orientation signs of the input points
// (operation 25) and, for the overlap of two coplanar triangles, on the lexicographic order and the
// orientation of the overlap's corners in A's triangle (operations 14 and 12).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/records.h"

namespace zylr3d_tool {
namespace core {

// A segment between two vertices, with its carrier on each mesh: the edge it runs along, or the
// triangle it crosses.
struct RawSegment {
  NodeKey p;
  NodeKey q;
  ElementCode carrierA = 0;
  ElementCode carrierB = 0;
};

struct PairOutput {
  std::vector<NodeKey> nodes;
  std::vector<RawSegment> segments;
  uint64_t intersecting = 0;
  uint64_t coplanar = 0;
};

class PairIntersector {
 public:
  PairIntersector(const PreparedMesh& a, const PreparedMesh& b, const SideGeometry* geometryA,
                  ZYLIR3DPredicates2* filter)
      : a_(a), b_(b), geometryA_(geometryA), filter_(filter) {}

  // Adds what triangles ta (of A) and tb (of B) have in common to *out. False, with a message, when the
  // signs contradict each other or the library answers outside its codes.
  bool Intersect(uint32_t ta, uint32_t tb, PairOutput* out, std::string* error);

 private:
  struct Location {
    bool inside = false;  // in the closed triangle
    ElementKind kind = ElementKind::kTriangle;
    int index = 0;  // vertex index, or edge index (edge k joins vertices k + 1 and k + 2)
  };

  int Orient(const double* p, const double* q, const double* r, const double* s) {
    return filter_->SignOfOrientation3D(p, q, r, s);
  }
  // Orientation of three points projected along `axis` (the axis dropped).
  int Orient2(int axis, const double* p, const double* q, const double* r);
  // A point from three signs, one per triangle edge, positive towards the inside.
  static bool LocationFromSides(const int side[3], Location* location);
  bool Coplanar(uint32_t ta, uint32_t tb, PairOutput* out, std::string* error);
  bool OrderPolygon(uint32_t ta, std::vector<NodeKey>* corners, std::string* error);
  std::string Pair(uint32_t ta, uint32_t tb) const;

  const PreparedMesh& a_;
  const PreparedMesh& b_;
  const SideGeometry* geometryA_;
  ZYLIR3DPredicates2* filter_;
};

// The carrier of the segment from p to q of a triangle t (merged vertices `corners`): the edge of t
// whose closure holds both ends, else the triangle.
ElementCode CarrierOf(ElementCode p, ElementCode q, const std::array<uint32_t, 3>& corners, uint32_t t);

}  // namespace core
}  // namespace zylr3d_tool
