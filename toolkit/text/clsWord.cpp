#include "toolkit/text/clsWord.h"

#include <charconv>
#include <fstream>
#include <limits>

#include "base/GameError.h"
#include "base/Numbers.h"
#include "platform/files/Utf8Path.h"
#include "platform/gdi/FormFont.h"
#include "toolkit/text/modXML.h"

namespace {

constexpr std::int32_t kFileError = kObjectErrorBase + 1;
constexpr int kFirstCode = 33;  // "!", the strip's first cell
constexpr int kLastCode = 122;  // "z", its last
constexpr int kCellCount = kLastCode - kFirstCode + 1;
constexpr int kSpace = 32;
constexpr int kCarriageReturn = 13;

// The face and size the description's widths are measured in.
constexpr char kMeasureFace[] = "CircusDog";
constexpr double kMeasurePoints = 56;

bool IsCapital(int code) {
  return code >= 'A' && code <= 'Z';
}

// A description number as the width table stores it: text that is no number
// reads as 0, and a number beyond 16 bits is held at the nearest end.
std::int16_t WidthNumber(const std::string& text) {
  const std::int32_t value = RoundToEven(LeadingNumber(text));
  if (value > std::numeric_limits<std::int16_t>::max()) {
    return std::numeric_limits<std::int16_t>::max();
  }
  if (value < std::numeric_limits<std::int16_t>::min()) {
    return std::numeric_limits<std::int16_t>::min();
  }
  return static_cast<std::int16_t>(value);
}

// A measured width as plain decimal text: "12", or "12.5" when not whole.
std::string WidthText(float width) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, width, std::chars_format::fixed);
  return std::string(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

}  // namespace

std::array<std::int32_t, 3> clsWord::TextInfo(std::string_view pText) {
  LayoutText(pText);
  return {0, mTextWidth, mTextHeight};
}

void clsWord::BitBlt(gdi::HDC pMainHDC, gdi::HDC pMaskHDC, std::string_view pText,
                     std::int32_t pLeft, std::int32_t pTop) {
  LayoutText(pText);
  for (std::int16_t k = 0; k < mPlacedCount; ++k) {
    const PlacedChar& placed = mPlaced[k];
    // The whole cell goes through the strip's mask, so only the ink lands.
    mFont.BitBltDeluxe(pMainHDC, pMaskHDC, pLeft + placed.Left, pTop + placed.Top, mCellWidth,
                       mCellHeight, mCellWidth * (placed.Code - kFirstCode), 0, gdi::SRCCOPY);
  }
}

std::unique_ptr<zumSprite3> clsWord::CreateSprite(std::string_view pText) {
  auto sprite = std::make_unique<zumSprite3>();
  const std::array<std::int32_t, 3> info = TextInfo(pText);
  // A surface of no size cannot be built; the empty one draws nothing.
  if (info[1] <= 0 || info[2] <= 0) return sprite;
  sprite->Initialize(true, info[1], info[2], -1, "", -1);
  BitBlt(sprite->MainHDC(), sprite->MaskHDC(), pText, 0, 0);
  return sprite;
}

void clsWord::Initialize(const std::string& pFontName, std::int32_t pTransparentColor) {
  mFont.Initialize(true, -1, -1, -1, pFontName + ".gif", pTransparentColor);
  // A font loaded before must not lend this one its widths.
  mCharWidth.fill(0);
  mCurrentCode = 0;
  // The reader's complaints about the description's form are of no use here.
  ParseXML(pFontName + ".txt", "",
           [this](const std::string& pTag, const std::string& pText,
                  const std::vector<std::string>& pContext,
                  std::string& pErr) { XMLCallBack(pTag, pText, pContext, pErr); });
  mPlacedCount = 0;
  mCellWidth = RoundToEven(static_cast<double>(mFont.Width()) / kCellCount);
  mCellHeight = mFont.Height();
}

void clsWord::XMLCallBack(const std::string& pTag, const std::string& pText,
                          const std::vector<std::string>& pContext, std::string& /*pErr*/) {
  if (pContext.size() < 2 || pContext[1] != "CHARACTERS") return;
  if (pTag == "ASCII") {
    // A code the table has no room for is forgotten, so that the WIDTH after
    // it cannot land on some other character. Why: docs/BEHAVIOUR.md#word-font-edges
    const std::int32_t code = RoundToEven(LeadingNumber(pText));
    mCurrentCode = (code >= kSpace && code <= kLastCode) ? static_cast<std::uint8_t>(code) : 0;
  } else if (pTag == "WIDTH") {
    // 0 until an ASCII has named a code: a WIDTH before it belongs to nothing.
    if (mCurrentCode >= kSpace) mCharWidth[mCurrentCode] = WidthNumber(pText);
  }
}

void clsWord::Save(const std::string& pFileName) {
  platform::FormFont& form = platform::FormFont::Instance();
  form.Set(kMeasureFace, kMeasurePoints, false, false);
  std::ofstream out(platform::PathFromUtf8(pFileName), std::ios::binary | std::ios::trunc);
  if (!out) throw GameError(kFileError, "Can't write file '" + pFileName + "'.");
  out << "<CHARACTERS>\r\n";
  for (int code = kSpace; code <= kLastCode; ++code) {
    const std::string character(1, static_cast<char>(code));
    const char* shown = code == '<' ? "&lt;" : code == '>' ? "&gt;" : character.c_str();
    out << "\t<ASCII>" << code << "</ASCII><CHR>" << shown << "</CHR><WIDTH>"
        << WidthText(form.TextWidth(character)) << "</WIDTH>\r\n";
  }
  out << "</CHARACTERS>\r\n";
  out.close();
  if (!out) throw GameError(kFileError, "Can't write file '" + pFileName + "'.");
}

const PlacedChar& clsWord::Placed(std::int16_t pIndex) const {
  static const PlacedChar kNone;
  return pIndex >= 1 && pIndex <= mPlacedCount ? mPlaced[pIndex - 1] : kNone;
}

void clsWord::LayoutText(std::string_view pText) {
  mPlacedCount = 0;
  mTextWidth = 0;
  mTextHeight = 0;
  if (pText.empty()) return;
  // Every sum is rounded as a whole, halves to even, and held in 32 bits
  // however long or wide the text.
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool newLine = true;
  bool space = false;
  // The right edge of the last placed glyph's ink.
  const auto lineEnd = [&] {
    return RoundToEven(static_cast<double>(mCharWidth[mPlaced[mPlacedCount - 1].Code]) + x);
  };
  for (const char character : pText) {
    const int c = static_cast<unsigned char>(character);
    if (c == kCarriageReturn) {
      y = RoundToEven(y + mCellHeight * 0.9);
      newLine = true;
    } else if (c == kSpace) {
      space = true;
    } else if (c >= kFirstCode && c <= kLastCode) {
      // The table is full: the rest of the text is not laid out.
      if (mPlacedCount == kMaxPlaced) break;
      if (newLine) {
        if (mPlacedCount > 0) {
          const std::int32_t r = lineEnd();
          if (r > mTextWidth) mTextWidth = r;
        }
        x = 0;
        space = false;
        newLine = false;
      } else {
        const int p = mPlaced[mPlacedCount - 1].Code;
        const bool capitalP = IsCapital(p);
        const bool capitalC = IsCapital(c);
        if (capitalP && capitalC) {
          x = RoundToEven(static_cast<double>(x) + mCharWidth[p]);
        } else {
          x = RoundToEven(x + mCharWidth[p] * 0.8);
        }
        if (space) {
          const double f = capitalP && capitalC ? 1.5 : capitalP ? 0.65 : capitalC ? 0.55 : 0.7;
          x = RoundToEven(x + mCharWidth[kSpace] * f);
          space = false;
        }
      }
      const std::int32_t width = mCharWidth[c];
      // The ink sits in the middle of its cell; the cell starts left of x.
      const std::int32_t o = width < mCellWidth ? RoundToEven((mCellWidth - width) / 2.0) : 0;
      PlacedChar& placed = mPlaced[mPlacedCount++];
      placed.Code = static_cast<std::uint8_t>(c);
      placed.Top = y;
      placed.Left = RoundToEven(static_cast<double>(x) - o);
    }
  }
  if (mPlacedCount > 0) {
    const std::int32_t r = lineEnd();
    if (r > mTextWidth || mTextWidth == 0) mTextWidth = r;
  }
  mTextHeight = RoundToEven(static_cast<double>(y) + mCellHeight);
}
