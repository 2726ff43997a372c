#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/GameError.h"
#include "base/GameFolders.h"
#include "base/RunSwitches.h"
#include "game/modRoster.h"
#include "platform/files/Utf8Path.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/host/Host.h"
#include "platform/time/DayLength.h"
#include "shell/modMain.h"
#ifndef _WIN32
#include "tests/ClosedFolder.h"
#endif
#include "tests/ScratchFolder.h"
#include "tests/TestFiles.h"
#include "toolkit/graphics/zumSprite3.h"
#include "tools/PaintedFile.h"

namespace fs = std::filesystem;

namespace {

using Counts = std::vector<std::pair<std::string, std::int32_t>>;

constexpr double kFiveSecondsInDays = 5.0 / platform::kSecondsPerDay;
// A GIF's signature and header, 1 x 1 pixel: all the roster reads of a picture.
const std::string kPictureHeader("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
// The two notices differ in size, so a test can tell which one is up.
constexpr std::int32_t kReadmeWidth = 3;
constexpr std::int32_t kSuccessWidth = 5;

void WriteGif(const fs::path& path, std::int32_t width) {
  ASSERT_TRUE(WritePaintedGif(path, width, 2, [](std::int32_t, std::int32_t) { return 0u; }));
}

Counts CountsOf(const std::vector<RosterEntry>& roster) {
  Counts counts;
  for (const RosterEntry& entry : roster) counts.emplace_back(entry.FileName, entry.Defeats);
  return counts;
}

Counts RosterCounts() {
  return CountsOf(gRoster);
}

// A program folder of its own in the temp folder, with both notices, made the
// current host's program folder.
class RosterTest : public ::testing::Test {
 protected:
  RosterTest() : host_(Options(root_)) {
    WriteGif(root_ / "images/Text_Readme.gif", kReadmeWidth);
    WriteGif(root_ / "images/Text_Success.gif", kSuccessWidth);
    platform::SetCurrentHost(&host_);
  }
  ~RosterTest() override {
    GameFolders::StopUsing();
    gNotice.reset();
    gRoster.clear();
    platform::SetCurrentHost(nullptr);
  }

  static platform::HeadlessHost::Options Options(const fs::path& root) {
    platform::HeadlessHost::Options options;
    options.programFolder = root.string();
    return options;
  }

  void Pictures(const std::vector<std::string>& relative) const {
    for (const std::string& name : relative) {
      const fs::path path = root_ / "Monsters" / platform::PathFromUtf8(name);
      fs::create_directories(path.parent_path());
      WriteBytes(path, kPictureHeader);
    }
  }
  void History(const std::string& bytes) const { WriteBytes(History(), bytes); }

  // The default Monsters folder and the player's own, as an installed game
  // has them, with these pictures and no History.ini yet.
  void UseOwnMonsters(const std::vector<std::string>& defaults,
                      const std::vector<std::string>& own) {
    fs::remove_all(root_ / "Monsters");
    fs::remove_all(root_ / "own");
    fs::remove(History());
    Pictures(defaults);
    for (const std::string& name : own) {
      fs::create_directories((root_ / "own/Monsters" / name).parent_path());
      WriteBytes(root_ / "own/Monsters" / name, kPictureHeader);
    }
    GameFolders folders = GameFolders::AllIn(root_.string());
    folders.monsterFolders.push_back((root_ / "own/Monsters").string());
    GameFolders::Use(folders);
  }
  fs::path History() const { return root_ / "History.ini"; }

  static std::int32_t NoticeWidth() { return gNotice ? gNotice->Width() : 0; }

  ScratchFolder scratch_;
  const fs::path root_ = scratch_.Path();
  platform::HeadlessHost host_;
};

// --- reading History.ini ------------------------------------------------------

TEST_F(RosterTest, HistoryLinesAreReadByTheFormatsRules) {
  struct Case {
    const char* what;
    std::string history;
    std::vector<std::string> pictures;
    Counts expected;
  };
  const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const Case cases[] = {
      {"a later line wins, names without regard to case",
       "Dragon.gif,3\r\ndragon.GIF ,1\r\n",
       {"Dragon.gif"},
       {{"Dragon.gif", 1}}},
      {"two commas", "a.gif,1,2\r\n", {"a.gif"}, {{"a.gif", 0}}},
      {"empty count", "a.gif,\r\n", {"a.gif"}, {{"a.gif", 0}}},
      {"count of spaces only", "a.gif,   \r\n", {"a.gif"}, {{"a.gif", 0}}},
      {"empty name", ",4\r\n   ,4\r\n", {"a.gif"}, {{"a.gif", 0}}},
      {"empty lines between", "\r\n\r\na.gif,2\r\n\r\n", {"a.gif"}, {{"a.gif", 2}}},
      {"spaces trimmed around both fields", " b.gif , 0007 \r\n", {"b.gif"}, {{"b.gif", 7}}},
      {"halves to even and leading numbers",
       "a.gif,2.5\r\nb.gif,3.5\r\nc.gif,12abc\r\nd.gif,9\r\nd.gif,x\r\n",
       {"a.gif", "b.gif", "c.gif", "d.gif"},
       {{"a.gif", 2}, {"b.gif", 4}, {"c.gif", 12}, {"d.gif", 0}}},
      {"a lone LF ends a line too",
       "a.gif,1\nb.gif,2\r\nc.gif,3\n\nd.gif,4",
       {"a.gif", "b.gif", "c.gif", "d.gif"},
       {{"a.gif", 1}, {"b.gif", 2}, {"c.gif", 3}, {"d.gif", 4}}},
      {"a lone CR ends a line, so does the end of the file",
       "a.gif,1\rb.gif,2",
       {"a.gif", "b.gif"},
       {{"a.gif", 1}, {"b.gif", 2}}},
      {"a tab is part of the name", "\ta.gif,5\r\n", {"a.gif"}, {{"a.gif", 0}}},
      {"only ASCII letters fold", "\xC3\x89.gif,5\r\n", {"\xC3\xA9.gif"}, {{"\xC3\xA9.gif", 0}}},
      {"a line for a picture that is gone", "gone.gif,3\r\n", {"a.gif"}, {{"a.gif", 0}}},
      {"negative and huge counts",
       "a.gif,-2\r\nb.gif,1e12\r\n",
       {"a.gif", "b.gif"},
       {{"a.gif", -2}, {"b.gif", kMax}}},
      {"counts beyond every number range are clamped too",
       "a.gif,1e400\r\nb.gif," + std::string(400, '9') + "\r\nc.gif,-1e400\r\n",
       {"a.gif", "b.gif", "c.gif"},
       {{"a.gif", kMax}, {"b.gif", kMax}, {"c.gif", std::numeric_limits<std::int32_t>::min()}}},
      {"one line sets every picture of that name",
       "z.gif,4\r\n",
       {"z.gif", "deep/er/z.gif"},
       {{"z.gif", 4}, {"z.gif", 4}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ / "Monsters");
    Pictures(c.pictures);
    History(c.history);
    LoadRoster();
    EXPECT_EQ(RosterCounts(), c.expected) << c.what;
  }
}

TEST_F(RosterTest, TheNextMonsterIsTheFirstNeverDefeatedAndItsNameShowsForFiveSeconds) {
  Pictures({"a.gif", "b.gif", "c.gif", "d.gif"});
  History("a.gif,2\r\nc.gif,-1\r\n");
  LoadRoster();
  EXPECT_EQ(gMonstersLeft, 2);  // a negative count counts as defeated
  EXPECT_DOUBLE_EQ(gNameShowUntil, host_.Now() - 1.0);
  EXPECT_EQ(gNotice, nullptr);

  host_.Advance(1234);
  EXPECT_EQ(NextMonsterFile(), "b.gif");
  EXPECT_DOUBLE_EQ(gNameShowUntil, host_.Now() + kFiveSecondsInDays);
}

TEST_F(RosterTest, DefeatsCountTheFirstPictureOfThatNameAndTheLastOneBringsTheSuccessNotice) {
  struct Case {
    const char* defeated;
    Counts expected;
    std::int32_t left;
  };
  const Case cases[] = {
      {"B.GIF", {{"a.gif", 0}, {"b.gif", 1}}, 1},
      {" b.gif", {{"a.gif", 0}, {"b.gif", 0}}, 2},  // the reported name is not trimmed
      {"c.gif", {{"a.gif", 0}, {"b.gif", 0}}, 2},
  };
  Pictures({"a.gif", "b.gif"});
  for (const Case& c : cases) {
    LoadRoster();
    RecordDefeat(c.defeated);
    EXPECT_EQ(RosterCounts(), c.expected) << c.defeated;
    EXPECT_EQ(gMonstersLeft, c.left) << c.defeated;
    EXPECT_EQ(gNotice, nullptr) << c.defeated;
  }

  LoadRoster();
  RecordDefeat(NextMonsterFile());
  RecordDefeat(NextMonsterFile());
  EXPECT_EQ(gMonstersLeft, 0);
  EXPECT_EQ(NoticeWidth(), kSuccessWidth);
  host_.Advance(500);
  EXPECT_EQ(NextMonsterFile(), "");
  EXPECT_DOUBLE_EQ(gNameShowUntil, host_.Now() + kFiveSecondsInDays);
}

TEST_F(RosterTest, APictureWhoseNameStartsWithASpaceIsDefeatedLikeAnyOther) {
  Pictures({" lead.gif", "b.gif"});
  LoadRoster();
  RecordDefeat(NextMonsterFile());
  EXPECT_EQ(RosterCounts(), (Counts{{" lead.gif", 1}, {"b.gif", 0}}));
  EXPECT_EQ(gMonstersLeft, 1);
  EXPECT_EQ(NextMonsterFile(), "b.gif");

  ASSERT_TRUE(SaveHistory());
  LoadRoster();
  EXPECT_EQ(RosterCounts(), (Counts{{" lead.gif", 1}, {"b.gif", 0}}));
}

// Pictures that share one bare name, or names that differ only in case: each
// is fought once, and each keeps its own count across a restart.
TEST_F(RosterTest, PicturesOfTheSameNameAreEachFoughtOnceAndKeepTheirOwnCounts) {
  const std::vector<std::string> cases[] = {
      {"Ogre.gif", "sub/Ogre.gif"},
#ifndef _WIN32  // one file on Windows, whose names ignore case
      {"Ogre.gif", "ogre.gif"},
#endif
      {"a/Ogre.gif", "b/OGRE.gif", "b/c/Ogre.gif", "x.gif"},
  };
  for (const std::vector<std::string>& pictures : cases) {
    const std::string what = pictures[1];
    fs::remove_all(root_ / "Monsters");
    fs::remove(History());
    Pictures(pictures);
    gNotice.reset();

    // A whole run: every picture once, and never fewer than no monster left.
    LoadRoster();
    std::vector<std::string> fought;
    for (std::size_t fight = 0; fight < pictures.size() + 2; ++fight) {
      const std::string name = NextMonsterFile();
      if (name.empty()) break;
      fought.push_back(fs::relative(MonsterPicturePath(name), root_ / "Monsters").generic_string());
      RecordDefeat(name);
      EXPECT_GE(gMonstersLeft, 0) << what;
    }
    std::vector<std::string> expected = pictures;
    std::vector<std::string> sortedFought = fought;
    std::sort(expected.begin(), expected.end());
    std::sort(sortedFought.begin(), sortedFought.end());
    EXPECT_EQ(sortedFought, expected) << what;
    EXPECT_EQ(gMonstersLeft, 0) << what;
    EXPECT_EQ(NoticeWidth(), kSuccessWidth) << what;

    // One defeat, saved: after a restart it still belongs to the picture that
    // was fought, and the next fight is another picture.
    fs::remove(History());
    LoadRoster();
    const std::string first = NextMonsterFile();
    const fs::path firstPath = MonsterPicturePath(first);
    RecordDefeat(first);
    ASSERT_TRUE(SaveHistory()) << what;
    LoadRoster();
    EXPECT_EQ(gMonstersLeft, static_cast<std::int32_t>(pictures.size()) - 1) << what;
    EXPECT_NE(MonsterPicturePath(NextMonsterFile()), firstPath) << what;
    std::int32_t defeats = 0;
    for (const RosterEntry& entry : gRoster) defeats += entry.Defeats;
    EXPECT_EQ(defeats, 1) << what;
  }
}

// A replay puts back the roster it was recorded with, in its own order, over
// the folders' listing: every name still builds the picture of that very
// name, never one whose name merely ends in it.
TEST_F(RosterTest, ARosterPutBackFromAReplayBuildsThePicturesItNames) {
  Pictures({"BigOgre.gif", "Ogre.gif", "sub/Imp.gif"});
  LoadRoster();
  gRoster = {{"Ogre.gif", 0}, {"Imp.gif", 0}, {"BigOgre.gif", 0}};
  const fs::path monsters = root_ / "Monsters";
  EXPECT_EQ(fs::path(MonsterPicturePath("Ogre.gif")), monsters / "Ogre.gif");
  EXPECT_EQ(fs::path(MonsterPicturePath("Imp.gif")), monsters / "sub/Imp.gif");
  EXPECT_EQ(fs::path(MonsterPicturePath("BigOgre.gif")), monsters / "BigOgre.gif");
  // A name the folders do not hold is looked for where it would be.
  gRoster = {{"Ogre.gif", 0}, {"Gone.gif", 0}};
  EXPECT_EQ(fs::path(MonsterPicturePath("Gone.gif")), monsters / "Gone.gif");
}

// A roster put back from a replay stands whatever History.ini says today:
// the monsters left are counted from it, the read-me is up only when it was
// then, and the last monster of it left brings the success notice.
TEST_F(RosterTest, ARosterPutBackCountsItsOwnMonstersAndNotices) {
  struct Case {
    std::vector<RosterEntry> roster;
    bool readmeShown;
    std::int32_t left;
    std::int32_t noticeWidth;
  };
  const Case cases[] = {
      {{{"a.gif", 0}, {"b.gif", 2}, {"c.gif", -1}}, false, 1, 0},
      {{{"a.gif", 0}, {"b.gif", 0}}, false, 2, 0},
      {{{"a.gif", 1}, {"b.gif", 4}}, true, 0, kReadmeWidth},
      {{}, true, 0, kReadmeWidth},
  };
  Pictures({"a.gif", "b.gif"});
  History("a.gif,1\r\nb.gif,1\r\n");
  for (const Case& c : cases) {
    LoadRoster();  // every picture defeated: the read-me is up
    ASSERT_EQ(NoticeWidth(), kReadmeWidth);
    RestoreRoster(c.roster, c.readmeShown);
    EXPECT_EQ(RosterCounts(), CountsOf(c.roster));
    EXPECT_EQ(gMonstersLeft, c.left) << c.roster.size();
    EXPECT_EQ(NoticeWidth(), c.noticeWidth) << c.roster.size();
  }

  RestoreRoster({{"a.gif", 0}, {"b.gif", 3}}, false);
  RecordDefeat(NextMonsterFile());
  EXPECT_EQ(gMonstersLeft, 0);
  EXPECT_EQ(NoticeWidth(), kSuccessWidth);
}

// What --verbose lists: each picture of the roster at its own path, also when
// two share a name; a roster put back from a replay, by name.
TEST_F(RosterTest, EveryPictureOfTheRosterHasItsOwnPath) {
  Pictures({"a/Ogre.gif", "b/Ogre.gif", "x.gif"});
  LoadRoster();
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    paths.push_back(fs::relative(RosterPicturePath(i), root_ / "Monsters").generic_string());
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"x.gif", "a/Ogre.gif", "b/Ogre.gif"}));
  // A replay's recorded pictures, in the roster's order, each at its own
  // place; a name that stands elsewhere now is the first of that name.
  EXPECT_EQ(fs::path(PicturePathAt(1, "Ogre.gif")), root_ / "Monsters/a/Ogre.gif");
  EXPECT_EQ(fs::path(PicturePathAt(2, "Ogre.gif")), root_ / "Monsters/b/Ogre.gif");
  EXPECT_EQ(fs::path(PicturePathAt(0, "Ogre.gif")), root_ / "Monsters/a/Ogre.gif");
  gRoster = {{"Ogre.gif", 0}, {"x.gif", 0}};
  EXPECT_EQ(fs::path(RosterPicturePath(0)), root_ / "Monsters/a/Ogre.gif");
  EXPECT_EQ(fs::path(RosterPicturePath(1)), root_ / "Monsters/x.gif");
}

TEST_F(RosterTest, AHistoryOfPicturesOfTheSameNameWrittenBeforeReadsAsItAlwaysDid) {
  Pictures({"Ogre.gif", "sub/ogre.gif", "b.gif"});
  History("Ogre.gif,1\r\nOGRE.gif,0\r\nb.gif,2\r\n");
  LoadRoster();
  EXPECT_EQ(RosterCounts(), (Counts{{"b.gif", 2}, {"Ogre.gif", 0}, {"ogre.gif", 0}}));
  History("ogre.gif,3\r\n");
  LoadRoster();
  EXPECT_EQ(RosterCounts(), (Counts{{"b.gif", 0}, {"Ogre.gif", 3}, {"ogre.gif", 3}}));
}

// The default Monsters folder and the player's own may hold pictures of the
// same name, even at the same place below each: every one keeps its own line
// and count, and a picture beaten stays beaten in the next run.
TEST_F(RosterTest, ThePlayersOwnPicturesKeepTheirCountsApartFromDefaultOnesOfTheSameName) {
  struct Case {
    std::vector<std::string> defaults;
    std::vector<std::string> own;
    std::string saved;  // after the first picture handed out was beaten
  };
  const Case cases[] = {
      {{"Ogre.gif"}, {"Ogre.gif"}, "./Ogre.gif,1\r\nown/Ogre.gif,0\r\n"},
      {{"sub/Ogre.gif", "b.gif"},
       {"sub/ogre.gif"},
       "b.gif,1\r\n./sub/Ogre.gif,0\r\nown/sub/ogre.gif,0\r\n"},
      {{"Ogre.gif"}, {"sub/Ogre.gif"}, "./Ogre.gif,1\r\nown/sub/Ogre.gif,0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    UseOwnMonsters(c.defaults, c.own);
    LoadRoster();
    const std::size_t pictures = c.defaults.size() + c.own.size();
    std::vector<std::string> fought;
    for (std::size_t run = 0; run < pictures; ++run) {
      ASSERT_EQ(gMonstersLeft, static_cast<std::int32_t>(pictures - run));
      const std::string name = NextMonsterFile();
      fought.push_back(MonsterPicturePath(name));
      RecordDefeat(name);
      ASSERT_TRUE(SaveHistory());
      if (run == 0) {
        EXPECT_EQ(ReadBytes(History()), c.saved);
      }
      LoadRoster();
    }
    EXPECT_EQ(gMonstersLeft, 0);
    std::sort(fought.begin(), fought.end());
    EXPECT_EQ(std::unique(fought.begin(), fought.end()), fought.end());
  }
}

// Lines written before the player's own pictures had lines of their own read
// as they did: "./" names the first picture at that place, default ones first.
TEST_F(RosterTest, PlaceLinesWrittenBeforeOwnPicturesHadTheirOwnReadAsTheyDid) {
  UseOwnMonsters({"Ogre.gif", "x/Imp.gif"}, {"Ogre.gif", "y/Imp.gif"});
  History("./Ogre.gif,2\r\n./y/Imp.gif,3\r\n");
  LoadRoster();
  EXPECT_EQ(RosterCounts(),
            (Counts{{"Ogre.gif", 2}, {"Imp.gif", 0}, {"Ogre.gif", 0}, {"Imp.gif", 3}}));
}

TEST_F(RosterTest, EveryPictureDefeatedShowsTheReadmeAndNoMonster) {
  Pictures({"a.gif", "sub/b.gif"});
  History("a.gif,1\r\nb.gif,5\r\n");
  LoadRoster();
  EXPECT_EQ(gMonstersLeft, 0);
  EXPECT_EQ(NoticeWidth(), kReadmeWidth);
  EXPECT_EQ(NextMonsterFile(), "");
}

// --- files that are no pictures ---------------------------------------------------

#ifndef _WIN32
// A read-me, an empty file or a header cut short beside the player's pictures
// is left out of the roster, judged by its bytes whatever its name, and named
// once with the reason; a picture broken only after its header stays, for the
// monster to tell what is wrong with it.
TEST_F(RosterTest, FilesThatAreNoPicturesAreLeftOutAndNamedOnceWithTheReason) {
  UseOwnMonsters({"1 Rock.gif"}, {});
  const fs::path own = root_ / "own/Monsters";
  fs::create_directories(own);
  // A PNG's signature and header, 4 x 4 pixels, and nothing of its pixels.
  const std::string pngHeader("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x04\0\0\0\x04", 24);
  const struct {
    std::string name;
    std::string bytes;
    std::string why;  // "" for a picture
  } files[] = {
      {"readme.txt", "These are my monsters.\n",
       "it is not a picture (not a GIF, PNG, BMP, JPEG or WebP file)"},
      {"2 Empty.gif", "", "the file is empty"},
      {"3 Cut.gif", "GIF89a\x10", "the file is cut short"},
      {"4 Words.png", "PNG files are pictures",
       "it is not a picture (not a GIF, PNG, BMP, JPEG or WebP file)"},
      {"5 Broken.png", pngHeader, ""},
      {"6 Fine.gif", kPictureHeader, ""},
  };
  std::vector<std::string> strays;
  Counts pictures{{"1 Rock.gif", 0}};
  for (const auto& f : files) {
    WriteBytes(own / f.name, f.bytes);
    EXPECT_EQ(WhyNotAPicture((own / f.name).string()), f.why) << f.name;
    if (f.why.empty()) pictures.emplace_back(f.name, 0);
  }
  ASSERT_EQ(::mkfifo((own / "7 Pipe.gif").c_str(), 0600), 0);
  EXPECT_EQ(WhyNotAPicture((own / "7 Pipe.gif").string()), "it is not a regular file");

  testing::internal::CaptureStderr();
  LoadRoster();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(RosterCounts(), pictures);
  EXPECT_EQ(gMonstersLeft, 3);
  // In listing order, each named once on stderr with its reason.
  std::vector<std::string> named;
  for (const StrayFile& stray : NewStrayFiles()) named.push_back(fs::path(stray.path).filename());
  EXPECT_EQ(named,
            (std::vector<std::string>{"2 Empty.gif", "3 Cut.gif", "4 Words.png", "readme.txt"}));
  for (const auto& f : files) {
    const std::string line = "'" + (own / f.name).string() + "' (" + f.why + ")";
    const std::size_t at = told.find(line);
    EXPECT_EQ(at != std::string::npos, !f.why.empty()) << f.name << " in\n" << told;
    if (at != std::string::npos) {
      EXPECT_EQ(told.find(line, at + 1), std::string::npos) << f.name;
    }
  }
  EXPECT_GT(StrayNoticeUntil(), host_.Now());

  // Read again (a new run), they are not named again.
  testing::internal::CaptureStderr();
  LoadRoster();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(NewStrayFiles().empty());
  EXPECT_LT(StrayNoticeUntil(), host_.Now());
  EXPECT_EQ(RosterCounts(), pictures);
}
#endif  // _WIN32

// --- writing History.ini ------------------------------------------------------

TEST_F(RosterTest, AHistoryWithLfLineEndsKeepsItsCountsAndIsWrittenBackWithCrLf) {
  Pictures({"a.gif", "b.gif", "c.gif", "d.gif"});
  History("a.gif,1\nb.gif,1\nc.gif,1\n");
  LoadRoster();
  EXPECT_EQ(gMonstersLeft, 1);
  ASSERT_TRUE(SaveHistory());
  EXPECT_EQ(ReadBytes(History()), "a.gif,1\r\nb.gif,1\r\nc.gif,1\r\nd.gif,0\r\n");
}

TEST_F(RosterTest, SaveWritesEveryPictureInListingOrderWithCrLfAndNothingElse) {
  Pictures({"b.gif", "A.gif", "sub/c.gif"});
  History("gone.gif,5\r\na.gif,3\r\n");
  LoadRoster();
  RecordDefeat(NextMonsterFile());
  ASSERT_TRUE(SaveHistory());
  EXPECT_EQ(ReadBytes(History()), "A.gif,3\r\nb.gif,1\r\nc.gif,0\r\n");

  LoadRoster();
  EXPECT_EQ(RosterCounts(), (Counts{{"A.gif", 3}, {"b.gif", 1}, {"c.gif", 0}}));
}

#ifndef _WIN32
TEST_F(RosterTest, NamesThatCouldNeverBeReadBackArePlayedButNotWritten) {
  // A comma makes a line unreadable; a CR or LF would end it early and let its
  // tail "b.gif,1" pass for the line of the real b.gif.
  Pictures({"a,b.gif", "b.gif", "evil\rb.gif", "evil\nb.gif"});
  LoadRoster();
  RecordDefeat("a,b.gif");
  RecordDefeat("evil\rb.gif");
  RecordDefeat("evil\nb.gif");
  ASSERT_TRUE(SaveHistory());
  EXPECT_EQ(ReadBytes(History()), "b.gif,0\r\n");

  LoadRoster();
  EXPECT_EQ(gMonstersLeft, 4);
  EXPECT_EQ(NextMonsterFile(), "a,b.gif");
}
#endif  // _WIN32

// --- data safety --------------------------------------------------------------

TEST_F(RosterTest, ARosterWithoutPicturesLeavesTheStoredHistoryAloneAndShowsTheReadme) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& root);
  };
  const Case cases[] = {
      {"no Monsters folder", [](const fs::path&) {}},
      {"a Monsters folder without pictures",
       [](const fs::path& root) { fs::create_directories(root / "Monsters/empty"); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ / "Monsters");
    History("a.gif,3\r\nb.gif,1\r\n");
    c.spoil(root_);
    gNotice.reset();

    LoadRoster();
    EXPECT_EQ(gMonstersLeft, 0) << c.what;
    EXPECT_EQ(NoticeWidth(), kReadmeWidth) << c.what;
    EXPECT_FALSE(SaveHistory()) << c.what;
    EXPECT_EQ(ReadBytes(History()), "a.gif,3\r\nb.gif,1\r\n") << c.what;
  }
  EXPECT_TRUE(host_.MessageBoxes().empty());
}

#ifndef _WIN32
// The game goes on with a fresh history; the player is told which file is
// wrong and why, at the start, and again at the end that the run's defeats
// were not saved. The stored file is left as it is.
TEST_F(RosterTest, AnUnreadableHistoryIsToldAndLeftAloneWhileTheGameGoesOn) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& root);
    const char* why;
  };
  const Case cases[] = {
      {"History.ini cannot be read",
       [](const fs::path& root) {
         fs::rename(root / "History.ini", root / "kept.ini");
         fs::create_symlink("/proc/self/mem", root / "History.ini");  // reading it fails
       },
       "Input/output error"},
      {"History.ini is a folder",
       [](const fs::path& root) {
         fs::rename(root / "History.ini", root / "kept.ini");
         fs::create_directories(root / "History.ini/inside");
       },
       "folder"},
      {"History.ini is a named pipe",
       [](const fs::path& root) {
         fs::rename(root / "History.ini", root / "kept.ini");
         ASSERT_EQ(::mkfifo((root / "History.ini").c_str(), 0644), 0);
       },
       "not a regular file"},
      {"History.ini is larger than any history",
       [](const fs::path& root) {
         fs::resize_file(root / "History.ini", std::uintmax_t{17} << 20);
       },
       "larger than 16 MB"},
  };
  Pictures({"a.gif", "b.gif"});
  for (const Case& c : cases) {
    fs::remove_all(History());
    fs::remove_all(root_ / "kept.ini");
    History("a.gif,3\r\nb.gif,1\r\n");
    c.spoil(root_);
    const fs::file_type storedType = fs::symlink_status(History()).type();
    gNotice.reset();
    const std::size_t before = host_.MessageBoxes().size();

    LoadRoster();
    EXPECT_EQ(gNotice, nullptr) << c.what;
    EXPECT_EQ(gMonstersLeft, 2) << c.what;
    ASSERT_EQ(host_.MessageBoxes().size(), before + 1) << c.what;
    const std::string told = host_.MessageBoxes()[before];
    EXPECT_NE(told.find(History().string()), std::string::npos) << told;
    EXPECT_NE(told.find(c.why), std::string::npos) << told;
    EXPECT_EQ(told.find("No monster left"), std::string::npos) << told;

    RecordDefeat(NextMonsterFile());
    EXPECT_FALSE(SaveHistory()) << c.what;
    ASSERT_EQ(host_.MessageBoxes().size(), before + 2) << c.what;
    const std::string end = host_.MessageBoxes()[before + 1];
    EXPECT_NE(end.find("not saved"), std::string::npos) << end;
    EXPECT_NE(end.find(History().string()), std::string::npos) << end;
    EXPECT_NE(end.find(c.why), std::string::npos) << end;
    EXPECT_EQ(fs::symlink_status(History()).type(), storedType) << c.what;
  }
}
#endif  // _WIN32

TEST_F(RosterTest, AMissingHistoryIsAFreshStart) {
  Pictures({"a.gif"});
  LoadRoster();
  EXPECT_EQ(gMonstersLeft, 1);
  EXPECT_EQ(gNotice, nullptr);
  ASSERT_TRUE(SaveHistory());
  EXPECT_EQ(ReadBytes(History()), "a.gif,0\r\n");
}

TEST_F(RosterTest, ADefeatRecordedBeforeAnErrorIsStillSaved) {
  Pictures({"a.gif"});
  fs::remove(root_ / "images/Text_Success.gif");
  LoadRoster();
  // The success notice cannot be loaded: the error ends the program, and its
  // handler saves the history first.
  EXPECT_THROW(RecordDefeat("a.gif"), GameError);
  ASSERT_TRUE(SaveHistory());
  EXPECT_EQ(ReadBytes(History()), "a.gif,1\r\n");
}

#ifndef _WIN32
TEST_F(RosterTest, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
  Pictures({"a.gif", "b.gif", "c.gif"});
  History("a.gif,1\r\n");
  LoadRoster();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No file of this process may grow beyond 8 bytes: the new file cannot be
    // written whole.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8, 8};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = SaveHistory();
    const bool told =
        host_.MessageBoxes().size() == 1 && host_.MessageBoxes()[0].rfind("Error:", 0) == 0;
    ::_exit(!saved && told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadBytes(History()), "a.gif,1\r\n");
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(root_)) {
    beside.push_back(entry.path().filename().string());
  }
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"History.ini", "Monsters", "images"}));
}

// A save killed midway leaves its new file behind. Whether the process named in
// it still runs cannot be told (it may be of another pid namespace), so only
// files old enough that no save can still be writing them go.
TEST_F(RosterTest, LeftoversOfSavesKilledLongAgoGoButAYoungOneStays) {
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);

  const std::string leftover = "History.ini." + std::to_string(gone) + ".tmp";
  const std::vector<std::string> kept = {
      "History.ini." + std::to_string(gone) + ".0123456789abcdef.tmp",  // young: maybe running
      "History.ini.12ab.tmp",                                           // not one of ours
      "Other.ini." + std::to_string(gone) + ".tmp",
  };
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  WriteBytes(root_ / leftover, "a.gif,9\r\n");
  fs::last_write_time(root_ / leftover, longAgo);
  for (const std::string& name : kept) WriteBytes(root_ / name, "a.gif,9\r\n");
  fs::last_write_time(root_ / kept[1], longAgo);
  fs::last_write_time(root_ / kept[2], longAgo);
  Pictures({"a.gif"});
  LoadRoster();
  EXPECT_TRUE(SaveHistory());

  EXPECT_FALSE(fs::exists(root_ / leftover));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(root_ / name)) << name;
  EXPECT_EQ(ReadBytes(History()), "a.gif,0\r\n");
}

// A History.ini beside a program in a folder the player may not write, but
// which they may write themselves, is written over: no new file can be made
// beside it.
TEST_F(RosterTest, AWritableHistoryInAClosedFolderIsSavedInPlace) {
  Pictures({"a.gif", "b.gif"});
  History("a.gif,0\r\nb.gif,4\r\nextra-line-longer-than-the-new-file.gif,1\r\n");
  LoadRoster();
  RecordDefeat(NextMonsterFile());
  EXPECT_TRUE(RunWithFolderClosed(root_, [] { return SaveHistory(); }));
  EXPECT_EQ(ReadBytes(History()), "a.gif,1\r\nb.gif,4\r\n");
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(root_)) {
    beside.push_back(entry.path().filename().string());
  }
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"History.ini", "Monsters", "images"}));
}

TEST_F(RosterTest, KillingTheProgramWhileItSavesLeavesTheOldOrTheNewHistoryWhole) {
  // Long names make every save a few hundred kilobytes, so kills land in the
  // middle of writing.
  constexpr int kPictures = 1500;
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) {
    names.push_back(std::string(200, 'm') + std::to_string(10000 + i) + ".gif");
  }
  Pictures(names);
  const auto historyWith = [&](int count) {
    std::string text;
    for (const std::string& name : names) text += name + "," + std::to_string(count) + "\r\n";
    return text;
  };
  const std::string ones = historyWith(1);
  const std::string twos = historyWith(2);
  History(ones);
  LoadRoster();

  for (int round = 0; round < 6; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      // Save the ones and the twos by turns, for ever.
      for (std::int32_t count = 2;; count = 3 - count) {
        for (RosterEntry& entry : gRoster) entry.Defeats = count;
        if (!SaveHistory()) ::_exit(1);
        const char saved = 's';
        if (::write(pipeEnds[1], &saved, 1) != 1) ::_exit(1);
      }
    }
    ::close(pipeEnds[1]);
    char first = 0;
    EXPECT_EQ(::read(pipeEnds[0], &first, 1), 1);  // one save has finished
    std::this_thread::sleep_for(std::chrono::milliseconds(round * 3));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeEnds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round;

    const std::string stored = ReadBytes(History());
    EXPECT_TRUE(stored == ones || stored == twos)
        << "round " << round << ": " << stored.size() << " bytes";
  }
}
#endif  // _WIN32

}  // namespace
