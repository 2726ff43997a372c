#include "game/modRoster.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/GameFolders.h"
#include "base/Numbers.h"
#include "base/clsFiles.h"
#include "game/modGlobals.h"
#include "platform/AtomicFile.h"
#include "platform/Host.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace fs = std::filesystem;

constexpr char kReadmeNotice[] = "/images/Text_Readme.gif";
constexpr char kSuccessNotice[] = "/images/Text_Success.gif";

constexpr double kSecondsPerDay = 86400.0;
constexpr double kNameShowSeconds = 5.0;

// No file name comes near this; a longer line is skipped like any other
// malformed one, so a broken file cannot make the reader hold gigabytes.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

// A history line whose name starts with this names one picture by where it
// lies in Monsters ("./sub/Ogre.gif"), compared exactly. The game writes such
// lines only for pictures that share their bare name with another; a bare
// file name never holds a slash, so no older line can be taken for one.
// Why: docs/BEHAVIOUR.md#history-same-name-pictures
constexpr std::string_view kPlacePrefix = "./";

// Whether the last LoadRoster found pictures and a readable (or absent)
// History.ini: only then may SaveHistory replace the stored file.
bool gRosterLoadedWhole = false;
// Why the last LoadRoster could not read History.ini; empty when it could.
std::string gHistoryProblem;
// Where each roster entry's picture lies: the roster keeps bare names, but a
// picture may sit in a sub-folder of Monsters.
std::vector<std::string> gRosterPaths;
// The name each roster entry is saved under: its bare file name, or its place
// in Monsters when another picture shares that name.
std::vector<std::string> gHistoryNames;

enum class HistoryState { kAbsent, kRead, kUnreadable };

std::string ProgramPath(const char* relative) {
  return platform::CurrentHost().ProgramFolder() + relative;
}

// Spaces only: a tab is part of the name.
std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// History.ini is bytes in whatever code page wrote them: only ASCII letters
// fold, every other byte compares as itself.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The form of a roster name that history lines and defeats are compared with.
std::string RosterKey(const std::string& fileName) {
  return LowerAscii(TrimSpaces(fileName));
}

struct HistoryLine {
  std::string_view name;
  std::int32_t count;
};

std::optional<HistoryLine> ParseHistoryLine(std::string_view line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos || line.find(',', comma + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view name = TrimSpaces(line.substr(0, comma));
  const std::string_view count = TrimSpaces(line.substr(comma + 1));
  if (name.empty() || count.empty()) return std::nullopt;
  return HistoryLine{name, RoundToEven(LeadingNumber(count))};
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Hands every line of the file to onLine, in file order. A CR, a CR LF or a
// lone LF ends a line (Why: docs/BEHAVIOUR.md#history-lone-lf). When the file
// is there but cannot be read, says why in *problem.
template <typename OnLine>
HistoryState ReadHistoryLines(const std::string& path, std::string* problem, OnLine onLine) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return HistoryState::kAbsent;
  // A folder or a pipe under that name is no history, and opening a pipe
  // would block the game.
  if (error) {
    *problem = error.message();
    return HistoryState::kUnreadable;
  }
  if (fs::is_directory(status) || !fs::is_regular_file(status)) {
    *problem = fs::is_directory(status) ? "it is a folder, not a file" : "it is not a plain file";
    return HistoryState::kUnreadable;
  }
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) {
    *problem = std::strerror(errno);
    return HistoryState::kUnreadable;
  }

  std::vector<char> chunk(kReadChunk);
  std::string line;
  bool overlong = false;
  bool afterCarriageReturn = false;
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), in.get());
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (afterCarriageReturn) {
        afterCarriageReturn = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        if (!overlong) onLine(std::string_view(line));
        line.clear();
        overlong = false;
        afterCarriageReturn = c == '\r';
      } else if (line.size() < kLongestLine) {
        line.push_back(c);
      } else {
        overlong = true;
      }
    }
  }
  if (std::ferror(in.get())) {
    *problem = std::strerror(errno);
    return HistoryState::kUnreadable;
  }
  if (!line.empty() && !overlong) onLine(std::string_view(line));
  return HistoryState::kRead;
}

// The notice shown centred over the view; it replaces the one before only
// once the new picture has loaded.
void ShowNotice(const char* relative) {
  auto notice = std::make_unique<zumSprite3>();
  notice->Initialize(true, -1, -1, -1, ProgramPath(relative), 0);  // a sprite, black transparent
  gNotice = std::move(notice);
}

// A name whose line could never be read back is left out of the file
// (Why: docs/BEHAVIOUR.md#history-unwritable-names). A place is compared
// exactly, so it must also survive the trimming of spaces.
bool NameFitsHistory(const std::string& name) {
  if (name.find_first_of(",\r\n") != std::string::npos || TrimSpaces(name).empty()) return false;
  return name.compare(0, kPlacePrefix.size(), kPlacePrefix) != 0 || TrimSpaces(name) == name;
}

// Where a listed picture lies in its monster folder, as a history line names it.
std::string PlaceInMonsters(const std::string& path) {
  for (const std::string& monsters : GameFolders::Current().monsterFolders) {
    const std::string folder = monsters + "/";
    if (path.compare(0, folder.size(), folder) == 0) {
      return std::string(kPlacePrefix) + path.substr(folder.size());
    }
  }
  return {};
}

// The roster entry that a reported name stands for: the picture that
// NextMonsterFile handed out under that name (the first never defeated of
// exactly that name), else the first never defeated whose name a history line
// of that name would match, else the first of either kind. gRoster.size()
// when none matches.
std::size_t FindEntry(const std::string& name) {
  const std::string wanted = LowerAscii(name);
  std::size_t best = gRoster.size();
  int bestRank = 4;
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    const RosterEntry& entry = gRoster[i];
    const bool exact = entry.FileName == name;
    if (!exact && RosterKey(entry.FileName) != wanted) continue;
    const int rank = (entry.Defeats == 0 ? 0 : 2) + (exact ? 0 : 1);
    if (rank < bestRank) {
      best = i;
      bestRank = rank;
      if (rank == 0) break;
    }
  }
  return best;
}

}  // namespace

void LoadRoster() {
  gRosterLoadedWhole = false;
  gHistoryProblem.clear();

  gRoster.clear();
  gRosterPaths.clear();
  // One roster of every monster folder, one folder after the other.
  for (const std::string& folder : GameFolders::Current().monsterFolders) {
    clsFiles files;
    files.Initialize(folder);
    for (std::int32_t i = 1; i <= files.Count(); ++i) {
      gRoster.push_back(RosterEntry{files.Filename(i), 0});
      gRosterPaths.push_back(files.FileNamePath(i));
    }
  }

  // Entries by their compared name; pictures of different sub-folders may
  // share one, and a line of that bare name sets them all. A line that names
  // a picture's place sets that picture alone.
  std::unordered_map<std::string, std::vector<std::size_t>> byName;
  std::unordered_map<std::string, std::size_t> byPlace;
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    byName[RosterKey(gRoster[i].FileName)].push_back(i);
    byPlace.emplace(PlaceInMonsters(gRosterPaths[i]), i);
  }
  gHistoryNames.assign(gRoster.size(), std::string());
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    const bool shared = byName[RosterKey(gRoster[i].FileName)].size() > 1;
    gHistoryNames[i] = shared ? PlaceInMonsters(gRosterPaths[i]) : gRoster[i].FileName;
  }

  // Each accepted line is applied as it is read, so a later line for the same
  // name wins and a line for a picture that is gone is dropped.
  const std::string historyPath = GameFolders::Current().historyToRead;
  const HistoryState history =
      ReadHistoryLines(historyPath, &gHistoryProblem, [&](std::string_view line) {
        const std::optional<HistoryLine> parsed = ParseHistoryLine(line);
        if (!parsed) return;
        if (parsed->name.starts_with(kPlacePrefix)) {
          const auto place = byPlace.find(std::string(parsed->name));
          if (place != byPlace.end()) gRoster[place->second].Defeats = parsed->count;
          return;
        }
        const auto found = byName.find(LowerAscii(parsed->name));
        if (found == byName.end()) return;
        for (const std::size_t i : found->second) gRoster[i].Defeats = parsed->count;
      });

  gMonstersLeft = 0;
  for (const RosterEntry& entry : gRoster) {
    if (entry.Defeats == 0) gMonstersLeft += 1;
  }
  gNameShowUntil = platform::CurrentHost().Now() - 1.0;
  gRosterLoadedWhole = !gRoster.empty() && history != HistoryState::kUnreadable;

  // The game goes on with a fresh history; the stored one stays as it is, for
  // the player to mend.
  if (history == HistoryState::kUnreadable) {
    platform::CurrentHost().MessageBox(
        "Error: modMain could not read the defeat history '" + historyPath + "' (" +
        gHistoryProblem +
        "). The game goes on, but the defeats of this run will not be saved, and the file is "
        "left as it is.");
  }
  if (gMonstersLeft == 0) ShowNotice(kReadmeNotice);
}

std::string NextMonsterFile() {
  gNameShowUntil = platform::CurrentHost().Now() + kNameShowSeconds / kSecondsPerDay;
  for (const RosterEntry& entry : gRoster) {
    if (entry.Defeats == 0) return entry.FileName;
  }
  return {};
}

void RecordDefeat(const std::string& pFileName) {
  const std::size_t found = FindEntry(pFileName);
  if (found == gRoster.size()) return;
  RosterEntry& entry = gRoster[found];
  const bool firstDefeat = entry.Defeats == 0;
  // A hand-edited count may already sit at the top of the range.
  if (entry.Defeats < std::numeric_limits<std::int32_t>::max()) entry.Defeats += 1;
  // Only a picture never defeated before was still left to fight.
  if (!firstDefeat || gMonstersLeft <= 0) return;
  gMonstersLeft -= 1;
  if (gMonstersLeft == 0) ShowNotice(kSuccessNotice);
}

bool SaveHistory() {
  if (!gRosterLoadedWhole) {
    if (gHistoryProblem.empty()) return false;  // no pictures: nothing of the run to keep
    try {
      platform::CurrentHost().MessageBox(
          "Error: modMain: the defeats of this run were not saved, because the defeat history '" +
          GameFolders::Current().historyToRead + "' could not be read at start-up (" +
          gHistoryProblem + "); the file is left as it is.");
    } catch (...) {
      // Nothing is left to tell it with.
    }
    return false;
  }
  std::string path;
  std::string problem;
  try {
    path = GameFolders::Current().historyToWrite;
    // The player's folder is made on the first save.
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::string text;
    for (std::size_t i = 0; i < gRoster.size(); ++i) {
      const std::string& name =
          gHistoryNames.size() == gRoster.size() ? gHistoryNames[i] : gRoster[i].FileName;
      if (!NameFitsHistory(name)) continue;
      text += name;
      text += ',';
      text += std::to_string(gRoster[i].Defeats);
      text += "\r\n";
    }
    if (platform::ReplaceFileAtomically(path, text, &problem)) return true;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  try {
    platform::CurrentHost().MessageBox("Error: modMain could not save the defeat history '" + path +
                                       "' (" + problem + ")");
  } catch (...) {
    // Nothing is left to tell it with; the old file is still whole.
  }
  return false;
}

std::string MonsterPicturePath(const std::string& pFileName) {
  const std::vector<std::string> folders = GameFolders::Current().monsterFolders;
  // A listing of one of the game's Monsters folders whose file is named
  // pFileName itself: "BigOgre.gif" ends in "Ogre.gif" but is another picture.
  const auto listedAs = [&](const std::string& path) {
    const std::size_t name = path.size() - std::min(path.size(), pFileName.size());
    if (name == 0 || path[name - 1] != '/' ||
        path.compare(name, pFileName.size(), pFileName) != 0) {
      return false;
    }
    for (const std::string& folder : folders) {
      if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
          path[folder.size()] == '/') {
        return true;
      }
    }
    return false;
  };
  const std::size_t found = FindEntry(pFileName);
  if (found < gRosterPaths.size() && gRosterPaths.size() == gRoster.size() &&
      listedAs(gRosterPaths[found])) {
    return gRosterPaths[found];
  }
  // A roster put back from a replay lists other pictures, or the same in
  // another order, than the folders' listing: the picture is found by name.
  for (const std::string& path : gRosterPaths) {
    if (listedAs(path)) return path;
  }
  return folders.front() + "/" + pFileName;
}
