// The player's settings file: flags read and written, lines it does not know
// kept, and values it cannot read told with their file and line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/Settings.h"
#include "tests/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ScratchFolderTest {
 protected:
  std::string Write(const std::string& text) {
    const fs::path path = folder_ / "settings.ini";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(SettingsTest, FlagsAreReadInTheUsualWords) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"mute = yes\n", true},    {"mute=on\n", true},
      {"MUTE = True\r\n", true}, {"mute = 1 # quiet\n", true},
      {"mute = no\n", false},    {"mute = off\n", false},
      {"# mute = yes\n", false}, {"mute = yes\nmute = no\n", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    const Settings settings = Settings::Load(Write(c.text), messages);
    EXPECT_EQ(settings.Flag("mute", false), c.expected) << c.text;
    EXPECT_TRUE(messages.empty()) << c.text;
  }
}

TEST_F(SettingsTest, WhatCannotBeReadIsToldAndLeavesTheFallback) {
  struct Case {
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {"mute = loud\n", "settings.ini: mute = 'loud' is neither yes nor no"},
      {"mute\n", "settings.ini line 1: 'mute' is not of the form name = value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    const Settings settings = Settings::Load(Write(c.text), messages);
    EXPECT_TRUE(settings.Flag("mute", true)) << c.text;
    ASSERT_EQ(messages.size(), 1u) << c.text;
    EXPECT_NE(messages[0].find(c.said), std::string::npos) << messages[0];
  }
  std::vector<std::string> messages;
  fs::create_directories(folder_ / "folder.ini");
  Settings::Load((folder_ / "folder.ini").string(), messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("cannot be read"), std::string::npos);
  messages.clear();
  Settings::Load((folder_ / "none.ini").string(), messages);
  EXPECT_TRUE(messages.empty()) << "a missing file is no settings";
}

TEST_F(SettingsTest, SavingChangesOnlyTheFlagAndMakesTheFolder) {
  std::vector<std::string> messages;
  const std::string path = Write("# mine\nvolume = 7\nmute = no\n");
  Settings settings = Settings::Load(path, messages);
  settings.SetFlag("mute", true);
  std::string problem;
  ASSERT_TRUE(settings.Save(&problem)) << problem;
  EXPECT_EQ(Read(path), "# mine\nvolume = 7\nmute = yes\n");

  const std::string fresh = (folder_ / "new" / "morrowgate" / "settings.ini").string();
  Settings made = Settings::Load(fresh, messages);
  made.SetFlag("mute", true);
  ASSERT_TRUE(made.Save(&problem)) << problem;
  EXPECT_TRUE(Settings::Load(fresh, messages).Flag("mute", false));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
