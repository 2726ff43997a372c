#include "shell/clsReplay.h"

#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <istream>
#include <streambuf>

#include "base/GameError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/Utf8Path.h"

namespace {

using platform::RegularFile;

constexpr const char* kMagic = "morrowgate-replay";
constexpr std::int32_t kReplayError = kObjectErrorBase + 0x20;
// A replay of a whole evening is a few hundred thousand frames; anything far
// beyond is a broken file, not a game.
constexpr std::size_t kMostFrames = 50'000'000;
constexpr std::size_t kMostRosterEntries = 1'000'000;
// No line the game writes comes near this: a frame changes at most 256 keys
// ("ff=ff "), and a picture's name is a file name.
constexpr std::size_t kLongestLine = 64 * 1024;
// Words of the header ("frames", a hash): a longer one is a broken file.
constexpr int kLongestWord = 64;
// Only the hash of a picture is read, but no picture the game can build is
// anywhere near this large.
constexpr std::int64_t kLargestPicture = std::int64_t{256} << 20;

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw GameError(kReplayError, "The replay '" + path + "' " + why + ".");
}

// The file read in slices as the parser asks for it: a replay of a few MB
// never sits in memory as text beside its frames.
class FileSource : public std::streambuf {
 public:
  explicit FileSource(RegularFile& file) : mFile(file) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::int64_t got = mFile.Read(mBuffer, sizeof mBuffer);
    if (got <= 0) return traits_type::eof();
    setg(mBuffer, mBuffer, mBuffer + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  RegularFile& mFile;
  char mBuffer[64 * 1024];
};

// File names go on one line: bytes below 32 and '%' are written as %XX.
std::string Escape(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c < 32 || c == '%') {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    unsigned value = 0;
    if (std::sscanf(text.substr(i + 1, 2).c_str(), "%2x", &value) != 1) return false;
    out += static_cast<char>(value);
    i += 2;
  }
  return true;
}

// A line up to its '\n', refused past kLongestLine: a file of one endless
// line cannot take the memory.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf& source = *in.rdbuf();
  for (;;) {
    const int c = source.sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      if (line.empty()) in.setstate(std::ios::failbit);
      return !line.empty();
    }
    if (c == '\n') return true;
    if (line.size() >= kLongestLine) return false;
    line += static_cast<char>(c);
  }
}

// A picture is looked for in the Monsters folders under the name the replay
// gives it: a name that climbs out of them ("..") or starts at the root
// would have the game read any file of the system as a monster.
bool StaysInMonsters(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find_first_of("/\\", start);
    if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") ==
        0) {
      return false;
    }
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

void CheckPictureName(const std::string& path, const std::string& name) {
  if (!StaysInMonsters(name)) {
    Fail(path, "names the picture '" + Escape(name) +
                   "', which is not inside the Monsters folders; a replay names its pictures "
                   "by their place in Monsters only");
  }
}

// The changes of one frame's line ("41=80 20=0") applied to table.
void ApplyChanges(const std::string& path, const std::string& line, std::size_t frame,
                  clsReplay::KeyTable& table) {
  std::size_t at = 0;
  for (;;) {
    at = line.find_first_not_of(" \t\r\v\f", at);
    if (at == std::string::npos) return;
    std::size_t end = line.find_first_of(" \t\r\v\f", at);
    if (end == std::string::npos) end = line.size();
    const std::string change = line.substr(at, end - at);
    unsigned code = 0, value = 0;
    if (std::sscanf(change.c_str(), "%x=%x", &code, &value) != 2 || code > 255 || value > 255) {
      Fail(path, "has a broken key change '" + Escape(change) + "' in frame " +
                     std::to_string(frame + 1));
    }
    table[code] = static_cast<std::uint8_t>(value);
    at = end;
  }
}

std::string Text(const clsReplay& replay) {
  std::string out;
  out.reserve(256 + replay.mFrames.StreamBytes() * 3 + replay.mFrames.size());
  out += std::string(kMagic) + ' ' + std::to_string(clsReplay::kVersion) + '\n';
  out += "seed " + std::to_string(replay.mSeed) + '\n';
  out += "screen " + std::to_string(replay.mScreenWidth) + ' ' +
         std::to_string(replay.mScreenHeight) + '\n';
  out += std::string("readme ") + (replay.mReadmeShown ? "1" : "0") + '\n';
  out += "roster " + std::to_string(replay.mRoster.size()) + '\n';
  for (const RosterEntry& entry : replay.mRoster) {
    out += std::to_string(entry.Defeats) + ' ' + Escape(entry.FileName) + '\n';
  }
  if (!replay.mPictures.empty()) {
    out += "pictures " + std::to_string(replay.mPictures.size()) + '\n';
    for (const clsReplay::Picture& picture : replay.mPictures) {
      char hash[24];
      std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(picture.Hash));
      out += std::to_string(picture.Size) + ' ' + hash + ' ' + Escape(picture.FileName) + '\n';
    }
  }
  out += "frames " + std::to_string(replay.mFrames.size()) + '\n';
  clsReplayFrames::Position at;
  bool first = true;
  const auto change = [&](std::uint8_t code, std::uint8_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%x=%x", first ? "" : " ", code, value);
    out += buffer;
    first = false;
  };
  while (replay.mFrames.NextChanges(at, change)) {
    out += '\n';
    first = true;
  }
  return out;
}

}  // namespace

void clsReplay::Save(const std::string& pPath) const {
  std::string problem;
  if (!platform::ReplaceFileAtomically(pPath, Text(*this), &problem)) {
    Fail(pPath, "could not be written (" + problem + ")");
  }
}

void clsReplay::CheckRecordingPath(const std::string& pPath) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(platform::PathFromUtf8(pPath), error);
  // An old recording keeps its bytes until the new one is written; a new
  // file starts as an empty replay.
  std::string bytes = Text(clsReplay{});
  if (fs::exists(status)) {
    if (fs::is_directory(status)) Fail(pPath, "cannot be written: it is a folder");
    if (!fs::is_regular_file(status)) {
      Fail(pPath, "cannot be written: it is not a regular file");
    }
    // A file that cannot be read back is never written over.
    std::string problem;
    if (!RegularFile::ReadAll(pPath, kLargestFile, bytes, &problem)) {
      Fail(pPath, "cannot be read, so it is left as it is (" + problem + ")");
    }
  }
  std::string problem;
  if (!platform::ReplaceFileAtomically(pPath, bytes, &problem)) {
    Fail(pPath, "cannot be written (" + problem + ")");
  }
}

void clsReplay::Load(const std::string& pPath) {
  RegularFile source = RegularFile::Open(pPath, kLargestFile, RegularFile::Accept::kRegularOrPipe);
  if (!source.IsOpen()) Fail(pPath, "could not be opened: " + source.Problem());
  FileSource buffer(source);
  std::istream file(&buffer);
  try {
    Parse(pPath, file);
  } catch (const GameError&) {
    // What broke the parse may be the reading itself: a pipe that goes on
    // past the limit, a read error.
    if (source.GetFailure() != RegularFile::Failure::kNone) {
      Fail(pPath, "could not be read: " + source.Problem());
    }
    throw;
  }
}

void clsReplay::Parse(const std::string& pPath, std::istream& file) {
  const auto word = [&](std::string& read) {
    return static_cast<bool>(file >> std::setw(kLongestWord) >> read);
  };
  const auto expect = [&](const char* wanted) {
    std::string read;
    if (!word(read) || read != wanted) Fail(pPath, std::string("has no '") + wanted + "' line");
  };
  std::string magic;
  int version = 0;
  if (!word(magic) || !(file >> version) || magic != kMagic) {
    Fail(pPath, "is not a Morrowgate replay");
  }
  if (version != kVersion) {
    Fail(pPath, "is of version " + std::to_string(version) + "; this game plays version " +
                    std::to_string(kVersion));
  }
  expect("seed");
  if (!(file >> mSeed)) Fail(pPath, "has a broken seed");
  expect("screen");
  if (!(file >> mScreenWidth >> mScreenHeight) || mScreenWidth <= 0 || mScreenHeight <= 0 ||
      mScreenWidth > kLargestScreen || mScreenHeight > kLargestScreen) {
    Fail(pPath, "has a broken screen size (at most " + std::to_string(kLargestScreen) + "x" +
                    std::to_string(kLargestScreen) + ")");
  }
  expect("readme");
  int readme = 0;
  if (!(file >> readme)) Fail(pPath, "has a broken readme line");
  mReadmeShown = readme != 0;
  expect("roster");
  std::size_t count = 0;
  if (!(file >> count) || count > kMostRosterEntries) Fail(pPath, "has a broken roster");
  mRoster.clear();
  std::string line;
  for (std::size_t i = 0; i < count; ++i) {
    RosterEntry entry;
    if (!(file >> entry.Defeats) || !ReadLine(file, line) || line.empty() ||
        !Unescape(line.substr(1), entry.FileName)) {
      Fail(pPath, "has a broken roster line");
    }
    CheckPictureName(pPath, entry.FileName);
    mRoster.push_back(std::move(entry));
  }
  std::string next;
  if (!word(next)) Fail(pPath, "has no 'frames' line");
  mPictures.clear();
  if (next == "pictures") {
    if (!(file >> count) || count > kMostRosterEntries) Fail(pPath, "has a broken picture list");
    for (std::size_t i = 0; i < count; ++i) {
      Picture picture;
      std::string hash;
      if (!(file >> picture.Size) || !word(hash) || hash.size() != 16 ||
          hash.find_first_not_of("0123456789abcdef") != std::string::npos ||
          !ReadLine(file, line) || line.empty() || !Unescape(line.substr(1), picture.FileName)) {
        Fail(pPath, "has a broken picture line");
      }
      CheckPictureName(pPath, picture.FileName);
      picture.Hash = std::stoull(hash, nullptr, 16);
      mPictures.push_back(std::move(picture));
    }
    if (!word(next)) Fail(pPath, "has no 'frames' line");
  }
  if (next != "frames") Fail(pPath, "has no 'frames' line");
  std::size_t frames = 0;
  if (!(file >> frames) || frames > kMostFrames) Fail(pPath, "has a broken frame count");
  ReadLine(file, line);  // the rest of the count's line
  // The frames are read as they come, each kept as its changes: a count
  // beyond the lines that follow sets nothing aside before it is found out.
  mFrames.clear();
  KeyTable current{};
  for (std::size_t i = 0; i < frames; ++i) {
    if (!ReadLine(file, line)) {
      if (line.size() >= kLongestLine) {
        Fail(pPath, "has a line too long in frame " + std::to_string(i + 1));
      } else {
        Fail(pPath, "ends before its last frame: it counts " + std::to_string(frames) +
                        " frames and holds " + std::to_string(i));
      }
    }
    ApplyChanges(pPath, line, i, current);
    mFrames.push_back(current);
  }
}

clsReplay::Picture clsReplay::ReadPicture(const std::string& pFileName, const std::string& pPath) {
  Picture picture;
  picture.FileName = pFileName;
  RegularFile file = RegularFile::Open(pPath, kLargestPicture);
  if (!file.IsOpen()) return picture;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::int64_t size = 0;
  char buffer[1 << 16];
  for (;;) {
    const std::int64_t got = file.Read(buffer, sizeof buffer);
    if (got < 0) return picture;
    if (got == 0) break;
    for (std::int64_t i = 0; i < got; ++i) {
      hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 0x100000001b3ull;
    }
    size += got;
  }
  picture.Size = size;
  picture.Hash = hash;
  return picture;
}

std::vector<std::string> clsReplay::ChangedPictures(
    const std::function<std::string(std::size_t, const std::string&)>& pPathOf) const {
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < mPictures.size(); ++i) {
    const Picture& recorded = mPictures[i];
    if (ReadPicture(recorded.FileName, pPathOf(i, recorded.FileName)) != recorded) {
      changed.push_back(recorded.FileName);
    }
  }
  return changed;
}
