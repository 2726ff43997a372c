/*
 * Opens and reads files through raw descriptors. A file is opened without blocking and classified
 * with fstat; only then are reads switched to blocking. Interrupted reads are retried. Each
 * failure is reported as -1 or false, with strerror's text in reason.
 */
#include "platform/files/SystemFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::system_file {

int OpenToRead(const std::string& path, OpenError* error, std::string* reason) {
  // O_NONBLOCK: opening a named pipe that nobody writes to returns at once
  // instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    *error = OpenError::kNone;
    return fd;
  }
  // ENOTDIR also counts as missing: some part of the path is a file, so nothing can exist at the
  // path.
  const int code = errno;
  *error = code == ENOENT || code == ENOTDIR ? OpenError::kMissing : OpenError::kOther;
  *reason = std::strerror(code);
  return -1;
}

bool Describe(int handle, Kind* kind, std::int64_t* size, std::string* reason) {
  struct stat status {};
  if (::fstat(handle, &status) != 0) {
    *reason = std::strerror(errno);
    return false;
  }
  *kind = S_ISREG(status.st_mode)    ? Kind::kRegular
          : S_ISFIFO(status.st_mode) ? Kind::kPipe
          : S_ISDIR(status.st_mode)  ? Kind::kFolder
                                     : Kind::kOther;
  *size = static_cast<std::int64_t>(status.st_size);
  return true;
}

void WaitOnReads(int handle) {
  const int flags = ::fcntl(handle, F_GETFL);
  // This must come before reading a pipe; otherwise a read with no writer ready fails with EAGAIN
  // instead of waiting.
  if (flags >= 0) ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
}

std::int64_t ReadSome(int handle, void* into, std::size_t count, std::string* reason) {
  for (;;) {
    const ssize_t got = ::read(handle, into, count);
    // 0 means end of file; otherwise fewer bytes than count may come back.
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    *reason = std::strerror(errno);
    return -1;
  }
}

std::int64_t ReadSomeAt(int handle, void* into, std::size_t count, std::int64_t offset,
                        std::string* reason) {
  for (;;) {
    // pread leaves the descriptor's offset where it was, so it does not disturb ReadSome.
    const ssize_t got = ::pread(handle, into, count, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    *reason = std::strerror(errno);
    return -1;
  }
}

bool SeekTo(int handle, std::int64_t offset) {
  // This fails on a pipe, which cannot seek.
  return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

void Close(int handle) {
  ::close(handle);
}

}  // namespace platform::system_file
