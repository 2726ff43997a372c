#pragma once
// The player's settings: a small text file of `name = value` lines
// (settings.ini in the settings folder) for the choices the game remembers
// from one run to the next. Lines it does not know are kept as they are, so a
// newer game's settings survive an older one.

#include <string>
#include <string_view>
#include <vector>

class Settings {
 public:
  Settings() = default;
  // A missing file is no settings and no message; an unreadable one, or a
  // value the game cannot read, adds a message naming the file and the line.
  static Settings Load(const std::string& path, std::vector<std::string>& messages);

  // yes/no, on/off, true/false or 1/0; the fallback when the name is not set.
  bool Flag(std::string_view name, bool fallback) const;
  void SetFlag(std::string_view name, bool value);

  // Replaces the file in one step, making its folder when needed. False with
  // the reason when it cannot be written.
  bool Save(std::string* problem) const;
  const std::string& Path() const { return path_; }

 private:
  // The value of the line for that name; null when there is none.
  const std::string* Find(std::string_view name) const;

  struct Line {
    std::string text;  // as read, for lines kept unchanged
    std::string name;  // "" for comments and blank lines
    std::string value;
  };
  std::string path_;
  std::vector<Line> lines_;
};
