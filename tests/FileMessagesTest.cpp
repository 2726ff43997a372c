// Messages about the player's files: few, short, and safe to print.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/FileMessages.h"

namespace {

using platform::FileMessages;

// Each unprintable byte becomes \xHH in upper-case hex: controls, bytes that are not UTF-8,
// overlong forms, C1 controls and the direction mark. Valid printable UTF-8 passes unchanged.
TEST(FileMessagesTest, WhatCannotBePrintedIsShownAsBytes) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text = 1", "plain text = 1"},
      {"\x1b[2Jred\x07\t\r\n", "\\x1B[2Jred\\x07\\x09\\x0D\\x0A"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays
      {"\xff\xc3", "\\xFF\\xC3"},                                            // not UTF-8
      {"\xc0\xaf", "\\xC0\\xAF"},                                            // overlong
      {"\xc2\x9b", "\\xC2\\x9B"},                                            // C1 control
      {"a\xe2\x80\xae"
       "b",
       "a\\xE2\\x80\\xAEb"},  // turns the terminal's text around
  };
  for (const Case& c : cases) EXPECT_EQ(FileMessages::Printable(c.text, 100), c.shown) << c.shown;
  EXPECT_EQ(FileMessages::Printable("abcdef", 4), "abcd...");
  // The limit counts shown characters, so each escape counts as one, and "..." follows once the
  // limit is passed.
  EXPECT_EQ(FileMessages::Printable("\x01\x02\x03", 2), "\\x01\\x02...") << "cut by characters";
  EXPECT_EQ(FileMessages::Quote(std::string(500, 'q')),
            std::string(FileMessages::kMaxQuote, 'q') + "...");
}

TEST(FileMessagesTest, AFewAreToldAndTheRestCounted) {
  // The scope closes before the checks so that the FileMessages object has finished. At most five
  // lines are told, each with the file name (printed with Printable), the line number and text cut
  // to kMaxLength plus "...". Any beyond five become one closing count line.
  for (const int added : {1, 5, 6, 7}) {
    std::vector<std::string> messages;
    {
      FileMessages said(messages, "keys\x1b.ini");
      for (int i = 1; i <= added; ++i) said.Add(i, std::string(1000, 'x'));
    }
    const int told = added < 5 ? added : 5;
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(added > 5 ? 6 : told)) << added;
    EXPECT_EQ(messages[0].rfind("keys\\x1B.ini line 1: xxx", 0), 0u) << messages[0];
    EXPECT_EQ(messages[0].size(),
              std::string("keys\\x1B.ini line 1: ").size() + FileMessages::kMaxLength + 3);
    const char* const counts[] = {"", "and 1 more line like it", "and 2 more lines like it"};
    if (added > 5) {
      EXPECT_EQ(messages.back(), std::string("keys\\x1B.ini: ") + counts[added - 5]);
    }
  }
}

}  // namespace
