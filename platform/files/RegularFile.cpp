/*
 * Opens files through system_file and refuses anything that is not a regular file of at most
 * maxBytes, taking a pipe only when asked. When it refuses, it keeps a Failure kind and a message
 * for people. Read enforces the same allowance while bytes arrive, since a file may grow after its
 * size is taken. ReadAt and Seek work only on regular files, whose size is known. The object owns
 * its descriptor and can be moved but not copied.
 */
#include "platform/files/RegularFile.h"

#include <utility>

#include "platform/files/SystemFile.h"

namespace platform {

namespace sf = system_file;

RegularFile::~RegularFile() {
  if (fd_ >= 0) sf::Close(fd_);
}

// The moved-from file is left with -1, so its destructor closes nothing.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      maxBytes_(other.maxBytes_),
      readSoFar_(other.readSoFar_),
      failure_(other.failure_),
      problem_(std::move(other.problem_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    // Closes its own descriptor before taking the other's.
    if (fd_ >= 0) sf::Close(fd_);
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
  if (fd_ >= 0) sf::Close(fd_);
  fd_ = -1;
  failure_ = failure;
  problem_ = std::move(problem);
}

std::string RegularFile::SizeText(std::int64_t bytes) {
  // Whole units only: 1<<30 gives "1024 MB", and 1536 gives "1536 bytes".
  if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1 << 10) && bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

RegularFile RegularFile::Open(const std::string& path, std::int64_t maxBytes, Accept accept) {
  RegularFile file;
  file.maxBytes_ = maxBytes;
  sf::OpenError openError = sf::OpenError::kNone;
  std::string reason;
  file.fd_ = sf::OpenToRead(path, &openError, &reason);
  if (file.fd_ < 0) {
    // A missing file has its own kind, so a caller may stay silent about it, as SoundDecoder does.
    if (openError == sf::OpenError::kMissing) {
      file.Fail(Failure::kMissing, "there is no such file");
    } else {
      file.Fail(Failure::kUnreadable, "it cannot be opened (" + reason + ")");
    }
    return file;
  }
  sf::Kind kind = sf::Kind::kOther;
  std::int64_t size = 0;
  if (!sf::Describe(file.fd_, &kind, &size, &reason)) {
    file.Fail(Failure::kUnreadable, "it cannot be read (" + reason + ")");
    return file;
  }
  const bool pipe = kind == sf::Kind::kPipe;
  // A folder gets its own message before the general test below.
  if (kind == sf::Kind::kFolder) {
    file.Fail(Failure::kNotAFile, "it is a folder, not a file");
    return file;
  }
  if (kind != sf::Kind::kRegular && !(pipe && accept == Accept::kRegularOrPipe)) {
    file.Fail(Failure::kNotAFile, "it is not a regular file");
    return file;
  }
  // A pipe's size means nothing here; its reads are capped instead.
  if (!pipe && size > maxBytes) {
    file.Fail(Failure::kTooLarge, "it is larger than " + SizeText(maxBytes));
    return file;
  }
  // -1 marks a pipe, which ReadAt and Seek then refuse.
  file.size_ = pipe ? -1 : size;
  // Reads block again from here on: a regular file never waits, and a pipe
  // the player gave us is meant to be waited for.
  sf::WaitOnReads(file.fd_);
  return file;
}

std::int64_t RegularFile::Read(void* into, std::size_t count) {
  if (fd_ < 0) return -1;
  // One byte more than is left of the allowance, to tell a file that ends
  // just there from one that goes on (no sum here: the allowance may be the
  // largest number there is).
  const std::int64_t left = maxBytes_ - readSoFar_;
  // With maxBytes 100 and 90 bytes read, a 65536-byte request asks for 11. If 11 arrive, the total
  // of 101 exceeds the allowance and Read fails with kTooLarge.
  if (static_cast<std::int64_t>(count) > left) count = static_cast<std::size_t>(left) + 1;
  std::string reason;
  const std::int64_t got = sf::ReadSome(fd_, into, count, &reason);
  if (got < 0) {
    problem_ = "it cannot be read (" + reason + ")";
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

std::int64_t RegularFile::ReadAt(void* into, std::size_t count, std::int64_t offset) {
  // Reads at an offset leave readSoFar_ and the allowance untouched.
  if (fd_ < 0 || size_ < 0 || offset < 0) return -1;
  std::string reason;
  const std::int64_t got = sf::ReadSomeAt(fd_, into, count, offset, &reason);
  if (got < 0) {
    problem_ = "it cannot be read (" + reason + ")";
    failure_ = Failure::kUnreadable;
  }
  return got;
}

bool RegularFile::Seek(std::int64_t offset) {
  if (fd_ < 0 || size_ < 0 || offset < 0) return false;
  if (!sf::SeekTo(fd_, offset)) return false;
  // Counting restarts from the new offset, so maxBytes keeps bounding the position reached in the
  // file.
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
      // Part of a file is never returned: an error empties bytes.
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
  // The failure is written on success too, as kNone.
  if (failure != nullptr) *failure = ok ? Failure::kNone : file.GetFailure();
  return ok;
}

}  // namespace platform
