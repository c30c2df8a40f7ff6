// Brute-force exact intersection of two meshes, and checks of the tool's vertices, on mpq_class.
#include "exact_intersection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace zylr3d_test {
namespace {

using zylr3d_tool::CurveVertex;
using zylr3d_tool::Element;
using zylr3d_tool::ElementKind;
using zylr3d_tool::Mesh;

// A finite double is itself a rational, so the conversion is exact and the tests built on these
// points carry no rounding error; the coordinates must be finite, as NaN and infinity have no
// rational value.
Q3 Point(const Mesh& m, uint32_t v) {
  return {mpq_class(m.points[v][0]), mpq_class(m.points[v][1]), mpq_class(m.points[v][2])};
}
Q3 Sub(const Q3& a, const Q3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Q3 Add(const Q3& a, const Q3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Q3 Scale(const Q3& a, const mpq_class& s) { return {a.x * s, a.y * s, a.z * s}; }
Q3 Cross(const Q3& a, const Q3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
mpq_class Dot(const Q3& a, const Q3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool IsZero(const Q3& a) { return sgn(a.x) == 0 && sgn(a.y) == 0 && sgn(a.z) == 0; }

// Inside the open segment (p, q).
bool InOpenSegment(const Q3& x, const Q3& p, const Q3& q) {
  const Q3 d = Sub(q, p);
  // A zero cross product means x is on the line through p and q. The two ends must differ, since
  // the parameter below divides by the squared length of d.
  if (!IsZero(Cross(Sub(x, p), d))) {
    return false;
  }
  // Parameter of x along the segment: for p = (0,0,0), q = (4,0,0), x = (1,0,0) it is 4/16 = 1/4.
  // The ends give 0 and 1 and are refused, because they belong to the vertices.
  const mpq_class t = Dot(Sub(x, p), d) / Dot(d, d);
  return t > 0 && t < 1;
}

// Signs of x against the three edges of (t0, t1, t2) in its plane, positive inside; x in that plane.
void EdgeSides(const Q3 t[3], const Q3& x, mpq_class g[3]) {
  // The normal comes from the triangle's own winding, so reversing the corners flips both factors
  // of the product and inside stays positive. g[k] belongs to the side opposite corner k and is
  // linear in x, which the clipping code relies on. For (0,0,0), (1,0,0), (0,1,0) and x =
  // (1/4,1/4,0) the values are 1/2, 1/4, 1/4.
  const Q3 n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
  for (int k = 0; k < 3; ++k) {
    const Q3& u = t[(k + 1) % 3];
    const Q3& w = t[(k + 2) % 3];
    g[k] = Dot(n, Cross(Sub(w, u), Sub(x, u)));
  }
}

bool InOpenTriangle(const Q3& x, const Q3 t[3]) {
  const Q3 n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
  // The plane has to be tested first: EdgeSides ignores any offset of x along the normal, so a
  // point above the triangle would otherwise pass.
  if (sgn(Dot(n, Sub(x, t[0]))) != 0) {
    return false;
  }
  mpq_class g[3];
  EdgeSides(t, x, g);
  return sgn(g[0]) > 0 && sgn(g[1]) > 0 && sgn(g[2]) > 0;
}

// Points on sides and corners count as inside. The plane is not tested here, so the caller must
// pass a point already in it, and the triangle must have area, as a zero normal makes all three
// values 0 and accepts everything.
bool InClosedTriangle(const Q3& x, const Q3 t[3]) {
  mpq_class g[3];
  EdgeSides(t, x, g);
  return sgn(g[0]) >= 0 && sgn(g[1]) >= 0 && sgn(g[2]) >= 0;
}

void Triangle(const Mesh& m, uint32_t t, Q3 out[3]) {
  for (int k = 0; k < 3; ++k) {
    out[k] = Point(m, m.triangles[t][k]);
  }
}

// Elements are matched strictly: a point at the end of an edge fails as kEdge, and one on a side
// fails as kTriangle. A vertex description passes only if it names the smallest element holding
// the point.
bool OnElement(const Mesh& m, const Element& e, const Q3& x, std::string* why, const char* which) {
  switch (e.kind) {
    case ElementKind::kVertex:
      if (!(Point(m, e.first) == x)) {
        *why = std::string("not at its vertex of mesh ") + which;
        return false;
      }
      return true;
    case ElementKind::kEdge:
      if (!InOpenSegment(x, Point(m, e.first), Point(m, e.second))) {
        *why = std::string("not inside its edge of mesh ") + which;
        return false;
      }
      return true;
    case ElementKind::kTriangle: {
      Q3 t[3];
      Triangle(m, e.first, t);
      if (!InOpenTriangle(x, t)) {
        *why = std::string("not inside its triangle of mesh ") + which;
        return false;
      }
      return true;
    }
  }
  return false;
}

// The point where the segment (p, q) meets the plane of t, if it crosses it at one point.
bool SegmentPlane(const Q3& p, const Q3& q, const Q3 t[3], Q3* x) {
  const Q3 n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
  const mpq_class den = Dot(n, Sub(q, p));
  // Zero means the segment's direction is parallel to the plane, which includes lying in it, so
  // there is no single meeting point and the division below must not be reached.
  if (sgn(den) == 0) {
    return false;
  }
  *x = Add(p, Scale(Sub(q, p), Dot(n, Sub(t[0], p)) / den));
  // This point is on the line through p and q but may fall outside the segment; callers either
  // know that the ends are on opposite sides or check afterwards with OnElement.
  return true;
}

// Largest absolute coordinate of the points of an element.
double Magnitude(const Mesh& m, const Element& e) {
  std::vector<uint32_t> vs;
  if (e.kind == ElementKind::kTriangle) {
    vs.assign(m.triangles[e.first].begin(), m.triangles[e.first].end());
  } else {
    vs.push_back(e.first);
    if (e.kind == ElementKind::kEdge) {
      vs.push_back(e.second);
    }
  }
  double mag = 0;
  for (uint32_t v : vs) {
    for (double c : m.points[v]) {
      mag = std::max(mag, std::fabs(c));
    }
  }
  return mag;
}

// Corners of the convex hull of coplanar points (normal n), in order; collinear and repeated points
// dropped. One or two points for a degenerate set.
std::vector<Q3> HullCorners(std::vector<Q3> pts, const Q3& n) {
  // Exact equality is enough to drop repeats, and clipping does produce them: a two-point polygon
  // is walked in both directions and can yield the same crossing twice.
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() <= 2) {
    return pts;
  }
  // Project along the largest exact component of n.
  const mpq_class ax = abs(n.x), ay = abs(n.y), az = abs(n.z);
  // Dropping the axis where n is largest keeps distinct points of the plane distinct in the
  // projection, since that component is not zero for a non-zero n. For n = (1,-3,2) y is dropped
  // and u, v are x, z.
  const int drop = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
  auto u = [&](const Q3& p) -> const mpq_class& { return drop == 0 ? p.y : p.x; };
  auto v = [&](const Q3& p) -> const mpq_class& { return drop == 2 ? p.y : p.z; };
  // The chains below need the points ordered by the projected coordinates, which the earlier x, y,
  // z order does not guarantee.
  std::sort(pts.begin(), pts.end(),
            [&](const Q3& a, const Q3& b) { return u(a) < u(b) || (u(a) == u(b) && v(a) < v(b)); });
  auto cross = [&](const Q3& o, const Q3& a, const Q3& b) -> mpq_class {
    return (u(a) - u(o)) * (v(b) - v(o)) - (v(a) - v(o)) * (u(b) - u(o));
  };
  std::vector<Q3> hull;
  // The first pass builds the lower chain from left to right, the second the upper chain from
  // right to left.
  for (int pass = 0; pass < 2; ++pass) {
    const size_t start = hull.size();
    for (size_t k = 0; k < pts.size(); ++k) {
      const Q3& p = pass == 0 ? pts[k] : pts[pts.size() - 1 - k];
      // Removing on zero as well as on a right turn drops collinear points: with (0,0), (1,0),
      // (2,0) the middle one goes. The limit start + 2 keeps the second pass from eating into the
      // first chain.
      while (hull.size() >= start + 2 && sgn(cross(hull[hull.size() - 2], hull.back(), p)) <= 0) {
        hull.pop_back();
      }
      hull.push_back(p);
    }
    // The last point of each chain is the first of the other, so it is left out here. Three
    // collinear points thus leave just their two extremes, one from each pass.
    hull.pop_back();
  }
  if (hull.size() == 2 && hull[0] == hull[1]) {
    hull.pop_back();
  }
  return hull;
}

// A fixed order of the ends makes a segment's set key independent of the direction in which it was
// found.
QSegment Ordered(const Q3& p, const Q3& q) { return p < q ? QSegment{p, q} : QSegment{q, p}; }

// A crossing at a shared corner is reported by several edges; merging equal points makes the size
// of the list a count of distinct points, on which the caller bases its decision.
void AddUnique(std::vector<Q3>* pts, const Q3& x) {
  if (std::find(pts->begin(), pts->end(), x) == pts->end()) {
    pts->push_back(x);
  }
}

// Edge (p, q) against the closed triangle t: the points where they meet (0, 1 or 2, the ends of the
// common segment when the edge lies in the triangle's plane).
void EdgeAgainstTriangle(const Q3& p, const Q3& q, const Q3 t[3], std::vector<Q3>* out) {
  const Q3 n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
  const int sp = sgn(Dot(n, Sub(p, t[0]))), sq = sgn(Dot(n, Sub(q, t[0])));
  // Both ends strictly on the same side of the plane: no contact. A zero sign goes on, as touching
  // counts.
  if (sp * sq > 0) {
    return;
  }
  if (sp == 0 && sq == 0) {
    // Clip x(s) = p + s (q - p), s in [0, 1], by the three sides g_k(x(s)) >= 0 (linear in s).
    mpq_class lo(0), hi(1);
    mpq_class g0[3], g1[3];
    EdgeSides(t, p, g0);
    EdgeSides(t, q, g1);
    for (int k = 0; k < 3; ++k) {
      // g goes from g0 at s = 0 to g1 at s = 1. With no slope the edge runs parallel to this side,
      // so it is wholly outside or not limited by it.
      const mpq_class slope = g1[k] - g0[k];
      if (sgn(slope) == 0) {
        if (sgn(g0[k]) < 0) {
          return;
        }
      } else {
        // Where g reaches zero. A rising g bounds s from below, a falling one from above: g0 = -1
        // and g1 = 3 give slope 4 and root 1/4, so lo becomes at least 1/4.
        const mpq_class root = -g0[k] / slope;
        if (sgn(slope) > 0) {
          lo = std::max(lo, root);
        } else {
          hi = std::min(hi, root);
        }
      }
    }
    // Equal bounds are a touch at one point, not a miss; AddUnique then merges the two identical
    // ends.
    if (lo > hi) {
      return;
    }
    AddUnique(out, Add(p, Scale(Sub(q, p), lo)));
    AddUnique(out, Add(p, Scale(Sub(q, p), hi)));
    return;
  }
  Q3 x;
  // An end lying in the plane is itself the meeting point. Otherwise the signs are opposite, so
  // SegmentPlane cannot meet a zero denominator and its result need not be tested.
  if (sp == 0) {
    x = p;
  } else if (sq == 0) {
    x = q;
  } else {
    SegmentPlane(p, q, t, &x);
  }
  if (InClosedTriangle(x, t)) {
    AddUnique(out, x);
  }
}

}  // namespace

// Lexicographic and exact, hence consistent with operator==; the sets of points and segments and
// Ordered depend on that.
bool operator<(const Q3& a, const Q3& b) {
  if (a.x != b.x)
    return a.x < b.x;
  if (a.y != b.y)
    return a.y < b.y;
  return a.z < b.z;
}
bool operator==(const Q3& a, const Q3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// For messages only: the coordinates are rounded for printing, so two different points may look
// the same.
std::string ToString(const Q3& p) {
  std::ostringstream out;
  out << "(" << p.x.get_d() << ", " << p.y.get_d() << ", " << p.z.get_d() << ")";
  return out.str();
}

// A vertex on either side fixes the point directly. The other pairs are constructed from lines and
// planes, which ignore where the elements end, so the final OnElement calls decide whether the
// point is really inside both.
bool ExactVertexPoint(const Mesh& a, const Mesh& b, const CurveVertex& v, Q3* point, std::string* why) {
  const Element& ea = v.onA;
  const Element& eb = v.onB;
  if (ea.kind == ElementKind::kVertex) {
    *point = Point(a, ea.first);
  } else if (eb.kind == ElementKind::kVertex) {
    *point = Point(b, eb.first);
  } else if (ea.kind == ElementKind::kEdge && eb.kind == ElementKind::kEdge) {
    const Q3 p = Point(a, ea.first), q = Point(a, ea.second), r = Point(b, eb.first), s = Point(b, eb.second);
    const Q3 n = Cross(Sub(q, p), Sub(s, r));
    // A zero n means parallel directions; a non-zero product with r - p means skew lines. Past
    // this test the lines meet in exactly one point.
    if (IsZero(n) || sgn(Dot(n, Sub(r, p))) != 0) {
      *why = "edges parallel or not in one plane";
      return false;
    }
    // Parameter along (p, q): for p = (0,0,0), q = (2,0,0), r = (1,-1,0), s = (1,1,0), n is
    // (0,0,4) and t = 8/16 = 1/2, giving (1,0,0).
    const mpq_class t = Dot(Cross(Sub(r, p), Sub(s, r)), n) / Dot(n, n);
    *point = Add(p, Scale(Sub(q, p), t));
  } else if (ea.kind == ElementKind::kEdge && eb.kind == ElementKind::kTriangle) {
    Q3 t[3];
    Triangle(b, eb.first, t);
    if (!SegmentPlane(Point(a, ea.first), Point(a, ea.second), t, point)) {
      *why = "edge parallel to the triangle";
      return false;
    }
  } else if (ea.kind == ElementKind::kTriangle && eb.kind == ElementKind::kEdge) {
    Q3 t[3];
    Triangle(a, ea.first, t);
    if (!SegmentPlane(Point(b, eb.first), Point(b, eb.second), t, point)) {
      *why = "edge parallel to the triangle";
      return false;
    }
  } else {
    *why = "two triangles";
    return false;
  }
  return OnElement(a, ea, *point, why, "A") && OnElement(b, eb, *point, why, "B");
}

ReferenceIntersection BruteForceIntersection(const Mesh& a, const Mesh& b) {
  ReferenceIntersection ref;
  std::set<Q3> onSegments;
  for (uint32_t ta = 0; ta < a.triangles.size(); ++ta) {
    double alo[3], ahi[3];
    for (int c = 0; c < 3; ++c) {
      alo[c] = ahi[c] = a.points[a.triangles[ta][0]][c];
      for (int k = 1; k < 3; ++k) {
        alo[c] = std::min(alo[c], a.points[a.triangles[ta][k]][c]);
        ahi[c] = std::max(ahi[c], a.points[a.triangles[ta][k]][c]);
      }
    }
    Q3 A[3];
    Triangle(a, ta, A);
    for (uint32_t tb = 0; tb < b.triangles.size(); ++tb) {
      bool apart = false;
      for (int c = 0; c < 3 && !apart; ++c) {
        double blo = b.points[b.triangles[tb][0]][c], bhi = blo;
        for (int k = 1; k < 3; ++k) {
          blo = std::min(blo, b.points[b.triangles[tb][k]][c]);
          bhi = std::max(bhi, b.points[b.triangles[tb][k]][c]);
        }
        // Comparing doubles is exact, so this shortcut loses no contact; the strict comparisons
        // let boxes that merely touch go on to the full test.
        apart = bhi < alo[c] || blo > ahi[c];
      }
      if (apart) {
        continue;
      }
      Q3 B[3];
      Triangle(b, tb, B);
      const Q3 nB = Cross(Sub(B[1], B[0]), Sub(B[2], B[0]));
      int sa[3];
      for (int i = 0; i < 3; ++i) {
        sa[i] = sgn(Dot(nB, Sub(A[i], B[0])));
      }
      std::vector<Q3> pts;
      if (sa[0] == 0 && sa[1] == 0 && sa[2] == 0) {
        // Coplanar: A's triangle clipped by B's three sides.
        std::vector<Q3> poly(A, A + 3);
        // Each round cuts the polygon left by the previous one with one side of B; an empty
        // polygon ends the loop early.
        for (int k = 0; k < 3 && !poly.empty(); ++k) {
          std::vector<Q3> next;
          for (size_t m = 0; m < poly.size(); ++m) {
            const Q3& p = poly[m];
            const Q3& q = poly[(m + 1) % poly.size()];
            mpq_class gp[3], gq[3];
            EdgeSides(B, p, gp);
            EdgeSides(B, q, gq);
            if (sgn(gp[k]) >= 0) {
              next.push_back(p);
            }
            // Only a strict change of sign adds a crossing; a corner exactly on the side has
            // already been kept above. With gp = 1 and gq = -3 the cut is at 1/4 of the way from p
            // to q.
            if (sgn(gp[k]) * sgn(gq[k]) < 0) {
              next.push_back(Add(p, Scale(Sub(q, p), gp[k] / (gp[k] - gq[k]))));
            }
          }
          poly.swap(next);
        }
        pts = HullCorners(poly, nB);
        for (const Q3& p : pts) {
          ref.points.insert(p);
        }
        // Overlaps that shrink to a line give one segment, those with area their outline; a single
        // touching point is recorded only in ref.points.
        if (pts.size() == 2) {
          ref.segments.insert(Ordered(pts[0], pts[1]));
        } else if (pts.size() >= 3) {
          for (size_t m = 0; m < pts.size(); ++m) {
            ref.segments.insert(Ordered(pts[m], pts[(m + 1) % pts.size()]));
          }
        }
        continue;
      }
      // Both directions are needed, because an end of the common segment may come from an edge of
      // either triangle.
      for (int k = 0; k < 3; ++k) {
        EdgeAgainstTriangle(A[k], A[(k + 1) % 3], B, &pts);
        EdgeAgainstTriangle(B[k], B[(k + 1) % 3], A, &pts);
      }
      for (const Q3& p : pts) {
        ref.points.insert(p);
      }
      // Two triangles with area in different planes share at most one segment, so more than two
      // distinct points is reported as a problem instead of being guessed at.
      if (pts.size() == 2) {
        ref.segments.insert(Ordered(pts[0], pts[1]));
      } else if (pts.size() > 2) {
        ref.problems.push_back("triangles " + std::to_string(ta) + " and " + std::to_string(tb) + " meet in " +
                               std::to_string(pts.size()) + " points");
      }
    }
  }
  return ref;
}

std::vector<std::string> CompareWithReference(const Mesh& a, const Mesh& b,
                                              const zylr3d_tool::IntersectionResult& result) {
  std::vector<std::string> differences;
  const ReferenceIntersection ref = BruteForceIntersection(a, b);
  for (const std::string& p : ref.problems) {
    differences.push_back("reference: " + p);
  }
  // Kept parallel to result.vertices, because the segments refer to vertices by index. A vertex
  // that fails below keeps its slot, with zeros or the point computed before the failure, so its
  // segments can appear as further differences.
  std::vector<Q3> exact(result.vertices.size());
  std::set<Q3> found;
  for (size_t i = 0; i < result.vertices.size(); ++i) {
    const CurveVertex& v = result.vertices[i];
    std::string why;
    if (!ExactVertexPoint(a, b, v, &exact[i], &why)) {
      differences.push_back("vertex " + std::to_string(i) + " (" + zylr3d_tool::VertexTypeName(v.type) + "): " + why);
      continue;
    }
    if (!found.insert(exact[i]).second) {
      differences.push_back("vertex " + std::to_string(i) + " repeats the point " + ToString(exact[i]));
    }
    // The rounded point.
    const double bound = std::ldexp(std::max(Magnitude(a, v.onA), Magnitude(b, v.onB)), -40);
    // The bound scales with the defining elements: a largest coordinate of 1024 allows an error of
    // 2^-30.
    const mpq_class coords[3] = {exact[i].x, exact[i].y, exact[i].z};
    for (int c = 0; c < 3; ++c) {
      const mpq_class error = abs(mpq_class(v.point[c]) - coords[c]);
      const bool own = v.onA.kind == ElementKind::kVertex || v.onB.kind == ElementKind::kVertex;
      // A mesh vertex already has double coordinates, so no rounding at all is accepted there.
      if ((own && sgn(error) != 0) || error > mpq_class(bound)) {
        differences.push_back("vertex " + std::to_string(i) + ": rounded coordinate " + std::to_string(c) + " off by " +
                              std::to_string(error.get_d()));
      }
    }
  }
  // Both directions are checked: this loop finds points the result lacks, the next one those it
  // should not have.
  for (const Q3& p : ref.points) {
    if (found.count(p) == 0) {
      differences.push_back("missing vertex at " + ToString(p));
    }
  }
  for (const Q3& p : found) {
    if (ref.points.count(p) == 0) {
      differences.push_back("extra vertex at " + ToString(p));
    }
  }
  std::set<QSegment> segments;
  for (const auto& s : result.segments) {
    // Segments are compared by the exact ends, not the rounded ones, so rounding cannot cause a
    // mismatch here.
    segments.insert(Ordered(exact[s[0]], exact[s[1]]));
  }
  for (const QSegment& s : ref.segments) {
    if (segments.count(s) == 0) {
      differences.push_back("missing segment " + ToString(s.first) + " - " + ToString(s.second));
    }
  }
  for (const QSegment& s : segments) {
    if (ref.segments.count(s) == 0) {
      differences.push_back("extra segment " + ToString(s.first) + " - " + ToString(s.second));
    }
  }
  return differences;
}

}  // namespace zylr3d_test
