// Output files, written so that a failed run leaves no half-written file: the contents go to a new
// temporary file in the target's folder, which is flushed to disk, closed (each step checked) and then
// renamed over the target. On any failure the temporary file is removed and the target is untouched.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "io/text_input.h"
#include "mesh.h"

namespace zylr3d_tool {
namespace {

std::string Failure(const std::string& path, const std::string& what, int code) {
  return io::Message(path, 0, "cannot write the file (" + what + ": " + std::strerror(code) + ")");
}

// Shortest decimal text that reads back as exactly x.
void AppendDouble(double x, std::string* out) {
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, x);
  out->append(buffer, r.ptr);
}

bool WriteAll(int fd, const std::string& contents, int* code) {
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      *code = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error) {
  std::string ignored;
  std::string* message = error != nullptr ? error : &ignored;
  message->clear();
  try {
    if (path.empty() || path.back() == '/') {
      *message = io::Message(path, 0, "cannot write the file (not a file name)");
      return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    // 1. A new temporary file beside the target (created, never reused: O_EXCL).
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temporary = folder + "." + base + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(attempt);
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) {
        *message = Failure(path, "cannot create a temporary file in its folder", errno);
        return false;
      }
    }
    if (fd < 0) {
      *message = Failure(path, "cannot create a temporary file in its folder", EEXIST);
      return false;
    }

    // 2. Contents, flushed to the disk, closed; 3. renamed over the target.
    int code = 0;
    const char* step = nullptr;
    if (!WriteAll(fd, contents, &code)) {
      step = "write";
    } else if (::fsync(fd) != 0) {
      code = errno;
      step = "flush";
    }
    if (::close(fd) != 0 && step == nullptr) {
      code = errno;
      step = "close";
    }
    if (step == nullptr && ::rename(temporary.c_str(), path.c_str()) != 0) {
      code = errno;
      step = "rename";
    }
    if (step != nullptr) {
      ::unlink(temporary.c_str());
      *message = Failure(path, step, code);
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    *message = io::Message(path, 0, "cannot write the file (out of memory)");
  }
  return false;
}

bool WriteCurvesObj(const std::string& path, const std::vector<Polyline>& curves, std::string* error) {
  std::string ignored;
  std::string* message = error != nullptr ? error : &ignored;
  message->clear();
  try {
    std::string text;
    size_t pointCount = 0;
    for (size_t c = 0; c < curves.size(); ++c) {
      for (const std::array<double, 3>& p : curves[c].points) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
          *message = io::Message(path, 0,
                                 "cannot write the curves (polyline " + std::to_string(c) + " has a non-finite point)");
          return false;
        }
      }
      pointCount += curves[c].points.size();
    }
    text += "# " + std::to_string(curves.size()) + " polyline(s), " + std::to_string(pointCount) + " point(s)\n";
    for (const Polyline& curve : curves) {
      for (const std::array<double, 3>& p : curve.points) {
        text += "v ";
        AppendDouble(p[0], &text);
        text += ' ';
        AppendDouble(p[1], &text);
        text += ' ';
        AppendDouble(p[2], &text);
        text += '\n';
      }
    }
    // One l line per polyline (a closed one repeats its first point at the end); a single point is a p.
    size_t next = 1;
    for (const Polyline& curve : curves) {
      const size_t n = curve.points.size();
      if (n == 0) {
        continue;
      }
      text += n == 1 ? "p" : "l";
      for (size_t i = 0; i < n; ++i) {
        text += ' ' + std::to_string(next + i);
      }
      if (curve.closed && n > 2) {
        text += ' ' + std::to_string(next);
      }
      text += '\n';
      next += n;
    }
    return WriteFileAtomically(path, text, message);
  } catch (const std::bad_alloc&) {
    *message = io::Message(path, 0, "cannot write the curves (out of memory)");
  }
  return false;
}

}  // namespace zylr3d_tool
