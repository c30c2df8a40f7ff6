/*
 * Turns the bytes of a mesh file into lines, tokens and numbers, and words the error messages
 * about them. LoadFile fills a Source, NormaliseTextEncoding rewrites its bytes in place,
 * LineReader then walks a view of them and SplitTokens cuts each line into smaller views. Lines
 * and tokens are not copies, so encoding must be settled before the first line is read, and the
 * bytes must stay alive and unchanged while views are in use. The number parsers signal failure by
 * returning false and leave the wording to the caller, through Message and Quote.
 */
#include "io/text_input.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace zylr3d_tool {
namespace io {

// The name is set and the old bytes dropped before anything can fail. After a read error the bytes
// read so far remain in source, so the return value decides whether they may be used.
bool LoadFile(const std::string& path, Source* source, std::string* error) {
  source->name = path;
  source->bytes.clear();
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    // errno is saved first because building the message may change it.
    const int code = errno;
    *error = Message(path, 0, std::string("cannot open the file (") + std::strerror(code) + ")");
    return false;
  }
  // On Linux fopen can open a folder for reading and only the read then fails, so folders are
  // caught here with a clearer message.
  if (S_ISDIR(info.st_mode)) {
    *error = Message(path, 0, "cannot open the file (it is a folder)");
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    const int code = errno;
    *error = Message(path, 0, std::string("cannot open the file (") + std::strerror(code) + ")");
    return false;
  }
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, file);
    source->bytes.append(buffer, n);
    // A short count means either end of file or an error, and ferror tells which. A file of
    // exactly 65536 bytes takes a second pass that reads 0.
    if (n < sizeof buffer) {
      if (std::ferror(file)) {
        const int code = errno;
        *error = Message(path, 0, std::string("cannot read the file (") + std::strerror(code) + ")");
        ok = false;
      }
      break;
    }
  }
  std::fclose(file);
  return ok;
}

// Only a byte-order mark triggers a change; text without one passes through as it is.
bool NormaliseTextEncoding(Source* source, std::string* error) {
  std::string& b = source->bytes;
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xEF && static_cast<unsigned char>(b[1]) == 0xBB &&
      static_cast<unsigned char>(b[2]) == 0xBF) {
    b.erase(0, 3);
    return true;
  }
  if (b.size() < 2) {
    return true;
  }
  const unsigned char first = static_cast<unsigned char>(b[0]);
  const unsigned char second = static_cast<unsigned char>(b[1]);
  const bool bigEndian = first == 0xFE && second == 0xFF;
  const bool littleEndian = first == 0xFF && second == 0xFE;
  if (!bigEndian && !littleEndian) {
    return true;
  }
  // The mark takes two bytes, so an even total leaves whole two-byte units and the loop can read
  // b[i + 1] without passing the end.
  if (b.size() % 2 != 0) {
    *error = Message(source->name, 0, "UTF-16 text with an odd number of bytes");
    return false;
  }
  // Built aside and swapped in at the end, so a refused text leaves the source's bytes as they
  // were.
  std::string text;
  text.reserve(b.size() / 2);
  uint64_t line = 1;
  for (size_t i = 2; i < b.size(); i += 2) {
    // 'A' is stored as 00 41 in big-endian order and 41 00 in little-endian; both give the unit
    // 0x41.
    const unsigned hi = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
    const unsigned lo = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
    const unsigned unit = (hi << 8) | lo;
    if (unit >= 0x80) {
      *error = Message(source->name, line, "UTF-16 text with a character outside ASCII is not supported");
      return false;
    }
    if (unit == '\n') {
      ++line;
    }
    text.push_back(static_cast<char>(unit));
  }
  b.swap(text);
  return true;
}

std::string Message(const std::string& name, uint64_t line, const std::string& text) {
  if (line == 0) {
    return name + ": " + text;
  }
  return name + ":" + std::to_string(line) + ": " + text;
}

// "a\r\nb\n" gives "a", "b" and then false: a final line end does not start another, empty line.
// Empty lines in between are returned and counted.
bool LineReader::Next(std::string_view* line) {
  if (position_ >= text_.size()) {
    return false;
  }
  const size_t start = position_;
  size_t end = start;
  while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') {
    ++end;
  }
  *line = text_.substr(start, end - start);
  position_ = end;
  if (position_ < text_.size()) {
    // The pair is consumed together; otherwise its '\n' would count as an extra empty line and
    // throw off the line numbers.
    if (text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n') {
      position_ += 2;
    } else {
      position_ += 1;
    }
  }
  ++lineNumber_;
  return true;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// For a decimal token that from_chars found out of range: true when its magnitude is below one (an
// underflow, which rounds to zero), false when above (an overflow). The token is a valid decimal number.
bool IsUnderflow(std::string_view token) {
  size_t i = 0;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
    ++i;
  }
  // Decimal exponent of the first non-zero digit, before the explicit exponent.
  int64_t leading = 0;
  bool seenNonZero = false;
  bool afterPoint = false;
  // "12.5" gives leading 2 (0.125 x 10^2) and "0.00123" gives -2 (0.123 x 10^-2).
  for (; i < token.size() && (IsDigit(token[i]) || token[i] == '.'); ++i) {
    if (token[i] == '.') {
      afterPoint = true;
      continue;
    }
    if (!seenNonZero) {
      if (token[i] != '0') {
        seenNonZero = true;
        if (!afterPoint) {
          leading = 1;
        }
      } else if (afterPoint) {
        --leading;
      }
    } else if (!afterPoint) {
      ++leading;
    }
  }
  int64_t exponent = 0;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
      negative = token[i] == '-';
      ++i;
    }
    for (; i < token.size() && IsDigit(token[i]); ++i) {
      // Further digits are dropped once the exponent reaches 1000000000, which keeps it under
      // 10^10 and clear of int64 overflow.
      if (exponent < 1000000000) {
        exponent = exponent * 10 + (token[i] - '0');
      }
    }
    if (negative) {
      exponent = -exponent;
    }
  }
  // The value is 0.d... x 10^(leading + exponent) with d non-zero, so a sum of 0 or less means
  // below one. "1e-400" gives 1 - 400 = -399, an underflow; "1e400" gives 401, an overflow.
  return leading + exponent <= 0;
}

}  // namespace

void SplitTokens(std::string_view line, std::vector<std::string_view>* tokens) {
  tokens->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) {
      ++i;
    }
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) {
      ++i;
    }
    // Trailing blanks end the scan with nothing between start and i, and must not yield an empty
    // token.
    if (i > start) {
      tokens->push_back(line.substr(start, i - start));
    }
  }
}

std::string_view StripComment(std::string_view line, char marker) {
  const size_t at = line.find(marker);
  return at == std::string_view::npos ? line : line.substr(0, at);
}

bool ParseDouble(std::string_view token, double* value) {
  // from_chars accepts a leading '-' but no '+'. The check on the next character keeps "+-1" from
  // passing as -1.
  if (token.size() >= 2 && token[0] == '+' && (IsDigit(token[1]) || token[1] == '.')) {
    token.remove_prefix(1);
  }
  if (token.empty()) {
    return false;
  }
  double v = 0.0;
  const std::from_chars_result r = std::from_chars(token.data(), token.data() + token.size(), v);
  // Tested before the range, since from_chars moves ptr past the whole number even when it is out
  // of range. "1e999x" is thus refused as malformed, and IsUnderflow sees only complete numbers.
  if (r.ptr != token.data() + token.size()) {
    return false;
  }
  // The same error code covers too large and too small, and v is left unset, so the token's text
  // has to decide.
  if (r.ec == std::errc::result_out_of_range) {
    if (!IsUnderflow(token)) {
      return false;
    }
    *value = token[0] == '-' ? -0.0 : 0.0;
    return true;
  }
  if (r.ec != std::errc()) {
    return false;
  }
  *value = v;
  return true;
}

bool ParseInt64(std::string_view token, int64_t* value) {
  if (token.size() >= 2 && token[0] == '+' && IsDigit(token[1])) {
    token.remove_prefix(1);
  }
  if (token.empty()) {
    return false;
  }
  int64_t v = 0;
  const std::from_chars_result r = std::from_chars(token.data(), token.data() + token.size(), v);
  // Overflow shows in ec, and trailing text in ptr: "12.0" stops at the point and is refused.
  if (r.ec != std::errc() || r.ptr != token.data() + token.size()) {
    return false;
  }
  *value = v;
  return true;
}

bool ParseUint64(std::string_view token, uint64_t* value) {
  if (token.size() >= 2 && token[0] == '+' && IsDigit(token[1])) {
    token.remove_prefix(1);
  }
  // A minus is refused outright, even in "-0".
  if (token.empty() || token[0] == '-') {
    return false;
  }
  uint64_t v = 0;
  const std::from_chars_result r = std::from_chars(token.data(), token.data() + token.size(), v);
  if (r.ec != std::errc() || r.ptr != token.data() + token.size()) {
    return false;
  }
  *value = v;
  return true;
}

std::string Quote(std::string_view token) {
  std::string out = "'";
  size_t shown = 0;
  for (char c : token) {
    // Counts bytes of the token, not of the output, so 40 escaped bytes print as 160 characters. A
    // token of exactly 40 bytes is shown without dots.
    if (shown == 40) {
      out += "...";
      break;
    }
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
    ++shown;
  }
  out += "'";
  return out;
}

// Works without the locale; bytes outside A to Z, including those of UTF-8 text, are unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

}  // namespace io
}  // namespace zylr3d_tool
