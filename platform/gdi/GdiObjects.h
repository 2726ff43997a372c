#pragma once
// The objects behind the handles of Gdi.h. Private to platform/gdi: the rest
// of the program sees only handles.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace gdi {

class GlyphFace;  // a rasterised face at one size, owned by the font cache
class ChangeWatch;

// Pixel rows start on cache lines, so that copies between bitmaps run with
// the same alignment on both sides.
template <typename T>
struct CacheLineAllocator {
  using value_type = T;
  CacheLineAllocator() = default;
  template <typename U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{64}));
  }
  void deallocate(T* p, std::size_t) { ::operator delete (p, std::align_val_t{64}); }
  template <typename U>
  bool operator==(const CacheLineAllocator<U>&) const {
    return true;
  }
};
using PixelVector = std::vector<std::uint32_t, CacheLineAllocator<std::uint32_t>>;

// How a sprite's mask and picture combine, row by row, so that drawing the
// sprite can copy opaque runs and skip transparent ones instead of doing the
// AND and the OR on every pixel. Built lazily by the sprite blit and thrown
// away as soon as mask or picture is written (see Bitmap::generation).
// Found only when a sprite is drawn twice unchanged.
struct SpriteRuns {
  enum Kind : std::uint8_t { kCopy, kMixed };  // mask black / anything but (white over black)
  struct Run {
    std::int32_t start;
    std::int32_t length;
    Kind kind;
    std::uint32_t offset;  // kCopy: where its pixels start in opaquePixels
  };
  const struct Bitmap* picture = nullptr;
  std::uint64_t maskGeneration = 0;
  std::uint64_t pictureGeneration = 0;
  bool worthIt = false;  // false: too fragmented, use the plain fused loop
  // The pair met by the last blit that found the runs out of date.
  const struct Bitmap* seenPicture = nullptr;
  std::uint64_t seenMaskGeneration = 0;
  std::uint64_t seenPictureGeneration = 0;
  std::vector<std::uint32_t> rowFirst;  // height + 1 indices into runs
  std::vector<Run> runs;
  // The picture's opaque pixels, run after run: read in one sweep, like an
  // RLE-encoded surface, which the memory prefetcher handles best.
  PixelVector opaquePixels;
};

struct Bitmap {
  Bitmap() = default;
  ~Bitmap();  // its watches go on watching nothing
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  std::int32_t width = 0;
  std::int32_t height = 0;
  bool monochrome = false;
  bool stock = false;
  // Colour: width * height COLORREFs, top byte always 0. Monochrome: width *
  // height bytes of 0 or 1.
  PixelVector colour;
  std::vector<std::uint8_t> mono;
  // Changes on every write to the pixels (MarkWritten); never repeats, so a
  // (bitmap, generation) pair names one content.
  std::uint64_t generation = 0;
  std::int32_t selections = 0;        // device contexts that hold it (at most one unless stock)
  SpriteRuns runs;                    // cache, valid only while it is used as a mask
  std::vector<ChangeWatch*> watches;  // marked by every write (ChangeWatch.h)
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
// drawing too), with the area it may have written, or without one for the
// whole bitmap: caches built from the pixels depend on it, and so do the
// bitmap's watches.
void MarkWritten(Bitmap* bitmap, const Rect& area);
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
