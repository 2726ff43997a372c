// The player's folders on Linux, by the XDG rules. It sets the environment
// and reads the password database, so it needs POSIX.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/PlayerFolders.h"

namespace {

// Sets (or, with nullopt, unsets) environment variables until it goes.
class ScopedEnvironment {
 public:
  // Saves the variable's present value, or nullopt when unset, before applying the new one, so the
  // destructor can restore it.
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    Apply(name, value);
  }
  ~ScopedEnvironment() {
    // Restores in reverse order, so a name set twice ends at the value it had before the first
    // Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }

 private:
  static void Apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Names are kept as pointers, so they must outlive the object; the literals used here do.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Absolute XDG_DATA_HOME and XDG_CONFIG_HOME give the data and settings folders. Unset, relative
// or empty values fall back to HOME/.local/share and HOME/.config, each with the game's own
// subfolder appended.
TEST(PlayerFoldersTest, FollowTheXdgBaseFoldersThenTheHomeFolder) {
  const std::optional<std::string> unset;
  const struct {
    const char* what;
    std::optional<std::string> dataHome, configHome;
    std::string data, settings;
  } cases[] = {
      {"XDG folders named", "/x/data", "/x/config", "/x/data/morrowgate", "/x/config/morrowgate"},
      {"without XDG variables, under the home folder", unset, unset, "/h/.local/share/morrowgate",
       "/h/.config/morrowgate"},
      {"relative XDG folders are ignored", "relative/data", "relative/config",
       "/h/.local/share/morrowgate", "/h/.config/morrowgate"},
      {"empty XDG variables are ignored", "", "", "/h/.local/share/morrowgate",
       "/h/.config/morrowgate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so each case's variables are restored before the next case sets its
    // own.
    ScopedEnvironment environment;
    environment.Set("HOME", "/h");
    environment.Set("XDG_DATA_HOME", c.dataHome);
    environment.Set("XDG_CONFIG_HOME", c.configHome);
    const platform::PlayerFolders folders = platform::FindPlayerFolders();
    EXPECT_EQ(folders.data, c.data);
    EXPECT_EQ(folders.settings, c.settings);
  }
}

// Without HOME the system still knows the user's home folder.
TEST(PlayerFoldersTest, WithoutHomeTheHomeFolderComesFromThePasswordDatabase) {
  ScopedEnvironment environment;
  environment.Set("HOME", std::nullopt);
  environment.Set("XDG_DATA_HOME", std::nullopt);
  environment.Set("XDG_CONFIG_HOME", std::nullopt);
  const platform::PlayerFolders folders = platform::FindPlayerFolders();
  // The expected home comes from the password entry for the effective user, the database the code
  // under test must fall back to without HOME.
  const passwd* entry = ::getpwuid(::geteuid());
  // GTEST_SKIP returns from the test, so the expectations below never use a null entry.
  if (entry == nullptr) GTEST_SKIP() << "this user has no entry in the password database";
  const std::string home = entry->pw_dir;
  EXPECT_EQ(folders.data, home + "/.local/share/morrowgate");
  EXPECT_EQ(folders.settings, home + "/.config/morrowgate");
}

}  // namespace
