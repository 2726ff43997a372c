#pragma once
// What the game will make of one monster picture, found without playing it:
// what its file name gives, its size, its pixels in each colour class, where
// it comes in, and whether it can be beaten. The game's own name grammar,
// colour classes, placement rules and memory needs are asked, so the check
// and the game cannot disagree.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ColourClass.h"
#include "game/MonsterBody.h"
#include "game/MonsterReach.h"

class MonsterCheck {
 public:
  enum class Verdict {
    kPlayable,
    kBadName,          // the game refuses its file name
    kNotAPicture,      // not a picture the game reads
    kTooLarge,         // too large to build
    kNoFlesh,          // no white flesh at all
    kFleshOutOfReach,  // no flesh reachable from the ground
  };

  // Bitmap memory the game's own pictures hold while a monster is built (the
  // view, the scenery and the title cards take 17 MB on a 1920 x 1080 screen,
  // 41 MB on 3840 x 2160 and 136 MB on 7680 x 4320; rounded up, with a notice):
  // what is left of the drawing layer's budget is the monster's.
  static constexpr std::int64_t kGamePictureBytes = std::int64_t{160} << 20;

  // Checks the picture file. Needs the shared settings (SetSharedSettings).
  explicit MonsterCheck(const std::string& pPath);

  // Why the swordsman can never wound a monster built from these cells (its
  // hit map, row by row, 0 or ColourClass::kEmpty where nothing solid is):
  // VerdictText's "not playable: ..." for no flesh, or for no flesh in reach;
  // "" when he can. Reads nothing from a file and draws no random number, so
  // the game may ask it as a monster rises. Most pictures without flesh are
  // told at once, without working out the reach.
  static std::string WhyNoWound(std::int32_t pWidth, std::int32_t pHeight,
                                const std::vector<std::int32_t>& pCells);
  // The reach looks at the body held here.
  MonsterCheck(const MonsterCheck&) = delete;
  MonsterCheck& operator=(const MonsterCheck&) = delete;

  bool Playable() const { return mVerdict == Verdict::kPlayable; }
  // "playable", or "not playable: " and why.
  std::string VerdictText() const;
  static std::string VerdictText(Verdict pVerdict);
  // One line per fact, the file's path first, the verdict last.
  std::string Report() const;

  const std::string& Path() const { return mPath; }
  const std::string& MonsterName() const { return mMonsterName; }
  // The picture and the swordsman's reach on it; no reach when the picture
  // was not read.
  const MonsterBody& Body() const { return mBody; }
  const MonsterReach* Reach() const { return mReach.get(); }
  std::int32_t Width() const { return mWidth; }
  std::int32_t Height() const { return mHeight; }
  const std::array<std::int64_t, ColourClass::kKinds>& Counts() const { return mCounts; }
  std::int32_t FleshPlaces() const { return mFleshPlaces; }
  std::int32_t FleshPlacesInReach() const { return mFleshPlacesInReach; }

 private:
  // Counts the classes and flesh places of mBody, works out the reach, and
  // names the flesh found in it.
  void JudgeBody();

  std::string mPath;
  std::string mFileName;
  bool mNameRead = false;
  std::string mNameMessage;
  std::string mMonsterID;
  std::string mMonsterName;
  std::array<std::int32_t, 3> mMonsterMove{};

  std::string mPictureMessage;
  std::int32_t mWidth = 0;  // 0 while unknown
  std::int32_t mHeight = 0;
  std::int64_t mBuildBytes = 0;

  MonsterBody mBody;
  std::unique_ptr<MonsterReach> mReach;
  std::array<std::int64_t, ColourClass::kKinds> mCounts{};
  std::int32_t mFleshPlaces = 0;
  std::int32_t mFleshPlacesInReach = 0;
  MonsterBody::Cell mFirstOutOfReach{};

  Verdict mVerdict = Verdict::kPlayable;
};
