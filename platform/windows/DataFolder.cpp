#include "platform/files/DataFolder.h"

#include <windows.h>

#include <random>
#include <vector>

#include "platform/windows/WideText.h"

// The system's part of DataFolder.h: where the running program is, and
// whether a folder may be written.
namespace platform {

namespace {

using windows::SystemMessage;

constexpr DWORD kLongestPath = 32768;  // what the system allows at most

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// The folder that holds path, or "" at a root ("C:\", "\\host\share").
std::wstring Parent(std::wstring path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  std::wstring parent = path.substr(0, slash);
  // "C:" alone is the drive's current folder, not its root.
  if (parent.size() == 2 && parent[1] == L':') parent += L'\\';
  // "\\host" is not a folder; the share is the root.
  if (parent.size() >= 2 && IsSeparator(parent[0]) && IsSeparator(parent[1]) &&
      parent.find_first_of(L"\\/", 2) == std::wstring::npos) {
    return {};
  }
  return parent == path ? std::wstring() : parent;
}

// Whether a file can be made in folder: by making one, which the system
// removes as it is closed. The read-only attribute of a folder means nothing
// to Windows (Explorer uses it for customised folders), and its permissions
// are too many to weigh here.
DWORD TryWritingIn(const std::wstring& folder) {
  std::random_device device;
  std::wstring trial = folder;
  if (!trial.empty() && !IsSeparator(trial.back())) trial += L'\\';
  trial += L".morrowgate-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(device()) + L".tmp";
  const HANDLE file = CreateFileW(
      trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(file);
  return NO_ERROR;
}

}  // namespace

std::string ExecutableFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) break;
    if (length < buffer.size()) {
      std::wstring program(buffer.data(), length);
      const std::size_t slash = program.find_last_of(L"\\/");
      if (slash == std::wstring::npos) break;
      std::wstring folder = program.substr(0, slash);
      if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
      return windows::ToGamePath(folder);
    }
    if (buffer.size() >= kLongestPath) break;
    buffer.resize(buffer.size() * 2);
  }
  // The working folder, as on other systems when the program's is unknown.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring here(size, L'\0');
  const DWORD length = size ? GetCurrentDirectoryW(size, here.data()) : 0;
  here.resize(length < size ? length : 0);
  return windows::ToGamePath(here);
}

bool MayWrite(const std::string& path) {
  std::wstring wide;
  if (!windows::ToWide(path, &wide) || wide.empty()) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TryWritingIn(wide) == NO_ERROR;
  if (attributes & FILE_ATTRIBUTE_READONLY) return false;
  // Opening to write changes nothing until something is written.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Another program holding it open is no lack of permission.
    return GetLastError() == ERROR_SHARING_VIOLATION;
  }
  CloseHandle(file);
  return true;
}

std::string WhyCannotWriteIn(const std::string& folder) {
  std::wstring there;
  if (!windows::ToWide(folder, &there) || there.empty()) {
    return "'" + folder + "' cannot be reached (" + windows::kNotUtf8 + ")";
  }
  // The nearest folder that is there: the rest is made inside it.
  DWORD attributes = GetFileAttributesW(there.c_str());
  while (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
      return "'" + windows::ToUtf8(there) + "' cannot be reached (" + SystemMessage(code) + ")";
    }
    const std::wstring parent = Parent(there);
    if (parent.empty()) {
      return "'" + windows::ToUtf8(there) + "' cannot be reached (" + SystemMessage(code) + ")";
    }
    there = parent;
    attributes = GetFileAttributesW(there.c_str());
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return "'" + windows::ToUtf8(there) + "' is not a folder";
  }
  if (const DWORD code = TryWritingIn(there); code != NO_ERROR) {
    return "'" + windows::ToUtf8(there) + "' may not be written (" + SystemMessage(code) + ")";
  }
  return {};
}

}  // namespace platform
