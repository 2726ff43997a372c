#pragma once
// Reading a file that comes from outside the program: the player's settings,
// keys, pictures, replays, History.ini, and even the game's own fonts and
// sounds. It is opened without blocking, so that a named pipe or a device put
// in its place cannot hang the game, and it is read only when it is a regular
// file (or, where the caller allows it, a pipe) of at most the size the caller
// sets, so that no file can make the game read for ever or take gigabytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class RegularFile {
 public:
  enum class Failure {
    kNone,
    kMissing,     // nothing at the path
    kNotAFile,    // a folder, a device, a socket, or a pipe where none is allowed
    kTooLarge,    // more bytes than the caller allows
    kUnreadable,  // any other error of the system's
  };

  // What may be read besides a regular file.
  enum class Accept { kRegularOnly, kRegularOrPipe };

  RegularFile() = default;
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens path for reading. A regular file larger than maxBytes is refused
  // before anything is read; a pipe's size is known only as it is read, and
  // Read stops it at maxBytes. On failure the file is not open, and Failure()
  // and Problem() tell why.
  static RegularFile Open(const std::string& path, std::int64_t maxBytes,
                          Accept accept = Accept::kRegularOnly);

  // Reads the whole file into bytes. False with the reason in problem (for
  // people, without the path: "it is not a regular file", "it is larger than
  // 1 MB", ...) and failure, if given.
  static bool ReadAll(const std::string& path, std::int64_t maxBytes, std::string& bytes,
                      std::string* problem, Failure* failure = nullptr,
                      Accept accept = Accept::kRegularOnly);

  bool IsOpen() const { return fd_ >= 0; }
  Failure GetFailure() const { return failure_; }
  const std::string& Problem() const { return problem_; }
  // The size of a regular file when it was opened; -1 for a pipe.
  std::int64_t Size() const { return size_; }

  // Reads up to count bytes at the current place: the bytes read, 0 at the end
  // of the file, -1 on an error or past maxBytes (Problem() then tells which).
  std::int64_t Read(void* into, std::size_t count);
  // Reads up to count bytes from offset without moving the current place:
  // regular files only.
  std::int64_t ReadAt(void* into, std::size_t count, std::int64_t offset);
  // Moves the current place of a regular file; false for a pipe or a bad offset.
  bool Seek(std::int64_t offset);
  // Reads the rest of the file into bytes, at most maxBytes in all.
  bool ReadRest(std::string& bytes);

  // Text for a size limit: "1 MB", "64 KB", "300 bytes".
  static std::string SizeText(std::int64_t bytes);

 private:
  void Fail(Failure failure, std::string problem);

  int fd_ = -1;
  std::int64_t size_ = -1;
  std::int64_t maxBytes_ = 0;
  std::int64_t readSoFar_ = 0;
  Failure failure_ = Failure::kNone;
  std::string problem_;
};

}  // namespace platform
