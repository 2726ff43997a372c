/*
 * Holds plain drawing helpers for any device context, and conversions between packed colours,
 * channels and HSV. DrawTextDC sets the shared form font to its face and leaves it set, then
 * builds its own font from that description with the overrides applied.
 */
#include "toolkit/graphics/modGraphic.h"

#include <cmath>

#include "base/Numbers.h"
#include "platform/gdi/GdiHandles.h"

namespace {

// The working font description of DrawTextDC, kept between calls only so that
// its face name's storage is reused; nothing in it is meaningful between calls.
struct GdiScratch {
  gdi::LogFont logFont;
};
GdiScratch gGdiScratch;

}  // namespace

void GetLogFont(platform::FormFont& pForm, gdi::LogFont& pLogFont) {
  const gdi::HDC dc = pForm.Hdc();
  // Selecting any font hands back the current one; it goes straight back.
  const gdi::HFONT current = gdi::SelectFont(dc, gdi::GetStockFixedFont());
  gdi::SelectFont(dc, current);
  pLogFont = gdi::GetFontDescription(current);
}

void DrawTextDC(gdi::HDC pHDC, const std::string& pText, const std::string& pFontName,
                double pFontSize, bool pBold, bool pItalic, std::int32_t pLeft, std::int32_t pTop,
                std::int32_t pWidth, std::int32_t pHeight, std::int32_t pColor,
                std::int32_t pFormat, double pAngle, std::int32_t pRight, std::int32_t pBottom,
                std::int32_t pFontWidth, std::int32_t pFontHeight, bool pClip) {
  platform::FormFont& form = platform::FormFont::Instance();
  form.Set(pFontName, pFontSize, pBold, pItalic);
  gdi::LogFont& font = gGdiScratch.logFont;
  GetLogFont(form, font);
  if (pFontWidth > 0) font.width = pFontWidth;
  if (pFontHeight > 0) font.height = pFontHeight;
  // Escapement is in tenths of a degree, so an angle of kHalfTurn / 2 gives 900. Orientation is
  // set to the same value.
  if (pAngle > 0) {
    font.escapement = RoundToEven(pAngle * 180 / kHalfTurn * 10);
    font.orientation = font.escapement;
  }
  gdi::Rect rect{pLeft, pTop, pRight > 0 ? pRight : pLeft + pWidth,
                 pBottom > 0 ? pBottom : pTop + pHeight};
  std::uint32_t format = static_cast<std::uint32_t>(pFormat);
  if (!pClip) format |= gdi::DT_NOCLIP;

  const gdi::OwnedSelection selected(pHDC, gdi::CreateFontIndirect(font));
  const int mode = gdi::SetBkMode(pHDC, gdi::TRANSPARENT);
  gdi::SetTextColor(pHDC, static_cast<gdi::COLORREF>(pColor));
  gdi::DrawText(pHDC, pText, rect, format);
  // SetBkMode returns 0 when it fails, and then there is no earlier mode to put back.
  if (mode != 0) gdi::SetBkMode(pHDC, mode);
}

void DrawLineDC(gdi::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                std::int32_t pY2, std::int32_t pColor, std::int32_t pWidth) {
  const gdi::OwnedSelection pen(
      pHDC, gdi::CreatePen(gdi::PS_SOLID, pWidth, static_cast<gdi::COLORREF>(pColor)));
  gdi::MoveTo(pHDC, pX1, pY1);
  gdi::LineTo(pHDC, pX2, pY2);
}

void FillRectangleDC(gdi::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                     std::int32_t pY2, std::int32_t pColor) {
  // Reversed corners (a bar whose value is tiny or negative, a ground band
  // below the view) fill nothing. Why: docs/BEHAVIOUR.md#world-reversed-rectangles
  if (pX2 < pX1 || pY2 < pY1) return;
  // When the corners are equal, the rectangle passed on spans one pixel, which a null pen leaves
  // unfilled.
  const gdi::OwnedSelection pen(pHDC, gdi::CreatePen(gdi::PS_NULL, 0, 0));
  const gdi::OwnedSelection brush(pHDC, gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(pColor)));
  // A null pen fills one pixel less each way than the corners span.
  gdi::Rectangle(pHDC, pX1, pY1, pX2 + 1, pY2 + 1);
}

void ColorToRGB(std::int32_t pColor, double& pRed, double& pGreen, double& pBlue) {
  // Integer division gives whole channels. For example, 1971210 gives 10, 20 and 30, and the top
  // byte of pColor is ignored.
  pRed = (pColor & 0xFF) / 1;
  pGreen = (pColor & 0xFF00) / 256;
  pBlue = (pColor & 0xFF0000) / 65536;
}

void RGBToHSV(double pRed, double pGreen, double pBlue, double& pHue, double& pSaturation,
              double& pValue) {
  pHue = 0;
  pSaturation = 0;
  pValue = 0;
  auto clamp = [](double channel) {
    if (!(channel >= 0)) return 0.0;  // NaN too
    return channel > 255 ? 255.0 : channel;
  };
  const double r = clamp(pRed) / 255;
  const double g = clamp(pGreen) / 255;
  const double b = clamp(pBlue) / 255;
  double minimum = r;
  if (minimum > g) minimum = g;
  if (minimum > b) minimum = b;
  double maximum = r;
  if (maximum < g) maximum = g;
  if (maximum < b) maximum = b;
  pValue = maximum;
  const double d = maximum - minimum;
  // A grey, white or black has no hue, so saturation and hue stay 0. Returning here also keeps d /
  // maximum from dividing by zero when every channel is 0.
  if (std::fabs(d) < 0.00001) return;
  pSaturation = d / maximum;
  // Each of these is the channel's distance from the largest channel, in sixths of a turn, offset
  // by 1/2, so their differences give the hue. Pure red 255, 0, 0 gives dG = dB = 2/3 and hue 0;
  // pure green gives 1/3.
  const double dR = ((maximum - r) / 6 + d / 2) / d;
  const double dG = ((maximum - g) / 6 + d / 2) / d;
  const double dB = ((maximum - b) / 6 + d / 2) / d;
  if (r == maximum) {
    pHue = dB - dG;
  } else if (g == maximum) {
    pHue = 1.0 / 3 + dR - dB;
  } else if (b == maximum) {
    pHue = 2.0 / 3 + dG - dR;
  }
  // The red case can fall below 0: 255, 0, 128 gives about -0.084, which wraps to 0.916.
  if (pHue < 0) pHue += 1;
  if (pHue > 1) pHue -= 1;
}
