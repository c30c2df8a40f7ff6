// Checks that every enumerator of the public headers is documented. Doxygen warns about undocumented
// classes, members and parameters but not about undocumented enumerators, so this reads Doxygen's XML
// output: every <enumvalue> must hold a description paragraph.
//   check_enum_values XML_DIR    exit 1 and name every undocumented enumerator
#include <dirent.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t from) {
  const size_t begin = text.find(open, from);
  if (begin == std::string::npos) {
    return "";
  }
  const size_t end = text.find(close, begin);
  if (end == std::string::npos) {
    return "";
  }
  return text.substr(begin + open.size(), end - begin - open.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: check_enum_values XML_DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) {
    std::cerr << "cannot read " << dir << "\n";
    return 2;
  }
  std::vector<std::string> files;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) {
      files.push_back(dir + "/" + name);
    }
  }
  closedir(folder);
  int enumerators = 0;
  int undocumented = 0;
  for (const std::string& file : files) {
    const std::string text = ReadFile(file);
    size_t at = 0;
    while ((at = text.find("<enumvalue ", at)) != std::string::npos) {
      const size_t end = text.find("</enumvalue>", at);
      if (end == std::string::npos) {
        break;
      }
      const std::string value = text.substr(at, end - at);
      ++enumerators;
      if (value.find("<para>") == std::string::npos) {
        std::cerr << file << ": enumerator " << Between(value, "<name>", "</name>", 0) << " is not documented\n";
        ++undocumented;
      }
      at = end;
    }
  }
  if (enumerators == 0) {
    std::cerr << dir << ": no enumerators found (is GENERATE_XML on?)\n";
    return 1;
  }
  if (undocumented == 0) {
    std::cout << "all " << enumerators << " enumerator entries are documented\n";
  }
  return undocumented == 0 ? 0 : 1;
}
