// PLY reader, hand-written for all three encodings: assimp, the packaged reader that knows PLY, rounds
// text and double coordinates to float. ASCII values are parsed to the nearest double; binary float32 and
// float64 (little or big endian) and integers are taken exactly. Reads the x, y, z properties of the
// "vertex" element (any numeric type) and the index list of the "face" element ("vertex_indices" or
// "vertex_index"); polygons are fanned; other elements and properties are skipped (elements with a note).
// ASCII data is read one element per line. A header line of unknown kind is passed over with a note.
#include <algorithm>
#include <cstring>
#include <limits>

#include "io/formats.h"

namespace zylr3d_tool {
namespace io {
namespace {

// Both the decoding of binary bytes and the range check on ASCII integers branch on this; a list
// count or face index of kind kFloat is refused while the header is handled.
enum class Kind { kSigned, kUnsigned, kFloat };

struct Type {
  Kind kind = Kind::kSigned;
  // ASCII data uses it too: ParseScalar derives the allowed integer range from it.
  size_t size = 0;  // bytes in binary
};

// Properties stay in header order, because that is the order of the values in each instance; Roles
// refers to them by position in Element::properties.
struct Property {
  std::string name;
  bool list = false;
  Type count;  // lists only
  Type item;   // the value's type, or a list item's
};

struct Element {
  std::string name;
  uint64_t count = 0;
  // Header line of the declaration, kept so that faults found after the header is read can still
  // point at it.
  uint64_t line = 0;
  std::vector<Property> properties;
};

enum class Encoding { kAscii, kLittle, kBig };

// A value as read: integers exactly, floating values as double.
struct Scalar {
  // Tells which of i and d holds the value. The widest integer type in the table has 4 bytes, so
  // int64_t represents every signed and unsigned value without loss.
  bool integer = false;
  int64_t i = 0;
  double d = 0.0;
  double AsDouble() const { return integer ? static_cast<double>(i) : d; }
};

// Looks the name up in a table that holds two spellings per type, matched with exact case. On an
// unknown name *type is left as it was and the caller rejects the property line.
bool TypeFromName(std::string_view name, Type* type) {
  struct Entry {
    const char* name;
    Kind kind;
    size_t size;
  };
  static const Entry kTypes[] = {
      {"char", Kind::kSigned, 1},     {"int8", Kind::kSigned, 1},     {"uchar", Kind::kUnsigned, 1},
      {"uint8", Kind::kUnsigned, 1},  {"short", Kind::kSigned, 2},    {"int16", Kind::kSigned, 2},
      {"ushort", Kind::kUnsigned, 2}, {"uint16", Kind::kUnsigned, 2}, {"int", Kind::kSigned, 4},
      {"int32", Kind::kSigned, 4},    {"uint", Kind::kUnsigned, 4},   {"uint32", Kind::kUnsigned, 4},
      {"float", Kind::kFloat, 4},     {"float32", Kind::kFloat, 4},   {"double", Kind::kFloat, 8},
      {"float64", Kind::kFloat, 8}};
  for (const Entry& e : kTypes) {
    if (name == e.name) {
      type->kind = e.kind;
      type->size = e.size;
      return true;
    }
  }
  return false;
}

// Reads binary values from the data after the header.
class ByteCursor {
 public:
  // Keeps a reference to the bytes, so they must outlive the cursor. start must not lie beyond
  // their end, since Read and Remaining subtract the position from the size in unsigned
  // arithmetic.
  ByteCursor(const std::string& bytes, size_t start, bool bigEndian)
      : bytes_(bytes), position_(start), bigEndian_(bigEndian) {}
  // Takes type.size bytes and advances. When fewer remain it returns false without moving, so
  // Position() then still gives the start of the value that did not fit.
  bool Read(const Type& type, Scalar* value) {
    if (bytes_.size() - position_ < type.size) {
      return false;
    }
    unsigned char raw[8];
    for (size_t k = 0; k < type.size; ++k) {
      // Big-endian data is picked up from its last byte backwards. For the 4 bytes 00 00 01 02,
      // raw becomes 02 01 00 00, and the loop below builds 258 from it, whatever the byte order of
      // the host.
      raw[k] = static_cast<unsigned char>(bytes_[position_ + (bigEndian_ ? type.size - 1 - k : k)]);
    }
    position_ += type.size;
    // raw holds the value least significant byte first.
    uint64_t bits = 0;
    for (size_t k = type.size; k-- > 0;) {
      bits = bits << 8 | raw[k];
    }
    switch (type.kind) {
      case Kind::kUnsigned:
        value->integer = true;
        value->i = static_cast<int64_t>(bits);
        return true;
      case Kind::kSigned: {
        // Moves the value's sign bit to bit 63, so that the shift back down fills with copies of
        // it. For a one-byte FF the shift is 56 and the result is -1, where the unsigned branch
        // gives 255.
        const unsigned shift = static_cast<unsigned>(64 - 8 * type.size);
        value->integer = true;
        value->i = static_cast<int64_t>(bits << shift) >> shift;
        return true;
      }
      case Kind::kFloat:
        value->integer = false;
        if (type.size == 4) {
          const uint32_t b32 = static_cast<uint32_t>(bits);
          float f = 0.0f;
          // Copying the bits reinterprets them as a float without breaking the aliasing rules;
          // widening a float to double is exact.
          std::memcpy(&f, &b32, sizeof f);
          value->d = static_cast<double>(f);
        } else {
          std::memcpy(&value->d, &bits, sizeof value->d);
        }
        return true;
    }
    return false;
  }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }

 private:
  const std::string& bytes_;
  size_t position_;
  bool bigEndian_;
};

// Parses one ASCII value of the given type.
bool ParseScalar(std::string_view token, const Type& type, Scalar* value) {
  // The declared size is ignored here: a "float" property written as text keeps the full precision
  // of a double instead of being cut to 32 bits.
  if (type.kind == Kind::kFloat) {
    value->integer = false;
    return ParseDouble(token, &value->d);
  }
  int64_t v = 0;
  if (!ParseInt64(token, &v)) {
    return false;
  }
  // Text can state a number that its declared type cannot hold, which binary data cannot do. With
  // 8 bits, uchar accepts 0 to 255 and char -128 to 127; anything else counts as a bad value.
  const unsigned bits = static_cast<unsigned>(8 * type.size);
  if (type.kind == Kind::kUnsigned ? (v < 0 || (bits < 64 && v >= (int64_t{1} << bits)))
                                   : (v < -(int64_t{1} << (bits - 1)) || v >= (int64_t{1} << (bits - 1)))) {
    return false;
  }
  value->integer = true;
  value->i = v;
  return true;
}

// Fewest bytes an element takes in binary (lists empty).
uint64_t MinBinarySize(const Element& e) {
  uint64_t size = 0;
  for (const Property& p : e.properties) {
    size += p.list ? p.count.size : p.item.size;
  }
  return size;
}

// Where the reader puts what it keeps of one element instance.
struct Roles {
  // Positions in Element::properties; -1 means not found.
  int coordinate[3] = {-1, -1, -1};  // vertex: the properties x, y, z
  int indices = -1;                  // face: the index list
};

}  // namespace

// The header is first turned into a list of elements, then the data is walked in that same order.
// Elements that are not kept must be walked as well, because nothing but reading them tells where
// the next one starts. A false return can leave notes, points and triangles in the mesh from
// before the failure.
bool ReadPly(const Source& source, Mesh* mesh, std::string* error) {
  const std::string& name = source.name;
  LineReader lines(source.bytes);
  std::vector<std::string_view> tokens;
  std::string_view line;

  // 1. Header.
  if (!lines.Next(&line) || line != "ply") {
    *error = Message(name, 1, "expected 'ply' on the first line");
    return false;
  }
  Encoding encoding = Encoding::kAscii;
  // Needed because the initial value of encoding looks the same as a real "format ascii" line;
  // without this flag a header lacking the line would be read as text.
  bool haveFormat = false;
  bool ended = false;
  std::vector<Element> elements;
  while (!ended && lines.Next(&line)) {
    SplitTokens(line, &tokens);
    if (tokens.empty()) {
      continue;
    }
    const std::string_view keyword = tokens[0];
    const uint64_t at = lines.LineNumber();
    if (keyword == "comment" || keyword == "obj_info") {
      continue;
    }
    if (keyword == "format") {
      if (tokens.size() != 3 || tokens[2] != "1.0") {
        *error = Message(name, at, "expected 'format <ascii|binary_little_endian|binary_big_endian> 1.0'");
        return false;
      }
      if (tokens[1] == "ascii") {
        encoding = Encoding::kAscii;
      } else if (tokens[1] == "binary_little_endian") {
        encoding = Encoding::kLittle;
      } else if (tokens[1] == "binary_big_endian") {
        encoding = Encoding::kBig;
      } else {
        *error = Message(name, at, "unknown PLY format " + Quote(tokens[1]));
        return false;
      }
      haveFormat = true;
    } else if (keyword == "element") {
      Element e;
      if (tokens.size() != 3 || !ParseUint64(tokens[2], &e.count)) {
        *error = Message(name, at, "expected 'element <name> <count>'");
        return false;
      }
      e.name = std::string(tokens[1]);
      e.line = at;
      elements.push_back(e);
    } else if (keyword == "property") {
      // A property belongs to the element declared last, so one must exist before back() is used
      // below.
      if (elements.empty()) {
        *error = Message(name, at, "property before any element");
        return false;
      }
      Property p;
      // Three tokens form a plain property ("property float x"), five a list ("property list uchar
      // int vertex_indices"). A floating type for the list count is refused because the count is
      // later read from the integer field of Scalar.
      if (tokens.size() == 3 && TypeFromName(tokens[1], &p.item)) {
        p.name = std::string(tokens[2]);
      } else if (tokens.size() == 5 && tokens[1] == "list" && TypeFromName(tokens[2], &p.count) &&
                 TypeFromName(tokens[3], &p.item) && p.count.kind != Kind::kFloat) {
        p.list = true;
        p.name = std::string(tokens[4]);
      } else {
        *error = Message(name, at, "bad property " + Quote(line));
        return false;
      }
      elements.back().properties.push_back(p);
    } else if (keyword == "end_header") {
      ended = true;
    } else {
      // Some writers put free text in the header without "comment": passed over, with a note.
      mesh->notes.push_back(Message(name, at, "header line not understood, passed over: " + Quote(line)));
    }
  }
  if (!ended) {
    *error = Message(name, lines.LineNumber(), "unexpected end of file in the header (no 'end_header')");
    return false;
  }
  if (!haveFormat) {
    *error = Message(name, lines.LineNumber(), "no 'format' line in the header");
    return false;
  }

  // 2. The roles of the vertex and face properties.
  const Element* vertexElement = nullptr;
  // Runs parallel to elements, with the same index. The vector of elements must not grow from here
  // on, as vertexElement points into it.
  std::vector<Roles> roles(elements.size());
  for (size_t e = 0; e < elements.size(); ++e) {
    const Element& element = elements[e];
    // Only the first "vertex" element supplies points. A later one of the same name gets no role
    // and is skipped with a note like other elements, whereas each "face" element adds its faces.
    if (element.name == "vertex" && vertexElement == nullptr) {
      vertexElement = &element;
      static const char* const kAxes[] = {"x", "y", "z"};
      for (int k = 0; k < 3; ++k) {
        for (size_t p = 0; p < element.properties.size(); ++p) {
          // If a name occurs twice, the first property wins. Other properties may stand before,
          // between or after the axes.
          if (element.properties[p].name == kAxes[k] && roles[e].coordinate[k] < 0) {
            if (element.properties[p].list) {
              *error = Message(name, element.line, std::string("the vertex property ") + kAxes[k] + " is a list");
              return false;
            }
            roles[e].coordinate[k] = static_cast<int>(p);
          }
        }
        if (roles[e].coordinate[k] < 0) {
          *error = Message(name, element.line, std::string("the vertex element has no property ") + kAxes[k]);
          return false;
        }
      }
    } else if (element.name == "face") {
      for (size_t p = 0; p < element.properties.size(); ++p) {
        const Property& property = element.properties[p];
        if ((property.name == "vertex_indices" || property.name == "vertex_index") && roles[e].indices < 0) {
          // An integer item type is required since the indices are taken from Scalar::i, which a
          // floating value does not set.
          if (!property.list || property.item.kind == Kind::kFloat) {
            *error = Message(name, element.line, "the face property " + property.name + " is not a list of integers");
            return false;
          }
          roles[e].indices = static_cast<int>(p);
        }
      }
      if (roles[e].indices < 0) {
        *error = Message(name, element.line, "the face element has no vertex_indices list");
        return false;
      }
    }
  }
  if (vertexElement == nullptr) {
    *error = Message(name, lines.LineNumber(), "no vertex element in the header");
    return false;
  }
  const uint64_t pointCount = vertexElement->count;
  // Corner indices are stored as uint32_t, so this limit is what makes the narrowing cast of a
  // checked index lossless.
  if (pointCount > std::numeric_limits<uint32_t>::max()) {
    *error = Message(name, vertexElement->line,
                     "the header declares " + std::to_string(pointCount) + " vertices, more than 4294967295");
    return false;
  }

  // 3. Data, element after element.
  FaceBuilder faces(mesh);
  std::vector<uint32_t> corners;
  // Must be taken before another line is read: the reader now stands just behind the end_header
  // line, where binary data begins. ASCII data goes on through lines itself.
  const size_t dataStart = lines.Position();
  ByteCursor bytes(source.bytes, dataStart, encoding == Encoding::kBig);
  const bool ascii = encoding == Encoding::kAscii;
  for (size_t e = 0; e < elements.size(); ++e) {
    const Element& element = elements[e];
    // Compared by address, not by name, so that a second element called "vertex" does not count.
    const bool isVertex = &element == vertexElement;
    const bool isFace = roles[e].indices >= 0;
    if (!isVertex && !isFace && element.count > 0) {
      faces.Ignore(
          element.name == "tristrips" ? "triangle strip element(s) (tristrips)" : "'" + element.name + "' element(s)",
          element.count);
    }
    if (element.properties.empty()) {
      continue;  // takes no room in the data
    }
    const uint64_t room = ascii ? lines.Remaining() + 1 : bytes.Remaining();
    // An ASCII value takes at least one digit and a separator, hence 2 bytes per property; the 1
    // added to room covers a last line without a line break. The reservation is thus bounded by
    // the data: for 1200 binary bytes and three float coordinates, least is 12 and at most 100
    // points are reserved, even if the header declares a billion.
    const uint64_t least = ascii ? 2 * element.properties.size() : MinBinarySize(element);
    if (isVertex) {
      mesh->points.reserve(std::min<uint64_t>(element.count, room / least));
    }
    if (isFace) {
      // Adds to the present size because an earlier face element may already have put triangles
      // there.
      mesh->triangles.reserve(mesh->triangles.size() + std::min<uint64_t>(element.count, room / least));
    }
    for (uint64_t n = 0; n < element.count; ++n) {
      // Names the instance in a message.
      auto what = [&] { return element.name + " " + std::to_string(n) + " of " + std::to_string(element.count); };
      size_t token = 0;
      if (ascii) {
        bool found = false;
        // Blank lines can be passed over because an instance has at least one value: even an empty
        // list writes its count.
        while (!found && lines.Next(&line)) {
          SplitTokens(line, &tokens);
          found = !tokens.empty();
        }
        if (!found) {
          *error = Message(name, lines.LineNumber(), "unexpected end of file before " + what());
          return false;
        }
      }
      // Binary data has no lines, so 0 is passed, and running out of data is reported with a byte
      // position counted from the start of the source, header included.
      const uint64_t at = ascii ? lines.LineNumber() : 0;
      // Reads the next value of this instance; false with a message.
      auto next = [&](const Type& type, Scalar* value) {
        if (ascii) {
          if (token >= tokens.size()) {
            *error = Message(name, at, what() + ": too few values");
            return false;
          }
          if (!ParseScalar(tokens[token], type, value)) {
            *error = Message(name, at, what() + ": bad value " + Quote(tokens[token]));
            return false;
          }
          ++token;
          return true;
        }
        if (!bytes.Read(type, value)) {
          *error = Message(
              name, 0,
              "unexpected end of the data in " + what() + " (at byte " + std::to_string(bytes.Position()) + ")");
          return false;
        }
        return true;
      };
      std::array<double, 3> p{};
      corners.clear();
      // Values must be consumed strictly in property order, including those that are then dropped,
      // or the following ones would be read from the wrong place.
      for (size_t q = 0; q < element.properties.size(); ++q) {
        const Property& property = element.properties[q];
        Scalar value;
        if (!property.list) {
          if (!next(property.item, &value)) {
            return false;
          }
          // Maps header order to axis order: with properties nx, x, y, z the value at q = 1 goes
          // to p[0].
          for (int k = 0; k < 3; ++k) {
            if (isVertex && roles[e].coordinate[k] == static_cast<int>(q)) {
              p[k] = value.AsDouble();
            }
          }
          continue;
        }
        Scalar count;
        if (!next(property.count, &count)) {
          return false;
        }
        // Checked before the items are read, so a false count fails at once with a clear message.
        // With 10 bytes left and 4-byte items, left is 2 and a count of 3 is refused.
        const uint64_t left = ascii ? tokens.size() - token : bytes.Remaining() / property.item.size;
        if (count.i < 0 || static_cast<uint64_t>(count.i) > left) {
          *error = Message(name, at,
                           what() + ": a list of " + std::to_string(count.i) + " values, " +
                               (ascii ? "more than the line holds" : "more than the data holds"));
          return false;
        }
        // Other lists of a face, and lists of other elements, are read by the same loop but not
        // stored.
        const bool keep = isFace && roles[e].indices == static_cast<int>(q);
        for (int64_t k = 0; k < count.i; ++k) {
          if (!next(property.item, &value)) {
            return false;
          }
          if (keep) {
            // Compares with the count from the header rather than the points read so far, so a
            // face element may come before the vertex element.
            if (value.i < 0 || static_cast<uint64_t>(value.i) >= pointCount) {
              *error = Message(name, at,
                               what() + ": index " + std::to_string(value.i) + " out of range (" +
                                   std::to_string(pointCount) + " vertices)");
              return false;
            }
            corners.push_back(static_cast<uint32_t>(value.i));
          }
        }
      }
      // A line must be used up exactly; leftover values mean that the line does not match the
      // declared properties.
      if (ascii && token < tokens.size()) {
        *error = Message(name, at, what() + ": " + std::to_string(tokens.size() - token) + " value(s) too many");
        return false;
      }
      if (isVertex) {
        mesh->points.push_back(p);
      }
      if (isFace) {
        faces.Add(corners.data(), corners.size());
      }
    }
  }

  // 4. What follows the data is not read.
  faces.Finish();
  if (ascii) {
    // Only lines with tokens count, so trailing blank lines in a text file cause no note; in
    // binary data each leftover byte counts.
    uint64_t extra = 0;
    while (lines.Next(&line)) {
      SplitTokens(line, &tokens);
      extra += tokens.empty() ? 0 : 1;
    }
    if (extra > 0) {
      mesh->notes.push_back(Message(name, 0, std::to_string(extra) + " line(s) after the data not read"));
    }
  } else if (bytes.Remaining() > 0) {
    mesh->notes.push_back(Message(name, 0, std::to_string(bytes.Remaining()) + " byte(s) after the data not read"));
  }
  return true;
}

}  // namespace io
}  // namespace zylr3d_tool
