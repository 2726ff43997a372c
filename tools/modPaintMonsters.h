#pragma once
// The default monsters: one picture per monster in the Monsters folder, named
// "<identifier> <Name> <motion>-<motion>-<motion>.gif", gentle ones first.

#include <string>

void PaintMonsters(const std::string& folder);
