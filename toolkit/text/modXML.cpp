#include "toolkit/text/modXML.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <system_error>

#include "base/GameError.h"
#include "platform/files/Utf8Path.h"

namespace {

constexpr const char* kLineBreak = "\r\n";
// The reading gives up once the report is this long: a file that is not a tag
// file at all would otherwise produce one complaint per line.
constexpr std::size_t kReportLimit = 1000;

bool IsWhite(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A tag's name: line breaks inside the brackets removed, upper-cased, blanks
// trimmed.
std::string TagName(std::string_view raw) {
  return UpperCase(TrimBlanks(ReplaceAll(std::string(raw), kLineBreak, "")));
}

std::string ElementText(std::string_view raw) {
  std::string text = CollapseWhite(TrimWhite(raw));
  text = ReplaceAll(std::move(text), "&lt;", "<");
  return ReplaceAll(std::move(text), "&gt;", ">");
}

// One line ended by a carriage return, a line feed or both; false when the
// file has nothing more. Lone line feeds count as line ends so that files
// written on this system read the same as those with CR LF.
bool ReadLine(std::streambuf& in, std::string& line) {
  line.clear();
  int c = in.sbumpc();
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof() && c != '\n' && c != '\r') {
    line.push_back(static_cast<char>(c));
    c = in.sbumpc();
  }
  if (c == '\r' && in.sgetc() == '\n') in.sbumpc();
  return true;
}

// The state of one reading of one file.
struct Reading {
  Reading(const std::string& pRoot, const XMLCallBack& pTarget)
      : root(pRoot), target(pTarget), inside(pRoot.empty()) {}

  const std::string& root;
  const XMLCallBack& target;

  std::vector<std::string> openTags{""};  // element 0 stays "": not a tag
  std::vector<bool> hasChild{false};
  int ignoreDepth = 0;
  bool inside;  // before the root's start tag, tags are skipped
  bool done = false;
  std::string buffer;
  std::size_t head = 0;  // the buffer's unread part starts here
  long lineNumber = 0;
  std::string report;

  void Record(const std::string& error) {
    report += kLineBreak;
    report += error;
  }

  bool Stopped() const { return done || report.size() >= kReportLimit; }

  std::string LinePrefix() const { return "Line " + std::to_string(lineNumber) + ": "; }

  void Call(const std::string& name, const std::string& tag, const std::string& text) {
    if (!target) return;
    std::string err;
    target(tag, text, openTags, err);
    if (!err.empty()) Record(LinePrefix() + "'" + name + "' Tag. " + err + ".");
  }

  // Appends one line and handles every tag it completes.
  void AddLine(const std::string& line) {
    if (line.empty()) return;
    // Everything before the new line has no ">" left, so the search for the
    // next one can start where the line does.
    std::size_t searchFrom = buffer.size();
    buffer += line;
    buffer += kLineBreak;
    // The limit is checked before every tag, not only between lines: one
    // long line of mismatched end tags, each complaint naming the open tag,
    // would otherwise grow the report with the square of the line's length.
    while (!Stopped()) {
      const std::size_t close = buffer.find('>', searchFrom);
      if (close == std::string::npos) break;
      HandleTag(close);
      head = close + 1;
      searchFrom = head;
    }
    buffer.erase(0, head);
    head = 0;
  }

  void HandleTag(std::size_t close) {
    std::size_t open = std::string::npos;
    for (std::size_t i = close; i > head; --i) {
      if (buffer[i - 1] == '<') {
        open = i - 1;
        break;
      }
    }
    if (open == std::string::npos) {
      const std::size_t length = close - head + 1;
      const std::string excerpt =
          length > 5 ? buffer.substr(close - 5, 6) : buffer.substr(head, length);
      Record(LinePrefix() + "Found a corrupt tag near '" + excerpt + "'. No BigBegining '<'.");
      return;
    }
    const std::string raw = buffer.substr(open + 1, close - open - 1);
    const std::string name = TagName(raw);
    if (name != root && !inside) return;
    inside = true;
    if (name.empty()) {
      Record(LinePrefix() + "Found an empty tag '<>'.");
    } else if (name[0] != '/') {
      if (name == "!") {
        ++ignoreDepth;
      } else if (ignoreDepth == 0) {
        Call(name, "<" + name, "");
        hasChild.back() = true;
        openTags.push_back(name);
        hasChild.push_back(false);
      }
    } else {
      const std::string closed = TrimBlanks(name.substr(1));
      if (closed == "!") {
        --ignoreDepth;
      } else if (ignoreDepth == 0) {
        EndTag(raw, closed, open);
        if (closed == root) {
          done = true;
          inside = false;
        }
      }
    }
  }

  void EndTag(const std::string& raw, const std::string& closed, std::size_t open) {
    // With no tag open the top is element 0, which no end tag may close.
    if (closed != openTags.back() || openTags.size() == 1) {
      Record(LinePrefix() + "End tag '" + raw + "' appears before required end tag for '" +
             openTags.back() + "'.");
      for (std::size_t i = openTags.size() - 1; i >= 1; --i) {
        if (openTags[i] == closed) {
          openTags.resize(i);
          hasChild.resize(i);
          break;
        }
      }
      return;
    }
    if (!hasChild.back()) Call(closed, closed, ElementText(buffer.substr(head, open - head)));
    Call(closed, closed + ">", "");
    openTags.pop_back();
    hasChild.pop_back();
  }
};

}  // namespace

std::string ParseXML(const std::string& pPath, const std::string& pRootTag,
                     const XMLCallBack& pTarget) {
  std::string root = UpperCase(TrimBlanks(pRootTag));
  root = ReplaceAll(ReplaceAll(std::move(root), "<", ""), ">", "");

  std::error_code ec;
  std::ifstream file;
  const std::filesystem::path path = platform::PathFromUtf8(pPath);
  if (!std::filesystem::is_directory(path, ec)) file.open(path, std::ios::binary);
  if (!file.is_open()) throw GameError(kObjectErrorBase + 1, "Can't find file '" + pPath + "'.");

  Reading reading(root, pTarget);
  std::streambuf& in = *file.rdbuf();
  std::string line;
  while (!reading.Stopped() && ReadLine(in, line)) {
    ++reading.lineNumber;
    reading.AddLine(line);
  }
  file.close();

  if (reading.report.empty() && reading.openTags.size() > 1) {
    std::string missing;
    for (std::size_t i = 1; i < reading.openTags.size(); ++i)
      missing += ", <" + reading.openTags[i] + ">";
    reading.Record("At EOF: Missing closing tags for " + missing.substr(2) + ".");
  }
  if (reading.report.empty()) return "";
  return "Errors encountered processing:" + std::string(kLineBreak) + pPath + kLineBreak +
         reading.report;
}

std::string TrimWhite(std::string_view pText) {
  std::size_t first = 0;
  std::size_t last = pText.size();
  while (first < last && IsWhite(pText[first])) ++first;
  while (last > first && IsWhite(pText[last - 1])) --last;
  return std::string(pText.substr(first, last - first));
}

std::string CollapseWhite(std::string_view pText) {
  static constexpr std::string_view kParagraph = "\r\n\r\n";
  std::string result;
  std::string gap;
  result.reserve(pText.size());
  for (const char c : pText) {
    if (!IsWhite(c)) {
      result += gap;
      gap.clear();
      result += c;
    } else if (c == '\r' || c == '\n') {
      if (gap != kParagraph) gap += kLineBreak;
    } else if (gap.empty()) {
      gap += ' ';  // not gap = " ": GCC 12 at -O3 warns of overlapping copies there
    }
  }
  return result;
}
