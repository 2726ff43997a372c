#pragma once
// The heads-up display around the world: background, status bars, ground band,
// the white frame, captions and the notice. Drawn in the view's inner
// coordinates, in the order the frame asks for them.

#include <string>

void DrawBackground();
void DrawBars();  // only while a monster is left
void DrawGroundBand();
void DrawFrameBorders();
void DrawCaptions();  // only while the name is due and a monster is left
void DrawNotice();

// The counting captions, or "" when they are not shown.
std::string MonstersLeftCaption();
std::string DefeatedCaption();
