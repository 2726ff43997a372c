/*
 * Holds an in-memory drawing surface, which can be a sprite: a picture bitmap plus, for a sprite,
 * a mask that is white where transparent and black where opaque. The picture's transparent pixels
 * are blackened, so the mask's AND followed by the picture's OR lays it over any background.
 * Refresh is the one path that builds both, from a file when a path is set and as a blank of the
 * given size otherwise. The setters store a value and call Refresh, some dropping the old bitmaps
 * first. The drawing calls paint the picture and, for a sprite, the same shape in black or white
 * in the mask; the copy calls hand both to other device contexts.
 */
#include "toolkit/graphics/zumSprite3.h"

#include <utility>

#include "base/GameError.h"
#include "base/Numbers.h"
#include "platform/gdi/FormFont.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/picture/PictureFile.h"
#include "toolkit/graphics/modGraphic.h"

namespace {

constexpr std::int32_t kFileError = kObjectErrorBase + 1;
// kVideoMemoryError is declared in the class, and this assertion pins it to kObjectErrorBase + 2,
// so a change on either side stops the build.
static_assert(zumSprite3::kVideoMemoryError == kObjectErrorBase + 2);
constexpr gdi::COLORREF kWhite = 0xFFFFFF;
constexpr gdi::COLORREF kBlack = 0x000000;

const char* const kVideoMemoryText =
    "I'm sorry, your Video card does not have enough RAM to create the Monster. My inefficient "
    "code is the problem, NOT your videocard. If you lowered your desktop screen resolution (800 "
    "x 600 or less), and lowered your color quality (16-bit or less), the game might work.";

gdi::COLORREF Colour(std::int32_t colour) {
  return static_cast<gdi::COLORREF>(colour);
}

// Draws text into one device context the way both the mask and the picture
// get it: transparent background, the given colour, the font selected only
// for this call.
void TextInto(gdi::HDC dc, gdi::HFONT font, const std::string& text, gdi::Rect rect,
              gdi::COLORREF colour, std::uint32_t format) {
  if (dc == nullptr) return;
  // The caller keeps ownership of the font, and this selection lasts only for the call, so one
  // font serves both mask and picture.
  const gdi::Selection selected(dc, font);
  const int mode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, colour);
  gdi::DrawText(dc, text, rect, format);
  gdi::SetBkMode(dc, mode);
}

}  // namespace

void zumSprite3::RaiseVideoMemory(const std::string& pPicture) {
  std::string text = kVideoMemoryText;
  // The picture's name is added only when there is one, so a blank surface that cannot be made is
  // reported without it.
  if (!pPicture.empty()) text += " (The picture: '" + pPicture + "'.)";
  throw GameError(kVideoMemoryError, text);
}

zumSprite3::zumSprite3() = default;

// The members release picture, mask and both device contexts.
zumSprite3::~zumSprite3() = default;

// --- building -------------------------------------------------------------

void zumSprite3::Refresh(bool pTerminate) {
  // Terminate drops the picture and the mask. Without pTerminate, a surface without a path keeps
  // both, so Cls and the colour setters draw over what is there.
  if (pTerminate || !mPath.empty()) Terminate();
  if (!mPath.empty()) {
    LoadFile();
  } else {
    if (mMain.bitmap() == nullptr) {
      gdi::OwnedBitmap picture(gdi::CreateCompatibleBitmap(mWidth, mHeight));
      if (!picture) RaiseVideoMemory(mPath);
      mMain.Hold(std::move(picture));
    }
    // A sprite with a negative back colour keeps its picture as it was, and the mask below is
    // rebuilt from it.
    if (mSprite == 0 || mBackColor >= 0) DrawRectangle(0, 0, mWidth, mHeight, mBackColor);
  }
  if (mSprite != 0) BuildMask();
  // Why: docs/BEHAVIOUR.md#gdi-sprite-not-undone
  if (mSprite == 0 && mMask) {
    // This throws when Sprite(false) reaches a surface without a path, since its mask was never
    // dropped. With a path, Terminate has already dropped the mask and the file loads again.
    throw GameError(kFileError, "Can't reverse the sprite process!");
  }
}

void zumSprite3::LoadFile() {
  platform::LoadedPicture loaded = platform::LoadPictureFile(mPath, mSizeCheck);
  gdi::OwnedBitmap file = std::move(loaded.bitmap);
  gdi::MemoryDC loading;
  // The order of the checks decides the message: too big first, then missing, then the decoder's
  // own text.
  if (!file) {
    if (loaded.problem == platform::PictureProblem::kTooBig) RaiseVideoMemory(mPath);
    if (loaded.missing) throw GameError(kFileError, "Can't find file '" + mPath + "'.");
    // The file is there: the decoder's own words say what is wrong with it.
    throw GameError(kFileError, loaded.message + ".");
  }
  loading.Hold(std::move(file));
  const gdi::Size size = gdi::GetBitmapSize(loading.bitmap());
  // The file's own size is taken only once, since mAutoSize is cleared after every load. After
  // that, a new Width stretches the file to the size that was set.
  if (mAutoSize != 0) {
    mWidth = size.cx;
    mHeight = size.cy;
  }
  mAutoSize = 0;
  gdi::OwnedBitmap picture(gdi::CreateCompatibleBitmap(mWidth, mHeight));
  if (!picture) RaiseVideoMemory(mPath);
  mMain.Hold(std::move(picture));
  gdi::StretchBlt(MainHDC(), 0, 0, mWidth, mHeight, loading.dc(), 0, 0, size.cx, size.cy,
                  gdi::SRCCOPY);
}

void zumSprite3::BuildMask() {
  if (!mMask) {
    // The context stays even when its bitmap cannot be made: Terminate ends both.
    mMask.emplace();
    gdi::OwnedBitmap mask(gdi::CreateCompatibleBitmap(mWidth, mHeight));
    if (!mask) RaiseVideoMemory(mPath);
    mMask->Hold(std::move(mask));
  }
  gdi::MemoryDC mono;
  gdi::OwnedBitmap bits(gdi::CreateMonochromeBitmap(mWidth, mHeight));
  if (!bits) RaiseVideoMemory(mPath);
  mono.Hold(std::move(bits));

  if (mTransparentColor == -1) {
    // The corner pixel's colour is taken once and stored, so later rebuilds keep that colour even
    // after the pixel changes.
    mTransparentColor = static_cast<std::int32_t>(gdi::GetPixel(MainHDC(), 0, 0));
  }
  // 1 where the picture has the transparent colour.
  gdi::SetBkColor(MainHDC(), Colour(mTransparentColor));
  // Copying colour to monochrome makes pixels equal to the source's background colour 1, and all
  // others 0.
  gdi::BitBlt(mono.dc(), 0, 0, mWidth, mHeight, MainHDC(), 0, 0, gdi::SRCCOPY);
  // The mask: 1 becomes white (transparent), 0 black (opaque). The text
  // colours are held black for the two copies, so that a colour left by text
  // drawing can never leak into mask or picture.
  // Why: docs/BEHAVIOUR.md#gdi-mask-text-colour-black
  gdi::SetBkColor(MaskHDC(), kWhite);
  const gdi::COLORREF maskText = gdi::SetTextColor(MaskHDC(), kBlack);
  gdi::BitBlt(MaskHDC(), 0, 0, mWidth, mHeight, mono.dc(), 0, 0, gdi::SRCCOPY);
  gdi::SetTextColor(MaskHDC(), maskText);
  // Now 1 marks the opaque pixels; ANDing blackens the transparent ones.
  gdi::BitBlt(mono.dc(), 0, 0, mWidth, mHeight, nullptr, 0, 0, gdi::DSTINVERT);
  gdi::SetBkColor(MainHDC(), kWhite);
  const gdi::COLORREF mainText = gdi::SetTextColor(MainHDC(), kBlack);
  // Copying monochrome to colour gives 1 the background colour, white, and 0 the text colour,
  // black. ANDing therefore keeps the opaque pixels and makes the transparent ones black, which
  // the OR in Blt leaves without effect.
  gdi::BitBlt(MainHDC(), 0, 0, mWidth, mHeight, mono.dc(), 0, 0, gdi::SRCAND);
  gdi::SetTextColor(MainHDC(), mainText);
}

void zumSprite3::Initialize(bool pSprite, std::int32_t pWidth, std::int32_t pHeight,
                            std::int32_t pBackColor, const std::string& pPath,
                            std::int32_t pTransparentColor) {
  Terminate();
  // mSprite is -1 for a sprite and 0 otherwise, and the code only ever compares it with 0.
  mSprite = pSprite ? -1 : 0;
  mWidth = pWidth;
  mHeight = pHeight;
  mBackColor = pBackColor;
  mPath = pPath;
  mTransparentColor = pTransparentColor;
  // A width of -1 asks for the file's own size at the next load, and other widths leave mAutoSize
  // as it was.
  if (pWidth == -1) mAutoSize = -1;
  Refresh(true);
}

void zumSprite3::Terminate() {
  // After this, Blt does nothing, since the picture bitmap is gone.
  mMain.Release();
  mMask.reset();
}

// --- properties that rebuild ------------------------------------------------

void zumSprite3::Width(std::int32_t pWidth) {
  // A new size rebuilds everything: a blank surface loses its drawing, and a loaded one is read
  // again from its file at the new size.
  mWidth = pWidth;
  Refresh(true);
}

void zumSprite3::Height(std::int32_t pHeight) {
  mHeight = pHeight;
  Refresh(true);
}

void zumSprite3::Size(std::int32_t pWidth, std::int32_t pHeight) {
  mWidth = pWidth;
  mHeight = pHeight;
  Refresh(true);
}

void zumSprite3::Sprite(bool pSprite) {
  // When this is switched on for a surface without a path, the picture is kept and a mask is built
  // from it. When it is switched off there, Refresh throws, because the mask is still held.
  mSprite = pSprite ? -1 : 0;
  Refresh(false);
}

void zumSprite3::Path(const std::string& pPath) {
  mPath = pPath;
  Refresh(true);
}

void zumSprite3::LoadPicture(const std::string& pPath, bool pAutoSize) {
  mPath = pPath;
  mAutoSize = pAutoSize ? -1 : 0;
  Refresh(true);
}

void zumSprite3::TransparentColor(std::int32_t pTransparentColor) {
  // On a blank sprite, the picture is kept, including the black left where the old transparent
  // colour was. With a path, the picture is read again from the file.
  mTransparentColor = pTransparentColor;
  Refresh(false);
}

void zumSprite3::BackColor(std::int32_t pBackColor) {
  mBackColor = pBackColor;
  Refresh(false);
}

void zumSprite3::Cls() {
  // Clears a blank surface to its back colour or reloads a file's picture; a sprite's mask is
  // rebuilt either way.
  Refresh(false);
}

// --- plain storage ------------------------------------------------------------

void zumSprite3::XB(double pXB) {
  // Each of these stores its value rounded by RoundToEven, and none of them draws anything.
  mXB = RoundToEven(pXB);
}
void zumSprite3::XS(double pXS) {
  mXS = RoundToEven(pXS);
}
void zumSprite3::YB(double pYB) {
  mYB = RoundToEven(pYB);
}
void zumSprite3::YS(double pYS) {
  mYS = RoundToEven(pYS);
}
void zumSprite3::z(double pZ) {
  mZ = RoundToEven(pZ);
}
void zumSprite3::ZB(double pZB) {
  mZB = RoundToEven(pZB);
}
void zumSprite3::ZS(double pZS) {
  mZS = RoundToEven(pZS);
}

std::int32_t zumSprite3::WidthOne() const {
  // A sheet 256 wide with mNumberX 8 gives 32. A count of 0 or less gives 0 instead of dividing.
  return mNumberX > 0 ? mWidth / mNumberX : 0;
}
std::int32_t zumSprite3::HeightOne() const {
  return mNumberY > 0 ? mHeight / mNumberY : 0;
}

// --- text ------------------------------------------------------------------------

void zumSprite3::Font(const std::string& pName, double pSize, bool pBold, bool pItalic) {
  platform::FormFont& form = platform::FormFont::Instance();
  form.Set(pName, pSize, pBold, pItalic);
  // The description is copied into mFont, which DrawText uses, so later changes to the shared form
  // font do not reach it.
  GetLogFont(form, mFont);
}

float zumSprite3::FontWidth(std::string_view pText) {
  // This measures in the shared form font as it stands now, which Font, DrawTextDC or another
  // sprite may have set last.
  return platform::FormFont::Instance().TextWidth(pText);
}

float zumSprite3::FontHeight(std::string_view pText) {
  return platform::FormFont::Instance().TextHeight(pText);
}

void zumSprite3::DrawText(const std::string& pText, std::int32_t pLeft, std::int32_t pTop,
                          std::int32_t pColor, std::int32_t pStyle, double pFontAngle,
                          std::int32_t pRight, std::int32_t pBottom, std::int32_t pFontWidth,
                          std::int32_t pFontHeight) {
  gdi::LogFont font = mFont;
  if (pFontWidth > 0) font.width = pFontWidth;
  if (pFontHeight > 0) font.height = pFontHeight;
  if (pFontAngle > 0) {
    font.escapement = RoundToEven(pFontAngle * 180 / kHalfTurn * 10);
    font.orientation = font.escapement;
  }
  // When pRight or pBottom is 0 or less, the box ends at mWidth - pLeft or mHeight - pTop. For
  // example, pLeft 10 on a surface 100 wide gives a right edge of 90.
  const gdi::Rect rect{pLeft, pTop, pRight > 0 ? pRight : mWidth - pLeft,
                       pBottom > 0 ? pBottom : mHeight - pTop};
  const std::uint32_t format = static_cast<std::uint32_t>(pStyle) + gdi::DT_NOCLIP;
  const gdi::OwnedFont created(gdi::CreateFontIndirect(font));
  // For a sprite, the text goes into the mask in black first, so its strokes become opaque.
  if (mSprite != 0) TextInto(MaskHDC(), created.get(), pText, rect, kBlack, format);
  TextInto(MainHDC(), created.get(), pText, rect, Colour(pColor), format);
}

// --- pixels and shapes -------------------------------------------------------------

std::int32_t zumSprite3::GetPixel(std::int32_t pLeft, std::int32_t pTop) {
  // Any mask pixel that is not black counts as transparent.
  if (mSprite != 0 && gdi::GetPixel(MaskHDC(), pLeft, pTop) != 0) return kTransparent;
  return static_cast<std::int32_t>(gdi::GetPixel(MainHDC(), pLeft, pTop));
}

void zumSprite3::DrawPixel(std::int32_t pLeft, std::int32_t pTop, std::int32_t pColor) {
  // A transparent pixel is white in the mask and black in the picture, as BuildMask leaves them,
  // so the OR in Blt leaves what lies behind untouched.
  if (mSprite != 0) {
    if (pColor == kTransparent) {
      gdi::SetPixel(MaskHDC(), pLeft, pTop, kWhite);
      pColor = kBlack;
    } else {
      gdi::SetPixel(MaskHDC(), pLeft, pTop, kBlack);
    }
  }
  gdi::SetPixel(MainHDC(), pLeft, pTop, Colour(pColor));
}

template <typename Primitive>
void zumSprite3::DrawShape(std::int32_t penWidth, std::int32_t penColor, bool withBrush,
                           std::int32_t brushColor, Primitive primitive) {
  // A pen, and a brush for the filled shapes, made for one device context.
  const auto drawInto = [&](gdi::HDC dc, gdi::COLORREF pen, gdi::COLORREF brush) {
    const gdi::OwnedSelection penInUse(dc, gdi::CreatePen(gdi::PS_SOLID, penWidth, pen));
    const gdi::OwnedSelection brushInUse(dc, withBrush ? gdi::CreateSolidBrush(brush) : nullptr);
    primitive(dc);
  };
  // Painting the same shape in black makes its pixels opaque. During Refresh, before BuildMask has
  // made the mask, only the picture is drawn.
  if (mSprite != 0 && mMask) drawInto(MaskHDC(), kBlack, kBlack);
  drawInto(MainHDC(), Colour(penColor), Colour(brushColor));
}

void zumSprite3::DrawLine(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                          std::int32_t pColor, std::int32_t pWidth) {
  DrawShape(pWidth, pColor, false, 0, [&](gdi::HDC dc) {
    gdi::MoveTo(dc, pX1, pY1);
    gdi::LineTo(dc, pX2, pY2);
  });
}

void zumSprite3::DrawRectangle(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                               std::int32_t pY2, std::int32_t pColor) {
  // Pen and brush share the colour, so outline and fill are one.
  DrawShape(1, pColor, true, pColor, [&](gdi::HDC dc) { gdi::Rectangle(dc, pX1, pY1, pX2, pY2); });
}

void zumSprite3::DrawRectangleDeluxe(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                                     std::int32_t pY2, std::int32_t pColor,
                                     std::int32_t pBorderWidth, std::int32_t pBorderColor) {
  DrawShape(pBorderWidth, pBorderColor, true, pColor,
            [&](gdi::HDC dc) { gdi::Rectangle(dc, pX1, pY1, pX2, pY2); });
}

void zumSprite3::DrawEllipse(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                             std::int32_t pColor) {
  DrawShape(1, pColor, true, pColor, [&](gdi::HDC dc) { gdi::Ellipse(dc, pX1, pY1, pX2, pY2); });
}

void zumSprite3::DrawEllipseDeluxe(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                                   std::int32_t pY2, std::int32_t pColor, std::int32_t pWidthBorder,
                                   std::int32_t pColorBorder) {
  DrawShape(pWidthBorder, pColorBorder, true, pColor,
            [&](gdi::HDC dc) { gdi::Ellipse(dc, pX1, pY1, pX2, pY2); });
}

void zumSprite3::DrawPolygon(const std::vector<gdi::Point>& pPoints, std::int32_t pFillColor,
                             std::int32_t pWidth, std::int32_t pOutlineColor) {
  // With no points, nothing is drawn and no pen or brush is made.
  if (pPoints.empty()) return;
  DrawShape(pWidth, pOutlineColor, true, pFillColor, [&](gdi::HDC dc) {
    gdi::Polygon(dc, pPoints.data(), static_cast<std::int32_t>(pPoints.size()));
  });
}

// --- copies ----------------------------------------------------------------------------

void zumSprite3::Blt(gdi::HDC dest, gdi::HDC destMask, std::int32_t destLeft, std::int32_t destTop,
                     std::int32_t destWidth, std::int32_t destHeight, std::int32_t srcLeft,
                     std::int32_t srcTop, std::int32_t srcWidth, std::int32_t srcHeight,
                     std::uint32_t paint, bool stretch) {
  // A released surface has nothing to give.
  if (mMain.bitmap() == nullptr) return;
  auto copy = [&](gdi::HDC to, gdi::HDC from, std::uint32_t rop) {
    if (stretch) {
      gdi::StretchBlt(to, destLeft, destTop, destWidth, destHeight, from, srcLeft, srcTop, srcWidth,
                      srcHeight, rop);
    } else {
      gdi::BitBlt(to, destLeft, destTop, destWidth, destHeight, from, srcLeft, srcTop, rop);
    }
  };
  // Sprites ignore paint: they always go in as the mask's AND followed by the picture's OR.
  if (mSprite != 0) {
    if (destMask == nullptr && !stretch) {
      // The mask's AND and the picture's OR onto one destination, in one pass.
      gdi::SpriteBlt(dest, destLeft, destTop, destWidth, destHeight, MaskHDC(), MainHDC(), srcLeft,
                     srcTop);
      return;
    }
    // With a separate mask destination, the AND goes there and dest receives only the picture's
    // OR.
    copy(destMask != nullptr ? destMask : dest, MaskHDC(), gdi::SRCAND);
    copy(dest, MainHDC(), gdi::SRCPAINT);
  } else {
    if (destMask != nullptr) {
      // A plain surface is opaque all over, so its whole rectangle turns black in the mask
      // destination.
      gdi::BitBlt(destMask, destLeft, destTop, destWidth, destHeight, nullptr, 0, 0,
                  gdi::BLACKNESS);
    }
    copy(dest, MainHDC(), paint);
  }
}

void zumSprite3::BitBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop) {
  Blt(pHDC, pMaskHDC, pLeft, pTop, mWidth, mHeight, 0, 0, mWidth, mHeight, gdi::SRCCOPY, false);
}

void zumSprite3::BitBltDeluxe(gdi::HDC pDestHDC, gdi::HDC pMaskHDC, std::int32_t pDestLeft,
                              std::int32_t pDestTop, std::int32_t pDestWidth,
                              std::int32_t pDestHeight, std::int32_t pSrcLeft, std::int32_t pSrcTop,
                              std::uint32_t pPaint) {
  // Source and destination sizes are the same, so nothing is stretched, and pPaint applies only to
  // surfaces that are not sprites.
  Blt(pDestHDC, pMaskHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, pSrcLeft, pSrcTop,
      pDestWidth, pDestHeight, pPaint, false);
}

void zumSprite3::StretchBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop,
                            std::int32_t pWidth, std::int32_t pHeight) {
  Blt(pHDC, pMaskHDC, pLeft, pTop, pWidth, pHeight, 0, 0, mWidth, mHeight, gdi::SRCCOPY, true);
}

void zumSprite3::StretchBltDeluxe(gdi::HDC pDestHDC, gdi::HDC pMaskHDC, std::int32_t pDestLeft,
                                  std::int32_t pDestTop, std::int32_t pDestWidth,
                                  std::int32_t pDestHeight, std::int32_t pSrcLeft,
                                  std::int32_t pSrcTop, std::int32_t pSrcWidth,
                                  std::int32_t pSrcHeight, std::uint32_t pPaint) {
  Blt(pDestHDC, pMaskHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, pSrcLeft, pSrcTop,
      pSrcWidth, pSrcHeight, pPaint, true);
}
