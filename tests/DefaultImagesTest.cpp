// The title cards the build paints into images/ beside the program, read as
// the player sees them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"
#include "tests/ScratchFolderTest.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

const std::string kImages = std::string(MORROWGATE_BUILD_DIR) + "/images";

// Where a text's pixels are, as a grid of flags.
struct Shape {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<bool> set;
  bool At(std::int32_t x, std::int32_t y) const {
    return set[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

// The pixels of a bitmap that have the colour.
Shape PixelsOf(gdi::HBITMAP bitmap, gdi::COLORREF colour) {
  const gdi::PixelView view = gdi::GetBitmapPixels(bitmap);
  Shape shape{view.width, view.height, {}};
  for (std::int32_t y = 0; y < view.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(view.data) + y * view.strideBytes);
    for (std::int32_t x = 0; x < view.width; ++x)
      shape.set.push_back((row[x] & 0xFFFFFF) == colour);
  }
  return shape;
}

// The text as the card painter writes it (Arial), cut to its pixels.
Shape Written(const std::string& text, double points, bool bold = false) {
  constexpr std::int32_t kWidth = 800;
  constexpr std::int32_t kHeight = 60;
  zumSprite3 canvas;
  canvas.Initialize(false, kWidth, kHeight, 0, "", 0);
  canvas.Font("Arial", points, bold, false);
  canvas.DrawText(text, 0, 0, 0xFFFFFF, gdi::DT_LEFT, 0, kWidth, kHeight, 0, 0);
  const Shape all = PixelsOf(gdi::GetSelectedBitmap(canvas.MainHDC()), 0xFFFFFF);
  std::int32_t left = kWidth, top = kHeight, right = -1, bottom = -1;
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      if (!all.At(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Shape cut{right - left + 1, bottom - top + 1, {}};
  for (std::int32_t y = top; y <= bottom; ++y)
    for (std::int32_t x = left; x <= right; ++x) cut.set.push_back(all.At(x, y));
  return cut;
}

// Whether the shape stands somewhere in the picture exactly: its pixels set
// and no others inside its box.
bool Contains(const Shape& picture, const Shape& shape) {
  for (std::int32_t top = 0; top + shape.height <= picture.height; ++top) {
    for (std::int32_t left = 0; left + shape.width <= picture.width; ++left) {
      bool same = true;
      for (std::int32_t y = 0; y < shape.height && same; ++y) {
        for (std::int32_t x = 0; x < shape.width && same; ++x) {
          same = picture.At(left + x, top + y) == shape.At(x, y);
        }
      }
      if (same) return true;
    }
  }
  return false;
}

class DefaultImagesTest : public ScratchFolderTest {};

// On a wide screen the first monster may rise just beyond the edge of the
// view: the instructions card tells a new player how to find it.
TEST_F(DefaultImagesTest, TheInstructionsCardSaysHowToFindTheMonster) {
  constexpr gdi::COLORREF kInk = 228 | (228 << 8) | (236 << 16);
  const platform::LoadedPicture card =
      platform::LoadPictureFile(kImages + "/Title_2Instructions.gif");
  ASSERT_NE(card.bitmap.get(), nullptr) << card.message;
  const Shape ink = PixelsOf(card.bitmap.get(), kInk);
  EXPECT_TRUE(Contains(ink, Written("a pointer shows where the monster is", 12)));
  // The other lines are found the same way, so the search itself is sound.
  EXPECT_TRUE(Contains(ink, Written("end the game", 12)));
  EXPECT_FALSE(Contains(ink, Written("end the gamf", 12)));
  // The card, shown 48 pixels down, fits on a 1024 x 768 screen.
  EXPECT_LE(48 + gdi::GetBitmapSize(card.bitmap.get()).cy, 768);
}

// What a new player must learn from the cards alone: how long a strike is
// charged, what F does, the keys of the window, the sinking monster, and where
// the player's own monsters go.
TEST_F(DefaultImagesTest, TheCardsTellTheChargeTheKeysAndThePlayersFolders) {
  constexpr gdi::COLORREF kInk = 228 | (228 << 8) | (236 << 16);
  constexpr gdi::COLORREF kGold = 244 | (214 << 8) | (120 << 16);
  constexpr gdi::COLORREF kDim = 170 | (172 << 8) | (190 << 16);
  const struct {
    const char* card;
    gdi::COLORREF colour;
    double points;
    bool bold;
    const char* text;
  } cases[] = {
      {"Title_2Instructions", kInk, 12, false, "hold Z about a second, then release"},
      {"Title_2Instructions", kInk, 12, false, "its next wound fells it"},
      {"Title_2Instructions", kGold, 12, true, "M"},
      {"Title_2Instructions", kInk, 12, false, "sound on / off"},
      {"Title_2Instructions", kGold, 12, true, "F11, Alt+Enter"},
      {"Title_2Instructions", kInk, 12, false, "full screen"},
      {"Title_2Instructions", kGold, 12, true, "F12"},
      {"Title_2Instructions", kInk, 12, false, "screenshot"},
      {"Title_2Instructions", kGold, 12, true, "Escape"},
      {"Title_2Instructions", kGold, 12, true, "Let go when a defeated monster sinks"},
      {"Text_Readme", kInk, 11, false, "JPEG or WebP)"},
      {"Text_Readme", kInk, 11, false, "~/.local/share/morrowgate/Monsters,"},
      {"Text_Readme", kInk, 11, false, "Delete History.ini beside it"},
      {"Text_Readme", kInk, 11, false, "(morrowgate --verbose shows where)."},
      {"Text_Success", kDim, 11, false, "JPEG or WebP)"},
      {"Text_Success", kDim, 11, false, "~/.local/share/morrowgate/Monsters,"},
      {"Text_Success", kDim, 11, false, "(morrowgate --verbose shows where)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.card) + ": " + c.text);
    const platform::LoadedPicture card = platform::LoadPictureFile(kImages + "/" + c.card + ".gif");
    ASSERT_NE(card.bitmap.get(), nullptr) << card.message;
    EXPECT_TRUE(Contains(PixelsOf(card.bitmap.get(), c.colour), Written(c.text, c.points, c.bold)));
  }
}

}  // namespace
