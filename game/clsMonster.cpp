#include "game/clsMonster.h"

// Without a picture the monster is nowhere: it answers empty everywhere,
// moves and draws nothing.

void clsMonster::Initialize() {}

void clsMonster::SetColour2(double /*pX*/, double /*pY*/, std::int32_t /*pColour*/) {}

std::int32_t clsMonster::GetColour2(double /*pX*/, double /*pY*/) {
  return -2;
}

void clsMonster::Move() {}

void clsMonster::Draw() {}
