/*
 * Turns text from a player's file into messages that print harmlessly. Printable copies printable
 * ASCII and well-formed printable UTF-8, writes every other byte as \xNN, and counts characters
 * against a cap. Add lets five messages of a batch through and only counts the rest. Finish, which
 * the destructor also runs, reports that count as one line.
 */
#include "platform/files/FileMessages.h"

#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

// The length of the UTF-8 sequence that starts text[at], 0 when the bytes
// there are not one of a printable character (C1 controls, overlong forms,
// surrogates, beyond U+10FFFF, and the marks that reorder a terminal's text).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t first = byte(at);
  std::size_t length = 0;
  std::uint32_t code = 0;
  // Lead bytes C0, C1 and F5 and above never start a valid sequence, so they fail here.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    code = first & 0x1Fu;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    code = first & 0x0Fu;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    code = first & 0x07u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  // The least code each length may carry: E0 80 80 decodes to 0, below 0x800, and is refused as
  // overlong.
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code < 0xA0) return 0;                                         // C1 controls
  if (code >= 0x202A && code <= 0x202E) return 0;                    // embeddings and overrides
  if (code >= 0x2066 && code <= 0x2069) return 0;                    // isolates
  if (code == 0x200E || code == 0x200F || code == 0x061C) return 0;  // direction marks
  return length;
}

}  // namespace

FileMessages::FileMessages(std::vector<std::string>& messages, std::string fileName)
    : messages_(messages), fileName_(Printable(fileName, 4096)) {}

FileMessages::~FileMessages() {
  Finish();
}

void FileMessages::Add(int line, std::string_view text) {
  if (told_ >= kMaxMessages) {
    ++leftOut_;
    return;
  }
  ++told_;
  std::string message = fileName_;
  if (line > 0) message += " line " + std::to_string(line);
  message += ": " + Printable(text, kMaxLength);
  messages_.push_back(std::move(message));
}

void FileMessages::Finish() {
  if (leftOut_ > 0) {
    messages_.push_back(fileName_ + ": and " + std::to_string(leftOut_) +
                        (leftOut_ == 1 ? " more line like it" : " more lines like it"));
  }
  // Resets the counts so the next batch gets its own five messages.
  told_ = 0;
  leftOut_ = 0;
}

std::string FileMessages::Quote(std::string_view text) {
  return Printable(text, kMaxQuote);
}

std::string FileMessages::Printable(std::string_view text, std::size_t maxLength) {
  std::string printable;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Checked before each character, so "..." appears only when text remains: "abcd" cut at 3
    // gives "abc...", while "abc" stays "abc".
    if (characters == maxLength) {
      printable += "...";
      break;
    }
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      printable += static_cast<char>(byte);
      ++at;
    } else if (const std::size_t length = byte >= 0x80 ? Utf8Length(text, at) : 0) {
      printable.append(text.substr(at, length));
      at += length;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      printable += escaped;
      ++at;
    }
    // An escaped byte or a multi-byte character counts as one character.
    ++characters;
  }
  return printable;
}

}  // namespace platform
