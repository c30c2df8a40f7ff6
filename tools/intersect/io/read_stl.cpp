// STL reader: not written yet; the file is refused with a message.
#include "io/formats.h"

namespace zylr3d_tool {
namespace io {

bool ReadStl(const Source& source, Mesh*, std::string* error) {
  *error = Message(source.name, 0, "STL files are not read yet");
  return false;
}

bool IsBinaryStlBySize(const std::string&) { return false; }

}  // namespace io
}  // namespace zylr3d_tool
