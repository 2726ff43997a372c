#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/time/DayLength.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A save writes a few kilobytes; one whose new file has not changed for a day
// was killed midway. The margin also covers the clocks of machines that share
// the folder disagreeing by hours.
constexpr auto kLeftoverAge = kDay;
constexpr int kMostLinksFollowed = 40;  // as the system itself gives up (ELOOP)
constexpr int kNameTries = 8;
constexpr std::string_view kSuffix = ".tmp";

std::string ErrnoText(const char* what, int error = errno) {
  return std::string(what) + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// What path stands for: the end of its chain of links, which need not exist
// yet (a link to a file never written).
fs::path FollowLinks(fs::path path) {
  std::error_code error;
  for (int hop = 0; hop < kMostLinksFollowed && fs::is_symlink(path, error); ++hop) {
    const fs::path next = fs::read_symlink(path, error);
    if (error) break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

std::string RandomPart() {
  std::uint64_t value = 0;
  if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
    // No entropy yet: the clock still tells two copies apart.
    value =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(16, '0');
  for (char& c : text) {
    c = kHex[value & 15];
    value >>= 4;
  }
  return text;
}

bool AllOf(std::string_view text, const char* characters) {
  return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

// A new file of a save of `target`: `target`.<digits>.tmp (as older copies of
// the game named them) or `target`.<digits>.<hex>.tmp.
bool IsNewFileOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() + kSuffix.size() || name.compare(0, prefix.size(), prefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view middle(name.data() + prefix.size(),
                                name.size() - prefix.size() - kSuffix.size());
  const std::size_t dot = middle.find('.');
  if (dot == std::string_view::npos) return AllOf(middle, "0123456789");
  return AllOf(middle.substr(0, dot), "0123456789") &&
         AllOf(middle.substr(dot + 1), "0123456789abcdef");
}

// Removes the new files of saves that were killed midway. Whether the process
// that made one still runs cannot be told (its id may be of another pid
// namespace, or of another machine), so the file's age decides.
void RemoveLeftovers(const fs::path& target) {
  const std::string prefix = target.filename().string() + ".";
  const auto oldest = fs::file_time_type::clock::now() - kLeftoverAge;
  std::error_code error;
  fs::directory_iterator entries(target.parent_path().empty() ? "." : target.parent_path(), error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    if (!IsNewFileOf(entries->path().filename().string(), prefix)) continue;
    std::error_code ignored;
    if (entries->symlink_status(ignored).type() != fs::file_type::regular) continue;
    const auto written = fs::last_write_time(entries->path(), ignored);
    if (!ignored && written < oldest) ::unlink(entries->path().c_str());
  }
}

}  // namespace

AtomicFile::~AtomicFile() {
  GiveUp();
}

void AtomicFile::GiveUp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool AtomicFile::Open(const std::string& path, std::string* problem, WhenNoNewFile whenNoNewFile) {
  GiveUp();
  inPlace_ = false;
  problem_.clear();
  target_ = FollowLinks(path).string();
  // A device, a pipe or a folder in the file's place is never replaced by a
  // file: renaming over /dev/full, say, would take the device away.
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    *problem = S_ISDIR(existing.st_mode) ? "it is a folder, not a file"
                                         : "it is not a regular file, and is left as it is";
    return false;
  }
  RemoveLeftovers(target_);

  const std::string stem = target_ + "." + std::to_string(::getpid()) + ".";
  int createError = 0;
  for (int attempt = 0; attempt < kNameTries && fd_ < 0; ++attempt) {
    const std::string temp = stem + RandomPart() + std::string(kSuffix);
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ >= 0) {
      temp_ = temp;
    } else {
      createError = errno;
      if (createError != EEXIST) break;
    }
  }
  if (fd_ >= 0) {
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & 07777);
    return true;
  }
  *problem = ErrnoText("cannot create the new file", createError);
  const bool folderClosed = createError == EACCES || createError == EPERM;
  if (whenNoNewFile != WhenNoNewFile::kRewriteInPlace || !folderClosed) return false;

  const std::string noNewFile =
      "cannot create a new file beside it (" + std::string(std::strerror(createError)) + ")";
  struct stat status {};
  if (::stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    *problem = noNewFile + ", and it is not a regular file to write over";
    return false;
  }
  // Not blocking: a pipe put in the file's place since is refused, not waited on.
  fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    *problem = noNewFile + ", nor " + ErrnoText("write over it");
    return false;
  }
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    GiveUp();
    *problem = noNewFile + ", and it is not a regular file to write over";
    return false;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  inPlace_ = true;
  problem->clear();
  return true;
}

void AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !problem_.empty()) return;
  if (!WriteAll(fd_, bytes)) {
    problem_ = ErrnoText(inPlace_ ? "cannot write over the file" : "cannot write the new file");
  }
}

bool AtomicFile::Commit(std::string* problem) {
  if (fd_ < 0) {
    *problem = "no file is open to write";
    return false;
  }
  if (problem_.empty() && inPlace_) {
    // Whatever the old file held past the new bytes goes.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd_, end) != 0) problem_ = ErrnoText("cannot cut the file short");
  }
  if (problem_.empty() && ::fsync(fd_) != 0) {
    problem_ = ErrnoText(inPlace_ ? "cannot flush the file" : "cannot flush the new file");
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0 && problem_.empty()) {
    problem_ = ErrnoText(inPlace_ ? "cannot close the file" : "cannot close the new file");
  }
  if (problem_.empty() && !inPlace_ && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    problem_ = ErrnoText("cannot replace the old file");
  }
  if (!problem_.empty()) {
    *problem = problem_;
    GiveUp();
    return false;
  }
  temp_.clear();
  if (inPlace_) return true;
  // Make the rename itself survive a power cut; the file is replaced already.
  const fs::path folder = fs::path(target_).parent_path();
  const int folderFd =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}

}  // namespace platform
