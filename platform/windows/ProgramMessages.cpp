#include "platform/host/ProgramMessages.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "platform/files/PlayerFolders.h"
#include "platform/windows/WideText.h"

// The system's part of ProgramMessages.h. The game is a desktop program: it
// opens no console window of its own.
namespace platform {

namespace {

constexpr wchar_t kLogFile[] = L"morrowgate.log";

// Whether nobody reads the program's stderr: started from the desktop.
bool gMessagesToLog = false;

// A stream the caller handed over: a console, a pipe or a file.
bool Connected(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The log in the player's folder, made if need be; "" when it cannot be.
std::wstring LogPath() {
  std::wstring folder;
  if (!windows::ToWide(FindPlayerFolders().data, &folder) || folder.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder), error);
  return folder + L"/" + kLogFile;
}

}  // namespace

void ConnectProgramMessages() {
  const bool out = Connected(STD_OUTPUT_HANDLE);
  const bool err = Connected(STD_ERROR_HANDLE);
  if (out && err) return;
  // Started from a command prompt: write into it.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
    return;
  }
  // Started from the desktop: the log holds this run's messages, so that a
  // player can read why the game would not start.
  const std::wstring log = LogPath();
  if (log.empty()) return;
  if (!err && _wfreopen(log.c_str(), L"w", stderr)) {
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    gMessagesToLog = true;
  }
  if (!out && gMessagesToLog) _wfreopen(log.c_str(), L"a", stdout);
}

void ShowEndingError(const std::string& text) {
  if (!gMessagesToLog) return;
  std::wstring wide;
  if (!windows::ToWide(text, &wide)) wide = L"Morrowgate could not go on.";
  MessageBoxW(nullptr, wide.c_str(), L"Morrowgate", MB_OK | MB_ICONERROR);
}

}  // namespace platform
