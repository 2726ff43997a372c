#pragma once
// The game window: it covers the screen, holds the view into which every frame
// is drawn, owns the world objects and runs one frame of the game.

#include <cstdint>
#include <memory>

namespace forms {

class frmMain {
 public:
  frmMain();
  ~frmMain();
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  void Zum_Initialize();
  void MainLoop();
  void Zum_Terminate();
  void Show();

  // Window events.
  void Form_Unload();
  void picMain_Click();
};

}  // namespace forms

// The one game window; empty until the first frame of play and after it closes.
extern std::unique_ptr<forms::frmMain> frmMain;
