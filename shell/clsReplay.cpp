#include "shell/clsReplay.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "shell/GameError.h"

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
  expect("frames");
  std::size_t frames = 0;
  if (!(file >> frames) || frames > kMostFrames) Fail(pPath, "has a broken frame count");
  std::string line;
  std::getline(file, line);  // the rest of the count's line
  mFrames.clear();
  mFrames.reserve(frames);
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
