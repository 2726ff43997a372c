#pragma once
// The monster: a picture from the Monsters folder that is at the same time its
// body and its hit map.

#include <array>
#include <cstdint>
#include <string>

class clsMonster {
 public:
  double mX = 0;
  double mY = 0;
  double mSX = 0;
  double mSY = 0;
  double mDirX = 0;
  std::int32_t mState = 0;
  std::int32_t mHitPoint = 0;
  std::int32_t mHitTotal = 0;
  std::string mFileName;
  std::string mMonsterID;
  std::string mMonsterName;
  std::int32_t mMonsterMoveIndex = 0;
  double mMoveCounter = 0;
  double mMoveCounter2 = 0;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;

  void Initialize();
  void SetColour2(double pX, double pY, std::int32_t pColour);
  std::int32_t GetColour2(double pX, double pY);
  void Move();
  void Draw();
};
