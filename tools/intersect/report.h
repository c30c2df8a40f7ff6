// The report of a run, as text or as JSON.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "intersect.h"

namespace zylr3d_tool {

struct RunDescription {
  std::string nameA;
  std::string nameB;
  uint64_t pointsA = 0;
  uint64_t pointsB = 0;
  std::string output;              // the curves file written, or empty
  std::vector<std::string> notes;  // what reading and checking the meshes noted
  double seconds = 0;              // the whole intersection
};

std::string TextReport(const RunDescription& run, const IntersectionResult& result);
std::string JsonReport(const RunDescription& run, const IntersectionResult& result);

// Counts by the vertex type of the record on mesh A (index: VV = 0 ... FE = 7).
std::vector<uint64_t> VerticesByType(const IntersectionResult& result);

struct PolylineCounts {
  uint64_t closed = 0;
  uint64_t open = 0;      // isolated points included
  uint64_t isolated = 0;  // polylines of one point
};
PolylineCounts CountPolylines(const IntersectionResult& result);

// A progress line on a stream (standard error): written only when the stream is a terminal and the run
// has lasted `delay` seconds, rewritten in place ("\r"), cleared at the end.
class ProgressLine {
 public:
  ProgressLine(std::FILE* stream, bool terminal, double delay = 1.0);
  void Update(const char* stage, double done);
  void Clear();
  bool Shown() const { return shown_; }

 private:
  std::FILE* stream_;
  bool terminal_;
  double delay_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace zylr3d_tool
