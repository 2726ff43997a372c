#include "shell/Settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"

namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
  for (char& c : text) {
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
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return settings;
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  if (!std::filesystem::is_regular_file(path, error) || !file || !(text << file.rdbuf())) {
    messages.push_back(path + ": cannot be read; the game starts with its usual settings");
    return settings;
  }
  std::string line;
  int number = 0;
  while (std::getline(text, line)) {
    ++number;
    Line kept{line, {}, {}};
    const std::string content = Trim(line.substr(0, line.find('#')));
    const auto equals = content.find('=');
    if (!content.empty() && equals == std::string::npos) {
      messages.push_back(path + " line " + std::to_string(number) + ": '" + content +
                         "' is not of the form name = value");
    } else if (!content.empty()) {
      kept.name = Lower(Trim(content.substr(0, equals)));
      kept.value = Trim(content.substr(equals + 1));
    }
    settings.lines_.push_back(std::move(kept));
  }
  for (const Line& read : settings.lines_) {
    if (read.name == "mute" && ReadFlag(read.value) < 0) {
      messages.push_back(path + ": mute = '" + read.value + "' is neither yes nor no");
    }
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
  return flag < 0 ? fallback : flag == 1;
}

void Settings::SetFlag(std::string_view name, bool value) {
  const std::string text = std::string(name) + " = " + (value ? "yes" : "no");
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (line->name == name) {
      *line = {text, std::string(name), value ? "yes" : "no"};
      return;
    }
  }
  lines_.push_back({text, std::string(name), value ? "yes" : "no"});
}

bool Settings::Save(std::string* problem) const {
  std::string text;
  for (const Line& line : lines_) text += line.text + "\n";
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  return platform::ReplaceFileAtomically(path_, text, problem);
}
