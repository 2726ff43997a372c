/*
 * Judges one monster picture file the way the game would build it. The constructor reads the file
 * name through the monster's own parser, then decodes the picture through MonsterBody behind a
 * size gate that asks clsMonster for the build memory. When decoding leaves no message, it hands
 * the body to JudgeBody, which builds a MonsterReach and counts flesh places in and out of reach.
 * The verdict is then picked in a fixed order, so a bad name wins over any picture fault. Report
 * turns the stored facts into text, and WhyNoWound runs the same flesh-and-reach test on a hit map
 * the game already holds.
 */
#include "game/MonsterCheck.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "base/GameError.h"
#include "game/clsMonster.h"
#include "platform/files/Utf8Path.h"
#include "platform/gdi/BitmapBudget.h"
#include "platform/gdi/Gdi.h"
#include "toolkit/graphics/zumSprites3.h"

namespace {

// snprintf stops at the buffer's 256 bytes; the formats used here make far shorter text.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Rounded up; divided first, as the bytes may be near the largest number.
std::string Megabytes(std::int64_t bytes) {
  // Example: 1,572,864 bytes is 1 whole megabyte plus a remainder, so 1 + 1 gives "2 MB"; exactly
  // 1,048,576 gives "1 MB".
  return Format("%" PRId64 " MB", bytes / (1 << 20) + (bytes % (1 << 20) != 0));
}

// "255, 255, 255" for a colour 0x00BBGGRR.
std::string Rgb(std::int32_t colour) {
  // Red sits in the low byte: 0x00FF8040 prints "64, 128, 255".
  return Format("%d, %d, %d", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The darkest brightest channel that is still solid.
int SolidChannel() {
  // Walks pure reds upward from 0 and stops at the first one ColourClass::Solid accepts; if none
  // up to 254 does, 255 is returned untested.
  int channel = 0;
  while (channel < 255 && !ColourClass::Solid(RGB(channel, 0, 0))) ++channel;
  return channel;
}

// What each colour does, in the exact values the game compares with.
std::string ColourGuide() {
  // Built at call time from the game's own constants, so the guide follows gFleshColour and the
  // ColourClass samples.
  return "flesh " + Rgb(gFleshColour) + " (the sword wounds it: the only flesh colour); " +
         "grip yellow " + Rgb(ColourClass::kGripYellowSample) + " and mark green " +
         Rgb(ColourClass::kMarkGreenSample) + " (he holds on and climbs); cut yellow " +
         Rgb(ColourClass::kCutYellowSample) + " (the sword cuts it away); deadly red " +
         Rgb(ColourClass::kDeadlyRedSample) +
         " (kills on touch); black (see-through); any other colour is solid, or a shadow he "
         "passes through when its brightest channel is below " +
         std::to_string(SolidChannel());
}

}  // namespace

MonsterCheck::MonsterCheck(const std::string& pPath) : mPath(pPath) {
  const std::size_t slash = pPath.rfind('/');
  mFileName = slash == std::string::npos ? pPath : pPath.substr(slash + 1);
  // A player on Windows parts the folders with '\' too: the system's own
  // reading of the path says where the file's name starts.
  const std::string name = platform::Utf8FromPath(platform::PathFromUtf8(pPath).filename());
  if (!name.empty()) mFileName = name;
  try {
    // ReadFileName fills identifier, name and motions or throws GameError; the message is kept for
    // Report's "file name" line.
    clsMonster::ReadFileName(mFileName, mMonsterID, mMonsterName, mMonsterMove);
    mNameRead = true;
  } catch (const GameError& error) {
    mNameMessage = error.text;
  }

  // A picture too large to build is told by its header, before it is decoded.
  const std::int64_t room = gdi::kBitmapBudgetBytes - kGamePictureBytes;
  // fits records the header's size and build bytes as Load asks, so a refused picture still
  // reports its size and need.
  const auto fits = [&](std::int64_t width, std::int64_t height) {
    // Sizes past int32 cannot become a MonsterBody; INT64_MAX is the need Report prints as "more
    // than a bitmap may hold".
    if (width > INT32_MAX || height > INT32_MAX) {
      mBuildBytes = INT64_MAX;
      return false;
    }
    mWidth = static_cast<std::int32_t>(width);
    mHeight = static_cast<std::int32_t>(height);
    mBuildBytes = clsMonster::BuildBytes(mWidth, mHeight);
    return mBuildBytes <= room;
  };
  bool tooLarge = false;
  if (mBody.Load(pPath, mPictureMessage, tooLarge, fits)) {
    mWidth = mBody.Width();
    mHeight = mBody.Height();
  } else if (!tooLarge) {
    // A failure not about size may have left the header's size from fits; it is cleared so Report
    // prints no size line.
    mWidth = mHeight = 0;
  } else if (mBuildBytes == 0) {
    mBuildBytes = INT64_MAX;  // refused by the file's size alone
  }

  // A too-large picture keeps no decoder message, so Report shows the memory line instead; any
  // other message means the body was not read, JudgeBody is skipped and mReach stays null.
  if (tooLarge) {
    mPictureMessage.clear();
  } else if (mPictureMessage.empty()) {
    JudgeBody();
  }

  if (!mNameRead) {
    mVerdict = Verdict::kBadName;
  } else if (tooLarge) {
    mVerdict = Verdict::kTooLarge;
  } else if (mReach == nullptr) {
    mVerdict = Verdict::kNotAPicture;
  } else if (mFleshPlaces == 0) {
    mVerdict = Verdict::kNoFlesh;
  } else if (mFleshPlacesInReach == 0) {
    // One flesh place in reach from the ground makes a picture playable.
    // Why: docs/BEHAVIOUR.md#cli-check-playable
    mVerdict = Verdict::kFleshOutOfReach;
  }
}

// Called once, from the constructor: the counters start at zero and would be added to again.
void MonsterCheck::JudgeBody() {
  mReach = std::make_unique<MonsterReach>(mBody);
  mCounts = mBody.Counts();
  for (const MonsterBody::Place& place : mBody.FleshPlaces()) {
    ++mFleshPlaces;
    if (mReach->Strikes(place)) {
      ++mFleshPlacesInReach;
    } else if (mFleshPlaces - mFleshPlacesInReach == 1) {
      mFirstOutOfReach = place.front();
    }
  }
}

std::string MonsterCheck::WhyNoWound(std::int32_t pWidth, std::int32_t pHeight,
                                     const std::vector<std::int32_t>& pCells) {
  // Photos hardly ever hold exact white: told without the reach.
  if (std::none_of(pCells.begin(), pCells.end(), ColourClass::Flesh)) {
    return VerdictText(Verdict::kNoFlesh);
  }
  // MonsterBody reads 0 as see-through, so kEmpty cells of the hit map become 0 again before the
  // body is built.
  std::vector<std::int32_t> pixels(pCells.size());
  for (std::size_t i = 0; i < pCells.size(); ++i) {
    pixels[i] = pCells[i] == ColourClass::kEmpty ? 0 : pCells[i];
  }
  const MonsterBody body(pWidth, pHeight, std::move(pixels));
  const MonsterReach reach(body);
  // Stops at the first place that can be struck; only a hit map with no such place checks every
  // place.
  for (const MonsterBody::Place& place : body.FleshPlaces()) {
    if (reach.Strikes(place)) return "";
  }
  return VerdictText(Verdict::kFleshOutOfReach);
}

std::string MonsterCheck::VerdictText() const {
  return VerdictText(mVerdict);
}

std::string MonsterCheck::VerdictText(Verdict pVerdict) {
  switch (pVerdict) {
    case Verdict::kPlayable:
      return "playable";
    case Verdict::kBadName:
      return "not playable: the game refuses its file name";
    case Verdict::kNotAPicture:
      return "not playable: not a picture the game reads";
    case Verdict::kTooLarge:
      return "not playable: too large to build";
    case Verdict::kNoFlesh:
      return "not playable: no flesh";
    case Verdict::kFleshOutOfReach:
      return "not playable: no flesh reachable from the ground by holding on and climbing";
  }
  return "";
}

// Name lines stand in for the file-name message when parsing failed; class counts, flesh places
// and the note appear only when the picture was judged.
std::string MonsterCheck::Report() const {
  std::string out = mPath + "\n";
  const auto line = [&out](const std::string& fact, const std::string& value) {
    out += "  " + fact + ": " + value + "\n";
  };
  if (mNameRead) {
    line("identifier", mMonsterID);
    line("name", mMonsterName);
    std::string motions;
    for (std::size_t i = 0; i < mMonsterMove.size(); ++i) {
      if (i > 0) motions += ", ";
      motions += std::to_string(mMonsterMove[i]) + " " + clsMonster::MotionName(mMonsterMove[i]);
    }
    line("motions", motions);
  } else {
    line("file name", mNameMessage);
  }

  if (mWidth > 0 && mHeight > 0) {
    // One world cell per picture pixel, so both pairs print the same numbers.
    line("size", Format("%d x %d pixels, %d x %d world cells", mWidth, mHeight, mWidth, mHeight));
  }
  if (mVerdict == Verdict::kTooLarge) {
    // BuildBytes says "beyond any bitmap" with the largest number.
    const std::string need = mBuildBytes == INT64_MAX ? std::string("more than a bitmap may hold")
                                                      : Megabytes(mBuildBytes) + " to build";
    line("memory", Format("%s, the game has %s for it", need.c_str(),
                          Megabytes(gdi::kBitmapBudgetBytes - kGamePictureBytes).c_str()));
  }
  if (!mPictureMessage.empty()) line("picture", mPictureMessage);

  if (mReach != nullptr) {
    for (std::size_t kind = 0; kind < mCounts.size(); ++kind) {
      line(ColourClass::Name(static_cast<ColourClass::Kind>(kind)),
           std::to_string(mCounts[kind]) + (mCounts[kind] == 1 ? " pixel" : " pixels"));
    }
    line("flesh places", std::to_string(mFleshPlaces));
    line("flesh places in reach", std::to_string(mFleshPlacesInReach));
    // mFirstOutOfReach is set only when some place was out of reach; otherwise it would print (0,
    // 0).
    if (mFleshPlacesInReach < mFleshPlaces) {
      line("first flesh out of reach",
           Format("pixel (%d, %d)", mFirstOutOfReach[0], mFirstOutOfReach[1]));
    }
    // Each emptied phase turns the flesh around the swordsman green: one
    // place in reach may not last three phases.
    // Why: docs/BEHAVIOUR.md#man-emptied-phase-marks-flesh
    if (mFleshPlacesInReach > 0 && mFleshPlacesInReach < 3) {
      line("note",
           "fewer than 3 flesh places in reach; when a phase ends, the flesh within 12 "
           "cells of the swordsman turns green for good");
    }
  }

  if (mNameRead) {
    // The answer comes from clsMonster, while the thresholds in these texts are written here and
    // must be kept in step with it.
    line("comes up under the swordsman", clsMonster::MayComeUpAcross(mMonsterID)
                                             ? "sometimes, 1 time in 5 (identifier above 2)"
                                             : "no (identifier 2 or below)");
  }
  if (mHeight > 0) {
    line("drops in from above", clsMonster::DropsIn(mHeight)
                                    ? "yes (taller than 600 pixels)"
                                    : "no, it rises out of the ground (600 pixels or less)");
  }
  // Advice and the colour guide are given only for the two verdicts a painter can change by
  // recolouring.
  if (mVerdict == Verdict::kNoFlesh) {
    line("to make it playable",
         "paint the places the sword may wound in exactly " + Rgb(gFleshColour) +
             ": photos rarely hold exact white, so paint it in by hand, where the swordsman can "
             "strike it from the ground or from a hold, and save in a format that keeps colours "
             "exactly (PNG, GIF, BMP or lossless WebP; JPEG changes them)");
    line("colours", ColourGuide());
  } else if (mVerdict == Verdict::kFleshOutOfReach) {
    line("to make it playable",
         "put flesh (exactly " + Rgb(gFleshColour) +
             ") where the swordsman can strike it from the ground, or paint him a way up to it "
             "in grip yellow or mark green, with no deadly red beside it");
    line("colours", ColourGuide());
  }
  line("verdict", VerdictText());
  return out;
}
