// The intersection of two triangles, decided on signs.
//
// Two triangles that are not coplanar meet in a segment, a point or nothing. The ends of that segment lie
// on the boundary of one of them, so they are found among: the vertices of either triangle that lie in
// the other's plane, located in the other triangle; and the edges of either triangle whose ends lie
// strictly on both sides of the other's plane, whose crossing point is located in the other triangle.
// Every such point is named by the element of each mesh in whose inside it lies, so two ways of finding
// one point give one key; more than two keys would contradict the geometry and are reported.
//
// Signs used (all of exact input points, operation 25):
// - side of a point x in the plane of (t0, t1, t2) with a point r off that plane, seen from the inside:
//   orient(t1, t2, x, r) * orient(t0, t1, t2, r) is positive when x lies on the inner side of the edge
//   (t1, t2), zero on its line;
// - where the segment (p, q) crosses the plane of (t0, t1, t2): orient(p, q, t[k+1], t[k+2]) has, for
//   the three edges, the signs of the crossing point's barycentric coordinates times one common sign.
// Coplanar triangles: the same sides in a projection along an axis that keeps the first triangle's
// orientation (orient of lifted points (x_i, x_j, 0) and (0, 0, 1)), then the overlap's corners ordered
// around it in A's triangle by the library.
#include "core/pair_intersection.h"

#include <algorithm>
#include <cmath>

#include "core/checked_sort.h"

namespace zylr3d_tool {
namespace core {
namespace {

bool AllSameStrict(const int s[3]) { return (s[0] > 0 && s[1] > 0 && s[2] > 0) || (s[0] < 0 && s[1] < 0 && s[2] < 0); }

bool AllZero(const int s[3]) { return s[0] == 0 && s[1] == 0 && s[2] == 0; }

// Keys found for one pair, without repeats.
struct KeySet {
  NodeKey keys[12];
  int size = 0;
  bool overflow = false;
  void Add(const NodeKey& key) {
    for (int i = 0; i < size; ++i) {
      if (keys[i] == key) {
        return;
      }
    }
    if (size == 12) {
      overflow = true;
      return;
    }
    keys[size++] = key;
  }
};

bool OnClosedEdge(ElementCode code, uint32_t v, uint32_t w) {
  switch (KindOf(code)) {
    case ElementKind::kVertex:
      return VertexOf(code) == v || VertexOf(code) == w;
    case ElementKind::kEdge:
      return code == EdgeCode(v, w);
    case ElementKind::kTriangle:
      return false;
  }
  return false;
}

}  // namespace

ElementCode CarrierOf(ElementCode p, ElementCode q, const std::array<uint32_t, 3>& corners, uint32_t t) {
  for (int k = 0; k < 3; ++k) {
    const uint32_t v = corners[(k + 1) % 3], w = corners[(k + 2) % 3];
    if (OnClosedEdge(p, v, w) && OnClosedEdge(q, v, w)) {
      return EdgeCode(v, w);
    }
  }
  return TriangleCode(t);
}

std::string PairIntersector::Pair(uint32_t ta, uint32_t tb) const {
  return "triangle " + std::to_string(ta) + " of mesh A and triangle " + std::to_string(tb) + " of mesh B";
}

int PairIntersector::Orient2(int axis, const double* p, const double* q, const double* r) {
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  const double lp[3] = {p[i], p[j], 0.0};
  const double lq[3] = {q[i], q[j], 0.0};
  const double lr[3] = {r[i], r[j], 0.0};
  static const double kUp[3] = {0.0, 0.0, 1.0};
  return filter_->SignOfOrientation3D(lp, lq, lr, kUp);
}

bool PairIntersector::LocationFromSides(const int side[3], Location* location) {
  int zeros = 0;
  int zero = -1, nonZero = -1;
  for (int k = 0; k < 3; ++k) {
    if (side[k] < 0) {
      location->inside = false;
      return true;
    }
    if (side[k] == 0) {
      ++zeros;
      zero = k;
    } else {
      nonZero = k;
    }
  }
  location->inside = true;
  if (zeros == 0) {
    location->kind = ElementKind::kTriangle;
  } else if (zeros == 1) {
    location->kind = ElementKind::kEdge;
    location->index = zero;
  } else if (zeros == 2) {
    location->kind = ElementKind::kVertex;  // on the lines of the two other edges: their common vertex
    location->index = nonZero;
  } else {
    return false;  // on all three lines: a degenerate triangle
  }
  return true;
}

namespace {

ElementCode ElementAt(const ElementKind kind, int index, const std::array<uint32_t, 3>& t, uint32_t triangle) {
  switch (kind) {
    case ElementKind::kVertex:
      return VertexCode(t[index]);
    case ElementKind::kEdge:
      return EdgeCode(t[(index + 1) % 3], t[(index + 2) % 3]);
    case ElementKind::kTriangle:
      break;
  }
  return TriangleCode(triangle);
}

}  // namespace

bool PairIntersector::Intersect(uint32_t ta, uint32_t tb, PairOutput* out, std::string* error) {
  const std::array<uint32_t, 3>& A = a_.Triangle(ta);
  const std::array<uint32_t, 3>& B = b_.Triangle(tb);
  const double* pa[3] = {a_.Point(A[0]), a_.Point(A[1]), a_.Point(A[2])};
  const double* pb[3] = {b_.Point(B[0]), b_.Point(B[1]), b_.Point(B[2])};

  // Sides of A's vertices with respect to B's plane, and of B's with respect to A's.
  int sa[3], sb[3];
  for (int i = 0; i < 3; ++i) {
    sa[i] = Orient(pb[0], pb[1], pb[2], pa[i]);
  }
  if (AllSameStrict(sa)) {
    return true;
  }
  for (int j = 0; j < 3; ++j) {
    sb[j] = Orient(pa[0], pa[1], pa[2], pb[j]);
  }
  if (AllSameStrict(sb)) {
    return true;
  }
  if (AllZero(sa) != AllZero(sb)) {
    *error = Pair(ta, tb) + ": one lies in the other's plane but not the other way round (a zero-area triangle?)";
    return false;
  }
  if (AllZero(sa)) {
    return Coplanar(ta, tb, out, error);
  }

  KeySet found;
  // 1. Vertices in the other triangle's plane, located in that triangle.
  for (int i = 0; i < 3; ++i) {
    if (sa[i] != 0) {
      continue;
    }
    const int off = sa[(i + 1) % 3] != 0 ? (i + 1) % 3 : (i + 2) % 3;
    int side[3];
    for (int k = 0; k < 3; ++k) {
      side[k] = Orient(pb[(k + 1) % 3], pb[(k + 2) % 3], pa[i], pa[off]) * sa[off];
    }
    Location at;
    if (!LocationFromSides(side, &at)) {
      *error = Pair(ta, tb) + ": a vertex lies on all three edge lines of mesh B's triangle";
      return false;
    }
    if (at.inside) {
      found.Add({VertexCode(A[i]), ElementAt(at.kind, at.index, B, tb)});
    }
  }
  for (int j = 0; j < 3; ++j) {
    if (sb[j] != 0) {
      continue;
    }
    const int off = sb[(j + 1) % 3] != 0 ? (j + 1) % 3 : (j + 2) % 3;
    int side[3];
    for (int k = 0; k < 3; ++k) {
      side[k] = Orient(pa[(k + 1) % 3], pa[(k + 2) % 3], pb[j], pb[off]) * sb[off];
    }
    Location at;
    if (!LocationFromSides(side, &at)) {
      *error = Pair(ta, tb) + ": a vertex lies on all three edge lines of mesh A's triangle";
      return false;
    }
    if (at.inside) {
      found.Add({ElementAt(at.kind, at.index, A, ta), VertexCode(B[j])});
    }
  }
  // 2. Edges whose ends lie strictly on both sides of the other triangle's plane.
  for (int k = 0; k < 3; ++k) {
    const int i1 = (k + 1) % 3, i2 = (k + 2) % 3;
    if (sa[i1] * sa[i2] >= 0) {
      continue;
    }
    int side[3];
    for (int m = 0; m < 3; ++m) {
      side[m] = Orient(pa[i1], pa[i2], pb[(m + 1) % 3], pb[(m + 2) % 3]);
    }
    const int common = side[0] != 0 ? side[0] : side[1] != 0 ? side[1] : side[2];
    for (int& s : side) {
      s *= common;  // the common sign removed: barycentric signs of the crossing point
    }
    Location at;
    if (!LocationFromSides(side, &at)) {
      *error = Pair(ta, tb) + ": an edge of mesh A crossing the plane lies in it";
      return false;
    }
    if (at.inside) {
      found.Add({EdgeCode(A[i1], A[i2]), ElementAt(at.kind, at.index, B, tb)});
    }
  }
  for (int k = 0; k < 3; ++k) {
    const int j1 = (k + 1) % 3, j2 = (k + 2) % 3;
    if (sb[j1] * sb[j2] >= 0) {
      continue;
    }
    int side[3];
    for (int m = 0; m < 3; ++m) {
      side[m] = Orient(pb[j1], pb[j2], pa[(m + 1) % 3], pa[(m + 2) % 3]);
    }
    const int common = side[0] != 0 ? side[0] : side[1] != 0 ? side[1] : side[2];
    for (int& s : side) {
      s *= common;
    }
    Location at;
    if (!LocationFromSides(side, &at)) {
      *error = Pair(ta, tb) + ": an edge of mesh B crossing the plane lies in it";
      return false;
    }
    if (at.inside) {
      found.Add({ElementAt(at.kind, at.index, A, ta), EdgeCode(B[j1], B[j2])});
    }
  }

  if (found.size == 0) {
    return true;
  }
  ++out->intersecting;
  if (found.size > 2) {
    *error = Pair(ta, tb) + ": " + std::to_string(found.size) +
             " distinct vertices where two triangles that are not coplanar meet (at most 2 exist)";
    return false;
  }
  out->nodes.push_back(found.keys[0]);
  if (found.size == 2) {
    const NodeKey& p = found.keys[0];
    const NodeKey& q = found.keys[1];
    out->nodes.push_back(q);
    out->segments.push_back({p, q, CarrierOf(p.a, q.a, A, ta), CarrierOf(p.b, q.b, B, tb)});
  }
  return true;
}

bool PairIntersector::Coplanar(uint32_t ta, uint32_t tb, PairOutput* out, std::string* error) {
  const std::array<uint32_t, 3>& A = a_.Triangle(ta);
  const std::array<uint32_t, 3>& B = b_.Triangle(tb);
  const double* pa[3] = {a_.Point(A[0]), a_.Point(A[1]), a_.Point(A[2])};
  const double* pb[3] = {b_.Point(B[0]), b_.Point(B[1]), b_.Point(B[2])};

  // A projection axis along which A's triangle keeps a non-zero area: tried from the largest component
  // of its rounded normal; the sign decides.
  double normal[3];
  {
    const double u[3] = {pa[1][0] - pa[0][0], pa[1][1] - pa[0][1], pa[1][2] - pa[0][2]};
    const double v[3] = {pa[2][0] - pa[0][0], pa[2][1] - pa[0][1], pa[2][2] - pa[0][2]};
    normal[0] = std::fabs(u[1] * v[2] - u[2] * v[1]);
    normal[1] = std::fabs(u[2] * v[0] - u[0] * v[2]);
    normal[2] = std::fabs(u[0] * v[1] - u[1] * v[0]);
  }
  int axes[3] = {0, 1, 2};
  std::sort(axes, axes + 3, [&](int x, int y) { return normal[x] > normal[y] || (normal[x] == normal[y] && x < y); });
  int axis = -1, sigA = 0;
  for (int k : axes) {
    sigA = Orient2(k, pa[0], pa[1], pa[2]);
    if (sigA != 0) {
      axis = k;
      break;
    }
  }
  if (axis < 0) {
    *error = Pair(ta, tb) + ": mesh A's triangle has zero area";
    return false;
  }
  const int sigB = Orient2(axis, pb[0], pb[1], pb[2]);
  if (sigB == 0) {
    *error = Pair(ta, tb) + ": mesh B's triangle has zero area in the common plane";
    return false;
  }
  // sideOfB[i][j]: side of B's vertex j of A's edge i, positive towards A's inside; sideOfA likewise.
  int sideOfB[3][3], sideOfA[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      sideOfB[i][j] = Orient2(axis, pa[(i + 1) % 3], pa[(i + 2) % 3], pb[j]) * sigA;
      sideOfA[i][j] = Orient2(axis, pb[(i + 1) % 3], pb[(i + 2) % 3], pa[j]) * sigB;
    }
  }
  KeySet found;
  for (int i = 0; i < 3; ++i) {
    const int side[3] = {sideOfA[0][i], sideOfA[1][i], sideOfA[2][i]};
    Location at;
    if (!LocationFromSides(side, &at)) {
      *error = Pair(ta, tb) + ": mesh B's triangle is degenerate in the common plane";
      return false;
    }
    if (at.inside) {
      found.Add({VertexCode(A[i]), ElementAt(at.kind, at.index, B, tb)});
    }
  }
  for (int j = 0; j < 3; ++j) {
    const int side[3] = {sideOfB[0][j], sideOfB[1][j], sideOfB[2][j]};
    Location at;
    if (!LocationFromSides(side, &at)) {
      *error = Pair(ta, tb) + ": mesh A's triangle is degenerate in the common plane";
      return false;
    }
    if (at.inside) {
      found.Add({ElementAt(at.kind, at.index, A, ta), VertexCode(B[j])});
    }
  }
  // Edges crossing at a point inside both: the ends of each strictly on both sides of the other.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3, i1 = (i + 1) % 3, i2 = (i + 2) % 3;
      if (sideOfB[i][j1] * sideOfB[i][j2] < 0 && sideOfA[j][i1] * sideOfA[j][i2] < 0) {
        found.Add({EdgeCode(A[i1], A[i2]), EdgeCode(B[j1], B[j2])});
      }
    }
  }
  if (found.overflow) {
    *error = Pair(ta, tb) + ": more vertices than the overlap of two triangles has";
    return false;
  }
  if (found.size == 0) {
    return true;
  }
  ++out->intersecting;
  ++out->coplanar;
  std::vector<NodeKey> corners(found.keys, found.keys + found.size);
  if (corners.size() > 6) {
    *error = Pair(ta, tb) + ": " + std::to_string(corners.size()) + " corners for the overlap of two triangles";
    return false;
  }
  if (corners.size() >= 3 && !OrderPolygon(ta, &corners, error)) {
    *error = Pair(ta, tb) + ": " + *error;
    return false;
  }
  for (const NodeKey& c : corners) {
    out->nodes.push_back(c);
  }
  const size_t n = corners.size();
  const size_t sides = n == 1 ? 0 : n == 2 ? 1 : n;
  for (size_t k = 0; k < sides; ++k) {
    const NodeKey& p = corners[k];
    const NodeKey& q = corners[(k + 1) % n];
    out->segments.push_back({p, q, CarrierOf(p.a, q.a, A, ta), CarrierOf(p.b, q.b, B, tb)});
  }
  return true;
}

// Orders the corners of a convex overlap around it: lexicographically in A's triangle (operation 14),
// then each corner on one side or the other of the line from the first to the last (operation 12).
bool PairIntersector::OrderPolygon(uint32_t ta, std::vector<NodeKey>* corners, std::string* error) {
  const std::array<uint32_t, 3>& A = a_.Triangle(ta);
  const size_t n = corners->size();
  LV records[6];
  for (size_t i = 0; i < n; ++i) {
    const NodeKey& c = (*corners)[i];
    InitRecord(&records[i], VertexTypeOf(KindOf(c.a), KindOf(c.b)), c.a, c.b, geometryA_);
    records[i].Position = PositionInTriangle(c.a, A);
  }
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) {
    order[i] = static_cast<uint32_t>(i);
  }
  SortFailure failure;
  uint64_t comparisons = 0;
  bool ok = CheckedSort(
      &order,
      [&](uint32_t x, uint32_t y) { return filter_->GiveLexicographicOrderInTriangle(&records[x], &records[y]); }, true,
      &failure, &comparisons);
  std::vector<NodeKey> cycle;
  if (!ok) {
    *error = failure.code == 0 ? "two corners of a coplanar overlap at one place"
                               : "lexicographic order in a triangle answered " + std::to_string(failure.code);
  } else {
    LV* first = &records[order.front()];
    LV* last = &records[order.back()];
    std::vector<NodeKey> upper;
    cycle.push_back((*corners)[order.front()]);
    for (size_t m = 1; ok && m + 1 < n; ++m) {
      const int32_t s = filter_->SignOfOrientationOfLVs(first, last, first, &records[order[m]]);
      if (s == -1) {
        cycle.push_back((*corners)[order[m]]);
      } else if (s == 1) {
        upper.push_back((*corners)[order[m]]);
      } else {
        ok = false;
        *error = s == 0 ? "a corner of a coplanar overlap lies between two others"
                        : "orientation of local vertices answered " + std::to_string(s);
      }
    }
    cycle.push_back((*corners)[order.back()]);
    cycle.insert(cycle.end(), upper.rbegin(), upper.rend());
  }
  for (size_t i = 0; i < n; ++i) {
    filter_->DeleteBarycentricCoordinates(&records[i]);
  }
  if (ok) {
    corners->swap(cycle);
  }
  return ok;
}

}  // namespace core
}  // namespace zylr3d_tool
