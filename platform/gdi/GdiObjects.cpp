// Creation, selection and deletion of the layer's objects, the stock objects,
// the live-object count and the plain state of a device context.

#include "platform/gdi/GdiObjects.h"

#include <memory>
#include <new>
#include <vector>

#include "platform/gdi/BitmapBudget.h"
#include "platform/gdi/ChangeWatch.h"

namespace gdi {

namespace {

std::int64_t gLiveObjects = 0;
std::uint64_t gGeneration = 0;
std::int64_t gBitmapBytes = 0;  // pixel memory of all live bitmaps
std::int64_t gPeakBitmapBytes = 0;

// One bitmap may not exceed kMaxBitmapPixels, and all live bitmaps together
// may not exceed kBitmapBudgetBytes. A player's 2000 x 2000 picture becomes
// 6000 x 12000 screen pixels: 800 tiles of picture and mask, about 580 MB,
// plus the 32 MB of the loaded picture, well inside the budget.

std::int64_t PixelBytes(const Bitmap& bitmap) {
  return static_cast<std::int64_t>(bitmap.width) * bitmap.height * (bitmap.monochrome ? 1 : 4);
}

Bitmap* NewBitmap(std::int32_t width, std::int32_t height, bool monochrome) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  const std::int64_t bytes = pixels * (monochrome ? 1 : 4);
  if (pixels > kMaxBitmapPixels || gBitmapBytes + bytes > kBitmapBudgetBytes) return nullptr;
  try {
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->monochrome = monochrome;
    if (monochrome) {
      bitmap->mono.assign(static_cast<std::size_t>(pixels), 0);
    } else {
      bitmap->colour.assign(static_cast<std::size_t>(pixels), 0);
    }
    MarkWritten(bitmap.get());
    gBitmapBytes += bytes;
    if (gBitmapBytes > gPeakBitmapBytes) gPeakBitmapBytes = gBitmapBytes;
    CountCreated();
    return bitmap.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

template <typename T>
T* Swap(T*& slot, T* object) {
  if (object == nullptr) return nullptr;
  T* previous = slot;
  if (previous == object) return previous;
  --previous->selections;
  ++object->selections;
  slot = object;
  return previous;
}

// Pens and brushes are made and deleted around every filled rectangle, many
// times a frame (each particle is one): deleted ones are kept for reuse, so
// that drawing allocates nothing once the first frames have run.
// Why: docs/BEHAVIOUR.md#gdi-pens-brushes-reused
template <typename T>
class Recycler {
 public:
  Recycler() { free_.reserve(kKept); }
  T* Take() {
    if (free_.empty()) return new T();
    T* object = free_.back();
    free_.pop_back();
    *object = T{};
    return object;
  }
  void Give(T* object) {
    if (free_.size() < kKept) {
      free_.push_back(object);
    } else {
      delete object;
    }
  }

 private:
  static constexpr std::size_t kKept = 64;
  std::vector<T*> free_;
};

// Never destroyed: objects held by other statics may be deleted at exit.
template <typename T>
Recycler<T>& Kept() {
  static auto* recycler = new Recycler<T>();
  return *recycler;
}

template <typename T>
void Destroy(T* object) {
  delete object;
}
void Destroy(Pen* pen) {
  Kept<Pen>().Give(pen);
}
void Destroy(Brush* brush) {
  Kept<Brush>().Give(brush);
}

// Deleting an object that a device context still holds would leave that
// context dangling, so it is refused (the object stays counted as alive).
template <typename T>
bool DeleteObject(T* object) {
  if (object == nullptr) return false;
  if (object->stock) return true;
  if (object->selections > 0) return false;
  Destroy(object);
  CountDeleted();
  return true;
}

}  // namespace

void CountCreated() {
  ++gLiveObjects;
}
void CountDeleted() {
  --gLiveObjects;
}
std::int64_t LiveObjectCount() {
  return gLiveObjects;
}

std::int64_t LiveBitmapBytes() {
  return gBitmapBytes;
}
std::int64_t PeakBitmapBytes() {
  return gPeakBitmapBytes;
}
void ResetPeakBitmapBytes() {
  gPeakBitmapBytes = gBitmapBytes;
}

Bitmap::~Bitmap() {
  for (ChangeWatch* watch : watches) watch->bitmap_ = nullptr;
}

void MarkWritten(Bitmap* bitmap, const Rect& area) {
  if (bitmap == nullptr) return;
  bitmap->generation = ++gGeneration;
  for (ChangeWatch* watch : bitmap->watches) watch->Mark(area);
}

void MarkWritten(Bitmap* bitmap) {
  if (bitmap == nullptr) return;
  bitmap->generation = ++gGeneration;
  for (ChangeWatch* watch : bitmap->watches) watch->MarkAll();
}

Bitmap* WritableBitmap(HDC dc) {
  if (dc == nullptr || dc->bitmap == nullptr || dc->bitmap->stock) return nullptr;
  return dc->bitmap;
}

Bitmap* StockBitmap() {
  static Bitmap* const bitmap = [] {
    auto* b = new Bitmap();  // never deleted, like every stock object
    b->width = 1;
    b->height = 1;
    b->monochrome = true;
    b->stock = true;
    b->mono.assign(1, 0);
    return b;
  }();
  return bitmap;
}

Pen* StockPen() {
  static Pen pen{PS_SOLID, 1, 0x000000, true, 0};
  return &pen;
}

Brush* StockBrush() {
  static Brush brush{0xFFFFFF, true, 0};
  return &brush;
}

Font* StockDefaultFont() {
  static Font font = [] {
    Font f;
    f.description.height = 16;
    f.description.weight = 700;
    f.description.faceName = "System";
    f.stock = true;
    return f;
  }();
  return &font;
}

HFONT GetStockFixedFont() {
  static Font font = [] {
    Font f;
    f.description.height = 12;
    f.description.weight = 400;
    f.description.faceName = "Courier New";
    f.stock = true;
    return f;
  }();
  return &font;
}

// --- device contexts ---------------------------------------------------------

HDC CreateCompatibleDC() {
  auto* dc = new DeviceContext();
  dc->bitmap = StockBitmap();
  dc->pen = StockPen();
  dc->brush = StockBrush();
  dc->font = StockDefaultFont();
  ++dc->bitmap->selections;
  ++dc->pen->selections;
  ++dc->brush->selections;
  ++dc->font->selections;
  CountCreated();
  return dc;
}

bool DeleteDC(HDC dc) {
  if (dc == nullptr) return false;
  --dc->bitmap->selections;
  --dc->pen->selections;
  --dc->brush->selections;
  --dc->font->selections;
  delete dc;
  CountDeleted();
  return true;
}

// --- bitmaps ----------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(std::int32_t width, std::int32_t height) {
  return NewBitmap(width, height, false);
}

HBITMAP CreateMonochromeBitmap(std::int32_t width, std::int32_t height) {
  return NewBitmap(width, height, true);
}

bool DeleteBitmap(HBITMAP bitmap) {
  if (bitmap == nullptr) return false;
  if (bitmap->stock) return true;
  if (bitmap->selections > 0) return false;
  gBitmapBytes -= PixelBytes(*bitmap);
  return DeleteObject(bitmap);
}

Size GetBitmapSize(HBITMAP bitmap) {
  if (bitmap == nullptr) return {};
  return {bitmap->width, bitmap->height};
}

PixelView GetBitmapPixels(HBITMAP bitmap) {
  // The caller may write through the view, so caches of the pixels go.
  if (bitmap != nullptr && !bitmap->stock) MarkWritten(bitmap);
  return BitmapPixels(bitmap);
}

void ReportWritten(HBITMAP bitmap, const Rect& area) {
  if (bitmap != nullptr && !bitmap->stock) MarkWritten(bitmap, area);
}

PixelView BitmapPixels(HBITMAP bitmap) {
  if (bitmap == nullptr) return {};
  PixelView view;
  view.width = bitmap->width;
  view.height = bitmap->height;
  view.monochrome = bitmap->monochrome;
  if (bitmap->monochrome) {
    view.data = bitmap->mono.data();
    view.strideBytes = bitmap->width;
  } else {
    view.data = bitmap->colour.data();
    view.strideBytes = bitmap->width * 4;
  }
  return view;
}

// --- pens, brushes, fonts -----------------------------------------------------

HPEN CreatePen(PenStyle style, std::int32_t width, COLORREF colour) {
  Pen* pen = Kept<Pen>().Take();
  pen->style = style == PS_NULL ? PS_NULL : PS_SOLID;
  pen->width = width < 1 ? 1 : width;
  pen->colour = colour & 0xFFFFFF;
  CountCreated();
  return pen;
}

bool DeletePen(HPEN pen) {
  return DeleteObject(pen);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  Brush* brush = Kept<Brush>().Take();
  brush->colour = colour & 0xFFFFFF;
  CountCreated();
  return brush;
}

bool DeleteBrush(HBRUSH brush) {
  return DeleteObject(brush);
}

HFONT CreateFontIndirect(const LogFont& description) {
  auto* font = new Font();
  font->description = description;
  CountCreated();
  return font;
}

bool DeleteFont(HFONT font) {
  return DeleteObject(font);
}

LogFont GetFontDescription(HFONT font) {
  return font == nullptr ? LogFont{} : font->description;
}

// --- selection ----------------------------------------------------------------

HBITMAP SelectBitmap(HDC dc, HBITMAP bitmap) {
  if (dc == nullptr || bitmap == nullptr) return nullptr;
  // A bitmap lives in one device context at a time. Why: docs/BEHAVIOUR.md#gdi-one-dc-per-bitmap
  if (!bitmap->stock && bitmap->selections > 0 && dc->bitmap != bitmap) return nullptr;
  return Swap(dc->bitmap, bitmap);
}

HPEN SelectPen(HDC dc, HPEN pen) {
  return dc == nullptr ? nullptr : Swap(dc->pen, pen);
}
HBRUSH SelectBrush(HDC dc, HBRUSH brush) {
  return dc == nullptr ? nullptr : Swap(dc->brush, brush);
}
HFONT SelectFont(HDC dc, HFONT font) {
  return dc == nullptr ? nullptr : Swap(dc->font, font);
}
HBITMAP GetSelectedBitmap(HDC dc) {
  return dc == nullptr ? nullptr : dc->bitmap;
}

// --- state ------------------------------------------------------------------------

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return kInvalidColour;
  const COLORREF previous = dc->backgroundColour;
  dc->backgroundColour = colour & 0xFFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC dc) {
  return dc == nullptr ? kInvalidColour : dc->backgroundColour;
}

int SetBkMode(HDC dc, int mode) {
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->backgroundMode;
  dc->backgroundMode = mode;
  return previous;
}

int GetBkMode(HDC dc) {
  return dc == nullptr ? 0 : dc->backgroundMode;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return kInvalidColour;
  const COLORREF previous = dc->textColour;
  dc->textColour = colour & 0xFFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  return dc == nullptr ? kInvalidColour : dc->textColour;
}

Point MoveTo(HDC dc, std::int32_t x, std::int32_t y) {
  if (dc == nullptr) return {};
  const Point previous = dc->position;
  dc->position = {x, y};
  return previous;
}

}  // namespace gdi
