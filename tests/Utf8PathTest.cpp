// UTF-8 paths through std::filesystem, on every system: names outside ASCII
// are made, listed and read back unchanged; on Linux any bytes at all are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/clsFiles.h"
#include "platform/files/Utf8Path.h"
#include "tests/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

class Utf8PathTest : public ScratchFolderTest {};

TEST_F(Utf8PathTest, NamesAreMadeListedAndReadBackUnchanged) {
  // Linux keeps any bytes but "/" and NUL in a name; other systems' names are
  // all UTF-8.
  const bool anyBytes = fs::path::preferred_separator == '/';
  const struct {
    const char* what;
    std::string name;
    bool needsAnyBytes = false;
  } cases[] = {
      {"ASCII", "Dragon 12.gif"},
      {"a dash and an umlaut", "Drache \xE2\x80\x93 \xC3\x96lberg.png"},
      {"outside the first plane", "\xF0\x9F\x90\x89 Wyrm.gif"},
      {"bytes that are not UTF-8", "Alt \xFF\xFE\x80.gif", true},
  };
  const std::string folder = platform::Utf8FromPath(folder_) + "/J\xC3\xBCrgen \xC3\x98";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsAnyBytes && !anyBytes) continue;
    const std::string path = folder + "/" + c.name;
    EXPECT_EQ(platform::Utf8FromPath(platform::PathFromUtf8(path)), path);
    std::error_code error;
    fs::create_directories(platform::PathFromUtf8(folder), error);
    ASSERT_FALSE(error) << error.message();
    std::ofstream(platform::PathFromUtf8(path), std::ios::binary) << c.what;
    clsFiles listing;
    listing.Initialize(folder);
    ASSERT_EQ(listing.Count(), 1);
    EXPECT_EQ(listing.FileNamePath(1), path);
    std::string text;
    {  // closed before it is removed, as Windows asks
      std::ifstream in(platform::PathFromUtf8(listing.FileNamePath(1)), std::ios::binary);
      std::getline(in, text);
    }
    EXPECT_EQ(text, c.what);
    fs::remove(platform::PathFromUtf8(path), error);
  }
}

}  // namespace
