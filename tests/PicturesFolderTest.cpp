/*
 * Checks how platform::PicturesFolder picks the screenshot folder and how ScreenshotPath names a
 * file, using the scratch folder from ScratchFolderTest as HOME. The folder comes from an absolute
 * XDG_PICTURES_DIR line in user-dirs.dirs under the config folder. Failing that, it is
 * HOME/Pictures when that exists, and otherwise HOME itself. ScopedEnvironment undoes the
 * environment changes when each test ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files/PicturesFolder.h"
#include "tests/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's lifetime.
class ScopedEnvironment {
 public:
  // Remembers the variable's current value, or that it had none, before replacing or removing it.
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts the variable back as it was, removing it if it was unset before.
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // The name is kept as a pointer, not copied, so it must outlive the object; the string literals
  // passed here do.
  const char* name_;
  std::optional<std::string> old_;
};

class PicturesFolderTest : public ScratchFolderTest {};

TEST_F(PicturesFolderTest, FollowsUserDirsThenPicturesThenHome) {
  const std::string home = folder_.string();
  const std::string config = home + "/config";
  const struct {
    const char* what;
    const char* userDirs;  // null: no user-dirs.dirs
    bool picturesExists;
    std::string expected;
  } cases[] = {
      {"$HOME entry", "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, home + "/Bilder"},
      {"absolute entry", "XDG_PICTURES_DIR=\"/srv/shots/\"\n", true, "/srv/shots"},
      {"the last entry wins", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", false, "/b"},
      {"relative entry ignored", "XDG_PICTURES_DIR=\"Bilder\"\n", true, home + "/Pictures"},
      {"other folders only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", false, home},
      {"no file, Pictures exists", nullptr, true, home + "/Pictures"},
      {"no file, no Pictures", nullptr, false, home},
  };
  // Set once for all cases; each case instead wipes the config folder and Pictures, so nothing one
  // row creates leaks into the next.
  ScopedEnvironment homeVariable("HOME", home);
  ScopedEnvironment configVariable("XDG_CONFIG_HOME", config);
  for (const auto& c : cases) {
    fs::remove_all(config);
    fs::remove_all(home + "/Pictures");
    if (c.userDirs) {
      fs::create_directories(config);
      // The temporary stream is closed at the end of this statement, so the file is whole before
      // PicturesFolder reads it.
      std::ofstream(config + "/user-dirs.dirs") << c.userDirs;
    }
    if (c.picturesExists) fs::create_directories(home + "/Pictures");
    EXPECT_EQ(platform::PicturesFolder(), c.expected) << c.what;
  }
}

// A pipe nobody writes to, in the file's place, must not hold up F12.
TEST_F(PicturesFolderTest, APipeForUserDirsIsNoFile) {
  const std::string home = folder_.string();
  fs::create_directories(home + "/.config");
  fs::create_directories(home + "/Pictures");
  // A named pipe stands where the file would be; opening it for reading would wait for a writer,
  // and the expectation below is that it counts as no file, so HOME/Pictures is chosen.
  ASSERT_EQ(mkfifo((home + "/.config/user-dirs.dirs").c_str(), 0600), 0);
  ScopedEnvironment homeVariable("HOME", home);
  ScopedEnvironment configVariable("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(platform::PicturesFolder(), home + "/Pictures");
}

TEST_F(PicturesFolderTest, ConfigFolderDefaultsToDotConfig) {
  const std::string home = folder_.string();
  fs::create_directories(home + "/.config");
  std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Shots\"\n";
  ScopedEnvironment homeVariable("HOME", home);
  ScopedEnvironment configVariable("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(platform::PicturesFolder(), home + "/Shots");
}

TEST_F(PicturesFolderTest, ScreenshotNamesCarryTheTimeAndNeverReplaceAFile) {
  const std::string folder = folder_.string();
  const std::string first = platform::ScreenshotPath(folder, 2026, 12, 5, 9, 4, 3);
  EXPECT_EQ(first, folder + "/Morrowgate 2026-12-05 09.04.03.png");
  // A file now exists at the first name, so the same second must give a name with " 2" before the
  // extension.
  std::ofstream(first) << "taken";
  const std::string second = platform::ScreenshotPath(folder, 2026, 12, 5, 9, 4, 3);
  EXPECT_EQ(second, folder + "/Morrowgate 2026-12-05 09.04.03 2.png");
}

}  // namespace
