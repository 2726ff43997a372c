// Makes a bitmap font from a font installed on the machine: the description
// comes from clsWord::Save, the glyph strip is painted with the toolkit's own
// text drawing in the same face and size, so the two always agree.
//
//   MakeBitmapFont <base>   writes <base>.txt and <base>.gif
//
// The strip is black with white glyphs: load it with transparent colour 0.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "base/GameError.h"
#include "base/Numbers.h"
#include "platform/gdi/Gdi.h"
#include "platform/picture/PictureFile.h"
#include "toolkit/graphics/zumSprite3.h"
#include "toolkit/text/clsWord.h"

namespace {

constexpr int kFirstCode = 33;
constexpr int kLastCode = 122;
constexpr int kCellCount = kLastCode - kFirstCode + 1;
constexpr char kFace[] = "CircusDog";  // the face the description is measured in
constexpr double kPoints = 56;
constexpr std::int32_t kBackground = 0x000000;
constexpr std::int32_t kInk = 0xFFFFFF;
// Room on each side of the widest glyph for ink that overhangs its advance.
constexpr std::int32_t kMargin = 4;

int Make(const std::string& base) {
  const std::filesystem::path folder = std::filesystem::path(base).parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::fprintf(stderr, "MakeBitmapFont: cannot make folder '%s': %s\n", folder.string().c_str(),
                   error.message().c_str());
      return 1;
    }
  }

  clsWord word;
  word.Save(base + ".txt");

  // The widths again, as the font reads them back from the description.
  zumSprite3 strip;
  strip.Font(kFace, kPoints, false, false);
  std::int32_t widths[kLastCode + 1] = {};
  std::int32_t widest = 0;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    widths[code] = RoundToEven(strip.FontWidth(std::string(1, static_cast<char>(code))));
    if (widths[code] > widest) widest = widths[code];
  }
  const std::int32_t cell = widest + 2 * kMargin;
  const std::int32_t height = RoundToEven(strip.FontHeight("Ag"));

  strip.Initialize(false, cell * kCellCount, height, kBackground, "", -1);
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    // Centred in its cell, exactly where the layout expects the ink to start.
    const std::int32_t left = cell * (code - kFirstCode) + RoundToEven((cell - widths[code]) / 2.0);
    strip.DrawText(std::string(1, static_cast<char>(code)), left, 0, kInk, gdi::DT_LEFT, 0,
                   left + cell, height, 0, 0);
  }

  std::string message;
  if (!platform::SavePictureAsGif(gdi::GetSelectedBitmap(strip.MainHDC()), base + ".gif",
                                  &message)) {
    std::fprintf(stderr, "MakeBitmapFont: %s\n", message.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeBitmapFont <base>  (writes <base>.txt and <base>.gif)\n");
    return 2;
  }
  try {
    return Make(argv[1]);
  } catch (const GameError& error) {
    std::fprintf(stderr, "MakeBitmapFont: %s\n", error.text.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "MakeBitmapFont: %s\n", error.what());
  }
  return 1;
}
