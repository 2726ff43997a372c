#pragma once
// The program's icon: a giant white monster over the mountains with the tiny
// swordsman before it, painted at every size the desktop asks for.

#include <string>

// Writes <root>/icons/<N>.png for the desktop's icon theme (N = 32, 48, 64,
// 128 and 256 pixels square) and <root>/images/Icon.png for the game window.
void PaintIcons(const std::string& root);
