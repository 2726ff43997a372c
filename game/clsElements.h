#pragma once
// The scenery behind the fight: drifting clouds, mountain ranges, a bridge, and
// the title cards at the start of a run.

#include <cstdint>

class clsElements {
 public:
  void Initialize();
  void Move();
  void Draw();
  // The scenery is never solid.
  std::int32_t GetColour2(double pX, double pY) const;
};
