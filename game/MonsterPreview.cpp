/*
 * Draws a checked monster as a PNG. Each cell of the picture, a margin around it and ground rows
 * below become a block of whole pixels in a false colour. Flesh that no strike reaches and empty
 * space the swordsman can get to are recoloured from the MonsterReach the check built. A legend
 * column to the right lists the title, the verdict and each colour with its count. The blocks are
 * filled straight through the bitmap's pixel memory, the text is drawn through the device context,
 * and that same memory is saved.
 */
#include "game/MonsterPreview.h"

#include <algorithm>
#include <vector>

#include "base/Numbers.h"
#include "game/MonsterCheck.h"
#include "game/modGlobals.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/MemoryDC.h"
#include "platform/picture/PngFile.h"

namespace {

// Legend layout in pixels: gap after the picture, column width, swatch side and line pitch.
constexpr std::int32_t kLegendLeftGap = 16;
constexpr std::int32_t kLegendWidth = 330;
constexpr std::int32_t kSwatch = 14;
constexpr std::int32_t kLineHeight = 20;

}  // namespace

// kKinds is not a class and gets 0, the same value as see-through.
std::int32_t MonsterPreview::FalseColour(ColourClass::Kind pKind) {
  switch (pKind) {
    case ColourClass::kSeeThrough:
      return RGB(0, 0, 0);
    case ColourClass::kShadow:
      return RGB(72, 72, 72);
    case ColourClass::kSolid:
      return RGB(150, 150, 150);
    case ColourClass::kFlesh:
      return RGB(255, 255, 255);
    case ColourClass::kGripYellow:
      return RGB(40, 120, 255);
    case ColourClass::kCutYellow:
      return RGB(255, 160, 0);
    case ColourClass::kDeadlyRed:
      return RGB(255, 0, 0);
    case ColourClass::kMarkGreen:
      return RGB(0, 200, 0);
    case ColourClass::kKinds:
      break;
  }
  return 0;
}

bool MonsterPreview::Write(const MonsterCheck& pCheck, const std::string& pPath,
                           std::string& pMessage) {
  const MonsterReach* reach = pCheck.Reach();
  // Reach is null only when the picture was not judged, so the verdict text says why there is
  // nothing to draw.
  if (reach == nullptr) {
    pMessage = "no preview of '" + pCheck.Path() + "': " + pCheck.VerdictText();
    return false;
  }
  const MonsterBody& body = pCheck.Body();
  // Rounded to whole pixels, so every cell fills the same block.
  const std::int32_t blockWidth = RoundToEven(gBlockWidth);
  const std::int32_t blockHeight = RoundToEven(gBlockHeight);
  // Example: a 10 x 8 picture with 4 x 4 blocks is 18 x 15 cells (margins on both sides and above,
  // 3 ground rows), so 72 x 60 pixels.
  const std::int32_t cellsWide = body.Width() + 2 * kMarginCells;
  const std::int32_t cellsHigh = body.Height() + kMarginCells + kGroundRows;

  // The legend: the title, then one line per class with its pixel count.
  struct Entry {
    std::int32_t colour;
    std::string text;
  };
  const auto count = [&](ColourClass::Kind kind) {
    return " (" + std::to_string(pCheck.Counts()[kind]) + ")";
  };
  std::vector<Entry> legend;
  for (const ColourClass::Kind kind :
       {ColourClass::kSeeThrough, ColourClass::kShadow, ColourClass::kSolid,
        ColourClass::kGripYellow, ColourClass::kCutYellow, ColourClass::kDeadlyRed,
        ColourClass::kMarkGreen}) {
    legend.push_back({FalseColour(kind), std::string(ColourClass::Name(kind)) + count(kind)});
  }
  // Flesh comes after the other classes, with places in reach instead of a pixel count, then the
  // three preview-only colours.
  legend.push_back({FalseColour(ColourClass::kFlesh),
                    "flesh in reach: " + std::to_string(pCheck.FleshPlacesInReach()) + " of " +
                        std::to_string(pCheck.FleshPlaces()) + " places"});
  legend.push_back({kFleshOutOfReach, "flesh out of reach"});
  legend.push_back({kReachedSpace, "where the swordsman can get to"});
  legend.push_back({kGround, "the ground"});

  const std::int32_t pictureWidth = cellsWide * blockWidth;
  const std::int32_t pictureHeight = cellsHigh * blockHeight;
  // The 3 extra lines hold the half-line top gap, the title and the verdict with its
  // line-and-a-half gap: with 11 entries the last ends at 10 + 20 + 30 + 220 = 280, which is 14
  // lines.
  const std::int32_t legendHeight = (static_cast<std::int32_t>(legend.size()) + 3) * kLineHeight;
  const std::int32_t width = pictureWidth + kLegendLeftGap + kLegendWidth;
  const std::int32_t height = std::max(pictureHeight, legendHeight);
  gdi::MemoryDC canvas;
  canvas.Hold(gdi::OwnedBitmap(gdi::CreateCompatibleBitmap(width, height)));
  // A canvas left without a bitmap is taken as the picture being too large.
  if (canvas.bitmap() == nullptr) {
    pMessage = "no preview of '" + pCheck.Path() + "': the picture is too large to draw";
    return false;
  }
  const gdi::HDC dc = canvas.dc();
  FillRectangleDC(dc, 0, 0, width, height, RGB(24, 24, 28));
  const gdi::PixelView view = gdi::GetBitmapPixels(canvas.bitmap());
  // Rows are addressed through the stride, which may be more than width times four bytes.
  const auto pixelRow = [&view](std::int32_t y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(view.data) +
                                            static_cast<std::size_t>(y) * view.strideBytes);
  };

  // x and y are picture coordinates: negatives and values past the width lie in the margin, which
  // ClassAt answers as see-through, and rows from the height on are ground.
  for (std::int32_t y = -kMarginCells; y < body.Height() + kGroundRows; ++y) {
    for (std::int32_t x = -kMarginCells; x < body.Width() + kMarginCells; ++x) {
      std::int32_t colour;
      if (body.Ground(y)) {
        colour = kGround;
      } else {
        const ColourClass::Kind kind = body.ClassAt(x, y);
        colour = FalseColour(kind);
        if (kind == ColourClass::kFlesh && !reach->Struck(x, y)) colour = kFleshOutOfReach;
        // Reached is false beyond MonsterReach's 3-cell margin, so the outer ring of this 4-cell
        // margin always stays see-through black.
        if (kind == ColourClass::kSeeThrough && reach->Reached(x, y)) colour = kReachedSpace;
      }
      // Straight into the pixels: a large monster has many cells.
      const std::int32_t left = (x + kMarginCells) * blockWidth;
      // Adding the margin back puts cell (-4, -4) at pixel (0, 0).
      const std::int32_t top = (y + kMarginCells) * blockHeight;
      for (std::int32_t row = top; row < top + blockHeight; ++row) {
        std::uint32_t* at = pixelRow(row) + left;
        std::fill(at, at + blockWidth, static_cast<std::uint32_t>(colour));
      }
    }
  }

  const std::int32_t legendLeft = pictureWidth + kLegendLeftGap;
  const auto text = [&](const std::string& words, std::int32_t left, std::int32_t top, bool bold) {
    DrawTextDC(dc, words, "Arial", 10, bold, false, left, top, width - left, kLineHeight,
               kLegendText, 0, 0, 0, 0, 0, 0, true);
  };
  std::int32_t top = kLineHeight / 2;
  text(pCheck.MonsterName().empty() ? pCheck.Path() : pCheck.MonsterName(), legendLeft, top, true);
  top += kLineHeight;
  text(pCheck.VerdictText(), legendLeft, top, false);
  top += kLineHeight * 3 / 2;
  for (const Entry& entry : legend) {
    // The swatch sits 2 pixels below its line's top; the text starts 8 pixels right of it.
    FillRectangleDC(dc, legendLeft, top + 2, legendLeft + kSwatch, top + 2 + kSwatch, entry.colour);
    text(entry.text, legendLeft + kSwatch + 8, top, false);
    top += kLineHeight;
  }

  // Saved after the text is drawn, so the PNG carries both; its result and message are Write's.
  return platform::SavePixelsAsPng(static_cast<const std::uint32_t*>(view.data), width, height,
                                   view.strideBytes, pPath, &pMessage);
}
