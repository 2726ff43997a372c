#pragma once
// One plain-text line of the game's state, for comparing two runs line by
// line: the man, the monster and the roster. Numbers are written in full
// precision, so two lines are equal only when the states are.

#include <cstdint>
#include <string>

std::string StateDumpLine(std::int64_t pFrame);
