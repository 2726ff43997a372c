#include "game/frmMain.h"

#include "base/GameError.h"
#include "base/Numbers.h"
#include "game/ColourClass.h"
#include "game/clsElements.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/clsParticles.h"
#include "game/clsSoundPlayer.h"
#include "game/modCamera.h"
#include "game/modGlobals.h"
#include "game/modHud.h"
#include "platform/host/Host.h"
#include "platform/input/VirtualKeys.h"
#include "toolkit/input/clsKeyboard.h"

std::unique_ptr<forms::frmMain> frmMain;

namespace forms {

namespace {
platform::Host& Host() {
  return platform::CurrentHost();
}
}  // namespace

frmMain::frmMain() {
  platform::WindowHandlers handlers;
  handlers.onClose = [this] { Form_Unload(); };
  handlers.onClick = [this] { picMain_Click(); };
  Host().LoadWindow(platform::kGameWindowName, std::move(handlers));
}

frmMain::~frmMain() = default;

std::int32_t frmMain::GetColour(double pX, double pY) {
  // Every row below the ground surface is ground, before the monster is asked.
  // Why: docs/BEHAVIOUR.md#world-below-ground-is-ground
  if (Int(pY) > 0) return 0;
  const std::int32_t colour = mMonsters[0]->GetColour2(pX, pY);
  if (colour != ColourClass::kEmpty) return colour;
  return mElements->GetColour2(pX, pY);
}

// Indices start at 1, as everywhere in the game. Why: docs/BEHAVIOUR.md#monster-numbered-from-1
clsMonster& frmMain::Monster(std::int32_t pIndex) {
  if (pIndex < 1 || pIndex > static_cast<std::int32_t>(mMonsters.size())) {
    throw GameError(kObjectErrorBase + 1, "Index '" + std::to_string(pIndex) +
                                              "' is either below 1 or larger than " +
                                              std::to_string(mMonsters.size()));
  }
  return *mMonsters[pIndex - 1];
}

void frmMain::Zum_Terminate() {}

void frmMain::Zum_Initialize() {
  Host().MoveWindow(platform::kGameWindowName, 0, 0, gScreenWidth, gScreenHeight);
  Host().PlaceView(RoundToEven((gScreenWidth - gViewWidth) / 2.0),
                   RoundToEven((gScreenHeight - gViewHeight) / 2.0), gViewWidth, gViewHeight);

  // First, so that it hears the monster rise.
  mSoundPlayer = std::make_unique<clsSoundPlayer>();
  mSoundPlayer->Initialize(Host().ProgramFolder() + "/sounds");

  mMan = std::make_unique<clsMan>();
  mMan->Initialize();

  // The monster places itself beside the man, who therefore exists already.
  mMonsters.clear();
  mMonsters.push_back(std::make_unique<clsMonster>());
  for (auto& monster : mMonsters) monster->Initialize();

  mElements = std::make_unique<clsElements>();
  mElements->Initialize();

  mParticles = std::make_unique<clsParticles>();
  mParticles->Initialize();
}

void frmMain::MainLoop() {
  if (gKeyboard->KeyDown(platform::vk::kEscape)) gNextState = kStateQuitting;

  const double manX = mMan->mX;
  const double manY = mMan->mY;

  // The man moves first: the monster carries or shoves him from where he went.
  mMan->Move();
  for (auto& monster : mMonsters) monster->Move();
  mElements->Move();
  mParticles->Move();

  CameraStep(manX, manY, mMan->mX, mMan->mY, mMan->mState);

  DrawBackground();
  mElements->Draw(OpenViewArea());
  for (auto& monster : mMonsters) monster->Draw();
  if (gMonstersLeft != 0) DrawBars();
  DrawGroundBand();
  mMan->Draw();
  DrawFrameBorders();
  mParticles->Draw();
  if (Host().Now() < gNameShowUntil && gMonstersLeft != 0) DrawCaptions();
  DrawNotice();
  Host().RefreshView();
  // The frame's sounds go out with its picture, placed in its view.
  if (mSoundPlayer) mSoundPlayer->Frame();
}

void frmMain::Show() {
  Host().ShowWindow(platform::kGameWindowName);
}

gdi::HDC frmMain::picMainHDC() const {
  return Host().ViewDC();
}

void frmMain::Form_Unload() {
  gNextState = kStateQuitting;
}

void frmMain::picMain_Click() {}

}  // namespace forms
