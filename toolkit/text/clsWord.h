#pragma once
// A font drawn as a picture: a strip of glyph cells for the characters ! to z
// (codes 33 to 122) and a description file with each character's width. Text
// is laid out with the font's own spacing (capitals set wider, lower case
// tighter, spaces sized by the letters around them), measured, drawn through
// the strip's mask, or turned into a new sprite surface.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/zumSprite3.h"

// One glyph of a laid-out text: the offsets of its cell from the text's
// top-left corner.
struct PlacedChar {
  std::uint8_t Code = 0;  // 33 to 122
  std::int32_t Left = 0;
  std::int32_t Top = 0;
};

class clsWord {
 public:
  // How many glyphs one layout holds; the rest of a longer text is dropped.
  static constexpr std::int16_t kMaxPlaced = 2000;

  clsWord() = default;
  clsWord(const clsWord&) = delete;
  clsWord& operator=(const clsWord&) = delete;

  // 0, the width and the height of the text in pixels.
  std::array<std::int32_t, 3> TextInfo(std::string_view pText);
  // Draws the text with its top-left corner at (pLeft, pTop); pMaskHDC is the
  // destination's own mask (null for none), which gains the glyphs' ink.
  void BitBlt(gdi::HDC pMainHDC, gdi::HDC pMaskHDC, std::string_view pText, std::int32_t pLeft,
              std::int32_t pTop);
  // A new sprite exactly as large as the text, holding it. A text without
  // width or height gives an empty surface that draws nothing.
  std::unique_ptr<zumSprite3> CreateSprite(std::string_view pText);
  // Loads pFontName + ".gif" (the strip; pTransparentColor is its see-through
  // colour) and pFontName + ".txt" (the widths).
  void Initialize(const std::string& pFontName, std::int32_t pTransparentColor);
  // Takes the widths from the description's elements as the tag reader
  // hands them over.
  void XMLCallBack(const std::string& pTag, const std::string& pText,
                   const std::vector<std::string>& pContext, std::string& pErr);
  // Writes a description measured from the service window's "CircusDog"
  // font at size 56. A file that cannot be written raises GameError
  // 0x80040001.
  void Save(const std::string& pFileName);

  // The last layout, for callers that place glyphs themselves. pIndex runs
  // from 1 to PlacedCount(); any other index gives an empty entry.
  std::int16_t PlacedCount() const { return mPlacedCount; }
  const PlacedChar& Placed(std::int16_t pIndex) const;

 private:
  void LayoutText(std::string_view pText);

  zumSprite3 mFont;
  std::array<std::int16_t, 123> mCharWidth{};  // only 32 to 122 are used
  std::array<PlacedChar, kMaxPlaced> mPlaced{};
  std::int16_t mPlacedCount = 0;
  std::int32_t mTextWidth = 0;
  std::int32_t mTextHeight = 0;
  std::int32_t mCellWidth = 0;
  std::int32_t mCellHeight = 0;
  std::uint8_t mCurrentCode = 0;
};
