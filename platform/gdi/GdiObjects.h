#pragma once
// The objects behind the handles of Gdi.h. Private to platform/gdi: the rest
// of the program sees only handles.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace gdi {

class GlyphFace;  // a rasterised face at one size, owned by the font cache

struct Bitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool monochrome = false;
  bool stock = false;
  // Colour: width * height COLORREFs. Monochrome: width * height bytes of 0 or 1.
  std::vector<std::uint32_t> colour;
  std::vector<std::uint8_t> mono;
};

struct Pen {
  PenStyle style = PS_SOLID;
  std::int32_t width = 1;
  COLORREF colour = 0;
  bool stock = false;
};

struct Brush {
  COLORREF colour = 0;
  bool stock = false;
};

struct Font {
  LogFont description;
  bool stock = false;
  GlyphFace* face = nullptr;  // resolved lazily, owned by the cache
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

// The stock objects every new device context starts with.
Bitmap* StockBitmap();
Pen* StockPen();
Brush* StockBrush();
Font* StockDefaultFont();

}  // namespace gdi
