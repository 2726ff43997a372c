/*
 * Reads the settings file into a list of lines, each keeping its text as read beside the name and
 * value parsed from it. Flag and Find look names up in that list, and the last line with a name
 * wins. SetFlag rewrites that last line or appends a new one, and Save writes the whole list back
 * in one step. A file that exists but could not be read leaves unreadable_ set, which makes Save
 * refuse. A missing file instead starts an empty list that Save may create.
 */
#include "shell/Settings.h"

#include <filesystem>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileMessages.h"
#include "platform/files/RegularFile.h"
#include "platform/files/Utf8Path.h"

namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  // Strips spaces, tabs and carriage returns from both ends, so "  mute = no \r" gives "mute =
  // no".
  return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
  for (char& c : text) {
    // Only ASCII letters are lowered; other bytes, such as UTF-8, pass through unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// 1 for yes, 0 for no, -1 for a value that is neither.
int ReadFlag(const std::string& value) {
  const std::string word = Lower(value);
  if (word == "yes" || word == "on" || word == "true" || word == "1") return 1;
  if (word == "no" || word == "off" || word == "false" || word == "0") return 0;
  return -1;
}

}  // namespace

Settings Settings::Load(const std::string& path, std::vector<std::string>& messages) {
  Settings settings;
  settings.path_ = path;
  std::string text;
  std::string problem;
  platform::RegularFile::Failure failure{};
  if (!platform::RegularFile::ReadAll(path, kMaxBytes, text, &problem, &failure)) {
    // A missing file leaves unreadable_ empty, so Save may still create it.
    if (failure == platform::RegularFile::Failure::kMissing) return settings;
    // Why: docs/BEHAVIOUR.md#settings-unreadable-left-alone
    settings.unreadable_ =
        "it could not be read when the game started (" + problem + "), so it is left as it is";
    platform::FileMessages(messages, path)
        .Add(0, "cannot be read (" + problem +
                    "); the game starts with its usual settings, and changes made in this "
                    "run will not be kept");
    return settings;
  }
  platform::FileMessages said(messages, path);
  std::string_view rest = text;
  int number = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // A last line without '\n' takes the rest. A final '\n' adds no empty line, so "a\nb\n" gives
    // two lines that Text writes back byte for byte.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++number;
    Line kept{std::string(line), {}, {}};
    // A '#' anywhere starts a comment, so a value cannot hold one.
    const std::string content = Trim(line.substr(0, line.find('#')));
    const auto equals = content.find('=');
    // The line is still kept, with an empty name, so Save writes it back though no lookup ever
    // matches it.
    if (!content.empty() && equals == std::string::npos) {
      said.Add(number,
               "'" + platform::FileMessages::Quote(content) + "' is not of the form name = value");
    } else if (!content.empty()) {
      // Names are stored lowercased, so "Mute" matches a lookup of "mute". Callers must pass
      // lowercase names, since a name with capitals never matches a line read from the file.
      kept.name = Lower(Trim(std::string_view(content).substr(0, equals)));
      kept.value = Trim(std::string_view(content).substr(equals + 1));
      // Only mute is checked here; other names are kept whatever their value.
      if (kept.name == "mute" && ReadFlag(kept.value) < 0) {
        said.Add(number, "mute = '" + platform::FileMessages::Quote(kept.value) +
                             "' is neither yes nor no");
      }
    }
    settings.lines_.push_back(std::move(kept));
  }
  return settings;
}

const std::string* Settings::Find(std::string_view name) const {
  const std::string* value = nullptr;
  for (const Line& line : lines_) {
    if (line.name == name) value = &line.value;  // the last line wins
  }
  return value;
}

bool Settings::Flag(std::string_view name, bool fallback) const {
  const std::string* value = Find(name);
  const int flag = value ? ReadFlag(*value) : -1;
  // A missing name or an unreadable value (-1) gives the fallback.
  return flag < 0 ? fallback : flag == 1;
}

void Settings::SetFlag(std::string_view name, bool value) {
  const std::string text = std::string(name) + " = " + (value ? "yes" : "no");
  // Searches from the end, as Find does, so the line changed is the one that is read. Replacing an
  // earlier duplicate would leave it shadowed. The replaced line loses any comment it had.
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (line->name == name) {
      *line = {text, std::string(name), value ? "yes" : "no"};
      return;
    }
  }
  lines_.push_back({text, std::string(name), value ? "yes" : "no"});
}

std::string Settings::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + "\n";
  return text;
}

bool Settings::Save(std::string* problem) const {
  if (!unreadable_.empty()) {
    if (problem != nullptr) *problem = unreadable_;
    return false;
  }
  std::error_code error;
  // The error from making the folder is discarded; only the write's result is returned.
  std::filesystem::create_directories(platform::PathFromUtf8(path_).parent_path(), error);
  return platform::ReplaceFileAtomically(path_, Text(), problem);
}
