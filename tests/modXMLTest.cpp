/*
 * Tests ParseXML by writing small files, passing it a Recorder callback that logs each call, and
 * comparing the calls and the returned report with what each case expects. The report is empty
 * when nothing went wrong. Otherwise it is a heading, the path and the complaints, each complaint
 * starting with CRLF. Each table case runs once with CRLF line ends and once with LF. Further
 * tests cover the cap on the report's length, the error raised for a file that cannot be opened,
 * and the TrimWhite and CollapseWhite helpers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/GameError.h"
#include "tests/ScratchFolder.h"
#include "tests/TestFiles.h"
#include "toolkit/text/modXML.h"

namespace {

namespace fs = std::filesystem;

// Writes the lines with the given line end, the last one unended.
std::string WriteLines(const fs::path& path, const std::vector<std::string>& lines,
                       const std::string& lineEnd) {
  std::string text;
  // Only lines after the first get a line end in front. So {"<A>", "<B>"} with "\n" writes
  // "<A>\n<B>", and an empty list writes an empty file.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? lineEnd : "") + lines[i];
  WriteBytes(path, text);
  return path.string();
}

// Every call as "tag|text|open tags after element 0".
struct Recorder {
  std::vector<std::string> calls;
  std::string failTag;  // the call with this pTag sets pErr

  // The lambda captures this, so the Recorder must outlive the ParseXML call it is handed to.
  XMLCallBack Target() {
    return [this](const std::string& pTag, const std::string& pText,
                  const std::vector<std::string>& pContext, std::string& pErr) {
      EXPECT_FALSE(pContext.empty());
      EXPECT_EQ(pContext.empty() ? "" : pContext[0], "");
      std::string open;
      // Element 0 of the context must be empty and is skipped; the rest are joined with commas, so
      // {"", "A", "B"} logs as "A,B".
      for (std::size_t i = 1; i < pContext.size(); ++i) open += (i > 1 ? "," : "") + pContext[i];
      calls.push_back(pTag + "|" + pText + "|" + open);
      // Only a text call has a pTag that is the bare tag name; open and close calls log as "<B"
      // and "B>". So failTag "B" fails only B's text call, which the report names on the line
      // where that text ends.
      if (pTag == failTag) pErr = "too wide";
    };
  }
};

std::string Report(const std::string& path, const std::string& errors) {
  // The expected errors string already starts with CRLF, so the heading and path are followed
  // directly by the first complaint.
  return errors.empty() ? "" : "Errors encountered processing:\r\n" + path + "\r\n" + errors;
}

struct ParseCase {
  const char* name;
  std::vector<std::string> lines;
  std::string root;
  std::string failTag;
  std::vector<std::string> calls;
  std::string errors;  // the report after its heading
};

// An open call lists only the tags around the one being opened, as "<B||A" shows. Text and close
// calls include the tag itself, as in "B|x|A,B" and "B>||A,B".
const ParseCase kParseCases[] = {
    {"Nested", {"<A><B>x</B></A>"}, "", "", {"<A||", "<B||A", "B|x|A,B", "B>||A,B", "A>||A"}, ""},
    {"WhiteCollapsedNameUpperCased",
     {"<a>  Hello  \t World  </a>"},
     "",
     "",
     {"<A||", "A|Hello World|A", "A>||A"},
     ""},
    {"EntitiesLtGtOnly",
     {"<x>1 &lt; 2 &gt; 0 &amp;</x>"},
     "",
     "",
     {"<X||", "X|1 < 2 > 0 &amp;|X", "X>||X"},
     ""},
    {"IgnoredRegionsNest",
     {"<!><ignored>zz</ignored><!><q></!></p></!><C>z</C>"},
     "",
     "",
     {"<C||", "C|z|C", "C>||C"},
     ""},
    {"MismatchedEndTag",
     {"<A></B></A>"},
     "",
     "",
     {"<A||", "A||A", "A>||A"},
     "\r\nLine 1: End tag '/B' appears before required end tag for 'A'."},
    {"MismatchCutsListAtMatch",
     {"<A><B><C></b></A>"},
     "",
     "",
     {"<A||", "<B||A", "<C||A,B", "A>||A"},
     "\r\nLine 1: End tag '/b' appears before required end tag for 'C'."},
    {"EndTagWithNothingOpen",
     {"</A>", "</>"},
     "",
     "",
     {},
     "\r\nLine 1: End tag '/A' appears before required end tag for ''."
     "\r\nLine 2: End tag '/' appears before required end tag for ''."},
    {"MissingClosingTagsAtEnd",
     {"<A>", "<B>"},
     "",
     "",
     {"<A||", "<B||A"},
     "\r\nAt EOF: Missing closing tags for <A>, <B>."},
    {"CorruptTagShortExcerpt",
     {"abc>def"},
     "",
     "",
     {},
     "\r\nLine 1: Found a corrupt tag near 'abc>'. No BigBegining '<'."},
    {"CorruptTagSixCharacterExcerptAndLineCount",
     {"<A>", "", "hello world></A>"},
     "",
     "",
     {"<A||", "A||A", "A>||A"},
     "\r\nLine 3: Found a corrupt tag near 'world>'. No BigBegining '<'."},
    {"EmptyTag",
     {"<A>< ></A>"},
     "",
     "",
     {"<A||", "A||A", "A>||A"},
     "\r\nLine 1: Found an empty tag '<>'."},
    {"TargetError",
     {"<A>", "<B>1</B></A>"},
     "",
     "B",
     {"<A||", "<B||A", "B|1|A,B", "B>||A,B", "A>||A"},
     "\r\nLine 2: 'B' Tag. too wide."},
    {"RootTag",
     {"</Q><CHR>a</CHR>", "<characters><WIDTH>5</WIDTH>", "</CHARACTERS><Z>", "<Y>"},
     " <Characters> ",
     "",
     {"<CHARACTERS||", "<WIDTH||CHARACTERS", "WIDTH|5|CHARACTERS,WIDTH", "WIDTH>||CHARACTERS,WIDTH",
      "CHARACTERS>||CHARACTERS"},
     ""},
    {"TextOverTwoLines", {"<T>x", "y</T>"}, "", "", {"<T||", "T|x\r\n\r\ny|T", "T>||T"}, ""},
    {"TagOverLines", {"<", " a", ">v</", "A >"}, "", "", {"<A||", "A|v|A", "A>||A"}, ""},
    {"EmptyFile", {}, "", "", {}, ""},
};

class ParseXMLTest : public ::testing::TestWithParam<ParseCase> {};

// Files written on Windows and on this system read alike.
TEST_P(ParseXMLTest, CallsAndReport) {
  const ParseCase& c = GetParam();
  const ScratchFolder folder;
  // Both passes expect the same calls and report. For example, TextOverTwoLines yields
  // "x\r\n\r\ny" whether the file used CRLF or LF.
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(lineEnd.size() == 2 ? "CR LF" : "LF");
    const std::string path = WriteLines(folder / (std::string(c.name) + ".txt"), c.lines, lineEnd);
    // A fresh Recorder for each pass, so calls from the CRLF pass do not carry into the LF one.
    Recorder recorder{{}, c.failTag};
    EXPECT_EQ(ParseXML(path, c.root, recorder.Target()), Report(path, c.errors));
    EXPECT_EQ(recorder.calls, c.calls);
  }
}

// Each case's name becomes the test's name, so names must be unique and consist only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ParseXMLTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseXMLLimit, StopsReadingOnceReportReachesLimit) {
  const std::string corrupt = "Found a corrupt tag near 'bcdef>'. No BigBegining '<'.";
  const std::vector<std::string> lines(100, "abcdef>");
  const ScratchFolder folder;
  const std::string path = WriteLines(folder / "Limit.txt", lines, "\n");
  std::string errors;
  // Complaints are added until the text reaches 1000 characters, so the complaint that crosses
  // that mark is the last one ParseXML may write, and the remaining lines go unread.
  for (int line = 1; errors.size() < 1000; ++line)
    errors += "\r\nLine " + std::to_string(line) + ": " + corrupt;
  Recorder recorder;
  EXPECT_EQ(ParseXML(path, "", recorder.Target()), Report(path, errors));
}

// The limit holds inside one line too: tags after the complaint that reaches
// it are neither checked nor handed to the target, however long the line.
TEST(ParseXMLLimit, StopsWithinALine) {
  const std::string longName(20000, 'N');
  const struct {
    std::string open;
    int complaints;  // how many "End tag" complaints reach the limit
  } cases[] = {{"A", 16}, {longName, 1}};
  const ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open.substr(0, 10));
    std::string line = "<" + c.open + ">";
    for (int i = 0; i < 500; ++i) line += "</b>";
    line += "<c></c>";
    const std::string path = WriteLines(folder / "LimitInLine.txt", {line, "<d>"}, "\n");
    std::string errors;
    for (int i = 0; i < c.complaints; ++i)
      errors += "\r\nLine 1: End tag '/b' appears before required end tag for '" + c.open + "'.";
    Recorder recorder;
    EXPECT_EQ(ParseXML(path, "", recorder.Target()), Report(path, errors));
    // The opening tag is the only call: the limit is hit before anything that follows it is passed
    // on.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"<" + c.open + "||"});
  }
}

TEST(ParseXMLOpen, UnopenableFileRaisesErrorNamingIt) {
  const ScratchFolder folder;
  const std::string missing = (folder / "no such file.txt").string();
  // A missing file, a folder and an empty path each raise GameError number kObjectErrorBase + 1,
  // with a text that quotes the path exactly as given.
  for (const std::string& path : {missing, folder.Path().string(), std::string()}) {
    Recorder recorder;
    try {
      ParseXML(path, "", recorder.Target());
      ADD_FAILURE() << "no error for '" << path << "'";
    } catch (const GameError& e) {
      EXPECT_EQ(e.number, kObjectErrorBase + 1);
      EXPECT_EQ(e.text, "Can't find file '" + path + "'.");
    }
  }
}

TEST(ModXMLWhite, TrimAndCollapse) {
  struct Case {
    std::string in, trimmed, collapsed;
  };
  // Trailing white goes in both helpers. Leading white is dropped by TrimWhite but kept as one
  // space by CollapseWhite, as " a" shows. A NUL byte counts as white, while \x7f and \x80 do not.
  const Case cases[] = {
      {"", "", ""},
      {" \t\r\n", "", ""},
      {" a ", "a", " a"},
      {"a \t b", "a \t b", "a b"},
      {"a\r\nb", "a\r\nb", "a\r\n\r\nb"},
      {"a\nb", "a\nb", "a\r\nb"},
      {"a\r\n\r\n\r\nb", "a\r\n\r\n\r\nb", "a\r\n\r\nb"},
      {"a \r\nb", "a \r\nb", "a \r\n\r\nb"},
      {std::string("\0x\x7f\x80", 4), "x\x7f\x80", " x\x7f\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimWhite(c.in), c.trimmed) << c.in;
    EXPECT_EQ(CollapseWhite(c.in), c.collapsed) << c.in;
  }
}

}  // namespace
