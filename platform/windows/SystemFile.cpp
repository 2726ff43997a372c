#include "platform/files/SystemFile.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/windows/WideText.h"

// A file is a C runtime descriptor over the system's handle, so the int of
// SystemFile.h owns the handle and _close gives it back.
namespace platform::system_file {

namespace {

HANDLE HandleOf(int handle) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(handle));
}

// A name Windows cannot hold ('?', '*', a control character) names no file
// either: it is missing, as it would be on Linux.
bool IsMissing(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
         code == ERROR_INVALID_DRIVE || code == ERROR_BAD_NETPATH || code == ERROR_BAD_NET_NAME ||
         code == ERROR_INVALID_NAME;
}

// One read never asks for more than a DWORD holds.
DWORD ReadSize(std::size_t count) {
  return static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
}

}  // namespace

int OpenToRead(const std::string& path, OpenError* error, std::string* reason) {
  std::wstring wide;
  if (!windows::ToWide(path, &wide) || wide.empty()) {
    *error = OpenError::kOther;
    *reason = windows::kNotUtf8;
    return -1;
  }
  // Shared every way, so a file the player has open elsewhere still reads.
  // Opening never waits: a named pipe whose instances are all busy fails at
  // once, and a folder opens (backup semantics) only to be told apart.
  const HANDLE file = CreateFileW(
      wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    *error = IsMissing(code) ? OpenError::kMissing : OpenError::kOther;
    *reason = windows::SystemMessage(code);
    return -1;
  }
  // 0: binary; the handle's own access decides what may be done with it.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
  if (fd < 0) {
    CloseHandle(file);
    *error = OpenError::kOther;
    *reason = "too many files are open";
    return -1;
  }
  *error = OpenError::kNone;
  return fd;
}

bool Describe(int handle, Kind* kind, std::int64_t* size, std::string* reason) {
  const HANDLE file = HandleOf(handle);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = windows::SystemMessage(ERROR_INVALID_HANDLE);
    return false;
  }
  SetLastError(NO_ERROR);
  const DWORD type = GetFileType(file);
  *size = 0;
  if (type == FILE_TYPE_PIPE) {
    *kind = Kind::kPipe;
    return true;
  }
  if (type != FILE_TYPE_DISK) {
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
      *reason = windows::SystemMessage(GetLastError());
      return false;
    }
    *kind = Kind::kOther;  // a console, a printer, a serial port, NUL...
    return true;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) {
    *reason = windows::SystemMessage(GetLastError());
    return false;
  }
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    *kind = Kind::kFolder;
    return true;
  }
  *kind = Kind::kRegular;
  *size = static_cast<std::int64_t>((static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) |
                                    information.nFileSizeLow);
  return true;
}

void WaitOnReads(int) {
  // Reads of a handle opened without FILE_FLAG_OVERLAPPED always wait; only
  // the open had to be kept from waiting, and CreateFileW never does.
}

std::int64_t ReadSome(int handle, void* into, std::size_t count, std::string* reason) {
  DWORD got = 0;
  if (ReadFile(HandleOf(handle), into, ReadSize(count), &got, nullptr)) return got;
  const DWORD code = GetLastError();
  // A pipe whose writer has gone is at its end, as on other systems.
  if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
  *reason = windows::SystemMessage(code);
  return -1;
}

std::int64_t ReadSomeAt(int handle, void* into, std::size_t count, std::int64_t offset,
                        std::string* reason) {
  const HANDLE file = HandleOf(handle);
  // A read at an offset moves the place of a handle opened for waiting
  // reads, so the place is put back after it.
  LARGE_INTEGER place{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &place, FILE_CURRENT)) {
    *reason = windows::SystemMessage(GetLastError());
    return -1;
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD got = 0;
  const bool read = ReadFile(file, into, ReadSize(count), &got, &at);
  const DWORD code = read ? NO_ERROR : GetLastError();
  SetFilePointerEx(file, place, nullptr, FILE_BEGIN);
  if (read) return got;
  if (code == ERROR_HANDLE_EOF) return 0;
  *reason = windows::SystemMessage(code);
  return -1;
}

bool SeekTo(int handle, std::int64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = offset;
  return offset >= 0 && SetFilePointerEx(HandleOf(handle), to, nullptr, FILE_BEGIN);
}

void Close(int handle) {
  _close(handle);
}

}  // namespace platform::system_file
