#pragma once
// Drawing straight onto any device context, and colour conversion. Every
// drawing procedure makes its own pen, brush or font, selects it, draws, puts
// the previous one back and deletes its own before it returns.

#include <cstdint>
#include <string>

#include "platform/gdi/FormFont.h"
#include "platform/gdi/Gdi.h"

// The description of the font currently selected into the form's device context.
void GetLogFont(platform::FormFont& pForm, gdi::LogFont& pLogFont);

// Text in the face, size (points), weight and slant given, in pColor, laid out
// by the DT_* flags of pFormat in the box from (pLeft, pTop) to the right and
// bottom edges: pRight and pBottom when above 0, else pLeft + pWidth and pTop +
// pHeight. pAngle in radians (only above 0 turns the text); pFontWidth and
// pFontHeight replace the font's own when above 0. Without pClip the text may
// run past the box.
void DrawTextDC(gdi::HDC pHDC, const std::string& pText, const std::string& pFontName,
                double pFontSize, bool pBold, bool pItalic, std::int32_t pLeft, std::int32_t pTop,
                std::int32_t pWidth, std::int32_t pHeight, std::int32_t pColor,
                std::int32_t pFormat, double pAngle, std::int32_t pRight, std::int32_t pBottom,
                std::int32_t pFontWidth, std::int32_t pFontHeight, bool pClip);

// A line from (pX1, pY1) to (pX2, pY2), the end point itself not painted.
void DrawLineDC(gdi::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                std::int32_t pY2, std::int32_t pColor, std::int32_t pWidth);

// Fills exactly the pixels from (pX1, pY1) up to but excluding (pX2, pY2).
void FillRectangleDC(gdi::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                     std::int32_t pY2, std::int32_t pColor);

// A colour value from its channels: red + 256 * green + 65536 * blue.
constexpr std::int32_t RGB(int pRed, int pGreen, int pBlue) {
  return pRed + 256 * pGreen + 65536 * pBlue;
}

// Splits red + 256 * green + 65536 * blue into its channels.
void ColorToRGB(std::int32_t pColor, double& pRed, double& pGreen, double& pBlue);

// Hexcone HSV: hue as a fraction of a turn (0 red, 1/3 green, 2/3 blue),
// saturation relative to the largest channel, value the largest channel / 255.
// Inputs are clamped to 0..255.
void RGBToHSV(double pRed, double pGreen, double pBlue, double& pHue, double& pSaturation,
              double& pValue);
