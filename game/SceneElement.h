#pragma once
// One layer of the scenery or one title card.

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/graphics/zumSprites3.h"

struct SceneElement {
  bool Visible = false;
  // World position of the picture's centre before the depth factor; with
  // FixedX / FixedY the picture's left column / top row in the view instead.
  double X = 0;
  double Y = 0;
  double Depth = 0;   // parallax: 1 moves with the world, less is farther away
  double SpeedX = 0;  // drift per frame, scaled by Depth
  // Vertical drift per frame, scaled by Depth; no layer drifts up or down yet.
  // Why: docs/BEHAVIOUR.md#world-scenery-vertical-drift
  double SpeedY = 0;
  bool FixedX = false;
  bool FixedY = false;
  bool TileX = false;   // repeated side by side across the screen
  bool TileY = false;   // repeated one below the other
  double ShowFrom = 0;  // date-times (days): shown strictly between the two
  double ShowUntil = 0;
  std::int32_t Type = 0;  // 0: a picture
  // A picture loaded only while the element is shown (title cards); empty for
  // the shared scenery pictures.
  std::string PictureFile;
  // Shared scenery strips are held by several elements at once.
  std::shared_ptr<zumSprites3> Picture;
};
