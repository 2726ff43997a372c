/*
 * Checks how GameFolders::Find turns a program folder, a game-file folder, a player's data folder
 * and a settings folder into the History.ini paths to read and write, the monster folders in
 * search order, and any start-up problems. Each test works inside a scratch folder holding a build
 * folder, an installed prefix and a home folder. Playing makes a headless host current and puts
 * the found folders in use for its lifetime. When it ends it undoes both and clears the global
 * notice and roster, so a game run with the roster, history, --check and settings leaves nothing
 * behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/GameFolders.h"
#include "game/modRoster.h"
#include "platform/files/PlayerFolders.h"
#include "platform/files/Utf8Path.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/picture/PictureFile.h"
#include "shell/CheckCommand.h"
#include "shell/Settings.h"
#include "shell/modMain.h"
#include "tests/ClosedFolder.h"
#include "tests/ScratchFolderTest.h"
#include "tests/TestFiles.h"
#include "toolkit/graphics/zumSprite3.h"
#include "tools/PaintedFile.h"

namespace fs = std::filesystem;

namespace {

// A GIF's signature and header, 1 x 1 pixel: all the roster reads of a picture.
const std::string kPictureHeader("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);

// Every file and folder under a folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
  // recursive_directory_iterator gives no set order, so the paths are sorted to let two listings
  // be compared with ==.
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class GameFoldersTest : public ScratchFolderTest {
 protected:
  // A build folder (program and game files together), an installed prefix
  // (bin/ and share/morrowgate/) and a home folder.
  void SetUp() override {
    // folder_ comes from the base SetUp, so that call must come first.
    ScratchFolderTest::SetUp();
    build_ = (folder_ / "build").string();
    bin_ = (folder_ / "prefix/bin").string();
    share_ = (folder_ / "prefix/share/morrowgate").string();
    home_ = (folder_ / "home").string();
    for (const std::string& f : {build_, bin_, share_, home_}) fs::create_directories(f);
  }

  // A headless game whose files are in the folders found for where, with
  // the program's files in programFolder; all put back at the end.
  class Playing {
   public:
    Playing(const std::string& programFolder, const GameFolders::Where& where)
        : host_(Options(programFolder)) {
      // The host is made current before the folders are put in use, and the destructor undoes them
      // in the opposite order.
      platform::SetCurrentHost(&host_);
      GameFolders::Use(GameFolders::Find(where));
    }
    ~Playing() {
      GameFolders::StopUsing();
      gNotice.reset();
      gRoster.clear();
      platform::SetCurrentHost(nullptr);
    }

   private:
    // Builds the options in a function so the host can be made in the member initializer.
    static platform::HeadlessHost::Options Options(const std::string& programFolder) {
      platform::HeadlessHost::Options options;
      options.programFolder = programFolder;
      return options;
    }
    platform::HeadlessHost host_;
  };

  std::string build_, bin_, share_, home_;
};

TEST_F(GameFoldersTest, HistoryAndMonstersFollowTheLayoutAndTheEnvironment) {
  // Each case runs Find on one layout and checks the data folder, the History.ini path (read and
  // write are the same in every case here), the monster folders in search order, the settings
  // folder and the single expected problem, if any.
  struct Case {
    const char* what;
    GameFolders::Where where;
    std::string historyFileBeside;  // a History.ini already beside the program
    std::string history;            // read and written
    std::vector<std::string> monsters;
    std::string config;
    std::string told = "";  // a part of the start-up problem, "" for none
  };
  const std::string player = home_ + "/data/morrowgate";
  const std::string settings = home_ + "/config/morrowgate";
  const Case cases[] = {
      {"a build folder keeps everything beside the program",
       {build_, build_, player, settings},
       "",
       build_ + "/History.ini",
       {build_ + "/Monsters"},
       settings},
      {"an installed game keeps the player's files in the player's folder",
       {bin_, share_, player, settings},
       "",
       player + "/History.ini",
       {share_ + "/Monsters", player + "/Monsters"},
       settings},
      {"a History.ini already beside an installed program stays in use",
       {bin_, share_, player, settings},
       bin_ + "/History.ini",
       bin_ + "/History.ini",
       {share_ + "/Monsters"},
       settings},
      {"an installed game with no player's folder at all keeps no history, and says so",
       {bin_, share_, "", ""},
       "",
       "",
       {share_ + "/Monsters"},
       "",
       "there is no " + platform::PlayerFoldersBase() + " (" + platform::NoPlayerFoldersReason() +
           "), so the defeats of this run will not be kept"},
      {"a build folder with no player's folder keeps everything beside the program",
       {build_, build_, "", ""},
       "",
       build_ + "/History.ini",
       {build_ + "/Monsters"},
       ""},
      {"a copy unpacked on Windows keeps the player's files in the player's folder",
       {build_, build_, player, settings, false},
       "",
       player + "/History.ini",
       {build_ + "/Monsters", player + "/Monsters"},
       settings},
      {"a History.ini brought along beside a copy on Windows stays in use",
       {build_, build_, player, settings, false},
       build_ + "/History.ini",
       build_ + "/History.ini",
       {build_ + "/Monsters"},
       settings},
      {"a data folder that is a file is told with that reason",
       {bin_, share_, home_ + "/file/morrowgate", settings},
       "",
       home_ + "/file/morrowgate/History.ini",
       {share_ + "/Monsters", home_ + "/file/morrowgate/Monsters"},
       settings,
       "'" + home_ + "/file' is not a folder"},
  };
  // A plain file at home/file makes the last case's data folder lie under something that is not a
  // folder.
  WriteBytes(home_ + "/file", "not a folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A History.ini put beside the program is removed after its case so that it cannot change the
    // later cases.
    if (!c.historyFileBeside.empty()) WriteBytes(c.historyFileBeside, "a.gif,1\r\n");
    const GameFolders folders = GameFolders::Find(c.where);
    EXPECT_EQ(folders.dataFolder, c.where.dataFolder);
    EXPECT_EQ(folders.historyToRead, c.history);
    EXPECT_EQ(folders.historyToWrite, c.history);
    EXPECT_EQ(folders.monsterFolders, c.monsters);
    EXPECT_EQ(folders.configFolder, c.config);
    if (c.told.empty()) {
      // The streamed front() is evaluated only when the expectation fails, that is, only when the
      // list is not empty.
      EXPECT_TRUE(folders.problems.empty()) << folders.problems.front();
    } else {
      ASSERT_EQ(folders.problems.size(), 1u);
      EXPECT_NE(folders.problems[0].find(c.told), std::string::npos) << folders.problems[0];
    }
    if (!c.historyFileBeside.empty()) fs::remove(c.historyFileBeside);
  }
}

TEST_F(GameFoldersTest, AHistoryBesideAProgramThatCannotWriteThereIsReadUntilTheFirstSave) {
  // The superuser ignores the removed write bits, so the test would prove nothing when run as
  // root.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into every folder";
  WriteBytes(build_ + "/History.ini", "a.gif,1\r\n");
  fs::permissions(build_ + "/History.ini", fs::perms::owner_write, fs::perm_options::remove);
  fs::permissions(build_, fs::perms::owner_write, fs::perm_options::remove);
  const std::string player = home_ + "/.local/share/morrowgate";
  // With neither the file nor the build folder writable, the old History.ini is still read, saving
  // goes to the player's folder, and that folder is also searched for monsters.
  const GameFolders first = GameFolders::Find({build_, build_, player, ""});
  EXPECT_EQ(first.historyToRead, build_ + "/History.ini");
  EXPECT_EQ(first.historyToWrite, player + "/History.ini");
  EXPECT_EQ(first.monsterFolders,
            (std::vector<std::string>{build_ + "/Monsters", player + "/Monsters"}));

  WriteBytes(player + "/History.ini", "a.gif,2\r\n");
  // Once a History.ini exists in the player's folder, that one is read instead.
  EXPECT_EQ(GameFolders::Find({build_, build_, player, ""}).historyToRead, player + "/History.ini");
  // Write permission is given back to the build folder so that its entries can be removed with the
  // scratch folder.
  fs::permissions(build_, fs::perms::owner_write, fs::perm_options::add);
}

// A data folder the player may not write is told at start-up with that
// reason, not only when the save at the end fails; one where History.ini
// itself may be written over is no problem.
TEST_F(GameFoldersTest, ADataFolderThePlayerMayNotWriteIsToldAtStartUp) {
  const std::string xdg = home_ + "/xdg-data";
  fs::create_directories(xdg);
  // While RunWithFolderClosed holds xdg closed, the data folder under it cannot be made, and Find
  // reports this with the system's reason. Once morrowgate exists with a History.ini in it,
  // closing that folder causes no problem.
  EXPECT_TRUE(RunWithFolderClosed(xdg, [&] {
    const GameFolders folders = GameFolders::Find({bin_, share_, xdg + "/morrowgate", ""});
    return folders.problems.size() == 1 &&
           folders.problems[0].find("'" + xdg + "' may not be written (Permission denied)") !=
               std::string::npos;
  }));
  WriteBytes(xdg + "/morrowgate/History.ini", "a.gif,1\r\n");
  EXPECT_TRUE(RunWithFolderClosed(xdg + "/morrowgate", [&] {
    return GameFolders::Find({bin_, share_, xdg + "/morrowgate", ""}).problems.empty();
  }));
}

// The roster of an installed game: the default monsters, then the player's
// own; the defeats go to the player's History.ini, in a folder made for it,
// and nothing is written into the installed folders.
TEST_F(GameFoldersTest, AnInstalledGamesRosterAddsThePlayersMonstersAndSavesInTheirFolder) {
  const std::string player = home_ + "/.local/share/morrowgate";
  for (const char* notice : {"Text_Readme", "Text_Success"}) {
    ASSERT_TRUE(WritePaintedGif(share_ + "/images/" + notice + ".gif", 3, 2,
                                [](std::int32_t, std::int32_t) { return 0u; }));
  }
  WriteBytes(share_ + "/Monsters/b.gif", kPictureHeader);
  WriteBytes(share_ + "/Monsters/c.gif", kPictureHeader);
  WriteBytes(player + "/Monsters/a.gif", kPictureHeader);
  // The prefix is listed before playing, so the final comparison shows that no file was added
  // under the installed folders.
  const std::vector<std::string> before = Listing(folder_ / "prefix");

  const Playing playing(share_, {bin_, share_, player, ""});

  LoadRoster();
  ASSERT_EQ(gRoster.size(), 3u);
  // The installed monsters come first, then the player's, so a.gif is third whatever its name's
  // order.
  EXPECT_EQ(gRoster[0].FileName, "b.gif");
  EXPECT_EQ(gRoster[1].FileName, "c.gif");
  EXPECT_EQ(gRoster[2].FileName, "a.gif");
  EXPECT_EQ(MonsterPicturePath("a.gif"), player + "/Monsters/a.gif");
  EXPECT_EQ(MonsterPicturePath("b.gif"), share_ + "/Monsters/b.gif");
  RecordDefeat("b.gif");
  EXPECT_TRUE(SaveHistory());
  // Saving writes one line per roster entry, in roster order: the name, a comma and the defeat
  // count, each ended by CR LF.
  EXPECT_EQ(ReadBytes(player + "/History.ini"), "b.gif,1\r\nc.gif,0\r\na.gif,0\r\n");

  // The next game goes on from there.
  LoadRoster();
  // The reloaded roster reads that history back, and NextMonsterFile gives c.gif, not b.gif, which
  // now has a defeat.
  EXPECT_EQ(NextMonsterFile(), "c.gif");
  EXPECT_EQ(Listing(folder_ / "prefix"), before);
}

// A player whose folders and monster pictures have names outside ASCII: the
// picture is listed, loaded, checked and counted, and History.ini and the
// settings are kept in those folders and read back.
TEST_F(GameFoldersTest, NamesOutsideAsciiAreListedLoadedCheckedAndKept) {
  // The folder and picture names are given as UTF-8 bytes, and PathFromUtf8 is applied wherever a
  // std::filesystem path is needed.
  const std::string player = home_ + "/J\xC3\xBCrgen \xC3\x98/morrowgate";
  const std::string name = "Drache \xE2\x80\x93 \xC3\x96lberg.gif";
  const std::string picture = player + "/Monsters/" + name;
  for (const char* notice : {"Text_Readme", "Text_Success"}) {
    ASSERT_TRUE(WritePaintedGif(share_ + "/images/" + notice + ".gif", 3, 2,
                                [](std::int32_t, std::int32_t) { return 0u; }));
  }
  WriteBytes(share_ + "/Monsters/b.gif", kPictureHeader);
  ASSERT_TRUE(WritePaintedGif(platform::PathFromUtf8(picture), 3, 2,
                              [](std::int32_t x, std::int32_t) { return x * 0x404040u; }));

  // The settings folder here is the player's folder too, so settings.ini lands beside History.ini.
  const Playing playing(share_, {bin_, share_, player, player});

  LoadRoster();
  ASSERT_EQ(gRoster.size(), 2u);
  EXPECT_EQ(gRoster[1].FileName, name);
  EXPECT_EQ(MonsterPicturePath(name), picture);
  // The message is read only when loading fails.
  EXPECT_TRUE(platform::LoadPictureFile(picture).bitmap)
      << platform::LoadPictureFile(picture).message;
  RecordDefeat(name);
  ASSERT_TRUE(SaveHistory());
  EXPECT_EQ(ReadBytes(platform::PathFromUtf8(player + "/History.ini")),
            "b.gif,0\r\n" + name + ",1\r\n");
  LoadRoster();
  EXPECT_EQ(gRoster[1].Defeats, 1);

  // --check reads it as a picture, whatever its verdict.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  RunCheckCommand({"--check", "--quiet", player + "/Monsters"}, out, err);
  std::string told(4096, '\0');
  std::rewind(out);
  told.resize(std::fread(told.data(), 1, told.size(), out));
  std::fclose(out);
  std::fclose(err);
  // Only the picture's name and the absence of "not a picture" are checked, not the verdict.
  EXPECT_NE(told.find(picture + ": "), std::string::npos) << told;
  EXPECT_EQ(told.find("not a picture"), std::string::npos) << told;

  std::vector<std::string> messages;
  // The same messages list gathers problems from both loads and must stay empty.
  Settings settings = Settings::Load(player + "/settings.ini", messages);
  settings.SetFlag("fullscreen", true);
  std::string problem;
  ASSERT_TRUE(settings.Save(&problem)) << problem;
  EXPECT_TRUE(Settings::Load(player + "/settings.ini", messages).Flag("fullscreen", false));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
