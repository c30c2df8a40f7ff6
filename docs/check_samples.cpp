// Checks that every code block of a Markdown guide marked with a sample comment is a verbatim copy of
// the program text it names, so that the guide's code is the code the tests build and run:
//
//   <!-- sample: FILE -->          the whole file FILE (relative to the examples folder)
//   <!-- sample: FILE REGION -->   the lines between "// [guide:REGION]" and "// [/guide:REGION]" in
//                                  FILE, without their common indentation
//
// The marker stands on its own line right before the block's opening fence. Usage:
//   check_samples GUIDE EXAMPLES_DIR            exit 1 and name every block that differs
//   check_samples --update GUIDE EXAMPLES_DIR   rewrite the marked blocks from the files
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return true;
}

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) {
    return "";
  }
  const size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// The sample's lines, or an error message in `error`.
std::vector<std::string> SampleLines(const std::string& examplesDir, const std::string& file, const std::string& region,
                                     std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(examplesDir + "/" + file, lines)) {
    error = "cannot read " + file;
    return {};
  }
  if (region.empty()) {
    return lines;
  }
  const std::string open = "// [guide:" + region + "]";
  const std::string close = "// [/guide:" + region + "]";
  std::vector<std::string> body;
  bool inside = false;
  bool closed = false;
  for (const std::string& line : lines) {
    const std::string trimmed = Trim(line);
    if (trimmed == open) {
      if (inside || !body.empty()) {
        error = "region " + region + " opened twice in " + file;
        return {};
      }
      inside = true;
    } else if (trimmed == close) {
      if (!inside) {
        error = "region " + region + " closed before it opens in " + file;
        return {};
      }
      inside = false;
      closed = true;
    } else if (inside) {
      if (trimmed.rfind("// [guide:", 0) == 0 || trimmed.rfind("// [/guide:", 0) == 0) {
        continue;  // markers of a region nested in this one
      }
      body.push_back(line);
    }
  }
  if (!closed) {
    error = "region " + region + " not found (or not closed) in " + file;
    return {};
  }
  size_t indent = std::string::npos;
  for (const std::string& line : body) {
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && first < indent) {
      indent = first;
    }
  }
  if (indent != std::string::npos) {
    for (std::string& line : body) {
      line = line.size() >= indent ? line.substr(indent) : "";
    }
  }
  return body;
}

bool IsFence(const std::string& line) { return Trim(line).rfind("```", 0) == 0; }

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  bool update = false;
  if (argc > 1 && std::string(argv[1]) == "--update") {
    update = true;
    arg = 2;
  }
  if (argc - arg != 2) {
    std::cerr << "usage: check_samples [--update] GUIDE EXAMPLES_DIR\n";
    return 2;
  }
  const std::string guidePath = argv[arg];
  const std::string examplesDir = argv[arg + 1];
  std::vector<std::string> guide;
  if (!ReadLines(guidePath, guide)) {
    std::cerr << "cannot read " << guidePath << "\n";
    return 2;
  }
  const std::string markerStart = "<!-- sample:";
  std::vector<std::string> out;
  int samples = 0;
  int problems = 0;
  for (size_t i = 0; i < guide.size(); ++i) {
    out.push_back(guide[i]);
    const std::string trimmed = Trim(guide[i]);
    if (trimmed.rfind(markerStart, 0) != 0) {
      continue;
    }
    const size_t end = trimmed.find("-->");
    std::istringstream words(trimmed.substr(markerStart.size(), end - markerStart.size()));
    std::string file;
    std::string region;
    words >> file >> region;
    const size_t line = i + 1;
    if (end == std::string::npos || file.empty() || i + 1 >= guide.size() || !IsFence(guide[i + 1])) {
      std::cerr << guidePath << ":" << line << ": a sample marker must name a file and precede a code fence\n";
      ++problems;
      continue;
    }
    size_t close = i + 2;
    while (close < guide.size() && !IsFence(guide[close])) {
      ++close;
    }
    if (close >= guide.size()) {
      std::cerr << guidePath << ":" << line << ": code block not closed\n";
      ++problems;
      continue;
    }
    ++samples;
    std::string error;
    const std::vector<std::string> expected = SampleLines(examplesDir, file, region, error);
    if (!error.empty()) {
      std::cerr << guidePath << ":" << line << ": " << error << "\n";
      ++problems;
    }
    const std::vector<std::string> block(guide.begin() + static_cast<long>(i) + 2,
                                         guide.begin() + static_cast<long>(close));
    if (error.empty() && block != expected) {
      if (!update) {
        std::cerr << guidePath << ":" << line << ": the block differs from " << file
                  << (region.empty() ? "" : " [" + region + "]") << "\n";
        ++problems;
      }
    }
    out.push_back(guide[i + 1]);
    const std::vector<std::string>& body = (update && error.empty()) ? expected : block;
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(guide[close]);
    i = close;
  }
  if (update) {
    std::ofstream file(guidePath, std::ios::binary | std::ios::trunc);
    for (const std::string& line : out) {
      file << line << "\n";
    }
    std::cout << "updated " << samples << " samples in " << guidePath << "\n";
    return problems == 0 ? 0 : 1;
  }
  if (samples == 0) {
    std::cerr << guidePath << ": no sample markers found\n";
    return 1;
  }
  if (problems == 0) {
    std::cout << samples << " samples of " << guidePath << " match their programs\n";
  }
  return problems == 0 ? 0 : 1;
}
