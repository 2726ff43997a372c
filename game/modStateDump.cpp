#include "game/modStateDump.h"

#include <charconv>

#include "game/clsMan.h"
#include "game/clsMonster.h"
#include "game/frmMain.h"
#include "game/modGlobals.h"

namespace {

// Seventeen significant digits, as printf's %.17g writes them, so that a
// dump read back gives the very same double; to_chars writes them several
// times faster, and the game may dump every frame.
void Append(std::string& line, const char* name, double value) {
  char buffer[32];  // room for any double at this precision: -1.2345678901234567e-308
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  line += ' ';
  line += name;
  line += '=';
  line.append(buffer, written.ptr);
}

}  // namespace

std::string StateDumpLine(std::int64_t pFrame) {
  std::string line = "frame " + std::to_string(pFrame) + " state " + std::to_string(gGameState);
  if (frmMain && frmMain->mMan) {
    const clsMan& man = *frmMain->mMan;
    line += " | man";
    Append(line, "x", man.mX);
    Append(line, "y", man.mY);
    Append(line, "sx", man.mSX);
    Append(line, "sy", man.mSY);
    Append(line, "recover", man.mRecover);
    Append(line, "landed", man.mLanded);
    Append(line, "attach", man.mAttachMonster);
    Append(line, "jumpkey", man.mJumpKeyHeld);
    Append(line, "sword", man.mSwordCounter);
    Append(line, "strength", man.mStrength);
    Append(line, "state", man.mState);
    const clsMonster& monster = frmMain->Monster(1);
    line += " | monster " + monster.mFileName;
    Append(line, "x", monster.mX);
    Append(line, "y", monster.mY);
    Append(line, "sx", monster.mSX);
    Append(line, "sy", monster.mSY);
    Append(line, "state", monster.mState);
    Append(line, "phase", monster.mMonsterMoveIndex);
    Append(line, "hp", monster.mHitPoint);
    Append(line, "total", monster.mHitTotal);
  }
  line += " | roster left=" + std::to_string(gMonstersLeft);
  for (const RosterEntry& entry : gRoster)
    line += " " + entry.FileName + ":" + std::to_string(entry.Defeats);
  return line;
}
