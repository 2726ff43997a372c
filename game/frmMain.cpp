#include "game/frmMain.h"

#include "platform/Host.h"
#include "shell/Numbers.h"
#include "shell/modMain.h"
#include "toolkit/input/clsKeyboard.h"

std::unique_ptr<forms::frmMain> frmMain;

namespace forms {

namespace {
constexpr std::uint8_t kEscape = 27;
constexpr gdi::COLORREF kBackground = 213 + 256 * 210 + 65536 * 190;
platform::Host& Host() { return platform::CurrentHost(); }
}  // namespace

frmMain::frmMain() {
  platform::WindowHandlers handlers;
  handlers.onClose = [this] { Form_Unload(); };
  handlers.onClick = [this] { picMain_Click(); };
  Host().LoadWindow("frmMain", std::move(handlers));
}

frmMain::~frmMain() = default;

void frmMain::Zum_Initialize() {
  Host().MoveWindow("frmMain", 0, 0, gScreenWidth, gScreenHeight);
  Host().PlaceView(RoundToEven((gScreenWidth - gViewWidth) / 2.0),
                   RoundToEven((gScreenHeight - gViewHeight) / 2.0), gViewWidth, gViewHeight);
}

void frmMain::MainLoop() {
  if (gKeyboard->KeyDown(kEscape)) gNextState = kStateQuitting;
  Host().SetViewBackColor(kBackground);
  Host().RefreshView();
}

void frmMain::Zum_Terminate() {}

void frmMain::Show() { Host().ShowWindow("frmMain"); }

void frmMain::Form_Unload() { gNextState = kStateQuitting; }

void frmMain::picMain_Click() {}

}  // namespace forms
