#include "game/clsMonster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "base/GameError.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "game/ColourClass.h"
#include "game/MonsterCheck.h"
#include "game/clsMan.h"
#include "game/clsParticles.h"
#include "game/frmMain.h"
#include "game/modGlobals.h"
#include "game/modRoster.h"
#include "game/modSound.h"
#include "platform/gdi/BitmapBudget.h"
#include "platform/host/Host.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/graphics/zumSprites3.h"

namespace {

constexpr std::int32_t kFileNameError = kObjectErrorBase + 10;

constexpr double kPlacementGap = 300;        // units between the man and the monster's near edge
constexpr std::int32_t kTallestRiser = 600;  // taller pictures drop in from above the screen
constexpr double kWalkEdge = 1000;
constexpr double kSinkDepth = 100;
constexpr double kThudFall = 0.1;  // slower touch-downs (standing, walking) make no thud

// Multiples of kHalfTurn, cut as it is: replays rely on it.
// Why: docs/BEHAVIOUR.md#monster-pi-digits
constexpr double kHalfCycle = 392.6990816987238;
constexpr double kFullCycle = 785.3981633974475;

// File-name blanks are spaces only, as the names are cut at spaces.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Cuts at every separator; an empty text gives no parts at all, two
// separators in a row an empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

[[noreturn]] void RaiseNoSense(const std::string& prefix, const std::string& fileName) {
  throw GameError(kFileNameError, prefix + "Filename '" + fileName +
                                      "' retrieved from /Monsters folder makes no sense.");
}

// Int of a coordinate as a whole number, or false for one too large to be a
// cell of any picture (and for NaN).
bool WholeCell(double value, std::int64_t& cell) {
  if (!(value > -1e15 && value < 1e15)) return false;
  cell = static_cast<std::int64_t>(value);
  if (value < static_cast<double>(cell)) --cell;
  return true;
}

clsMan& Man() {
  return *frmMain->mMan;
}

// -1, 0 or +1: the whole-cell step from old to now.
double CellStep(double old, double now) {
  if (Int(now) == Int(old)) return 0;
  return old > now ? -1 : 1;
}

}  // namespace

clsMonster::clsMonster() = default;
clsMonster::~clsMonster() = default;

std::int32_t clsMonster::MonsterMove(std::int32_t pIndex) const {
  if (pIndex < 1 || pIndex > 3) return 0;
  return mMonsterMove[static_cast<std::size_t>(pIndex - 1)];
}

// --- building ---------------------------------------------------------------

void clsMonster::Initialize() {
  mSprites.reset();
  mCellColour.clear();
  mWhyNoWound.clear();
  mFileName = NextMonsterFile();
  if (mFileName.empty()) return;  // no picture left: everything else stays

  ReadFileName(mFileName, mMonsterID, mMonsterName, mMonsterMove);
  mFloating = mMonsterMove[0] >= 40 && mMonsterMove[0] <= 49;

  // Black pixels of a monster picture are transparent.
  // Why: docs/BEHAVIOUR.md#monster-black-is-see-through
  auto loaded = std::make_unique<zumSprite3>();
  // Told from the picture's header, before a byte of it is decoded.
  loaded->LimitPictureSize([](std::int64_t width, std::int64_t height) {
    return width <= std::numeric_limits<std::int32_t>::max() &&
           height <= std::numeric_limits<std::int32_t>::max() &&
           BuildBytes(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)) <=
               gdi::kBitmapBudgetBytes - gdi::LiveBitmapBytes();
  });
  loaded->Initialize(true, -1, -1, -1, MonsterPicturePath(mFileName), 0);
  mWidth = loaded->Width();
  mHeight = loaded->Height();
  auto strip = std::make_unique<zumSprites3>();
  strip->Initialize(true, RoundToEven(mWidth * gBlockWidth), RoundToEven(mHeight * gBlockHeight),
                    loaded.get());
  loaded.reset();
  mSprites = std::move(strip);
  BuildCellColours();
  FindWhyNoWound();

  Place();
  CueSound(GameSound::Roar, mX + mWidth / 2.0, 0, static_cast<double>(mWidth) * mHeight);

  mSX = 0;
  mSY = 0;
  mMoveCounter = 0;
  mMoveCounter2 = 0;
  mHitPoint = kPhaseHitPoints;
  mHitTotal = kTotalHitPoints;
  mState = kRising;
  mMonsterMoveIndex = 1;
  mDirX = 2 * Int(2 * Rnd()) - 1;
}

// "<identifier> <name> <motions>.<extension>": only the last "." ends the
// base name, which is cut at every single blank; "_" in the name stands for a
// blank; the motions are up to three numbers joined by "-".
// Why: docs/BEHAVIOUR.md#monster-file-name-grammar
void clsMonster::ReadFileName(const std::string& pFileName, std::string& pMonsterID,
                              std::string& pMonsterName,
                              std::array<std::int32_t, 3>& pMonsterMove) {
  const std::size_t dot = pFileName.rfind('.');
  const std::string_view base =
      std::string_view(pFileName).substr(0, dot == std::string::npos ? pFileName.size() : dot);
  const std::vector<std::string_view> tokens = Split(base, ' ');
  if (tokens.empty()) RaiseNoSense("", pFileName);

  pMonsterID = std::string(TrimBlanks(tokens[0]));
  pMonsterName = pMonsterID;
  if (tokens.size() >= 2) {
    pMonsterName = std::string(TrimBlanks(tokens[1]));
    for (char& c : pMonsterName) {
      if (c == '_') c = ' ';
    }
  }
  pMonsterMove = {0, 0, 0};
  if (tokens.size() >= 3) {
    const std::string_view movement = TrimBlanks(tokens[2]);
    if (movement.empty()) RaiseNoSense("Movement portion of ", pFileName);
    const std::vector<std::string_view> parts = Split(movement, '-');
    for (std::size_t i = 0; i < parts.size() && i < pMonsterMove.size(); ++i) {
      pMonsterMove[i] = RoundToEven(LeadingNumber(TrimBlanks(parts[i])));
    }
  }
}

std::int64_t clsMonster::BuildBytes(std::int32_t pWidth, std::int32_t pHeight) {
  const std::int64_t picture = std::int64_t{pWidth} * pHeight;
  // The decoder refuses such a picture whatever memory is left.
  if (pWidth <= 0 || pHeight <= 0 || picture > gdi::kMaxBitmapPixels) {
    return std::numeric_limits<std::int64_t>::max();
  }
  // The decoded picture and the sprite's copy of it (4 bytes a pixel each);
  // then the copy, its mask and the one-byte scratch of the mask.
  std::int64_t peak = 9 * picture;
  // The strip's tiles, column by column, each a picture and a mask with a
  // one-byte scratch while its mask is made, the loaded sprite still held.
  const std::int32_t stripWidth = RoundToEven(pWidth * gBlockWidth);
  const std::int32_t stripHeight = RoundToEven(pHeight * gBlockHeight);
  const std::int32_t tile = zumSprites3::kTileSize;
  std::int64_t held = 8 * picture;
  for (std::int32_t left = 0; left < stripWidth; left += tile) {
    for (std::int32_t top = 0; top < stripHeight; top += tile) {
      const std::int64_t pixels =
          std::int64_t{std::min(tile, stripWidth - left)} * std::min(tile, stripHeight - top);
      peak = std::max(peak, held + 9 * pixels);
      held += 8 * pixels;
    }
  }
  return peak;
}

bool clsMonster::DropsIn(std::int32_t pHeight) {
  return pHeight > kTallestRiser;
}

bool clsMonster::MayComeUpAcross(const std::string& pMonsterID) {
  return LeadingNumber(pMonsterID) > 2;
}

std::string clsMonster::MotionName(std::int32_t pCode) {
  if (pCode == 0) return "none";
  if (pCode >= 1 && pCode <= 9) return "walk";
  if (pCode >= 10 && pCode <= 19) return "hop";
  if (pCode >= 20 && pCode <= 29) return "walk and hop";
  if (pCode == 30 || pCode == 31) return "hover and drop";
  if (pCode == 40 || pCode == 41) return "float in loops";
  if (pCode == 42) return "rise and sink";
  return "no motion of its own";
}

// Beside the man, 300 units to his left or right; a monster whose identifier
// is above 2 may instead come up anywhere across him. A picture up to 600
// rows lies under the ground surface and rises; a taller one drops in from
// above the screen. The side and the chance to come up across are drawn
// whatever the identifier.
// Why: docs/BEHAVIOUR.md#monster-placement-draws
void clsMonster::Place() {
  const double manX = Man().mX;
  if (Rnd() < 0.5) {
    mX = manX - mWidth - kPlacementGap;
  } else {
    mX = manX + kPlacementGap;
  }
  const bool mayComeUpAcross = MayComeUpAcross(frmMain->Monster(1).mMonsterID);
  const double across = Rnd();
  if (mayComeUpAcross && across < 0.2) {
    mX = manX - mWidth - kPlacementGap + (mWidth + 2 * kPlacementGap) * Rnd();
  }

  if (!DropsIn(mHeight)) {
    mY = 1;
  } else {
    mY = -mHeight - gScreenHeight / gBlockHeight - 50;
  }
}

// --- the hit map --------------------------------------------------------------

// Shadows darker than the solid value are drawn but not solid.
// Why: docs/BEHAVIOUR.md#monster-black-is-see-through
std::int32_t clsMonster::ColourAt(double pStripX, double pStripY) const {
  const std::int32_t colour = mSprites->GetPixel(pStripX, pStripY);
  if (colour == zumSprite3::kTransparent) return ColourClass::kEmpty;
  return ColourClass::Solid(colour) ? colour : ColourClass::kEmpty;
}

// Whole block sizes make every cell's block lie inside the strip exactly when
// the cell lies inside the picture, so a cell outside answers kEmpty and the rest
// can be read once from the strip.
void clsMonster::BuildCellColours() {
  mCellColour.clear();
  if (!(gBlockWidth >= 1 && gBlockHeight >= 1 && gBlockWidth == Int(gBlockWidth) &&
        gBlockHeight == Int(gBlockHeight))) {
    return;
  }
  mCellBlockWidth = gBlockWidth;
  mCellBlockHeight = gBlockHeight;
  mCellSolidValue = gSolidValue;
  mCellColour.resize(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
  std::size_t at = 0;
  for (std::int32_t row = 0; row < mHeight; ++row) {
    for (std::int32_t column = 0; column < mWidth; ++column) {
      mCellColour[at++] = ColourAt(column * gBlockWidth, row * gBlockHeight);
    }
  }
}

// Asked once as the monster rises, of the hit map it was built with: a
// monster that can never be wounded still fights by the rules, but the player
// is told why beneath its name.
// Why: docs/BEHAVIOUR.md#monster-cannot-be-wounded-says-why
void clsMonster::FindWhyNoWound() {
  if (CellColoursHold()) {
    mWhyNoWound = MonsterCheck::WhyNoWound(mWidth, mHeight, mCellColour);
    return;
  }
  std::vector<std::int32_t> cells(static_cast<std::size_t>(mWidth) *
                                  static_cast<std::size_t>(mHeight));
  std::size_t at = 0;
  for (std::int32_t row = 0; row < mHeight; ++row) {
    for (std::int32_t column = 0; column < mWidth; ++column) {
      cells[at++] = ColourAt(column * gBlockWidth, row * gBlockHeight);
    }
  }
  mWhyNoWound = MonsterCheck::WhyNoWound(mWidth, mHeight, cells);
}

bool clsMonster::CellColoursHold() const {
  return !mCellColour.empty() && gBlockWidth == mCellBlockWidth &&
         gBlockHeight == mCellBlockHeight && gSolidValue == mCellSolidValue;
}

std::int32_t clsMonster::GetColour2(double pX, double pY) {
  if (mSprites == nullptr) return ColourClass::kEmpty;
  std::int64_t x = 0, y = 0, left = 0, top = 0;
  if (CellColoursHold() && WholeCell(pX, x) && WholeCell(pY, y) && WholeCell(mX, left) &&
      WholeCell(mY, top)) {
    const std::int64_t column = x - left;
    const std::int64_t row = y - top;
    if (column < 0 || column >= mWidth || row < 0 || row >= mHeight) return ColourClass::kEmpty;
    return mCellColour[static_cast<std::size_t>(row * mWidth + column)];
  }
  return ColourAt((Int(pX) - Int(mX)) * gBlockWidth, (Int(pY) - Int(mY)) * gBlockHeight);
}

void clsMonster::SetColour2(double pX, double pY, std::int32_t pColor) {
  if (mSprites == nullptr) return;
  const std::int32_t x1 = RoundToEven((Int(pX) - Int(mX)) * gBlockWidth);
  const std::int32_t y1 = RoundToEven((Int(pY) - Int(mY)) * gBlockHeight);
  const std::int32_t x2 = RoundToEven(x1 + gBlockWidth);
  const std::int32_t y2 = RoundToEven(y1 + gBlockHeight);
  mSprites->DrawRectangle(x1, y1, x2, y2, pColor);

  // The painted block holds the cell's own sample pixel and no other cell's.
  if (!CellColoursHold()) {
    mCellColour.clear();  // made with other settings: no longer kept up to date
    return;
  }
  const double column = Int(pX) - Int(mX);
  const double row = Int(pY) - Int(mY);
  if (column >= 0 && column < mWidth && row >= 0 && row < mHeight) {
    mCellColour[static_cast<std::size_t>(row * mWidth + column)] =
        ColourAt(column * gBlockWidth, row * gBlockHeight);
  }
}

void clsMonster::Draw() {
  if (mFileName.empty() || mSprites == nullptr) return;
  mSprites->BitBlt(frmMain->picMainHDC(), nullptr, RoundToEven(Int(mX) * gBlockWidth + gScrollX),
                   RoundToEven(Int(mY) * gBlockHeight + gScrollY));
}

// --- motion -------------------------------------------------------------------------

void clsMonster::MonsterMotion() {
  if (mState != kActive) return;
  const std::int32_t m = MonsterMove(mMonsterMoveIndex);
  const bool standing = Int(mY) + mHeight > 0 && mSY >= 0;
  const auto edgeCheck = [this] {
    if (mX + mSX > kWalkEdge - mWidth) {
      mDirX = -1;
    } else if (mX + mSX < -kWalkEdge) {
      mDirX = 1;
    }
  };

  if (m >= 1 && m <= 9) {  // walk
    mSX = mSX + m / 100.0 * 2 * mDirX;
    mMoveCounter += 1;
    if (mMoveCounter > 250) {
      mMoveCounter = 0;
      if (Rnd() < 0.2) mDirX = -mDirX;
    }
    edgeCheck();
  } else if (m >= 10 && m <= 19) {  // hop back and forth
    if (standing) {
      mMoveCounter += 1;
      if (mMoveCounter > 450 - 20 * m) {
        const double j = (m - 10) / 15.0 + 0.4;
        mSY = -j;
        mSX = j * mDirX;
        mDirX = -mDirX;
      }
    } else {
      mMoveCounter = 0;
    }
  } else if (m >= 20 && m <= 29) {  // walk, and hop after a while
    if (standing) {
      mMoveCounter += 1;
      if (mMoveCounter > 450 - 10 * m) {
        mSY = -((m - 20) / 15.0 + 0.4);
        mSX = ((m - 20) / 30.0 + 0.4) * mDirX;
        if (Rnd() < 0.25) mDirX = -mDirX;
      } else {
        mSX = mSX + (m - 19) / 100.0 * 2 * mDirX;
        edgeCheck();
      }
    } else {
      mMoveCounter = 0;
    }
  } else if (m == 30 || m == 31) {  // hover upward on a swaying course, then drop
    const double a = m == 30 ? 100 : 75;
    const double t = m == 30 ? 0.024 : 0.028;
    mMoveCounter += 1;
    mSX = mSX + std::cos(mMoveCounter / 125) / a;
    if (mMoveCounter2 == 0) {
      mSY = mSY - t;
    } else if (mHeight + mY >= -5) {
      mMoveCounter2 = 0;
    }
    if (mMoveCounter / 125 > kHalfTurn) {
      mMoveCounter -= kHalfCycle;
      // A man holding on keeps it climbing four times in five.
      if (Man().mAttachMonster == 0) {
        mMoveCounter2 = 1;
      } else if (Rnd() < 0.2) {
        mMoveCounter2 = 1;
      }
    }
  } else if (m == 40 || m == 41) {  // float in loops
    const double a = m == 40 ? 400 : 300;
    const double b = m == 40 ? 400 : 200;
    mMoveCounter += 1;
    mSX = mSX + std::cos(mMoveCounter / 125) / a;
    mSY = mSY + std::sin(mMoveCounter / 125) / b;
    if (mMoveCounter / 125 > kFullTurn) mMoveCounter -= kFullCycle;
  } else if (m == 42) {  // float, rising and sinking on a cycle of 701 frames
    mSY = mSY * 0.99;
    mMoveCounter2 += 1;
    if (mMoveCounter2 < 350) mSY = mSY - 0.033;
    if (mMoveCounter2 > 700) mMoveCounter2 = 0;
    if (mY < -5) mSY = mSY + gGravity;
    mMoveCounter += 1;
    mSX = mSX + std::cos(mMoveCounter / 125) / 400;
    if (mMoveCounter / 125 > kFullTurn) mMoveCounter -= kFullCycle;
  }
}

void clsMonster::Move() {
  if (mFileName.empty()) return;

  mSX = mSX * 0.99;
  mSY = mSY * 0.99;

  if (mState == kRising) {
    mSY = mSY - 0.025;
  } else if (mState == kActive) {
    MonsterMotion();
  } else if (mState == kSinking) {
    // Shaking, with dust rising from the ground along the middle two thirds.
    const double w = mWidth;
    for (int puff = 0; puff < 2; ++puff) {
      const double r1 = Rnd();
      const double r2 = Rnd();
      const double r3 = Rnd();
      const double r4 = Rnd();
      frmMain->mParticles->Add(mX + w / 6 + (w - w / 3) * r1, 2 * r2 - 1, 2 * r3 - 1, -2 * r4, 1,
                               0);
    }
    mSX = mSX - 0.5 + Rnd();
    mSY = mSY + 0.25;
  }

  if (!mFloating) mSY = mSY + gGravity;

  if (mSX > 1) {
    mSX = 1;
  } else if (mSX < -1) {
    mSX = -1;
  }
  if (mSY > 1) {
    mSY = 1;
  } else if (mSY < -1) {
    mSY = -1;
  }

  const double oldX = mX;
  const double oldY = mY;
  mX = mX + mSX;

  bool landed = false;
  if (mState == kRising) {
    mY = mY + mSY;
    // Out of the ground: a floater once its top part shows, others once the
    // bottom row has cleared the surface.
    const double emerged = mFloating ? mHeight * 0.15 : mHeight;
    if (Int(mY) + mSY + emerged < 0) mState = kActive;
  } else if (mState == kActive) {
    if (!mFloating && Int(mY) + mSY + mHeight > 0 && mSY >= 0) {
      if (mSY > kThudFall) {
        CueSound(GameSound::Thud, mX + mWidth / 2.0, 0, static_cast<double>(mWidth) * mHeight);
      }
      mSY = (1 - mHeight) - Int(mY);  // the bottom row ends on row 0
      landed = true;
    }
    mY = mY + mSY;
  } else if (mState == kSinking) {
    mY = mY + 1;
  } else {
    // Cannot happen in play; a broken build shows it every frame.
    // Why: docs/BEHAVIOUR.md#monster-impossible-state-box
    platform::CurrentHost().MessageBox("Error:clsMonster:mState not taken into account!");
  }

  CarryMan(oldX, oldY);

  // On the ground the speeds go every frame: speed builds up only in the air.
  if (landed) {
    mSX = 0;
    mSY = 0;
  }

  if (Int(mY) + mSY > kSinkDepth && mState == kSinking) {
    // Why: docs/BEHAVIOUR.md#man-death-undoes-a-sinking-defeat
    // The fanfare is for the player, from no place.
    // Why: docs/BEHAVIOUR.md#sound-fanfare-at-the-count
    if (Man().mState == clsMan::kAlive) {
      RecordDefeat(mFileName);
      CueSound(GameSound::Fanfare, mX + mWidth / 2.0, 0);
    }
    Initialize();
  }
}

// The man goes with the monster when it moved into his cell or while he holds
// on: by the whole-cell step it made, into the first free place of both axes,
// the horizontal step alone, the vertical step alone. With none free he stays,
// and his next frame finds himself crushed.
// Why: docs/BEHAVIOUR.md#man-crushed-next-frame
void clsMonster::CarryMan(double oldX, double oldY) {
  clsMan& man = Man();
  if (man.mState != clsMan::kAlive) return;
  forms::frmMain& world = *frmMain;
  if (world.GetColour(man.mX, man.mY) == ColourClass::kEmpty && man.mAttachMonster == 0) return;
  const double dx = CellStep(oldX, mX);
  const double dy = CellStep(oldY, mY);
  if (world.GetColour(man.mX + dx, man.mY + dy) == ColourClass::kEmpty) {
    man.mX += dx;
    man.mY += dy;
  } else if (world.GetColour(man.mX + dx, man.mY) == ColourClass::kEmpty) {
    man.mX += dx;
  } else if (world.GetColour(man.mX, man.mY + dy) == ColourClass::kEmpty) {
    man.mY += dy;
  }
}
