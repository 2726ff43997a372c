#pragma once
// The game's sounds: one file each in the sounds/ folder beside the program,
// made at build time by tools/MakeGameSounds. The order is the order of
// kGameSoundFiles.

#include <array>
#include <cstddef>

enum class GameSound {
  Step,          // a footstep on the ground
  Jump,          // leaving the ground
  LandSoft,      // a short drop
  LandHard,      // a fall that stuns
  Hold,          // holding on to the monster (looped)
  Charge,        // the sword's charging hum (looped, rises with the charge)
  Strike,        // the blade swung
  Cut,           // yellow armour cut away
  Wound,         // white flesh wounded
  PhaseEmptied,  // a phase of 400 hit points used up
  Roar,          // a monster rising out of the ground
  Thud,          // a monster landing
  Sink,          // a defeated monster sinking (looped)
  Fanfare,       // a defeat counted
  Death,         // the swordsman killed
  Wind,          // the quiet wind under the title cards (looped)
};

constexpr std::size_t kGameSoundCount = static_cast<std::size_t>(GameSound::Wind) + 1;

constexpr std::array<const char*, kGameSoundCount> kGameSoundFiles = {
    "step.wav",   "jump.wav",    "land_soft.wav", "land_hard.wav", "hold.wav", "charge.wav",
    "strike.wav", "cut.wav",     "wound.wav",     "phase.wav",     "roar.wav", "thud.wav",
    "sink.wav",   "fanfare.wav", "death.wav",     "wind.wav"};

constexpr const char* GameSoundFile(GameSound pSound) {
  return kGameSoundFiles[static_cast<std::size_t>(pSound)];
}
