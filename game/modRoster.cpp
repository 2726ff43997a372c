#include "game/modRoster.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/GameFolders.h"
#include "base/Numbers.h"
#include "base/clsFiles.h"
#include "game/modGlobals.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PlayerFolders.h"
#include "platform/files/RegularFile.h"
#include "platform/files/Utf8Path.h"
#include "platform/host/Host.h"
#include "platform/picture/PictureFile.h"
#include "platform/time/DayLength.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

namespace fs = std::filesystem;

constexpr char kReadmeNotice[] = "/images/Text_Readme.gif";
constexpr char kSuccessNotice[] = "/images/Text_Success.gif";

constexpr double kNameShowSeconds = 5.0;
// Long enough to read a few file names past the title cards.
constexpr double kStrayNoticeSeconds = 12.0;
// Enough for the header of every picture but a JPEG with large extra
// segments before its frame header; such a file is taken for a picture.
constexpr std::size_t kHeaderBytes = std::size_t{64} << 10;

// No file name comes near this; a longer line is skipped like any other
// malformed one, so a broken file cannot make the reader hold gigabytes.
// Why: docs/BEHAVIOUR.md#history-long-lines
constexpr std::size_t kLongestLine = std::size_t{1} << 20;
constexpr std::size_t kReadChunk = std::size_t{1} << 16;
// Tens of thousands of pictures with long names fit many times over; a larger
// History.ini is no history the game wrote, and is left alone like any other
// file it cannot read.
constexpr std::int64_t kLargestHistory = std::int64_t{16} << 20;

// A history line whose name starts with this names one picture by where it
// lies in Monsters ("./sub/Ogre.gif"), compared exactly. The game writes such
// lines only for pictures that share their bare name with another; a bare
// file name never holds a slash, so no older line can be taken for one.
// Why: docs/BEHAVIOUR.md#history-same-name-pictures
constexpr std::string_view kPlacePrefix = "./";
// The same for a picture in the player's own Monsters folder
// ("own/sub/Ogre.gif"), which may hold a picture at the very place of a
// default one. Older copies of the game wrote no such line and skipped it.
// Why: docs/BEHAVIOUR.md#history-own-and-default-pictures
constexpr std::string_view kOwnPlacePrefix = "own/";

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

// Files left out of the roster, and every path named so far: each is named
// once a run of the program, however often the roster is read again.
std::vector<StrayFile> gNewStrayFiles;
std::unordered_set<std::string> gNamedStrayPaths;
double gStrayNoticeUntil = 0;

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

// "name,count": exactly one comma, neither field empty once spaces are trimmed.
// Why: docs/BEHAVIOUR.md#history-line-rules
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

// Hands every line of the file to onLine, in file order. A CR, a CR LF or a
// lone LF ends a line (Why: docs/BEHAVIOUR.md#history-lone-lf). When the file
// is there but cannot be read, says why in *problem.
template <typename OnLine>
HistoryState ReadHistoryLines(const std::string& path, std::string* problem, OnLine onLine) {
  // A folder, a pipe or a device under that name is no history, and is left
  // alone as it is.
  platform::RegularFile in = platform::RegularFile::Open(path, kLargestHistory);
  if (!in.IsOpen()) {
    if (in.GetFailure() == platform::RegularFile::Failure::kMissing) return HistoryState::kAbsent;
    *problem = in.Problem();
    return HistoryState::kUnreadable;
  }

  std::vector<char> chunk(kReadChunk);
  std::string line;
  bool overlong = false;
  bool afterCarriageReturn = false;
  for (;;) {
    const std::int64_t read = in.Read(chunk.data(), chunk.size());
    if (read < 0) {
      *problem = in.Problem();
      return HistoryState::kUnreadable;
    }
    if (read == 0) break;
    const std::size_t got = static_cast<std::size_t>(read);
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

// The pictures of gRoster never defeated: a negative count, which only a
// hand-edited History.ini holds, counts as defeated.
std::int32_t CountMonstersLeft() {
  std::int32_t left = 0;
  for (const RosterEntry& entry : gRoster) {
    if (entry.Defeats == 0) left += 1;
  }
  return left;
}

// A name whose line could never be read back is left out of the file
// (Why: docs/BEHAVIOUR.md#history-unwritable-names). A place is compared
// exactly, so it must also survive the trimming of spaces.
bool NameFitsHistory(const std::string& name) {
  if (name.find_first_of(",\r\n") != std::string::npos || TrimSpaces(name).empty()) return false;
  const bool place = name.starts_with(kPlacePrefix) || name.starts_with(kOwnPlacePrefix);
  return !place || TrimSpaces(name) == name;
}

// Where a listed picture lies: which monster folder (0 the default one), and
// the path below it. Folder -1 for a path in none of them.
struct Place {
  int folder = -1;
  std::string below;
};

Place PlaceInMonsters(const std::string& path) {
  const std::vector<std::string> folders = GameFolders::Current().monsterFolders;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const std::string folder = folders[i] + "/";
    if (path.compare(0, folder.size(), folder) == 0) {
      return Place{static_cast<int>(i), path.substr(folder.size())};
    }
  }
  return {};
}

// The name a picture's line carries when it shares its bare name: its place,
// in the default folder or the player's own.
std::string PlaceName(const Place& place) {
  if (place.folder < 0) return {};
  return std::string(place.folder == 0 ? kPlacePrefix : kOwnPlacePrefix) + place.below;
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
  gNewStrayFiles.clear();
  // One roster of every monster folder, one folder after the other.
  for (const std::string& folder : GameFolders::Current().monsterFolders) {
    clsFiles files;
    files.Initialize(folder);
    for (std::int32_t i = 1; i <= files.Count(); ++i) {
      const std::string path = files.FileNamePath(i);
      // Why: docs/BEHAVIOUR.md#roster-no-picture-left-out
      std::string why = WhyNotAPicture(path);
      if (!why.empty()) {
        if (gNamedStrayPaths.insert(path).second) {
          gNewStrayFiles.push_back(StrayFile{path, std::move(why)});
        }
        continue;
      }
      gRoster.push_back(RosterEntry{files.Filename(i), 0});
      gRosterPaths.push_back(path);
    }
  }
  gStrayNoticeUntil =
      platform::CurrentHost().Now() +
      (gNewStrayFiles.empty() ? -1.0 : kStrayNoticeSeconds / platform::kSecondsPerDay);
  // Named on the terminal too, with the reason, whether or not --verbose is
  // on: a player who started the game there is told which file to move.
  for (const StrayFile& stray : gNewStrayFiles) {
    std::fprintf(stderr, "morrowgate: not a monster, left out: '%s' (%s)\n", stray.path.c_str(),
                 stray.why.c_str());
  }

  // Entries by their compared name; pictures of different sub-folders may
  // share one, and a line of that bare name sets them all. A line that names
  // a picture's place sets that picture alone. A "./" place is looked up in
  // every folder, the default one first, as the lines written before the
  // player's own pictures had their "own/" lines meant it.
  std::unordered_map<std::string, std::vector<std::size_t>> byName;
  std::unordered_map<std::string, std::size_t> byPlace;
  std::vector<Place> places(gRoster.size());
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    places[i] = PlaceInMonsters(gRosterPaths[i]);
    byName[RosterKey(gRoster[i].FileName)].push_back(i);
    if (places[i].folder < 0) continue;
    byPlace.emplace(std::string(kPlacePrefix) + places[i].below, i);
    if (places[i].folder > 0) byPlace.emplace(PlaceName(places[i]), i);
  }
  gHistoryNames.assign(gRoster.size(), std::string());
  for (std::size_t i = 0; i < gRoster.size(); ++i) {
    const bool shared = byName[RosterKey(gRoster[i].FileName)].size() > 1;
    gHistoryNames[i] = shared ? PlaceName(places[i]) : gRoster[i].FileName;
  }

  // Each accepted line is applied as it is read, so a later line for the same
  // name wins and a line for a picture that is gone is dropped.
  // Why: docs/BEHAVIOUR.md#history-line-rules
  const std::string historyPath = GameFolders::Current().historyToRead;
  const HistoryState history =
      ReadHistoryLines(historyPath, &gHistoryProblem, [&](std::string_view line) {
        const std::optional<HistoryLine> parsed = ParseHistoryLine(line);
        if (!parsed) return;
        if (parsed->name.starts_with(kPlacePrefix) || parsed->name.starts_with(kOwnPlacePrefix)) {
          const auto place = byPlace.find(std::string(parsed->name));
          if (place != byPlace.end()) gRoster[place->second].Defeats = parsed->count;
          return;
        }
        const auto found = byName.find(LowerAscii(parsed->name));
        if (found == byName.end()) return;
        for (const std::size_t i : found->second) gRoster[i].Defeats = parsed->count;
      });

  gMonstersLeft = CountMonstersLeft();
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

// A replay's own roster, whatever History.ini says today.
// Why: docs/BEHAVIOUR.md#replay-leaves-player-files
void RestoreRoster(const std::vector<RosterEntry>& pRoster, bool pReadmeShown) {
  gRoster = pRoster;
  gMonstersLeft = CountMonstersLeft();
  gNotice.reset();
  if (pReadmeShown) ShowNotice(kReadmeNotice);
}

std::string NextMonsterFile() {
  gNameShowUntil = platform::CurrentHost().Now() + kNameShowSeconds / platform::kSecondsPerDay;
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
    if (path.empty()) {
      platform::CurrentHost().MessageBox(
          "Error: modMain: the defeats of this run were not saved: there is no " +
          platform::PlayerFoldersBase() + " to keep History.ini in.");
      return false;
    }
    // The player's folder is made on the first save.
    std::error_code error;
    fs::create_directories(platform::PathFromUtf8(path).parent_path(), error);
    if (error) throw std::runtime_error("cannot make its folder: " + error.message());
    // One line per picture of the roster and nothing else: gone pictures drop out.
    // Why: docs/BEHAVIOUR.md#history-gone-pictures-dropped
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
    // In a folder the player may not write, a History.ini they may write is
    // written over, as the game always saved it.
    // Why: docs/BEHAVIOUR.md#history-closed-folder-in-place
    if (platform::ReplaceFileAtomically(path, text, &problem,
                                        platform::WhenNoNewFile::kRewriteInPlace)) {
      return true;
    }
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

std::string RosterPicturePath(std::size_t pIndex) {
  return PicturePathAt(pIndex, gRoster.at(pIndex).FileName);
}

std::string PicturePathAt(std::size_t pIndex, const std::string& name) {
  // The listing stands beside the roster it was read into, entry by entry.
  if (pIndex < gRosterPaths.size() && gRosterPaths.size() == gRoster.size()) {
    const std::string& path = gRosterPaths[pIndex];
    if (path.size() > name.size() && path[path.size() - name.size() - 1] == '/' &&
        path.compare(path.size() - name.size(), name.size(), name) == 0) {
      return path;
    }
  }
  return MonsterPicturePath(name);
}

std::string WhyNotAPicture(const std::string& pPath) {
  // Any size: the signature and header are all that is read here.
  platform::RegularFile in =
      platform::RegularFile::Open(pPath, std::numeric_limits<std::int64_t>::max());
  if (!in.IsOpen()) return in.Problem();
  std::string bytes(kHeaderBytes, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::int64_t read =
        in.ReadAt(bytes.data() + got, bytes.size() - got, static_cast<std::int64_t>(got));
    if (read < 0) return in.Problem();
    if (read == 0) break;
    got += static_cast<std::size_t>(read);
  }
  if (got == 0) return "the file is empty";
  const platform::PictureHeader header =
      platform::ReadPictureHeader(reinterpret_cast<const unsigned char*>(bytes.data()), got);
  if (header.format == platform::PictureHeader::Format::kUnknown) {
    return "it is not a picture (not a GIF, PNG, BMP, JPEG or WebP file)";
  }
  // A header that may go on past what was read is given the benefit of the
  // doubt: the loader reads it whole.
  const bool readWhole = got < bytes.size() || in.Size() == static_cast<std::int64_t>(got);
  if (header.width > 0 || !readWhole) return "";
  return header.cutShort ? "the file is cut short" : "it is broken (its header gives no size)";
}

const std::vector<StrayFile>& NewStrayFiles() {
  return gNewStrayFiles;
}

double StrayNoticeUntil() {
  return gStrayNoticeUntil;
}
