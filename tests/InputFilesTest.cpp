// keys.ini and gamecontrollerdb.txt as the player may leave them: a named
// pipe, a huge file, a file of thousands of bad lines. Each is refused or told
// in a few lines, at once, and the keys stay as they were.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/VirtualKeys.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlKeyMap.h"
#include "tests/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;

class InputFilesTest : public ScratchFolderTest {};

#ifndef _WIN32
// Only outside Windows, as it makes a named pipe with mkfifo. Both files are made the same way,
// and each reader must give exactly one message naming the file and the reason, then keep its
// defaults.
TEST_F(InputFilesTest, APipeOrAHugeFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* said;
  };
  const Case cases[] = {
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "cannot be read (it is not a regular file)"},
      {"100 MB of bad lines",
       [](const fs::path& p) {
         std::ofstream(p) << "charge = NoSuchKey\n";
         // Growing the file to 100 << 20 bytes, 104857600, puts it far above the 1 MB limit the
         // message names; the added bytes are zeros.
         fs::resize_file(p, 100 << 20);
       },
       "cannot be read (it is larger than 1 MB)"},
  };
  platform::SdlGamepads gamepads;
  for (const Case& c : cases) {
    const fs::path keys = folder_ / "keys.ini";
    const fs::path mappings = folder_ / "gamecontrollerdb.txt";
    // Removed first so the second case starts from no file; mkfifo fails on a name that already
    // exists.
    fs::remove(keys);
    fs::remove(mappings);
    c.make(keys);
    c.make(mappings);
    platform::SdlKeyMap map;
    std::vector<std::string> messages;
    map.ApplyFile(keys.string(), messages);
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0],
              keys.string() + ": " + c.said + "; every action stays on its default keys");
    // Scancode 29 is the Z place, the default key for charge, so a refused file must leave it
    // giving vk::kZ.
    EXPECT_EQ(map.VirtualKey(29), vk::kZ) << "Z still charges";
    messages.clear();
    gamepads.AddMappings(mappings.string(), messages);
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0], mappings.string() + ": " + c.said + "; no controller mappings read");
  }
}
#endif  // _WIN32

TEST_F(InputFilesTest, ManyBadLinesGiveAFewMessagesAndACount) {
  const fs::path keys = folder_ / "keys.ini";
  {
    std::ofstream file(keys);
    // Each bad line gives charge a key name of control bytes and 200 k's; the good line comes
    // last, so reading must go on past every error.
    for (int i = 0; i < 4107; ++i)
      file << "charge = \x1b]0;title\x07" << std::string(200, 'k') << "\n";
    file << "hold = J\n";
  }
  platform::SdlKeyMap map;
  std::vector<std::string> messages;
  map.ApplyFile(keys.string(), messages);
  // Six messages: five for single lines and one count, since 4107 bad lines less the five told
  // leaves the 4102 in the last message.
  ASSERT_EQ(messages.size(), 6u);
  EXPECT_EQ(messages[0].rfind(keys.string() + " line 1: unknown key '\\x1B]0;title\\x07kkk", 0), 0u)
      << messages[0];
  EXPECT_EQ(messages[5], keys.string() + ": and 4102 more lines like it");
  // Scancode 13 is the J place; hold = J gives it hold's code, vk::kX.
  EXPECT_EQ(map.VirtualKey(13), vk::kX) << "the good line still counts";

  // A good mapping file says nothing.
  const fs::path mappings = folder_ / "gamecontrollerdb.txt";
  std::ofstream(mappings) << "# made up\n"
                             "03000000aaaa0000bbbb000000000000,Made Up Pad,a:b0,b:b1,x:b2,"
                             "leftx:a0,lefty:a1,platform:Linux,\n";
  platform::SdlGamepads gamepads;
  messages.clear();
  gamepads.AddMappings(mappings.string(), messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
