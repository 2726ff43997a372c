#include "game/clsSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/RunSwitches.h"
#include "game/clsElements.h"
#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modGlobals.h"
#include "platform/files/Utf8Path.h"
#include "platform/input/VirtualKeys.h"
#include "toolkit/audio/zumBassSound.h"
#include "toolkit/input/clsKeyboard.h"

namespace {

constexpr std::int32_t kSample = 2;
constexpr double kHardFall = 0.2;          // the fall speed that stuns him
constexpr double kQuietestFall = 0.04;     // slower drops make no sound
constexpr std::int32_t kCellsPerStep = 3;  // he covers three cells a stride
constexpr double kFadePerFrame = 0.03;     // the wind and the sinking fade in and out
constexpr double kFarthestGain = 0.15;

// The most plays of one sound at a time: footsteps and cuts come quickly.
std::int32_t MostPlays(GameSound sound) {
  switch (sound) {
    case GameSound::Step:
    case GameSound::Cut:
    case GameSound::Wound:
    case GameSound::LandSoft:
      return 4;
    case GameSound::Hold:
    case GameSound::Charge:
    case GameSound::Sink:
    case GameSound::Wind:
      return 1;
    default:
      return 2;
  }
}

// zumBassSound's volume runs from -100 (silent) to 100 (full).
double VolumeOf(double gain) {
  return std::clamp(gain, 0.0, 1.0) * 200 - 100;
}

double Toward(double value, double target) {
  if (value < target) return std::min(target, value + kFadePerFrame);
  return std::max(target, value - kFadePerFrame);
}

}  // namespace

clsSoundPlayer::clsSoundPlayer() = default;
clsSoundPlayer::~clsSoundPlayer() = default;

double clsSoundPlayer::StrikeFrequency(double pCharge) {
  return 20 - 40 * std::clamp((pCharge - 50) / 50, 0.0, 1.0);
}

double clsSoundPlayer::SizeFrequency(double pArea) {
  return std::clamp((8.5 - std::log2(std::max(pArea, 1.0))) * 10, -50.0, 30.0);
}

bool clsSoundPlayer::Initialize(const std::string& pFolder) {
  mLoaded = false;
  if (!gSoundReady) {
    if (gVerbose) std::fprintf(stderr, "morrowgate: no audio device, playing without sound\n");
    return false;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(platform::PathFromUtf8(pFolder), error)) {
    if (gVerbose) std::fprintf(stderr, "morrowgate: no sounds in %s\n", pFolder.c_str());
    return false;
  }
  for (std::size_t i = 0; i < kGameSoundCount; ++i) {
    // A sound that is missing stays silent; the others still play.
    const std::string path = pFolder + "/" + kGameSoundFiles[i];
    if (!std::filesystem::is_regular_file(platform::PathFromUtf8(path), error)) continue;
    auto sound = std::make_unique<zumBassSound>();
    sound->Initialize(kSample, path, MostPlays(static_cast<GameSound>(i)));
    if (sound->BassHandle() != 0) mSounds[i] = std::move(sound);
  }
  mLoaded = true;
  return true;
}

zumBassSound* clsSoundPlayer::Sound(GameSound pSound) const {
  return mSounds[static_cast<std::size_t>(pSound)].get();
}

void clsSoundPlayer::Cue(GameSound pSound, double pX, double pY, double pAmount) {
  if (!mLoaded) return;
  // The same sound cued twice in one frame plays once.
  // Why: docs/BEHAVIOUR.md#sound-never-in-one-ear
  for (std::int32_t i = 0; i < mPendingCount; ++i) {
    if (mPending[static_cast<std::size_t>(i)].sound == pSound) return;
  }
  if (mPendingCount == kMostCues) return;
  mPending[static_cast<std::size_t>(mPendingCount++)] = {pSound, pX, pY, pAmount};
}

void clsSoundPlayer::Place(double pX, double pY, double& pPan, double& pGain) {
  const double dx = pX * gBlockWidth + gScrollX - gViewCentreX;
  const double dy = pY * gBlockHeight + gScrollY - gViewCentreY;
  const double half = std::max(1.0, gViewWidth / 2.0);
  // Never wholly in one ear: the swordsman hears with both.
  // Why: docs/BEHAVIOUR.md#sound-never-in-one-ear
  pPan = std::clamp(dx / half, -1.0, 1.0) * 80;
  const double distance = std::hypot(dx, dy);
  pGain = distance <= half ? 1.0 : std::max(kFarthestGain, half / distance);
}

void clsSoundPlayer::Frame() {
  // M works without sound too: the choice holds for when there is some.
  // Why: docs/BEHAVIOUR.md#sound-mute-remembered
  if (gKeyboard && gKeyboard->KeyDown(platform::vk::kM)) gSoundMuted = !gSoundMuted;
  if (!mLoaded) return;
  if (gSoundMuted) {
    mPendingCount = 0;
    if (!mMuted) StopAll();
    mMuted = true;
    return;
  }
  mMuted = false;
  for (std::int32_t i = 0; i < mPendingCount; ++i) {
    PlayCued(mPending[static_cast<std::size_t>(i)]);
  }
  mPendingCount = 0;
  FollowWorld();
}

void clsSoundPlayer::PlayCued(const Pending& pCue) {
  double pan = 0;
  double gain = 1;
  Place(pCue.x, pCue.y, pan, gain);
  const double amount = pCue.amount;
  switch (pCue.sound) {
    case GameSound::Step:
      // One footfall every few cells he runs across.
      if (mStepCount++ % kCellsPerStep == 0) Play(pCue.sound, 0.5 * gain, pan, 0);
      break;
    case GameSound::LandSoft:
      if (amount >= kQuietestFall) {
        Play(pCue.sound, std::min(1.0, amount / kHardFall) * 0.8 * gain, pan, 0);
      }
      break;
    case GameSound::Strike: {
      // A fuller charge swings louder and deeper.
      const double strength = std::clamp((amount - 50) / 50, 0.0, 1.0);
      Play(pCue.sound, (0.45 + 0.55 * strength) * gain, pan, StrikeFrequency(amount));
      break;
    }
    case GameSound::Wound:
      Play(pCue.sound, (0.5 + 0.5 * std::min(1.0, amount / 100)) * gain, pan, 0);
      break;
    case GameSound::Roar:
      Play(pCue.sound, std::max(0.5, gain), pan, SizeFrequency(amount));
      break;
    case GameSound::Thud:
      Play(pCue.sound, (0.35 + 0.65 * std::min(1.0, amount / 20000)) * gain, pan,
           SizeFrequency(amount));
      break;
    case GameSound::Fanfare:
      // The fanfare is for the player, not from a place.
      // Why: docs/BEHAVIOUR.md#sound-fanfare-at-the-count
      Play(pCue.sound, 0.9, 0, 0);
      break;
    default:
      Play(pCue.sound, 0.9 * gain, pan, 0);
      break;
  }
}

void clsSoundPlayer::Play(GameSound pSound, double pGain, double pPan, double pFrequency) {
  zumBassSound* sound = Sound(pSound);
  if (sound == nullptr || pGain <= 0) return;
  sound->Play(VolumeOf(pGain), pPan, pFrequency, 0);
}

void clsSoundPlayer::Follow(GameSound pSound, double pGain, double pPan, double pFrequency) {
  zumBassSound* sound = Sound(pSound);
  if (sound == nullptr) return;
  Steady& steady = mSteady[static_cast<std::size_t>(pSound)];
  const double volume = VolumeOf(pGain);
  if (pGain <= 0) {
    if (steady.playing) sound->Stopz();
    steady.playing = false;
    return;
  }
  if (!steady.playing) {
    sound->Play(volume, pPan, pFrequency, 1);
    steady = {true, volume, pPan, pFrequency};
    return;
  }
  // Small changes are not worth a call into the audio layer.
  if (std::fabs(volume - steady.volume) >= 1) sound->Volume(steady.volume = volume);
  if (std::fabs(pPan - steady.pan) >= 2) sound->Pan(steady.pan = pPan);
  if (std::fabs(pFrequency - steady.frequency) >= 1) {
    sound->Frequency(steady.frequency = pFrequency);
  }
}

void clsSoundPlayer::FollowWorld() {
  if (!frmMain || !frmMain->mMan) return;
  const clsMan& man = *frmMain->mMan;
  const bool alive = man.mState == clsMan::kAlive && gMonstersLeft != 0;
  double pan = 0;
  double gain = 1;
  Place(man.mX, man.mY, pan, gain);

  // The hum rises an octave from no charge to a full one.
  const double charge = alive && !man.mLight ? man.mSwordCounter : 0;
  Follow(GameSound::Charge, charge > 0 ? (0.2 + 0.5 * charge / 100) * gain : 0, pan, charge);
  // The weaker his grip, the higher the strain.
  Follow(GameSound::Hold, alive && man.mAttachMonster != 0 ? 0.5 * gain : 0, pan,
         (100 - man.mStrength) * 0.6);

  const clsMonster& monster = frmMain->Monster(1);
  const bool sinking = monster.mState == clsMonster::kSinking && !monster.mFileName.empty();
  mSinkGain = Toward(mSinkGain, sinking ? 0.8 : 0);
  double monsterPan = 0;
  double monsterGain = 1;
  Place(monster.mX + monster.mWidth / 2.0, 0, monsterPan, monsterGain);
  Follow(GameSound::Sink, mSinkGain * monsterGain, monsterPan,
         SizeFrequency(static_cast<double>(monster.mWidth) * monster.mHeight));

  const bool titles = frmMain->mElements && frmMain->mElements->TitleCardsUnderway();
  mWindGain = Toward(mWindGain, titles ? 0.45 : 0);
  Follow(GameSound::Wind, mWindGain, 0, 0);
}

void clsSoundPlayer::StopAll() {
  for (std::size_t i = 0; i < kGameSoundCount; ++i) {
    if (mSounds[i]) mSounds[i]->Stopz();
    mSteady[i].playing = false;
  }
  mWindGain = 0;
  mSinkGain = 0;
}
