// Morrowgate: reads the command line, hands over to Main, and turns an error
// that nothing caught into a message and a non-zero exit code.
//
//   morrowgate                      play
//   morrowgate --record FILE        play and record the game into FILE
//   morrowgate --replay FILE        play FILE back in the window
//   morrowgate --replay FILE --headless
//                                   play FILE back without a window, as fast as possible
//   --dump N                        print the game's state every N frames (and at the end)
//   --mute                          start with the sound off (M switches it)
//   --verbose                       say on stderr what the game does without (e.g. sound)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "game/modStateDump.h"
#include "platform/Host.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/SdlHost.h"
#include "shell/GameError.h"
#include "shell/clsReplay.h"
#include "shell/clsReplayHost.h"
#include "shell/modMain.h"
#include "shell/modRoster.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

struct CommandLine {
  std::string recordPath;
  std::string replayPath;
  bool headless = false;
  long dumpEvery = 0;
  bool mute = false;
  bool verbose = false;
};

constexpr const char* kUsage =
    "usage: morrowgate [--record FILE | --replay FILE [--headless]] [--dump N] [--mute]\n"
    "                  [--verbose]\n";

bool Parse(int argc, char** argv, CommandLine& line, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = argument + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (argument == "--record") {
      if (!value(line.recordPath)) return false;
    } else if (argument == "--replay") {
      if (!value(line.replayPath)) return false;
    } else if (argument == "--headless") {
      line.headless = true;
    } else if (argument == "--dump") {
      if (!value(text)) return false;
      char* end = nullptr;
      line.dumpEvery = std::strtol(text.c_str(), &end, 10);
      if (end == text.c_str() || *end != '\0' || line.dumpEvery <= 0) {
        error = "--dump needs a number of frames above 0";
        return false;
      }
    } else if (argument == "--mute") {
      line.mute = true;
    } else if (argument == "--verbose") {
      line.verbose = true;
    } else if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      error = "unknown argument '" + argument + "'";
      return false;
    }
  }
  if (!line.recordPath.empty() && !line.replayPath.empty()) {
    error = "--record and --replay cannot be used together";
    return false;
  }
  if (line.headless && line.replayPath.empty()) {
    error = "--headless plays a replay: give it --replay FILE";
    return false;
  }
  return true;
}

// A replay starts from the roster it was recorded with, whatever History.ini
// says today.
void RestoreRoster(const clsReplay& replay) {
  if (replay.mRoster.size() != gRoster.size()) {
    std::fprintf(stderr,
                 "morrowgate: the Monsters folder has changed since this replay was "
                 "recorded; it may not play back the same game\n");
  }
  gRoster = replay.mRoster;
  gMonstersLeft = 0;
  for (const RosterEntry& entry : gRoster) gMonstersLeft += entry.Defeats == 0 ? 1 : 0;
  gNotice.reset();
  if (replay.mReadmeShown) {
    auto notice = std::make_unique<zumSprite3>();
    notice->Initialize(true, -1, -1, -1,
                       platform::CurrentHost().ProgramFolder() + "/images/Text_Readme.gif", 0);
    gNotice = std::move(notice);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!Parse(argc, argv, line, error)) {
    std::fprintf(stderr, "morrowgate: %s\n%s", error.c_str(), kUsage);
    return 2;
  }

  gSoundMuted = line.mute;
  gVerbose = line.verbose;

  clsReplay replay;
  if (!line.replayPath.empty()) {
    try {
      replay.Load(line.replayPath);
    } catch (const GameError& e) {
      std::fprintf(stderr, "morrowgate: %s\n", e.text.c_str());
      return 1;
    }
  }

  std::unique_ptr<platform::Host> host;
  if (line.headless) {
    platform::HeadlessHost::Options options;
    options.screenWidth = replay.mScreenWidth;
    options.screenHeight = replay.mScreenHeight;
    host = std::make_unique<platform::HeadlessHost>(options);
  } else {
    host = platform::CreateSdlHost(&error);
    if (!host) {
      std::fprintf(stderr, "morrowgate: %s\n", error.c_str());
      return 1;
    }
  }

  const bool recording = !line.recordPath.empty();
  const bool replaying = !line.replayPath.empty();
  std::unique_ptr<clsReplayHost> replayHost;
  if (recording || replaying) {
    replayHost = std::make_unique<clsReplayHost>(
        *host, replay, recording ? clsReplayHost::Mode::Record : clsReplayHost::Mode::Play);
  }
  platform::SetCurrentHost(replayHost ? static_cast<platform::Host*>(replayHost.get())
                                      : host.get());

  MainOptions options;
  // A replay never changes the player's stored history.
  options.saveHistory = !replaying;
  if (recording) {
    replay.mSeed = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    replay.mScreenWidth = host->ScreenWidth();
    replay.mScreenHeight = host->ScreenHeight();
    options.seed = replay.mSeed;
    options.afterStartUp = [&replay] {
      replay.mRoster = gRoster;
      replay.mReadmeShown = gNotice != nullptr;
    };
  }
  if (replaying) {
    if (replay.mScreenWidth != host->ScreenWidth() ||
        replay.mScreenHeight != host->ScreenHeight()) {
      std::fprintf(stderr,
                   "morrowgate: this replay was recorded on a %dx%d screen; played on "
                   "another size it may not play back the same game\n",
                   replay.mScreenWidth, replay.mScreenHeight);
    }
    options.seed = replay.mSeed;
    options.afterStartUp = [&replay] { RestoreRoster(replay); };
  }
  std::int64_t frame = 0;
  options.afterFrame = [&] {
    ++frame;
    if (replaying && replayHost->Exhausted()) gNextState = kStateQuitting;
    if (line.dumpEvery > 0 && frame % line.dumpEvery == 0) {
      std::printf("%s\n", StateDumpLine(frame).c_str());
    }
  };

  int exitCode = 0;
  try {
    Main(options);
    if (line.dumpEvery > 0 && frame % line.dumpEvery != 0) {
      std::printf("%s\n", StateDumpLine(frame).c_str());
    }
    if (recording) replay.Save(line.recordPath);
  } catch (const GameError& e) {
    // No recorded defeat is lost to the error that ends the game.
    if (options.saveHistory) SaveHistory();
    host->MessageBox(e.text);
    exitCode = 1;
  } catch (const std::exception& e) {
    if (options.saveHistory) SaveHistory();
    host->MessageBox(std::string("Error: ") + e.what());
    exitCode = 1;
  }
  std::fflush(stdout);
  platform::SetCurrentHost(nullptr);
  return exitCode;
}
