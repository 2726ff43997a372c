/*
 * Checks RegularFile::ReadAll, which reads a whole file up to a byte limit and, when it refuses,
 * reports a Failure kind and a problem text. It also checks SizeText, which names a size in whole
 * units. The Accept argument decides whether a pipe may be read as well as a regular file; in
 * these cases a directory and a device are refused either way.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <limits>
#include <string>

#include "platform/files/RegularFile.h"
#include "tests/ScratchFolderTest.h"
#include "tests/TestFiles.h"

namespace {

using Failure = platform::RegularFile::Failure;
using Accept = platform::RegularFile::Accept;

class RegularFileTest : public ScratchFolderTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    WriteBytes(path, bytes);
    return path;
  }
#ifndef _WIN32
  std::string Fifo(const std::string& name) {
    const std::string path = (folder_ / name).string();
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value; the path comes back even if mkfifo failed.
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
#endif
};

#ifndef _WIN32
// Nothing here may block: a pipe nobody writes to and an endless device are
// refused or end at once.
TEST_F(RegularFileTest, ReadsOnlyWhatItMay) {
  struct Case {
    std::string path;
    Accept accept;
    bool ok;
    Failure failure;
    std::string bytes;
  };
  // With a limit of 16, a file of exactly 16 bytes is read and one of 17 bytes is kTooLarge.
  const Case cases[] = {
      {Write("ok.ini", "mute = yes\n"), Accept::kRegularOnly, true, Failure::kNone, "mute = yes\n"},
      {Write("empty.ini", ""), Accept::kRegularOnly, true, Failure::kNone, ""},
      {Write("exact.ini", std::string(16, 'x')), Accept::kRegularOnly, true, Failure::kNone,
       std::string(16, 'x')},
      {Write("big.ini", std::string(17, 'x')), Accept::kRegularOnly, false, Failure::kTooLarge, ""},
      {(folder_ / "none.ini").string(), Accept::kRegularOnly, false, Failure::kMissing, ""},
      {folder_.string(), Accept::kRegularOrPipe, false, Failure::kNotAFile, ""},
      {Fifo("fifo.ini"), Accept::kRegularOnly, false, Failure::kNotAFile, ""},
      {Fifo("replay.fifo"), Accept::kRegularOrPipe, true, Failure::kNone, ""},
      {"/dev/zero", Accept::kRegularOrPipe, false, Failure::kNotAFile, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // bytes and failure start with values no case expects to see again: a success must overwrite
    // both, and a failure must still empty bytes and set its own Failure.
    std::string bytes = "old";
    std::string problem;
    Failure failure = Failure::kUnreadable;
    EXPECT_EQ(platform::RegularFile::ReadAll(c.path, 16, bytes, &problem, &failure, c.accept),
              c.ok);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(bytes, c.bytes);
    // problem is empty exactly when the read succeeded.
    EXPECT_EQ(problem.empty(), c.ok) << problem;
  }
}

TEST_F(RegularFileTest, StopsAPipeAtItsLimit) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string data(100, 'k');
  ASSERT_EQ(::write(ends[1], data.data(), data.size()), 100);
  ::close(ends[1]);
  // The read end, reached through /dev/fd, holds 100 bytes and its writer is closed. A limit of 99
  // must be refused with the text below, and a null failure pointer is allowed.
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  std::string bytes;
  std::string problem;
  EXPECT_FALSE(
      platform::RegularFile::ReadAll(path, 99, bytes, &problem, nullptr, Accept::kRegularOrPipe));
  EXPECT_EQ(problem, "it is larger than 99 bytes");
  ::close(ends[0]);
}
#endif  // _WIN32

// A caller that bounds nothing itself passes the largest limit there is.
TEST_F(RegularFileTest, TheLargestLimitReadsAWholeFile) {
  std::string bytes;
  std::string problem;
  // Called with four arguments, so the failure pointer and Accept take their defaults.
  EXPECT_TRUE(platform::RegularFile::ReadAll(
      Write("any.gif", "GIF89a"), std::numeric_limits<std::int64_t>::max(), bytes, &problem))
      << problem;
  EXPECT_EQ(bytes, "GIF89a");
}

TEST(RegularFileSizeText, NamesWholeUnits) {
  // 1 << 20 is 1048576, named "1 MB"; 64 << 10 is 65536, named "64 KB"; 1000 is no whole number of
  // 1024-byte units, so it stays in bytes.
  EXPECT_EQ(platform::RegularFile::SizeText(1 << 20), "1 MB");
  EXPECT_EQ(platform::RegularFile::SizeText(64 << 10), "64 KB");
  EXPECT_EQ(platform::RegularFile::SizeText(1000), "1000 bytes");
}

}  // namespace
