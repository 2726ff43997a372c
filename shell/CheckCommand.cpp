#include "shell/CheckCommand.h"

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "base/GameFolders.h"
#include "base/clsFiles.h"
#include "game/MonsterCheck.h"
#include "game/MonsterPreview.h"
#include "game/modRoster.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Utf8Path.h"
#include "shell/modMain.h"

namespace {

constexpr const char* kCheckUsage =
    "usage: morrowgate --check [--quiet] [--preview OUT.png] PICTURE...\n"
    "  PICTURE is a monster picture or a folder of them.\n";

// Files as given; a folder's files in the order the game meets them. Those
// the game leaves out of its roster as no pictures are listed too, with the
// reason in strays.
std::vector<std::string> Files(const std::vector<std::string>& named,
                               std::map<std::string, std::string>& strays) {
  std::vector<std::string> files;
  for (const std::string& name : named) {
    std::error_code error;
    if (std::filesystem::is_directory(platform::PathFromUtf8(name), error)) {
      clsFiles listing;
      listing.Initialize(name);
      for (std::int32_t i = 1; i <= listing.Count(); ++i) {
        const std::string path = listing.FileNamePath(i);
        std::string why = WhyNotAPicture(path);
        if (!why.empty()) strays[path] = std::move(why);
        files.push_back(path);
      }
    } else {
      files.push_back(name);
    }
  }
  return files;
}

constexpr const char* kLeftOut = "left out of the monsters: not a picture the game reads";

std::string PreviewPath(const std::string& preview, bool intoFolder, const std::string& picture) {
  if (!intoFolder) return preview;
  return platform::Utf8FromPath(platform::PathFromUtf8(preview) /
                                platform::PathFromUtf8(picture).stem()) +
         ".png";
}

// The path as the file system finds it, links and ".." resolved, so that two
// spellings of one place compare equal.
std::filesystem::path RealPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path real =
      std::filesystem::weakly_canonical(platform::PathFromUtf8(path), error);
  if (error) real = std::filesystem::absolute(platform::PathFromUtf8(path), error);
  real = real.lexically_normal();
  return real.has_filename() ? real : real.parent_path();  // "folder/" is the folder
}

bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::filesystem::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

// Why a preview may not be written at path: it would replace a picture being
// checked, or land among them or among the game's monsters, where it would
// become a monster itself. "" when it may.
std::string ForbiddenPreview(const std::string& path, const std::vector<std::string>& named,
                             const std::vector<std::string>& pictures,
                             const std::vector<std::string>& monsterFolders) {
  const std::filesystem::path real = RealPath(path);
  for (const std::string& picture : pictures) {
    // The same file under another name (a hard link) counts too.
    std::error_code error;
    if (real == RealPath(picture) ||
        std::filesystem::equivalent(platform::PathFromUtf8(path), platform::PathFromUtf8(picture),
                                    error)) {
      return "it is a picture being checked";
    }
  }
  for (const std::string& name : named) {
    std::error_code error;
    if (std::filesystem::is_directory(platform::PathFromUtf8(name), error) &&
        Inside(real, RealPath(name))) {
      return "it is in the folder being checked, '" + name + "'";
    }
  }
  for (const std::string& folder : monsterFolders) {
    if (Inside(real, RealPath(folder)))
      return "it is in the game's Monsters folder '" + folder + "'";
  }
  return "";
}

}  // namespace

bool WantsCheckCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--check") return true;
  }
  return false;
}

int RunCheckCommand(const std::vector<std::string>& pArguments, std::FILE* pOut, std::FILE* pErr) {
  bool quiet = false;
  std::string preview;
  std::vector<std::string> named;
  for (std::size_t i = 0; i < pArguments.size(); ++i) {
    const std::string& argument = pArguments[i];
    if (argument == "--check") continue;
    if (argument == "--quiet") {
      quiet = true;
    } else if (argument == "--preview") {
      if (i + 1 >= pArguments.size()) {
        std::fprintf(pErr, "morrowgate: --preview needs a file name\n%s", kCheckUsage);
        return 2;
      }
      preview = pArguments[++i];
    } else if (argument.size() > 1 && argument[0] == '-' && argument != "--") {
      std::fprintf(pErr, "morrowgate: unknown argument '%s' for --check\n%s", argument.c_str(),
                   kCheckUsage);
      return 2;
    } else if (argument != "--") {
      named.push_back(argument);
    }
  }
  if (named.empty()) {
    std::fprintf(pErr, "morrowgate: --check needs a picture or a folder\n%s", kCheckUsage);
    return 2;
  }
  std::map<std::string, std::string> strays;
  const std::vector<std::string> files = Files(named, strays);
  std::vector<std::string> pictures;
  for (const std::string& file : files) {
    if (!strays.count(file)) pictures.push_back(file);
  }
  std::error_code error;
  const bool intoFolder =
      !preview.empty() && std::filesystem::is_directory(platform::PathFromUtf8(preview), error);
  if (!preview.empty() && !intoFolder && pictures.size() != 1) {
    std::fprintf(pErr,
                 "morrowgate: --preview writes one picture; for %zu pictures give it a "
                 "folder\n",
                 pictures.size());
    return 2;
  }
  // A file the game leaves out stops no game: told, but no failure.
  bool first = true;
  const auto tellStray = [&](const std::string& path) {
    const char* why = strays[path].c_str();
    if (quiet) {
      std::fprintf(pOut, "%s: %s\n", path.c_str(), kLeftOut);
    } else {
      std::fprintf(pOut, "%s%s\n  file: %s\n  verdict: %s\n", first ? "" : "\n", path.c_str(), why,
                   kLeftOut);
    }
    first = false;
  };
  if (pictures.empty()) {
    for (const std::string& file : files) tellStray(file);
    std::fflush(pOut);
    std::fprintf(pErr, "morrowgate: no pictures to check\n");
    return 1;
  }

  // A preview never replaces a picture, nor joins the monsters: checked
  // before anything is written.
  if (!preview.empty()) {
    const std::string programFolder = platform::ExecutableFolder();
    const std::vector<std::string> monsterFolders =
        GameFolders::Find(
            GameFolders::FromEnvironment(programFolder, platform::FindDataFolder(programFolder)))
            .monsterFolders;
    for (const std::string& picture : pictures) {
      const std::string path = PreviewPath(preview, intoFolder, picture);
      const std::string why = ForbiddenPreview(path, named, pictures, monsterFolders);
      if (!why.empty()) {
        std::fprintf(pErr, "morrowgate: --preview would write '%s': %s; give another place\n",
                     path.c_str(), why.c_str());
        return 2;
      }
    }
  }

  // The classes and block sizes are the game's shared settings; the screen
  // size does not matter to the check.
  SetSharedSettings(1920, 1080);
  int exitCode = 0;
  for (const std::string& picture : files) {
    if (strays.count(picture)) {
      tellStray(picture);
      continue;
    }
    const auto check = std::make_unique<MonsterCheck>(picture);
    if (quiet) {
      std::fprintf(pOut, "%s: %s\n", picture.c_str(), check->VerdictText().c_str());
    } else {
      std::fprintf(pOut, "%s%s", first ? "" : "\n", check->Report().c_str());
    }
    first = false;
    // 0 when every picture is playable, 1 when one is not.
    // Why: docs/BEHAVIOUR.md#cli-check-playable
    if (!check->Playable()) exitCode = 1;
    if (!preview.empty()) {
      const std::string path = PreviewPath(preview, intoFolder, picture);
      std::string message;
      if (MonsterPreview::Write(*check, path, message)) {
        if (!quiet) std::fprintf(pOut, "  preview: %s\n", path.c_str());
      } else {
        std::fprintf(pErr, "morrowgate: %s\n", message.c_str());
        exitCode = 1;
      }
    }
  }
  std::fflush(pOut);
  return exitCode;
}
