#pragma once
// The player's settings: a small text file of `name = value` lines
// (settings.ini in the settings folder) for the choices the game remembers
// from one run to the next. Lines it does not know are kept as they are, so a
// newer game's settings survive an older one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Settings {
 public:
  Settings() = default;
  // The largest settings file read; a larger one is left alone.
  static constexpr std::int64_t kMaxBytes = 1 << 20;

  // A missing file is no settings and no message; an unreadable one, or a
  // value the game cannot read, adds a message naming the file and the line
  // (a few, and a count of the rest). A file that is there but cannot be read
  // (not a regular file, too large, not allowed) is never written over: the
  // choices made in this run hold only for the run.
  static Settings Load(const std::string& path, std::vector<std::string>& messages);

  // yes/no, on/off, true/false or 1/0; the fallback when the name is not set.
  bool Flag(std::string_view name, bool fallback) const;
  void SetFlag(std::string_view name, bool value);

  // Replaces the file in one step, making its folder when needed. False with
  // the reason when it cannot be written, or when it was there but could not
  // be read.
  bool Save(std::string* problem) const;
  const std::string& Path() const { return path_; }
  // What Save writes: every line as read, with the changed ones replaced.
  std::string Text() const;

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
  // Why the file is left alone; empty when it may be written.
  std::string unreadable_;
};
