/*
 * Gives the io tests a scratch folder and plain file access through POSIX and C stdio calls. A
 * TempDir makes its folder on construction and on destruction hands it to RemoveTree, which walks
 * it with ListFolder. Test bytes reach ReadMesh by way of WriteBytes and a real file in that
 * folder. The two Append functions build binary fixtures with the same byte order on any host.
 */
#include "io_test_support.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zylr3d_test {
namespace {

void RemoveTree(const std::string& path) {
  struct stat info;
  // lstat does not follow symbolic links, so a link to a folder is unlinked below and the folder
  // it points to is left alone.
  if (lstat(path.c_str(), &info) != 0) {
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    // A test may have taken away the folder's permissions; without them its entries could not be
    // listed or removed.
    chmod(path.c_str(), 0700);
    for (const std::string& entry : ListFolder(path)) {
      RemoveTree(path + "/" + entry);
    }
    // rmdir refuses a folder that still has entries, so the children go first.
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/zylr3d-io-XXXXXX";
  // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer ending in a zero byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (mkdtemp(buffer.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    // path_ stays empty here, which tells the destructor that there is nothing to remove.
    return;
  }
  path_ = buffer.data();
}

TempDir::~TempDir() {
  if (!path_.empty()) {
    RemoveTree(path_);
  }
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size()) << path;
  ASSERT_EQ(std::fclose(file), 0) << path;
}

std::string ReadBytes(const std::string& path) {
  std::string out;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return out;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    out.append(buffer, n);
  }
  std::fclose(file);
  return out;
}

bool FileExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.push_back(entry->d_name);
    }
  }
  closedir(dir);
  // readdir gives entries in no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

bool ReadMeshFromBytes(const TempDir& dir, const std::string& name, const std::string& bytes, zylr3d_tool::Mesh* mesh,
                       std::string* error) {
  WriteBytes(dir.File(name), bytes);
  return zylr3d_tool::ReadMesh(dir.File(name), mesh, error);
}

void AppendLittle(std::string* out, const void* value, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(value);
  const uint16_t probe = 1;
  const bool hostLittle = *reinterpret_cast<const unsigned char*>(&probe) == 1;
  for (size_t i = 0; i < size; ++i) {
    // The uint32_t value 1 becomes the bytes 01 00 00 00 on either kind of host.
    out->push_back(static_cast<char>(hostLittle ? bytes[i] : bytes[size - 1 - i]));
  }
}

void AppendBig(std::string* out, const void* value, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(value);
  const uint16_t probe = 1;
  const bool hostLittle = *reinterpret_cast<const unsigned char*>(&probe) == 1;
  for (size_t i = 0; i < size; ++i) {
    out->push_back(static_cast<char>(hostLittle ? bytes[size - 1 - i] : bytes[i]));
  }
}

}  // namespace zylr3d_test
