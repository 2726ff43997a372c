#pragma once
// Messages about a file the player wrote (settings.ini, keys.ini,
// gamecontrollerdb.txt), kept few and short: a file of a million bad lines
// gives a handful of messages and one count of the rest, not a million lines
// on stderr. Every message is made safe to print: control bytes and bytes
// that are not UTF-8 are shown as \xNN, so a file cannot move the terminal's
// cursor or change its colours.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileMessages {
 public:
  // Messages told in full; the rest are only counted.
  static constexpr std::size_t kMaxMessages = 5;
  // A message's length after the file's name and line, in characters: room
  // for the longest the game writes with a quote in it.
  static constexpr std::size_t kMaxLength = 160;
  // A piece of the file quoted in a message, in characters.
  static constexpr std::size_t kMaxQuote = 40;

  // Adds to messages, each starting with fileName.
  FileMessages(std::vector<std::string>& messages, std::string fileName);
  // Adds the count of the messages left out, if any.
  ~FileMessages();
  FileMessages(const FileMessages&) = delete;
  FileMessages& operator=(const FileMessages&) = delete;

  // "<file> line <line>: <text>"; line 0 leaves the line out.
  void Add(int line, std::string_view text);
  // Adds "<file>: and 4102 more lines like it" when messages were left out;
  // the next Add starts counting again.
  void Finish();

  // A piece of the file, safe to print and cut to kMaxQuote characters.
  static std::string Quote(std::string_view text);
  // The text with control bytes and bytes that are not UTF-8 as \xNN, cut
  // after maxLength characters with "...".
  static std::string Printable(std::string_view text, std::size_t maxLength);

 private:
  std::vector<std::string>& messages_;
  std::string fileName_;
  std::size_t told_ = 0;
  std::size_t leftOut_ = 0;
};

}  // namespace platform
