#pragma once
// A monster picture as the monster's hit map holds it, one cell per pixel,
// standing with its bottom row on the ground: what the monster check and the
// tests look at without building a monster.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/ColourClass.h"

class MonsterBody {
 public:
  using Cell = std::array<std::int32_t, 2>;  // x, y of a picture pixel
  using Place = std::vector<Cell>;

  MonsterBody() = default;
  // From pixels 0x00BBGGRR, row by row, black see-through.
  MonsterBody(std::int32_t pWidth, std::int32_t pHeight, std::vector<std::int32_t> pPixels);

  // Decodes the picture file as the monster is built from it. False with the
  // decoder's message when it is not a picture the game reads; pTooBig tells
  // that it is one, but too big to decode, or that pAccept, asked with the
  // size its header gives before decoding, refused it.
  bool Load(const std::string& pPath, std::string& pMessage, bool& pTooBig,
            const std::function<bool(std::int64_t, std::int64_t)>& pAccept = {});

  std::int32_t Width() const { return mWidth; }
  std::int32_t Height() const { return mHeight; }
  // The cell's colour as the monster's strip answers it: ColourClass::kEmpty
  // outside the picture and where it is see-through.
  std::int32_t At(std::int32_t pX, std::int32_t pY) const {
    if (!Inside(pX, pY)) return ColourClass::kEmpty;
    const std::int32_t pixel = mPixels[Index(pX, pY)];
    return pixel == 0 ? ColourClass::kEmpty : pixel;
  }
  // The cell's colour class; see-through outside the picture.
  ColourClass::Kind ClassAt(std::int32_t pX, std::int32_t pY) const {
    return Inside(pX, pY) ? mKinds[Index(pX, pY)] : ColourClass::kSeeThrough;
  }
  bool Solid(std::int32_t pX, std::int32_t pY) const;
  bool Grip(std::int32_t pX, std::int32_t pY) const;
  // Every row below the picture is ground.
  bool Ground(std::int32_t pY) const { return pY >= mHeight; }
  // Pixels of each colour class.
  std::array<std::int64_t, ColourClass::kKinds> Counts() const;
  // Flesh cells in groups that touch (also diagonally), found row by row.
  std::vector<Place> FleshPlaces() const;

 private:
  bool Inside(std::int32_t pX, std::int32_t pY) const {
    return pX >= 0 && pY >= 0 && pX < mWidth && pY < mHeight;
  }
  std::size_t Index(std::int32_t pX, std::int32_t pY) const {
    return static_cast<std::size_t>(pY) * static_cast<std::size_t>(mWidth) +
           static_cast<std::size_t>(pX);
  }
  void Classify();

  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::vector<std::int32_t> mPixels;
  std::vector<ColourClass::Kind> mKinds;
};
