// Packs the game's icon pictures into one Windows icon file:
//   MakeWindowsIcon <out.ico> <picture.png>...
// Windows reads PNG pictures inside an icon file as they are, so each is
// stored whole, with its size from the PNG header.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void PutLe(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint32_t GetBe32(const Bytes& in, std::size_t at) {
  return std::uint32_t{in[at]} << 24 | std::uint32_t{in[at + 1]} << 16 |
         std::uint32_t{in[at + 2]} << 8 | in[at + 3];
}

// The width and height a PNG says it has; false for anything else.
bool PngSize(const Bytes& png, std::uint32_t* width, std::uint32_t* height) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
      std::string(png.begin() + 12, png.begin() + 16) != "IHDR") {
    return false;
  }
  *width = GetBe32(png, 16);
  *height = GetBe32(png, 20);
  return *width >= 1 && *width <= 256 && *height >= 1 && *height <= 256;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: MakeWindowsIcon <out.ico> <picture.png>...\n";
    return 2;
  }
  std::vector<Bytes> pictures;
  Bytes entries;
  const int count = argc - 2;
  std::uint32_t offset = 6 + 16 * count;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    Bytes png;
    if (in) png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::uint32_t width = 0, height = 0;
    if (!PngSize(png, &width, &height)) {
      std::cerr << "MakeWindowsIcon: '" << argv[i] << "' is not a PNG of at most 256 x 256\n";
      return 1;
    }
    // 0 stands for 256 in an icon entry.
    PutLe(entries, width % 256, 1);
    PutLe(entries, height % 256, 1);
    PutLe(entries, 0, 2);   // no palette, reserved
    PutLe(entries, 1, 2);   // planes
    PutLe(entries, 32, 2);  // bits per pixel
    PutLe(entries, static_cast<std::uint32_t>(png.size()), 4);
    PutLe(entries, offset, 4);
    offset += static_cast<std::uint32_t>(png.size());
    pictures.push_back(std::move(png));
  }
  Bytes icon;
  PutLe(icon, 0, 2);  // reserved
  PutLe(icon, 1, 2);  // an icon, not a cursor
  PutLe(icon, static_cast<std::uint32_t>(count), 2);
  icon.insert(icon.end(), entries.begin(), entries.end());
  for (const Bytes& png : pictures) icon.insert(icon.end(), png.begin(), png.end());
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
  out.close();
  if (!out) {
    std::cerr << "MakeWindowsIcon: can't write '" << argv[1] << "'\n";
    return 1;
  }
  return 0;
}
