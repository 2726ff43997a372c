#ifndef _WIN32
#include <fcntl.h>
#endif
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/GameError.h"
#include "game/modStateDump.h"
#include "platform/input/VirtualKeys.h"
#include "shell/clsReplay.h"
#include "shell/clsReplayHost.h"
#include "shell/modMain.h"
#include "tests/TestFiles.h"
#include "tests/TestWorld.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace vk = platform::vk;

namespace fs = std::filesystem;

TEST(clsReplayTest, SavedReplaysLoadAsTheyWere) {
  TestWorld world;
  clsReplay saved;
  saved.mSeed = 0xFFFFFFFFFFFFFFF1ull;
  saved.mScreenWidth = 1366;
  saved.mScreenHeight = 768;
  saved.mReadmeShown = true;
  saved.mRoster = {{"01 Mud Imp 0-1-10.gif", 0}, {"odd%name\r.gif", -3}, {" spaced ", 7}};
  clsReplay::KeyTable keys{};
  saved.mFrames.push_back(keys);
  keys[vk::kRight] = 0x81;
  saved.mFrames.push_back(keys);
  saved.mFrames.push_back(keys);
  keys[vk::kRight] = 0x01;
  keys[255] = 0xFF;
  saved.mFrames.push_back(keys);
  const std::string path = (world.Folder() / "game.replay").string();
  saved.Save(path);

  clsReplay loaded;
  loaded.Load(path);
  EXPECT_EQ(loaded.mSeed, saved.mSeed);
  EXPECT_EQ(loaded.mScreenWidth, 1366);
  EXPECT_EQ(loaded.mScreenHeight, 768);
  EXPECT_TRUE(loaded.mReadmeShown);
  ASSERT_EQ(loaded.mRoster.size(), saved.mRoster.size());
  for (std::size_t i = 0; i < saved.mRoster.size(); ++i) {
    EXPECT_EQ(loaded.mRoster[i].FileName, saved.mRoster[i].FileName);
    EXPECT_EQ(loaded.mRoster[i].Defeats, saved.mRoster[i].Defeats);
  }
  EXPECT_EQ(loaded.mFrames, saved.mFrames);
}

TEST(clsReplayTest, BrokenFilesAreRefusedWithAClearMessage) {
  TestWorld world;
  const struct {
    const char* content;
    const char* says;
  } cases[] = {
      {"", "is not a Morrowgate replay"},
      {"morrowgate-replay 2\n", "version 2"},
      {"morrowgate-replay 1\nseed x\n", "broken seed"},
      {"morrowgate-replay 1\nseed 1\nscreen 0 768\n", "broken screen size"},
      {"morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 1\n", "broken roster line"},
      {"morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 0\nframes 3\n\n",
       "ends before its last frame"},
      {"morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 0\nframes 1\n1ff=1\n",
       "broken key change"},
      {"morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 0\nframes 999999999999\n",
       "broken frame count"},
      {"morrowgate-replay 1\nseed 1\nscreen 8193 768\n", "broken screen size"},
      // Picture names that leave the Monsters folders.
      {"morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 1\n0 "
       "../../../../../../dev/zero\nframes 0\n",
       "names the picture '../../../../../../dev/zero', which is not inside the Monsters"},
      {"morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 1\n0 /dev/zero\nframes 0\n",
       "names the picture '/dev/zero'"},
      {"morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 1\n0 sub/../../x.gif\n"
       "frames 0\n",
       "names the picture 'sub/../../x.gif'"},
      {"morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 1\n0 a.gif\npictures 1\n"
       "3 0000000000000000 ..\nframes 0\n",
       "names the picture '..'"},
  };
  const std::string path = (world.Folder() / "broken.replay").string();
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary) << c.content;
    clsReplay replay;
    try {
      replay.Load(path);
      ADD_FAILURE() << "accepted: " << c.content;
    } catch (const GameError& e) {
      EXPECT_NE(e.text.find(c.says), std::string::npos) << e.text;
      EXPECT_NE(e.text.find(path), std::string::npos) << e.text;
    }
  }
  clsReplay replay;
  EXPECT_THROW(replay.Load((world.Folder() / "missing.replay").string()), GameError);
}

// A count of frames beyond what the file holds is refused before any memory
// is set aside for it: under a memory limit the program gives its message
// instead of aborting.
TEST(clsReplayTest, AFrameCountBeyondTheFileIsRefusedBeforeMemoryIsSetAside) {
  TestWorld world;
  const std::string path = (world.Folder() / "crafted.replay").string();
  std::ofstream(path, std::ios::binary)
      << "morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 0\nframes 50000000\n"
         "\n\n27=80\n";
  clsReplay replay;
  try {
    replay.Load(path);
    ADD_FAILURE() << "accepted";
  } catch (const GameError& e) {
    EXPECT_NE(e.text.find("ends before its last frame: it counts 50000000 frames and holds 3"),
              std::string::npos)
        << e.text;
  }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
  // The same under a memory limit of 1 GB, in a child process of its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{std::uint64_t{1} << 30, std::uint64_t{1} << 30};
    ::setrlimit(RLIMIT_AS, &limit);
    try {
      clsReplay limited;
      limited.Load(path);
    } catch (const GameError&) {
      ::_exit(0);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
}

#ifndef _WIN32
// A replay is read from a regular file or a pipe, within a size limit: a
// device, a folder or a pipe that never ends is refused, never read for ever.
TEST(clsReplayTest, OnlyFilesAndPipesAreReadAndWithinALimit) {
  TestWorld world;
  const std::string fifo = (world.Folder() / "fifo.replay").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {"/dev/zero", "could not be opened: it is not a regular file"},
      {world.Folder().string(), "could not be opened: it is a folder"},
      {fifo, "is not a Morrowgate replay"},  // a pipe with no writer ends at once
  };
  for (const auto& c : cases) {
    clsReplay replay;
    try {
      replay.Load(c.path);
      ADD_FAILURE() << "accepted: " << c.path;
    } catch (const GameError& e) {
      EXPECT_NE(e.text.find(c.says), std::string::npos) << e.text;
    }
  }

  // A pipe that never ends stops at the limit with its reason. The test holds
  // the pipe open for writing too, so that the reader never meets its end
  // before the writer has come.
  const int holder = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int out = ::open(fifo.c_str(), O_WRONLY);
    static const char header[] =
        "morrowgate-replay 1\nseed 1\nscreen 64 64\nreadme 0\nroster 0\nframes 50000000\n";
    if (::write(out, header, sizeof header - 1) < 0) ::_exit(1);
    // Frames of long changes ("1=000...0"), so that the limit comes before
    // the count of frames does.
    const std::string frame = "1=" + std::string(60000, '0') + "\n";
    while (::write(out, frame.data(), frame.size()) > 0) {
    }
    ::_exit(0);
  }
  clsReplay replay;
  try {
    replay.Load(fifo);
    ADD_FAILURE() << "an endless pipe was accepted";
  } catch (const GameError& e) {
    EXPECT_NE(e.text.find("could not be read: it is larger than 256 MB"), std::string::npos)
        << e.text;
  }
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(holder);
}
#endif  // _WIN32

// The frames are kept as their changes: a replay of a million frames, each
// changing keys, takes a few MB, and a valid file of three million frames
// loads under a memory limit of 512 MB; saved again it is the same file.
TEST(clsReplayTest, FramesAreHeldCompactlyAndSaveAsTheyWere) {
  clsReplay replay;
  replay.mScreenWidth = 640;
  replay.mScreenHeight = 480;
  clsReplay::KeyTable keys{};
  for (int frame = 0; frame < 1'000'000; ++frame) {
    keys[vk::kRight] = frame % 2 != 0 ? 0x80 : 0;
    keys[vk::kSpace] = frame % 3 == 0 ? 0x81 : 0;
    replay.mFrames.push_back(keys);
  }
  EXPECT_EQ(replay.mFrames.size(), 1'000'000u);
  EXPECT_LT(replay.mFrames.StreamBytes(), std::size_t{8} << 20);
  EXPECT_EQ(replay.mFrames.back(), keys);

  TestWorld world;
  const std::string path = (world.Folder() / "long.replay").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << "morrowgate-replay 1\nseed 1\nscreen 640 480\nreadme 0\nroster 0\nframes 3000000\n"
        << std::string(3'000'000 - 2, '\n') << "27=80\n27=0\n";
  }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{std::uint64_t{512} << 20, std::uint64_t{512} << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    try {
      clsReplay limited;
      limited.Load(path);
      ::_exit(limited.mFrames.size() == 3'000'000 ? 0 : 3);
    } catch (...) {
      ::_exit(2);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
  clsReplay loaded;
  loaded.Load(path);
  const std::string again = (world.Folder() / "again.replay").string();
  loaded.Save(again);
  EXPECT_EQ(ReadBytes(again), ReadBytes(path));
  // The key pressed in the frame before last is up again in the last one.
  clsReplayFrames::Position at;
  clsReplay::KeyTable table{};
  std::size_t frames = 0;
  std::size_t down = 0;
  while (loaded.mFrames.Next(at, table)) {
    ++frames;
    down += table[0x27] != 0 ? 1 : 0;
  }
  EXPECT_EQ(frames, 3'000'000u);
  EXPECT_EQ(down, 1u);
}

#ifndef _WIN32
// --record makes sure of its file before any play: a file it cannot write is
// told at once, and an old recording keeps its bytes until the new one comes.
TEST(clsReplayTest, ARecordingPathIsCheckedBeforePlay) {
  TestWorld world;
  const struct {
    std::string path;
    const char* says;
  } refused[] = {
      {(world.Folder() / "missing" / "game.replay").string(), "cannot be written ("},
      {"/dev/full", "cannot be written: it is not a regular file"},
      {world.Folder().string(), "cannot be written: it is a folder"},
  };
  for (const auto& c : refused) {
    try {
      clsReplay::CheckRecordingPath(c.path);
      ADD_FAILURE() << "accepted: " << c.path;
    } catch (const GameError& e) {
      EXPECT_NE(e.text.find(c.says), std::string::npos) << e.text;
      EXPECT_NE(e.text.find(c.path), std::string::npos) << e.text;
    }
  }
  const std::string fresh = (world.Folder() / "fresh.replay").string();
  clsReplay::CheckRecordingPath(fresh);
  EXPECT_TRUE(fs::is_regular_file(fresh));
  const std::string old = (world.Folder() / "old.replay").string();
  std::ofstream(old, std::ios::binary) << "an old recording";
  clsReplay::CheckRecordingPath(old);
  EXPECT_EQ(ReadBytes(old), "an old recording");

  // An old file too large to be a recording is not one to write over.
  const std::string huge = (world.Folder() / "huge.replay").string();
  std::ofstream(huge, std::ios::binary) << "not a recording";
  fs::resize_file(huge, std::uintmax_t{300} << 20);
  try {
    clsReplay::CheckRecordingPath(huge);
    ADD_FAILURE() << "accepted: " << huge;
  } catch (const GameError& e) {
    EXPECT_NE(e.text.find("left as it is"), std::string::npos) << e.text;
  }
  EXPECT_EQ(fs::file_size(huge), std::uintmax_t{300} << 20);
}
#endif  // _WIN32

// A replay knows the pictures it was played with by name, size and hash, and
// tells which of them are no longer the same.
TEST(clsReplayTest, PicturesAreRecordedAndChangedOnesAreFound) {
  TestWorld world;
  const auto paint = [&](const std::string& name, std::uint32_t colour) {
    world.WritePicture("Monsters/" + name, 6, 4,
                       [colour](std::int32_t, std::int32_t) { return colour; });
  };
  const auto pathOf = [&](const std::string& name) {
    return (world.Folder() / "Monsters" / name).string();
  };
  const auto pathAt = [&](std::size_t, const std::string& name) { return pathOf(name); };
  paint("1 Same.gif", 0xFFFFFF);
  paint("2 Repainted.gif", 0xFFFFFF);
  paint("3 Gone.gif", 0xFFFFFF);
  clsReplay saved;
  saved.mScreenWidth = 1024;
  saved.mScreenHeight = 768;
  for (const char* name : {"1 Same.gif", "2 Repainted.gif", "3 Gone.gif", "odd%name\r.gif"}) {
    saved.mRoster.push_back({name, 0});
    saved.mPictures.push_back(clsReplay::ReadPicture(name, pathOf(name)));
  }
  EXPECT_GT(saved.mPictures[0].Size, 0);
  EXPECT_EQ(saved.mPictures[0].Hash, saved.mPictures[1].Hash);  // the same bytes
  EXPECT_EQ(saved.mPictures[3].Size, -1);                       // no such file
  const std::string path = (world.Folder() / "game.replay").string();
  saved.Save(path);
  clsReplay loaded;
  loaded.Load(path);
  EXPECT_EQ(loaded.mPictures, saved.mPictures);
  EXPECT_TRUE(loaded.ChangedPictures(pathAt).empty());

  paint("2 Repainted.gif", 0xFFFFFE);  // the same size, one colour off
  std::filesystem::remove(pathOf("3 Gone.gif"));
  EXPECT_EQ(loaded.ChangedPictures(pathAt),
            (std::vector<std::string>{"2 Repainted.gif", "3 Gone.gif"}));

  // A replay without pictures (one saved before pictures were recorded) has
  // nothing to compare.
  saved.mPictures.clear();
  saved.Save(path);
  loaded.Load(path);
  EXPECT_TRUE(loaded.mPictures.empty());
  EXPECT_TRUE(loaded.ChangedPictures(pathAt).empty());
}

// Plays a game on the headless host through the replay host and returns the
// dump of its last frame.
std::string PlayThrough(clsReplay& replay, clsReplayHost::Mode mode,
                        const std::function<void(platform::HeadlessHost&)>& script) {
  TestWorld world;
  world.WriteNotices();
  world.WritePicture("Monsters/1 Blob 5.gif", 20, 30, [](std::int32_t x, std::int32_t y) {
    return (x + y) % 7 == 0 ? 0xFFFFFFu : 0x40C0E0u;
  });
  if (script) script(world.Host());
  clsReplayHost host(world.Host(), replay, mode);
  platform::SetCurrentHost(&host);
  MainOptions options;
  options.seed = replay.mSeed;
  options.saveHistory = mode == clsReplayHost::Mode::Record;
  std::string last;
  std::int64_t frame = 0;
  options.afterFrame = [&] {
    ++frame;
    if (mode == clsReplayHost::Mode::Play && host.Exhausted()) gNextState = kStateQuitting;
    if (gGameState == kStatePlaying) last = StateDumpLine(frame);
  };
  Main(options);
  platform::SetCurrentHost(&world.Host());
  gNotice.reset();
  return last;
}

TEST(clsReplayTest, APlayedBackGameEndsInTheSameStateAsTheRecordedOne) {
  clsReplay replay;
  replay.mSeed = 12345;
  const std::string recorded =
      PlayThrough(replay, clsReplayHost::Mode::Record, [](platform::HeadlessHost& host) {
        host.ScheduleKeyPress(5, vk::kRight);
        host.ScheduleKeyPress(40, vk::kSpace);
        host.ScheduleKeyRelease(45, vk::kSpace);
        host.ScheduleKeyRelease(120, vk::kRight);
        host.ScheduleKeyPress(130, vk::kZ);    // charge the sword...
        host.ScheduleKeyRelease(200, vk::kZ);  // ...and strike
        host.ScheduleKeyPress(260, vk::kEscape);
      });
  ASSERT_FALSE(recorded.empty());
  EXPECT_NE(recorded.find("state=1"), std::string::npos) << recorded;
  const std::string played = PlayThrough(replay, clsReplayHost::Mode::Play, nullptr);
  EXPECT_EQ(played, recorded);
}

// The recorded keys play the game, but Escape at the real keyboard ends the
// playback, as it ends a game.
TEST(clsReplayTest, EscapeAtTheKeyboardEndsAPlayback) {
  clsReplay replay;
  replay.mSeed = 777;
  const std::string recorded =
      PlayThrough(replay, clsReplayHost::Mode::Record, [](platform::HeadlessHost& host) {
        host.ScheduleKeyPress(5, vk::kRight);
        host.ScheduleKeyPress(200, vk::kEscape);
      });
  ASSERT_EQ(recorded.rfind("frame 201 ", 0), 0u) << recorded;
  const std::string stopped =
      PlayThrough(replay, clsReplayHost::Mode::Play,
                  [](platform::HeadlessHost& host) { host.ScheduleKeyPress(30, vk::kEscape); });
  // The frame whose keys were read with Escape down is the last one played.
  EXPECT_EQ(stopped.rfind("frame 30 ", 0), 0u) << stopped;
}

}  // namespace
