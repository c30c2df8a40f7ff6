// Text and JSON reports.
#include "report.h"

#include <cstdio>

namespace zylr3d_tool {
namespace {

// The format must take exactly one double. Output longer than 63 characters is cut by snprintf
// rather than overrunning the buffer, and the callers here pass short fixed-precision formats.
std::string Format(const char* format, double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, x);
  return buffer;
}

// Gives a percentage with three significant digits, so 1 of 8 becomes "12.5%" and 1 of 3 becomes
// "33.3%". A stage without filter calls has no share and shows a dash, which also avoids dividing
// by zero.
std::string Share(uint64_t part, uint64_t whole) {
  if (whole == 0) {
    return "-";
  }
  return Format("%.3g%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

// Width is counted in bytes. Text that already fills the column is returned uncut, so a long stage
// name pushes its row to the right instead of losing characters. With right set, the spaces come
// first and numbers line up at their last digit.
std::string Pad(const std::string& text, size_t width, bool right) {
  if (text.size() >= width) {
    return text;
  }
  // The return above guarantees that this unsigned subtraction cannot wrap around.
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

// Returns the text as a complete JSON string, surrounding quotes included, so callers must not add
// their own.
std::string Json(const std::string& text) {
  std::string out = "\"";
  // Iterating as unsigned char matters: where char is signed, bytes from 0x80 up would be negative
  // and fall into the control-character branch. As written, UTF-8 sequences pass through byte for
  // byte.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string Number(double x) { return Format("%.6g", x); }

}  // namespace

// The result has eight entries even when there are no vertices, so both reports can index it from
// 0 to 7 without a check.
std::vector<uint64_t> VerticesByType(const IntersectionResult& result) {
  std::vector<uint64_t> counts(8, 0);
  for (const CurveVertex& v : result.vertices) {
    // A type outside 0 to 7 is left out of the counts rather than written past the vector, so the
    // counts can add up to less than the total printed beside them.
    if (v.type >= 0 && v.type < 8) {
      ++counts[v.type];
    }
  }
  return counts;
}

// Closed and open together give the number of polylines, while isolated is a part of open. One
// loop, one open line of five vertices and one single point give closed 1, open 2, isolated 1.
PolylineCounts CountPolylines(const IntersectionResult& result) {
  PolylineCounts counts;
  for (const CurvePolyline& line : result.polylines) {
    if (line.closed) {
      ++counts.closed;
    } else {
      ++counts.open;
      counts.isolated += line.vertices.size() == 1 ? 1 : 0;
    }
  }
  return counts;
}

// Names, point counts, notes, output path and total time come from run, the other figures from
// result, so both must describe the same intersection.
std::string TextReport(const RunDescription& run, const IntersectionResult& result) {
  std::string out;
  out += "mesh A: " + run.nameA + ": " + std::to_string(run.pointsA) + " points, " + std::to_string(result.trianglesA) +
         " triangles\n";
  out += "mesh B: " + run.nameB + ": " + std::to_string(run.pointsB) + " points, " + std::to_string(result.trianglesB) +
         " triangles\n";
  for (const std::string& note : run.notes) {
    out += "note: " + note + "\n";
  }
  out += "candidate pairs: " + std::to_string(result.candidatePairs) + " (meeting " +
         std::to_string(result.intersectingPairs) + ", of which coplanar " + std::to_string(result.coplanarPairs) +
         ")\n";
  const std::vector<uint64_t> byType = VerticesByType(result);
  out += "vertices: " + std::to_string(result.vertices.size()) + " (";
  for (int t = 0; t < 8; ++t) {
    // Wrapping the separator in std::string makes the additions after it join strings instead of
    // working on character pointers.
    out += std::string(t > 0 ? ", " : "") + VertexTypeName(t) + " " + std::to_string(byType[t]);
  }
  out += ")\n";
  const PolylineCounts lines = CountPolylines(result);
  out += "polylines: " + std::to_string(result.polylines.size()) + " (closed " + std::to_string(lines.closed) +
         ", open " + std::to_string(lines.open) + ", of which isolated points " + std::to_string(lines.isolated) +
         "); segments: " + std::to_string(result.segments.size()) + "\n";
  out += "curves: " + (run.output.empty() ? std::string("not written (no -o)") : "written to " + run.output) + "\n";
  out += "threads: " + std::to_string(result.threads) +
         "; vertices placed by operation 11: " + std::to_string(result.barycentricCalls) +
         " (left to the exact object: " + std::to_string(result.barycentricUndecided) +
         "); edges sorted: " + std::to_string(result.edgesOrdered) +
         "; triangles checked: " + std::to_string(result.trianglesChecked) +
         "; segments cut: " + std::to_string(result.segmentsSplit) + "\n";
  // The heading, the stage rows and the total row share the column widths 22, 10, 14, 13, 13 and
  // 13. Change a width in all three places or the table no longer lines up.
  out += "\n" + Pad("stage", 22, false) + Pad("time ms", 10, true) + Pad("filter calls", 14, true) +
         Pad("exact calls", 13, true) + Pad("exact share", 13, true) + Pad("handed over", 13, true) + "\n";
  uint64_t filterCalls = 0, exactCalls = 0, handOvers = 0;
  for (const StageReport& stage : result.stages) {
    filterCalls += stage.filterCalls;
    exactCalls += stage.exactCalls;
    handOvers += stage.handOvers;
    out += Pad(stage.name, 22, false) + Pad(Format("%.2f", stage.seconds * 1e3), 10, true) +
           Pad(std::to_string(stage.filterCalls), 14, true) + Pad(std::to_string(stage.exactCalls), 13, true) +
           Pad(Share(stage.exactCalls, stage.filterCalls), 13, true) + Pad(std::to_string(stage.handOvers), 13, true) +
           "\n";
  }
  // The total time is the measured time of the whole run, not the sum of the rows, so the two may
  // differ. The share is taken from the summed calls: stages with 1 of 10 and 0 of 90 give 1%, not
  // the 5% that averaging their shares would give.
  out += Pad("total", 22, false) + Pad(Format("%.2f", run.seconds * 1e3), 10, true) +
         Pad(std::to_string(filterCalls), 14, true) + Pad(std::to_string(exactCalls), 13, true) +
         Pad(Share(exactCalls, filterCalls), 13, true) + Pad(std::to_string(handOvers), 13, true) + "\n";
  out += "(exact calls: operation 6; handed over: every operation the filters left to their exact objects)\n";
  return out;
}

// The JSON is put together by hand, so each piece must supply its own commas and quotes. Times
// stay in seconds here, while the text report shows milliseconds.
std::string JsonReport(const RunDescription& run, const IntersectionResult& result) {
  std::string out = "{\n";
  out += "  \"meshA\": {\"name\": " + Json(run.nameA) + ", \"points\": " + std::to_string(run.pointsA) +
         ", \"triangles\": " + std::to_string(result.trianglesA) + "},\n";
  out += "  \"meshB\": {\"name\": " + Json(run.nameB) + ", \"points\": " + std::to_string(run.pointsB) +
         ", \"triangles\": " + std::to_string(result.trianglesB) + "},\n";
  out += "  \"notes\": [";
  for (size_t i = 0; i < run.notes.size(); ++i) {
    // The separator goes before each note but the first, so an empty list comes out as [].
    out += (i > 0 ? ", " : "") + Json(run.notes[i]);
  }
  out += "],\n";
  out += "  \"candidatePairs\": " + std::to_string(result.candidatePairs) +
         ",\n  \"intersectingPairs\": " + std::to_string(result.intersectingPairs) +
         ",\n  \"coplanarPairs\": " + std::to_string(result.coplanarPairs) + ",\n";
  const std::vector<uint64_t> byType = VerticesByType(result);
  out += "  \"vertices\": {\"total\": " + std::to_string(result.vertices.size());
  for (int t = 0; t < 8; ++t) {
    // The total is already written, so each type can start with a comma. The type name becomes a
    // key without passing through Json, so it must not contain characters that need escaping.
    out += std::string(", \"") + VertexTypeName(t) + "\": " + std::to_string(byType[t]);
  }
  out += "},\n";
  const PolylineCounts lines = CountPolylines(result);
  out += "  \"polylines\": {\"total\": " + std::to_string(result.polylines.size()) +
         ", \"closed\": " + std::to_string(lines.closed) + ", \"open\": " + std::to_string(lines.open) +
         ", \"isolatedPoints\": " + std::to_string(lines.isolated) + "},\n";
  out += "  \"segments\": " + std::to_string(result.segments.size()) + ",\n";
  // Without an output file the value is the bare JSON null, not a quoted string, so readers can
  // tell it from a path.
  out += "  \"output\": " + (run.output.empty() ? std::string("null") : Json(run.output)) + ",\n";
  out += "  \"threads\": " + std::to_string(result.threads) + ",\n";
  out += "  \"barycentricCalls\": " + std::to_string(result.barycentricCalls) +
         ",\n  \"barycentricUndecided\": " + std::to_string(result.barycentricUndecided) +
         ",\n  \"edgesOrdered\": " + std::to_string(result.edgesOrdered) +
         ",\n  \"trianglesChecked\": " + std::to_string(result.trianglesChecked) +
         ",\n  \"segmentsSplit\": " + std::to_string(result.segmentsSplit) + ",\n";
  out += "  \"stages\": [\n";
  for (size_t i = 0; i < result.stages.size(); ++i) {
    const StageReport& s = result.stages[i];
    // JSON allows no comma after the last element, hence the test on i + 1 at the end of the row.
    out += "    {\"name\": " + Json(s.name) + ", \"seconds\": " + Number(s.seconds) +
           ", \"filterCalls\": " + std::to_string(s.filterCalls) + ", \"exactCalls\": " + std::to_string(s.exactCalls) +
           ", \"handedOver\": " + std::to_string(s.handOvers) + "}" + (i + 1 < result.stages.size() ? "," : "") + "\n";
  }
  out += "  ],\n";
  out += "  \"seconds\": " + Number(run.seconds) + "\n}\n";
  return out;
}

// The clock starts here, so the delay and the displayed time count from construction; create the
// object when the work begins. The stream is borrowed and must outlive the object.
ProgressLine::ProgressLine(std::FILE* stream, bool terminal, double delay)
    : stream_(stream), terminal_(terminal), delay_(delay), start_(std::chrono::steady_clock::now()) {}

// The argument done is a fraction: 0.42 is shown as 42%. Calls made before the delay has passed
// are dropped, and the line first appears with the next call after it.
void ProgressLine::Update(const char* stage, double done) {
  if (!terminal_) {
    return;
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  if (elapsed < delay_) {
    return;
  }
  // The carriage return rewrites the same line, and padding the stage to 24 characters lets a
  // short name cover a longer earlier one. There is no newline, so the flush below is needed to
  // make the text appear on a buffered stream.
  std::fprintf(stream_, "\r%-24s %3.0f%%  %.1f s ", stage, done * 100.0, elapsed);
  std::fflush(stream_);
  shown_ = true;
}

// Does nothing unless a line is showing, so a redirected stream receives no control characters and
// a second call is harmless.
void ProgressLine::Clear() {
  if (shown_) {
    // Prints an empty string padded to 60 blanks over the old line, then returns to the first
    // column. A line with a stage name of up to 24 characters and a time under ten seconds takes
    // 37 columns.
    std::fprintf(stream_, "\r%60s\r", "");
    std::fflush(stream_);
    shown_ = false;
  }
}

}  // namespace zylr3d_tool
