// The bitmap font: its layout rules, reading the description (and surviving a
// strange one), writing one, and drawing with the font the build makes.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/GameError.h"
#include "base/Numbers.h"
#include "platform/gdi/FormFont.h"
#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"
#include "tests/ScratchFolderTest.h"
#include "tests/TestFiles.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/text/clsWord.h"

namespace {

namespace fs = std::filesystem;

// The error number clsWord raises when its font files cannot be read or its description cannot be
// written. The cast keeps the bit pattern of the unsigned literal as a negative 32-bit value, so
// it compares equal to GameError::number.
constexpr std::int32_t kFileError = static_cast<std::int32_t>(0x80040001u);

// A temporary folder for made-up fonts, gone with the fixture.
class clsWordTest : public ScratchFolderTest {
 protected:
  // A black strip of the size given and a description of the lines given,
  // between <CHARACTERS> tags unless told otherwise. Returns the base name.
  std::string Font(const std::vector<std::string>& description, std::int32_t stripWidth = 3600,
                   std::int32_t stripHeight = 50, bool wrap = true) {
    // Each call writes font.gif and font.txt under the same base name in the fixture's folder. A
    // later call replaces both, and several tests depend on that.
    const std::string base = (folder_ / "font").string();
    // The default 3600 x 50 strip splits into 90 cells of 40 x 50, because 3600 / 90 = 40. These
    // are the cells the layout cases count on.
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(stripWidth, stripHeight);
    EXPECT_TRUE(platform::SavePictureAsGif(bitmap, base + ".gif"));
    gdi::DeleteBitmap(bitmap);
    // Binary mode keeps each "\r\n" exactly as written, so the reader sees the same CR LF line
    // ends on every platform.
    std::ofstream out(base + ".txt", std::ios::binary);
    if (wrap) out << "<CHARACTERS>\r\n";
    for (const std::string& line : description) out << "\t" << line << "\r\n";
    if (wrap) out << "</CHARACTERS>\r\n";
    return base;
  }

  // The description lines for a table of widths.
  static std::vector<std::string> Widths(const std::map<char, int>& widths) {
    std::vector<std::string> lines;
    for (const auto& [c, w] : widths) {
      // Each line holds the code, the character and the width, in the same tag order Save writes.
      // Only letters and space go through here, so no character needs escaping.
      lines.push_back("<ASCII>" + std::to_string(static_cast<int>(c)) + "</ASCII><CHR>" +
                      std::string(1, c) + "</CHR><WIDTH>" + std::to_string(w) + "</WIDTH>");
    }
    return lines;
  }
};

// --- layout -----------------------------------------------------------------

struct Glyph {
  char code;
  std::int32_t left;
  std::int32_t top;
};

struct LayoutCase {
  const char* name;
  std::string text;
  std::vector<Glyph> placed;
  std::int32_t width;
  std::int32_t height;
};
// Lets gtest print the case's name instead of dumping the struct's bytes when a case fails.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

// Cells 40 x 50. Widths: space 10, A 30, B 28, C 31, D 27 (its cell offset
// 6.5 rounds to 6), W 44 (wider than a cell), a and b 20.
const LayoutCase kLayoutCases[] = {
    {"CapitalsSetAtFullWidth", "AB", {{'A', -5, 0}, {'B', 24, 0}}, 58, 50},
    {"LowerCaseTighter", "ab", {{'a', -10, 0}, {'b', 6, 0}}, 36, 50},
    {"SpaceBetweenCapitals", "A B", {{'A', -5, 0}, {'B', 39, 0}}, 73, 50},
    {"SpaceBetweenLowerCase", "a b", {{'a', -10, 0}, {'b', 13, 0}}, 43, 50},
    // 24 + 6.5 rounds to the even 30.
    {"SpaceAfterCapital", "A b", {{'A', -5, 0}, {'b', 20, 0}}, 50, 50},
    // 16 + 5.5 rounds to the even 22.
    {"SpaceBeforeCapital", "a B", {{'a', -10, 0}, {'B', 16, 0}}, 50, 50},
    // x = 24.8 -> 25, then 25 + 6.5 rounded as one sum: 32, not 25 + 6.
    {"GapRoundedTogetherWithX", "C b", {{'C', -4, 0}, {'b', 22, 0}}, 52, 50},
    {"OddCellOffsetToEven", "D", {{'D', -6, 0}}, 27, 50},
    {"GlyphWiderThanCell", "W", {{'W', 0, 0}}, 44, 50},
    {"CarriageReturnStartsLine", "a\r\nb", {{'a', -10, 0}, {'b', -10, 45}}, 20, 95},
    {"WidestLineCounts",
     "ab\rA B\ra",
     {{'a', -10, 0}, {'b', 6, 0}, {'A', -5, 45}, {'B', 39, 45}, {'a', -10, 90}},
     73,
     140},
    {"LineFeedAloneMovesNothing", "a\nb", {{'a', -10, 0}, {'b', 6, 0}}, 36, 50},
    {"BeyondZSkipped", "a{b", {{'a', -10, 0}, {'b', 6, 0}}, 36, 50},
    {"LeadingSpacesIgnored", "  a", {{'a', -10, 0}}, 20, 50},
    {"SpacesOnly", "   ", {}, 0, 50},
    {"Empty", "", {}, 0, 0},
    {"OneCapital", "A", {{'A', -5, 0}}, 30, 50},
};

class clsWordLayoutTest : public clsWordTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(clsWordLayoutTest, PlacesGlyphsAndMeasures) {
  const LayoutCase& c = GetParam();
  clsWord word;
  word.Initialize(Font(Widths({{' ', 10},
                               {'A', 30},
                               {'B', 28},
                               {'C', 31},
                               {'D', 27},
                               {'W', 44},
                               {'a', 20},
                               {'b', 20}})),
                  0);
  // The first entry is always 0 here, the second is the text's width and the third is its height.
  // With one line the height is the cell height, 50. Each further line adds 45, which is 50 * 0.9
  // rounded, so three lines give 140.
  const std::array<std::int32_t, 3> info = word.TextInfo(c.text);
  EXPECT_EQ(info[0], 0);
  EXPECT_EQ(info[1], c.width);
  EXPECT_EQ(info[2], c.height);
  // The placed glyphs are counted as a 16-bit number and indexed from 1, so the k-th expected
  // glyph is Placed(k + 1).
  ASSERT_EQ(word.PlacedCount(), static_cast<std::int16_t>(c.placed.size()));
  for (std::size_t k = 0; k < c.placed.size(); ++k) {
    // Left is where the glyph's 40-wide cell starts, not where its ink starts. The ink begins half
    // the spare cell width further right. For "AB", A's cell at -5 puts its 30-wide ink at 0 to
    // 30. B's cell at 24 plus 6 puts its ink at 30 to 58, which is the case's width of 58.
    const PlacedChar& placed = word.Placed(static_cast<std::int16_t>(k + 1));
    EXPECT_EQ(placed.Code, static_cast<std::uint8_t>(c.placed[k].code)) << "glyph " << k + 1;
    EXPECT_EQ(placed.Left, c.placed[k].left) << "glyph " << k + 1;
    EXPECT_EQ(placed.Top, c.placed[k].top) << "glyph " << k + 1;
  }
}

// Names each instance after its case. This works only because every case name is a valid test
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, clsWordLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(clsWordTest, TextLongerThanTheTableStopsAtItsEnd) {
  clsWord word;
  word.Initialize(Font(Widths({{'a', 20}})), 0);
  // Each a after the first moves 16 to the right; the 2001st and on are dropped.
  const std::array<std::int32_t, 3> info = word.TextInfo(std::string(2100, 'a') + "\ra");
  // The layout holds at most kMaxPlaced glyphs. Everything after that is dropped, including the
  // line break and the second line's 'a', so the height stays one line of 50.
  EXPECT_EQ(word.PlacedCount(), clsWord::kMaxPlaced);
  // Glyph k sits at 16 * (k - 1), minus the cell offset of 10. For the 2000th glyph that is 16 *
  // 1999 - 10. The width then adds the offset back plus the glyph's 20 pixels of ink.
  EXPECT_EQ(word.Placed(clsWord::kMaxPlaced).Left, 16 * 1999 - 10);
  EXPECT_EQ(info[1], 16 * 1999 + 20);
  EXPECT_EQ(info[2], 50);
  // Asking past the last placed glyph gives an entry with code 0 rather than failing.
  EXPECT_EQ(word.Placed(clsWord::kMaxPlaced + 1).Code, 0) << "beyond the layout: an empty entry";
}

// --- reading the description -------------------------------------------------

struct DescriptionCase {
  const char* name;
  std::vector<std::string> lines;
  // False writes the lines bare, so the reader meets whatever tags the case itself supplies.
  bool wrap;  // inside <CHARACTERS>
  std::int32_t widthA;
  std::int32_t widthB;
};
void PrintTo(const DescriptionCase& c, std::ostream* os) {
  *os << c.name;
}

// Every case is read into a fresh font. A code that is ignored must neither set a width nor leave
// its WIDTH to land on an earlier code. A and B are the two codes probed.
const DescriptionCase kDescriptionCases[] = {
    {"Plain",
     {"<ASCII>65</ASCII><WIDTH>30</WIDTH>", "<ASCII>66</ASCII><WIDTH>28</WIDTH>"},
     true,
     30,
     28},
    {"OutermostNotCharacters",
     {"<FONT><CHARACTERS><ASCII>65</ASCII><WIDTH>30</WIDTH></CHARACTERS></FONT>"},
     false,
     0,
     0},
    {"WidthBeforeAnyAsciiIgnored", {"<WIDTH>30</WIDTH><ASCII>65</ASCII>"}, true, 0, 0},
    // 321 and -191 are 65 in eight bits; neither may reach A, nor may their
    // WIDTH fall to the code read before them.
    {"AsciiOutsideTableIgnored",
     {"<ASCII>65</ASCII><WIDTH>30</WIDTH>", "<ASCII>321</ASCII><WIDTH>50</WIDTH>",
      "<ASCII>-191</ASCII><WIDTH>51</WIDTH>", "<ASCII>10</ASCII><WIDTH>52</WIDTH>",
      "<ASCII>123</ASCII><WIDTH>53</WIDTH>"},
     true,
     30,
     0},
    {"NotANumberReadsAsZero",
     {"<ASCII>65</ASCII><WIDTH>30</WIDTH>", "<ASCII>65</ASCII><WIDTH>wide</WIDTH>",
      "<ASCII>sixty-six</ASCII><WIDTH>40</WIDTH>"},
     true,
     0,
     0},
    {"NumbersReadFromTheirStartAndRoundedToEven",
     {"<ASCII>65.4</ASCII><WIDTH>28px</WIDTH>", "<ASCII> 66 </ASCII><WIDTH>12.5</WIDTH>"},
     true,
     28,
     12},
    {"WidthHeldTo16Bits", {"<ASCII>65</ASCII><WIDTH>70000</WIDTH>"}, true, 32767, 0},
    // The character itself is not read; a broken tag elsewhere is survived.
    {"ChrIgnoredAndFormErrorsSurvived",
     {"<ASCII>65</ASCII><CHR>B</CHR><WIDTH>30</WIDTH>", "<Q></R>",
      "<ASCII>66</ASCII><WIDTH>28</WIDTH>"},
     true,
     30,
     28},
};

class clsWordDescriptionTest : public clsWordTest,
                               public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(clsWordDescriptionTest, SetsWidths) {
  const DescriptionCase& c = GetParam();
  clsWord word;
  // Only the description changes between cases; the strip is always the default 3600 x 50.
  word.Initialize(Font(c.lines, 3600, 50, c.wrap), 0);
  // The width of a one-letter text is that letter's width as read. This holds because widths below
  // the 40-pixel cell keep their ink starting at 0. A code that is never given a width measures 0.
  EXPECT_EQ(word.TextInfo("A")[1], c.widthA);
  EXPECT_EQ(word.TextInfo("B")[1], c.widthB);
}

INSTANTIATE_TEST_SUITE_P(Cases, clsWordDescriptionTest, ::testing::ValuesIn(kDescriptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(clsWordTest, InitializeAgainForgetsTheOldWidths) {
  clsWord word;
  word.Initialize(Font(Widths({{'A', 30}})), 0);
  // A second Initialize on the same object must reset the whole width table. Otherwise A would
  // keep the 30 it was given by the first font.
  word.Initialize(Font(Widths({{'B', 28}})), 0);
  EXPECT_EQ(word.TextInfo("A")[1], 0);
  EXPECT_EQ(word.TextInfo("B")[1], 28);
}

// Removes each of the two files in turn and expects the same error either way.
TEST_F(clsWordTest, MissingFilesRaiseTheFileError) {
  const std::string base = Font(Widths({{'A', 30}}));
  for (const char* missing : {".gif", ".txt"}) {
    fs::remove(base + missing);
    clsWord word;
    try {
      word.Initialize(base, 0);
      ADD_FAILURE() << "no error without " << missing;
    } catch (const GameError& error) {
      EXPECT_EQ(error.number, kFileError) << missing;
    }
    // Rewrites both files so that the next round starts with only its own file missing.
    Font(Widths({{'A', 30}}));
  }
}

// --- writing a description ------------------------------------------------------

TEST_F(clsWordTest, SaveWritesEveryCodeWithItsMeasuredWidth) {
  const std::string path = (folder_ / "saved.txt").string();
  // Save is called on a clsWord that was never initialized, so its widths cannot come from any
  // description.
  clsWord().Save(path);

  platform::FormFont& form = platform::FormFont::Instance();
  // The expected widths are measured with the form's font set to this face and size.
  form.Set("CircusDog", 56, false, false);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r') << "lines end in CR LF";
    line.pop_back();
    lines.push_back(line);
  }
  // 93 lines: the opening tag, one line for each code from 32 to 122 (91 lines), and the closing
  // tag.
  ASSERT_EQ(lines.size(), 93u);
  EXPECT_EQ(lines.front(), "<CHARACTERS>");
  EXPECT_EQ(lines.back(), "</CHARACTERS>");
  for (int code = 32; code <= 122; ++code) {
    const std::string c(1, static_cast<char>(code));
    // The two angle brackets are written as entities so the saved file stays readable as tags.
    const std::string shown = code == '<' ? "&lt;" : code == '>' ? "&gt;" : c;
    const float width = form.TextWidth(c);
    // Each width must already be whole. If it is, the rounded number the test prints matches what
    // Save prints, and no fraction is lost on the way back.
    ASSERT_EQ(width, static_cast<float>(RoundToEven(width))) << "a whole width prints bare";
    // Code 32 is on line index 1, right after the opening tag, so code c is on index c - 31.
    EXPECT_EQ(lines[code - 31], "\t<ASCII>" + std::to_string(code) + "</ASCII><CHR>" + shown +
                                    "</CHR><WIDTH>" + std::to_string(RoundToEven(width)) +
                                    "</WIDTH>");
  }

  // And it reads back as the widths it holds.
  const std::string base = Font({});
  // Font({}) gives a fresh strip and an empty description. That description is then replaced by
  // the saved file, to read it back.
  WriteBytes(base + ".txt", ReadBytes(path));
  clsWord word;
  word.Initialize(base, 0);
  EXPECT_EQ(word.TextInfo("A")[1], RoundToEven(form.TextWidth("A")));
  EXPECT_GT(word.TextInfo("A")[1], 0);
}

TEST_F(clsWordTest, SaveToAnUnwritablePlaceRaisesTheFileError) {
  // Two ways a save can fail: a file in a folder that does not exist, and a path that is itself an
  // existing folder.
  for (const fs::path& bad : {folder_ / "no-such-folder" / "x.txt", folder_}) {
    try {
      clsWord().Save(bad.string());
      ADD_FAILURE() << "no error for " << bad;
    } catch (const GameError& error) {
      EXPECT_EQ(error.number, kFileError) << bad;
    }
  }
}

// --- drawing with the font the build makes ----------------------------------------

TEST_F(clsWordTest, DrawnTextShowsInkWhereTheLayoutPutsIt) {
  // This uses the font files the build produces, not a made-up one, so the strip has real glyph
  // ink.
  const std::string base = std::string(MORROWGATE_BUILD_DIR) + "/fonts/Default";
  ASSERT_TRUE(fs::exists(base + ".gif") && fs::exists(base + ".txt")) << "build the fonts first";
  const std::string text = "Hi, Morrowgate! A b\r\nzq{|}";
  clsWord word;
  word.Initialize(base, 0);
  zumSprite3 strip;
  strip.Initialize(true, -1, -1, -1, base + ".gif", 0);
  // The strip is 90 equal cells side by side, one for each code from 33 to 122.
  const std::int32_t cellWidth = RoundToEven(strip.Width() / 90.0);
  const std::int32_t cellHeight = strip.Height();

  const std::array<std::int32_t, 3> info = word.TextInfo(text);
  ASSERT_GT(info[1], 0);
  // Two lines: the step down to the second line, which is 0.9 of a cell rounded, plus one full
  // cell.
  ASSERT_EQ(info[2], RoundToEven(cellHeight * 0.9) + cellHeight);
  // Where the ink must be: each placed cell's opaque strip pixels.
  std::vector<char> ink(static_cast<std::size_t>(info[1]) * info[2], 0);
  for (std::int16_t k = 1; k <= word.PlacedCount(); ++k) {
    const PlacedChar& placed = word.Placed(k);
    std::int32_t glyphInk = 0;
    for (std::int32_t j = 0; j < cellHeight; ++j) {
      for (std::int32_t i = 0; i < cellWidth; ++i) {
        // Cell index is Code - 33, because the first cell is code 33. Space has no cell and is
        // never placed. The braces and bar after z are skipped by the layout, so every placed code
        // falls in 33 to 122.
        if (strip.GetPixel(cellWidth * (placed.Code - 33) + i, j) == zumSprite3::kTransparent)
          continue;
        ++glyphInk;
        const std::int32_t x = placed.Left + i;
        const std::int32_t y = placed.Top + j;
        // Ink that the layout puts outside the measured box is left out of the expected map.
        if (x >= 0 && x < info[1] && y >= 0 && y < info[2]) ink[y * info[1] + x] = 1;
      }
    }
    EXPECT_GT(glyphInk, 0) << "glyph " << k << " has no ink in the strip";
  }

  // Drawn two ways: as a sprite of its own, and onto a canvas at an offset.
  const std::int32_t dx = 7;
  const std::int32_t dy = 11;
  std::unique_ptr<zumSprite3> sprite = word.CreateSprite(text);
  ASSERT_EQ(sprite->Width(), info[1]);
  ASSERT_EQ(sprite->Height(), info[2]);
  zumSprite3 canvas;
  // The canvas is larger than the text by dx on each side and dy above and below. Drawing at (dx,
  // dy) must leave that margin empty.
  canvas.Initialize(true, info[1] + 2 * dx, info[2] + 2 * dy, -1, "", -1);
  word.BitBlt(canvas.MainHDC(), canvas.MaskHDC(), text, dx, dy);

  std::int32_t mismatches = 0;
  // The scan covers the margin too. There the expected value is always no ink, which catches
  // drawing that strays outside the box.
  for (std::int32_t y = -dy; y < info[2] + dy; ++y) {
    for (std::int32_t x = -dx; x < info[1] + dx; ++x) {
      const bool inside = x >= 0 && x < info[1] && y >= 0 && y < info[2];
      const bool expected = inside && ink[y * info[1] + x] != 0;
      const bool onCanvas = canvas.GetPixel(x + dx, y + dy) != zumSprite3::kTransparent;
      const bool onSprite = inside && sprite->GetPixel(x, y) != zumSprite3::kTransparent;
      // The canvas is checked everywhere, but the sprite only inside its own size.
      if (onCanvas != expected || (inside && onSprite != expected)) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(clsWordTest, SpriteOfAnEmptyTextIsEmpty) {
  clsWord word;
  word.Initialize(Font(Widths({{'A', 30}})), 0);
  for (const char* text : {"", "   "}) {
    // Leading spaces are ignored, so "   " places nothing, just like "". Both give a sprite of
    // width 0 that has no mask DC.
    std::unique_ptr<zumSprite3> sprite = word.CreateSprite(text);
    EXPECT_EQ(sprite->Width(), 0) << '"' << text << '"';
    EXPECT_EQ(sprite->MaskHDC(), nullptr);
  }
}

}  // namespace
