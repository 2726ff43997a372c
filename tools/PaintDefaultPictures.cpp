// Paints every picture a fresh checkout needs, with the toolkit's own drawing
// operations, and writes them as GIF files:
//   PaintDefaultPictures <output folder>
// creates <output folder>/images and <output folder>/Monsters, and the
// program's icons in <output folder>/icons.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/modPaintIcons.h"
#include "tools/modPaintImages.h"
#include "tools/modPaintMonsters.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: PaintDefaultPictures <output folder>\n";
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    const std::filesystem::path images = root / "images";
    const std::filesystem::path monsters = root / "Monsters";
    std::filesystem::create_directories(images);
    std::filesystem::create_directories(monsters);
    PaintScenery(images.string());
    PaintTitleCards(images.string());
    PaintNotices(images.string());
    PaintMonsters(monsters.string());
    PaintIcons(root.string());
  } catch (const std::exception& e) {
    std::cerr << "PaintDefaultPictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
