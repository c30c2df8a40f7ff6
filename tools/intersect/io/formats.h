// The readers of each file format, behind ReadMesh, and what they share: turning faces into triangles
// and the notes that say what was changed or left out. Each reader fills points and triangles from a
// Source and reports the first error with the file and, in text, the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/text_input.h"
#include "mesh.h"

namespace zylr3d_tool {
namespace io {

// Faces of any number of corners into triangles: a triangle is kept, a polygon of k > 3 corners becomes
// the fan (c0, c(i), c(i+1)), a face of fewer than 3 corners is left out. Counts what it did for notes.
class FaceBuilder {
 public:
  explicit FaceBuilder(Mesh* mesh) : mesh_(mesh) {}
  // corners: indices already checked against the number of points.
  void Add(const uint32_t* corners, size_t count);
  // Notes on polygons fanned and short faces left out, appended to the mesh's notes.
  void Finish();
  // An element of another kind (line, point, strip...) left out; `what` names the kind in the note.
  void Ignore(const std::string& what, uint64_t count = 1);

 private:
  Mesh* mesh_;
  uint64_t polygons_ = 0;
  uint64_t fanTriangles_ = 0;
  uint64_t shortFaces_ = 0;
  std::vector<std::pair<std::string, uint64_t>> ignored_;
};

// Upper bound for a count declared in a header, given the bytes left and the fewest bytes one item
// can take (at least 1): a count above it cannot be right, and is refused before anything is allocated.
inline bool CountFits(uint64_t count, uint64_t bytesLeft, uint64_t minBytesPerItem) {
  return count <= bytesLeft / minBytesPerItem;
}

bool ReadOff(const Source& source, Mesh* mesh, std::string* error);
bool ReadObj(const Source& source, Mesh* mesh, std::string* error);
bool ReadStl(const Source& source, Mesh* mesh, std::string* error);
bool ReadPly(const Source& source, Mesh* mesh, std::string* error);

// True when the bytes are a binary STL by their size (84 + 50 x the declared triangle count).
bool IsBinaryStlBySize(const std::string& bytes);

}  // namespace io
}  // namespace zylr3d_tool
