// Shared pieces of the mesh readers: a file's bytes in memory, lines and tokens of a text file, strict
// number parsing, and the "file:line: text" messages. Numbers are parsed locale-independently and
// correctly rounded (a decimal coordinate becomes the nearest double, as strtod gives it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zylr3d_tool {
namespace io {

// The contents of one input: its name for messages and its bytes.
struct Source {
  std::string name;
  std::string bytes;
};

// Reads a whole file into source->bytes. False with "name: cannot open ..." style messages.
bool LoadFile(const std::string& path, Source* source, std::string* error);

// UTF-16 text (with its byte-order mark) made into 8-bit text when every character is ASCII; a UTF-8
// byte-order mark dropped. False, with a message, for UTF-16 text with other characters.
bool NormaliseTextEncoding(Source* source, std::string* error);

// "name:line: text", or "name: text" when line is 0.
std::string Message(const std::string& name, uint64_t line, const std::string& text);

// The lines of a text: "\n", "\r\n" and a lone "\r" end a line; the end character is not part of it.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  // The next line, or false at the end of the text. Numbers lines from 1.
  bool Next(std::string_view* line);
  uint64_t LineNumber() const { return lineNumber_; }
  // Bytes not yet read.
  size_t Remaining() const { return text_.size() - position_; }
  size_t Position() const { return position_; }

 private:
  std::string_view text_;
  size_t position_ = 0;
  uint64_t lineNumber_ = 0;
};

// Splits a line at blanks (space, tab, vertical tab, form feed) into tokens.
void SplitTokens(std::string_view line, std::vector<std::string_view>* tokens);

// The line without what follows the first `marker` character (a comment).
std::string_view StripComment(std::string_view line, char marker);

// A whole token as a double, correctly rounded; an optional leading '+'; "inf" and "nan" are accepted
// (the mesh check reports them). A value beyond the double range is refused; one below the smallest
// subnormal becomes a signed zero, as correct rounding gives it.
bool ParseDouble(std::string_view token, double* value);
// A whole token as a decimal integer (optional sign for the signed form).
bool ParseInt64(std::string_view token, int64_t* value);
bool ParseUint64(std::string_view token, uint64_t* value);

// Printable form of a token for a message (cut after 40 characters, non-printable bytes escaped).
std::string Quote(std::string_view token);

// Lowercase ASCII copy.
std::string Lower(std::string_view text);

}  // namespace io
}  // namespace zylr3d_tool
