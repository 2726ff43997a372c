#include "game/modHud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Numbers.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modGlobals.h"
#include "game/modRoster.h"
#include "platform/gdi/FormFont.h"
#include "platform/host/Host.h"
#include "toolkit/graphics/KeptFill.h"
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

// The ground and the frame stay on the view from frame to frame and are
// filled again only where something was drawn over them. When the ground
// moves, the scenery's opening moves with it, so the scenery paints what the
// ground leaves.
struct KeptFills {
  KeptFill ground;
  KeptFill frame[4];
};
KeptFills gKeptFills;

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

// The lines below the counting captions, ending where they end, each on a
// plate of the title cards' ground so that it reads over any scenery: the
// reason a monster cannot be wounded, then the files left out.
constexpr double kLowerTop = 150;
constexpr double kLineSize = 14;
constexpr std::int32_t kPlate = RGB(36, 38, 51);
constexpr std::int32_t kPlateText = RGB(240, 236, 220);
constexpr std::int32_t kPlatePad = 6;
constexpr std::int32_t kLineGap = 2 * kPlatePad + 4;

// The text cut at spaces into lines no wider than width (a longer word has a
// line of its own), measured in the lines' font.
std::vector<std::string> WrapLines(const std::string& text, double width) {
  platform::FormFont& form = platform::FormFont::Instance();
  form.Set("Arial", kLineSize, true, false);
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && form.TextWidth(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A text laid out below the captions, right-aligned to their end.
struct LowerBlock {
  std::vector<std::string> lines;
  std::int32_t right = 0;
  std::int32_t widest = 0;
  std::int32_t lineHeight = 0;
  // From its top to the top of whatever comes below it.
  std::int32_t Height() const {
    return static_cast<std::int32_t>(lines.size()) * lineHeight + kLineGap;
  }
};

LowerBlock Measure(const std::string& text) {
  LowerBlock block;
  const double innerWidth = gViewWidth - 2;
  block.right = Near(innerWidth - 25);
  const std::int32_t left = Near(4 * gBlockWidth) + kPlatePad;
  block.lines = WrapLines(text, std::max(block.right - left, 1));
  platform::FormFont& form = platform::FormFont::Instance();
  for (const std::string& line : block.lines) {
    block.widest =
        std::max(block.widest, static_cast<std::int32_t>(std::ceil(form.TextWidth(line))));
  }
  block.lineHeight = static_cast<std::int32_t>(std::ceil(form.TextHeight("Ag")));
  return block;
}

// The same lines are drawn frame after frame while they show: each text is
// wrapped and measured once, not every frame. Two texts may show at once.
const LowerBlock& LayOut(const std::string& text) {
  struct Laid {
    std::string text;
    std::int32_t viewWidth = -1;
    double blockWidth = -1;
    LowerBlock block;
  };
  static Laid laid[2];
  static std::size_t next = 0;
  for (const Laid& one : laid) {
    if (one.viewWidth == gViewWidth && one.blockWidth == gBlockWidth && one.text == text) {
      return one.block;
    }
  }
  Laid& one = laid[next];
  next = (next + 1) % 2;
  one = {text, gViewWidth, gBlockWidth, Measure(text)};
  return one.block;
}

void DrawLowerLines(const std::string& text, std::int32_t top) {
  const LowerBlock& block = LayOut(text);
  const std::int32_t bottom =
      top + static_cast<std::int32_t>(block.lines.size()) * block.lineHeight;
  FillRectangleDC(View(), block.right - block.widest - kPlatePad, top - kPlatePad / 2,
                  block.right + kPlatePad, bottom + kPlatePad / 2, kPlate);
  std::int32_t y = top;
  for (const std::string& line : block.lines) {
    DrawTextDC(View(), line, "Arial", kLineSize, true, false, block.right - block.widest, y,
               block.widest, block.lineHeight, kPlateText, kRightAligned, 0, 0, 0, 0, 0, false);
    y += block.lineHeight;
  }
}

std::int32_t LowerTop() {
  return Near(8 * gBlockHeight + kLowerTop);
}

// The reason is shown with the name, by the frame's own rule for the name.
const std::string& ShownReason() {
  static const std::string kNone;
  if (frmMain == nullptr || !(platform::CurrentHost().Now() < gNameShowUntil) ||
      gMonstersLeft == 0) {
    return kNone;
  }
  return frmMain->Monster(1).WhyNoWound();
}

// So many names fill a line on the smallest screen.
constexpr std::size_t kStrayNamesShown = 3;

std::string BareName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void DrawBackground() {
  gdi::SetBkColor(View(), kBackground);
}

gdi::Rect OpenViewArea() {
  const double w = gViewWidth;
  const double h = gViewHeight;
  // Inside the frame's borders and above the ground band, as the two below fill them.
  return {Near(gBlockWidth), Near(gBlockHeight), Near(w - 2 - gBlockWidth),
          std::min(Near(gBlockHeight + gScrollY), Near(h - 2 - gBlockHeight))};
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
  gKeptFills.ground.Fill(View(), 0, Near(gBlockHeight + gScrollY), Near(gViewWidth), Near(h - 2),
                         kGround);
}

void DrawFrameBorders() {
  const double w = gViewWidth;
  const double h = gViewHeight;
  KeptFill* const sides = gKeptFills.frame;
  sides[0].Fill(View(), 0, 0, Near(w - 2), Near(gBlockHeight), kWhite);
  sides[1].Fill(View(), 0, 0, Near(gBlockWidth), Near(h - 2), kWhite);
  sides[2].Fill(View(), Near(w - 2 - gBlockWidth), 0, Near(w - 2), Near(h - 2), kWhite);
  sides[3].Fill(View(), 0, Near(h - 2 - gBlockHeight), Near(w - 2), Near(h - 2), kWhite);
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

std::string StrayFilesCaption() {
  const std::vector<StrayFile>& strays = NewStrayFiles();
  if (strays.empty() || !(platform::CurrentHost().Now() < StrayNoticeUntil())) return "";
  std::string text = "Not pictures, left out: ";
  for (std::size_t i = 0; i < strays.size() && i < kStrayNamesShown; ++i) {
    if (i > 0) text += ", ";
    text += BareName(strays[i].path);
  }
  if (strays.size() > kStrayNamesShown) {
    text += " and " + std::to_string(strays.size() - kStrayNamesShown) + " more";
  }
  return text;
}

void DrawCaptions() {
  const double innerWidth = gViewWidth - 2;
  const clsMonster& monster = frmMain->Monster(1);
  DrawCaption(monster.mMonsterName, 30, innerWidth - 425, 8 * gBlockHeight + 40, 400);
  const std::string left = MonstersLeftCaption();
  if (!left.empty()) DrawCaption(left, 20, innerWidth - 225, 8 * gBlockHeight + 90, 200);
  const std::string defeated = DefeatedCaption();
  if (!defeated.empty()) DrawCaption(defeated, 20, innerWidth - 225, 8 * gBlockHeight + 120, 200);
  // The fight goes on by the rules; the player learns why it cannot be won.
  if (!monster.WhyNoWound().empty()) DrawLowerLines(monster.WhyNoWound(), LowerTop());
}

void DrawNotice() {
  const std::string strays = StrayFilesCaption();
  if (!strays.empty()) {
    // Below the reason when that is up too.
    const std::string& reason = ShownReason();
    const std::int32_t top = reason.empty() ? LowerTop() : LowerTop() + LayOut(reason).Height();
    DrawLowerLines(strays, top);
  }
  if (!gNotice) return;
  // Centred on the screen's width and at four tenths of the free height on the
  // screen's height; the offsets are then used as view coordinates.
  // Why: docs/BEHAVIOUR.md#world-notice-screen-centred
  const double left = (gScreenWidth - gNotice->Width()) / 2.0;
  const double top = (gScreenHeight - gNotice->Height()) * 0.4;
  gNotice->BitBlt(View(), nullptr, Near(left), Near(top));
}
