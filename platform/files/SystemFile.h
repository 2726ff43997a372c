#pragma once
// The operating system's own file calls that RegularFile stands on: open a
// file to read without waiting for a writer, tell what it is, read, seek and
// close. A file is a small integer handle, -1 for none. Each system has its
// implementation in its own folder (platform/posix).

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::system_file {

enum class Kind { kRegular, kPipe, kFolder, kOther };

enum class OpenError { kNone, kMissing, kOther };

// Opens path for reading. Opening a named pipe that nobody writes to returns
// at once. -1 on failure, with the system's reason ("Permission denied").
int OpenToRead(const std::string& path, OpenError* error, std::string* reason);
// What the open file is, and a regular file's size. False with the reason
// when the system cannot tell.
bool Describe(int handle, Kind* kind, std::int64_t* size, std::string* reason);
// Reads wait for data again from here on.
void WaitOnReads(int handle);
// Up to count bytes at the current place, 0 at the end, -1 on an error.
std::int64_t ReadSome(int handle, void* into, std::size_t count, std::string* reason);
// Up to count bytes from offset, without moving the current place.
std::int64_t ReadSomeAt(int handle, void* into, std::size_t count, std::int64_t offset,
                        std::string* reason);
bool SeekTo(int handle, std::int64_t offset);
void Close(int handle);

}  // namespace platform::system_file
