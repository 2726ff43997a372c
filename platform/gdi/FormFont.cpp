#include "platform/gdi/FormFont.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdi/FontCache.h"

namespace platform {

namespace {

// Beyond this a font is no longer text but a picture; the face cache refuses
// larger sizes anyway.
constexpr double kMaxPoints = 3000;

std::int32_t PixelHeight(double points) {
  if (!(points > 0)) return 0;  // also NaN: the default size
  // Halves go to the even neighbour, as every rounding of the game does.
  return -static_cast<std::int32_t>(std::nearbyint(std::min(points, kMaxPoints) * 96.0 / 72.0));
}

}  // namespace

FormFont& FormFont::Instance() {
  static FormFont form;
  return form;
}

FormFont::FormFont() {
  // The face cache must outlive the fonts selected here, so it is made first.
  gdi::FontCache::Instance();
  dc_.reset(gdi::CreateCompatibleDC());
  Set("MS Sans Serif", 12, false, false);
}

FormFont::~FormFont() {
  gdi::SelectFont(dc_.get(), previous_);
}

void FormFont::Set(const std::string& name, double points, bool bold, bool italic) {
  gdi::LogFont description;
  description.height = PixelHeight(points);
  description.weight = bold ? 700 : 400;
  description.italic = italic;
  description.faceName = name;
  gdi::OwnedFont font(gdi::CreateFontIndirect(description));
  if (!font || !dc_) return;
  gdi::HFONT replaced = gdi::SelectFont(dc_.get(), font.get());
  if (previous_ == nullptr) previous_ = replaced;  // the context's own font, put back at the end
  // The font it replaced is no longer selected, so it can be deleted.
  font_ = std::move(font);
}

gdi::HDC FormFont::Hdc() {
  return dc_.get();
}

float FormFont::TextWidth(std::string_view text) {
  gdi::Rect rect;
  gdi::DrawText(dc_.get(), text, rect, gdi::DT_CALCRECT | gdi::DT_NOCLIP);
  return static_cast<float>(rect.right - rect.left);
}

float FormFont::TextHeight(std::string_view text) {
  // Every text, even an empty one, is at least one line high.
  gdi::Rect rect;
  gdi::DrawText(dc_.get(), text, rect, gdi::DT_CALCRECT | gdi::DT_NOCLIP);
  const std::int32_t line = gdi::GetTextExtent(dc_.get(), {}).cy;
  return static_cast<float>(std::max(rect.bottom - rect.top, line));
}

}  // namespace platform
