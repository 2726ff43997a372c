/*
 * Rasterises one FreeType face at a fixed pixel size into cached runs of ink. It decodes UTF-8
 * text and reads any byte that forms no valid sequence as Windows-1252. The constructor sizes the
 * face and works out the cell, underline and strike metrics once. Get, in the header, calls Load
 * on first use, which either copies a fallback face's glyph or loads the outline through
 * LoadOutline and scans the mono bitmap into runs. RenderRotated also uses LoadOutline and the
 * face's single glyph slot, so each load overwrites what the previous one left there.
 */
#include "platform/gdi/GlyphFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/files/RegularFile.h"

namespace gdi {

namespace {

// Of the ANSI code page's bytes, 0x80-0x9F are the only ones whose code
// points differ from Latin-1. Why: docs/BEHAVIOUR.md#gdi-text-utf8
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Keeps every glyph coordinate well inside the 16 bits of a run.
constexpr double kMaxPixels = 4096;
// The largest installed faces (whole CJK collections) are some 30 MB.
constexpr std::int64_t kLargestFontFile = std::int64_t{64} << 20;

// C0 controls, DEL and C1 controls: these load no glyph and are never sent to the fallback.
bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// One row of a rendered bitmap, whichever way the bitmap flows.
const unsigned char* Row(const FT_Bitmap& bm, unsigned row) {
  // A negative pitch means rows are stored bottom-up, so the top row (row 0) is the last in
  // memory, at (rows - 1) times the absolute pitch.
  if (bm.pitch >= 0) return bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
  return bm.buffer + static_cast<std::ptrdiff_t>(bm.rows - 1 - row) * -bm.pitch;
}

bool Ink(const FT_Bitmap& bm, const unsigned char* row, unsigned col) {
  // Mono bitmaps pack eight pixels per byte with the leftmost in the high bit, so column 10 is bit
  // 5 of byte 1.
  if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (row[col >> 3] >> (7 - (col & 7))) & 1;
  return row[col] >= 128;  // a grey bitmap (should not happen): threshold it
}

}  // namespace

// Only 0x80-0x9F need the table; every other byte maps to itself.
char32_t GlyphFace::CodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
  return byte;
}

char32_t GlyphFace::NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The length of the sequence a lead byte starts, and the range its second
  // byte must lie in, which rules out overlong forms, surrogates and code
  // points beyond U+10FFFF.
  std::size_t length = 0;
  char32_t codePoint = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  // An invalid lead byte (0x80-0xC1 or 0xF5-0xFF), or a sequence that would run past the end,
  // consumes only the lead byte, read as Windows-1252. The bytes after it are then decoded afresh.
  if (length == 0 || text.size() - at < length) {
    ++at;
    return CodePoint(lead);
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    // Only the second byte has the narrowed range; later ones just need 0x80-0xBF. For C3 28, 0x28
    // fails here, so C3 comes back as U+00C3 and one byte is consumed.
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
      ++at;
      return CodePoint(lead);
    }
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, and at
    // moves on by 3.
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  at += length;
  return codePoint;
}

// The 64 MB limit is passed to ReadAll; any failure yields null, with problem as ReadAll leaves
// it.
std::shared_ptr<const std::string> GlyphFace::ReadFile(const std::string& file,
                                                       std::string* problem) {
  auto bytes = std::make_shared<std::string>();
  if (!platform::RegularFile::ReadAll(file, kLargestFontFile, *bytes, problem)) return nullptr;
  return bytes;
}

GlyphFace::GlyphFace(FT_LibraryRec_* library, std::shared_ptr<const std::string> bytes,
                     const std::string& file, int index, std::string family, const Style& style)
    : bytes_(std::move(bytes)), family_(std::move(family)), file_(file), style_(style) {
  FT_Face face = nullptr;
  // Every early return leaves face_ null, so Ok() is false and nothing draws. FreeType reads the
  // face straight from bytes_, which the member keeps alive.
  if (!library || !bytes_ || bytes_->empty() ||
      FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes_->data()),
                         static_cast<FT_Long>(bytes_->size()), index, &face) != 0) {
    return;
  }
  // Bitmap-only faces, a zero units-per-em (a divisor below) and faces without a Unicode charmap
  // are refused, and the opened face is freed.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 ||
      FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    FT_Done_Face(face);
    return;
  }
  const double upem = face->units_per_EM;

  // The cell is what Windows measures: the face's Windows ascent and descent.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a face without an OS/2 table by giving the record version 0xFFFF.
  const bool hasOs2 = os2 && os2->version != 0xFFFF;
  double ascent = face->ascender;
  double descent = -face->descender;
  if (hasOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  // When neither metric is usable, the em is split 0.8 above the baseline and 0.2 below it.
  if (ascent + descent <= 0) {
    ascent = upem * 0.8;
    descent = upem * 0.2;
  }

  // With cellHeight set, emPixels is the whole cell, so it is scaled by upem over the cell: 20
  // pixels with upem 2048 and a 2288-unit cell gives an em of about 17.9.
  double em = style.cellHeight ? style.emPixels * upem / (ascent + descent) : style.emPixels;
  em = std::clamp(em, 1.0, kMaxPixels);
  double emX = em;
  if (style.averageWidth > 0) {
    const double average = hasOs2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    // em cancels out, so emX is averageWidth * upem / average. An average width of 8 with upem
    // 2048 and xAvgCharWidth 1000 gives about 16.4 pixels across, widening or narrowing the face.
    emX = em * style.averageWidth / (average * em / upem);
    emX = std::clamp(emX, 1.0, kMaxPixels);
  }
  // Sizes are in 26.6 fixed point at 72 dpi, where one point is one pixel.
  if (FT_Set_Char_Size(face, std::lround(emX * 64), std::lround(em * 64), 72, 72) != 0) {
    FT_Done_Face(face);
    return;
  }

  const double scale = em / upem;
  ascent_ = static_cast<std::int32_t>(std::lround(ascent * scale));
  const auto height = std::max<std::int32_t>(1, std::lround((ascent + descent) * scale));
  // Descent is taken from the rounded total, so Ascent() + Descent() equals that total even when
  // both parts round the same way.
  descent_ = height - ascent_;
  // FreeType's underline position is negative below the baseline, so it is negated; the offset and
  // the thickness are each at least one pixel.
  underlineOffset_ = std::max<std::int32_t>(1, std::lround(-face->underline_position * scale));
  lineThickness_ = std::max<std::int32_t>(1, std::lround(face->underline_thickness * scale));
  // Without a positive OS/2 strikeout position, the strike sits 0.26 em above the baseline.
  strikeOffset_ = hasOs2 && os2->yStrikeoutPosition > 0
                      ? static_cast<std::int32_t>(std::lround(os2->yStrikeoutPosition * scale))
                      : static_cast<std::int32_t>(std::lround(em * 0.26));
  // Set only once every step has succeeded; each earlier failure frees the face itself.
  face_ = face;
}

GlyphFace::~GlyphFace() {
  if (face_) FT_Done_Face(face_);
}

bool GlyphFace::HasGlyph(char32_t codePoint) const {
  return face_ != nullptr && FT_Get_Char_Index(face_, codePoint) != 0;
}

std::int32_t GlyphFace::Width(std::string_view text) {
  std::int64_t width = 0;
  // Each character is measured through Get, so measuring also renders and caches glyphs. The sum
  // is kept in 64 bits and clamped to INT32_MAX.
  for (std::size_t at = 0; at < text.size();) width += Advance(NextCodePoint(text, at));
  return static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX));
}

bool GlyphFace::LoadOutline(char32_t cp) {
  if (!face_ || IsControl(cp)) return false;
  const FT_UInt index = FT_Get_Char_Index(face_, cp);  // 0: the face's "missing" box
  // Hinted for monochrome output, so stems land on whole pixels.
  if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  // Any slot format other than an outline counts as nothing to draw.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  // Synthesis changes only this load of the slot, so it is applied again on every call.
  if (style_.embolden) FT_GlyphSlot_Embolden(slot);
  if (style_.oblique) FT_GlyphSlot_Oblique(slot);
  return true;
}

void GlyphFace::Load(char32_t codePoint, Glyph& glyph) {
  // Marked loaded and emptied first, so a character whose outline fails to load stays cached as a
  // blank with zero advance and is not retried.
  glyph.loaded = true;
  glyph.advance = 0;
  glyph.runs.clear();
  glyph.source = this;
  // Only for a face that opened, and only for a printable character it lacks. Control characters
  // fall through to LoadOutline, which returns false for them.
  if (face_ && fallback_ && !IsControl(codePoint) && !HasGlyph(codePoint)) {
    // On the same baseline: the runs are relative to it.
    GlyphFace* other = fallback_(codePoint);
    if (other != nullptr && other != this && other->HasGlyph(codePoint)) {
      // The whole cached glyph is copied, source included, so RenderRotated later goes to the face
      // that drew it. A fallback that returns this face, or a face lacking the character, leaves
      // this face's missing-glyph box.
      glyph = other->Get(codePoint);
      return;
    }
  }
  if (!LoadOutline(codePoint)) return;
  FT_GlyphSlot slot = face_->glyph;
  // The advance is in 26.6 fixed point, rounded to whole pixels: 600 becomes (600 + 32) >> 6 = 9.
  glyph.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  for (unsigned row = 0; row < bm.rows; ++row) {
    const unsigned char* bits = Row(bm, row);
    // bitmap_top counts upward from the baseline to the top row, so row 0 lands at -bitmap_top and
    // y grows downward, as Run requires.
    const auto y = static_cast<std::int16_t>(static_cast<int>(row) - slot->bitmap_top);
    unsigned col = 0;
    // Each pass skips blank pixels, then takes the stretch of ink that follows as one run, ending
    // at the first blank column or at the width.
    while (col < bm.width) {
      while (col < bm.width && !Ink(bm, bits, col)) ++col;
      const unsigned start = col;
      while (col < bm.width && Ink(bm, bits, col)) ++col;
      if (col > start) {
        // Shifted by bitmap_left so x0 and x1 are relative to the pen; x1 is exclusive.
        glyph.runs.push_back({y, static_cast<std::int16_t>(slot->bitmap_left + start),
                              static_cast<std::int16_t>(slot->bitmap_left + col)});
      }
    }
  }
}

const GlyphFace::Bitmap1& GlyphFace::RenderRotated(char32_t codePoint, double cosA, double sinA,
                                                   double fracX, double fracY) {
  // Get fills the cache if needed, so a character borrowed from a fallback is rotated by the face
  // that has it, at that face's size and style.
  GlyphFace* source = Get(codePoint).source;
  if (source != nullptr && source != this) {
    return source->RenderRotated(codePoint, cosA, sinA, fracX, fracY);
  }
  // Zeroed first, so every failure below returns an empty bitmap.
  rotated_.width = rotated_.rows = 0;
  if (!LoadOutline(codePoint)) return rotated_;
  FT_GlyphSlot slot = face_->glyph;
  // Outline coordinates grow upward, so counter-clockwise is the usual matrix.
  FT_Matrix m;
  // In 16.16 fixed point; with cosA 0 and sinA 1 (a quarter turn) the matrix maps (x, y) to (-y,
  // x).
  m.xx = static_cast<FT_Fixed>(std::lround(cosA * 65536));
  m.xy = static_cast<FT_Fixed>(std::lround(-sinA * 65536));
  m.yx = static_cast<FT_Fixed>(std::lround(sinA * 65536));
  m.yy = m.xx;
  FT_Outline_Transform(&slot->outline, &m);
  // The shift is in 26.6 units; y is negated because outline y grows upward while fracY moves
  // down.
  FT_Outline_Translate(&slot->outline, std::lround(fracX * 64), -std::lround(fracY * 64));
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return rotated_;
  const FT_Bitmap& bm = slot->bitmap;
  rotated_.left = slot->bitmap_left;
  rotated_.top = slot->bitmap_top;
  rotated_.width = static_cast<std::int32_t>(bm.width);
  rotated_.rows = static_cast<std::int32_t>(bm.rows);
  // Unpacked row-major at one byte per pixel, top row first, whatever the sign of the pitch.
  rotated_.ink.resize(static_cast<std::size_t>(bm.width) * bm.rows);
  for (unsigned row = 0; row < bm.rows; ++row) {
    const unsigned char* bits = Row(bm, row);
    for (unsigned col = 0; col < bm.width; ++col) {
      rotated_.ink[static_cast<std::size_t>(row) * bm.width + col] = Ink(bm, bits, col) ? 1 : 0;
    }
  }
  return rotated_;
}

}  // namespace gdi
