#include "game/clsElements.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "base/Numbers.h"
#include "base/Random.h"
#include "game/ColourClass.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modGlobals.h"
#include "platform/gdi/PixelFill.h"
#include "platform/host/Host.h"
#include "platform/time/DayLength.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

constexpr double kSecond = 1.0 / platform::kSecondsPerDay;  // date-times count days
constexpr std::int32_t kFarClouds = 10;
constexpr std::int32_t kMiddleClouds = 4;
constexpr std::int32_t kNearClouds = 8;

platform::Host& Host() {
  return platform::CurrentHost();
}

// A title card: file, then shown from and until (seconds after the world was
// built) for a gentle first monster (identifier 2 or less) and for a later one.
struct TitleCard {
  const char* file;
  double fromGentle;
  double untilGentle;
  double fromLater;
  double untilLater;
};
// From 0 means at once.
constexpr TitleCard kTitleCards[] = {
    {"/images/Title_1Title.gif", 0, 5, 0, 5},
    {"/images/Title_2Instructions.gif", 6, 480, 6, 26},
    {"/images/Title_3Credits.gif", 482, 500, 28, 38},
};

// The picture at its own size, for a title card.
std::shared_ptr<zumSprites3> LoadPlainSprites(const std::string& path) {
  zumSprite3 surface;
  surface.Initialize(true, -1, -1, -1, path, 0);
  auto strip = std::make_shared<zumSprites3>();
  strip->Initialize(true, surface.Width(), surface.Height(), &surface);
  surface.Terminate();
  strip->Opaque();  // found now, not on the frame that first shows it
  return strip;
}

// x mod m with the remainder taking the sign of x.
std::int32_t ModDividendSign(std::int32_t x, std::int32_t m) {
  return m == 0 ? 0 : x % m;
}

double Wrap(double v) {
  const double limit = 1000 * gBlockWidth;
  if (v < -limit) return limit;
  if (v > limit) return -limit;
  return v;
}

}  // namespace

std::shared_ptr<zumSprites3> LoadScaledSprites(const std::string& pPath) {
  zumSprite3 surface;
  surface.Initialize(true, -1, -1, -1, pPath, 0);
  auto strip = std::make_shared<zumSprites3>();
  strip->Initialize(true, RoundToEven(surface.Width() * gBlockWidth),
                    RoundToEven(surface.Height() * gBlockHeight), &surface);
  surface.Terminate();
  strip->Opaque();  // found now, not on the frame that first shows it
  return strip;
}

void clsElements::Add(double pX, double pY) {
  const double now = Host().Now();
  SceneElement element;
  element.Visible = true;
  element.X = Int(pX);
  element.Y = Int(pY + 10);
  element.Depth = 1;
  element.Type = 1;
  element.ShowFrom = now - 1;
  element.ShowUntil = now + 1;
  mElement.push_back(std::move(element));
}

// The scenery is never solid. Why: docs/BEHAVIOUR.md#world-below-ground-is-ground
std::int32_t clsElements::GetColour2(double /*pX*/, double /*pY*/) const {
  return ColourClass::kEmpty;
}

void clsElements::Append(const std::shared_ptr<zumSprites3>& picture, double depth, double x,
                         double y, double speedX, bool tileX) {
  SceneElement element;
  element.Visible = true;
  element.Picture = picture;
  element.Depth = depth;
  element.X = x;
  element.Y = y;
  element.SpeedX = speedX;
  element.TileX = tileX;
  mElement.push_back(std::move(element));
}

void clsElements::Initialize() {
  const double now = Host().Now();
  const std::string folder = Host().ProgramFolder();
  const double wind = 0.8 * Rnd() - 0.4;

  mPicture.clear();
  mElement.clear();
  for (int n = 1; n <= 3; ++n) {
    mPicture.push_back(
        LoadScaledSprites(folder + "/images/Background_Cloud" + std::to_string(n) + ".gif"));
  }
  mPicture.push_back(LoadScaledSprites(folder + "/images/Background_Mountain_Range.gif"));

  // Rows of a strip's picture file.
  auto rows = [](const zumSprites3& strip) { return strip.Height() / gBlockHeight; };
  // A cloud draws picture, depth, x and y in that order; spread is how many
  // view widths its band covers.
  auto cloud = [&](std::int32_t picture, double depthBase, double depthRange, double spread,
                   double yTop, double yRange) {
    const std::int32_t index =
        picture > 0 ? picture : static_cast<std::int32_t>(Int(3 * Rnd())) + 1;
    const double depth = depthBase + Rnd() / depthRange;
    const double x = spread * gViewWidth / gBlockWidth * (Rnd() - 0.5) / depth;
    const double y = yTop - yRange * Rnd();
    Append(mPicture[index - 1], depth, x, y, wind, false);
  };

  for (std::int32_t i = 0; i < kFarClouds; ++i) cloud(1, 0.3, 12, 3, -150, 300);
  const auto& mountains = mPicture[3];
  Append(mountains, 0.4, 0, 50 - Int(rows(*mountains) / 2) + 1, 0, true);
  const auto bridge = LoadScaledSprites(folder + "/images/Background_Bridge.gif");
  Append(bridge, 0.5, 0, 50 - Int(rows(*bridge) / 2) + 1, 0, true);
  for (std::int32_t i = 0; i < kMiddleClouds; ++i) cloud(0, 0.52, 20, 3, -25, 50);
  Append(mountains, 0.6, 175, 5 - Int(rows(*mountains) / 2) + 1, 0, true);
  for (std::int32_t i = 0; i < kNearClouds; ++i) cloud(0, 0.7, 10, 5, -25, 300);

  if (gMonstersLeft != 0) {
    const bool gentle = LeadingNumber(frmMain->Monster(1).mMonsterID) <= 2;
    for (const TitleCard& card : kTitleCards) {
      SceneElement element;
      element.Visible = true;
      element.FixedX = true;
      element.FixedY = true;
      element.X = gBlockWidth * 3 - 2;
      element.Y = gBlockHeight * 8;
      element.PictureFile = folder + card.file;
      const double from = gentle ? card.fromGentle : card.fromLater;
      const double until = gentle ? card.untilGentle : card.untilLater;
      if (from != 0) element.ShowFrom = now + from * kSecond;
      element.ShowUntil = now + until * kSecond;
      mElement.push_back(std::move(element));
    }
  }

  for (SceneElement& element : mElement) {
    if (element.ShowFrom == 0) element.ShowFrom = now - 1;
    if (element.ShowUntil == 0) element.ShowUntil = now + 1;
  }
}

bool clsElements::Shown(const SceneElement& element, double now) const {
  return element.Visible && now > element.ShowFrom && now < element.ShowUntil;
}

void clsElements::Move() {
  for (SceneElement& element : mElement) {
    if (Shown(element, Host().Now())) {
      if (element.Type == 0 && !element.Picture) {
        element.Picture = LoadPlainSprites(element.PictureFile);
      }
      if (element.SpeedX != 0) element.X = Wrap(element.X + element.SpeedX * element.Depth);
      if (element.SpeedY != 0) element.Y = Wrap(element.Y + element.SpeedY * element.Depth);
    } else if (Host().Now() > element.ShowFrom && element.Picture && !element.PictureFile.empty()) {
      // A title card that has had its time.
      element.Picture->Terminate();
      element.Picture.reset();
    }
  }
}

namespace {

// Where an element's copies go: columns x rows of them, one picture apart.
struct Placement {
  double left = 0;
  double top = 0;
  std::int32_t columns = 1;
  std::int32_t rows = 1;
  std::int32_t width = 0;
  std::int32_t height = 0;

  // Copy j (from 1) across and copy k (from 1) down, snapped to the grid.
  std::int32_t X(std::int32_t j) const {
    return RoundToEven(Int(((j - 1) * width + left) / gSnapX) * gSnapX);
  }
  std::int32_t Y(std::int32_t k) const {
    return RoundToEven(Int(((k - 1) * height + top) / gSnapY) * gSnapY);
  }
};

// Calls pRun(from, to) for each run of the bands pBands set within the
// opening's columns.
template <typename Run>
void ForEachRunInside(std::uint64_t pBands, std::int32_t pShift, const gdi::Rect& pOpen,
                      Run&& pRun) {
  gdi::ChangeWatch::ForEachRun(pBands, pShift, pOpen.right,
                               [&](std::int32_t from, std::int32_t to) {
                                 from = std::max(from, pOpen.left);
                                 if (from < to) pRun(from, to);
                               });
}

Placement Place(const SceneElement& element, const zumSprites3& picture) {
  Placement at;
  const std::int32_t pw = picture.Width();
  at.width = pw;
  const double freeX = Int(element.X * element.Depth * gBlockWidth - Int(pw / 2.0) + gViewCentreX -
                           gCameraX * element.Depth);
  at.left = element.FixedX ? element.X : freeX;
  if (element.TileX) {
    at.left = ModDividendSign(RoundToEven(at.left), pw) - pw;
    at.columns = static_cast<std::int32_t>(Int((gScreenWidth - at.left) / pw)) + 1;
  }

  const std::int32_t ph = picture.Height();
  at.height = ph;
  const double freeY = Int(element.Y * element.Depth * gBlockHeight - Int(ph / 2.0) + gViewCentreY -
                           0.15 * gViewHeight * (element.Depth - 1) - gCameraY * element.Depth);
  at.top = element.FixedY ? element.Y : freeY;
  if (element.TileY) {
    at.top = ModDividendSign(RoundToEven(at.top), ph) - ph;
    at.rows = static_cast<std::int32_t>(Int((gScreenHeight - at.top) / ph)) + 1;
  }
  return at;
}

}  // namespace

void clsElements::Draw() {
  Draw({0, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()});
}

void clsElements::Draw(const gdi::Rect& pOpen) {
  const gdi::HDC view = Host().ViewDC();
  const double now = Host().Now();
  bool clean = true;
  for (const SceneElement& element : mElement) {
    if (!Shown(element, now)) continue;
    if (element.Type != 0) {
      // Why: docs/BEHAVIOUR.md#monster-impossible-state-box
      Host().MessageBox("Error:clsElements:Type '" + std::to_string(element.Type) +
                        "' not covered by Case.");
      continue;
    }
    if (element.Picture && !element.Picture->Opaque().clean) clean = false;
  }
  const gdi::HBITMAP bitmap = gdi::GetSelectedBitmap(view);
  const gdi::PixelView pixels = gdi::BitmapPixels(bitmap);
  const gdi::COLORREF back = gdi::GetBkColor(view) & 0xFFFFFF;
  if (pixels.data == nullptr || pixels.monochrome) return;
  auto* const base = static_cast<std::uint32_t*>(pixels.data);
  const std::size_t stride = static_cast<std::size_t>(pixels.strideBytes) / sizeof(std::uint32_t);
  if (!clean) {
    // The next frame painted front to back paints all of it.
    mLastPainted = false;
    // A picture that blends with what lies behind it needs that drawn first.
    for (std::int32_t y = 0; y < pixels.height; ++y) {
      gdi::FillPixels(base + static_cast<std::size_t>(y) * stride,
                      static_cast<std::size_t>(pixels.width), back);
    }
    gdi::ReportWritten(bitmap, {0, 0, pixels.width, pixels.height});
    DrawBackToFront(view, now);
    return;
  }

  // Front to back, a row at a time: each copy paints only what those in
  // front left open, so every pixel is painted once, and the background fills
  // what none painted. Outside the opening nothing is touched.
  const gdi::Rect open{
      std::clamp(pOpen.left, 0, pixels.width), std::clamp(pOpen.top, 0, pixels.height),
      std::clamp(pOpen.right, 0, pixels.width), std::clamp(pOpen.bottom, 0, pixels.height)};
  if (open.left >= open.right || open.top >= open.bottom) {
    mLastPainted = false;
    return;
  }
  PlaceCopies(now, open);
  FindRepaint(bitmap, open, back);
  PaintRows(open, base, stride, back);
  ReportPainted(bitmap, open);
  mDrawnOver.Clear();
  std::swap(mCopies, mLastCopies);
  mLastOpen = open;
  mLastBack = back;
  mLastPainted = true;
}

void clsElements::FindRepaint(gdi::HBITMAP view, const gdi::Rect& open, std::uint32_t back) {
  const bool watched = mDrawnOver.Watching(view);
  if (!watched) mDrawnOver.Watch(view);
  mRepaint.resize(static_cast<std::size_t>(mDrawnOver.Height()));
  const auto rows = [&](std::int32_t top, std::int32_t bottom) {
    return std::span(mRepaint).subspan(static_cast<std::size_t>(top),
                                       static_cast<std::size_t>(bottom - top));
  };
  if (!watched || !mLastPainted || back != mLastBack || open != mLastOpen) {
    std::ranges::fill(rows(open.top, open.bottom), ~std::uint64_t{0});
    return;
  }
  for (std::int32_t y = open.top; y < open.bottom; ++y) {
    mRepaint[static_cast<std::size_t>(y)] = mDrawnOver.Row(y);
  }
  // A pixel that no copy which moved, came or went covers, now or before,
  // has the same copies over it, in the same order: it is still right.
  const std::int32_t shift = mDrawnOver.BandShift();
  const auto mark = [&](const PlacedCopy& copy) {
    const std::uint64_t bands = gdi::ChangeWatch::Bands(std::max(copy.x, open.left),
                                                        std::min(copy.right, open.right), shift);
    for (std::uint64_t& row : rows(copy.top, copy.bottom)) row |= bands;
  };
  // A picture that only moved (the scenery scrolling) covers, in each row,
  // only from its first opaque pixel to its last, before and after.
  const auto markOpaque = [&](const PlacedCopy& copy, const zumSprites3& picture) {
    const zumSprites3::OpaqueRows& opaque = picture.Opaque();
    for (std::int32_t y = copy.top; y < copy.bottom; ++y) {
      const auto r = static_cast<std::size_t>(y - copy.y);
      const std::uint32_t first = opaque.rowFirst[r];
      const std::uint32_t end = opaque.rowFirst[r + 1];
      if (first == end) continue;
      mRepaint[static_cast<std::size_t>(y)] |=
          gdi::ChangeWatch::Bands(std::max(copy.x + opaque.spans[first].from, open.left),
                                  std::min(copy.x + opaque.spans[end - 1].to, open.right), shift);
    }
  };
  const std::size_t count = std::max(mCopies.size(), mLastCopies.size());
  for (std::size_t i = 0; i < count; ++i) {
    const bool now = i < mCopies.size();
    const bool before = i < mLastCopies.size();
    if (now && before && mCopies[i] == mLastCopies[i]) continue;
    if (now && before && mCopies[i].content == mLastCopies[i].content) {
      // The same picture, alive now, so its spans serve where it was too.
      markOpaque(mCopies[i], *mCopies[i].picture);
      markOpaque(mLastCopies[i], *mCopies[i].picture);
      continue;
    }
    if (now) mark(mCopies[i]);
    if (before) mark(mLastCopies[i]);
  }
}

void clsElements::ReportPainted(gdi::HBITMAP view, const gdi::Rect& open) const {
  gdi::ChangeWatch::ForEachRectangle(mRepaint, open.top, open.bottom, mDrawnOver.BandShift(),
                                     open.right, [&](gdi::Rect area) {
                                       area.left = std::max(area.left, open.left);
                                       gdi::ReportWritten(view, area);
                                     });
}

void clsElements::PlaceCopies(double now, const gdi::Rect& open) {
  mCopies.clear();
  mBreaks.clear();
  mBreaks.push_back(open.top);
  mBreaks.push_back(open.bottom);
  for (auto element = mElement.rbegin(); element != mElement.rend(); ++element) {
    // Its moment came between this frame's Move and Draw: next frame.
    // Why: docs/BEHAVIOUR.md#world-title-card-next-frame
    if (!Shown(*element, now) || element->Type != 0 || !element->Picture) continue;
    const zumSprites3& picture = *element->Picture;
    const Placement at = Place(*element, picture);
    // The later copy lies on top where snapping makes two overlap, so it
    // goes first; copies wholly apart go left to right, which keeps the open
    // runs right of each short while it covers its own.
    bool apart = true;
    for (std::int32_t j = 1; j < at.columns && apart; ++j) {
      apart = std::int64_t{at.X(j)} + picture.Width() <= at.X(j + 1);
    }
    for (std::int32_t step = 0; step < at.columns; ++step) {
      const std::int32_t x = at.X(apart ? step + 1 : at.columns - step);
      if (x >= open.right || std::int64_t{x} + picture.Width() <= open.left) continue;
      for (std::int32_t k = at.rows; k >= 1; --k) {
        const std::int32_t y = at.Y(k);
        const auto from = static_cast<std::int32_t>(std::max<std::int64_t>(y, open.top));
        const auto to = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{y} + picture.Height(), open.bottom));
        if (from >= to) continue;
        const auto right = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{x} + picture.Width(), open.right));
        mCopies.push_back({&picture, picture.Content(), x, y, from, to, right});
        mBreaks.push_back(from);
        mBreaks.push_back(to);
      }
    }
  }
  std::sort(mBreaks.begin(), mBreaks.end());
  mBreaks.erase(std::unique(mBreaks.begin(), mBreaks.end()), mBreaks.end());
}

void clsElements::PaintRows(const gdi::Rect& open, std::uint32_t* base, std::size_t stride,
                            std::uint32_t back) {
  mOpen.Reserve(open.right);
  const std::int32_t shift = mDrawnOver.BandShift();
  // Between two breaks the same copies cross every row.
  for (std::size_t b = 0; b + 1 < mBreaks.size(); ++b) {
    const std::int32_t first = mBreaks[b];
    const std::int32_t end = mBreaks[b + 1];
    mCrossing.clear();
    for (const PlacedCopy& copy : mCopies) {
      if (copy.top <= first && copy.bottom >= end) mCrossing.push_back(&copy);
    }
    // The row painted last in this stretch, its bands, and how many of the
    // copies, front first, decided what it shows there: those left the
    // rest hidden.
    std::int32_t above = -1;
    std::uint64_t aboveBands = 0;
    std::size_t aboveDecided = 0;
    for (std::int32_t y = first; y < end; ++y) {
      const std::uint64_t bands = mRepaint[static_cast<std::size_t>(y)];
      if (bands == 0) continue;
      std::uint32_t* line = base + static_cast<std::size_t>(y) * stride;
      if (above == y - 1 && (bands & ~aboveBands) == 0 &&
          RepeatsAbove(y, std::span(mCrossing).first(aboveDecided))) {
        // An enlarged picture repeats its rows: where the copies that decided
        // the row above paint it again, so does this row.
        const std::uint32_t* const from = line - stride;
        ForEachRunInside(bands, shift, open, [&](std::int32_t left, std::int32_t right) {
          std::memcpy(line + left, from + left,
                      static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
        });
        above = y;
        aboveBands = bands;
        continue;
      }
      if (bands == ~std::uint64_t{0}) {
        mOpen.Reset(open.left, open.right);
      } else {
        mOpen.Reset(0, 0);
        ForEachRunInside(bands, shift, open,
                         [&](std::int32_t from, std::int32_t to) { mOpen.Add(from, to); });
      }
      std::size_t decided = 0;
      for (const PlacedCopy* copy : mCrossing) {
        ++decided;
        const zumSprites3& picture = *copy->picture;
        const zumSprites3::OpaqueRows& opaque = picture.Opaque();
        const auto row = static_cast<std::size_t>(y - copy->y);
        const std::int32_t x = copy->x;
        const zumSprites3::Span* spans = opaque.spans.data();
        mOpen.Cover(spans + opaque.rowFirst[row], spans + opaque.rowFirst[row + 1], x,
                    [&](std::int32_t from, std::int32_t to) {
                      picture.CopyRow(static_cast<std::int32_t>(row), from - x, to - x,
                                      line + from);
                    });
        if (mOpen.Empty()) break;
      }
      mOpen.ForEachOpen([&](std::int32_t from, std::int32_t to) {
        gdi::FillPixels(line + from, static_cast<std::size_t>(to - from), back);
      });
      above = y;
      aboveBands = bands;
      aboveDecided = decided;
    }
  }
}

bool clsElements::RepeatsAbove(std::int32_t pY, std::span<const PlacedCopy* const> pCopies) {
  return std::ranges::all_of(pCopies, [pY](const PlacedCopy* copy) {
    return copy->picture->Opaque().sameAsAbove[static_cast<std::size_t>(pY - copy->y)] != 0;
  });
}

void clsElements::DrawBackToFront(gdi::HDC view, double now) {
  for (const SceneElement& element : mElement) {
    if (!Shown(element, now) || element.Type != 0 || !element.Picture) continue;
    zumSprites3& picture = *element.Picture;
    const Placement at = Place(element, picture);
    for (std::int32_t j = 1; j <= at.columns; ++j) {
      for (std::int32_t k = 1; k <= at.rows; ++k) picture.BitBlt(view, nullptr, at.X(j), at.Y(k));
    }
  }
}

bool clsElements::TitleCardsUnderway() const {
  const double now = Host().Now();
  bool begun = false;
  bool toCome = false;
  for (const SceneElement& element : mElement) {
    if (element.PictureFile.empty() || !element.Visible) continue;
    begun = begun || now > element.ShowFrom;
    toCome = toCome || now < element.ShowUntil;
  }
  return begun && toCome;
}
