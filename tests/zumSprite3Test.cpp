// The sprite surface: building from files and blank areas, masks, the
// properties that rebuild, errors, drawing, copies, and that nothing leaks.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/GameError.h"
#include "platform/gdi/FormFont.h"
#include "platform/gdi/Gdi.h"
#include "tests/ScratchFolderTest.h"
#include "toolkit/graphics/zumSprite3.h"
#include "tools/PaintedFile.h"

namespace {

namespace fs = std::filesystem;

// The file error also comes with the refusal to undo Sprite. The video-memory error comes with any
// surface that can't be built, including one with a side of 0.
constexpr std::int32_t kFileError = static_cast<std::int32_t>(0x80040001u);
constexpr std::int32_t kVideoMemoryError = static_cast<std::int32_t>(0x80040002u);
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kGreen = 0x00FF00;
constexpr std::int32_t kBlue = 0xFF0000;
constexpr std::int32_t kWhite = 0xFFFFFF;

// A temporary folder of test pictures, gone with the fixture.
class zumSprite3Test : public ScratchFolderTest {
 protected:
  // Writes a GIF painted pixel by pixel by the function.
  std::string Gif(const std::string& name, int w, int h,
                  const std::function<std::int32_t(int, int)>& colour) {
    const std::string path = (folder_ / name).string();
    // The painter's int32 colours are handed on as uint32. The write must succeed, but the path is
    // returned either way.
    EXPECT_TRUE(WritePaintedGif(path, w, h, [&colour](std::int32_t x, std::int32_t y) {
      return static_cast<std::uint32_t>(colour(x, y));
    }));
    return path;
  }

  std::string Bytes(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    // Writes the bytes unchanged in binary mode, so cut and malformed pictures reach the loader
    // exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Black transparent frame around a red block with one green pixel.
  static std::int32_t Framed(int x, int y) {
    // The border is the outermost ring of a 40 x 25 picture (x 0 and 39, y 0 and 24), so any other
    // size puts it in the wrong place.
    if (x == 0 || y == 0 || x == 39 || y == 24) return 0;
    return x == 5 && y == 5 ? kGreen : kRed;
  }
};

// Runs the action and returns the GameError number it throws, filling in the text when asked.
// Returns 0 when nothing is thrown; other exceptions pass through.
std::int32_t ErrorNumber(const std::function<void()>& action, std::string* text = nullptr) {
  try {
    action();
  } catch (const GameError& error) {
    if (text != nullptr) *text = error.text;
    return error.number;
  }
  return 0;
}

TEST_F(zumSprite3Test, PictureFileSizedFromTheFileWithBlackTransparent) {
  const std::string path = Gif("monster.gif", 40, 25, Framed);
  zumSprite3 s;
  // With -1 for the size, the surface takes the file's 40 x 25. Black border pixels become
  // transparent: the mask reads white there and black over the picture.
  s.Initialize(-1, -1, -1, -1, path, 0);
  EXPECT_EQ(s.Width(), 40);
  EXPECT_EQ(s.Height(), 25);
  EXPECT_EQ(s.GetPixel(0, 0), zumSprite3::kTransparent);
  EXPECT_EQ(s.GetPixel(39, 24), zumSprite3::kTransparent);
  EXPECT_EQ(s.GetPixel(1, 1), kRed);
  EXPECT_EQ(s.GetPixel(5, 5), kGreen);
  EXPECT_EQ(s.GetPixel(40, 0), zumSprite3::kTransparent);  // outside a sprite
  EXPECT_EQ(gdi::GetPixel(s.MaskHDC(), 0, 0), static_cast<gdi::COLORREF>(kWhite));
  EXPECT_EQ(gdi::GetPixel(s.MaskHDC(), 1, 1), 0u);
}

TEST_F(zumSprite3Test, PixelsTheFileMarksTransparentReadAsBlack) {
  // A 2 x 1 GIF: red, then palette entry 1 (green) marked transparent.
  const std::string gif(
      "GIF89a\x02\x00\x01\x00\x80\x00\x00"
      "\xFF\x00\x00\x00\xFF\x00"
      "\x21\xF9\x04\x01\x00\x00\x01\x00"
      "\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00"
      "\x02\x02\x44\x0A\x00\x3B",
      41);
  zumSprite3 s;
  // On this maskless surface the pixel the file marks transparent reads as 0, not as its palette
  // colour.
  s.Initialize(0, -1, -1, -1, Bytes("keyed.gif", gif), 0);
  EXPECT_EQ(s.GetPixel(0, 0), kRed);
  EXPECT_EQ(s.GetPixel(1, 0), 0);
}

TEST_F(zumSprite3Test, BlankSurfaces) {
  {
    zumSprite3 canvas;
    // A 300 x 300 sprite canvas starts wholly transparent with a black picture, and it reports 0
    // as its transparent colour.
    canvas.Initialize(-1, 300, 300, 0, "", -1);
    EXPECT_EQ(canvas.TransparentColor(), 0);
    for (auto [x, y] : {std::pair{0, 0}, {299, 299}, {150, 7}}) {
      EXPECT_EQ(canvas.GetPixel(x, y), zumSprite3::kTransparent);
      EXPECT_EQ(gdi::GetPixel(canvas.MainHDC(), x, y), 0u);
    }
  }
  {
    zumSprite3 plain;
    // A first argument of 0 builds no mask. Every pixel then reads its own colour, and a point off
    // the surface reads -1 instead of transparent.
    plain.Initialize(0, 100, 50, kRed, "", 0);
    EXPECT_EQ(plain.MaskHDC(), nullptr);
    EXPECT_EQ(plain.GetPixel(0, 0), kRed);
    EXPECT_EQ(plain.GetPixel(99, 49), kRed);
    EXPECT_EQ(plain.GetPixel(100, 0), -1);  // outside a surface without mask
  }
}

TEST_F(zumSprite3Test, ClsOnAnUnfilledBlankSpriteOnlyRecomputesTheMask) {
  zumSprite3 s;
  s.Initialize(-1, 10, 10, -1, "", 0);
  // Writing straight to the picture context leaves the mask stale, so GetPixel still says
  // transparent. Cls on a surface built with no fill (-1) keeps the picture and rebuilds the mask
  // from it. That exposes the blue pixel while the black ones stay transparent.
  gdi::SetPixel(s.MainHDC(), 3, 3, kBlue);  // behind the mask's back
  EXPECT_EQ(s.GetPixel(3, 3), zumSprite3::kTransparent);
  s.Cls();
  EXPECT_EQ(s.GetPixel(3, 3), kBlue);
  EXPECT_EQ(s.GetPixel(4, 4), zumSprite3::kTransparent);
}

TEST_F(zumSprite3Test, ClsOnAFileSurfaceReloadsTheFile) {
  zumSprite3 s;
  s.Initialize(-1, -1, -1, -1, Gif("f.gif", 40, 25, Framed), 0);
  // Cls on a surface loaded from a file reloads it and discards the drawing: the corner returns to
  // transparent and the inside to red.
  s.DrawRectangle(0, 0, 10, 10, kBlue);
  EXPECT_EQ(s.GetPixel(0, 0), kBlue);
  s.Cls();
  EXPECT_EQ(s.GetPixel(0, 0), zumSprite3::kTransparent);
  EXPECT_EQ(s.GetPixel(2, 2), kRed);
}

TEST_F(zumSprite3Test, SizeWritesAndLoadPictureStretchOrTakeTheFileSize) {
  // Left half red, right half blue: easy to see where a stretch puts it.
  const std::string path = Gif("halves.gif", 4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
  zumSprite3 s;
  s.Initialize(0, -1, -1, -1, path, 0);
  // Stretching 4 x 2 to 8 x 2 doubles each column, so red covers x 0 to 3 and blue x 4 to 7.
  s.Width(8);  // no AutoSize now: reload and stretch
  EXPECT_EQ(s.Width(), 8);
  EXPECT_EQ(s.Height(), 2);
  EXPECT_EQ(s.GetPixel(3, 1), kRed);
  EXPECT_EQ(s.GetPixel(4, 1), kBlue);
  EXPECT_EQ(s.GetPixel(8, 0), -1);

  // Without AutoSize the reload is stretched to the current size; with AutoSize the surface takes
  // the file's own size.
  s.LoadPicture(path, false);  // keeps 8 x 2
  EXPECT_EQ(s.Width(), 8);
  EXPECT_EQ(s.GetPixel(7, 0), kBlue);
  s.LoadPicture(path, true);
  EXPECT_EQ(s.Width(), 4);
  EXPECT_EQ(s.Height(), 2);

  // A blank surface gets new bitmaps of the new size.
  zumSprite3 blank;
  blank.Initialize(0, 5, 5, kGreen, "", 0);
  // Size on a blank surface rebuilds its bitmaps filled with the back colour, and y 3 is now past
  // the 3-pixel height.
  blank.Size(7, 3);
  EXPECT_EQ(blank.GetPixel(6, 2), kGreen);
  EXPECT_EQ(blank.GetPixel(6, 3), -1);
}

TEST_F(zumSprite3Test, SpriteCanBeSwitchedOnButNotOff) {
  zumSprite3 s;
  s.Initialize(0, 4, 4, 0, "", 0);
  // Switching Sprite on builds a mask from the picture. The black fill matches transparent colour
  // 0, so every pixel turns transparent.
  s.Sprite(true);
  ASSERT_NE(s.MaskHDC(), nullptr);
  EXPECT_EQ(s.GetPixel(1, 1), zumSprite3::kTransparent);  // black with black transparent

  std::string text;
  // Switching it off throws with the file-error number and leaves the mask in place.
  EXPECT_EQ(ErrorNumber([&] { s.Sprite(false); }, &text), kFileError);
  EXPECT_EQ(text, "Can't reverse the sprite process!");
  EXPECT_NE(s.MaskHDC(), nullptr);  // the mask remains
}

TEST_F(zumSprite3Test, FilesThatGiveNoPictureRaiseCantFindFile) {
  const std::string gif = Gif("whole.gif", 40, 25, Framed);
  std::string bytes;
  {
    std::ifstream in(gif, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A missing file, a folder and a name with odd characters all raise the same text, quoting the
  // path as given.
  const std::string cases[] = {
      (folder_ / "missing.gif").string(),
      folder_.string(),
      (folder_ / "strange name \xff\x01?*.gif").string(),
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    zumSprite3 s;
    std::string text;
    EXPECT_EQ(ErrorNumber([&] { s.Initialize(-1, -1, -1, -1, path, 0); }, &text), kFileError);
    EXPECT_EQ(text, "Can't find file '" + path + "'.");
  }
}

// A file that is there but gives no picture is not "missing": the player
// learns which file it is and what is wrong with it.
TEST_F(zumSprite3Test, FilesThatAreThereButGiveNoPictureSayWhy) {
  std::string gif;
  {
    std::ifstream in(Gif("whole.gif", 40, 25, Framed), std::ios::binary);
    gif.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A 2 x 1 PNG, red then green.
  const std::string png = FromHex(
      "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd000000"
      "0f4944415408d763f8cfc0c0f09f010007ff01ff09a29f170000000049454e44ae426082");
  // Each of these files exists but fails to decode, and the text names the file and the reason. A
  // GIF cut after its header, at 30 bytes or at half its length is reported as cut short every
  // time.
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {Bytes("notes.png", "this is not a picture"),
       "it is not a picture (not a GIF, PNG, BMP, JPEG or WebP file)"},
      {Bytes("empty.png", ""), "the file is empty"},
      {Bytes("header.gif", gif.substr(0, 8)), "the file is cut short"},
      {Bytes("truncated.gif", gif.substr(0, 30)), "the file is cut short"},
      {Bytes("half.gif", gif.substr(0, gif.size() / 2)), "the file is cut short"},
      {Bytes("truncated.png", png.substr(0, 45)), "the file is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    zumSprite3 s;
    std::string text;
    EXPECT_EQ(ErrorNumber([&] { s.Initialize(-1, -1, -1, -1, c.path, 0); }, &text), kFileError);
    EXPECT_EQ(text, "Can't read the picture '" + c.path + "': " + c.why + ".");
  }
  // The whole PNG reads, so the cut one failed for being cut.
  zumSprite3 whole;
  whole.Initialize(-1, -1, -1, -1, Bytes("whole.png", png), 0);
  // The whole PNG reads at 2 pixels wide, so the 45-byte copy failed only for being short.
  EXPECT_EQ(whole.Width(), 2);
}

TEST_F(zumSprite3Test, TooBigRaisesTheVideoMemoryError) {
  // A GIF header claiming 65535 x 65535 pixels.
  const std::string huge = Bytes(
      "huge.gif", std::string("GIF89a\xFF\xFF\xFF\xFF\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19));
  zumSprite3 s;
  std::string text;
  // The claimed size raises the video-memory error, whose text begins with the apology below.
  EXPECT_EQ(ErrorNumber([&] { s.Initialize(-1, -1, -1, -1, huge, 0); }, &text), kVideoMemoryError);
  EXPECT_EQ(text.rfind("I'm sorry, your Video card does not have enough RAM", 0), 0u);
  // Blank surfaces fail the same way, both when too large and when a side is 0.
  EXPECT_EQ(ErrorNumber([&] { s.Initialize(-1, 100000, 100000, 0, "", -1); }), kVideoMemoryError);
  EXPECT_EQ(ErrorNumber([&] { s.Initialize(-1, 0, 10, 0, "", -1); }), kVideoMemoryError);
}

// An error halfway through a build (the file is decoded, then the surface's own
// bitmap cannot be made) leaves nothing alive but the surface's context.
TEST_F(zumSprite3Test, AFailedBuildLeavesNothingBehind) {
  const std::string path = Gif("f.gif", 40, 25, Framed);
  zumSprite3 s;
  // The baseline is taken with the surface constructed but never built, so it counts only what
  // construction made.
  const std::int64_t empty = gdi::LiveObjectCount();
  const struct {
    const char* what;
    std::int32_t width, height;
    std::string path;
  } cases[] = {
      {"file", 0, 10, path}, {"too big a file", 100000, 100000, path}, {"blank", 0, 10, ""}};
  for (const auto& c : cases) {
    // The next Initialize must release this whole sprite. After the failed build, the count falls
    // back to the unbuilt baseline and there is no mask.
    s.Initialize(-1, 40, 25, 0, path, 0);  // a whole sprite first, released by the next build
    EXPECT_EQ(ErrorNumber([&] { s.Initialize(-1, c.width, c.height, 0, c.path, 0); }),
              kVideoMemoryError)
        << c.what;
    EXPECT_EQ(gdi::LiveObjectCount(), empty) << c.what;
    EXPECT_EQ(s.MaskHDC(), nullptr) << c.what;
  }
}

TEST_F(zumSprite3Test, TheVideoMemoryErrorNamesThePicture) {
  const std::string huge = Bytes(
      "huge.gif", std::string("GIF89a\xFF\xFF\xFF\xFF\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19));
  zumSprite3 s;
  std::string text;
  EXPECT_EQ(ErrorNumber([&] { s.Initialize(-1, -1, -1, -1, huge, 0); }, &text), kVideoMemoryError);
  // The text starts with the apology and ends with exactly this suffix naming the picture.
  const std::string named = " (The picture: '" + huge + "'.)";
  ASSERT_GE(text.size(), named.size());
  EXPECT_EQ(text.substr(text.size() - named.size()), named);
  EXPECT_EQ(text.rfind("I'm sorry, your Video card does not have enough RAM", 0), 0u);
}

TEST_F(zumSprite3Test, WholeNumberPropertiesRoundHalvesToEven) {
  zumSprite3 s;
  // XB and ZS store whole numbers, rounding half to even: 2.5 → 2, 3.5 → 4, -2.5 → -2. Other
  // values round to nearest: 7.4 → 7, -0.6 → -1.
  const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {7.4, 7}, {-0.6, -1}};
  for (auto [written, read] : cases) {
    s.XB(written);
    s.ZS(written);
    EXPECT_EQ(s.XB(), read) << written;
    EXPECT_EQ(s.ZS(), read) << written;
  }
  // X keeps its fraction.
  s.X(2.5);
  EXPECT_EQ(s.X(), 2.5);
  s.Tag1(std::string("kept"));
  EXPECT_EQ(std::any_cast<std::string>(s.Tag1()), "kept");
  s.Size(7, 5);
  s.NumberX(2);
  s.NumberY(0);
  // WidthOne divides the width by NumberX in whole numbers, 7 / 2 = 3. A NumberY of 0 gives a
  // HeightOne of 0 rather than failing.
  EXPECT_EQ(s.WidthOne(), 3);
  EXPECT_EQ(s.HeightOne(), 0);
}

TEST_F(zumSprite3Test, TerminateTwiceAndRebuild) {
  zumSprite3 s;
  s.Initialize(-1, 20, 10, kRed, "", 0);
  const std::int64_t built = gdi::LiveObjectCount();
  s.Terminate();
  // The second Terminate finds nothing left to release.
  s.Terminate();
  EXPECT_EQ(gdi::LiveObjectCount(), built - 3);  // picture, mask, mask context
  EXPECT_EQ(s.MaskHDC(), nullptr);
  // Drawing on a terminated surface is ignored, and its pixels read transparent. Cls then rebuilds
  // it at the old 20 x 10 with the red fill, and the object count comes back.
  s.DrawRectangle(0, 0, 5, 5, kBlue);  // changes nothing visible
  EXPECT_EQ(s.GetPixel(0, 0), zumSprite3::kTransparent);
  s.Cls();
  EXPECT_EQ(s.GetPixel(19, 9), kRed);
  EXPECT_EQ(gdi::LiveObjectCount(), built);
}

TEST_F(zumSprite3Test, PixelsAndShapesKeepMaskAndPictureInStep) {
  zumSprite3 s;
  s.Initialize(-1, 20, 10, 0, "", -1);
  // The right and bottom edges are exclusive: (0, 0, 3, 6) fills x 0 to 2 and y 0 to 5.
  s.DrawRectangle(0, 0, 3, 6, kRed);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(s.GetPixel(x, y), x < 3 && y < 6 ? kRed : zumSprite3::kTransparent)
          << x << "," << y;

  // Drawing kTransparent clears the mask pixel and stores black in the picture. Drawing a colour
  // there afterwards makes it opaque again.
  s.DrawPixel(1, 1, zumSprite3::kTransparent);
  EXPECT_EQ(s.GetPixel(1, 1), zumSprite3::kTransparent);
  EXPECT_EQ(gdi::GetPixel(s.MainHDC(), 1, 1), 0u);
  s.DrawPixel(1, 1, kBlue);
  EXPECT_EQ(s.GetPixel(1, 1), kBlue);

  // The line from x 0 to 10 stops at 9, leaving its end point out.
  s.DrawLine(0, 8, 10, 8, kGreen, 1);
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(s.GetPixel(x, 8), x < 10 ? kGreen : zumSprite3::kTransparent) << x;

  s.DrawEllipse(10, 0, 16, 6, kBlue);
  EXPECT_EQ(s.GetPixel(13, 3), kBlue);
  EXPECT_EQ(s.GetPixel(10, 0), zumSprite3::kTransparent);
  // The fill colour comes first, then the border width and colour. So the rectangle's corner (4,
  // 0) gets the blue border and (6, 2) the green fill, and (19, 1) lies inside the triangle, off
  // its edges.
  s.DrawPolygon({{16, 0}, {20, 0}, {20, 4}}, kGreen, 1, kRed);
  EXPECT_EQ(s.GetPixel(19, 1), kGreen);
  s.DrawRectangleDeluxe(4, 0, 9, 5, kGreen, 1, kBlue);
  EXPECT_EQ(s.GetPixel(4, 0), kBlue);
  EXPECT_EQ(s.GetPixel(6, 2), kGreen);
}

TEST_F(zumSprite3Test, TransparentPixelOfAPlainSurfaceIsItsStoredBlack) {
  zumSprite3 s;
  s.Initialize(0, 4, 4, 0, "", 0);
  // A surface without a mask has no transparency, so its black reads as 0.
  EXPECT_EQ(s.GetPixel(2, 2), 0);
}

// A surface with a sprite shape on it: red block, one blue pixel, rest transparent.
void PaintSprite(zumSprite3& s) {
  // A 6 x 4 sprite with red at x 1 to 4 and y 1 to 2, and blue at (2, 2).
  s.Initialize(-1, 6, 4, 0, "", -1);
  s.DrawRectangle(1, 1, 5, 3, kRed);
  s.DrawPixel(2, 2, kBlue);
}

TEST_F(zumSprite3Test, SpriteOntoWhiteKeepsWhiteWhereTransparent) {
  zumSprite3 sprite, white;
  PaintSprite(sprite);
  white.Initialize(0, 10, 8, kWhite, "", 0);
  // With no destination mask, only the sprite's opaque pixels land, offset by (2, 3). Points
  // outside the sprite read transparent, so those parts of the white surface must stay white.
  sprite.BitBlt(white.MainHDC(), nullptr, 2, 3);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const std::int32_t own = sprite.GetPixel(x - 2, y - 3);
      EXPECT_EQ(white.GetPixel(x, y), own == zumSprite3::kTransparent ? kWhite : own)
          << x << "," << y;
    }
  }
}

TEST_F(zumSprite3Test, MergingIntoABlankCanvasMakesAnExactCopy) {
  zumSprite3 sprite, canvas;
  PaintSprite(sprite);
  canvas.Initialize(-1, 6, 4, 0, "", -1);
  // Passing the canvas mask as the destination mask copies transparency too, so every pixel
  // matches the sprite's.
  sprite.BitBlt(canvas.MainHDC(), canvas.MaskHDC(), 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.GetPixel(x, y), sprite.GetPixel(x, y));
}

TEST_F(zumSprite3Test, PlainSurfaceBlackensTheDestinationMask) {
  zumSprite3 plain, canvas;
  plain.Initialize(0, 3, 2, kGreen, "", 0);
  canvas.Initialize(-1, 8, 8, 0, "", -1);
  // A maskless source is opaque everywhere. Its 3 x 2 block at (4, 5), covering x 4 to 6 and y 5
  // to 6, turns opaque green in the canvas mask too, and the rest stays transparent.
  plain.BitBlt(canvas.MainHDC(), canvas.MaskHDC(), 4, 5);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 4 && x < 7 && y >= 5 && y < 7;
      EXPECT_EQ(canvas.GetPixel(x, y), inside ? kGreen : zumSprite3::kTransparent) << x << "," << y;
    }
}

TEST_F(zumSprite3Test, StretchEnlargesPictureAndMaskAlike) {
  zumSprite3 sprite, canvas;
  sprite.Initialize(-1, 10, 10, 0, "", -1);
  sprite.DrawPixel(3, 4, kRed);
  canvas.Initialize(-1, 30, 60, 0, "", -1);
  // Stretching 10 x 10 to 30 x 60 scales x by 3 and y by 6. The red pixel (3, 4) fills x 9 to 11
  // and y 24 to 29, in mask and picture alike.
  sprite.StretchBlt(canvas.MainHDC(), canvas.MaskHDC(), 0, 0, 30, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(canvas.GetPixel(x, y), x / 3 == 3 && y / 6 == 4 ? kRed : zumSprite3::kTransparent)
          << x << "," << y;
}

TEST_F(zumSprite3Test, DeluxeCopiesUseTheirRectanglesAndRasterOperation) {
  zumSprite3 plain, target;
  plain.Initialize(0, 4, 4, kRed, "", 0);
  plain.DrawPixel(2, 2, kBlue);
  target.Initialize(0, 4, 4, kGreen, "", 0);
  // After the contexts come destination x and y, width and height, then source x and y. One pixel
  // from (2, 2) lands at (0, 0), and (1, 0) stays green.
  plain.BitBltDeluxe(target.MainHDC(), nullptr, 0, 0, 1, 1, 2, 2, gdi::SRCCOPY);
  EXPECT_EQ(target.GetPixel(0, 0), kBlue);
  EXPECT_EQ(target.GetPixel(1, 0), kGreen);
  // The stretch form adds a source width and height. Red from (0, 0) is stretched over the 2 x 2
  // block at (2, 2) and ORed onto the green.
  plain.StretchBltDeluxe(target.MainHDC(), nullptr, 2, 2, 2, 2, 0, 0, 1, 1, gdi::SRCPAINT);
  EXPECT_EQ(target.GetPixel(3, 3), kGreen | kRed);
}

TEST_F(zumSprite3Test, TextGoesIntoMaskAndPicture) {
  zumSprite3 s;
  s.Initialize(-1, 200, 100, 0, "", -1);
  s.Font("Arial", 20, true, false);
  // The font measurements are only bounded loosely.
  EXPECT_GT(s.FontWidth("Morrowgate"), 40.0f);
  EXPECT_GT(s.FontHeight("Morrowgate"), 15.0f);
  s.DrawText("HH", 20, 10, kRed, 0, 0, 0, 0, 0, 0);
  int ink = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const std::int32_t p = s.GetPixel(x, y);
      // Pixels reading -2 are skipped as unpainted. Every other pixel must be red and lie in a 160
      // x 80 box from the text's origin.
      if (p == -2) continue;
      ++ink;
      EXPECT_EQ(p, kRed);
      EXPECT_TRUE(x >= 20 && x < 180 && y >= 10 && y < 90) << x << "," << y;
    }
  }
  EXPECT_GT(ink, 50);
}

// Every operation leaves the live-object count as it found it (the fixture
// checks the end; this checks after each step).
TEST_F(zumSprite3Test, NoOperationLeavesObjectsBehind) {
  zumSprite3 s, target;
  s.Initialize(-1, 30, 20, 0, "", -1);
  target.Initialize(-1, 30, 20, 0, "", -1);
  const std::string path = Gif("p.gif", 40, 25, Framed);
  const std::int64_t live = gdi::LiveObjectCount();
  // The steps share the same surfaces in order, so each one sees what the earlier ones left. After
  // the missing-file step, s has no bitmaps until the final step rebuilds it.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"Font", [&] { s.Font("Arial", 12, false, true); }},
      {"FontWidth", [&] { s.FontWidth("abc"); }},
      {"DrawText", [&] { s.DrawText("abc", 1, 1, kRed, 0, 0.5, 0, 0, 0, 0); }},
      {"DrawPixel", [&] { s.DrawPixel(1, 1, kRed); }},
      {"DrawLine", [&] { s.DrawLine(0, 0, 9, 9, kRed, 3); }},
      {"DrawRectangle", [&] { s.DrawRectangle(0, 0, 9, 9, kRed); }},
      {"DrawRectangleDeluxe", [&] { s.DrawRectangleDeluxe(0, 0, 9, 9, kRed, 2, kBlue); }},
      {"DrawEllipse", [&] { s.DrawEllipse(0, 0, 9, 9, kRed); }},
      {"DrawEllipseDeluxe", [&] { s.DrawEllipseDeluxe(0, 0, 9, 9, kRed, 2, kBlue); }},
      {"DrawPolygon",
       [&] {
         s.DrawPolygon({{0, 0}, {5, 0}, {0, 5}}, kRed, 1, kBlue);
       }},
      {"BitBlt", [&] { s.BitBlt(target.MainHDC(), nullptr, 1, 1); }},
      {"BitBlt masked", [&] { s.BitBlt(target.MainHDC(), target.MaskHDC(), 1, 1); }},
      {"StretchBlt", [&] { s.StretchBlt(target.MainHDC(), target.MaskHDC(), 0, 0, 60, 40); }},
      {"Cls", [&] { s.Cls(); }},
      {"BackColor", [&] { s.BackColor(kGreen); }},
      {"TransparentColor", [&] { s.TransparentColor(kGreen); }},
      {"Size", [&] { s.Size(31, 21); }},
      {"LoadPicture", [&] { s.LoadPicture(path, true); }},
      {"Path", [&] { s.Path(path); }},
      {"missing file", [&] { ErrorNumber([&] { s.Path(path + ".none"); }); }},
      {"back to blank", [&] { s.Initialize(-1, 30, 20, 0, "", -1); }},
  };
  for (const auto& [name, step] : steps) {
    step();
    // Only the file error leaves the surface without its three bitmap objects.
    const std::int64_t expected = std::string(name) == "missing file" ? live - 3 : live;
    EXPECT_EQ(gdi::LiveObjectCount(), expected) << name;
  }
}

TEST_F(zumSprite3Test, DestructionReleasesEverything) {
  // The baseline is taken before the surface exists, so leaving the scope must release everything
  // it created.
  const std::int64_t before = gdi::LiveObjectCount();
  {
    zumSprite3 s;
    s.Initialize(-1, -1, -1, -1, Gif("d.gif", 40, 25, Framed), 0);
    EXPECT_GT(gdi::LiveObjectCount(), before);
  }
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

}  // namespace
