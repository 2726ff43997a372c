#include "shell/modRoster.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/AtomicFile.h"
#include "shell/GameFolders.h"
#include "shell/Numbers.h"
#include "shell/clsFiles.h"
#include "shell/modMain.h"
#include "toolkit/graphics/zumSprite3.h"

std::unique_ptr<zumSprite3> gNotice;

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

// Whether the last LoadRoster found pictures and a readable (or absent)
// History.ini: only then may SaveHistory replace the stored file.
bool gRosterLoadedWhole = false;
// Where each roster entry's picture lies: the roster keeps bare names, but a
// picture may sit in a sub-folder of Monsters.
std::vector<std::string> gRosterPaths;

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

// Hands every line of the file to onLine, in file order. A CR or a CR LF ends
// a line; a lone LF is part of it.
template <typename OnLine>
HistoryState ReadHistoryLines(const std::string& path, OnLine onLine) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return HistoryState::kAbsent;
  // A folder or a pipe under that name is no history, and opening a pipe
  // would block the game.
  if (error || !fs::is_regular_file(status)) return HistoryState::kUnreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return HistoryState::kUnreadable;

  std::vector<char> chunk(kReadChunk);
  std::string line;
  bool overlong = false;
  bool afterCarriageReturn = false;
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    for (std::size_t i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (afterCarriageReturn) {
        afterCarriageReturn = false;
        if (c == '\n') continue;
      }
      if (c == '\r') {
        if (!overlong) onLine(std::string_view(line));
        line.clear();
        overlong = false;
        afterCarriageReturn = true;
      } else if (line.size() < kLongestLine) {
        line.push_back(c);
      } else {
        overlong = true;
      }
    }
  }
  if (in.bad()) return HistoryState::kUnreadable;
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

// A name whose line could never be read back is left out of the file: a comma
// makes its line unreadable, and a CR would end the line early so that its
// tail could pass for another picture's line.
bool NameFitsHistory(const std::string& fileName) {
  return fileName.find_first_of(",\r") == std::string::npos && !TrimSpaces(fileName).empty();
}

}  // namespace

void LoadRoster() {
  gRosterLoadedWhole = false;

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
  // share one, and a history line sets them all.
  std::unordered_map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < gRoster.size(); ++i)
    byName[RosterKey(gRoster[i].FileName)].push_back(i);

  // Each accepted line is applied as it is read, so a later line for the same
  // name wins and a line for a picture that is gone is dropped.
  const HistoryState history =
      ReadHistoryLines(GameFolders::Current().historyToRead, [&](std::string_view line) {
        const std::optional<HistoryLine> parsed = ParseHistoryLine(line);
        if (!parsed) return;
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

  if (gMonstersLeft == 0 || !gRosterLoadedWhole) ShowNotice(kReadmeNotice);
}

std::string NextMonsterFile() {
  gNameShowUntil = platform::CurrentHost().Now() + kNameShowSeconds / kSecondsPerDay;
  for (const RosterEntry& entry : gRoster) {
    if (entry.Defeats == 0) return entry.FileName;
  }
  return {};
}

void RecordDefeat(const std::string& pFileName) {
  const std::string wanted = LowerAscii(pFileName);
  for (RosterEntry& entry : gRoster) {
    if (RosterKey(entry.FileName) != wanted) continue;
    // A hand-edited count may already sit at the top of the range.
    if (entry.Defeats < std::numeric_limits<std::int32_t>::max()) entry.Defeats += 1;
    gMonstersLeft -= 1;
    if (gMonstersLeft == 0) ShowNotice(kSuccessNotice);
    return;
  }
}

bool SaveHistory() {
  if (!gRosterLoadedWhole) return false;
  std::string path;
  std::string problem;
  try {
    path = GameFolders::Current().historyToWrite;
    // The player's folder is made on the first save.
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::string text;
    for (const RosterEntry& entry : gRoster) {
      if (!NameFitsHistory(entry.FileName)) continue;
      text += entry.FileName;
      text += ',';
      text += std::to_string(entry.Defeats);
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
  // The first undefeated entry of that name is the one NextMonsterFile chose;
  // otherwise the first of that name.
  std::size_t found = gRoster.size();
  for (std::size_t i = 0; i < gRoster.size() && i < gRosterPaths.size(); ++i) {
    if (gRoster[i].FileName != pFileName) continue;
    if (found == gRoster.size()) found = i;
    if (gRoster[i].Defeats == 0) {
      found = i;
      break;
    }
  }
  const std::vector<std::string> folders = GameFolders::Current().monsterFolders;
  if (found < gRosterPaths.size() && gRosterPaths.size() == gRoster.size()) {
    const std::string& path = gRosterPaths[found];
    // Only a listing of one of the game's Monsters folders that ends in this name.
    for (const std::string& folder : folders) {
      if (path.compare(0, folder.size(), folder) == 0 && path.size() > pFileName.size() &&
          path.compare(path.size() - pFileName.size(), pFileName.size(), pFileName) == 0) {
        return path;
      }
    }
  }
  return folders.front() + "/" + pFileName;
}
