/*
 * While an object lives, writes to descriptor 2 go to NUL. The constructor keeps a duplicate of
 * the old descriptor and points 2 at NUL, and the destructor puts the duplicate back.
 */
#include "platform/audio/QuietStderr.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace platform {

namespace {
constexpr int kStderr = 2;
}  // namespace

QuietStderr::QuietStderr() {
  // Text already buffered reaches the old target, not NUL.
  std::fflush(stderr);
  saved_ = _dup(kStderr);
  if (saved_ < 0) return;
  const HANDLE null = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (null == INVALID_HANDLE_VALUE) return;
  // 0: binary; the handle's own access decides what may be done with it.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(null), 0);
  if (fd < 0) {
    CloseHandle(null);
    return;
  }
  _dup2(fd, kStderr);
  _close(fd);
}

QuietStderr::~QuietStderr() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    _dup2(saved_, kStderr);
    _close(saved_);
  }
}

}  // namespace platform
