// Morrowgate: hands over to Main and turns an error that nothing caught into
// a message and a non-zero exit code.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/Host.h"
#include "platform/sdl/SdlHost.h"
#include "shell/GameError.h"
#include "shell/modMain.h"
#include "shell/modRoster.h"

int main() {
  std::string error;
  std::unique_ptr<platform::Host> host = platform::CreateSdlHost(&error);
  if (!host) {
    std::fprintf(stderr, "morrowgate: %s\n", error.c_str());
    return 1;
  }
  platform::SetCurrentHost(host.get());
  int exitCode = 0;
  try {
    Main();
  } catch (const GameError& e) {
    // No recorded defeat is lost to the error that ends the game.
    SaveHistory();
    // The host shows the text in a message box and on stderr.
    host->MessageBox(e.text);
    exitCode = 1;
  } catch (const std::exception& e) {
    SaveHistory();
    host->MessageBox(std::string("Error: ") + e.what());
    exitCode = 1;
  }
  platform::SetCurrentHost(nullptr);
  return exitCode;
}
