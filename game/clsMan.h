#pragma once
// The swordsman: one world cell in size. Holds his position, speeds, counters
// and state and advances them once per frame.

#include <cstdint>

class clsMan {
 public:
  double mX = 0;
  double mY = 0;
  double mSX = 0;
  double mSY = 0;
  double mRecover = 0;
  std::int32_t mLanded = 0;
  double mStoremY = 0;
  std::int32_t mAttachMonster = 0;
  std::int32_t mJumpKeyHeld = 0;
  std::int32_t mSwordX = 0;
  std::int32_t mSwordY = 0;
  std::int32_t mSwordLength = 0;
  double mSwordCounter = 0;
  double mStrength = 0;
  // What mState holds; the state dump prints the number.
  static constexpr std::int32_t kNotStarted = 0;  // before Initialize
  static constexpr std::int32_t kAlive = 1;       // runs, climbs and fights
  static constexpr std::int32_t kDead = 2;        // crushed or killed: the view flies freely
  std::int32_t mState = kNotStarted;
  bool mLight = false;

  void Initialize();
  bool Attached(double pX, double pY) const;
  void SwordHit();
  void Die(std::int32_t pType);
  void Move();
  void Draw();

  std::int32_t SwordShowFrames() const { return mSwordShowFrames; }

 private:
  void PlayingStep();
  void FreeFlightStep();
  // The controls beyond running, at their places in the playing step.
  void PointerStep();
  void SwordStep();
  void FKeyStep();
  void HoldStep();
  void JumpStep();
  void ClimbStep();

  std::int32_t mSwordShowFrames = 0;
};
