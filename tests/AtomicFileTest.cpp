#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "tests/ClosedFolder.h"
#include "tests/ScratchFolderTest.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool WriteFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

// Exit codes of a child that could not make its pid namespace.
constexpr int kNoNamespace = 77;

// Runs body as process 1 of a pid namespace of its own, as a copy of the game
// in a container would run; returns the child's pid to wait for. Its exit
// status is body's, or kNoNamespace when the system allows no such namespace.
pid_t StartInPidNamespace(const std::function<int()>& body) {
  const pid_t outer = ::fork();
  if (outer != 0) return outer;
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWPID) != 0) {
    // An unprivileged user needs a user namespace of their own first, with
    // their own ids mapped so that the files they write keep their owner.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0 ||
        !WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
      ::_exit(kNoNamespace);
    }
  }
  const pid_t inner = ::fork();
  if (inner == 0) ::_exit(::getpid() == 1 ? body() : kNoNamespace);
  int status = 0;
  if (inner < 0 || ::waitpid(inner, &status, 0) != inner || !WIFEXITED(status)) ::_exit(1);
  ::_exit(WEXITSTATUS(status));
}

int ExitCode(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class AtomicFileTest : public ScratchFolderTest {};

// Two copies of the game in two containers both run as process 1. The first
// is midway through its save while the second saves whole; then the first
// finishes. Neither may take the other's new file, and the file holds the
// save that was renamed last, whole.
TEST_F(AtomicFileTest, TwoSaversWithTheSameProcessIdBothFinishAndTheLastWinsWhole) {
  const std::string path = (folder_ / "History.ini").string();
  WriteBytes(path, "old\r\n");
  const std::string first(300000, 'a');
  const std::string second(200000, 'b');

  int midway[2];
  int goOn[2];
  ASSERT_EQ(::pipe(midway), 0);
  ASSERT_EQ(::pipe(goOn), 0);
  const pid_t slow = StartInPidNamespace([&] {
    ::close(midway[0]);
    ::close(goOn[1]);
    platform::AtomicFile file;
    std::string problem;
    if (!file.Open(path, &problem)) return 1;
    file.Write(std::string_view(first).substr(0, first.size() / 2));
    char byte = 'm';
    if (::write(midway[1], &byte, 1) != 1 || ::read(goOn[0], &byte, 1) != 1) return 1;
    file.Write(std::string_view(first).substr(first.size() / 2));
    return file.Commit(&problem) ? 0 : 1;
  });
  ASSERT_GT(slow, 0);
  ::close(midway[1]);
  ::close(goOn[0]);
  char byte = 0;
  const bool reachedMidway = ::read(midway[0], &byte, 1) == 1;
  ::close(midway[0]);
  if (!reachedMidway) {
    ::close(goOn[1]);
    const int code = ExitCode(slow);
    if (code == kNoNamespace) GTEST_SKIP() << "this system allows no pid namespace";
    FAIL() << "the first save stopped before its middle, exit " << code;
  }

  const pid_t fast = StartInPidNamespace([&] {
    std::string problem;
    return platform::ReplaceFileAtomically(path, second, &problem) ? 0 : 1;
  });
  ASSERT_GT(fast, 0);
  EXPECT_EQ(ExitCode(fast), 0);
  EXPECT_EQ(ReadBytes(path), second);

  EXPECT_EQ(::write(goOn[1], "g", 1), 1);
  ::close(goOn[1]);
  EXPECT_EQ(ExitCode(slow), 0);
  EXPECT_EQ(ReadBytes(path), first);
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"History.ini"});
}

// A link is replaced through: the file it points to gets the bytes, created
// when it is not there yet, and the link stays a link.
TEST_F(AtomicFileTest, ALinkIsWrittenThroughAndADanglingOneGetsItsTargetCreated) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string existing;                                    // "" when the target is missing
  };
  const std::string absolute = (folder_ / "store/History.ini").string();
  const Case cases[] = {
      {"a link to a file", {{"History.ini", "store/History.ini"}}, "old\r\n"},
      {"a dangling relative link", {{"History.ini", "store/History.ini"}}, ""},
      {"a dangling absolute link", {{"History.ini", absolute}}, ""},
      {"a chain of links ending nowhere",
       {{"History.ini", "middle.ini"}, {"middle.ini", "store/History.ini"}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "store");
    for (const auto& [link, to] : c.links) fs::create_symlink(to, folder_ / link);
    if (!c.existing.empty()) WriteBytes(absolute, c.existing);

    std::string problem;
    EXPECT_TRUE(platform::ReplaceFileAtomically((folder_ / "History.ini").string(), "a.gif,1\r\n",
                                                &problem))
        << problem;
    EXPECT_TRUE(fs::is_symlink(folder_ / "History.ini"));
    EXPECT_EQ(ReadBytes(absolute), "a.gif,1\r\n");
    EXPECT_EQ(Names(folder_ / "store"), std::vector<std::string>{"History.ini"});
  }
}

// New files of saves killed midway are removed once they are old enough that
// no save can still be writing them. A young one stays whatever process id it
// names: that process may run in another pid namespace or on another machine.
TEST_F(AtomicFileTest, OnlyLeftoversOldEnoughThatNoSaveCanStillRunAreRemoved) {
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  struct Case {
    std::string name;
    bool old;
    bool removed;
  };
  const Case cases[] = {
      {"History.ini.4194301.tmp", true, true},              // written by older copies
      {"History.ini.12.0123456789abcdef.tmp", true, true},  // written by this one
      {"History.ini.4194301.tmp.x", true, false},           // not one of ours
      {"History.ini.12ab.tmp", true, false},
      {"Other.ini.12.0123456789abcdef.tmp", true, false},
      {"History.ini.4194301.tmp", false, false},  // young: maybe running
      {"History.ini.12.fedcba9876543210.tmp", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.old ? " (old)" : " (young)"));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteBytes(folder_ / c.name, "a.gif,9\r\n");
    if (c.old) fs::last_write_time(folder_ / c.name, longAgo);
    std::string problem;
    ASSERT_TRUE(platform::ReplaceFileAtomically((folder_ / "History.ini").string(), "a.gif,0\r\n",
                                                &problem))
        << problem;
    EXPECT_EQ(fs::exists(folder_ / c.name), !c.removed);
    EXPECT_EQ(ReadBytes(folder_ / "History.ini"), "a.gif,0\r\n");
  }
}

// In a folder the player may not write, a file they may write is written
// over, when the caller allows it, and cut to its new length; anything that
// is no regular file is refused at once.
TEST_F(AtomicFileTest, AFileInAClosedFolderIsRewrittenInPlaceOnlyWhenAllowed) {
  const std::string path = (folder_ / "History.ini").string();
  struct Case {
    const char* what;
    platform::WhenNoNewFile when;
    std::string old;
    bool saved;
  };
  const Case cases[] = {
      {"a longer old file", platform::WhenNoNewFile::kRewriteInPlace, "a.gif,12345\r\nb.gif,1\r\n",
       true},
      {"a shorter old file", platform::WhenNoNewFile::kRewriteInPlace, "a,1\r\n", true},
      {"when the caller does not allow it", platform::WhenNoNewFile::kFail, "a,1\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.old);
    EXPECT_TRUE(RunWithFolderClosed(folder_, [&] {
      std::string problem;
      const bool saved = platform::ReplaceFileAtomically(path, "a.gif,2\r\n", &problem, c.when);
      return saved == c.saved && (saved || problem.find("Permission denied") != std::string::npos);
    }));
    EXPECT_EQ(ReadBytes(path), c.saved ? "a.gif,2\r\n" : c.old);
    EXPECT_EQ(Names(folder_), std::vector<std::string>{"History.ini"});
  }

  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
  EXPECT_TRUE(RunWithFolderClosed(folder_, [&] {
    std::string problem;
    return !platform::ReplaceFileAtomically(path, "a.gif,2\r\n", &problem,
                                            platform::WhenNoNewFile::kRewriteInPlace) &&
           problem.find("not a regular file") != std::string::npos;
  }));
}

// Only a regular file is ever replaced: a device, a pipe or a folder in its
// place stays what it was, and no new file is left beside it.
TEST_F(AtomicFileTest, NothingButARegularFileIsReplaced) {
  const fs::path device = folder_ / "full";
  const bool madeDevice = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0666), 0);
  fs::create_directory(folder_ / "folder");
  for (const char* name : {"full", "pipe", "folder"}) {
    if (std::string(name) == "full" && !madeDevice) continue;  // not allowed to make devices
    SCOPED_TRACE(name);
    const fs::path path = folder_ / name;
    const fs::file_type before = fs::symlink_status(path).type();
    std::string problem;
    EXPECT_FALSE(platform::ReplaceFileAtomically(path.string(), "new", &problem));
    EXPECT_NE(problem.find(std::string(name) == "folder" ? "folder" : "not a regular file"),
              std::string::npos)
        << problem;
    EXPECT_EQ(fs::symlink_status(path).type(), before);
  }
  EXPECT_EQ(Names(folder_).size(), madeDevice ? 3u : 2u);
}

}  // namespace
