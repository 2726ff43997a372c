#pragma once

#include <string>

// Makes every sound of the game (game/GameSound.h) and writes each as a mono
// 16-bit WAV file into the folder. Raises std::runtime_error when a file
// cannot be written.
void SynthesiseSounds(const std::string& pFolder);
