#pragma once

#include <cstdint>
#include <string>

// One monster picture of the roster and how often it has been defeated.
struct RosterEntry {
  std::string FileName;  // bare file name, no folder
  std::int32_t Defeats = 0;
};
