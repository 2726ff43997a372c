// Writes the seed corpora of the fuzz targets, one folder per target, from
// inputs made here: History.ini texts, monster file names, nested-tag files,
// settings.ini and keys.ini texts, and small pictures written by the drawing
// layer.
//
//   morrowgate_make_corpus FOLDER

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/ColourClass.h"
#include "tools/PaintedFile.h"

namespace fs = std::filesystem;

namespace {

// Creates the folder on every call, so callers need not. The seed is named by its index, so the
// same folder and index overwrite an earlier seed.
void WriteText(const fs::path& folder, int index, const std::string& text) {
  fs::create_directories(folder);
  // Binary mode keeps "\r\n", bare "\r" and bare "\n" in the texts byte for byte instead of
  // translating line ends.
  std::ofstream(folder / ("seed" + std::to_string(index)), std::ios::binary) << text;
}

void WriteTexts(const fs::path& folder, const std::vector<std::string>& texts) {
  // Seeds are numbered by their position in the list, from seed0.
  for (std::size_t i = 0; i < texts.size(); ++i) WriteText(folder, static_cast<int>(i), texts[i]);
}

// A GIF of the given size with stripes of the given colours.
void WritePicture(const fs::path& path, std::int32_t w, std::int32_t h,
                  const std::vector<std::uint32_t>& colours) {
  WritePaintedGif(path, w, h, [&colours](std::int32_t x, std::int32_t y) {
    // Entry (x + 2y) mod count colours the pixel, so each row starts two entries further on. With
    // four colours and width 7, row 0 reads 0,1,2,3,0,1,2 and row 1 starts at entry 2. The list
    // must not be empty, since its size is the divisor.
    return colours[static_cast<std::size_t>(x + 2 * y) % colours.size()];
  });
}

// A 2 x 2 uncompressed 24-bit BMP: cut yellow and grip yellow over flesh and
// deadly red.
std::string TinyBmp() {
  return BmpBytes(2, 2,
                  {ColourClass::kCutYellowSample, ColourClass::kGripYellowSample,
                   ColourClass::kFleshSample, ColourClass::kDeadlyRedSample});
}

}  // namespace

// Takes exactly one argument, the output folder. Any other count prints the usage and returns 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: morrowgate_make_corpus FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];

  // Each subfolder of out holds the seeds of one fuzz target. The history texts mix line endings,
  // stray spaces, case changes, fractions, negatives, trailing letters and lines without a name or
  // a count.
  WriteTexts(out / "history",
             {"1 Imp 5.gif,3\r\n2 Toad 10-1.gif,0\r\n", " 1 imp 5.GIF , 2.5 \r\n1 Imp 5.gif,7\r",
              "no comma\r\n,\r\n2 Toad 10-1.gif,\r\n,4\r\na,b,c\r\n",
              "1 Imp 5.gif,12abc\n2 Toad 10-1.gif,-3\r\n"});
  // The names range from full ones through names missing their numbers or extension to names with
  // too many or non-numeric parts.
  WriteTexts(out / "monster_name",
             {"12 Big_Bob 5-10-20.png", "1 Imp 0", "3 Drifter 40-41-42.gif", "7", "x Name  -.gif",
              "9 Odd 1.5-2.5-x.bmp", ".gif", "5 A 1-2-3-4-5"});
  WriteTexts(out / "xml",
             {"<root><name>Imp</name><list><item>1</item><item>2</item></list></root>",
              "<a><b><c>text</c></b></a>", "<root>\r\n  <bad>x</bad>\r\n  <open>\r\n</root>",
              "<!-- note --><root><x/></root>", "</close><root>& <</root>"});
  WriteTexts(out / "settings",
             {"mute = yes\n", "# mine\r\nvolume = 7\r\nMUTE=off # quiet\r\n",
              "mute = loud\nno equals\n\n[section]\nkey = a = b", "mute\nmute = 1\nmute = no"});
  WriteTexts(out / "keys", {"charge = J\njump = K, Space\n", "jump = Space, C\nend = Escape\n",
                            "hold = Escape\nend = Q\nwound = Comma, Period, Left Bracket\n",
                            "left = J\nright = J\n# comment\nfly = X\ncharge J\ncharge =\r\n",
                            "up = NoSuchKey, W\ndown = Keypad 2,,\n"});

  // The replay texts vary the roster, the pictures and the frame lines, and the last one gives a
  // roster name leading out of the folder with "../".
  WriteTexts(
      out / "replay",
      {"morrowgate-replay 1\nseed 20261215\nscreen 1024 768\nreadme 0\nroster 2\n0 1 Imp 5.gif\n3 "
       "2 Toad 10-1.gif\npictures 2\n6 8d1f0c5e2b3a4f60 1 Imp 5.gif\n-1 0000000000000000 2 Toad "
       "10-1.gif\nframes 6\n\n27=80\n27=80 20=81\n\n27=0 20=0\n5a=1\n",
       "morrowgate-replay 1\nseed 1\nscreen 640 480\nreadme 1\nroster 1\n0 "
       "odd%25name%0D.gif\nframes 3\n\n\nff=ff\n",
       "morrowgate-replay 1\nseed 18446744073709551615\nscreen 8192 8192\nreadme 0\nroster "
       "0\npictures 0\nframes 2\n0=1 1=2 2=3\n0=0\n",
       "morrowgate-replay 1\nseed 2\nscreen 1024 768\nreadme 0\nroster 1\n0 ../x.gif\nframes 0\n"});

  // The three picture targets share the same seeds: two striped GIFs and a raw BMP, in a folder
  // made here before anything is written into it.
  for (const char* target : {"picture", "strip", "picture_header"}) {
    const fs::path folder = out / target;
    fs::create_directories(folder);
    WritePicture(folder / "stripes.gif", 7, 5,
                 {0x000000, ColourClass::kFleshSample, ColourClass::kCutYellowSample,
                  ColourClass::kDeadlyRedSample});
    // There are seventeen colours. On a 16 x 16 picture, x + 2y runs from 0 to 45, so every entry
    // is used.
    WritePicture(folder / "many.gif", 16, 16,
                 {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, ColourClass::kGripYellowSample,
                  0xFF00FF, 0x00FF00, 0x808080, 0x123456, 0x654321, 0xABCDEF, 0xFEDCBA, 0x0F0F0F,
                  0xF0F0F0, 0x777777, 0x010101});
    // The BMP bytes are written as they are, with no painting step.
    std::ofstream(folder / "tiny.bmp", std::ios::binary) << TinyBmp();
  }
  return 0;
}
