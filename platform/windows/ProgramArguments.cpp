#include "platform/host/ProgramArguments.h"

#include <windows.h>
// This needs the types that windows.h declares.
#include <shellapi.h>

#include "platform/windows/WideText.h"

// The system's part of ProgramArguments.h: the command line as Windows keeps
// it, in UTF-16, split by the system's own rules.
namespace platform {

ProgramArguments::ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) texts_.push_back(windows::ToUtf8(wide[i]));
    LocalFree(wide);
  } else {
    // Without the system's split, the ANSI texts still carry every ASCII name.
    texts_.assign(argv, argv + argc);
  }
  for (std::string& text : texts_) values_.push_back(text.data());
  values_.push_back(nullptr);
}

}  // namespace platform
