// Makes every sound the game plays, from our own recipes, and writes them as
// WAV files:
//   MakeGameSounds <output folder>
// creates <output folder>/sounds.

#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/modSynthSounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: MakeGameSounds <output folder>\n";
    return 2;
  }
  try {
    SynthesiseSounds((std::filesystem::path(argv[1]) / "sounds").string());
  } catch (const std::exception& e) {
    std::cerr << "MakeGameSounds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
