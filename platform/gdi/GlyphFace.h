#pragma once
// One font face at one pixel size, rasterised by FreeType. Text is UTF-8;
// bytes that do not form UTF-8 are read as the ANSI code page (Windows-1252),
// so texts written that way still read. Each glyph is rendered once, on first
// use, and kept as runs of ink. A character the face lacks is borrowed from
// another face that has it, found through the fallback the font cache sets.
// Why: docs/BEHAVIOUR.md#gdi-text-utf8
//
// Rendering is monochrome on purpose, so that a sprite's mask stays black and
// white. Why: docs/BEHAVIOUR.md#gdi-monochrome-glyphs

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace gdi {

class GlyphFace {
 public:
  // How the face is to be sized and styled.
  struct Style {
    double emPixels = 16;     // em height; a negative LogFont height, or derived from a cell height
    bool cellHeight = false;  // emPixels is really the cell height (ascent + descent)
    std::int32_t averageWidth = 0;  // 0: natural width; otherwise the average character width
    bool embolden = false;          // synthesise bold: the face file is not bold enough
    bool oblique = false;           // synthesise italic: the face file is upright
  };

  // A horizontal stretch of ink [x0, x1) on row y, relative to the pen
  // position on the baseline; y grows downward (negative above the baseline).
  struct Run {
    std::int16_t y;
    std::int16_t x0;
    std::int16_t x1;
  };

  struct Glyph {
    std::int32_t advance = 0;  // whole pixels
    std::vector<Run> runs;
    bool loaded = false;
    GlyphFace* source = nullptr;  // the face it was rendered from
  };

  // A face that has the character, for one this face lacks; null for none.
  using Fallback = std::function<GlyphFace*(char32_t codePoint)>;

  // A glyph rendered at an angle, for rotated text: one byte per pixel (0 or
  // 1), left/top place the bitmap's top-left corner relative to the pen's
  // whole-pixel position (top upward, as FreeType gives it).
  struct Bitmap1 {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t rows = 0;
    std::vector<std::uint8_t> ink;
  };

  // The bytes of a font file, read whole: FreeType reads the face from them
  // for as long as it lives. Null with the reason in problem when the file is
  // missing, no regular file (a pipe or a device in its place) or larger than
  // 64 MB.
  static std::shared_ptr<const std::string> ReadFile(const std::string& file, std::string* problem);

  // A face of the file whose bytes are given; they are kept while it lives.
  GlyphFace(FT_LibraryRec_* library, std::shared_ptr<const std::string> bytes,
            const std::string& file, int index, std::string family, const Style& style);
  ~GlyphFace();
  GlyphFace(const GlyphFace&) = delete;
  GlyphFace& operator=(const GlyphFace&) = delete;

  // False when the file could not be opened or sized; such a face draws nothing.
  bool Ok() const { return face_ != nullptr; }
  const std::string& Family() const { return family_; }
  const std::string& File() const { return file_; }

  std::int32_t Ascent() const { return ascent_; }
  std::int32_t Descent() const { return descent_; }
  std::int32_t LineHeight() const { return ascent_ + descent_; }
  // Below the baseline (positive downward), and thickness, in pixels.
  std::int32_t UnderlineOffset() const { return underlineOffset_; }
  std::int32_t StrikeOffset() const { return strikeOffset_; }  // above the baseline
  std::int32_t LineThickness() const { return lineThickness_; }

  const Style& GetStyle() const { return style_; }
  // Where characters this face lacks come from; none at first.
  void SetFallback(Fallback fallback) { fallback_ = std::move(fallback); }
  bool HasGlyph(char32_t codePoint) const;

  // The glyph of one character; rendered on first use, cached after.
  const Glyph& Get(char32_t codePoint) {
    Glyph& g = codePoint < glyphs_.size() ? glyphs_[codePoint] : others_[codePoint];
    if (!g.loaded) Load(codePoint, g);
    return g;
  }
  std::int32_t Advance(char32_t codePoint) { return Get(codePoint).advance; }
  // Sum of the advances of a text laid out on one line.
  std::int32_t Width(std::string_view text);

  // Renders one glyph rotated counter-clockwise by the angle whose cosine and
  // sine are given, shifted right and down by a fraction of a pixel. The
  // result lives until the next call. Not cached: rotated text is rare.
  const Bitmap1& RenderRotated(char32_t codePoint, double cosA, double sinA, double fracX,
                               double fracY);

  // The Unicode code point of a Windows-1252 byte.
  static char32_t CodePoint(unsigned char byte);
  // The character that starts at `at`, which moves past it: a UTF-8
  // sequence, or one byte of the ANSI code page where the bytes do not form
  // one (overlong, surrogate, beyond U+10FFFF, cut short or stray).
  static char32_t NextCodePoint(std::string_view text, std::size_t& at);

 private:
  void Load(char32_t codePoint, Glyph& glyph);
  // Loads the character's outline into the face's glyph slot, synthesised
  // styles applied; false when there is nothing to draw.
  bool LoadOutline(char32_t codePoint);

  std::shared_ptr<const std::string> bytes_;
  FT_FaceRec_* face_ = nullptr;
  std::string family_;
  std::string file_;
  Style style_;
  std::int32_t ascent_ = 0;
  std::int32_t descent_ = 0;
  std::int32_t underlineOffset_ = 1;
  std::int32_t strikeOffset_ = 0;
  std::int32_t lineThickness_ = 1;
  std::array<Glyph, 256> glyphs_;               // by code point below 256
  std::unordered_map<char32_t, Glyph> others_;  // the rest, as they are met
  Fallback fallback_;
  Bitmap1 rotated_;
};

}  // namespace gdi
