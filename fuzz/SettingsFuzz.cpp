// settings.ini as the game reads it at start-up: a few printable messages at
// most, and every line written back as it was read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzWorld.h"
#include "platform/files/FileMessages.h"
#include "shell/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzWorld::Get().Write("settings.ini", data, size);
  std::vector<std::string> messages;
  Settings settings = Settings::Load(path, messages);
  if (messages.size() > platform::FileMessages::kMaxMessages + 1) std::abort();
  for (const std::string& message : messages) {
    for (const char c : message) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text.back() != '\n') text += '\n';
  if (settings.Text() != text) std::abort();
  const bool muted = settings.Flag("mute", false);
  settings.SetFlag("mute", !muted);
  if (settings.Flag("mute", muted) == muted) std::abort();
  return 0;
}
