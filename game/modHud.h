#pragma once
// The heads-up display around the world: background, status bars, ground band,
// the white frame, captions and the notice. Drawn in the view's inner
// coordinates, in the order the frame asks for them.

#include <string>

#include "platform/gdi/Gdi.h"

// Makes the background colour the view's; the scenery paints it where
// nothing else does.
void DrawBackground();
// The part of the view that the ground band and the frame leave uncovered:
// whatever is drawn before them shows only there.
gdi::Rect OpenViewArea();
void DrawBars();  // only while a monster is left
void DrawGroundBand();
void DrawFrameBorders();
// Only while the name is due and a monster is left; with the reason beneath
// the name when the monster can never be wounded.
void DrawCaptions();
// The notice picture, and the line naming the files left out of the roster.
void DrawNotice();

// The counting captions, or "" when they are not shown.
std::string MonstersLeftCaption();
std::string DefeatedCaption();
// The line beneath the captions that names the files of the Monsters folders
// left out because they are no pictures, while it is shown at start-up; "".
std::string StrayFilesCaption();
