// ReadMesh: loads a file, chooses its format by content and extension, and hands it to that format's
// reader; EmbeddedBunny: the default mesh, read by the OFF reader from the text compiled into the tool.
// No exception leaves these functions: a failure is a message.
#include <new>

#include "io/formats.h"
#include "io/read_mesh_internal.h"

namespace zylr3d_tool {
namespace io {

// The OFF text of data/bunny.off, generated into the build at configure time.
extern const unsigned char kEmbeddedBunnyOff[];
extern const size_t kEmbeddedBunnyOffSize;

namespace {

std::string Extension(const std::string& name) {
  // A dot counts only after the last slash: "v1.2/mesh" has no extension, while "v1.2/mesh.off"
  // gives "off".
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return "";
  }
  return Lower(std::string_view(name).substr(dot + 1));
}

// The first token of the first line that holds one, after '#' comments.
std::string_view FirstToken(const std::string& bytes) {
  LineReader lines(bytes);
  std::string_view line;
  std::vector<std::string_view> tokens;
  // The limit keeps a long run of blank or comment lines from being scanned to its end. The empty
  // token returned then matches no keyword, which leaves the choice to the extension.
  for (int read = 0; read < 1000 && lines.Next(&line); ++read) {
    SplitTokens(StripComment(line, '#'), &tokens);
    if (!tokens.empty()) {
      return tokens[0];
    }
  }
  return {};
}

// Accepts "OFF" alone or after prefix letters in any order, such as "COFF" or "STOFF". The case
// matters: "off" is refused.
bool IsOffKeyword(std::string_view token) {
  if (token.size() < 3 || token.substr(token.size() - 3) != "OFF") {
    return false;
  }
  for (char c : token.substr(0, token.size() - 3)) {
    if (c != 'S' && c != 'T' && c != 'C' && c != 'N' && c != '4' && c != 'n') {
      return false;
    }
  }
  return true;
}

bool IsObjStatement(std::string_view token) {
  // Whole tokens are compared, so "vertex" does not pass as "v".
  static const char* const kStatements[] = {"v", "vt", "vn", "vp", "f", "l", "p", "g", "o", "s", "mtllib", "usemtl"};
  for (const char* statement : kStatements) {
    if (token == statement) {
      return true;
    }
  }
  return false;
}

bool StartsWithPlyMagic(const std::string& bytes) {
  // The line end after "ply" is required so that text starting with a longer word, such as
  // "plywood", is not taken for PLY.
  return bytes.size() >= 4 && bytes.compare(0, 3, "ply") == 0 && (bytes[3] == '\n' || bytes[3] == '\r');
}

}  // namespace

// Content outranks the extension, so the order of the tests matters. The source is not const
// because the text step works on its bytes, and the reader chosen here gets them as that step
// leaves them.
MeshFormat ChooseFormat(Source* source, std::string* error) {
  if (source->bytes.empty()) {
    *error = Message(source->name, 0, "empty file");
    return MeshFormat::kFailed;
  }
  // 1. Signatures that binary content carries.
  if (IsBinaryStlBySize(source->bytes)) {
    // Decided before any text test because the 80-byte header of a binary STL may itself begin
    // with "solid".
    return MeshFormat::kStl;
  }
  if (StartsWithPlyMagic(source->bytes)) {
    return MeshFormat::kPly;
  }
  // 2. Text: signatures of the first token, then the extension, then what an OBJ file starts with.
  if (!NormaliseTextEncoding(source, error)) {
    return MeshFormat::kFailed;
  }
  // Tested again on the normalised bytes: anything in front of "ply", such as a byte order mark,
  // would have hidden it from the first test.
  if (StartsWithPlyMagic(source->bytes)) {
    return MeshFormat::kPly;
  }
  const std::string_view first = FirstToken(source->bytes);
  if (IsOffKeyword(first)) {
    return MeshFormat::kOff;
  }
  if (Lower(first) == "solid") {
    return MeshFormat::kStl;
  }
  // Reached when the first token settles nothing, for example in an OFF file that starts directly
  // with its counts.
  const std::string extension = Extension(source->name);
  if (extension == "off") {
    return MeshFormat::kOff;
  }
  if (extension == "obj") {
    return MeshFormat::kObj;
  }
  if (extension == "stl") {
    return MeshFormat::kStl;
  }
  if (extension == "ply") {
    return MeshFormat::kPly;
  }
  // Last because short tokens such as "v" or "o" are weak evidence; "mesh.txt" starting with "v 0
  // 0 0" is read as OBJ here.
  if (IsObjStatement(first)) {
    return MeshFormat::kObj;
  }
  *error = Message(source->name, 0, "unknown format (OFF, OBJ, STL and PLY are read)");
  return MeshFormat::kFailed;
}

bool ReadMeshFromSource(Source* source, Mesh* mesh, std::string* error) {
  *mesh = Mesh();
  // Set before the reader runs, since notes added during reading carry the mesh's name.
  mesh->name = source->name;
  bool ok = false;
  try {
    switch (ChooseFormat(source, error)) {
      case MeshFormat::kOff:
        ok = ReadOff(*source, mesh, error);
        break;
      case MeshFormat::kObj:
        ok = ReadObj(*source, mesh, error);
        break;
      case MeshFormat::kStl:
        ok = ReadStl(*source, mesh, error);
        break;
      case MeshFormat::kPly:
        ok = ReadPly(*source, mesh, error);
        break;
      case MeshFormat::kFailed:
        // ChooseFormat has already written the message.
        ok = false;
        break;
    }
  } catch (const std::bad_alloc&) {
    *error = Message(source->name, 0, "out of memory while reading the mesh");
    ok = false;
  } catch (const std::exception& e) {
    *error = Message(source->name, 0, std::string("cannot read the mesh (") + e.what() + ")");
    ok = false;
  }
  // A reader may fail halfway, so its partial points, triangles and notes are dropped. The name is
  // copied first because the reset clears it.
  if (!ok) {
    const std::string name = mesh->name;
    *mesh = Mesh();
    mesh->name = name;
  }
  return ok;
}

}  // namespace io

bool ReadMesh(const std::string& path, Mesh* mesh, std::string* error) {
  std::string ignored;
  // The caller may pass null for `error`; the code below then writes to a local string and needs
  // no further checks.
  std::string* message = error != nullptr ? error : &ignored;
  message->clear();
  try {
    io::Source source;
    if (!io::LoadFile(path, &source, message)) {
      *mesh = Mesh();
      mesh->name = path;
      return false;
    }
    return io::ReadMeshFromSource(&source, mesh, message);
  } catch (const std::bad_alloc&) {
    *message = io::Message(path, 0, "out of memory while reading the file");
  } catch (const std::exception& e) {
    *message = io::Message(path, 0, std::string("cannot read the file (") + e.what() + ")");
  }
  *mesh = Mesh();
  // Only the two handlers lead here, as both paths through the try block return. The mesh is
  // emptied but keeps the path as its name.
  mesh->name = path;
  return false;
}

Mesh EmbeddedBunny() {
  // Parsed on the first call only, and the language makes this initialisation safe between
  // threads. Each caller gets its own copy and may change it.
  static const Mesh bunny = [] {
    io::Source source;
    source.name = "bunny (built-in)";
    source.bytes.assign(reinterpret_cast<const char*>(io::kEmbeddedBunnyOff), io::kEmbeddedBunnyOffSize);
    Mesh mesh;
    std::string error;
    if (!io::ReadMeshFromSource(&source, &mesh, &error)) {
      // There is no error result here: a failure shows as a mesh without triangles whose note
      // holds the message.
      mesh.notes.push_back(error);
    }
    return mesh;
  }();
  return bunny;
}

}  // namespace zylr3d_tool
