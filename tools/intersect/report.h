// The report of a run, as text or as JSON.
#pragma once

#include <cstdint>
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

}  // namespace zylr3d_tool
