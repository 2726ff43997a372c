// Formatted text and text measurement: the selected font's face is resolved
// through the font cache on first use, lines are laid out by the DT_* flags,
// and glyph runs are painted in the text colour.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/gdi/FontCache.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GlyphFace.h"

namespace gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Saturates a 64-bit value to the int32 range, so sums of rectangle edges and line counts never
// wrap when stored back into 32-bit fields.
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Resolves the font's face through the cache only on first use and stores it on the font, so later
// calls reuse it; a null device context or font yields null.
GlyphFace* FaceOf(HDC dc) {
  if (dc == nullptr || dc->font == nullptr) return nullptr;
  Font* font = dc->font;
  if (font->face == nullptr) font->face = FontCache::Instance().Resolve(font->description);
  return font->face;
}

// A laid-out line is the byte range [begin, end) of the text, and width is its pixel width from
// the face.
struct Line {
  std::size_t begin;
  std::size_t end;
  std::int32_t width;
};

// Kept from call to call, so laying out text allocates nothing once warm.
std::vector<Line>& Lines() {
  // One vector is shared by every call; Layout clears it before filling it, so its contents hold
  // only until the next layout.
  static std::vector<Line> lines;
  return lines;
}

bool IsBreak(char c) {
  return c == '\n' || c == '\r';
}

// Greedy wrapping at spaces; a word wider than the line stays whole.
void Wrap(GlyphFace& face, std::string_view text, std::size_t begin, std::size_t end,
          std::int32_t maxWidth, std::vector<Line>& lines) {
  // Each pass emits one line starting at pos, then skips the spaces after the break. The do-while
  // emits an empty line for an empty segment. For example, with advances of 10 and maxWidth 35,
  // "aa bb" gives "aa" (width 20) and "bb" (width 20).
  std::size_t pos = begin;
  do {
    std::int64_t width = 0;
    std::int64_t widthAtSpace = 0;
    std::size_t lastSpace = std::string_view::npos;
    std::size_t breakAt = end;
    bool over = false;
    // Decoding reads from a view cut at end, so NextCodePoint cannot read past this segment.
    const std::string_view line = text.substr(0, end);
    for (std::size_t i = pos; i < end;) {
      const std::size_t at = i;
      const char32_t c = GlyphFace::NextCodePoint(line, i);
      // A space reached after an overlong word ends that word's line, and the space itself is not
      // counted.
      if (c == U' ') {
        if (over) {
          breakAt = at;
          break;
        }
        lastSpace = at;
        widthAtSpace = width;
      }
      const std::int32_t advance = face.Advance(c);
      // The check at > pos keeps at least one character on each line, so the loop always advances,
      // and spaces never trigger a break. Without an earlier space, the word is marked over and
      // kept whole instead.
      if (!over && c != U' ' && at > pos && width + advance > maxWidth) {
        if (lastSpace != std::string_view::npos) {
          breakAt = lastSpace;
          width = widthAtSpace;
          break;
        }
        over = true;
      }
      width += advance;
    }
    lines.push_back({pos, breakAt, Clamp32(width)});
    pos = breakAt;
    while (pos < end && text[pos] == ' ') ++pos;
  } while (pos < end);
}

// Lines end at CR LF, LF or CR unless the text is one line; a break at the
// very end starts no new line.
void Layout(GlyphFace& face, std::string_view text, std::uint32_t format, std::int32_t maxWidth,
            std::vector<Line>& lines) {
  // Clearing first means a call with empty text leaves no lines.
  lines.clear();
  if (text.empty()) return;
  // With DT_SINGLELINE, the whole text, including any CR or LF, is measured as one line.
  if (format & DT_SINGLELINE) {
    lines.push_back({0, text.size(), face.Width(text)});
    return;
  }
  std::size_t pos = 0;
  // Consecutive breaks give empty lines. For "a\r\nb", the first segment ends at 1, CR LF moves
  // end to 3, and "b" follows. A trailing break moves pos to the size, so no extra line is added.
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    if (format & DT_WORDBREAK) {
      Wrap(face, text, pos, end, maxWidth, lines);
    } else {
      lines.push_back({pos, end, face.Width(text.substr(pos, end - pos))});
    }
    if (end < text.size())
      end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
    pos = end;
  }
}

// Where drawing may land: the bitmap, and the rectangle unless DT_NOCLIP.
// A monochrome bitmap gets 1 for white and 0 for any other colour, as the
// raster operations treat a brush there.
struct Canvas {
  Bitmap* bitmap;
  // This clip starts as the bitmap. DrawText narrows it to the rectangle unless DT_NOCLIP is
  // given.
  std::int32_t left, top, right, bottom;  // clip, right and bottom excluded
  // What the text painted so far: the bitmap's watches learn only that.
  mutable Rect written{std::numeric_limits<std::int32_t>::max(),
                       std::numeric_limits<std::int32_t>::max(), 0, 0};

  // Rows outside [top, bottom) and columns outside [left, right) are dropped before anything is
  // recorded or painted.
  void Fill(std::int64_t y, std::int64_t x0, std::int64_t x1, COLORREF colour) const {
    if (y < top || y >= bottom) return;
    x0 = std::max<std::int64_t>(x0, left);
    x1 = std::min<std::int64_t>(x1, right);
    if (x0 >= x1) return;
    // The written field starts with left and top above right and bottom, so the first fill sets
    // the bounds. If nothing is painted, the rectangle stays inverted.
    written.left = std::min(written.left, static_cast<std::int32_t>(x0));
    written.right = std::max(written.right, static_cast<std::int32_t>(x1));
    written.top = std::min(written.top, static_cast<std::int32_t>(y));
    written.bottom = std::max(written.bottom, static_cast<std::int32_t>(y + 1));
    const std::size_t row = static_cast<std::size_t>(y) * bitmap->width;
    if (bitmap->monochrome) {
      std::uint8_t* p = bitmap->mono.data() + row;
      // Only exactly 0xFFFFFF counts as white here.
      std::fill(p + x0, p + x1, colour == 0xFFFFFF ? 1 : 0);
    } else {
      std::uint32_t* p = bitmap->colour.data() + row;
      std::fill(p + x0, p + x1, colour);
    }
  }
};

std::int64_t LineStart(const Rect& rect, std::uint32_t format, std::int32_t width) {
  const std::int64_t left = rect.left;
  const std::int64_t right = rect.right;
  // DT_RIGHT wins over DT_CENTER. For example, a rect from 0 to 100 and width 40 starts at 60 with
  // DT_RIGHT or 30 when centred. A line wider than the rect starts left of it.
  if (format & DT_RIGHT) return right - width;
  if (format & DT_CENTER) return left + (right - left - width) / 2;
  return left;
}

void DrawUpright(GlyphFace& face, std::string_view text, const Line& line, std::int64_t x,
                 std::int64_t top, const Canvas& canvas, COLORREF ink, const LogFont& font) {
  // Glyph runs are offsets from the baseline and the pen position. The loop stops once the pen
  // passes the clip's right edge.
  const std::int64_t baseline = top + face.Ascent();
  std::int64_t pen = x;
  const std::string_view characters = text.substr(0, line.end);
  for (std::size_t i = line.begin; i < line.end && pen < canvas.right;) {
    const GlyphFace::Glyph& glyph = face.Get(GlyphFace::NextCodePoint(characters, i));
    for (const GlyphFace::Run& run : glyph.runs) {
      canvas.Fill(baseline + run.y, pen + run.x0, pen + run.x1, ink);
    }
    pen += glyph.advance;
  }
  const std::int64_t end = x + line.width;
  // Underline and strike-out cover the line's measured width and are LineThickness rows thick.
  for (std::int32_t t = 0; t < face.LineThickness(); ++t) {
    if (font.underline) canvas.Fill(baseline + face.UnderlineOffset() + t, x, end, ink);
    if (font.strikeOut) canvas.Fill(baseline - face.StrikeOffset() + t, x, end, ink);
  }
}

// Glyph by glyph along a baseline turned counter-clockwise around the line's
// top-left corner.
void DrawRotated(GlyphFace& face, std::string_view text, const Line& line, std::int64_t x,
                 std::int64_t top, double angle, const Canvas& canvas, COLORREF ink) {
  // Screen y grows downward, so stepping along the baseline subtracts advance times sine from oy.
  // The first origin sits one ascent below the top corner, rotated.
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  double ox = static_cast<double>(x) + face.Ascent() * s;
  double oy = static_cast<double>(top) + face.Ascent() * c;
  const std::string_view characters = text.substr(0, line.end);
  for (std::size_t i = line.begin; i < line.end;) {
    const char32_t character = GlyphFace::NextCodePoint(characters, i);
    const double fx = std::floor(ox);
    const double fy = std::floor(oy);
    // Glyphs whose origin is beyond a billion pixels are skipped, which keeps the int64 casts in
    // range. Their advance still applies, so later glyphs keep their place.
    if (std::abs(fx) < 1e9 && std::abs(fy) < 1e9) {
      // The fractional part of the origin is passed in, so the face renders the glyph at its
      // sub-pixel position.
      const GlyphFace::Bitmap1& bm = face.RenderRotated(character, c, s, ox - fx, oy - fy);
      const auto left = static_cast<std::int64_t>(fx) + bm.left;
      const auto rowTop = static_cast<std::int64_t>(fy) - bm.top;
      for (std::int32_t row = 0; row < bm.rows; ++row) {
        const std::uint8_t* ink1 = bm.ink.data() + static_cast<std::size_t>(row) * bm.width;
        for (std::int32_t col = 0; col < bm.width; ++col) {
          if (ink1[col]) canvas.Fill(rowTop + row, left + col, left + col + 1, ink);
        }
      }
    }
    const std::int32_t advance = face.Advance(character);
    ox += advance * c;
    oy -= advance * s;
  }
}

}  // namespace

std::int32_t DrawText(HDC dc, std::string_view text, Rect& rect, std::uint32_t format) {
  GlyphFace* face = FaceOf(dc);
  // Without a face, nothing is laid out and 0 is returned.
  if (face == nullptr) return 0;
  std::vector<Line>& lines = Lines();
  Layout(*face, text, format, Clamp32(std::int64_t{rect.right} - rect.left), lines);
  const std::int32_t lineHeight = face->LineHeight();
  const std::int32_t total = Clamp32(static_cast<std::int64_t>(lines.size()) * lineHeight);

  // DT_CALCRECT only sets right to the widest line and bottom to the total height; nothing is
  // drawn. Empty text gives right = left and bottom = top.
  if (format & DT_CALCRECT) {
    std::int32_t widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect.right = Clamp32(std::int64_t{rect.left} + widest);
    rect.bottom = Clamp32(std::int64_t{rect.top} + total);
    return total;
  }
  if (lines.empty()) return 0;

  // Vertical alignment applies to a single line only, as in the usual API.
  const bool single = (format & DT_SINGLELINE) != 0;
  // For example, with top 10, bottom 50 and lineHeight 16, DT_VCENTER puts the line at 22 and
  // returns 28, while DT_BOTTOM puts it at 34 and returns 40.
  std::int64_t top = rect.top;
  if (single && (format & DT_BOTTOM)) {
    top = std::int64_t{rect.bottom} - lineHeight;
  } else if (single && (format & DT_VCENTER)) {
    top += (std::int64_t{rect.bottom} - rect.top - lineHeight) / 2;
  }
  const std::int32_t result =
      single && (format & (DT_BOTTOM | DT_VCENTER)) ? Clamp32(top + lineHeight - rect.top) : total;

  Bitmap* bitmap = WritableBitmap(dc);
  // Without a writable bitmap, the height is still returned.
  if (bitmap == nullptr) return result;
  Canvas canvas{bitmap, 0, 0, bitmap->width, bitmap->height};
  if (!(format & DT_NOCLIP)) {
    canvas.left = std::max(canvas.left, rect.left);
    canvas.top = std::max(canvas.top, rect.top);
    canvas.right = std::min(canvas.right, rect.right);
    canvas.bottom = std::min(canvas.bottom, rect.bottom);
  }

  const LogFont& font = dc->font->description;
  // Escapement is in tenths of a degree. Since C++ % keeps the sign, a negative value turns the
  // text clockwise.
  const std::int32_t tenths = font.escapement % 3600;
  const COLORREF ink = dc->textColour & 0xFFFFFF;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    const std::int64_t lineTop = top + static_cast<std::int64_t>(k) * lineHeight;
    // Only upright lines can stop early; a rotated line may still land inside the clip.
    if (lineTop >= canvas.bottom && tenths == 0) break;
    const std::int64_t y = lineTop;
    const std::int64_t x = LineStart(rect, format, line.width);
    if (tenths != 0) {
      DrawRotated(*face, text, line, x, y, tenths * kPi / 1800.0, canvas, ink);
      continue;
    }
    // An opaque background fills the line's box before the glyphs are drawn over it.
    if (dc->backgroundMode == OPAQUE) {
      const COLORREF paper = dc->backgroundColour & 0xFFFFFF;
      for (std::int64_t row = y; row < y + lineHeight; ++row) {
        canvas.Fill(row, x, x + line.width, paper);
      }
    }
    DrawUpright(*face, text, line, x, y, canvas, ink, font);
  }
  // Only the area the text actually painted is reported as written.
  MarkWritten(bitmap, canvas.written);
  return result;
}

// The height is one line whatever breaks the text holds. Without a face, the result is an empty
// size.
Size GetTextExtent(HDC dc, std::string_view text) {
  GlyphFace* face = FaceOf(dc);
  if (face == nullptr) return {};
  return {face->Width(text), face->LineHeight()};
}

}  // namespace gdi
