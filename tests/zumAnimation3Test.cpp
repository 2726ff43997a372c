// Sheet animation: frame size from the sheet, jumping and wrapping, speeds,
// the sheet errors, and drawing one frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/GameError.h"
#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/zumAnimation3.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;

// Each frame of the 256 x 64 sheet of 8 x 2 frames has its own colour, a
// marker pixel at (1, 2) and a transparent pixel at (3, 3).
std::int32_t FrameColour(int column, int row) {
  // Columns step the colour by 0x10 and rows by 0x1000, so the 16 frames never share a colour. For
  // example, frame (5, 1) gives 0x204060 + 0x50 + 0x1000 = 0x2050B0.
  return 0x204060 + column * 0x10 + row * 0x1000;
}
constexpr std::int32_t kMarker = 0x0000FF;

struct Sheet {
  // The tests rely on zumAnimation3::Initialize reading the grid back from this sprite. Passing a
  // zero here is how the missing-grid errors are provoked.
  Sheet(std::int32_t width, std::int32_t height, std::int32_t numberX, std::int32_t numberY) {
    sprite.Initialize(true, width, height, 0, "", -1);
    sprite.NumberX(numberX);
    sprite.NumberY(numberY);
  }
  void PaintFrames() {
    // The loop bounds are fixed, so this only fits the 256 x 64 sheet of 32-pixel frames.
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int left = column * 32;
        const int top = row * 32;
        // The frame rectangle is painted first so the marker and the transparent pixel drawn after
        // it land on top.
        sprite.DrawRectangle(left, top, left + 32, top + 32, FrameColour(column, row));
        sprite.DrawPixel(left + 1, top + 2, kMarker);
        sprite.DrawPixel(left + 3, top + 3, zumSprite3::kTransparent);
      }
    }
  }
  zumSprite3 sprite;
};

// Returns the number Initialize throws and passes its text out through the pointer. When the sheet
// is accepted it returns 0 and leaves the text untouched.
std::int32_t ErrorOf(Sheet& sheet, std::string* text) {
  zumAnimation3 animation;
  try {
    animation.Initialize(sheet.sprite);
  } catch (const GameError& error) {
    *text = error.text;
    return error.number;
  }
  return 0;
}

TEST(zumAnimation3Test, FramesOfTheSheet) {
  Sheet sheet(256, 64, 8, 2);
  zumAnimation3 animation;
  animation.Initialize(sheet.sprite);
  // A 256 x 64 sheet split 8 x 2 gives 32 x 32 frames: 256 / 8 and 64 / 2.
  EXPECT_EQ(animation.SpriteXLimit(), 8);
  EXPECT_EQ(animation.SpriteYLimit(), 2);
  EXPECT_EQ(animation.Width(), 32);
  EXPECT_EQ(animation.Height(), 32);
  // The animation draws through the sheet's own contexts, not through copies of them.
  EXPECT_EQ(animation.MainHDC(), sheet.sprite.MainHDC());
  EXPECT_EQ(animation.MaskHDC(), sheet.sprite.MaskHDC());
  // Writing the size only refreshes it from the sheet.
  animation.Size(5, 7);
  EXPECT_EQ(animation.Width(), 32);
  EXPECT_EQ(animation.Height(), 32);
}

TEST(zumAnimation3Test, JumpsWrapIntoTheSheet) {
  struct Case {
    std::int32_t x, y;
    std::int32_t column, row;
  };
  // Jumps wrap with a floored remainder: -9 on 8 columns becomes 7, -1 on 2 rows becomes 1, and 16
  // and 2 both wrap to 0.
  const Case cases[] = {
      {9, -1, 1, 1}, {-8, 0, 0, 0}, {-9, 0, 7, 0}, {7, 1, 7, 1}, {16, 2, 0, 0}, {-1, -2, 7, 0},
  };
  Sheet sheet(256, 64, 8, 2);
  zumAnimation3 animation;
  animation.Initialize(sheet.sprite);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // SpriteSet and the single-axis setters must wrap alike. Resetting to (3, 0) between them
    // makes sure the second pair really moves the frame.
    animation.SpriteSet(c.x, c.y);
    EXPECT_EQ(animation.SpriteX(), c.column);
    EXPECT_EQ(animation.SpriteY(), c.row);
    animation.SpriteSet(3, 0);
    animation.SpriteX(c.x);
    animation.SpriteY(c.y);
    EXPECT_EQ(animation.SpriteX(), c.column);
    EXPECT_EQ(animation.SpriteY(), c.row);
  }
}

TEST(zumAnimation3Test, RotateAdvancesByAShareOfTheSheet) {
  struct Case {
    std::int32_t rotateX, rotateY;
    std::vector<std::int32_t> columns, rows;  // after each Rotate
  };
  // Rotate values are shares of 10000 of the sheet. On 8 columns, 5000 moves 4 frames and 1250
  // moves 1. 625 moves half a frame, so the column only changes on every second call (0, 1, 1).
  // 10000 goes round the whole sheet back to the start. On 2 rows, 5000 and -5000 both flip
  // between rows 1 and 0.
  const Case cases[] = {
      {5000, 0, {4, 0, 4}, {0, 0, 0}},  // half the sheet per call
      {1250, 0, {1, 2, 3}, {0, 0, 0}},       {-1250, 0, {7, 6, 5}, {0, 0, 0}},
      {625, 0, {0, 1, 1}, {0, 0, 0}},  // half a frame per call
      {10000, -10000, {0, 0, 0}, {0, 0, 0}}, {0, 5000, {0, 0, 0}, {1, 0, 1}},
      {0, -5000, {0, 0, 0}, {1, 0, 1}},
  };
  Sheet sheet(256, 64, 8, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rotateX) + "," + std::to_string(c.rotateY));
    // Each case gets a fresh animation so its Rotate sequence starts at frame (0, 0).
    zumAnimation3 animation;
    animation.Initialize(sheet.sprite);
    animation.RotateSet(c.rotateX, c.rotateY);
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      animation.Rotate();
      EXPECT_EQ(animation.SpriteX(), c.columns[i]) << i;
      EXPECT_EQ(animation.SpriteY(), c.rows[i]) << i;
    }
  }
}

TEST(zumAnimation3Test, SheetsThatDoNotDivideRaise) {
  struct Case {
    std::int32_t width, height, numberX, numberY;
    std::uint32_t number;
    const char* text;
  };
  // With both counts zero only the NumberX text is raised, so NumberX is checked before NumberY.
  const Case cases[] = {
      {250, 64, 8, 2, 0x80040002u, "Can't divide bitmap width '250' evenly into '8' sprites."},
      {256, 65, 8, 2, 0x80040002u, "Can't divide bitmap height '65' evenly into '2' sprites."},
      {256, 64, 0, 0, 0x80040003u,
       "Sprite passed to zumAnimation did not have NumberX initialized."},
      {256, 64, 8, 0, 0x80040003u,
       "Sprite passed to zumAnimation did not have NumberY initialized."},
  };
  for (const Case& c : cases) {
    Sheet sheet(c.width, c.height, c.numberX, c.numberY);
    std::string text;
    EXPECT_EQ(ErrorOf(sheet, &text), static_cast<std::int32_t>(c.number));
    EXPECT_EQ(text, c.text);
  }
}

// A plain white surface to draw onto.
struct Canvas {
  // The surface is filled white so anything the animation leaves untouched reads back as kWhite.
  Canvas() { surface.Initialize(false, 100, 100, kWhite, "", 0); }
  std::int32_t At(int x, int y) const {
    return static_cast<std::int32_t>(gdi::GetPixel(surface.MainHDC(), x, y));
  }
  zumSprite3 surface;
};

TEST(zumAnimation3Test, BlitDrawsTheCurrentFrameWithItsTransparency) {
  Sheet sheet(256, 64, 8, 2);
  sheet.PaintFrames();
  zumAnimation3 animation;
  animation.Initialize(sheet.sprite);
  // Frame (5, 1) lies at (160, 32) in the sheet. Drawn at (10, 20), its 32 x 32 pixels cover (10,
  // 20) to (41, 51). The marker at (1, 2) therefore shows at (11, 22), and the transparent pixel
  // at (3, 3) leaves (13, 23) white.
  animation.SpriteSet(5, 1);
  Canvas canvas;
  animation.BitBlt(canvas.surface.MainHDC(), nullptr, 10, 20);
  EXPECT_EQ(canvas.At(10, 20), FrameColour(5, 1));
  EXPECT_EQ(canvas.At(11, 22), kMarker);
  EXPECT_EQ(canvas.At(13, 23), kWhite);  // transparent
  EXPECT_EQ(canvas.At(41, 51), FrameColour(5, 1));
  EXPECT_EQ(canvas.At(42, 52), kWhite);  // outside the frame
}

TEST(zumAnimation3Test, WithADestinationMaskThePictureStillGetsTheMask) {
  Sheet sheet(256, 64, 8, 2);
  sheet.PaintFrames();
  zumAnimation3 animation;
  animation.Initialize(sheet.sprite);
  Canvas canvas;
  Canvas mask;
  // With a destination mask, the frame's mask is written there too: opaque pixels turn black and
  // the transparent one stays white.
  animation.BitBlt(canvas.surface.MainHDC(), mask.surface.MainHDC(), 0, 0);
  // White ANDed with the mask, then the frame ORed: the frame's exact colour.
  EXPECT_EQ(canvas.At(0, 0), FrameColour(0, 0));
  EXPECT_EQ(canvas.At(3, 3), kWhite);
  EXPECT_EQ(mask.At(0, 0), 0);
  EXPECT_EQ(mask.At(3, 3), kWhite);
}

TEST(zumAnimation3Test, StretchBltScalesTheFrame) {
  Sheet sheet(256, 64, 8, 2);
  sheet.PaintFrames();
  zumAnimation3 animation;
  animation.Initialize(sheet.sprite);
  animation.SpriteSet(2, 0);
  Canvas canvas;
  // Stretching 32 x 32 to 64 x 96 doubles x and triples y. The marker at (1, 2) fills x 2 to 3 and
  // y 6 to 8, the transparent pixel at (3, 3) fills x 6 to 7 and y 9 to 11, and (64, 0) is just
  // past the frame.
  animation.StretchBlt(canvas.surface.MainHDC(), nullptr, 0, 0, 64, 96);
  const struct {
    int x, y;
    std::int32_t colour;
  } cases[] = {
      {0, 0, FrameColour(2, 0)}, {2, 6, kMarker},
      {3, 8, kMarker},           {6, 9, kWhite},
      {7, 11, kWhite},           {63, 95, FrameColour(2, 0)},
      {64, 0, kWhite},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canvas.At(c.x, c.y), c.colour) << c.x << "," << c.y;
  }
}

TEST(zumAnimation3Test, WithoutASheetNothingIsDrawnOrMoved) {
  zumAnimation3 animation;
  // Before Initialize every call is ignored: the frame stays at column 0, there are no contexts,
  // and blitting draws nothing.
  animation.SpriteSet(3, 3);
  animation.RotateSet(5000, 5000);
  animation.Rotate();
  EXPECT_EQ(animation.SpriteX(), 0);
  EXPECT_EQ(animation.MainHDC(), nullptr);
  Canvas canvas;
  animation.BitBlt(canvas.surface.MainHDC(), nullptr, 0, 0);
  EXPECT_EQ(canvas.At(0, 0), kWhite);

  Sheet sheet(256, 64, 8, 2);
  animation.Initialize(sheet.sprite);
  // Terminate drops the sheet's contexts, and a later blit draws nothing.
  animation.Terminate();
  EXPECT_EQ(animation.MaskHDC(), nullptr);
  animation.BitBlt(canvas.surface.MainHDC(), nullptr, 0, 0);
  EXPECT_EQ(canvas.At(0, 0), kWhite);
}

}  // namespace
