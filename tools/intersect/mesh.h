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
  uint64_t boundaryEdges = 0;     // edges with one triangle (open mesh)
  uint64_t nonManifoldEdges = 0;  // edges with more than two triangles, or inconsistently oriented
};

// Reads OFF, OBJ, STL (ASCII and binary) or PLY (ASCII, binary little or big endian), by content and
// extension. Coordinates are exact: decimal text becomes the nearest double, binary float32/float64 is
// taken bit for bit. Polygons are fan-triangulated and other primitives left out, each with a note in
// mesh->notes; STL corners are welded by exact equality of coordinates. On failure returns false, leaves
// the mesh empty (named after the file) and writes a message naming the file (and the line where there
// is one) into *error (error may be null). Never throws.
bool ReadMesh(const std::string& path, Mesh* mesh, std::string* error);

// The built-in mesh of the default run (the Stanford bunny of data/bunny.off, compiled into the tool,
// named "bunny (built-in)").
Mesh EmbeddedBunny();

// Checks what the intersection needs. Errors: no triangles, non-finite coordinates, indices out of range,
// zero-area triangles (decided exactly), duplicate triangles (the same three points in any order),
// non-manifold edges (more than two triangles, or two running along the edge the same way), and
// boundary edges unless allowOpen (then a note). Notes: points used by no triangle, points sharing the
// coordinates of another point. Each message gives a count and the first three cases. Never throws.
MeshReport CheckMesh(const Mesh& mesh, bool allowOpen);

// Writes the curves as an OBJ file: a comment line, the v lines of every point (shortest text that reads
// back as the same double), then per polyline one l line (a closed one repeats its first point at the
// end), a p line for a single point, nothing for an empty one. Refuses non-finite points. Written through
// WriteFileAtomically. False with a message naming the file on failure (error may be null).
bool WriteCurvesObj(const std::string& path, const std::vector<Polyline>& curves, std::string* error);

// Writes a file so that it appears whole or not at all: a new temporary file in the same folder, written,
// flushed to disk (fsync), closed, renamed over path. On any failure the target is untouched, the
// temporary file removed, and *error names the file and the failed step (error may be null).
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error);

}  // namespace zylr3d_tool
