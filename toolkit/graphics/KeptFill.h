#pragma once
// A one-colour rectangle of the view that stays from frame to frame, such as
// the ground or the frame: filled again only where something was drawn over
// it since the last frame, so that while nothing moves over it, it costs
// neither painting nor handing to the display.

#include <cstdint>

#include "platform/gdi/ChangeWatch.h"
#include "platform/gdi/Gdi.h"

class KeptFill {
 public:
  // Leaves exactly [pX1, pX2) x [pY1, pY2) of pHDC's bitmap in pColor, as
  // FillRectangleDC fills it. What the last rectangle covered and this one
  // does not is left as it is: what lies behind must be painted by its owner.
  void Fill(gdi::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
            std::int32_t pColor);

 private:
  gdi::ChangeWatch mDrawnOver;  // since the last Fill
  gdi::Rect mLast{};
  std::int32_t mColor = -1;
};
