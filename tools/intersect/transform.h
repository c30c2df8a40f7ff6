// Meshes made from meshes: rotated and shifted copies (coordinates rounded to doubles), and the default
// pair of the command line.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "mesh.h"

namespace zylr3d_tool {

// The centre and the diagonal (largest minus smallest coordinates) of the mesh's box.
std::array<double, 3> BoxCentre(const Mesh& mesh);
std::array<double, 3> BoxDiagonal(const Mesh& mesh);

// A copy rotated by `degrees` about the line through `centre` along `axis` (any length but zero).
Mesh Rotated(const Mesh& mesh, const std::array<double, 3>& axis, double degrees, const std::array<double, 3>& centre,
             const std::string& name);
// A copy moved by `offset`.
Mesh Shifted(const Mesh& mesh, const std::array<double, 3>& offset, const std::string& name);

// A sphere: an icosahedron whose triangles are split in four `levels` times, points pushed onto the
// sphere (20 * 4^levels triangles, counter-clockwise seen from outside).
Mesh Icosphere(int levels, const std::array<double, 3>& centre, double radius, const std::string& name);

// Loop subdivision of a closed triangle mesh, `levels` times (4^levels as many triangles, smooth, no two
// new triangles in one plane by construction).
Mesh LoopSubdivided(const Mesh& mesh, int levels, const std::string& name);

// The default pair: the built-in bunny, and a copy rotated by 20 degrees about (1, 2, 3) through its
// box centre and shifted by 5% of its box diagonal.
std::pair<Mesh, Mesh> DefaultPair();

}  // namespace zylr3d_tool
