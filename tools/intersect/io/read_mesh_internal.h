// ReadMesh's steps, for the tests and for the built-in mesh: choosing a format, and reading a mesh from
// bytes already in memory.
#pragma once

#include <string>

#include "io/text_input.h"
#include "mesh.h"

namespace zylr3d_tool {
namespace io {

enum class MeshFormat { kOff, kObj, kStl, kPly, kFailed };

// The format of the bytes: a signature in the content decides (binary STL by its size, "ply", an OFF
// keyword, "solid"), else the extension (.off, .obj, .stl, .ply, any case), else a first OBJ statement.
// Text in UTF-16 is made 8-bit on the way. kFailed with a message for an empty file or when nothing
// fits.
MeshFormat ChooseFormat(Source* source, std::string* error);

// Reads the mesh that source holds; on failure the mesh is left empty (but named) and *error is set.
bool ReadMeshFromSource(Source* source, Mesh* mesh, std::string* error);

}  // namespace io
}  // namespace zylr3d_tool
