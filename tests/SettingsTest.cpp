// The player's settings file: flags read and written, lines it does not know
// kept, and values it cannot read told with their file and line.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/Settings.h"
#include "tests/ScratchFolderTest.h"
#include "tests/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Every Write goes to the same settings.ini in the test's own folder, so each case in a loop
// overwrites the one before it.
class SettingsTest : public ScratchFolderTest {
 protected:
  std::string Write(const std::string& text) {
    const fs::path path = folder_ / "settings.ini";
    WriteBytes(path, text);
    return path.string();
  }
  // Reads raw bytes, so line endings and a missing last newline are compared exactly.
  static std::string Read(const std::string& path) { return ReadBytes(path); }
};

TEST_F(SettingsTest, FlagsAreReadInTheUsualWords) {
  struct Case {
    const char* text;
    bool expected;
  };
  // The cases cover words in any case, optional spaces around '=', a trailing '#' comment, a
  // commented-out line, and a repeated name, where the later line wins. The fallback is false, so
  // only a value that was read can give true.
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
  // Each message names the file and line and quotes what it could not read.
  const Case cases[] = {
      {"mute = loud\n", "settings.ini line 1: mute = 'loud' is neither yes nor no"},
      {"mute\n", "settings.ini line 1: 'mute' is not of the form name = value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    const Settings settings = Settings::Load(Write(c.text), messages);
    // The fallback passed is true, so a bad value leaves the flag at true.
    EXPECT_TRUE(settings.Flag("mute", true)) << c.text;
    ASSERT_EQ(messages.size(), 1u) << c.text;
    EXPECT_NE(messages[0].find(c.said), std::string::npos) << messages[0];
  }
  std::vector<std::string> messages;
  // A folder with the file's name gives one "cannot be read" message, while a missing file gives
  // none.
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
  // Save rewrites only the mute line and keeps the comment and the unknown volume line in their
  // places.
  const std::string path = Write("# mine\nvolume = 7\nmute = no\n");
  Settings settings = Settings::Load(path, messages);
  settings.SetFlag("mute", true);
  std::string problem;
  ASSERT_TRUE(settings.Save(&problem)) << problem;
  EXPECT_EQ(Read(path), "# mine\nvolume = 7\nmute = yes\n");

  // Neither folder exists yet, so Save has to create both. Loading the missing file gives empty
  // settings without a message.
  const std::string fresh = (folder_ / "new" / "morrowgate" / "settings.ini").string();
  Settings made = Settings::Load(fresh, messages);
  made.SetFlag("mute", true);
  ASSERT_TRUE(made.Save(&problem)) << problem;
  EXPECT_TRUE(Settings::Load(fresh, messages).Flag("mute", false));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsTest, LinesItDoesNotKnowAreKeptAsTheyWere) {
  // Unknown names, comments, odd bytes, CRLF and a last line without its end.
  const std::string kept =
      "volume = 7\r\n# \xff\x01 odd\n\nno equals here\n[section]\nmute = loud\nkey = a = b";
  std::vector<std::string> messages;
  // The file holds two mute lines; Save changes only the last one, the line that took effect, and
  // ends it with a newline. The earlier 'loud' line stays as it was.
  const std::string path = Write(kept + "\nmute = no");
  Settings settings = Settings::Load(path, messages);
  settings.SetFlag("mute", true);
  std::string problem;
  ASSERT_TRUE(settings.Save(&problem)) << problem;
  EXPECT_EQ(Read(path), kept + "\nmute = yes\n");
}

#ifndef _WIN32
// A settings file that is there but cannot be read is never written over,
// whatever the player changes in the run; the start-up message says so.
TEST_F(SettingsTest, AFileThatCannotBeReadIsLeftAsItIs) {
  const fs::path path = folder_ / "settings.ini";
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* said;
  };
  // Each case leaves something at the path that exists but cannot be read as settings.
  const Case cases[] = {
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "it is not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
      {"100 MB of bad lines",
       [](const fs::path& p) {
         std::ofstream(p) << "mute = loud\n";
         // 100 << 20 is 104857600 bytes, well past the 1 MB limit; resize_file pads the file with
         // zero bytes.
         fs::resize_file(p, 100 << 20);
       },
       "it is larger than 1 MB"},
      {"not allowed",
       [](const fs::path& p) {
         std::ofstream(p) << "mute = no\nvolume = 3\n";
         fs::permissions(p, fs::perms::none);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    // Root ignores permission bits, so the file would be readable and this case could not fail.
    if (std::string(c.name) == "not allowed" && ::geteuid() == 0) continue;  // root reads it
    // Clears what the previous case left behind, which may be a folder.
    fs::remove_all(path);
    c.make(path);
    // The type and size are taken now to prove later that Save did not touch the file; anything
    // that is not a regular file counts as size 0.
    const fs::file_type typeBefore = fs::status(path).type();
    const auto sizeBefore = fs::is_regular_file(path) ? fs::file_size(path) : 0;
    std::vector<std::string> messages;
    Settings settings = Settings::Load(path.string(), messages);
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_NE(messages[0].find(c.said), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("changes made in this run will not be kept"), std::string::npos)
        << messages[0];
    settings.SetFlag("mute", true);
    EXPECT_TRUE(settings.Flag("mute", false)) << c.name << ": the choice holds for the run";
    std::string problem;
    // Save refuses because Load could not read the file, even though the flag changed for the run.
    EXPECT_FALSE(settings.Save(&problem)) << c.name;
    EXPECT_NE(problem.find("could not be read"), std::string::npos) << problem;
    EXPECT_EQ(fs::status(path).type(), typeBefore) << c.name;
    if (typeBefore == fs::file_type::regular) {
      EXPECT_EQ(fs::file_size(path), sizeBefore) << c.name;
    }
    // Gives the owner access back so the next remove_all and the scratch folder's own removal can
    // reach the file.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
  }
}
#endif  // _WIN32

TEST_F(SettingsTest, ManyBadLinesGiveAFewSafeMessagesAndACount) {
  std::string text;
  for (int i = 0; i < 4107; ++i) text += "\x1b[31mbad " + std::string(200, 'x') + "\n";
  text += "mute = yes\n";
  std::vector<std::string> messages;
  const Settings settings = Settings::Load(Write(text), messages);
  EXPECT_TRUE(settings.Flag("mute", false)) << "the good line still counts";
  // Five messages quote the first bad lines and a sixth counts the rest: 4107 − 5 = 4102.
  ASSERT_EQ(messages.size(), 6u);
  for (const std::string& message : messages) {
    // Control bytes are never passed on raw, and a long line is cut so that a message stays within
    // about the path plus 200 characters.
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    EXPECT_LT(message.size(), (folder_ / "settings.ini").string().size() + 200) << message;
  }
  // The escape byte appears as the four characters \x1B.
  EXPECT_NE(messages[0].find("line 1: '\\x1B[31mbad xxx"), std::string::npos) << messages[0];
  EXPECT_NE(messages[5].find("settings.ini: and 4102 more lines like it"), std::string::npos)
      << messages[5];
}

}  // namespace
