/*
 * Holds a monster picture as a row-major grid of pixels beside a grid of the same size holding
 * each pixel's ColourClass kind. Both the pixel constructor and Load end in Classify, and Solid,
 * Grip, Counts and FleshPlaces read the kinds instead of testing colours again.
 */
#include "game/MonsterBody.h"

#include <utility>

#include "platform/gdi/GdiHandles.h"
#include "platform/picture/PictureFile.h"

MonsterBody::MonsterBody(std::int32_t pWidth, std::int32_t pHeight,
                         std::vector<std::int32_t> pPixels)
    : mWidth(pWidth), mHeight(pHeight), mPixels(std::move(pPixels)) {
  // Pads with 0, which is see-through, or cuts the extra, so the pixels always number width times
  // height.
  mPixels.resize(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight), 0);
  Classify();
}

bool MonsterBody::Load(const std::string& pPath, std::string& pMessage, bool& pTooBig,
                       const std::function<bool(std::int64_t, std::int64_t)>& pAccept) {
  *this = MonsterBody();
  platform::LoadedPicture loaded = platform::LoadPictureFile(pPath, pAccept);
  // Set whether or not the load succeeds, so callers can tell a picture refused for its size from
  // a broken one.
  pTooBig = loaded.problem == platform::PictureProblem::kTooBig;
  const gdi::OwnedBitmap picture = std::move(loaded.bitmap);
  if (!picture) {
    pMessage = loaded.message;
    return false;
  }
  const gdi::Size size = gdi::GetBitmapSize(picture.get());
  const gdi::PixelView view = gdi::GetBitmapPixels(picture.get());
  mWidth = size.cx;
  mHeight = size.cy;
  mPixels.resize(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
  for (std::int32_t y = 0; y < mHeight; ++y) {
    // Rows are stepped by strideBytes, since a row may hold more bytes than its pixels. Each pixel
    // is read as 32 bits with the top byte masked away.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(view.data) +
                                               static_cast<std::size_t>(y) * view.strideBytes);
    for (std::int32_t x = 0; x < mWidth; ++x) {
      mPixels[Index(x, y)] = static_cast<std::int32_t>(row[x] & 0xFFFFFFu);
    }
  }
  Classify();
  return true;
}

void MonsterBody::Classify() {
  mKinds.resize(mPixels.size());
  // Pictures hold few colours: classify each once.
  std::int32_t lastColour = -1;
  ColourClass::Kind lastKind = ColourClass::kSeeThrough;
  for (std::size_t i = 0; i < mPixels.size(); ++i) {
    if (mPixels[i] != lastColour) {
      lastColour = mPixels[i];
      lastKind = ColourClass::OfPixel(lastColour);
    }
    mKinds[i] = lastKind;
  }
}

bool MonsterBody::Solid(std::int32_t pX, std::int32_t pY) const {
  const ColourClass::Kind kind = ClassAt(pX, pY);
  return kind != ColourClass::kSeeThrough && kind != ColourClass::kShadow;
}

bool MonsterBody::Grip(std::int32_t pX, std::int32_t pY) const {
  const ColourClass::Kind kind = ClassAt(pX, pY);
  return kind == ColourClass::kFlesh || kind == ColourClass::kMarkGreen ||
         kind == ColourClass::kGripYellow;
}

std::array<std::int64_t, ColourClass::kKinds> MonsterBody::Counts() const {
  std::array<std::int64_t, ColourClass::kKinds> counts{};
  // Each stored kind lies below kKinds, so it indexes the array directly.
  for (const ColourClass::Kind kind : mKinds) ++counts[kind];
  return counts;
}

std::vector<MonsterBody::Place> MonsterBody::FleshPlaces() const {
  std::vector<Place> places;
  // Marks each flesh cell once it joins a place, so each flesh cell lands in exactly one place.
  std::vector<bool> seen(mKinds.size(), false);
  for (std::int32_t y = 0; y < mHeight; ++y) {
    for (std::int32_t x = 0; x < mWidth; ++x) {
      if (ClassAt(x, y) != ColourClass::kFlesh || seen[Index(x, y)]) continue;
      Place place;
      seen[Index(x, y)] = true;
      place.push_back({x, y});
      // The place itself is the queue: cells are appended as they are found.
      for (std::size_t next = 0; next < place.size(); ++next) {
        const Cell c = place[next];
        // All eight neighbours are tried, diagonals included, so two flesh cells touching only at
        // a corner share a place.
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
          for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::int32_t nx = c[0] + dx;
            const std::int32_t ny = c[1] + dy;
            if (ClassAt(nx, ny) != ColourClass::kFlesh || seen[Index(nx, ny)]) continue;
            seen[Index(nx, ny)] = true;
            place.push_back({nx, ny});
          }
        }
      }
      // Places come out in the row-major order of their first cell.
      places.push_back(std::move(place));
    }
  }
  return places;
}
