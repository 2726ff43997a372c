#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      maxBytes_(other.maxBytes_),
      readSoFar_(other.readSoFar_),
      failure_(other.failure_),
      problem_(std::move(other.problem_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    maxBytes_ = other.maxBytes_;
    readSoFar_ = other.readSoFar_;
    failure_ = other.failure_;
    problem_ = std::move(other.problem_);
  }
  return *this;
}

void RegularFile::Fail(Failure failure, std::string problem) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  failure_ = failure;
  problem_ = std::move(problem);
}

std::string RegularFile::SizeText(std::int64_t bytes) {
  if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1 << 10) && bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

RegularFile RegularFile::Open(const std::string& path, std::int64_t maxBytes, Accept accept) {
  RegularFile file;
  file.maxBytes_ = maxBytes;
  // O_NONBLOCK: opening a named pipe that nobody writes to returns at once
  // instead of waiting for a writer.
  file.fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file.fd_ < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      file.Fail(Failure::kMissing, "there is no such file");
    } else {
      file.Fail(Failure::kUnreadable,
                std::string("it cannot be opened (") + std::strerror(error) + ")");
    }
    return file;
  }
  struct stat status {};
  if (::fstat(file.fd_, &status) != 0) {
    file.Fail(Failure::kUnreadable,
              std::string("it cannot be read (") + std::strerror(errno) + ")");
    return file;
  }
  const bool pipe = S_ISFIFO(status.st_mode);
  if (S_ISDIR(status.st_mode)) {
    file.Fail(Failure::kNotAFile, "it is a folder, not a file");
    return file;
  }
  if (!S_ISREG(status.st_mode) && !(pipe && accept == Accept::kRegularOrPipe)) {
    file.Fail(Failure::kNotAFile, "it is not a regular file");
    return file;
  }
  if (!pipe && status.st_size > maxBytes) {
    file.Fail(Failure::kTooLarge, "it is larger than " + SizeText(maxBytes));
    return file;
  }
  file.size_ = pipe ? -1 : static_cast<std::int64_t>(status.st_size);
  // Reads block again from here on: a regular file never waits, and a pipe
  // the player gave us is meant to be waited for.
  const int flags = ::fcntl(file.fd_, F_GETFL);
  if (flags >= 0) ::fcntl(file.fd_, F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

std::int64_t RegularFile::Read(void* into, std::size_t count) {
  if (fd_ < 0) return -1;
  // One byte more than is left of the allowance, to tell a file that ends
  // just there from one that goes on (no sum here: the allowance may be the
  // largest number there is).
  const std::int64_t left = maxBytes_ - readSoFar_;
  if (static_cast<std::int64_t>(count) > left) count = static_cast<std::size_t>(left) + 1;
  for (;;) {
    const ssize_t got = ::read(fd_, into, count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem_ = std::string("it cannot be read (") + std::strerror(errno) + ")";
      failure_ = Failure::kUnreadable;
      return -1;
    }
    readSoFar_ += got;
    if (readSoFar_ > maxBytes_) {
      problem_ = "it is larger than " + SizeText(maxBytes_);
      failure_ = Failure::kTooLarge;
      return -1;
    }
    return got;
  }
}

std::int64_t RegularFile::ReadAt(void* into, std::size_t count, std::int64_t offset) {
  if (fd_ < 0 || size_ < 0 || offset < 0) return -1;
  for (;;) {
    const ssize_t got = ::pread(fd_, into, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem_ = std::string("it cannot be read (") + std::strerror(errno) + ")";
      failure_ = Failure::kUnreadable;
    }
    return got;
  }
}

bool RegularFile::Seek(std::int64_t offset) {
  if (fd_ < 0 || size_ < 0 || offset < 0) return false;
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
  readSoFar_ = offset;
  return true;
}

bool RegularFile::ReadRest(std::string& bytes) {
  bytes.clear();
  if (fd_ < 0) return false;
  // A regular file's size is known: one allocation. A file that grows while
  // it is read still stops at maxBytes.
  if (size_ > readSoFar_) bytes.reserve(static_cast<std::size_t>(size_ - readSoFar_));
  char buffer[1 << 16];
  for (;;) {
    const std::int64_t got = Read(buffer, sizeof buffer);
    if (got < 0) {
      bytes.clear();
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool RegularFile::ReadAll(const std::string& path, std::int64_t maxBytes, std::string& bytes,
                          std::string* problem, Failure* failure, Accept accept) {
  RegularFile file = Open(path, maxBytes, accept);
  const bool ok = file.IsOpen() && file.ReadRest(bytes);
  if (!ok) {
    bytes.clear();
    if (problem != nullptr) *problem = file.Problem();
  }
  if (failure != nullptr) *failure = ok ? Failure::kNone : file.GetFailure();
  return ok;
}

}  // namespace platform
