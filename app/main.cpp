// Morrowgate: reads the command line, hands over to Main, and turns an error
// that nothing caught into a message and a non-zero exit code.
//
// Every option, control and file is listed once, in CommandLineHelp.cpp:
// --help, the usage line and the manual page are made from there.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLineHelp.h"
#include "base/GameError.h"
#include "base/GameFolders.h"
#include "game/modRoster.h"
#include "game/modStateDump.h"
#include "platform/DataFolder.h"
#include "platform/Host.h"
#include "platform/LastSave.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/SdlHost.h"
#include "shell/CheckCommand.h"
#include "shell/Settings.h"
#include "shell/clsReplay.h"
#include "shell/clsReplayHost.h"
#include "shell/modMain.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

struct CommandLine {
  std::string recordPath;
  std::string replayPath;
  bool headless = false;
  long dumpEvery = 0;
  platform::SdlHost::Options desktop;
  bool mute = false;
  bool verbose = false;
};

// A whole number from first to last, the whole text.
bool ReadNumber(const std::string& text, long first, long last, long& number) {
  char* end = nullptr;
  number = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end != text.c_str() && *end == '\0' && number >= first && number <= last;
}

// "WxH", each from 1 to 8192: a larger window is no display's, and its
// pictures alone would take gigabytes.
bool ReadSize(const std::string& text, std::int32_t& width, std::int32_t& height) {
  const std::size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !ReadNumber(text.substr(0, x), 1, clsReplay::kLargestScreen, w) ||
      !ReadNumber(text.substr(x + 1), 1, clsReplay::kLargestScreen, h)) {
    return false;
  }
  width = static_cast<std::int32_t>(w);
  height = static_cast<std::int32_t>(h);
  return true;
}

// The smallest game screen, which --window and --scale may not go below.
constexpr std::int32_t kSmallestWidth = platform::SdlPresenter::kSmallestGameWidth;
constexpr std::int32_t kSmallestHeight = platform::SdlPresenter::kSmallestGameHeight;
constexpr char kSmallestSize[] = "640x480";
static_assert(kSmallestWidth == 640 && kSmallestHeight == 480, "kSmallestSize says otherwise");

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
    } else if (argument == "--window") {
      line.desktop.presentation.windowed = true;
      auto& shown = line.desktop.presentation;
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        if (!ReadSize(argv[++i], shown.windowWidth, shown.windowHeight)) {
          error = "--window takes a size such as 1280x720, at most 8192x8192";
          return false;
        }
        if (shown.windowWidth < kSmallestWidth || shown.windowHeight < kSmallestHeight) {
          error = std::string("--window needs at least ") + kSmallestSize +
                  ", the smallest game screen";
          return false;
        }
      }
    } else if (argument == "--fullscreen") {
      line.desktop.presentation.windowed = false;
    } else if (argument == "--display" || argument == "--scale") {
      long number = 0;
      if (!value(text)) return false;
      const bool display = argument == "--display";
      if (!ReadNumber(text, display ? 0 : 1, display ? 63 : 8, number)) {
        error = display ? "--display needs a display number from 0" : "--scale needs 1 to 8";
        return false;
      }
      (display ? line.desktop.presentation.display : line.desktop.presentation.scale) =
          static_cast<std::int32_t>(number);
    } else if (argument == "--no-pause") {
      line.desktop.pauseWhenInactive = false;
    } else if (argument == "--mute") {
      line.mute = true;
    } else if (argument == "--verbose") {
      line.verbose = true;
      line.desktop.verbose = true;
    } else if (argument == "--help" || argument == "-h") {
      std::fputs(CommandLineHelp::Help().c_str(), stdout);
      std::exit(0);
    } else if (argument == "--version") {
      std::printf("%s\n", CommandLineHelp::Version().c_str());
      std::exit(0);
    } else {
      error = "unknown argument '" + argument + "'";
      return false;
    }
  }
  // The game screen is the window's size divided by the scale.
  const auto& shown = line.desktop.presentation;
  if (shown.windowed && shown.windowWidth > 0 && shown.scale > 1 &&
      (shown.windowWidth / shown.scale < kSmallestWidth ||
       shown.windowHeight / shown.scale < kSmallestHeight)) {
    error = "--scale " + std::to_string(shown.scale) + " makes the " +
            std::to_string(shown.windowWidth) + "x" + std::to_string(shown.windowHeight) +
            " window a game screen smaller than " + kSmallestSize;
    return false;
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

// The pictures of the roster as they are now, to know them again in a replay.
std::vector<clsReplay::Picture> RosterPictures() {
  std::vector<clsReplay::Picture> pictures;
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    pictures.push_back(clsReplay::ReadPicture(gRoster[i].FileName, RosterPicturePath(i)));
  }
  return pictures;
}

// A replay starts from the roster it was recorded with, whatever History.ini
// says today.
void RestoreRecordedRoster(const clsReplay& replay) {
  if (replay.mRoster.size() != gRoster.size()) {
    std::fprintf(stderr,
                 "morrowgate: the Monsters folder has changed since this replay was "
                 "recorded; it may not play back the same game\n");
  }
  // Replays recorded before pictures were recorded have none to compare.
  for (const std::string& name : replay.ChangedPictures(PicturePathAt)) {
    std::fprintf(stderr,
                 "morrowgate: the picture '%s' in the Monsters folder is not the one this replay "
                 "was recorded with; it may not play back the same game\n",
                 name.c_str());
  }
  RestoreRoster(replay.mRoster, replay.mReadmeShown);
}

// An error that ends the game: on the screen when there is one, and on
// stderr on every host (the SDL host's message box writes it there itself).
void ReportFatal(platform::Host* host, bool headless, const std::string& text) {
  if (host == nullptr || headless) {
    std::fprintf(stderr, "morrowgate: %s\n", text.c_str());
    std::fflush(stderr);
  }
  if (host != nullptr) host->MessageBox(text);
}

// For --verbose: every picture of the roster, where it was found.
void PrintRoster() {
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    std::fprintf(stderr, "monster %zu: %s (defeated %d times)\n", i + 1,
                 RosterPicturePath(i).c_str(), static_cast<int>(gRoster[i].Defeats));
  }
}

int Run(int argc, char** argv) {
  if (WantsCheckCommand(argc, argv)) {
    return RunCheckCommand(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  }
  CommandLine line;
  std::string error;
  if (!Parse(argc, argv, line, error)) {
    std::fprintf(stderr, "morrowgate: %s\n%s", error.c_str(), CommandLineHelp::Usage().c_str());
    return 2;
  }

  gVerbose = line.verbose;
  const std::string programFolder = platform::ExecutableFolder();
  const GameFolders folders = GameFolders::Find(
      GameFolders::FromEnvironment(programFolder, platform::FindDataFolder(programFolder)));
  GameFolders::Use(folders);
  // Told before play, not only when the run's defeats fail to save at the end.
  for (const std::string& problem : folders.problems) {
    std::fprintf(stderr, "morrowgate: %s\n", problem.c_str());
  }
  if (line.verbose) std::fprintf(stderr, "%s", folders.Describe().c_str());

  // Sound on or off (M) is remembered from one run to the next; a replay
  // neither reads nor changes the player's settings.
  const bool remembers = line.replayPath.empty() && !folders.configFolder.empty();
  Settings settings;
  if (remembers) {
    std::vector<std::string> messages;
    settings = Settings::Load(folders.configFolder + "/settings.ini", messages);
    for (const std::string& message : messages) {
      std::fprintf(stderr, "morrowgate: %s\n", message.c_str());
    }
  }
  gSoundMuted = line.mute || settings.Flag("mute", false);
  const bool mutedAtStart = gSoundMuted;

  clsReplay replay;
  if (!line.replayPath.empty()) {
    try {
      replay.Load(line.replayPath);
    } catch (const GameError& e) {
      std::fprintf(stderr, "morrowgate: %s\n", e.text.c_str());
      return 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "morrowgate: Error: the replay '%s' could not be read (%s)\n",
                   line.replayPath.c_str(), e.what());
      return 1;
    }
  }

  // A recording that could not be kept is told before the game is played,
  // not after.
  if (!line.recordPath.empty()) {
    try {
      clsReplay::CheckRecordingPath(line.recordPath);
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
    options.programFolder = folders.dataFolder;
    host = std::make_unique<platform::HeadlessHost>(options);
  } else {
    // A replay is played on the game screen it was recorded on, whatever the
    // size of this display: the picture is scaled to fit.
    if (!line.replayPath.empty()) {
      line.desktop.presentation.gameWidth = replay.mScreenWidth;
      line.desktop.presentation.gameHeight = replay.mScreenHeight;
    }
    line.desktop.settingsFolder = folders.configFolder;
    line.desktop.startPlaysAgain = PlayAgainOffered;
    host = platform::CreateSdlHost(line.desktop, &error);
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
    options.afterStartUp = [&replay, first = true]() mutable {
      if (!first) return;  // a later run is not recorded
      first = false;
      replay.mRoster = gRoster;
      replay.mPictures = RosterPictures();
      replay.mReadmeShown = gNotice != nullptr;
    };
  }
  // The recording is written however the game ends, an error included: a
  // replay of the game that went wrong is what a bug report needs.
  std::string saveError;
  if (recording) {
    options.atEnd = [&] {
      try {
        replay.Save(line.recordPath);
      } catch (const std::exception& e) {
        saveError = e.what();
      }
    };
  }
  // A replay holds one run, with its seed and its roster: the recording ends
  // where the player chooses to play again, and is written then, so that
  // nothing of the later run can cost it. Played back, it ends there too.
  if (recording) {
    options.beforeNewRun = [&] {
      EndOfRun();
      replayHost->EndRecording();
      return true;
    };
  }
  if (replaying) options.beforeNewRun = [] { return false; };
  if (replaying) {
    if (replay.mScreenWidth != host->ScreenWidth() ||
        replay.mScreenHeight != host->ScreenHeight()) {
      std::fprintf(stderr,
                   "morrowgate: this replay was recorded on a %dx%d screen; played on "
                   "another size it may not play back the same game\n",
                   replay.mScreenWidth, replay.mScreenHeight);
    }
    options.seed = replay.mSeed;
    options.afterStartUp = [&replay] { RestoreRecordedRoster(replay); };
  }
  if (line.verbose) {
    options.afterStartUp = [before = std::move(options.afterStartUp)] {
      if (before) before();
      PrintRoster();
    };
  }
  std::int64_t frame = 0;
  options.afterFrame = [&] {
    ++frame;
    if (replaying && replayHost->Exhausted()) gNextState = kStateQuitting;
    if (line.dumpEvery > 0 && frame % line.dumpEvery == 0) {
      std::printf("%s\n", StateDumpLine(frame).c_str());
    }
  };

  // The sound setting, kept as the player left it: after every end, the
  // orderly one and the one the window system cuts short.
  const auto keepSettings = [&] {
    if (!remembers || gSoundMuted == mutedAtStart) return;
    settings.SetFlag("mute", gSoundMuted);
    std::string problem;
    if (!settings.Save(&problem)) {
      std::fprintf(stderr, "morrowgate: cannot remember the sound setting in %s (%s)\n",
                   settings.Path().c_str(), problem.c_str());
    }
  };
  // A run that the window system ends where no orderly shut-down can follow
  // keeps what an orderly one would.
  platform::SetLastSave([&] {
    if (options.saveHistory) SaveHistory();
    EndOfRun();
    keepSettings();
  });

  int exitCode = 0;
  try {
    if (!Main(options)) exitCode = 1;
    if (line.dumpEvery > 0 && frame % line.dumpEvery != 0) {
      std::printf("%s\n", StateDumpLine(frame).c_str());
    }
  } catch (const GameError& e) {
    // No recorded defeat is lost to the error that ends the game.
    if (options.saveHistory) SaveHistory();
    ReportFatal(host.get(), line.headless, e.text);
    exitCode = 1;
  } catch (const std::exception& e) {
    if (options.saveHistory) SaveHistory();
    ReportFatal(host.get(), line.headless, std::string("Error: ") + e.what());
    exitCode = 1;
  }
  if (!saveError.empty()) {
    ReportFatal(host.get(), line.headless, saveError);
    exitCode = 1;
  }
  keepSettings();
  platform::SetLastSave(nullptr);
  std::fflush(stdout);
  platform::SetCurrentHost(nullptr);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever escapes still ends with a message and the usual exit code, not
  // an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morrowgate: Error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "morrowgate: Error: an unknown failure ended the game\n");
  }
  return 1;
}
