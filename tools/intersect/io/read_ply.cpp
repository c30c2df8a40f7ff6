// PLY reader: not written yet; the file is refused with a message.
#include "io/formats.h"

namespace zylr3d_tool {
namespace io {

bool ReadPly(const Source& source, Mesh*, std::string* error) {
  *error = Message(source.name, 0, "PLY files are not read yet");
  return false;
}

}  // namespace io
}  // namespace zylr3d_tool
