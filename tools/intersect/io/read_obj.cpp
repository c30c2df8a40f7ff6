// OBJ reader: not written yet; the file is refused with a message.
#include "io/formats.h"

namespace zylr3d_tool {
namespace io {

bool ReadObj(const Source& source, Mesh*, std::string* error) {
  *error = Message(source.name, 0, "OBJ files are not read yet");
  return false;
}

}  // namespace io
}  // namespace zylr3d_tool
