#include "game/clsElements.h"

void clsElements::Initialize() {}

void clsElements::Move() {}

void clsElements::Draw() {}

std::int32_t clsElements::GetColour2(double /*pX*/, double /*pY*/) const {
  return -2;
}
