#pragma once
// The monster: a picture from the Monsters folder that is at the same time its
// body and its hit map. One world unit is one picture pixel, held in a strip
// enlarged to gBlockWidth x gBlockHeight screen pixels per unit.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class zumSprites3;

class clsMonster {
 public:
  clsMonster();
  ~clsMonster();
  clsMonster(const clsMonster&) = delete;
  clsMonster& operator=(const clsMonster&) = delete;

  double mX = 0;  // world x of the picture's left column
  double mY = 0;  // world y of the picture's top row
  double mSX = 0;
  double mSY = 0;  // negative is upward
  double mDirX = 0;
  // What mState holds; the state dump prints the number.
  static constexpr std::int32_t kNotBuilt = 0;  // before the first picture
  static constexpr std::int32_t kRising = 1;    // comes up out of the ground
  static constexpr std::int32_t kActive = 2;    // moves as its motion code says
  static constexpr std::int32_t kSinking = 3;   // defeated: shakes and sinks
  std::int32_t mState = kNotBuilt;
  // A monster holds three phases of hit points, one for each motion.
  static constexpr std::int32_t kPhaseHitPoints = 400;
  static constexpr std::int32_t kTotalHitPoints = 3 * kPhaseHitPoints;
  std::int32_t mHitPoint = 0;  // left in the current phase
  std::int32_t mHitTotal = 0;  // left in all
  std::string mFileName;       // empty once every picture has been defeated
  std::string mMonsterID;
  std::string mMonsterName;
  std::int32_t mMonsterMoveIndex = 0;  // motion phase, 1 to 3
  double mMoveCounter = 0;
  double mMoveCounter2 = 0;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;

  // Rebuilds the monster in place from the roster's next picture, beside the
  // man. Raises 0x8004000A for a file name that makes no sense.
  void Initialize();
  // Paints the whole block of the monster cell that holds the world point.
  void SetColour2(double pX, double pY, std::int32_t pColor);
  // The colour of the monster cell that holds the world point, or
  // ColourClass::kEmpty when that cell is not solid monster (outside,
  // transparent, or too dark).
  std::int32_t GetColour2(double pX, double pY);
  // The motion code in force turned into acceleration; only while active.
  void MonsterMotion();
  // One frame: speeds, state, gravity, landing, carrying the man, the end of a
  // defeat.
  void Move();
  void Draw();

  // Reads a picture's file name, "<identifier> <name> <motions>.<extension>",
  // as Initialize does. Raises 0x8004000A for a name that makes no sense.
  static void ReadFileName(const std::string& pFileName, std::string& pMonsterID,
                           std::string& pMonsterName, std::array<std::int32_t, 3>& pMonsterMove);
  // The most bitmap memory that building a monster from a picture of that
  // size holds at once (the decoded picture, its sprite with the mask, and
  // the strip of blocks with its masks). Beyond what the drawing layer has
  // left, the building stops with the video-memory message.
  static std::int64_t BuildBytes(std::int32_t pWidth, std::int32_t pHeight);
  // A picture taller than this drops in from above the screen; the others
  // rise out of the ground.
  static bool DropsIn(std::int32_t pHeight);
  // An identifier above 2 lets the monster come up anywhere across the man,
  // one time in five.
  static bool MayComeUpAcross(const std::string& pMonsterID);
  // What a motion code makes the monster do, in a few words.
  static std::string MotionName(std::int32_t pCode);

  // Motion code of phase pIndex (1 to 3), 0 for any other index.
  std::int32_t MonsterMove(std::int32_t pIndex) const;
  bool Floating() const { return mFloating; }
  // The picture, or none when the roster has run out.
  const zumSprites3* Sprites() const { return mSprites.get(); }
  // Why the swordsman can never wound this monster ("not playable: no
  // flesh", ...), found once as it was built; "" when he can.
  const std::string& WhyNoWound() const { return mWhyNoWound; }

 private:
  void Place();
  void CarryMan(double oldX, double oldY);
  // The answer for the strip pixel at the top-left of a cell's block.
  std::int32_t ColourAt(double pStripX, double pStripY) const;
  void BuildCellColours();
  void FindWhyNoWound();
  bool CellColoursHold() const;

  std::array<std::int32_t, 3> mMonsterMove{};
  bool mFloating = false;
  std::unique_ptr<zumSprites3> mSprites;
  // GetColour2's answer for every cell of the picture, row by row, so that the
  // query asked many times a frame is one array read. Painting a cell updates
  // its answer; the block size and solid value it was made with are kept, and
  // while they differ from the settings the strip is asked instead.
  std::vector<std::int32_t> mCellColour;
  double mCellBlockWidth = 0;
  double mCellBlockHeight = 0;
  double mCellSolidValue = 0;
  std::string mWhyNoWound;
};
