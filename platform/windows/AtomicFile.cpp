#include "platform/files/AtomicFile.h"

#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <random>

#include "platform/time/DayLength.h"
#include "platform/windows/WideText.h"

namespace platform {

namespace {

using windows::SystemMessage;

// A save writes a few kilobytes; one whose new file has not changed for a day
// was killed midway. The margin also covers the clocks of machines that share
// the folder disagreeing by hours.
constexpr std::int64_t kLeftoverAge =
    std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(kDay)
        .count();  // in the 100-nanosecond steps of a FILETIME
constexpr int kNameTries = 8;
constexpr std::wstring_view kSuffix = L".tmp";

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

std::string ErrorText(const char* what, DWORD code = GetLastError()) {
  return std::string(what) + ": " + SystemMessage(code);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// What is at a path, looked at without opening it for reading or writing
// (which a pipe could make wait).
struct Found {
  bool exists = false;
  bool folder = false;
  bool regular = false;
  std::wstring finalPath;  // where a link leads; empty when it is no link
};

Found Look(const std::wstring& path) {
  Found found;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // Nothing there, or a name that cannot be: creating the new file says so.
    found.exists = code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND &&
                   code != ERROR_INVALID_NAME && code != ERROR_INVALID_DRIVE &&
                   code != ERROR_BAD_NETPATH && code != ERROR_BAD_NET_NAME;
    // Not even its attributes may be read: whatever it is, it is not ours
    // to replace, unless the attributes say it is a plain file.
    found.folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    found.regular = attributes != INVALID_FILE_ATTRIBUTES && !found.folder;
    return found;
  }
  found.exists = true;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information)) {
    found.folder = information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    found.regular = !found.folder;
  }
  if (found.regular && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length =
        GetFinalPathNameByHandleW(file, buffer, sizeof buffer / sizeof *buffer, VOLUME_NAME_DOS);
    if (length > 0 && length < sizeof buffer / sizeof *buffer) {
      std::wstring final(buffer, length);
      // "\\?\C:\..." back to "C:\...", "\\?\UNC\host\..." to "\\host\...".
      if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        final = L"\\\\" + final.substr(8);
      } else if (final.rfind(L"\\\\?\\", 0) == 0) {
        final = final.substr(4);
      }
      found.finalPath = final;
    }
  }
  CloseHandle(file);
  return found;
}

std::wstring RandomPart() {
  std::uint64_t value = 0;
  try {
    std::random_device device;
    value = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No random source: the clock still tells two copies apart.
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    value = static_cast<std::uint64_t>(now.QuadPart) ^
            (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32);
  }
  static constexpr wchar_t kHex[] = L"0123456789abcdef";
  std::wstring text(16, L'0');
  for (wchar_t& c : text) {
    c = kHex[value & 15];
    value >>= 4;
  }
  return text;
}

bool AllOf(std::wstring_view text, const wchar_t* characters) {
  return !text.empty() && text.find_first_not_of(characters) == std::wstring_view::npos;
}

// A new file of a save of `target`: `target`.<digits>.tmp (as older copies of
// the game named them) or `target`.<digits>.<hex>.tmp. Names compare without
// case, as the file system does.
bool IsNewFileOf(std::wstring name, std::wstring prefix) {
  CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  CharLowerBuffW(prefix.data(), static_cast<DWORD>(prefix.size()));
  if (name.size() <= prefix.size() + kSuffix.size() || name.compare(0, prefix.size(), prefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::wstring_view middle(name.data() + prefix.size(),
                                 name.size() - prefix.size() - kSuffix.size());
  const std::size_t dot = middle.find(L'.');
  if (dot == std::wstring_view::npos) return AllOf(middle, L"0123456789");
  return AllOf(middle.substr(0, dot), L"0123456789") &&
         AllOf(middle.substr(dot + 1), L"0123456789abcdef");
}

std::size_t NameStart(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? 0 : slash + 1;
}

// Removes the new files of saves that were killed midway. Whether the process
// that made one still runs cannot be told (it may be of another machine
// sharing the folder), so the file's age decides.
void RemoveLeftovers(const std::wstring& target) {
  const std::size_t nameStart = NameStart(target);
  const std::wstring folder = target.substr(0, nameStart);
  const std::wstring prefix = target.substr(nameStart) + L".";
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
  };
  const std::int64_t oldest = ticks(now) - kLeftoverAge;
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      FindFirstFileW((folder + prefix + L"*" + std::wstring(kSuffix)).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    if (!IsNewFileOf(entry.cFileName, prefix)) continue;
    if (ticks(entry.ftLastWriteTime) < oldest) DeleteFileW((folder + entry.cFileName).c_str());
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

// The descriptor for a handle; closes the handle when there is none.
int Adopt(HANDLE file) {
  // 0: binary; the handle's own access decides what may be done with it.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
  if (fd < 0) CloseHandle(file);
  return fd;
}

}  // namespace

AtomicFile::~AtomicFile() {
  GiveUp();
}

void AtomicFile::GiveUp() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  std::wstring temp;
  if (!temp_.empty() && windows::ToWide(temp_, &temp)) DeleteFileW(temp.c_str());
  temp_.clear();
}

bool AtomicFile::Open(const std::string& path, std::string* problem, WhenNoNewFile whenNoNewFile) {
  GiveUp();
  inPlace_ = false;
  problem_.clear();
  std::wstring target;
  if (!windows::ToWide(path, &target) || target.empty()) {
    *problem = windows::kNotUtf8;
    return false;
  }
  // A device, a pipe or a folder in the file's place is never replaced by a
  // file.
  Found existing = Look(target);
  if (existing.exists && !existing.regular) {
    *problem = existing.folder ? "it is a folder, not a file"
                               : "it is not a regular file, and is left as it is";
    return false;
  }
  // A link is kept, and what it leads to replaced.
  if (!existing.finalPath.empty()) target = existing.finalPath;
  target_ = windows::ToUtf8(target);
  RemoveLeftovers(target);

  const std::wstring stem = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".";
  DWORD createError = NO_ERROR;
  for (int attempt = 0; attempt < kNameTries && fd_ < 0; ++attempt) {
    const std::wstring temp = stem + RandomPart() + std::wstring(kSuffix);
    const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      temp_ = windows::ToUtf8(temp);
      fd_ = Adopt(file);
      if (fd_ < 0) {
        DeleteFileW(temp.c_str());
        temp_.clear();
        *problem = "cannot create the new file: too many files are open";
        return false;
      }
    } else {
      createError = GetLastError();
      if (createError != ERROR_FILE_EXISTS && createError != ERROR_ALREADY_EXISTS) break;
    }
  }
  if (fd_ >= 0) return true;
  *problem = ErrorText("cannot create the new file", createError);
  if (whenNoNewFile != WhenNoNewFile::kRewriteInPlace || createError != ERROR_ACCESS_DENIED) {
    return false;
  }

  const std::string noNewFile =
      "cannot create a new file beside it (" + SystemMessage(createError) + ")";
  const HANDLE file =
      CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *problem = noNewFile + ", nor " + ErrorText("write over it");
    return false;
  }
  // Something put in the file's place since is refused, not written to.
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(file);
    *problem = noNewFile + ", and it is not a regular file to write over";
    return false;
  }
  fd_ = Adopt(file);
  if (fd_ < 0) {
    *problem = noNewFile + ", nor write over it: too many files are open";
    return false;
  }
  inPlace_ = true;
  problem->clear();
  return true;
}

void AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !problem_.empty()) return;
  if (!WriteAll(HandleOf(fd_), bytes)) {
    problem_ = ErrorText(inPlace_ ? "cannot write over the file" : "cannot write the new file");
  }
}

bool AtomicFile::Commit(std::string* problem) {
  if (fd_ < 0) {
    *problem = "no file is open to write";
    return false;
  }
  const HANDLE file = HandleOf(fd_);
  // Whatever the old file held past the new bytes goes.
  if (problem_.empty() && inPlace_ && !SetEndOfFile(file)) {
    problem_ = ErrorText("cannot cut the file short");
  }
  if (problem_.empty() && !FlushFileBuffers(file)) {
    problem_ = ErrorText(inPlace_ ? "cannot flush the file" : "cannot flush the new file");
  }
  const int closed = _close(fd_);
  fd_ = -1;
  if (closed != 0 && problem_.empty()) {
    problem_ = inPlace_ ? "cannot close the file" : "cannot close the new file";
  }
  if (problem_.empty() && !inPlace_) {
    std::wstring temp;
    std::wstring target;
    windows::ToWide(temp_, &temp);
    windows::ToWide(target_, &target);
    // ReplaceFileW keeps the old file's attributes and permissions; with no
    // old file (or one removed since it was looked for) the new one is moved
    // into place.
    bool replaced = false;
    DWORD code = ERROR_FILE_NOT_FOUND;
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
      replaced = ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
      code = replaced ? NO_ERROR : GetLastError();
    }
    if (!replaced && code == ERROR_FILE_NOT_FOUND) {
      replaced = MoveFileExW(temp.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      code = replaced ? NO_ERROR : GetLastError();
    }
    if (!replaced) problem_ = ErrorText("cannot replace the old file", code);
  }
  if (!problem_.empty()) {
    *problem = problem_;
    GiveUp();
    return false;
  }
  temp_.clear();
  return true;
}

}  // namespace platform
