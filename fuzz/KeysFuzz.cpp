// keys.ini as the game reads it when its window opens: a few printable
// messages at most, and Escape ends the game whatever the file says.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzWorld.h"
#include "platform/files/FileMessages.h"
#include "platform/input/VirtualKeys.h"
#include "platform/sdl/SdlKeyMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzWorld::Get().Write("keys.ini", data, size);
  platform::SdlKeyMap map;
  std::vector<std::string> messages;
  map.ApplyFile(path, messages);
  // The told ones, the count of the rest, and the keys given twice.
  if (messages.size() > platform::FileMessages::kMaxMessages + 2) std::abort();
  for (const std::string& message : messages) {
    for (const char c : message) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
  }
  constexpr std::int32_t kPlaceEscape = 41;
  if (map.VirtualKey(kPlaceEscape) != platform::vk::kEscape) std::abort();
  return 0;
}
