#pragma once
// The objects behind the handles of Gdi.h. Private to platform/gdi: the rest
// of the program sees only handles.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace gdi {

class GlyphFace;  // a rasterised face at one size, owned by the font cache

// How a sprite's mask and picture combine, row by row, so that drawing the
// sprite can copy opaque runs and skip transparent ones instead of doing the
// AND and the OR on every pixel. Built lazily by the sprite blit and thrown
// away as soon as mask or picture is written (see Bitmap::generation).
struct SpriteRuns {
  enum Kind : std::uint8_t { kCopy, kMixed };  // mask black / anything but (white over black)
  struct Run {
    std::int32_t start;
    std::int32_t length;
    Kind kind;
  };
  const struct Bitmap* picture = nullptr;
  std::uint64_t maskGeneration = 0;
  std::uint64_t pictureGeneration = 0;
  bool worthIt = false;                 // false: too fragmented, use the plain fused loop
  std::vector<std::uint32_t> rowFirst;  // height + 1 indices into runs
  std::vector<Run> runs;
};

struct Bitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool monochrome = false;
  bool stock = false;
  // Colour: width * height COLORREFs, top byte always 0. Monochrome: width *
  // height bytes of 0 or 1.
  std::vector<std::uint32_t> colour;
  std::vector<std::uint8_t> mono;
  // Changes on every write to the pixels (MarkWritten); never repeats, so a
  // (bitmap, generation) pair names one content.
  std::uint64_t generation = 0;
  std::int32_t selections = 0;  // device contexts that hold it (at most one unless stock)
  SpriteRuns runs;              // cache, valid only while it is used as a mask
};

struct Pen {
  PenStyle style = PS_SOLID;
  std::int32_t width = 1;
  COLORREF colour = 0;
  bool stock = false;
  std::int32_t selections = 0;
};

struct Brush {
  COLORREF colour = 0;
  bool stock = false;
  std::int32_t selections = 0;
};

struct Font {
  LogFont description;
  bool stock = false;
  GlyphFace* face = nullptr;  // resolved lazily, owned by the cache
  std::int32_t selections = 0;
};

struct DeviceContext {
  Bitmap* bitmap = nullptr;
  Pen* pen = nullptr;
  Brush* brush = nullptr;
  Font* font = nullptr;
  COLORREF backgroundColour = 0xFFFFFF;
  int backgroundMode = OPAQUE;
  COLORREF textColour = 0;
  Point position;
};

// Bookkeeping of live objects, shared by every file of the layer.
void CountCreated();
void CountDeleted();

// Every function that changes a bitmap's pixels calls this afterwards (text
// drawing too): caches built from the pixels depend on it.
void MarkWritten(Bitmap* bitmap);

// The bitmap a drawing operation may write into: the one selected into dc, or
// null when there is none or it is the read-only stock bitmap.
Bitmap* WritableBitmap(HDC dc);

// The stock objects every new device context starts with.
Bitmap* StockBitmap();
Pen* StockPen();
Brush* StockBrush();
Font* StockDefaultFont();

}  // namespace gdi
