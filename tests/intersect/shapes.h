// Small closed meshes for the intersection tests, triangles counter-clockwise seen from outside.
#pragma once

#include <array>
#include <random>
#include <string>

#include "mesh.h"

namespace zylr3d_test {

using P3 = std::array<double, 3>;

// The tetrahedron on four points (any order; oriented outwards whatever the order, as long as the points
// are not coplanar).
zylr3d_tool::Mesh Tetrahedron(const P3& p0, const P3& p1, const P3& p2, const P3& p3, const std::string& name);

// An axis-aligned box, two triangles per side.
zylr3d_tool::Mesh Box(const P3& lo, const P3& hi, const std::string& name);

// An octahedron with corners at centre +- r along each axis.
zylr3d_tool::Mesh Octahedron(const P3& centre, double r, const std::string& name);

// The union of two meshes' points and triangles (two components, not checked for contact).
zylr3d_tool::Mesh Joined(const zylr3d_tool::Mesh& a, const zylr3d_tool::Mesh& b, const std::string& name);

// A random rotation (axis and angle uniform) about `centre`, then a shift, each coordinate rounded.
zylr3d_tool::Mesh RandomMotion(const zylr3d_tool::Mesh& mesh, const P3& centre, double shift, std::mt19937_64& rng,
                               const std::string& name);

}  // namespace zylr3d_test
