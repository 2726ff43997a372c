#include "game/modHud.h"

#include <cstdint>
#include <string>

#include "base/Numbers.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modGlobals.h"
#include "platform/Host.h"
#include "toolkit/graphics/modGraphic.h"
#include "toolkit/graphics/zumSprite3.h"

namespace {

constexpr std::int32_t kBackground = RGB(213, 210, 190);
constexpr std::int32_t kWhite = RGB(255, 255, 255);
constexpr std::int32_t kWeakMonster = RGB(255, 255, 0);
constexpr std::int32_t kWeakGrip = RGB(128, 128, 192);
constexpr std::int32_t kChargedSword = RGB(192, 128, 128);
constexpr std::int32_t kGround = RGB(192, 218, 117);
constexpr std::int32_t kCaption = RGB(195, 190, 130);
constexpr std::int32_t kCaptionUnderlay = RGB(128, 128, 128);
constexpr std::int32_t kRightAligned = 2;

gdi::HDC View() {
  return platform::CurrentHost().ViewDC();
}

std::int32_t Near(double v) {
  return RoundToEven(v);
}

// A bar is one world unit high, starts 3 units from the left edge and ends at
// its share of the view's width less 6 units, measured from the left edge.
void DrawBar(double value, double full, double row, std::int32_t colour) {
  if (value == 0) return;
  const double w = gViewWidth;
  FillRectangleDC(View(), Near(3 * gBlockWidth), Near(row * gBlockHeight),
                  Near((w - 6 * gBlockWidth) * value / full), Near((row + 1) * gBlockHeight),
                  colour);
}

void DrawCaption(const std::string& text, double size, double left, double top,
                 std::int32_t width) {
  constexpr std::int32_t kHeight = 25;
  const std::int32_t x = Near(left);
  const std::int32_t y = Near(top);
  DrawTextDC(View(), text, "Arial", size, true, false, x + 1, y + 1, width, kHeight,
             kCaptionUnderlay, kRightAligned, 0, 0, 0, 0, 0, false);
  DrawTextDC(View(), text, "Arial", size, true, false, x, y, width, kHeight, kCaption,
             kRightAligned, 0, 0, 0, 0, 0, false);
}

}  // namespace

void DrawBackground() {
  platform::CurrentHost().SetViewBackColor(kBackground);
}

void DrawBars() {
  const std::int32_t hitTotal = frmMain->Monster(1).mHitTotal;
  DrawBar(hitTotal, clsMonster::kTotalHitPoints, 2, hitTotal < 300 ? kWeakMonster : kWhite);
  const clsMan& man = *frmMain->mMan;
  DrawBar(man.mStrength, 100, 4, man.mStrength < 25 ? kWeakGrip : kWhite);
  DrawBar(man.mSwordCounter, 100, 6, man.mSwordCounter > 50 ? kChargedSword : kWhite);
}

void DrawGroundBand() {
  const double h = gViewHeight;
  FillRectangleDC(View(), 0, Near(gBlockHeight + gScrollY), Near(gViewWidth), Near(h - 2), kGround);
}

void DrawFrameBorders() {
  const double w = gViewWidth;
  const double h = gViewHeight;
  FillRectangleDC(View(), 0, 0, Near(w - 2), Near(gBlockHeight), kWhite);
  FillRectangleDC(View(), 0, 0, Near(gBlockWidth), Near(h - 2), kWhite);
  FillRectangleDC(View(), Near(w - 2 - gBlockWidth), 0, Near(w - 2), Near(h - 2), kWhite);
  FillRectangleDC(View(), 0, Near(h - 2 - gBlockHeight), Near(w - 2), Near(h - 2), kWhite);
}

std::string MonstersLeftCaption() {
  if (static_cast<std::int32_t>(gRoster.size()) == gMonstersLeft) return "";
  if (gMonstersLeft == 1) return "1 Monster Left";
  return std::to_string(gMonstersLeft) + " Monsters Left";
}

std::string DefeatedCaption() {
  const std::int32_t defeated = static_cast<std::int32_t>(gRoster.size()) - gMonstersLeft;
  if (defeated <= 0) return "";
  return std::to_string(defeated) + " Defeated";
}

void DrawCaptions() {
  const double innerWidth = gViewWidth - 2;
  DrawCaption(frmMain->Monster(1).mMonsterName, 30, innerWidth - 425, 8 * gBlockHeight + 40, 400);
  const std::string left = MonstersLeftCaption();
  if (!left.empty()) DrawCaption(left, 20, innerWidth - 225, 8 * gBlockHeight + 90, 200);
  const std::string defeated = DefeatedCaption();
  if (!defeated.empty()) DrawCaption(defeated, 20, innerWidth - 225, 8 * gBlockHeight + 120, 200);
}

void DrawNotice() {
  if (!gNotice) return;
  // Centred on the screen's width and at four tenths of the free height on the
  // screen's height; the offsets are then used as view coordinates.
  // Why: docs/BEHAVIOUR.md#world-notice-screen-centred
  const double left = (gScreenWidth - gNotice->Width()) / 2.0;
  const double top = (gScreenHeight - gNotice->Height()) * 0.4;
  gNotice->BitBlt(View(), nullptr, Near(left), Near(top));
}
