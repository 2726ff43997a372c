#pragma once
// Switches of this run that every layer above the platform may read: whether
// sound started, whether the player muted it, and whether to say on stderr
// what the game does without a word. The program sets them at start-up.

extern bool gSoundReady;  // the audio device started; every sound call does nothing without it
extern bool gSoundMuted;  // M switches it; --mute starts with it set
extern bool gVerbose;     // --verbose: say on stderr what the game does without
