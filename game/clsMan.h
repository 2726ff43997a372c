#pragma once
// The swordsman: one world cell in size. Holds his position, speeds, counters
// and state and advances them once per frame.

#include <cstdint>

class clsMan {
 public:
  double mX = 0;   // world x in cells; one cell is one pixel of the monster's picture
  double mY = 0;   // world y in cells, downward; 0 is the row on top of the ground
  double mSX = 0;  // cells per frame; at most 1 either way while he plays
  double mSY = 0;  // cells per frame, negative is upward
  // Frames before he may run or climb again: 12 after a hard landing, 20 after
  // a strike; a jump waits only until it is below 5.
  double mRecover = 0;
  // Footing: 15 while he stands or holds on, then one less each frame in the
  // air, down to 0. He may jump while it is above 0.
  std::int32_t mLanded = 0;
  // A vertical speed (cells per frame) to take over next frame, 0 for none.
  // Why: docs/BEHAVIOUR.md#man-speed-handed-in
  double mStoremY = 0;
  std::int32_t mAttachMonster = 0;  // 1 while he holds on to the monster, else 0
  // Key code of the jump key (Space or C) held since his last jump, 0 once it
  // is let go: every jump takes a fresh press.
  std::int32_t mJumpKeyHeld = 0;
  // Direction of the last strike, -1, 0 or 1 on each axis (1 is right, down);
  // back to 0 when its blade is no longer shown.
  std::int32_t mSwordX = 0;
  std::int32_t mSwordY = 0;
  std::int32_t mSwordLength = 0;  // cells of blade shown after a strike, 0 for none
  // The charge, 0 to 100: frames Z has been held on his feet. Released above
  // 50 it strikes: the wound takes that many hit points, and the cut reaches
  // one cell for each full third of a whole charge.
  double mSwordCounter = 0;
  double mStrength = 0;  // grip, 0 to 100: drains while he hangs on, refills while he stands
  // What mState holds; the state dump prints the number.
  static constexpr std::int32_t kNotStarted = 0;  // before Initialize
  static constexpr std::int32_t kAlive = 1;       // runs, climbs and fights
  static constexpr std::int32_t kDead = 2;        // crushed or killed: the view flies freely
  std::int32_t mState = kNotStarted;
  bool mLight = false;  // Z held far from the monster: a pointer to it instead of charging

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
