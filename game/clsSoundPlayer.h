#pragma once
// The game's sound: plays the sounds in sounds/ for what happens in the world.
// It only watches: the world cues one-shot sounds as they happen (modSound.h),
// and at the end of each frame the player plays them, panned by where they
// happened relative to the middle of the view and quieter the farther away.
// The steady sounds (the charging hum, holding on, a monster sinking, the wind
// under the title cards) follow the state of the world frame by frame. M
// mutes and unmutes (gSoundMuted). Without an audio device or without the
// sounds the game is silent.
// Why: docs/BEHAVIOUR.md#sound-never-changes-the-game

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/GameSound.h"

class zumBassSound;

class clsSoundPlayer {
 public:
  clsSoundPlayer();
  ~clsSoundPlayer();
  clsSoundPlayer(const clsSoundPlayer&) = delete;
  clsSoundPlayer& operator=(const clsSoundPlayer&) = delete;

  // Loads every sound of pFolder once. False (and silent from then on) when
  // there is no audio device or no sounds folder.
  bool Initialize(const std::string& pFolder);
  // Remembers a one-shot sound for the end of the frame; the same sound cued
  // twice in one frame plays once.
  void Cue(GameSound pSound, double pX, double pY, double pAmount);
  // The end of a frame: M, the cued sounds, the steady sounds.
  void Frame();

  bool Loaded() const { return mLoaded; }

  // What a sound at a world point sounds like from the middle of the view:
  // pan -100 (left) to 100 (right), gain 0 to 1.
  static void Place(double pX, double pY, double& pPan, double& pGain);
  // The frequency shift (per cent of the sound's own rate) of a strike with
  // this charge: a fuller charge swings deeper.
  static double StrikeFrequency(double pCharge);
  // The frequency shift of a monster's sounds by its picture area: the
  // bigger, the deeper.
  static double SizeFrequency(double pArea);

 private:
  struct Pending {
    GameSound sound;
    double x;
    double y;
    double amount;
  };
  // A looped sound with the settings last given to it.
  struct Steady {
    bool playing = false;
    double volume = 0;
    double pan = 0;
    double frequency = 0;
  };

  void PlayCued(const Pending& pCue);
  void Play(GameSound pSound, double pGain, double pPan, double pFrequency);
  // Starts, follows or stops a looped sound; pGain 0 stops it.
  void Follow(GameSound pSound, double pGain, double pPan, double pFrequency);
  void FollowWorld();
  // Stops every sound, the ones playing out included.
  void StopAll();
  zumBassSound* Sound(GameSound pSound) const;

  bool mLoaded = false;
  bool mMuted = false;  // the sounds were stopped when the mute began
  std::array<std::unique_ptr<zumBassSound>, kGameSoundCount> mSounds;
  std::array<Steady, kGameSoundCount> mSteady{};
  static constexpr std::int32_t kMostCues = 32;
  std::array<Pending, kMostCues> mPending{};
  std::int32_t mPendingCount = 0;
  std::int32_t mStepCount = 0;
  double mWindGain = 0;
  double mSinkGain = 0;
};
