// Helpers of the io tests: a temporary folder removed with its contents, files written into it, and a
// mesh read from bytes given in the test (through a real file, as the tool reads one).
#pragma once

#include <string>

#include "mesh.h"

namespace zylr3d_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path/name
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes bytes to path (replacing it); fails the test on error.
void WriteBytes(const std::string& path, const std::string& bytes);
// Contents of a file; "" when it cannot be read.
std::string ReadBytes(const std::string& path);
bool FileExists(const std::string& path);
// Names of the entries of a folder, sorted.
std::vector<std::string> ListFolder(const std::string& path);

// Writes bytes as dir/name and reads the mesh; *error gets the message on failure.
bool ReadMeshFromBytes(const TempDir& dir, const std::string& name, const std::string& bytes, zylr3d_tool::Mesh* mesh,
                       std::string* error);

// Little- and big-endian encodings of numbers, for binary fixtures.
void AppendLittle(std::string* out, const void* value, size_t size);
void AppendBig(std::string* out, const void* value, size_t size);
template <typename T>
void PutLittle(std::string* out, T value) {
  AppendLittle(out, &value, sizeof value);
}
template <typename T>
void PutBig(std::string* out, T value) {
  AppendBig(out, &value, sizeof value);
}

}  // namespace zylr3d_test
