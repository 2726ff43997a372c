#pragma once
// The game window: it covers the screen, holds the view into which every frame
// is drawn, owns the world objects and runs one frame of the game. The other
// parts of the game find each other through it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"

class clsElements;
class clsMan;
class clsMonster;
class clsParticles;
class clsSoundPlayer;

namespace forms {

class frmMain {
 public:
  frmMain();
  ~frmMain();
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  std::unique_ptr<clsMan> mMan;
  std::unique_ptr<clsElements> mElements;
  std::unique_ptr<clsParticles> mParticles;
  // Listens to the world; plays nothing without a device or sounds.
  std::unique_ptr<clsSoundPlayer> mSoundPlayer;

  // The colour of the world at a point: 0 for ground, a colour for a solid
  // cell of the monster, ColourClass::kEmpty for empty space.
  std::int32_t GetColour(double pX, double pY);
  // Only index 1 exists.
  clsMonster& Monster(std::int32_t pIndex);
  void Zum_Terminate();
  void Zum_Initialize();
  void MainLoop();

  void Show();
  // The view's device context: inner coordinates.
  gdi::HDC picMainHDC() const;

  // Window events.
  void Form_Unload();
  void picMain_Click();

 private:
  // The game numbers its monsters from 1; mMonsters[0] is Monster(1).
  std::vector<std::unique_ptr<clsMonster>> mMonsters;
};

}  // namespace forms

// The one game window; empty until the first frame of play and after it closes.
extern std::unique_ptr<forms::frmMain> frmMain;
