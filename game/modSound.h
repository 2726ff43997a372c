#pragma once
// How the game tells the sound player that something audible happened. The
// objects of the world call CueSound at the moment it happens; the player
// (clsSoundPlayer, held by the game window) decides what to play at the end of
// the frame. Without a player the call does nothing, and it never changes
// anything that the game reads. Why: docs/BEHAVIOUR.md#sound-never-changes-the-game

#include "game/GameSound.h"

// pX, pY: the world point where it happened. pAmount: how strong it was, in
// the terms of the sound (fall speed, sword charge, damage, picture area).
void CueSound(GameSound pSound, double pX, double pY, double pAmount = 1);
