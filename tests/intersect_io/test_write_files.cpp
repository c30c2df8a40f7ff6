// Atomic output: a written file appears whole or not at all. Failures at each step (creating the
// temporary file, writing it, renaming it) leave the target as it was and no temporary file behind.
// The curves file: OBJ v and l lines whose coordinates read back bit for bit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <random>

#include "io_test_support.h"
#include "mesh.h"
#include "support/test_seed.h"

using zylr3d_test::FileExists;
using zylr3d_test::ListFolder;
using zylr3d_test::ReadBytes;
using zylr3d_test::TempDir;
using zylr3d_test::WriteBytes;
using zylr3d_tool::Polyline;
using zylr3d_tool::WriteCurvesObj;
using zylr3d_tool::WriteFileAtomically;

namespace {

using Names = std::vector<std::string>;

// Writes one target several times: a new file, a longer replacement, then an empty one, which must
// leave nothing of the 100000 bytes before it.
TEST(WriteFileAtomically, CreatesAndReplaces) {
  TempDir dir;
  const std::string target = dir.File("out.txt");
  // Starts with text in the error string to show that a successful call clears it.
  std::string error = "stale";
  ASSERT_TRUE(WriteFileAtomically(target, "first\n", &error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadBytes(target), "first\n");
  ASSERT_TRUE(WriteFileAtomically(target, std::string(100000, 'x'), &error)) << error;
  EXPECT_EQ(ReadBytes(target), std::string(100000, 'x'));
  ASSERT_TRUE(WriteFileAtomically(target, "", &error)) << error;
  EXPECT_EQ(ReadBytes(target), "");
  // The listing would also show a temporary file left by any of the three writes.
  EXPECT_EQ(ListFolder(dir.path()), (Names{"out.txt"}));
  // The new file's permissions follow the umask, as a file made by open() would.
  const mode_t mask = umask(022);
  // With a mask of 022, open() asked for 0666 gives 0666 & ~022 = 0644. A temporary file made with
  // private 0600 permissions and renamed as it is would fail this check. The mask belongs to the
  // whole process, so it is put back right after the call.
  ASSERT_TRUE(WriteFileAtomically(target, "x", &error)) << error;
  umask(mask);
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // A name without a folder writes in the current folder.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // The result is kept and checked only after changing back, so a failed write does not leave
  // later tests in the wrong folder.
  const bool relative = WriteFileAtomically("plain.txt", "p", &error);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_TRUE(relative) << error;
  EXPECT_EQ(ReadBytes(dir.File("plain.txt")), "p");
}

TEST(WriteFileAtomically, MissingFolderAndBadNames) {
  TempDir dir;
  std::string error;
  const std::string target = dir.File("no/such/out.txt");
  EXPECT_FALSE(WriteFileAtomically(target, "x", &error));
  EXPECT_EQ(error, target +
                       ": cannot write the file (cannot create a temporary file in its folder: No such file "
                       "or directory)");
  // The missing folders must not be created on the way.
  EXPECT_TRUE(ListFolder(dir.path()).empty());
  // A path ending in a slash has no last component to write to, and neither has the empty path
  // below. Its message starts with the colon because the path in front of it is empty.
  EXPECT_FALSE(WriteFileAtomically(dir.path() + "/", "x", &error));
  EXPECT_EQ(error, dir.path() + "/: cannot write the file (not a file name)");
  EXPECT_FALSE(WriteFileAtomically("", "x", &error));
  EXPECT_EQ(error, ": cannot write the file (not a file name)");
}

// The rename fails when the target is a folder: the folder stays as it was, the temporary file is gone.
TEST(WriteFileAtomically, FailedRenameLeavesTheTarget) {
  TempDir dir;
  const std::string target = dir.File("out.obj");
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  // A file inside lets the test see that the folder's contents survive, not just its name.
  WriteBytes(target + "/inside", "kept");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(target, "new contents", &error));
  // The failure comes at the last step, when the temporary file already exists, so the listing
  // below also checks that it was removed.
  EXPECT_EQ(error, target + ": cannot write the file (rename: Is a directory)");
  EXPECT_EQ(ListFolder(dir.path()), (Names{"out.obj"}));
  EXPECT_EQ(ListFolder(target), (Names{"inside"}));
  EXPECT_EQ(ReadBytes(target + "/inside"), "kept");
}

// A write that fails halfway (the file-size limit stops it) leaves the old target whole.
TEST(WriteFileAtomically, FailedWriteLeavesTheTarget) {
  TempDir dir;
  const std::string target = dir.File("out.txt");
  WriteBytes(target, "old contents\n");
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, write() fails with EFBIG instead, the "File too large" expected below.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so an ordinary user can raise it again afterwards. The 1 MiB
  // of new contents is far above 4096 bytes, so the write fails after part of the data may already
  // be in the temporary file.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WriteFileAtomically(target, std::string(1 << 20, 'n'), &error);
  // The limit and the signal handling apply to the whole process, so both are restored before any
  // check on the result.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, target + ": cannot write the file (write: File too large)");
  EXPECT_EQ(ReadBytes(target), "old contents\n");
  EXPECT_EQ(ListFolder(dir.path()), (Names{"out.txt"}));
}

// A folder where the temporary file cannot be created: a read-only folder; for root, who may write
// there anyway, a folder of the kernel's sysfs, where nobody may create files.
TEST(WriteFileAtomically, ReadOnlyFolder) {
  TempDir dir;
  const std::string folder = dir.File("ro");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteBytes(folder + "/out.txt", "old\n");
  // Write permission is taken away only after out.txt is in place, since no file could be added
  // later.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const std::string probe = folder + "/probe";
  // Tries to create a file instead of looking at the user id, because what matters is whether the
  // kernel enforces the permission bits for this process.
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  std::string error;
  if (fd < 0) {
    EXPECT_FALSE(WriteFileAtomically(folder + "/out.txt", "new\n", &error));
    EXPECT_EQ(error, folder +
                         "/out.txt: cannot write the file (cannot create a temporary file in its folder: "
                         "Permission denied)");
    EXPECT_EQ(ReadBytes(folder + "/out.txt"), "old\n");
    EXPECT_EQ(ListFolder(folder), (Names{"out.txt"}));
    return;
  }
  // The probe was created, so the permission bits do not bind this user. It is removed before
  // turning to sysfs.
  close(fd);
  unlink(probe.c_str());
  const std::string sysfsTarget = "/sys/zylr3d-io-test-out.txt";
  const int sysfsProbe = open("/sys/zylr3d-io-test-probe", O_WRONLY | O_CREAT | O_EXCL, 0600);
  // If even sysfs accepts a new file, this user has no refusing folder to test with. The probe is
  // removed and the test skipped.
  if (sysfsProbe >= 0) {
    close(sysfsProbe);
    unlink("/sys/zylr3d-io-test-probe");
    GTEST_SKIP() << "no folder refuses writes to this user";
  }
  ASSERT_FALSE(FileExists(sysfsTarget));
  EXPECT_FALSE(WriteFileAtomically(sysfsTarget, "new\n", &error));
  // rfind with position 0 can match only at the start, so this is a prefix test. The system's
  // reason after the prefix is left open, unlike in the read-only case above.
  EXPECT_EQ(error.rfind(sysfsTarget + ": cannot write the file (cannot create a temporary file in its folder: ", 0), 0u)
      << error;
  EXPECT_FALSE(FileExists(sysfsTarget));
}

// Covers each shape of polyline. Point numbers start at 1 and run on across curves. The closed
// triangle repeats its first number (1 2 3 1), the empty curve writes no line but counts among the
// 5, a single point becomes "p 6", and a closed curve of two points is written as "l 7 8" without
// going back.
TEST(WriteCurvesObj, Layout) {
  TempDir dir;
  const std::string target = dir.File("curves.obj");
  const std::vector<Polyline> curves = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true},
      {{{0.1, -2.5, 1e-300}, {3, 4, 5}}, false},
      {{}, false},
      {{{7, 8, 9}}, false},
      {{{1, 2, 3}, {4, 5, 6}}, true},
  };
  std::string error;
  ASSERT_TRUE(WriteCurvesObj(target, curves, &error)) << error;
  EXPECT_EQ(ReadBytes(target),
            "# 5 polyline(s), 8 point(s)\n"
            "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0.1 -2.5 1e-300\nv 3 4 5\nv 7 8 9\nv 1 2 3\nv 4 5 6\n"
            "l 1 2 3 1\nl 4 5\np 6\nl 7 8\n");
  // An empty list is not an error: it replaces the earlier file with the header line alone.
  ASSERT_TRUE(WriteCurvesObj(target, {}, &error)) << error;
  EXPECT_EQ(ReadBytes(target), "# 0 polyline(s), 0 point(s)\n");
}

// Written coordinates read back as the same doubles (shortest round-trip text).
TEST(WriteCurvesObj, CoordinatesRoundTrip) {
  std::mt19937_64 rng(TestSeed("WriteCurvesObj.CoordinatesRoundTrip"));
  Polyline line;
  while (line.points.size() < 2000) {
    std::array<double, 3> p{};
    for (double& c : p) {
      // Random 64-bit patterns cover the whole range of exponents, subnormals included. Infinities
      // and NaNs are drawn again because the writer refuses them.
      do {
        const uint64_t bits = rng();
        std::memcpy(&c, &bits, sizeof c);
      } while (!std::isfinite(c));
    }
    line.points.push_back(p);
  }
  // Adds the edge cases by hand: negative zero, the smallest subnormal and the largest finite
  // double.
  line.points.push_back({-0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()});
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteCurvesObj(dir.File("c.obj"), {line}, &error)) << error;
  zylr3d_tool::Mesh mesh;
  ASSERT_TRUE(zylr3d_tool::ReadMesh(dir.File("c.obj"), &mesh, &error)) << error;
  // The byte comparison below covers as many points as were written, so the counts must agree
  // first.
  ASSERT_EQ(mesh.points.size(), line.points.size());
  // Comparing bytes also catches a lost sign of zero, which == would let through.
  EXPECT_EQ(std::memcmp(mesh.points.data(), line.points.data(), line.points.size() * sizeof line.points[0]), 0);
}

TEST(WriteCurvesObj, NonFinitePointsWriteNothing) {
  TempDir dir;
  const std::string target = dir.File("c.obj");
  WriteBytes(target, "old\n");
  std::string error;
  const std::vector<Polyline> curves = {{{{0, 0, 0}, {1, 1, 1}}, false},
                                        {{{0, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0, 0}}, false}};
  EXPECT_FALSE(WriteCurvesObj(target, curves, &error));
  // Polylines are numbered from 0 here, so "polyline 1" is the second one. The valid first curve
  // is not written either, and the target keeps its old contents.
  EXPECT_EQ(error, target + ": cannot write the curves (polyline 1 has a non-finite point)");
  EXPECT_EQ(ReadBytes(target), "old\n");
  // With no curves there is no point to refuse, so the failure comes from creating the file and
  // has the same wording as WriteFileAtomically's own error.
  EXPECT_FALSE(WriteCurvesObj(dir.File("missing/c.obj"), {}, &error));
  EXPECT_EQ(error, dir.File("missing/c.obj") +
                       ": cannot write the file (cannot create a temporary file in its "
                       "folder: No such file or directory)");
  EXPECT_EQ(ListFolder(dir.path()), (Names{"c.obj"}));
}

}  // namespace
