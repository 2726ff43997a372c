// Formatted text of the drawing layer: where the ink lands, what it looks
// like, what measurement says, and that fonts come and go without leaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/FontCache.h"
#include "platform/gdi/FormFont.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GlyphFace.h"

namespace gdi {
namespace {

// Paint writes these values straight into the pixel memory and Find compares raw pixels against
// them, so the tests take a stored pixel to equal the COLORREF that was given.
constexpr COLORREF kPaper = 0xFFFFFF;
constexpr COLORREF kInk = 0x0000FF;
constexpr std::int32_t kWidth = 240;
constexpr std::int32_t kHeight = 120;

// Weight 400 is the normal weight and 700 bold in these tests; the test at HeightsAskForEm...
// treats a negative height as an em size and a positive one as a cell height.
LogFont Describe(const std::string& face, std::int32_t height, std::int32_t weight = 400,
                 bool italic = false) {
  LogFont font;
  font.faceName = face;
  font.height = height;
  font.weight = weight;
  font.italic = italic;
  return font;
}

// The bounding box of every pixel of one colour.
struct InkBox {
  // The edges start inverted, so the first matching pixel sets all four of them. With count 0 they
  // stay at these extremes; right and bottom are exclusive.
  std::int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  std::int64_t count = 0;
};

class GdiTextTest : public ::testing::Test {
 protected:
  // Every pixel starts as paper, and transparent mode means only glyph pixels change, so the ink
  // colour marks exactly what text drew. ASSERT_NE leaves SetUp early if the bitmap is null.
  void SetUp() override {
    dc_ = CreateCompatibleDC();
    bitmap_ = CreateCompatibleBitmap(kWidth, kHeight);
    ASSERT_NE(bitmap_, nullptr);
    oldBitmap_ = SelectBitmap(dc_, bitmap_);
    Paint(kPaper);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, kInk);
  }

  void TearDown() override {
    // The original font is restored only if Use ran at least once; the test's last font is deleted
    // only after it is deselected.
    if (font_ != nullptr) {
      SelectFont(dc_, oldFont_);
      DeleteFont(font_);
    }
    SelectBitmap(dc_, oldBitmap_);
    DeleteBitmap(bitmap_);
    DeleteDC(dc_);
  }

  // Each call deletes the test's previous font, which the select has just displaced. The DC's
  // original font is kept from the first call only: Use(A) stores the stock font in oldFont_, and
  // Use(B) then deletes A without touching oldFont_.
  void Use(const LogFont& description) {
    HFONT font = CreateFontIndirect(description);
    HFONT replaced = SelectFont(dc_, font);
    if (font_ != nullptr) {
      DeleteFont(font_);
    } else {
      oldFont_ = replaced;
    }
    font_ = font;
  }

  // Treats the bitmap memory as kWidth * kHeight 32-bit pixels in rows with no padding; Paint and
  // Find index it on that basis.
  std::uint32_t* Pixels() { return static_cast<std::uint32_t*>(GetBitmapPixels(bitmap_).data); }
  void Paint(COLORREF colour) { std::fill(Pixels(), Pixels() + kWidth * kHeight, colour); }

  // Example: matches at (3,4) and (5,2) give left 3, right 6, top 2, bottom 5 and count 2.
  InkBox Find(COLORREF colour) {
    InkBox box;
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        if (Pixels()[y * kWidth + x] != colour) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x + 1);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y + 1);
        ++box.count;
      }
    }
    return box;
  }

  std::int32_t Draw(std::string_view text, Rect rect, std::uint32_t format) {
    return DrawText(dc_, text, rect, format);
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HBITMAP oldBitmap_ = nullptr;
  HFONT font_ = nullptr;
  HFONT oldFont_ = nullptr;
};

// --- alignment -------------------------------------------------------------

enum class Along { kStart, kMiddle, kEnd };

struct AlignCase {
  std::uint32_t format;
  Along across;
  Along down;
};

class GdiTextAlignTest : public GdiTextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(GdiTextAlignTest, InkSitsInsideTheRectangleWhereTheFlagsSay) {
  const AlignCase& c = GetParam();
  Use(Describe("Arial", -16));
  const Rect rect{20, 10, 220, 110};
  Draw("Hello", rect, c.format);
  const InkBox ink = Find(kInk);
  ASSERT_GT(ink.count, 0);
  EXPECT_GE(ink.left, rect.left);
  EXPECT_LE(ink.right, rect.right);
  EXPECT_GE(ink.top, rect.top);
  EXPECT_LE(ink.bottom, rect.bottom);

  // before is the gap from the rectangle's start to the ink, and after is the gap from the ink to
  // its end. Start needs before ≤ 4 and after > 40; middle needs the two within 4 of each other;
  // end allows 5 at the far side and needs more than 40 before it.
  const auto check = [](Along along, std::int32_t before, std::int32_t after, const char* axis) {
    switch (along) {
      case Along::kStart:
        EXPECT_LE(before, 4) << axis;
        EXPECT_GT(after, 40) << axis;
        break;
      case Along::kMiddle:
        EXPECT_NEAR(before, after, 4) << axis;
        break;
      case Along::kEnd:
        EXPECT_LE(after, 5) << axis;  // room for the descent below the baseline
        EXPECT_GT(before, 40) << axis;
        break;
    }
  };
  check(c.across, ink.left - rect.left, rect.right - ink.right, "across");
  check(c.down, ink.top - rect.top, rect.bottom - ink.bottom, "down");
}

// The last case has DT_BOTTOM without DT_SINGLELINE and expects the ink at the top.
INSTANTIATE_TEST_SUITE_P(
    Flags, GdiTextAlignTest,
    ::testing::Values(AlignCase{DT_LEFT | DT_TOP, Along::kStart, Along::kStart},
                      AlignCase{DT_CENTER, Along::kMiddle, Along::kStart},
                      AlignCase{DT_RIGHT, Along::kEnd, Along::kStart},
                      AlignCase{DT_SINGLELINE | DT_VCENTER, Along::kStart, Along::kMiddle},
                      AlignCase{DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, Along::kEnd, Along::kEnd},
                      AlignCase{DT_SINGLELINE | DT_CENTER | DT_VCENTER, Along::kMiddle,
                                Along::kMiddle},
                      // Vertical alignment means nothing to text of several lines.
                      AlignCase{DT_BOTTOM, Along::kStart, Along::kStart}));

// --- clipping ------------------------------------------------------------

TEST_F(GdiTextTest, ClipsToTheRectangleUnlessToldNotTo) {
  Use(Describe("Arial", -20, 700));
  const Rect narrow{10, 10, 40, 30};
  struct Case {
    std::uint32_t format;
    bool beyond;
  };
  // The text is wider than the 30x20 rectangle. Without DT_NOCLIP all ink must stay inside; with
  // it, ink must spill past an edge, including when right-aligned, where the spill goes left.
  for (const Case& c : {Case{DT_SINGLELINE, false}, Case{DT_SINGLELINE | DT_NOCLIP, true},
                        Case{DT_SINGLELINE | DT_RIGHT | DT_NOCLIP, true}}) {
    Paint(kPaper);
    Draw("Wide text here", narrow, c.format);
    const InkBox ink = Find(kInk);
    ASSERT_GT(ink.count, 0) << c.format;
    const bool outside = ink.left < narrow.left || ink.right > narrow.right ||
                         ink.top < narrow.top || ink.bottom > narrow.bottom;
    EXPECT_EQ(outside, c.beyond) << c.format;
  }
}

TEST_F(GdiTextTest, TextPastTheBitmapEdgesIsCutThere) {
  Use(Describe("Arial", -40));
  // The rectangles run past each bitmap edge, span the whole int range, sit near INT32_MAX, and
  // one has its corners reversed. Each is drawn in three formats, and only a return without
  // crashing is checked.
  const Rect rects[] = {{-30, -20, 60, 20},
                        {200, 100, 400, 300},
                        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                        {INT32_MAX - 5, 0, INT32_MAX, 50},
                        {100, 50, 0, 0}};
  for (const Rect& rect : rects) {
    for (std::uint32_t format : {std::uint32_t{DT_NOCLIP}, DT_RIGHT | DT_NOCLIP,
                                 DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP}) {
      Draw("Edge", rect, format);  // must neither crash nor write outside the pixels
    }
  }
  SUCCEED();
}

// --- measurement -----------------------------------------------------------

TEST_F(GdiTextTest, CalcRectMeasuresWithoutDrawing) {
  Use(Describe("Arial", -16));
  // The extent of an empty string gives one line's height; it must be more than the 16-pixel em.
  const std::int32_t line = GetTextExtent(dc_, "").cy;
  ASSERT_GT(line, 16);
  struct Case {
    const char* text;
    std::uint32_t format;
    const char* widest;
    std::int32_t lines;
  };
  // Two lines report the width of the wider one. DT_SINGLELINE measures "alonger line", so the
  // newline adds no width. Empty text has zero lines and zero width.
  const Case cases[] = {{"Score", 0, "Score", 1},
                        {"a\nlonger line", 0, "longer line", 2},
                        {"a\nlonger line", DT_SINGLELINE, "alonger line", 1},
                        {"", 0, "", 0}};
  for (const Case& c : cases) {
    // A zero-size rectangle at (5,7): DT_CALCRECT must keep left and top and set right and bottom
    // from the measurement.
    Rect rect{5, 7, 5, 7};
    const std::int32_t height = DrawText(dc_, c.text, rect, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.lines * line) << c.text;
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 7);
    EXPECT_EQ(rect.right - rect.left, GetTextExtent(dc_, c.widest).cx) << c.text;
    EXPECT_EQ(rect.bottom - rect.top, c.lines * line) << c.text;
  }
  EXPECT_EQ(Find(kInk).count, 0);
}

TEST_F(GdiTextTest, LinesBreakAtLineEndsAndWhereWordsWrap) {
  Use(Describe("Arial", -16));
  const std::int32_t line = GetTextExtent(dc_, "").cy;
  const std::int32_t word = GetTextExtent(dc_, "bbb").cx;
  struct Case {
    const char* text;
    std::uint32_t format;
    std::int32_t lines;
  };
  // "\r\n" is one break and a lone "\r" is a break too. A trailing "\n" adds no line, while "\n\n"
  // leaves an empty line between the two words. With DT_WORDBREAK each three-letter word takes its
  // own line.
  const Case cases[] = {{"one", 0, 1},
                        {"one\ntwo", 0, 2},
                        {"one\r\ntwo\r\nthree", 0, 3},
                        {"one\rtwo", 0, 2},
                        {"one\n", 0, 1},
                        {"one\n\ntwo", 0, 3},
                        {"one\ntwo", DT_SINGLELINE, 1},
                        {"aaa bbb ccc", DT_WORDBREAK, 3},
                        {"aaa bbb ccc", 0, 1},
                        {"aaaaaaaaaaaa", DT_WORDBREAK, 1}};  // one long word stays whole
  for (const Case& c : cases) {
    Paint(kPaper);
    // The width fits "bbb" plus 2 pixels, so one word fits per line; DT_NOCLIP keeps ink that
    // spills past the width in the count.
    const Rect rect{10, 0, 10 + word + 2, kHeight};
    EXPECT_EQ(Draw(c.text, rect, c.format | DT_NOCLIP), c.lines * line) << c.text;
    const InkBox ink = Find(kInk);
    // The rectangle's top is 0, so the lowest ink must fall inside the last line: below (lines -
    // 1) * line and not past lines * line.
    EXPECT_GT(ink.bottom, (c.lines - 1) * line) << c.text;
    EXPECT_LE(ink.bottom, c.lines * line) << c.text;
  }
}

TEST_F(GdiTextTest, MeasurementGrowsWithTextAndSize) {
  struct Case {
    std::int32_t height;
    const char* text;
  };
  // Each case is larger than the one before in one way only.
  const Case cases[] = {{-12, "a"}, {-12, "ab"}, {-12, "abc"}, {-16, "abc"}, {-40, "abc"}};
  // Each case must be strictly wider than the one before and no shorter.
  Size previous;
  for (const Case& c : cases) {
    Use(Describe("Arial", c.height));
    const Size size = GetTextExtent(dc_, c.text);
    EXPECT_TRUE(size.cx > previous.cx && size.cy >= previous.cy) << c.height << " " << c.text;
    previous = size;
  }
}

TEST_F(GdiTextTest, HeightsAskForEmOrCellAndWidthsStretch) {
  Use(Describe("Arial", -30));
  const Size em30 = GetTextExtent(dc_, "Morrowgate");
  // Asking by the cell height that the -30 font measured must give back the same cell. Next, a
  // width of 30 stretches the glyphs past 1.5 times their width while keeping the height.
  Use(Describe("Arial", em30.cy));
  EXPECT_EQ(GetTextExtent(dc_, "Morrowgate").cy, em30.cy);  // the same font asked by its cell
  LogFont wide = Describe("Arial", -30);
  wide.width = 30;
  Use(wide);
  EXPECT_GT(GetTextExtent(dc_, "Morrowgate").cx, em30.cx * 3 / 2);
  EXPECT_EQ(GetTextExtent(dc_, "Morrowgate").cy, em30.cy);
}

TEST_F(GdiTextTest, EmptyTextDrawsNothing) {
  Use(Describe("Arial", -16));
  for (std::uint32_t format : {0u, DT_SINGLELINE | DT_VCENTER, std::uint32_t{DT_NOCLIP}}) {
    // Empty text returns a height of 0 in each format; then even opaque mode must leave every
    // pixel as paper.
    EXPECT_EQ(Draw("", {0, 0, 100, 50}, format), 0);
  }
  SetBkMode(dc_, OPAQUE);
  Draw("", {0, 0, 100, 50}, 0);
  EXPECT_EQ(Find(kPaper).count, kWidth * kHeight);
  EXPECT_EQ(GetTextExtent(dc_, "").cx, 0);
}

// --- characters beyond the ANSI code page ----------------------------------

// Text is UTF-8 (file names on this system are); bytes that do not form
// UTF-8 are read as the ANSI code page, so older texts still read.
TEST_F(GdiTextTest, Utf8DrawsItsCharactersAndOtherBytesDrawAsAnsi) {
  struct Case {
    const char* text;
    const char* same;  // the same characters, written the other way
  };
  // Each pair is drawn and measured both ways, and the pixels and widths must match exactly.
  const Case cases[] = {
      {"\xC3\x9Cn\xC3\xAF"
       "c\xC3\xB8"
       "d\xC3\xA9 M\xC3\xB6nster",
       "\xDCn\xEF"
       "c\xF8"
       "d\xE9 M\xF6nster"},
      {"\xE2\x82\xAC \xE2\x80\x94", "\x80 \x97"},
      {"\xC3\xA9\xE9", "\xE9\xE9"},                                      // a lone byte after UTF-8
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                                  // overlong: not UTF-8
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                  // a surrogate: not UTF-8
      {"x\xE6\x97", "x\xC3\xA6\xE2\x80\x94"},                            // cut short at the end
      {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},  // beyond U+10FFFF
  };
  Use(Describe("Arial", -20, 700));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.same);
    Paint(kPaper);
    const Rect rect{2, 2, kWidth, kHeight};
    Draw(c.text, rect, DT_NOCLIP);
    // A snapshot of the first drawing, compared after the other spelling is drawn on fresh paper.
    const std::vector<std::uint32_t> drawn(Pixels(), Pixels() + kWidth * kHeight);
    Paint(kPaper);
    Draw(c.same, rect, DT_NOCLIP);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), Pixels()));
    EXPECT_GT(Find(kInk).count, 0);
    EXPECT_EQ(GetTextExtent(dc_, c.text).cx, GetTextExtent(dc_, c.same).cx);
  }
}

// Characters the chosen face lacks come from another installed face that
// has them (DejaVu for Hebrew, WenQuanYi for Chinese and Japanese), on the
// same baseline, and measurement counts them as drawn.
TEST_F(GdiTextTest, CharactersTheFaceLacksComeFromAnotherFace) {
  const std::pair<const char*, const char*> pairs[] = {
      {"\xD7\x90", "\xD7\x91"},          // Hebrew alef, bet
      {"\xE6\x97\xA5", "\xE6\x9C\xAC"},  // the two signs of Japan
  };
  Use(Describe("Arial", -30, 700));
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first);
    std::vector<std::vector<std::uint32_t>> pictures;
    for (const char* text : {first, second}) {
      Paint(kPaper);
      // The measured width must equal the extent, and the ink must stay within the measured span
      // with one pixel of slack each side.
      Rect measured{10, 10, 10, 10};
      DrawText(dc_, text, measured, DT_CALCRECT);
      EXPECT_EQ(measured.right - measured.left, GetTextExtent(dc_, text).cx);
      Draw(text, {10, 10, kWidth, kHeight}, DT_NOCLIP);
      const InkBox ink = Find(kInk);
      EXPECT_GT(ink.count, 20);
      EXPECT_GE(ink.left, measured.left - 1);
      EXPECT_LE(ink.right, measured.right + 1);
      pictures.emplace_back(Pixels(), Pixels() + kWidth * kHeight);
    }
    // The face's own "missing" box would look the same for both.
    EXPECT_TRUE(pictures[0] != pictures[1]);
  }
  // Mixed with the face's own letters on one line, widths add up.
  const std::string name =
      "\xC3\x9Cn\xC3\xAF"
      "c\xC3\xB8"
      "d\xC3\xA9 M\xC3\xB6nster \xE6\x97\xA5\xE6\x9C\xAC";
  // The width of the mixed line must equal the sum of its parts measured one by one.
  EXPECT_EQ(GetTextExtent(dc_, name).cx, GetTextExtent(dc_,
                                                       "\xDCn\xEF"
                                                       "c\xF8"
                                                       "d\xE9 M\xF6nster ")
                                                 .cx +
                                             GetTextExtent(dc_, "\xE6\x97\xA5").cx +
                                             GetTextExtent(dc_, "\xE6\x9C\xAC").cx);
}

// --- the pixels themselves ------------------------------------------------

TEST_F(GdiTextTest, PixelsAreTextColourOrUntouched) {
  // Sizes, weights, italics and faces vary. Each pixel must be exactly ink or paper, so no blended
  // colours are written.
  const LogFont fonts[] = {Describe("Arial", -40, 700), Describe("Arial", -11),
                           Describe("Times New Roman", -24, 400, true),
                           Describe("MS Sans Serif", -16, 700, true)};
  for (const LogFont& font : fonts) {
    Use(font);
    Paint(kPaper);
    Draw("Quick brown fox \x80\xE9\xC5", {0, 0, kWidth, kHeight}, DT_NOCLIP);
    EXPECT_GT(Find(kInk).count, 50) << font.faceName;
    EXPECT_EQ(Find(kInk).count + Find(kPaper).count, kWidth * kHeight) << font.faceName;
  }
}

TEST_F(GdiTextTest, OpaqueModeFillsTheTextCellOnly) {
  Use(Describe("Arial", -16));
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, 0x00FF00);
  const Size extent = GetTextExtent(dc_, "Opaque");
  // The background must cover exactly the text cell at the rectangle's top-left corner. Ink plus
  // background pixels fill it, for example 950 pixels for a 50x19 extent.
  Draw("Opaque", {30, 20, 200, 100}, 0);
  const InkBox paper = Find(0x00FF00);
  const InkBox ink = Find(kInk);
  EXPECT_EQ(paper.left, 30);
  EXPECT_EQ(paper.top, 20);
  EXPECT_EQ(paper.right, 30 + extent.cx);
  EXPECT_EQ(paper.bottom, 20 + extent.cy);
  EXPECT_EQ(paper.count + ink.count, std::int64_t{extent.cx} * extent.cy);
}

TEST_F(GdiTextTest, MaskAndPictureGetInkOnTheSamePixels) {
  // How a sprite draws text: black into its white mask, colour into its
  // black picture. Opaque pixels and coloured pixels must coincide.
  HDC picture = CreateCompatibleDC();
  // One font is selected into both DCs. The mask DC draws black on the fixture's white paper and
  // the picture DC draws 0x82BEC3; every black mask pixel must pair with a coloured picture pixel,
  // and the reverse.
  HBITMAP pictureBitmap = CreateCompatibleBitmap(kWidth, kHeight);
  HBITMAP oldPicture = SelectBitmap(picture, pictureBitmap);
  SetBkMode(picture, TRANSPARENT);
  SetTextColor(picture, 0x82BEC3);
  SetTextColor(dc_, 0x000000);
  HFONT font = CreateFontIndirect(Describe("Arial", -40, 700, true));
  HFONT oldMaskFont = SelectFont(dc_, font);
  HFONT oldPictureFont = SelectFont(picture, font);

  Rect rect{5, 5, 200, 100};
  DrawText(dc_, "Gripped!", rect, DT_NOCLIP);
  DrawText(picture, "Gripped!", rect, DT_NOCLIP);
  const auto* mask = static_cast<const std::uint32_t*>(GetBitmapPixels(bitmap_).data);
  const auto* colour = static_cast<const std::uint32_t*>(GetBitmapPixels(pictureBitmap).data);
  std::int64_t opaque = 0;
  for (std::int32_t i = 0; i < kWidth * kHeight; ++i) {
    ASSERT_TRUE(mask[i] == 0 || mask[i] == 0xFFFFFF) << i;
    ASSERT_EQ(mask[i] == 0, colour[i] == 0x82BEC3) << i;
    opaque += mask[i] == 0;
  }
  EXPECT_GT(opaque, 100);

  // Both DCs give up the shared font before it is deleted.
  SelectFont(dc_, oldMaskFont);
  SelectFont(picture, oldPictureFont);
  DeleteFont(font);
  SelectBitmap(picture, oldPicture);
  DeleteBitmap(pictureBitmap);
  DeleteDC(picture);
}

TEST_F(GdiTextTest, MonochromeTargetsGetOnlyZeroOrOne) {
  HDC dc = CreateCompatibleDC();
  HBITMAP mono = CreateMonochromeBitmap(100, 40);
  HBITMAP old = SelectBitmap(dc, mono);
  HFONT font = CreateFontIndirect(Describe("Arial", -20));
  HFONT oldFont = SelectFont(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  Rect rect{0, 0, 100, 40};
  DrawText(dc, "Mask", rect, 0);
  const PixelView view = GetBitmapPixels(mono);
  // The bytes are read one per pixel with a row stride. With white text, each glyph pixel must be
  // 1 and every other byte 0.
  const auto* bytes = static_cast<const std::uint8_t*>(view.data);
  std::int64_t ones = 0;
  for (std::int32_t y = 0; y < view.height; ++y) {
    for (std::int32_t x = 0; x < view.width; ++x) {
      const std::uint8_t b = bytes[y * view.strideBytes + x];
      ASSERT_LE(b, 1);
      ones += b;
    }
  }
  EXPECT_GT(ones, 20);
  SelectFont(dc, oldFont);
  DeleteFont(font);
  SelectBitmap(dc, old);
  DeleteBitmap(mono);
  DeleteDC(dc);
}

TEST_F(GdiTextTest, EscapementTurnsTheBaselineCounterClockwise) {
  LogFont font = Describe("Arial", -20);
  // The escapement is in tenths of a degree, so 900 is a quarter turn. The ink must run upward
  // from the rectangle's top-left corner, no wider than one line height.
  font.escapement = 900;
  Use(font);
  const Rect rect{100, 110, 200, 120};
  Draw("Upward", rect, DT_NOCLIP);
  const InkBox ink = Find(kInk);
  ASSERT_GT(ink.count, 30);
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));  // runs up, not across
  EXPECT_LE(ink.bottom, rect.top + 1);                          // from the reference point upward
  EXPECT_GE(ink.left, rect.left);
  EXPECT_LE(ink.right, rect.left + GetTextExtent(dc_, "").cy + 1);

  // A whole turn is no turn at all.
  const std::vector<std::uint32_t> turned(Pixels(), Pixels() + kWidth * kHeight);
  // 4500 is 3600 + 900, a whole turn more than before, so the picture must match the one from 900.
  font.escapement = 3600 + 900;
  Use(font);
  Paint(kPaper);
  Draw("Upward", rect, DT_NOCLIP);
  EXPECT_TRUE(std::equal(turned.begin(), turned.end(), Pixels()));
}

// --- fonts and faces -------------------------------------------------------

TEST(FontCacheTest, FacesResolveThroughFontconfig) {
  struct Case {
    LogFont font;
    const char* family;  // null: any face will do
    const char* fileHas;
  };
  // The first three cases name the family and a style word that the face's file name must contain.
  // The others accept any face; their empty fileHas string matches every file name. Each face must
  // still load and report a positive line height.
  const Case cases[] = {
      {Describe("Arial", -40, 700), "Liberation Sans", "Bold"},
      {Describe("arial", -16, 400, true), "Liberation Sans", "Italic"},
      {Describe("Arial", -16), "Liberation Sans", "Regular"},
      {Describe("MS Sans Serif", -16), nullptr, ""},
      {Describe("No Such Face At All", -16), nullptr, ""},
      {Describe("", 0), nullptr, ""},
  };
  for (const Case& c : cases) {
    GlyphFace* face = FontCache::Instance().Resolve(c.font);
    ASSERT_NE(face, nullptr) << c.font.faceName;
    EXPECT_TRUE(face->Ok());
    if (c.family) {
      EXPECT_EQ(face->Family(), c.family);
    }
    EXPECT_NE(face->File().find(c.fileHas), std::string::npos) << face->File();
    EXPECT_GT(face->LineHeight(), 0);
  }
}

TEST(FontCacheTest, TheSameDescriptionFindsTheSameFace) {
  FontCache& cache = FontCache::Instance();
  GlyphFace* first = cache.Resolve(Describe("Arial", -37, 700));
  const std::size_t faces = cache.FaceCount();
  // The face name is matched regardless of case and reuses the face without adding one, while a
  // different size or weight gives a different face.
  EXPECT_EQ(cache.Resolve(Describe("ARIAL", -37, 700)), first);
  EXPECT_EQ(cache.FaceCount(), faces);
  EXPECT_NE(cache.Resolve(Describe("Arial", -38, 700)), first);
  EXPECT_NE(cache.Resolve(Describe("Arial", -37, 400)), first);
}

TEST(FontCacheTest, AnsiBytesMapToTheirCodePoints) {
  // Pairs ANSI bytes with the code points they must map to; some map to themselves and some do
  // not.
  const std::pair<unsigned char, char32_t> cases[] = {
      {'A', U'A'}, {0x80, 0x20AC}, {0x92, 0x2019}, {0x9F, 0x0178}, {0xA0, 0xA0}, {0xE9, 0xE9}};
  for (const auto& [byte, cp] : cases) EXPECT_EQ(GlyphFace::CodePoint(byte), cp) << int(byte);
}

TEST(GdiTextObjectsTest, DrawingWithFreshFontsLeavesNoObjectsBehind) {
  platform::FormFont& form = platform::FormFont::Instance();
  // Taken before anything is created, so the count must come back to this after 40 rounds of
  // creating, selecting and deleting fonts.
  const std::int64_t before = LiveObjectCount();
  HDC dc = CreateCompatibleDC();
  HBITMAP bitmap = CreateCompatibleBitmap(300, 60);
  HBITMAP old = SelectBitmap(dc, bitmap);
  for (int i = 0; i < 40; ++i) {
    // What the caption helper does on every call.
    form.Set("Arial", i % 2 ? 30 : 20, true, false);
    // The height cycles through -40, -39 and -38, and the form's size alternates between 20 and
    // 30.
    HFONT font = CreateFontIndirect(Describe("Arial", -40 + i % 3, 700));
    HFONT replaced = SelectFont(dc, font);
    Rect rect{0, 0, 300, 25};
    DrawText(dc, "Monsters left: 12", rect, DT_RIGHT | DT_NOCLIP);
    SelectFont(dc, replaced);
    DeleteFont(font);
  }
  SelectBitmap(dc, old);
  DeleteBitmap(bitmap);
  DeleteDC(dc);
  EXPECT_EQ(LiveObjectCount(), before);
}

// --- the service window's font --------------------------------------------

TEST(FormFontTest, PointsBecomePixelsAtNinetySixDotsPerInch) {
  platform::FormFont& form = platform::FormFont::Instance();
  struct Case {
    double points;
    bool bold;
    bool italic;
    std::int32_t height;
  };
  // 1.875 and 2.625 points are 2.5 and 3.5 pixels: halves go to even.
  const Case cases[] = {{12, false, false, -16},
                        {30, true, false, -40},
                        {20, true, true, -27},
                        {1.875, false, false, -2},
                        {2.625, false, false, -4}};
  // Pixels are points * 96 / 72, halves rounded to even: 12 → 16, 30 → 40, 20 → 26.67 → 27, 1.875
  // → 2.5 → 2, 2.625 → 3.5 → 4.
  for (const Case& c : cases) {
    form.Set("Arial", c.points, c.bold, c.italic);
    // Read the font back the way the toolkit does: by swapping the stock one in.
    HFONT current = SelectFont(form.Hdc(), GetStockFixedFont());
    SelectFont(form.Hdc(), current);
    const LogFont font = GetFontDescription(current);
    EXPECT_EQ(font.height, c.height) << c.points;
    EXPECT_EQ(font.weight, c.bold ? 700 : 400);
    EXPECT_EQ(font.italic, c.italic);
    EXPECT_EQ(font.faceName, "Arial");
  }
}

TEST(FormFontTest, MeasuresTextInTheCurrentFont) {
  platform::FormFont& form = platform::FormFont::Instance();
  form.Set("Arial", 12, false, false);
  const float small = form.TextWidth("Monsters");
  const float line = form.TextHeight("Monsters");
  EXPECT_GT(small, 30);
  EXPECT_GE(line, 16);
  // Empty text still measures one line, two lines double it, and a multi-line width is that of the
  // widest line.
  EXPECT_EQ(form.TextHeight(""), line);
  EXPECT_EQ(form.TextHeight("a\nb"), 2 * line);
  EXPECT_EQ(form.TextWidth("a\nMonsters"), small);
  form.Set("Arial", 30, true, false);
  EXPECT_GT(form.TextWidth("Monsters"), 2 * small);
  EXPECT_GT(form.TextHeight("Monsters"), 2 * line);
  // Even with a negative point size, text must still measure taller than zero.
  form.Set("Arial", -5, false, false);  // nonsense sizes fall back to the default
  EXPECT_GT(form.TextHeight("x"), 0);
}

}  // namespace
}  // namespace gdi
