// OFF reader, hand-written: no packaged reader keeps decimal coordinates as correctly rounded doubles.
// Line-based: the header keyword ([ST][C][N]OFF, or none), the counts (points, faces, optional edges),
// one point per line (x y z, then the normal, colour and texture values the keyword announces), one face
// per line (k, k indices, an optional colour). '#' starts a comment.
#include <algorithm>
#include <limits>

#include "io/formats.h"

namespace zylr3d_tool {
namespace io {
namespace {

struct OffLayout {
  size_t minValues = 3;  // values on a point line
  size_t maxValues = 3;
};

// Reads the next line that holds tokens after comments are stripped. False at the end of the text.
bool NextSignificant(LineReader* lines, std::vector<std::string_view>* tokens) {
  std::string_view line;
  while (lines->Next(&line)) {
    SplitTokens(StripComment(line, '#'), tokens);
    if (!tokens->empty()) {
      return true;
    }
  }
  return false;
}

// The header keyword: [ST][C][N]OFF. False when the token is not one; *message set when it is an
// OFF keyword of a kind that this reader does not read.
bool ParseKeyword(std::string_view token, OffLayout* layout, std::string* message) {
  if (token.size() < 3 || token.substr(token.size() - 3) != "OFF") {
    return false;
  }
  std::string_view prefix = token.substr(0, token.size() - 3);
  bool texture = false;
  bool colour = false;
  bool normal = false;
  if (prefix.substr(0, 2) == "ST") {
    texture = true;
    prefix.remove_prefix(2);
  }
  if (!prefix.empty() && prefix[0] == 'C') {
    colour = true;
    prefix.remove_prefix(1);
  }
  if (!prefix.empty() && prefix[0] == 'N') {
    normal = true;
    prefix.remove_prefix(1);
  }
  if (!prefix.empty() && (prefix[0] == '4' || prefix[0] == 'n')) {
    *message = "OFF of another dimension than 3 (" + Quote(token) + ") is not supported";
    return true;
  }
  if (!prefix.empty()) {
    return false;
  }
  const size_t fixed = 3 + (normal ? 3 : 0) + (texture ? 2 : 0);
  layout->minValues = fixed + (colour ? 3 : 0);
  layout->maxValues = fixed + (colour ? 4 : 0);
  return true;
}

}  // namespace

bool ReadOff(const Source& source, Mesh* mesh, std::string* error) {
  const std::string& name = source.name;
  LineReader lines(source.bytes);
  std::vector<std::string_view> tokens;

  // 1. Header keyword and counts (on the keyword's line or the next one).
  if (!NextSignificant(&lines, &tokens)) {
    *error = Message(name, 0, "empty file: no OFF header");
    return false;
  }
  OffLayout layout;
  std::string unsupported;
  size_t first = 0;
  if (ParseKeyword(tokens[0], &layout, &unsupported)) {
    if (!unsupported.empty()) {
      *error = Message(name, lines.LineNumber(), unsupported);
      return false;
    }
    first = 1;
    if (tokens.size() > 1 && tokens[1] == "BINARY") {
      *error = Message(name, lines.LineNumber(), "binary OFF is not supported");
      return false;
    }
    if (tokens.size() == 1) {
      if (!NextSignificant(&lines, &tokens)) {
        *error = Message(name, lines.LineNumber(), "unexpected end of file: no point and face counts");
        return false;
      }
      first = 0;
    }
  } else {
    uint64_t probe = 0;
    if (!ParseUint64(tokens[0], &probe)) {
      *error = Message(name, lines.LineNumber(), "expected the OFF header, found " + Quote(tokens[0]));
      return false;
    }
  }
  const size_t counts = tokens.size() - first;
  uint64_t pointCount = 0;
  uint64_t faceCount = 0;
  uint64_t edgeCount = 0;
  if (counts < 2 || counts > 3 || !ParseUint64(tokens[first], &pointCount) ||
      !ParseUint64(tokens[first + 1], &faceCount) || (counts == 3 && !ParseUint64(tokens[first + 2], &edgeCount))) {
    *error = Message(name, lines.LineNumber(), "expected the counts of points, faces and edges");
    return false;
  }
  if (pointCount > std::numeric_limits<uint32_t>::max()) {
    *error = Message(name, lines.LineNumber(),
                     "the header declares " + std::to_string(pointCount) + " points, more than 4294967295");
    return false;
  }
  // Room is reserved only for what the rest of the file can hold (a point line takes at least 6 bytes,
  // a face line 2), so that a count no file of this size can satisfy allocates nothing: reading then
  // stops at the end of the file.
  const uint64_t room = lines.Remaining() + 1;
  mesh->points.reserve(std::min<uint64_t>(pointCount, room / 6));
  mesh->triangles.reserve(std::min<uint64_t>(faceCount, room / 2));

  // 2. Points.
  for (uint64_t i = 0; i < pointCount; ++i) {
    if (!NextSignificant(&lines, &tokens)) {
      *error = Message(
          name, lines.LineNumber(),
          "unexpected end of file after " + std::to_string(i) + " of " + std::to_string(pointCount) + " points");
      return false;
    }
    if (tokens.size() < layout.minValues || tokens.size() > layout.maxValues) {
      const std::string expected = layout.minValues == layout.maxValues
                                       ? std::to_string(layout.minValues)
                                       : std::to_string(layout.minValues) + " or " + std::to_string(layout.maxValues);
      *error = Message(
          name, lines.LineNumber(),
          "point " + std::to_string(i) + ": expected " + expected + " values, found " + std::to_string(tokens.size()));
      return false;
    }
    std::array<double, 3> p{};
    for (size_t k = 0; k < tokens.size(); ++k) {
      double value = 0.0;
      if (!ParseDouble(tokens[k], &value)) {
        *error = Message(name, lines.LineNumber(), "bad number " + Quote(tokens[k]));
        return false;
      }
      if (k < 3) {
        p[k] = value;
      }
    }
    mesh->points.push_back(p);
  }

  // 3. Faces: k, then k indices, then at most 4 colour values.
  FaceBuilder faces(mesh);
  std::vector<uint32_t> corners;
  for (uint64_t f = 0; f < faceCount; ++f) {
    if (!NextSignificant(&lines, &tokens)) {
      *error =
          Message(name, lines.LineNumber(),
                  "unexpected end of file after " + std::to_string(f) + " of " + std::to_string(faceCount) + " faces");
      return false;
    }
    uint64_t k = 0;
    if (!ParseUint64(tokens[0], &k)) {
      *error = Message(name, lines.LineNumber(), "bad corner count " + Quote(tokens[0]));
      return false;
    }
    if (k > tokens.size() - 1) {
      *error = Message(name, lines.LineNumber(),
                       "face " + std::to_string(f) + ": expected " + std::to_string(k) + " indices, found " +
                           std::to_string(tokens.size() - 1));
      return false;
    }
    if (tokens.size() - 1 - k > 4) {
      *error = Message(name, lines.LineNumber(),
                       "face " + std::to_string(f) + ": " + std::to_string(tokens.size() - 1 - k) +
                           " values after the indices (at most 4 colour values)");
      return false;
    }
    corners.clear();
    for (uint64_t c = 1; c <= k; ++c) {
      uint64_t index = 0;
      if (!ParseUint64(tokens[c], &index)) {
        *error = Message(name, lines.LineNumber(), "bad index " + Quote(tokens[c]));
        return false;
      }
      if (index >= pointCount) {
        *error =
            Message(name, lines.LineNumber(),
                    "index " + std::to_string(index) + " out of range (" + std::to_string(pointCount) + " points)");
        return false;
      }
      corners.push_back(static_cast<uint32_t>(index));
    }
    for (size_t c = 1 + k; c < tokens.size(); ++c) {
      double value = 0.0;
      if (!ParseDouble(tokens[c], &value)) {
        *error = Message(name, lines.LineNumber(), "bad number " + Quote(tokens[c]));
        return false;
      }
    }
    faces.Add(corners.data(), corners.size());
  }

  // 4. Anything after the faces is not read.
  uint64_t extra = 0;
  while (NextSignificant(&lines, &tokens)) {
    ++extra;
  }
  faces.Finish();
  if (extra > 0) {
    mesh->notes.push_back(Message(name, 0, std::to_string(extra) + " line(s) after the last face not read"));
  }
  return true;
}

}  // namespace io
}  // namespace zylr3d_tool
