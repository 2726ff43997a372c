/*
 * Drives ReplaySession both ways around the game's Main loop. To record, it is built with a record
 * path, opened and attached to the world's host, and it writes the replay when the game ends. To
 * play, it is built with a replay path in a second world whose screen size, monster picture and
 * History.ini differ. Attach returns the host the game must use and adjusts MainOptions. Warnings
 * go to a temporary file that is read back whole.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/modRoster.h"
#include "platform/input/VirtualKeys.h"
#include "shell/ReplaySession.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;

constexpr char kBlob[] = "Monsters/1 Blob 5.gif";

// A stream for the session's warnings, read back whole.
class Warnings {
 public:
  // tmpfile gives an unnamed file that is removed when closed; fclose is the deleter.
  Warnings() : file_(std::tmpfile(), &std::fclose) {}
  std::FILE* File() { return file_.get(); }
  std::string Text() {
    // Flushes what was written through File() and rewinds, so the whole stream is read from its
    // start.
    std::fflush(file_.get());
    std::rewind(file_.get());
    std::string text;
    for (int c; (c = std::fgetc(file_.get())) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

// Writes a 20 by 30 picture at kBlob. Pixels where x + y is a multiple of 7 are white and the rest
// take the given colour, so two worlds painted with colours one apart hold different pictures of
// the same name and size.
void PaintBlob(TestWorld& world, std::uint32_t colour) {
  world.WriteNotices();
  world.WritePicture(kBlob, 20, 30, [colour](std::int32_t x, std::int32_t y) {
    return (x + y) % 7 == 0 ? 0xFFFFFFu : colour;
  });
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a played-back run looked like from inside the game.
struct PlayedBack {
  std::vector<RosterEntry> roster;  // as the first frame found it
  // Defaults the first frame must overwrite: -1 monsters and a shown notice would both fail the
  // checks below.
  std::int32_t monstersLeft = -1;
  bool notice = true;
  std::int64_t frames = 0;
};

// The session writes its recording when the game ends; played back in a
// world whose History.ini and picture have changed since, and on another
// screen, the run starts from the recorded roster, says what differs, saves
// no history and ends with the recorded frames.
TEST(ReplaySessionTest, ARecordedGamePlaysBackFromItsOwnRosterAndTellsWhatChanged) {
  TestWorld recordWorld;
  PaintBlob(recordWorld, 0x40C0E0u);
  const std::string path = (recordWorld.Folder() / "game.replay").string();
  recordWorld.Host().ScheduleKeyPress(5, vk::kRight);
  recordWorld.Host().ScheduleKeyPress(60, vk::kEscape);
  Warnings recordWarnings;
  std::int64_t recordedFrames = 0;
  {
    ReplaySession session(path, "", recordWarnings.File());
    std::string problem;
    ASSERT_TRUE(session.Open(&problem)) << problem;
    MainOptions options;
    platform::SetCurrentHost(&session.Attach(recordWorld.Host(), options));
    const auto before = options.afterFrame;
    // Wraps any hook that Attach set, calling it first, and counts every frame of the recorded
    // run.
    options.afterFrame = [&] {
      if (before) before();
      ++recordedFrames;
    };
    EXPECT_TRUE(options.saveHistory);
    Main(options);
    // The world's own host goes back before the session is destroyed at the closing brace.
    platform::SetCurrentHost(&recordWorld.Host());
    EXPECT_EQ(session.SaveError(), "");
  }
  // gNotice outlives the game; it is reset here so the played-back run does not start with it.
  gNotice.reset();
  EXPECT_EQ(recordWarnings.Text(), "");
  clsReplay recorded;
  recorded.Load(path);
  ASSERT_EQ(recorded.mRoster.size(), 1u);
  EXPECT_EQ(recorded.mRoster[0].FileName, "1 Blob 5.gif");
  EXPECT_EQ(recorded.mRoster[0].Defeats, 0);
  EXPECT_FALSE(recorded.mReadmeShown);

  platform::HeadlessHost::Options smaller;
  smaller.screenWidth = 800;
  smaller.screenHeight = 600;
  TestWorld playWorld(smaller);
  PaintBlob(playWorld, 0x40C0E1u);
  // History.ini now says 3 defeats for the monster, while the recording holds 0.
  const std::string history = "1 Blob 5.gif,3\r\n";  // every monster defeated since
  std::ofstream(playWorld.Folder() / "History.ini", std::ios::binary) << history;
  Warnings playWarnings;
  PlayedBack played;
  {
    ReplaySession session("", path, playWarnings.File());
    std::string problem;
    ASSERT_TRUE(session.Open(&problem)) << problem;
    // Reports the replay's recorded width, 1024, not the 800 of this host.
    EXPECT_EQ(session.ScreenWidth(), 1024);
    MainOptions options;
    platform::SetCurrentHost(&session.Attach(playWorld.Host(), options));
    EXPECT_FALSE(options.saveHistory);
    const auto before = options.afterFrame;
    options.afterFrame = [&] {
      if (before) before();
      // Only the first frame is captured, though every frame is counted.
      if (played.frames++ > 0) return;
      played.roster = gRoster;
      played.monstersLeft = gMonstersLeft;
      played.notice = gNotice != nullptr;
    };
    Main(options);
    platform::SetCurrentHost(&playWorld.Host());
  }
  gNotice.reset();
  ASSERT_EQ(played.roster.size(), 1u);
  EXPECT_EQ(played.roster[0].FileName, "1 Blob 5.gif");
  EXPECT_EQ(played.roster[0].Defeats, 0) << "History.ini counts it defeated since";
  EXPECT_EQ(played.monstersLeft, 1);
  EXPECT_FALSE(played.notice) << "the read-me was not up when the game was recorded";
  EXPECT_EQ(played.frames, recordedFrames);
  EXPECT_EQ(ReadAll(playWorld.Folder() / "History.ini"), history);
  // One warning for each difference, the screen size first and then the picture whose colour
  // changed.
  EXPECT_EQ(playWarnings.Text(),
            "morrowgate: this replay was recorded on a 1024x768 screen; played on another size "
            "it may not play back the same game\n"
            "morrowgate: the picture '1 Blob 5.gif' in the Monsters folder is not the one this "
            "replay was recorded with; it may not play back the same game\n");
}

// Neither a replay that cannot be read nor a recording that could not be
// kept gets as far as a game.
TEST(ReplaySessionTest, AFileThatCannotServeIsToldBeforePlay) {
  TestWorld world;
  const std::string missing = (world.Folder() / "missing" / "game.replay").string();
  // A record path in a folder that does not exist must fail to be written, a missing replay is
  // named by its file name, and a folder given as the replay is named by its path.
  const struct {
    std::string record;
    std::string replay;
    std::string says;
  } cases[] = {
      {missing, "", "cannot be written ("},
      {"", missing, "game.replay"},
      {"", world.Folder().string(), world.Folder().string()},
  };
  for (const auto& c : cases) {
    Warnings warnings;
    ReplaySession session(c.record, c.replay, warnings.File());
    std::string problem;
    // Open alone must fail, before any game is started.
    EXPECT_FALSE(session.Open(&problem)) << c.record << c.replay;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

}  // namespace
