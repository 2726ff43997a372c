#pragma once
// A picture of a monster as the game sees it, for the people who make them:
// every cell a block of gBlockWidth x gBlockHeight pixels in a false colour
// for its colour class, the flesh in reach told from the flesh out of reach,
// the space the swordsman can get to shaded, the ground under it, and a
// legend beside it.

#include <cstdint>
#include <string>

#include "game/ColourClass.h"
#include "toolkit/graphics/modGraphic.h"

class MonsterCheck;

class MonsterPreview {
 public:
  // The picture's top-left cell starts here; the area the swordsman may
  // reach beside and above the picture fits inside the margin.
  static constexpr std::int32_t kMarginCells = 4;
  static constexpr std::int32_t kGroundRows = 3;
  static constexpr std::int32_t kFleshOutOfReach = RGB(255, 0, 255);
  static constexpr std::int32_t kReachedSpace = RGB(0, 64, 72);
  static constexpr std::int32_t kGround = RGB(96, 64, 32);
  static constexpr std::int32_t kLegendText = RGB(230, 230, 230);

  // The false colour of a class; for flesh, the flesh in reach.
  static std::int32_t FalseColour(ColourClass::Kind pKind);

  // Writes the preview of a checked picture as a PNG file. False with a
  // message when the picture was not read or the file cannot be written.
  static bool Write(const MonsterCheck& pCheck, const std::string& pPath, std::string& pMessage);
};
