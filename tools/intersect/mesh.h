// The mesh-intersection tool's shared data: a triangle mesh as read from a file, the intersection curves
// it writes, and the reading, checking and writing layer (io/) that the intersection core and the command
// line call. The core never parses files; the io layer never calls the predicates library except through
// its public interface.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zylr3d_tool {

// A triangle mesh: points and triangles as indices into points (counter-clockwise seen from outside).
struct Mesh {
  std::string name;  // the file it was read from, or a description of a built-in mesh
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<uint32_t, 3>> triangles;
  // What reading changed or left out ("file: text"): polygons fan-triangulated, other primitives left
  // out, data after the mesh not read. Reported to the user; the mesh is usable.
  std::vector<std::string> notes;
};

// One intersection curve, rounded to doubles for output: consecutive points are joined by segments;
// a closed polyline joins its last point to its first (the first point is not repeated).
struct Polyline {
  std::vector<std::array<double, 3>> points;
  bool closed = false;
};

// What a mesh check found. Errors make a mesh unusable; notes are reported and the run goes on.
struct MeshReport {
  bool ok = true;
  std::vector<std::string> errors;  // "file:line: text" or "file: text"
  std::vector<std::string> notes;
  uint64_t boundaryEdges = 0;       // edges with one triangle (open mesh)
  uint64_t nonManifoldEdges = 0;    // edges with more than two triangles, or inconsistently oriented
};

// Reads OFF, OBJ, STL (ASCII and binary) or PLY, by content and extension. On failure returns false and
// writes a message naming the file (and the line where there is one) into *error.
bool ReadMesh(const std::string& path, Mesh* mesh, std::string* error);

// The built-in mesh of the default run (the Stanford bunny, compiled into the tool).
Mesh EmbeddedBunny();

// Checks what the intersection needs: finite coordinates, indices in range, no zero-area triangle,
// and reports open or non-manifold edges. allowOpen accepts open meshes (reported as notes).
MeshReport CheckMesh(const Mesh& mesh, bool allowOpen);

// Writes the curves as an OBJ file (v lines, then one l line per polyline), through a temporary file in
// the same folder renamed over path, so that a failed run leaves no half-written file.
bool WriteCurvesObj(const std::string& path, const std::vector<Polyline>& curves, std::string* error);

// Writes any text file the same way (temporary file, then rename).
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error);

}  // namespace zylr3d_tool
