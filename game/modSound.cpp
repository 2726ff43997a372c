/*
 * Passes each cue to the main window's sound player, if window and player exist.
 */
#include "game/modSound.h"

#include "game/clsSoundPlayer.h"
#include "game/frmMain.h"

void CueSound(GameSound pSound, double pX, double pY, double pAmount) {
  if (frmMain && frmMain->mSoundPlayer) frmMain->mSoundPlayer->Cue(pSound, pX, pY, pAmount);
}
