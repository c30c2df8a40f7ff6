// Exact references for the intersection tests, on GMP rationals and independent of the tool: the point
// of a curve vertex from its description, checked to lie inside the element of each mesh that it names;
// and a brute-force intersection of two meshes by constructions (every pair of triangles whose boxes
// meet, the edge-triangle crossings of both, the overlap of coplanar triangles clipped and reduced to
// its corners), giving the exact points and segments the tool must find.
#pragma once

#include <gmpxx.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "intersect.h"
#include "mesh.h"

namespace zylr3d_test {

struct Q3 {
  mpq_class x, y, z;
};
bool operator<(const Q3& a, const Q3& b);
bool operator==(const Q3& a, const Q3& b);
std::string ToString(const Q3& p);

using QSegment = std::pair<Q3, Q3>;  // smaller point first

// The exact point of a vertex from its two elements; false with a reason when the elements do not meet
// in one point, or the point is not inside both elements.
bool ExactVertexPoint(const zylr3d_tool::Mesh& a, const zylr3d_tool::Mesh& b, const zylr3d_tool::CurveVertex& v,
                      Q3* point, std::string* why);

struct ReferenceIntersection {
  std::set<Q3> points;
  std::set<QSegment> segments;
  std::vector<std::string> problems;  // configurations the reference cannot describe (should stay empty)
};

ReferenceIntersection BruteForceIntersection(const zylr3d_tool::Mesh& a, const zylr3d_tool::Mesh& b);

// Checks a result against the reference and the vertices against their descriptions; returns the
// differences (empty when they agree). Also checks the rounded points: within 2^-40 of the largest
// coordinate of the vertex's defining elements, exactly the point for a vertex of either mesh.
std::vector<std::string> CompareWithReference(const zylr3d_tool::Mesh& a, const zylr3d_tool::Mesh& b,
                                              const zylr3d_tool::IntersectionResult& result);

}  // namespace zylr3d_test
