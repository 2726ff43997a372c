// Raster operations: BitBlt, StretchBlt and the one-pass sprite blit.
//
// Every operation works row by row. A source row whose format differs from the
// destination's is first converted into a scratch row (colour to monochrome by
// the source's background colour, monochrome to colour by the destination's
// background and text colours); the raster operation then runs on rows of one
// format. The common operations have their own loops; any other ternary raster
// code is evaluated bit by bit from its truth table.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFF;

struct Area {
  std::int32_t x, y, w, h, sx, sy;
};

// Clips a copy of w x h pixels from (sx, sy) of the source (none: no source
// clipping) to (x, y) of the destination.
bool Clip(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t sx,
          std::int64_t sy, const Bitmap& dest, const Bitmap* src, Area& out) {
  if (w <= 0 || h <= 0) return false;
  if (x < 0) sx -= x, w += x, x = 0;
  if (y < 0) sy -= y, h += y, y = 0;
  if (src != nullptr) {
    if (sx < 0) x -= sx, w += sx, sx = 0;
    if (sy < 0) y -= sy, h += sy, sy = 0;
    w = std::min<std::int64_t>(w, src->width - sx);
    h = std::min<std::int64_t>(h, src->height - sy);
  }
  w = std::min<std::int64_t>(w, dest.width - x);
  h = std::min<std::int64_t>(h, dest.height - y);
  if (w <= 0 || h <= 0) return false;
  out = {static_cast<std::int32_t>(x),  static_cast<std::int32_t>(y),
         static_cast<std::int32_t>(w),  static_cast<std::int32_t>(h),
         static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy)};
  return true;
}

std::uint8_t RopIndex(std::uint32_t rop) {
  return static_cast<std::uint8_t>(rop >> 16);
}

// A ternary raster operation reads the source when its result depends on it.
bool NeedsSource(std::uint8_t index) {
  return ((index >> 2) & 0x33) != (index & 0x33);
}

// Truth table: bit (4p + 2s + d) of the index is the result for pattern p,
// source s and destination d.
std::uint32_t Rop3(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t result = 0;
  for (int k = 0; k < 8; ++k) {
    if ((index >> k) & 1) result |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
  }
  return result;
}

// Rows of one format: colour (uint32 pixels) or monochrome (bytes of 0 or 1).
void ColourRow(std::uint32_t rop, std::uint32_t pattern, std::uint32_t* __restrict d,
               const std::uint32_t* __restrict s, std::int32_t n) {
  switch (rop) {
    case SRCCOPY:
      std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
      return;
    case SRCAND:
      for (std::int32_t i = 0; i < n; ++i) d[i] &= s[i];
      return;
    case SRCPAINT:
      for (std::int32_t i = 0; i < n; ++i) d[i] |= s[i];
      return;
    case BLACKNESS:
      std::fill_n(d, n, 0u);
      return;
    case DSTINVERT:
      for (std::int32_t i = 0; i < n; ++i) d[i] ^= kRgb;
      return;
    default: {
      const std::uint8_t index = RopIndex(rop);
      for (std::int32_t i = 0; i < n; ++i) {
        d[i] = Rop3(index, pattern, s != nullptr ? s[i] : 0, d[i]) & kRgb;
      }
    }
  }
}

void MonoRow(std::uint32_t rop, std::uint8_t pattern, std::uint8_t* __restrict d,
             const std::uint8_t* __restrict s, std::int32_t n) {
  switch (rop) {
    case SRCCOPY:
      std::memcpy(d, s, static_cast<std::size_t>(n));
      return;
    case SRCAND:
      for (std::int32_t i = 0; i < n; ++i) d[i] &= s[i];
      return;
    case SRCPAINT:
      for (std::int32_t i = 0; i < n; ++i) d[i] |= s[i];
      return;
    case BLACKNESS:
      std::fill_n(d, n, std::uint8_t{0});
      return;
    case DSTINVERT:
      for (std::int32_t i = 0; i < n; ++i) d[i] ^= 1;
      return;
    default: {
      const std::uint8_t index = RopIndex(rop);
      for (std::int32_t i = 0; i < n; ++i) {
        const int bit = pattern * 4 + (s != nullptr ? s[i] : 0) * 2 + d[i];
        d[i] = (index >> bit) & 1;
      }
    }
  }
}

// Where a row of the source is read from: a bitmap, or a private copy of a
// region when source and destination are the same bitmap.
struct SourcePlane {
  const std::uint32_t* colour = nullptr;
  const std::uint8_t* mono = nullptr;
  std::int32_t stride = 0;  // pixels
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  bool monochrome = false;
  COLORREF background = 0;  // the source context's background colour
};

// Scratch rows reused across calls, so that blits allocate nothing once warm.
thread_local std::vector<std::uint32_t> tColourRow;
thread_local std::vector<std::uint8_t> tMonoRow;
thread_local std::vector<std::uint32_t> tColourCopy;
thread_local std::vector<std::uint8_t> tMonoCopy;
thread_local std::vector<std::int32_t> tColumns;

SourcePlane PlaneOf(const Bitmap& bitmap, COLORREF background) {
  SourcePlane plane;
  plane.monochrome = bitmap.monochrome;
  plane.colour = bitmap.colour.data();
  plane.mono = bitmap.mono.data();
  plane.stride = bitmap.width;
  plane.background = background;
  return plane;
}

// Copies a region of the bitmap aside, for a blit within one bitmap.
SourcePlane PrivateCopy(const Bitmap& bitmap, COLORREF background, std::int32_t x, std::int32_t y,
                        std::int32_t w, std::int32_t h) {
  SourcePlane plane = PlaneOf(bitmap, background);
  plane.stride = w;
  plane.originX = x;
  plane.originY = y;
  const std::size_t count = static_cast<std::size_t>(w) * h;
  for (std::int32_t row = 0; row < h; ++row) {
    const std::size_t from = static_cast<std::size_t>(y + row) * bitmap.width + x;
    if (bitmap.monochrome) {
      if (tMonoCopy.size() < count) tMonoCopy.resize(count);
      std::memcpy(tMonoCopy.data() + static_cast<std::size_t>(row) * w, bitmap.mono.data() + from,
                  static_cast<std::size_t>(w));
    } else {
      if (tColourCopy.size() < count) tColourCopy.resize(count);
      std::memcpy(tColourCopy.data() + static_cast<std::size_t>(row) * w,
                  bitmap.colour.data() + from, static_cast<std::size_t>(w) * 4);
    }
  }
  plane.colour = tColourCopy.data();
  plane.mono = tMonoCopy.data();
  return plane;
}

// One destination row: optionally sampled through a column map, converted to
// the destination's format, then combined by the raster operation.
void BlendRow(const DeviceContext& destDC, Bitmap& dest, std::int32_t dx, std::int32_t dy,
              std::int32_t n, std::uint32_t rop, const SourcePlane* src, std::int32_t sx,
              std::int32_t sy, const std::int32_t* columns) {
  const std::size_t destIndex = static_cast<std::size_t>(dy) * dest.width + dx;
  const std::uint32_t pattern = destDC.brush->colour & kRgb;
  const std::uint32_t* colourSrc = nullptr;
  const std::uint8_t* monoSrc = nullptr;
  if (src != nullptr) {
    const std::size_t rowStart = static_cast<std::size_t>(sy - src->originY) * src->stride;
    const std::uint32_t* colourRow = src->monochrome ? nullptr : src->colour + rowStart;
    const std::uint8_t* monoRow = src->monochrome ? src->mono + rowStart : nullptr;
    const std::int32_t origin = src->originX;
    auto column = [&](std::int32_t i) {
      return (columns != nullptr ? columns[i] : sx + i) - origin;
    };
    if (!dest.monochrome) {
      if (tColourRow.size() < static_cast<std::size_t>(n)) tColourRow.resize(n);
      std::uint32_t* row = tColourRow.data();
      if (src->monochrome) {
        const std::uint32_t one = destDC.backgroundColour & kRgb;
        const std::uint32_t zero = destDC.textColour & kRgb;
        for (std::int32_t i = 0; i < n; ++i) row[i] = monoRow[column(i)] ? one : zero;
        colourSrc = row;
      } else if (columns != nullptr) {
        for (std::int32_t i = 0; i < n; ++i) row[i] = colourRow[column(i)];
        colourSrc = row;
      } else {
        colourSrc = colourRow + (sx - origin);
      }
    } else {
      if (tMonoRow.size() < static_cast<std::size_t>(n)) tMonoRow.resize(n);
      std::uint8_t* row = tMonoRow.data();
      if (!src->monochrome) {
        const std::uint32_t key = src->background & kRgb;
        for (std::int32_t i = 0; i < n; ++i) row[i] = (colourRow[column(i)] & kRgb) == key;
        monoSrc = row;
      } else if (columns != nullptr) {
        for (std::int32_t i = 0; i < n; ++i) row[i] = monoRow[column(i)];
        monoSrc = row;
      } else {
        monoSrc = monoRow + (sx - origin);
      }
    }
  }
  if (dest.monochrome) {
    const std::uint8_t patternBit = pattern == kRgb ? 1 : 0;
    MonoRow(rop, patternBit, dest.mono.data() + destIndex, monoSrc, n);
  } else {
    ColourRow(rop, pattern, dest.colour.data() + destIndex, colourSrc, n);
  }
}

bool KnownWithoutSource(std::uint32_t rop) {
  return rop == BLACKNESS || rop == DSTINVERT || !NeedsSource(RopIndex(rop));
}

}  // namespace

bool BitBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            HDC src, std::int32_t srcX, std::int32_t srcY, std::uint32_t rop) {
  Bitmap* target = WritableBitmap(dest);
  if (target == nullptr) return false;
  const bool usesSource = !KnownWithoutSource(rop);
  const Bitmap* source = nullptr;
  if (usesSource) {
    if (src == nullptr || src->bitmap == nullptr) return false;
    source = src->bitmap;
  }
  Area a;
  if (!Clip(x, y, width, height, srcX, srcY, *target, source, a)) return true;
  SourcePlane plane;
  if (source != nullptr) {
    plane = source == target ? PrivateCopy(*source, src->backgroundColour, a.sx, a.sy, a.w, a.h)
                             : PlaneOf(*source, src->backgroundColour);
  }
  for (std::int32_t row = 0; row < a.h; ++row) {
    BlendRow(*dest, *target, a.x, a.y + row, a.w, rop, source != nullptr ? &plane : nullptr, a.sx,
             a.sy + row, nullptr);
  }
  MarkWritten(target, {a.x, a.y, a.x + a.w, a.y + a.h});
  return true;
}

bool StretchBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                HDC src, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                std::int32_t srcHeight, std::uint32_t rop) {
  Bitmap* target = WritableBitmap(dest);
  if (target == nullptr) return false;
  const bool usesSource = !KnownWithoutSource(rop);
  if (!usesSource) return BitBlt(dest, x, y, width, height, nullptr, 0, 0, rop);
  if (src == nullptr || src->bitmap == nullptr) return false;
  const Bitmap* source = src->bitmap;
  if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return true;

  // Destination pixel i samples the source pixel under its centre:
  // srcX + floor((2i + 1) * srcWidth / (2 * width)). Pixels whose sample lies
  // outside the source are left alone (clipped to the source).
  // Why: docs/BEHAVIOUR.md#gdi-shape-rules
  auto sample = [](std::int64_t i, std::int64_t from, std::int64_t srcSize, std::int64_t size) {
    return from + (2 * i + 1) * srcSize / (2 * size);
  };
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, target->width);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + height, target->height);
  if (x0 >= x1 || y0 >= y1) return true;

  // The usable destination columns form one interval, since the sample grows
  // with i; the same holds for rows.
  std::int64_t cx0 = x1, cx1 = x0;
  tColumns.clear();
  for (std::int64_t dx = x0; dx < x1; ++dx) {
    const std::int64_t s = sample(dx - x, srcX, srcWidth, width);
    if (s < 0 || s >= source->width) continue;
    if (cx0 > dx) cx0 = dx;
    cx1 = dx + 1;
    tColumns.push_back(static_cast<std::int32_t>(s));
  }
  if (cx0 >= cx1) return true;
  std::int64_t firstRowSample = -1, lastRowSample = -1;
  for (std::int64_t dy = y0; dy < y1; ++dy) {
    const std::int64_t s = sample(dy - y, srcY, srcHeight, height);
    if (s < 0 || s >= source->height) continue;
    if (firstRowSample < 0) firstRowSample = s;
    lastRowSample = s;
  }
  if (firstRowSample < 0) return true;

  SourcePlane plane = PlaneOf(*source, src->backgroundColour);
  if (source == target) {
    const std::int32_t minColumn = tColumns.front();
    const std::int32_t spanColumns = tColumns.back() - minColumn + 1;
    plane = PrivateCopy(*source, src->backgroundColour, minColumn,
                        static_cast<std::int32_t>(firstRowSample), spanColumns,
                        static_cast<std::int32_t>(lastRowSample - firstRowSample + 1));
  }
  const auto n = static_cast<std::int32_t>(cx1 - cx0);
  for (std::int64_t dy = y0; dy < y1; ++dy) {
    const std::int64_t s = sample(dy - y, srcY, srcHeight, height);
    if (s < 0 || s >= source->height) continue;
    BlendRow(*dest, *target, static_cast<std::int32_t>(cx0), static_cast<std::int32_t>(dy), n, rop,
             &plane, 0, static_cast<std::int32_t>(s), tColumns.data());
  }
  MarkWritten(target, {static_cast<std::int32_t>(cx0), static_cast<std::int32_t>(y0),
                       static_cast<std::int32_t>(cx1), static_cast<std::int32_t>(y1)});
  return true;
}

// --- the sprite blit ------------------------------------------------------------

namespace {

void FusedRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict m,
              const std::uint32_t* __restrict p, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) d[i] = (d[i] & m[i]) | p[i];
}

void BuildRuns(const Bitmap& mask, const Bitmap& picture, SpriteRuns& runs) {
  runs.picture = &picture;
  runs.maskGeneration = mask.generation;
  runs.pictureGeneration = picture.generation;
  runs.rowFirst.resize(static_cast<std::size_t>(mask.height) + 1);
  runs.runs.clear();
  runs.opaquePixels.clear();
  const std::size_t limit = static_cast<std::size_t>(mask.width) * mask.height / 16 + 16;
  const std::int32_t w = mask.width;
  for (std::int32_t y = 0; y < mask.height; ++y) {
    runs.rowFirst[y] = static_cast<std::uint32_t>(runs.runs.size());
    const std::uint32_t* m = mask.colour.data() + static_cast<std::size_t>(y) * w;
    const std::uint32_t* p = picture.colour.data() + static_cast<std::size_t>(y) * w;
    std::int32_t x = 0;
    while (x < w) {
      // Transparent: white mask over a black picture leaves the destination.
      while (x < w && m[x] == kRgb && p[x] == 0) ++x;
      if (x == w) break;
      const std::int32_t start = x;
      SpriteRuns::Kind kind;
      if (m[x] == 0) {
        while (x < w && m[x] == 0) ++x;
        kind = SpriteRuns::kCopy;
      } else {
        while (x < w && m[x] != 0 && !(m[x] == kRgb && p[x] == 0)) ++x;
        kind = SpriteRuns::kMixed;
      }
      std::uint32_t offset = 0;
      if (kind == SpriteRuns::kCopy) {
        offset = static_cast<std::uint32_t>(runs.opaquePixels.size());
        runs.opaquePixels.insert(runs.opaquePixels.end(), p + start, p + x);
      }
      runs.runs.push_back({start, x - start, kind, offset});
    }
    if (runs.runs.size() > limit) {
      // Too fragmented to pay off: the fused loop is as fast.
      runs.worthIt = false;
      runs.runs.clear();
      runs.opaquePixels.clear();
      runs.opaquePixels.shrink_to_fit();
      return;
    }
  }
  runs.rowFirst[mask.height] = static_cast<std::uint32_t>(runs.runs.size());
  runs.worthIt = true;
}

}  // namespace

bool SpriteBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               HDC mask, HDC picture, std::int32_t srcX, std::int32_t srcY) {
  Bitmap* target = WritableBitmap(dest);
  Bitmap* m = mask != nullptr ? mask->bitmap : nullptr;
  const Bitmap* p = picture != nullptr ? picture->bitmap : nullptr;
  if (target == nullptr || m == nullptr || p == nullptr || target->monochrome || m->monochrome ||
      p->monochrome || m->width != p->width || m->height != p->height || target == m ||
      target == p) {
    // Anything unusual takes the two plain raster operations.
    const bool masked = BitBlt(dest, x, y, width, height, mask, srcX, srcY, SRCAND);
    return BitBlt(dest, x, y, width, height, picture, srcX, srcY, SRCPAINT) && masked;
  }
  Area a;
  if (!Clip(x, y, width, height, srcX, srcY, *target, m, a)) return true;

  // The runs are found only once mask and picture have stayed unchanged from
  // one blit to the next: a mask drawn on every frame is drawn by the fused
  // loop instead of paying for a scan every time.
  SpriteRuns& runs = m->runs;
  const bool current = runs.picture == p && runs.maskGeneration == m->generation &&
                       runs.pictureGeneration == p->generation;
  bool useRuns = current && runs.worthIt;
  if (!current) {
    if (runs.seenPicture == p && runs.seenMaskGeneration == m->generation &&
        runs.seenPictureGeneration == p->generation) {
      BuildRuns(*m, *p, runs);
      useRuns = runs.worthIt;
    } else {
      runs.seenPicture = p;
      runs.seenMaskGeneration = m->generation;
      runs.seenPictureGeneration = p->generation;
    }
  }
  const std::size_t stride = static_cast<std::size_t>(m->width);
  // With the runs known, each row is written only from its first run to its
  // last: rows alike go to the watches as one rectangle, and a sprite's
  // see-through rows and margins are not marked.
  std::int32_t markTop = 0;
  std::int32_t markFrom = 0;
  std::int32_t markTo = 0;
  const auto markRows = [&](std::int32_t end) {
    if (markFrom < markTo) {
      MarkWritten(target, {a.x + markFrom, a.y + markTop, a.x + markTo, a.y + end});
    }
  };
  for (std::int32_t row = 0; row < a.h; ++row) {
    std::uint32_t* d =
        target->colour.data() + static_cast<std::size_t>(a.y + row) * target->width + a.x;
    const std::size_t srcRow = static_cast<std::size_t>(a.sy + row) * stride + a.sx;
    const std::uint32_t* mr = m->colour.data() + srcRow;
    const std::uint32_t* pr = p->colour.data() + srcRow;
    if (!useRuns) {
      FusedRow(d, mr, pr, a.w);
      continue;
    }
    // Runs are in source columns; d, mr and pr start at column a.sx.
    const std::int32_t left = a.sx;
    const std::int32_t right = a.sx + a.w;
    const std::uint32_t last = runs.rowFirst[a.sy + row + 1];
    // The row's written columns, [writtenFrom, writtenTo).
    std::int32_t writtenFrom = a.w;
    std::int32_t writtenTo = 0;
    for (std::uint32_t r = runs.rowFirst[a.sy + row]; r < last; ++r) {
      const SpriteRuns::Run& run = runs.runs[r];
      const std::int32_t from = std::max(run.start, left);
      const std::int32_t to = std::min(run.start + run.length, right);
      if (from >= to) {
        if (run.start >= right) break;
        continue;
      }
      const std::int32_t i = from - left;
      writtenFrom = std::min(writtenFrom, i);
      writtenTo = to - left;
      if (run.kind == SpriteRuns::kCopy) {
        std::memcpy(d + i, runs.opaquePixels.data() + run.offset + (from - run.start),
                    static_cast<std::size_t>(to - from) * 4);
      } else {
        FusedRow(d + i, mr + i, pr + i, to - from);
      }
    }
    if (writtenFrom >= writtenTo) writtenFrom = writtenTo = 0;
    if (writtenFrom != markFrom || writtenTo != markTo) {
      markRows(row);
      markTop = row;
      markFrom = writtenFrom;
      markTo = writtenTo;
    }
  }
  if (useRuns) {
    markRows(a.h);
  } else {
    MarkWritten(target, {a.x, a.y, a.x + a.w, a.y + a.h});
  }
  return true;
}

}  // namespace gdi
