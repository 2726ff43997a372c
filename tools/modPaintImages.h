#pragma once
// The pictures of the images folder: the scenery (painted in world cells, the
// game enlarges every cell to a block), the three title cards and the three
// notices (both drawn at their own size).

#include <string>

void PaintScenery(const std::string& folder);
void PaintTitleCards(const std::string& folder);
void PaintNotices(const std::string& folder);
