// The fuzz harnesses' checks on the committed corpora (tests/fuzz/corpus: the seeds, and the inputs of
// past findings under regressions/), so that every build runs them without libFuzzer.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_report.h"
#include "fuzz/lv_harness.h"
#include "fuzz/raw_harness.h"

namespace {

// Replays stored inputs through the raw and local-vertex harnesses. Each test joins its seed
// folder with the matching regressions folder, then reads each file into memory and passes the
// bytes on with a report naming that file. A fault is a non-fatal failure, so the remaining files
// still run.
class TestReport : public FuzzReport {
 public:
  explicit TestReport(std::string input) : input_(std::move(input)) {}
  void Fault(const std::string& text) override { ADD_FAILURE() << input_ << "\n" << text; }

 private:
  std::string input_;
};

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened simply adds no files towards the tests' minimum of 20.
  if (dir == nullptr) {
    return files;
  }
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') {
      files.push_back(folder + "/" + entry->d_name);
    }
  }
  closedir(dir);
  // readdir promises no order; sorting keeps the run order repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    return bytes;
  }
  // An int keeps EOF apart from the byte 0xFF, which could otherwise end the read early.
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    bytes.push_back(static_cast<uint8_t>(c));
  }
  std::fclose(f);
  return bytes;
}

TEST(FuzzCorpora, RawCoordinateInputs) {
  const std::string root = ZYLR3D_FUZZ_CORPUS_DIR;
  std::vector<std::string> files = FilesIn(root + "/raw");
  const std::vector<std::string> regressions = FilesIn(root + "/regressions/raw");
  files.insert(files.end(), regressions.begin(), regressions.end());
  // Seeds and regressions count together, so 18 and 2 pass. Without a minimum, a wrong root would
  // run nothing and still succeed.
  ASSERT_GE(files.size(), 20u) << "no corpus in " << root;
  for (const std::string& file : files) {
    const std::vector<uint8_t> bytes = ReadFile(file);
    TestReport report(file);
    RunRawInput(bytes.data(), bytes.size(), report);
  }
}

TEST(FuzzCorpora, LocalVertexInputs) {
  const std::string root = ZYLR3D_FUZZ_CORPUS_DIR;
  std::vector<std::string> files = FilesIn(root + "/lv");
  const std::vector<std::string> regressions = FilesIn(root + "/regressions/lv");
  files.insert(files.end(), regressions.begin(), regressions.end());
  ASSERT_GE(files.size(), 20u) << "no corpus in " << root;
  for (const std::string& file : files) {
    const std::vector<uint8_t> bytes = ReadFile(file);
    // Built per file, so a failure carries the path of the input that caused it.
    TestReport report(file);
    RunLVInput(bytes.data(), bytes.size(), report);
  }
}

}  // namespace
