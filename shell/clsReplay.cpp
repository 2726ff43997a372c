#include "shell/clsReplay.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/GameError.h"

namespace {

constexpr const char* kMagic = "morrowgate-replay";
constexpr std::int32_t kReplayError = kObjectErrorBase + 0x20;
// A replay of a whole evening is a few hundred thousand frames; anything far
// beyond is a broken file, not a game.
constexpr std::size_t kMostFrames = 50'000'000;
constexpr std::size_t kMostRosterEntries = 1'000'000;

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw GameError(kReplayError, "The replay '" + path + "' " + why + ".");
}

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

}  // namespace

void clsReplay::Save(const std::string& pPath) const {
  std::ostringstream out;
  out << kMagic << ' ' << kVersion << '\n';
  out << "seed " << mSeed << '\n';
  out << "screen " << mScreenWidth << ' ' << mScreenHeight << '\n';
  out << "readme " << (mReadmeShown ? 1 : 0) << '\n';
  out << "roster " << mRoster.size() << '\n';
  for (const RosterEntry& entry : mRoster)
    out << entry.Defeats << ' ' << Escape(entry.FileName) << '\n';
  if (!mPictures.empty()) {
    out << "pictures " << mPictures.size() << '\n';
    for (const Picture& picture : mPictures) {
      char hash[24];
      std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(picture.Hash));
      out << picture.Size << ' ' << hash << ' ' << Escape(picture.FileName) << '\n';
    }
  }
  out << "frames " << mFrames.size() << '\n';
  KeyTable previous{};
  for (const KeyTable& frame : mFrames) {
    bool first = true;
    for (int code = 0; code < 256; ++code) {
      if (frame[code] == previous[code]) continue;
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%s%x=%x", first ? "" : " ", code, frame[code]);
      out << buffer;
      first = false;
    }
    out << '\n';
    previous = frame;
  }
  std::ofstream file(pPath, std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) Fail(pPath, "could not be written");
}

void clsReplay::Load(const std::string& pPath) {
  std::ifstream file(pPath, std::ios::binary);
  if (!file) Fail(pPath, "could not be opened");
  const auto expect = [&](const char* word) {
    std::string read;
    if (!(file >> read) || read != word) Fail(pPath, std::string("has no '") + word + "' line");
  };
  std::string magic;
  int version = 0;
  if (!(file >> magic >> version) || magic != kMagic) Fail(pPath, "is not a Morrowgate replay");
  if (version != kVersion) {
    Fail(pPath, "is of version " + std::to_string(version) + "; this game plays version " +
                    std::to_string(kVersion));
  }
  expect("seed");
  if (!(file >> mSeed)) Fail(pPath, "has a broken seed");
  expect("screen");
  if (!(file >> mScreenWidth >> mScreenHeight) || mScreenWidth <= 0 || mScreenHeight <= 0 ||
      mScreenWidth > 16384 || mScreenHeight > 16384) {
    Fail(pPath, "has a broken screen size");
  }
  expect("readme");
  int readme = 0;
  if (!(file >> readme)) Fail(pPath, "has a broken readme line");
  mReadmeShown = readme != 0;
  expect("roster");
  std::size_t count = 0;
  if (!(file >> count) || count > kMostRosterEntries) Fail(pPath, "has a broken roster");
  mRoster.assign(count, RosterEntry{});
  for (RosterEntry& entry : mRoster) {
    std::string line;
    if (!(file >> entry.Defeats) || !std::getline(file, line) || line.empty() ||
        !Unescape(line.substr(1), entry.FileName)) {
      Fail(pPath, "has a broken roster line");
    }
  }
  std::string word;
  if (!(file >> word)) Fail(pPath, "has no 'frames' line");
  mPictures.clear();
  if (word == "pictures") {
    if (!(file >> count) || count > kMostRosterEntries) Fail(pPath, "has a broken picture list");
    mPictures.assign(count, Picture{});
    for (Picture& picture : mPictures) {
      std::string hash;
      std::string line;
      if (!(file >> picture.Size >> hash) || hash.size() != 16 ||
          hash.find_first_not_of("0123456789abcdef") != std::string::npos ||
          !std::getline(file, line) || line.empty() ||
          !Unescape(line.substr(1), picture.FileName)) {
        Fail(pPath, "has a broken picture line");
      }
      picture.Hash = std::stoull(hash, nullptr, 16);
    }
    if (!(file >> word)) Fail(pPath, "has no 'frames' line");
  }
  if (word != "frames") Fail(pPath, "has no 'frames' line");
  std::size_t frames = 0;
  if (!(file >> frames) || frames > kMostFrames) Fail(pPath, "has a broken frame count");
  std::string line;
  std::getline(file, line);  // the rest of the count's line
  // Every frame is a line of its own: a count beyond the bytes that are left
  // is a broken file, found before any memory is set aside for it.
  const std::streamoff here = file.tellg();
  file.seekg(0, std::ios::end);
  const std::streamoff end = file.tellg();
  file.seekg(here);
  if (here < 0 || end < here || frames > static_cast<std::size_t>(end - here)) {
    Fail(pPath, "ends before its last frame: it counts " + std::to_string(frames) + " frames in " +
                    std::to_string(end > here ? end - here : 0) + " bytes");
  }
  mFrames.clear();
  KeyTable current{};
  for (std::size_t i = 0; i < frames; ++i) {
    if (!std::getline(file, line)) Fail(pPath, "ends before its last frame");
    std::istringstream changes(line);
    std::string change;
    while (changes >> change) {
      unsigned code = 0, value = 0;
      if (std::sscanf(change.c_str(), "%x=%x", &code, &value) != 2 || code > 255 || value > 255) {
        Fail(pPath, "has a broken key change '" + change + "' in frame " + std::to_string(i + 1));
      }
      current[code] = static_cast<std::uint8_t>(value);
    }
    mFrames.push_back(current);
  }
}

clsReplay::Picture clsReplay::ReadPicture(const std::string& pFileName, const std::string& pPath) {
  Picture picture;
  picture.FileName = pFileName;
  std::ifstream file(pPath, std::ios::binary);
  if (!file) return picture;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::int64_t size = 0;
  char buffer[1 << 16];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    const std::streamsize got = file.gcount();
    for (std::streamsize i = 0; i < got; ++i) {
      hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 0x100000001b3ull;
    }
    size += got;
  }
  if (file.bad()) return picture;
  picture.Size = size;
  picture.Hash = hash;
  return picture;
}

std::vector<std::string> clsReplay::ChangedPictures(
    const std::function<std::string(const std::string&)>& pPathOf) const {
  std::vector<std::string> changed;
  for (const Picture& recorded : mPictures) {
    if (ReadPicture(recorded.FileName, pPathOf(recorded.FileName)) != recorded) {
      changed.push_back(recorded.FileName);
    }
  }
  return changed;
}
