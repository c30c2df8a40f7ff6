// OBJ reader, hand-written: the packaged OBJ reader rounds decimals through its own parser (most 17-digit
// coordinates come out one ulp off) and turns a malformed number into 0 without a word.
// Reads v (x y z, an optional weight that must be 1, or x y z r g b [a]) and f / fo (corners i, i/t,
// i//n, i/t/n; negative indices count back from the last point); polygons are fanned. Lines and points
// (l, p) and free-form geometry are left out with a note; other statements are not geometry. A line
// ending in '\' continues on the next. '#' starts a comment.
#include <limits>

#include "io/formats.h"

namespace zylr3d_tool {
namespace io {
namespace {

// Statements that carry no triangle geometry and are passed over without a note.
bool IsPassedOver(std::string_view keyword) {
  static const char* const kKeywords[] = {
      "vt",  "vn",    "vp",       "g",        "o",          "s",         "mtllib", "usemtl", "usemap", "maplib",
      "lod", "bevel", "c_interp", "d_interp", "shadow_obj", "trace_obj", "mg",     "ctech",  "stech",  "cstype",
      "deg", "bmat",  "step",     "parm",     "trim",       "hole",      "scrv",   "sp",     "end",    "con"};
  for (const char* k : kKeywords) {
    if (keyword == k) {
      return true;
    }
  }
  return false;
}

bool IsFreeForm(std::string_view keyword) { return keyword == "curv" || keyword == "curv2" || keyword == "surf"; }

// The point index of one face corner ("i", "i/t", "i//n", "i/t/n"), checked against the points read so
// far. *message set on failure.
bool ParseCorner(std::string_view corner, uint64_t pointCount, uint32_t* index, std::string* message) {
  const size_t slash = corner.find('/');
  const std::string_view vertex = corner.substr(0, slash);
  if (slash != std::string_view::npos) {
    // Texture and normal references: "i/t", "i//n" or "i/t/n", each an integer.
    const std::string_view rest = corner.substr(slash + 1);
    const size_t second = rest.find('/');
    const std::string_view texture = rest.substr(0, second);
    int64_t ignored = 0;
    const bool textureOk = texture.empty() ? second != std::string_view::npos : ParseInt64(texture, &ignored);
    const bool normalOk = second == std::string_view::npos || ParseInt64(rest.substr(second + 1), &ignored);
    if (!textureOk || !normalOk) {
      *message = "bad face corner " + Quote(corner);
      return false;
    }
  }
  int64_t value = 0;
  if (!ParseInt64(vertex, &value)) {
    *message = "bad face corner " + Quote(corner);
    return false;
  }
  const int64_t count = static_cast<int64_t>(pointCount);
  const int64_t zeroBased = value > 0 ? value - 1 : count + value;
  if (value == 0 || zeroBased < 0 || zeroBased >= count) {
    *message = "index " + std::to_string(value) + " out of range (" + std::to_string(pointCount) + " points so far)";
    return false;
  }
  *index = static_cast<uint32_t>(zeroBased);
  return true;
}

}  // namespace

bool ReadObj(const Source& source, Mesh* mesh, std::string* error) {
  const std::string& name = source.name;
  LineReader lines(source.bytes);
  FaceBuilder faces(mesh);
  std::vector<std::string_view> tokens;
  std::vector<uint32_t> corners;
  std::string joined;  // a statement continued over several lines
  std::string_view line;
  uint64_t unknown = 0;
  std::string firstUnknown;
  while (lines.Next(&line)) {
    const uint64_t lineNumber = lines.LineNumber();
    std::string_view statement = StripComment(line, '#');
    if (!statement.empty() && statement.back() == '\\') {
      joined.assign(statement.substr(0, statement.size() - 1));
      std::string_view more;
      while (lines.Next(&more)) {
        more = StripComment(more, '#');
        const bool continues = !more.empty() && more.back() == '\\';
        joined += ' ';
        joined.append(more.substr(0, more.size() - (continues ? 1 : 0)));
        if (!continues) {
          break;
        }
      }
      statement = joined;
    }
    SplitTokens(statement, &tokens);
    if (tokens.empty()) {
      continue;
    }
    const std::string_view keyword = tokens[0];
    if (keyword == "v") {
      const size_t values = tokens.size() - 1;
      if (values != 3 && values != 4 && values != 6 && values != 7) {
        *error = Message(
            name, lineNumber,
            "point: expected 3 coordinates (and a weight or a colour), found " + std::to_string(values) + " values");
        return false;
      }
      std::array<double, 3> p{};
      for (size_t k = 1; k < tokens.size(); ++k) {
        double value = 0.0;
        if (!ParseDouble(tokens[k], &value)) {
          *error = Message(name, lineNumber, "bad number " + Quote(tokens[k]));
          return false;
        }
        if (k <= 3) {
          p[k - 1] = value;
        } else if (values == 4 && value != 1.0) {
          *error =
              Message(name, lineNumber, "point with a weight other than 1 (" + Quote(tokens[k]) + ") is not supported");
          return false;
        }
      }
      if (mesh->points.size() == std::numeric_limits<uint32_t>::max()) {
        *error = Message(name, lineNumber, "more than 4294967295 points");
        return false;
      }
      mesh->points.push_back(p);
    } else if (keyword == "f" || keyword == "fo") {
      corners.clear();
      for (size_t k = 1; k < tokens.size(); ++k) {
        uint32_t index = 0;
        std::string message;
        if (!ParseCorner(tokens[k], mesh->points.size(), &index, &message)) {
          *error = Message(name, lineNumber, message);
          return false;
        }
        corners.push_back(index);
      }
      faces.Add(corners.data(), corners.size());
    } else if (keyword == "l") {
      faces.Ignore("line element(s) (l)");
    } else if (keyword == "p") {
      faces.Ignore("point element(s) (p)");
    } else if (IsFreeForm(keyword)) {
      faces.Ignore("free-form element(s) (curv, curv2, surf)");
    } else if (!IsPassedOver(keyword)) {
      if (unknown == 0) {
        firstUnknown = Message(name, lineNumber, Quote(keyword));
      }
      ++unknown;
    }
  }
  faces.Finish();
  if (unknown > 0) {
    mesh->notes.push_back(Message(
        name, 0, std::to_string(unknown) + " line(s) of unknown statements not read (first: " + firstUnknown + ")"));
  }
  return true;
}

}  // namespace io
}  // namespace zylr3d_tool
