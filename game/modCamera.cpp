/*
 * Moves the camera each frame as a damped spring toward the man's cell, plus a lead that grows
 * with his movement and fades. The speeds, leads and position are globals carried from frame to
 * frame. The camera's Y is clamped, and gScrollX and gScrollY are derived from the result for
 * drawing.
 */
#include "game/modCamera.h"

#include "base/Numbers.h"
#include "game/clsMan.h"
#include "game/modGlobals.h"

namespace {
constexpr double kSpeedDamping = 0.3;
constexpr double kLeadDecayX = 0.983;
constexpr double kLeadDecayY = 0.975;
// The camera was tuned on a 1280 x 1024 view; gains and springs scale with the view.
// Why: docs/BEHAVIOUR.md#world-camera-scaled-from-1280
constexpr double kReferenceWidth = 1280;
constexpr double kReferenceHeight = 1024;
}  // namespace

void CameraStep(double x0, double y0, double x1, double y1, std::int32_t manState) {
  const double viewWidth = gViewWidth;
  const double viewHeight = gViewHeight;
  // Once the man is no longer alive, or no monsters are left, the lead is no longer fed and only
  // decays.
  const bool feedLead = manState == clsMan::kAlive && gMonstersLeft != 0;

  // Keeps 30% of last frame's speed before the spring adds its new pull.
  gCameraSpeedX *= kSpeedDamping;
  gCameraSpeedY *= kSpeedDamping;

  // On a 1280-wide view, a move of 0.5 cells to the right adds 5 pixels of lead.
  if (feedLead) gCameraLeadX += viewWidth / kReferenceWidth * 10 * (x1 - x0);
  const double targetX = Int(x1) * gBlockWidth + gCameraLeadX;
  // Decays only after the target is taken, so this frame still uses the full lead.
  gCameraLeadX *= kLeadDecayX;

  if (feedLead) gCameraLeadY += viewHeight / kReferenceHeight * 15 * (y1 - y0);
  const double targetY = Int(y1) * gBlockHeight + gCameraLeadY;
  gCameraLeadY *= kLeadDecayY;

  // The divisor shrinks with the view: 60 at 1280 wide, 30 at 640, so a smaller view pulls harder.
  gCameraSpeedX += (targetX - gCameraX) / (viewWidth / kReferenceWidth * 60);
  gCameraSpeedY += (targetY - gCameraY) / (viewHeight / kReferenceHeight * 60);
  gCameraX += gCameraSpeedX;
  gCameraY += gCameraSpeedY;

  // On a 1024-high view the camera's Y may not exceed -307.2.
  const double lowest = -0.3 * viewHeight;
  if (gCameraY > lowest) {
    gCameraSpeedY = 0;
    gCameraY = lowest;
  }

  gScrollX = Int((gViewCentreX - gCameraX) / gSnapX) * gSnapX;
  gScrollY = Int((gViewCentreY - gCameraY) / gSnapY) * gSnapY;
}
