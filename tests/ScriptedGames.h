#pragma once
// The worlds of the two games kept as replays (tests/data/replays): the
// pictures each was played with, and where its replay and dump lie.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "game/ColourClass.h"
#include "tests/TestWorld.h"

namespace scripted {

constexpr std::uint32_t kDeadly = ColourClass::kDeadlyRedSample;

// A 24 x 30 monster that stands still: light yellow to climb on, a strong
// yellow plate low on its left face, white flesh higher up, a red crest.
std::uint32_t TargetPixel(std::int32_t x, std::int32_t y);

struct Game {
  const char* name;
  std::function<void(TestWorld&)> paint;
};

extern const Game kGames[2];

// The notices, the game's monsters and sounds, and a history with one
// monster beaten.
void PaintWorld(TestWorld& world, const Game& game);
std::filesystem::path ReplayPath(const Game& game);
std::filesystem::path DumpPath(const Game& game);

}  // namespace scripted
