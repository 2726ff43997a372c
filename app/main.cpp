// Morrowgate: reads the command line, hands over to Main, and turns an error
// that nothing caught into a message and a non-zero exit code.
//
// Every option, control and file is listed once, in CommandLineHelp.cpp:
// --help, the usage line and the manual page are made from there.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLineHelp.h"
#include "base/GameError.h"
#include "base/GameFolders.h"
#include "game/modRoster.h"
#include "game/modStateDump.h"
#include "platform/files/DataFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/host/Host.h"
#include "platform/host/LastSave.h"
#include "platform/host/ProgramArguments.h"
#include "platform/host/ProgramMessages.h"
#include "platform/sdl/SdlHost.h"
#include "shell/CheckCommand.h"
#include "shell/ReplaySession.h"
#include "shell/Settings.h"
#include "shell/clsReplay.h"
#include "shell/modMain.h"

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

// An error that ends the game: on the screen, and on stderr on every host
// (the SDL host's message box writes it there itself).
void ReportFatal(platform::Host& host, bool headless, const std::string& text) {
  if (headless) {
    std::fprintf(stderr, "morrowgate: %s\n", text.c_str());
    std::fflush(stderr);
  }
  host.MessageBox(text);
}

// For --verbose: every picture of the roster, where it was found.
void PrintRoster() {
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    std::fprintf(stderr, "monster %zu: %s (defeated %d times)\n", i + 1,
                 RosterPicturePath(i).c_str(), static_cast<int>(gRoster[i].Defeats));
  }
}

// Runs next after whatever step already sits in slot.
void Chain(std::function<void()>& slot, std::function<void()> next) {
  slot = [before = std::move(slot), next = std::move(next)] {
    if (before) before();
    next();
  };
}

// Where the game keeps its files, for the rest of the run. Problems with
// them are told before play, not only when the run's defeats fail to save at
// the end.
GameFolders UseGameFolders(bool verbose) {
  const std::string programFolder = platform::ExecutableFolder();
  const GameFolders folders = GameFolders::Find(
      GameFolders::FromEnvironment(programFolder, platform::FindDataFolder(programFolder)));
  GameFolders::Use(folders);
  for (const std::string& problem : folders.problems) {
    std::fprintf(stderr, "morrowgate: %s\n", problem.c_str());
  }
  if (verbose) std::fprintf(stderr, "%s", folders.Describe().c_str());
  return folders;
}

// Sound on or off (M) is remembered from one run to the next; a replay
// neither reads nor changes the player's settings.
struct RememberedSettings {
  bool remembers = false;
  Settings settings;
  bool mutedAtStart = false;
};

// Reads the settings and sets the sound as they and --mute say.
RememberedSettings LoadSettings(const CommandLine& line, const GameFolders& folders) {
  RememberedSettings remembered;
  // A replay neither reads nor writes settings.ini.
  // Why: docs/BEHAVIOUR.md#replay-leaves-player-files
  remembered.remembers = line.replayPath.empty() && !folders.configFolder.empty();
  if (remembered.remembers) {
    std::vector<std::string> messages;
    remembered.settings = Settings::Load(folders.configFolder + "/settings.ini", messages);
    for (const std::string& message : messages) {
      std::fprintf(stderr, "morrowgate: %s\n", message.c_str());
    }
  }
  // Why: docs/BEHAVIOUR.md#sound-mute-remembered
  gSoundMuted = line.mute || remembered.settings.Flag("mute", false);
  remembered.mutedAtStart = gSoundMuted;
  return remembered;
}

// The sound setting, kept as the player left it.
void KeepSettings(RememberedSettings& remembered) {
  if (!remembered.remembers || gSoundMuted == remembered.mutedAtStart) return;
  remembered.settings.SetFlag("mute", gSoundMuted);
  std::string problem;
  if (!remembered.settings.Save(&problem)) {
    std::fprintf(stderr, "morrowgate: cannot remember the sound setting in %s (%s)\n",
                 remembered.settings.Path().c_str(), problem.c_str());
  }
}

// The headless host for --headless, else a window or the whole screen; null
// with the reason in error when the display cannot be had.
std::unique_ptr<platform::Host> ChooseHost(const CommandLine& line, const GameFolders& folders,
                                           const ReplaySession& session, std::string& error) {
  if (line.headless) {
    platform::HeadlessHost::Options options;
    options.screenWidth = session.ScreenWidth();
    options.screenHeight = session.ScreenHeight();
    options.programFolder = folders.dataFolder;
    return std::make_unique<platform::HeadlessHost>(options);
  }
  platform::SdlHost::Options desktop = line.desktop;
  // A replay is played on the game screen it was recorded on, whatever the
  // size of this display: the picture is scaled to fit.
  // Why: docs/BEHAVIOUR.md#replay-recorded-screen
  if (session.Replaying()) {
    desktop.presentation.gameWidth = session.ScreenWidth();
    desktop.presentation.gameHeight = session.ScreenHeight();
  }
  desktop.settingsFolder = folders.configFolder;
  desktop.startPlaysAgain = PlayAgainOffered;
  return platform::CreateSdlHost(desktop, &error);
}

// Main, with --dump's state line every dumpEvery frames and after the last
// when the run ended between two. False as Main.
bool MainWithDumps(MainOptions& options, long dumpEvery) {
  std::int64_t frame = 0;
  Chain(options.afterFrame, [&frame, dumpEvery] {
    ++frame;
    if (dumpEvery > 0 && frame % dumpEvery == 0) {
      std::printf("%s\n", StateDumpLine(frame).c_str());
    }
  });
  const bool kept = Main(options);
  if (dumpEvery > 0 && frame % dumpEvery != 0) {
    std::printf("%s\n", StateDumpLine(frame).c_str());
  }
  return kept;
}

// The game to its end; an error that ends it is told on host. The exit code.
int PlayToTheEnd(MainOptions& options, const CommandLine& line, platform::Host& host) {
  try {
    return MainWithDumps(options, line.dumpEvery) ? 0 : 1;
  } catch (const GameError& e) {
    // No recorded defeat is lost to the error that ends the game.
    if (options.saveHistory) SaveHistory();
    ReportFatal(host, line.headless, e.text);
  } catch (const std::exception& e) {
    if (options.saveHistory) SaveHistory();
    ReportFatal(host, line.headless, std::string("Error: ") + e.what());
  }
  return 1;
}

// Hands the game over to Main on host, and keeps what the run leaves to keep
// however it ends. The exit code.
int Play(const CommandLine& line, ReplaySession& session, platform::Host& host,
         RememberedSettings& remembered) {
  MainOptions options;
  platform::SetCurrentHost(&session.Attach(host, options));
  if (line.verbose) Chain(options.afterStartUp, PrintRoster);
  // A run that the window system ends where no orderly shut-down can follow
  // keeps what an orderly one would.
  platform::SetLastSave([&] {
    if (options.saveHistory) SaveHistory();
    EndOfRun();
    KeepSettings(remembered);
  });

  int exitCode = PlayToTheEnd(options, line, host);
  if (!session.SaveError().empty()) {
    ReportFatal(host, line.headless, session.SaveError());
    exitCode = 1;
  }
  KeepSettings(remembered);
  platform::SetLastSave(nullptr);
  std::fflush(stdout);
  platform::SetCurrentHost(nullptr);
  return exitCode;
}

// 0 for a run that ended in order with its defeats kept, 1 after an error or
// a lost save, 2 for a command line it cannot follow. Scripts rely on them.
// Why: docs/BEHAVIOUR.md#cli-exit-codes
int Run(int argc, char** argv) {
  if (WantsCheckCommand(argc, argv)) {
    return RunCheckCommand(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  }
  CommandLine line;
  std::string error;
  if (!Parse(argc, argv, line, error)) {
    std::fprintf(stderr, "morrowgate: %s\n%s", error.c_str(), CommandLineHelp::Usage().c_str());
    platform::ShowEndingError(error);
    return 2;
  }
  gVerbose = line.verbose;
  const GameFolders folders = UseGameFolders(line.verbose);
  RememberedSettings remembered = LoadSettings(line, folders);
  ReplaySession session(line.recordPath, line.replayPath, stderr);
  std::unique_ptr<platform::Host> host;
  if (session.Open(&error)) host = ChooseHost(line, folders, session, error);
  if (!host) {
    std::fprintf(stderr, "morrowgate: %s\n", error.c_str());
    platform::ShowEndingError(error);
    return 1;
  }
  return Play(line, session, *host, remembered);
}

}  // namespace

int main(int argc, char** argv) {
  platform::ConnectProgramMessages();
  // Whatever escapes still ends with a message and the usual exit code, not
  // an abort.
  std::string failure;
  try {
    platform::ProgramArguments arguments(argc, argv);
    return Run(arguments.Count(), arguments.Values());
  } catch (const std::exception& e) {
    failure = std::string("Error: ") + e.what();
  } catch (...) {
    failure = "Error: an unknown failure ended the game";
  }
  std::fprintf(stderr, "morrowgate: %s\n", failure.c_str());
  platform::ShowEndingError(failure);
  return 1;
}
