/*
 * Defines the run switches; each stays off until start-up sets it.
 */
#include "base/RunSwitches.h"

bool gSoundReady = false;
bool gSoundMuted = false;
bool gVerbose = false;
