#pragma once
// Our own small graphics device interface: device contexts, bitmaps, pens,
// brushes, fonts and raster operations, giving the results the game's sprite
// toolkit relies on. Pixels are 0x00BBGGRR, which is exactly the
// game's colour value (red + 256 * green + 65536 * blue).
//
// Handles are plain pointers to objects owned by this layer; a null handle is
// "none". Every object created here must be deleted with the matching Delete*
// call; LiveObjectCount() tells how many are alive, so tests can prove that
// drawing code cleans up after itself. Stock objects are never counted and
// deleting them does nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace gdi {

struct DeviceContext;
struct Bitmap;
struct Pen;
struct Brush;
struct Font;

using HDC = DeviceContext*;
using HBITMAP = Bitmap*;
using HPEN = Pen*;
using HBRUSH = Brush*;
using HFONT = Font*;

using COLORREF = std::uint32_t;
constexpr COLORREF kInvalidColour = 0xFFFFFFFFu;  // GetPixel outside a bitmap

// Raster operations (the usual codes, so callers can pass them through).
enum RasterOp : std::uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCAND = 0x008800C6,
  SRCPAINT = 0x00EE0086,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
};

enum PenStyle : int { PS_SOLID = 0, PS_NULL = 5 };
enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };

// Formatted-text flags.
enum TextFormat : std::uint32_t {
  DT_LEFT = 0x0,
  DT_TOP = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
};

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
};

// A font description. Height in pixels: negative asks for that character
// (em) height, positive for that cell height, 0 for a default. Escapement and
// orientation in tenths of a degree, counter-clockwise.
struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::string faceName;
};

// The raw pixels of a bitmap, for the host that presents the view and for
// tight loops of this layer. Writing through the view is allowed: asking for
// it counts as a write (caches built from the pixels are dropped). Colour bitmaps: one COLORREF per
// pixel. Monochrome bitmaps: one byte per pixel, 0 or 1.
struct PixelView {
  void* data = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t strideBytes = 0;
  bool monochrome = false;
};

// --- objects -------------------------------------------------------------
// A new memory device context holds a 1 x 1 monochrome stock bitmap, the black
// stock pen, the white stock brush and the default stock font; background
// white and opaque, text black, current position (0, 0).
HDC CreateCompatibleDC();
bool DeleteDC(HDC dc);

// The largest bitmap this layer makes (512 MB of colour). All live bitmaps
// together are held to a few GB as well; beyond either, creation gives null.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 27;

// A new colour bitmap is black. Returns null when it cannot be allocated
// (non-positive or too large a size).
HBITMAP CreateCompatibleBitmap(std::int32_t width, std::int32_t height);
// A new monochrome bitmap is all 0 (black).
HBITMAP CreateMonochromeBitmap(std::int32_t width, std::int32_t height);
bool DeleteBitmap(HBITMAP bitmap);
Size GetBitmapSize(HBITMAP bitmap);
PixelView GetBitmapPixels(HBITMAP bitmap);
// The same without counting as a write: for reading, or for a caller that
// reports each area it writes with ReportWritten before the pixels are next
// used.
PixelView BitmapPixels(HBITMAP bitmap);
void ReportWritten(HBITMAP bitmap, const Rect& area);

HPEN CreatePen(PenStyle style, std::int32_t width, COLORREF colour);
bool DeletePen(HPEN pen);
HBRUSH CreateSolidBrush(COLORREF colour);
bool DeleteBrush(HBRUSH brush);
HFONT CreateFontIndirect(const LogFont& font);
bool DeleteFont(HFONT font);
LogFont GetFontDescription(HFONT font);
// The fixed-pitch stock font; selecting it is how the current font of a
// device context is read without changing it for long.
HFONT GetStockFixedFont();

// Selecting returns the object that was selected before.
HBITMAP SelectBitmap(HDC dc, HBITMAP bitmap);
HPEN SelectPen(HDC dc, HPEN pen);
HBRUSH SelectBrush(HDC dc, HBRUSH brush);
HFONT SelectFont(HDC dc, HFONT font);
HBITMAP GetSelectedBitmap(HDC dc);

// Live objects created here and not yet deleted (device contexts, bitmaps,
// pens, brushes, fonts).
std::int64_t LiveObjectCount();

// --- state of a device context ---------------------------------------------
COLORREF SetBkColor(HDC dc, COLORREF colour);  // returns the previous one
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
Point MoveTo(HDC dc, std::int32_t x, std::int32_t y);  // returns the previous position

// --- raster operations ------------------------------------------------------
// Clipped to source and destination. A colour source copied to a monochrome
// destination gives 1 where the source pixel equals the source's background
// colour; a monochrome source copied to a colour destination gives the
// destination's background colour for 1 and its text colour for 0.
// BLACKNESS and DSTINVERT ignore the source (it may be null).
bool BitBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            HDC src, std::int32_t srcX, std::int32_t srcY, std::uint32_t rop);
// Nearest-pixel scaling; negative sizes are not mirrored, they draw nothing.
bool StretchBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                HDC src, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                std::int32_t srcHeight, std::uint32_t rop);

// A sprite in one pass: exactly what BitBlt(mask, SRCAND) followed by
// BitBlt(picture, SRCPAINT) to the same place gives, but fast. Mask and
// picture are read at the same source position. Runs of mask pixels that are
// black (opaque) or white over a black picture (transparent) are found once
// and kept until mask or picture is drawn on, so an unchanged sprite is drawn
// by copying its opaque runs only.
bool SpriteBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               HDC mask, HDC picture, std::int32_t srcX, std::int32_t srcY);

// --- drawing primitives -----------------------------------------------------
COLORREF GetPixel(HDC dc, std::int32_t x, std::int32_t y);  // kInvalidColour outside
COLORREF SetPixel(HDC dc, std::int32_t x, std::int32_t y, COLORREF colour);
// Draws from the current position to (x, y) with the selected pen, end point
// excluded, and makes (x, y) the current position.
bool LineTo(HDC dc, std::int32_t x, std::int32_t y);
// Outline with the selected pen, inside with the selected brush. With a pen of
// width 1 it paints [left, right) x [top, bottom); with a null pen it fills one
// pixel less each way.
bool Rectangle(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom);
bool Ellipse(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
bool Polygon(HDC dc, const Point* points, std::int32_t count);

// --- text ------------------------------------------------------------------
// Draws text with the selected font, text colour and background mode into the
// rectangle, formatted by the DT_* flags. Returns the height of the text.
std::int32_t DrawText(HDC dc, std::string_view text, Rect& rect, std::uint32_t format);
Size GetTextExtent(HDC dc, std::string_view text);

}  // namespace gdi
