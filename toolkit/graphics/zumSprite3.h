#pragma once
// An off-screen picture surface: a picture from a file or a blank area, and
// for a sprite a black-and-white mask (black opaque, white transparent) built
// from one transparent colour. Drawing a sprite is the mask ANDed onto the
// destination, then the picture ORed onto it; every drawing operation keeps
// picture and mask in step.

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MemoryDC.h"

class zumSprite3 {
 public:
  // Raised when a picture or mask bitmap cannot be made (out of memory, or a
  // picture too big for any bitmap).
  static constexpr std::int32_t kVideoMemoryError = static_cast<std::int32_t>(0x80040002u);
  // What GetPixel answers where a sprite is see-through or outside it, and the
  // colour that DrawPixel turns see-through; no 0x00BBGGRR colour is negative.
  static constexpr std::int32_t kTransparent = -2;
  // Raises kVideoMemoryError; its text names the picture when there is one, so
  // that the player knows which of his files is too big.
  [[noreturn]] static void RaiseVideoMemory(const std::string& pPicture);

  zumSprite3();
  ~zumSprite3();
  zumSprite3(const zumSprite3&) = delete;
  zumSprite3& operator=(const zumSprite3&) = delete;

  // Rebuilds picture and mask from the stored fields. pTerminate: release the
  // bitmaps first even for a blank surface (a surface with a file always
  // reloads).
  void Refresh(bool pTerminate);

  // --- drawing (every shape is drawn black into the mask first, then in
  // colour into the picture) ---
  void Font(const std::string& pName, double pSize, bool pBold, bool pItalic);
  float FontWidth(std::string_view pText);
  float FontHeight(std::string_view pText);
  // The colour at the pixel, or kTransparent where it is transparent or outside a sprite.
  std::int32_t GetPixel(std::int32_t pLeft, std::int32_t pTop);
  // pColor kTransparent makes the pixel of a sprite transparent.
  void DrawPixel(std::int32_t pLeft, std::int32_t pTop, std::int32_t pColor);
  void DrawLine(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                std::int32_t pColor, std::int32_t pWidth);
  void DrawRectangle(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                     std::int32_t pColor);
  void DrawRectangleDeluxe(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                           std::int32_t pColor, std::int32_t pBorderWidth,
                           std::int32_t pBorderColor);
  void DrawEllipse(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                   std::int32_t pColor);
  void DrawEllipseDeluxe(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                         std::int32_t pColor, std::int32_t pWidthBorder, std::int32_t pColorBorder);
  void DrawText(const std::string& pText, std::int32_t pLeft, std::int32_t pTop,
                std::int32_t pColor, std::int32_t pStyle, double pFontAngle, std::int32_t pRight,
                std::int32_t pBottom, std::int32_t pFontWidth, std::int32_t pFontHeight);

  // --- copies onto another device context; pMaskHDC is the destination's own
  // mask (null for none), which gains the opaque pixels ---
  void BitBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop);
  void BitBltDeluxe(gdi::HDC pDestHDC, gdi::HDC pMaskHDC, std::int32_t pDestLeft,
                    std::int32_t pDestTop, std::int32_t pDestWidth, std::int32_t pDestHeight,
                    std::int32_t pSrcLeft, std::int32_t pSrcTop, std::uint32_t pPaint);
  void StretchBlt(gdi::HDC pHDC, gdi::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop,
                  std::int32_t pWidth, std::int32_t pHeight);
  void StretchBltDeluxe(gdi::HDC pDestHDC, gdi::HDC pMaskHDC, std::int32_t pDestLeft,
                        std::int32_t pDestTop, std::int32_t pDestWidth, std::int32_t pDestHeight,
                        std::int32_t pSrcLeft, std::int32_t pSrcTop, std::int32_t pSrcWidth,
                        std::int32_t pSrcHeight, std::uint32_t pPaint);

  // pWidth -1: take the size from the picture file. pBackColor -1: a blank
  // sprite is not filled. pPath "": a blank surface. pTransparentColor -1: the
  // colour of the top-left pixel.
  void Initialize(bool pSprite, std::int32_t pWidth, std::int32_t pHeight, std::int32_t pBackColor,
                  const std::string& pPath, std::int32_t pTransparentColor);
  // Releases picture and mask at once; the object and its fields live on.
  void Terminate();
  // Asked with the size a picture file's header gives before the file is
  // decoded (set before Initialize): false raises the video-memory error
  // without building anything.
  using SizeCheck = std::function<bool(std::int64_t pWidth, std::int64_t pHeight)>;
  void LimitPictureSize(SizeCheck pCheck) { mSizeCheck = std::move(pCheck); }

  gdi::HDC MainHDC() const { return mMain.dc(); }
  // Null until the surface is first built as a sprite, and after Terminate.
  gdi::HDC MaskHDC() const { return mMask ? mMask->dc() : nullptr; }

  std::int32_t Width() const { return mWidth; }
  void Width(std::int32_t pWidth);
  std::int32_t Height() const { return mHeight; }
  void Height(std::int32_t pHeight);
  void Size(std::int32_t pWidth, std::int32_t pHeight);
  bool Sprite() const { return mSprite != 0; }
  void Sprite(bool pSprite);
  const std::string& Path() const { return mPath; }
  void Path(const std::string& pPath);
  void LoadPicture(const std::string& pPath, bool pAutoSize);
  std::int32_t TransparentColor() const { return mTransparentColor; }
  void TransparentColor(std::int32_t pTransparentColor);
  std::int32_t BackColor() const { return mBackColor; }
  void BackColor(std::int32_t pBackColor);
  void Cls();

  std::int32_t ID() const { return mID; }
  void ID(std::int32_t pID) { mID = pID; }
  std::int32_t IDB() const { return mIDB; }
  void IDB(std::int32_t pIDB) { mIDB = pIDB; }
  std::int32_t IDA() const { return mIDA; }
  void IDA(std::int32_t pIDA) { mIDA = pIDA; }
  double X() const { return mX; }
  void X(double pX) { mX = pX; }
  double Y() const { return mY; }
  void Y(double pY) { mY = pY; }
  // Whole numbers kept for the caller: writes round halves to even.
  double XB() const { return mXB; }
  void XB(double pXB);
  double XS() const { return mXS; }
  void XS(double pXS);
  double YB() const { return mYB; }
  void YB(double pYB);
  double YS() const { return mYS; }
  void YS(double pYS);
  double z() const { return mZ; }
  void z(double pZ);
  double ZB() const { return mZB; }
  void ZB(double pZB);
  double ZS() const { return mZS; }
  void ZS(double pZS);
  bool Alive() const { return mAlive != 0; }
  void Alive(bool pAlive) { mAlive = pAlive ? -1 : 0; }
  std::int32_t HoldColor() const { return mHoldColor; }
  void HoldColor(std::int32_t pHoldColor) { mHoldColor = pHoldColor; }
  std::any Tag1() const { return mTag1; }
  void Tag1(const std::any& pTag1) { mTag1 = pTag1; }
  std::any Tag2() const { return mTag2; }
  void Tag2(const std::any& pTag2) { mTag2 = pTag2; }
  std::any Tag3() const { return mTag3; }
  void Tag3(const std::any& pTag3) { mTag3 = pTag3; }
  std::int32_t NumberX() const { return mNumberX; }
  void NumberX(std::int32_t pNumberX) { mNumberX = pNumberX; }
  std::int32_t NumberY() const { return mNumberY; }
  void NumberY(std::int32_t pNumberY) { mNumberY = pNumberY; }
  // Size of one frame of a sheet; 0 while NumberX or NumberY is not positive.
  // Why: docs/BEHAVIOUR.md#gdi-shape-rules
  std::int32_t WidthOne() const;
  std::int32_t HeightOne() const;

  // A closed polygon through the points, filled with pFillColor and outlined
  // with a pen of pWidth in pOutlineColor.
  void DrawPolygon(const std::vector<gdi::Point>& pPoints, std::int32_t pFillColor,
                   std::int32_t pWidth, std::int32_t pOutlineColor);

 private:
  // Draws one shape into the mask in black (for a sprite), then into the
  // picture with the pen and, when brushColor is given, the brush.
  template <typename Primitive>
  void DrawShape(std::int32_t penWidth, std::int32_t penColor, bool withBrush,
                 std::int32_t brushColor, Primitive primitive);
  void Blt(gdi::HDC dest, gdi::HDC destMask, std::int32_t destLeft, std::int32_t destTop,
           std::int32_t destWidth, std::int32_t destHeight, std::int32_t srcLeft,
           std::int32_t srcTop, std::int32_t srcWidth, std::int32_t srcHeight, std::uint32_t paint,
           bool stretch);
  void LoadFile();
  void BuildMask();

  std::int16_t mSprite = 0;
  gdi::MemoryDC mMain;                 // the picture; its bitmap lives until Terminate
  std::optional<gdi::MemoryDC> mMask;  // the mask, from the first build as a sprite to Terminate
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::int32_t mBackColor = 0;
  std::string mPath;
  SizeCheck mSizeCheck;
  std::int32_t mTransparentColor = 0;
  gdi::LogFont mFont;
  std::int32_t mID = 0;
  std::int32_t mIDB = 0;
  std::int32_t mIDA = 0;
  double mX = 0;
  std::int32_t mXB = 0;
  std::int32_t mXS = 0;
  double mY = 0;
  std::int32_t mYB = 0;
  std::int32_t mYS = 0;
  std::int32_t mZ = 0;
  std::int32_t mZB = 0;
  std::int32_t mZS = 0;
  std::int16_t mAlive = 0;
  std::int32_t mHoldColor = 0;
  std::any mTag1;
  std::any mTag2;
  std::any mTag3;
  std::int32_t mNumberX = 0;
  std::int32_t mNumberY = 0;
  std::int16_t mAutoSize = 0;
};
