/*
 * Loads picture files into game bitmaps and writes bitmaps out as GIF or PNG. Loading reads the
 * file's first 64 KiB and refuses a header size that is too large. GIFs go to LoadGifFile and the
 * formats picked by signature go to SDL2_image. The surface is then converted to 32-bit pixels and
 * copied into a new bitmap with transparency flattened onto black. Saving as GIF builds an exact
 * palette when the bitmap allows it and quantises otherwise; saving as PNG hands the pixels to
 * SavePixelsAsPng.
 */
#include "platform/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "platform/GifDecoder.h"
#include "platform/PngFile.h"

namespace platform {

namespace {

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
std::uint32_t Le16(const unsigned char* p) {
  return p[0] | (std::uint32_t{p[1]} << 8);
}
std::uint32_t Be16(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 8) | p[1];
}

// The size a picture claims in its header, for the common formats, so that a
// file claiming a gigantic size is refused before the decoder allocates it.
// 0 x 0 when the format is not known here.
void ClaimedSize(const unsigned char* head, std::size_t n, std::int64_t& width,
                 std::int64_t& height) {
  // Each branch first checks that n covers the field it reads. These are GIF's logical screen at
  // offsets 6 and 8, PNG's IHDR width and height at 16 and 20, and BMP's signed 32-bit width and
  // height at 18 and 22.
  width = height = 0;
  if (n >= 10 && std::memcmp(head, "GIF", 3) == 0) {
    width = Le16(head + 6);
    height = Le16(head + 8);
  } else if (n >= 24 && std::memcmp(head, "\x89PNG", 4) == 0) {
    width = Be32(head + 16);
    height = Be32(head + 20);
  } else if (n >= 26 && head[0] == 'B' && head[1] == 'M') {
    std::int32_t w, h;
    std::memcpy(&w, head + 18, 4);
    std::memcpy(&h, head + 22, 4);
    // A BMP stores a negative height when its rows run top down, so the magnitude is taken.
    // Widening to 64 bits first keeps the smallest int32 from overflowing abs.
    width = std::abs(static_cast<std::int64_t>(w));
    height = std::abs(static_cast<std::int64_t>(h));
  } else if (n >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
    // JPEG: walk the segments to the first start-of-frame marker.
    std::size_t i = 2;
    // Each pass reads bytes i to i+8 (marker, segment length, precision and both sizes), hence i +
    // 9 < n. A byte other than 0xFF at i ends the walk with 0 x 0.
    while (i + 9 < n && head[i] == 0xFF) {
      const unsigned char marker = head[i + 1];
      // Markers 0xC0 to 0xCF are frame headers except 0xC4, 0xC8 and 0xCC, which share the range
      // but carry no size.
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        height = Be16(head + i + 5);
        width = Be16(head + i + 7);
        return;
      }
      // The segment length counts its own two bytes but not the marker's. A segment at i = 2 with
      // length 16 moves i to 20.
      i += 2 + Be16(head + i + 2);
    }
  }
}

// Our pixel is 0x00BBGGRR: on a little-endian machine that is the byte order
// R, G, B, A of SDL's ABGR8888.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ABGR8888;

// The function-local static runs IMG_Init once, on the first decode, however many pictures are
// loaded later.
void InitDecoder() {
  static const bool done = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
    return true;
  }();
  (void)done;
}

using Loader = SDL_Surface* (*)(SDL_RWops*);

// The decoder for the file's signature. Only the common formats go to
// SDL2_image: its readers for the rarer ones (XCF, PCX, TGA and so on) trust
// sizes in broken files, and a player's folder may hold anything.
Loader LoaderFor(const unsigned char* head, std::size_t n) {
  if (n >= 8 && std::memcmp(head, "\x89PNG\r\n\x1A\n", 8) == 0) return IMG_LoadPNG_RW;
  if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return IMG_LoadJPG_RW;
  if (n >= 2 && head[0] == 'B' && head[1] == 'M') return IMG_LoadBMP_RW;
  if (n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0) {
    return IMG_LoadWEBP_RW;
  }
  return nullptr;
}

// A file as the decoders read it, noting whether a read ever came back short:
// the decoders themselves seek back to the start when they fail, so that
// where they stopped cannot be told afterwards.
class WatchedSource {
 public:
  // data1 points back at this wrapper, which is why it can be neither copied nor moved. If
  // SDL_AllocRW fails, Get returns null and the caller skips decoding.
  explicit WatchedSource(SDL_RWops* file) : file_(file), ops_(SDL_AllocRW()) {
    if (ops_ == nullptr) return;
    ops_->type = SDL_RWOPS_UNKNOWN;
    ops_->hidden.unknown.data1 = this;
    ops_->size = [](SDL_RWops* ops) { return SDL_RWsize(Self(ops).file_); };
    ops_->seek = [](SDL_RWops* ops, Sint64 offset, int whence) {
      return SDL_RWseek(Self(ops).file_, offset, whence);
    };
    ops_->read = [](SDL_RWops* ops, void* to, size_t size, size_t count) {
      WatchedSource& self = Self(ops);
      const size_t got = SDL_RWread(self.file_, to, size, count);
      // A read that returns fewer items than asked means the decoder met the end of the file. The
      // flag stays set once raised.
      if (got < count) self.reachedEnd_ = true;
      return got;
    };
    // The wrapper only reads, and its close frees nothing: Close releases the wrapper, and the
    // caller closes the underlying file itself.
    ops_->write = [](SDL_RWops*, const void*, size_t, size_t) { return size_t{0}; };
    ops_->close = [](SDL_RWops*) { return 0; };
  }
  ~WatchedSource() { Close(); }
  WatchedSource(const WatchedSource&) = delete;
  WatchedSource& operator=(const WatchedSource&) = delete;

  SDL_RWops* Get() const { return ops_; }
  bool ReachedEnd() const { return reachedEnd_; }
  // Can run twice, from the caller and then from the destructor, because ops_ is cleared.
  void Close() {
    if (ops_ != nullptr) SDL_FreeRW(ops_);
    ops_ = nullptr;
  }

 private:
  static WatchedSource& Self(SDL_RWops* ops) {
    return *static_cast<WatchedSource*>(ops->hidden.unknown.data1);
  }

  SDL_RWops* file_;
  SDL_RWops* ops_;
  bool reachedEnd_ = false;
};

LoadedPicture Problem(PictureProblem problem, std::string message) {
  LoadedPicture result;
  result.problem = problem;
  result.message = std::move(message);
  return result;
}

}  // namespace

LoadedPicture LoadPictureFile(const std::string& path) {
  std::error_code error;
  // is_regular_file also answers false on a filesystem error, and that case is reported as missing
  // too.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    LoadedPicture missing =
        Problem(PictureProblem::kUnreadable, "No picture file at '" + path + "'");
    missing.missing = true;
    return missing;
  }
  const std::string unreadable = "Can't read the picture '" + path + "': ";
  std::ifstream in(path, std::ios::binary);
  if (!in) return Problem(PictureProblem::kUnreadable, unreadable + "it cannot be opened");
  // Only the first 64 KiB are read. A JPEG whose frame header lies further in claims 0 x 0, passes
  // this check and is stopped only by the decoded-size check.
  std::vector<unsigned char> head(64 * 1024);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  const std::size_t headSize = static_cast<std::size_t>(in.gcount());
  in.close();
  if (headSize == 0) return Problem(PictureProblem::kUnreadable, unreadable + "the file is empty");
  std::int64_t claimedWidth, claimedHeight;
  ClaimedSize(head.data(), headSize, claimedWidth, claimedHeight);
  // Divided, not multiplied: a header may claim sizes whose product overflows.
  if (claimedWidth > 0 && claimedHeight > gdi::kMaxBitmapPixels / claimedWidth) {
    return Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
  }

  // GIFs are tested first and leave this function here, so LoaderFor never sees them.
  if (LooksLikeGif(head.data(), headSize)) return LoadGifFile(path);

  const Loader loader = LoaderFor(head.data(), headSize);
  if (loader == nullptr) {
    return Problem(PictureProblem::kUnreadable,
                   unreadable + "it is not a picture (not a GIF, PNG, BMP, JPEG or WebP file)");
  }
  InitDecoder();
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr)
    return Problem(PictureProblem::kUnreadable, unreadable + "it cannot be opened");
  WatchedSource source(file);
  SDL_Surface* decoded = source.Get() ? loader(source.Get()) : nullptr;
  // A decoder that gave up after asking for bytes beyond the end wanted more.
  const bool readToTheEnd = source.ReachedEnd();
  source.Close();
  SDL_RWclose(file);
  if (decoded == nullptr) {
    return Problem(
        PictureProblem::kUnreadable,
        unreadable + (readToTheEnd ? std::string("the file is cut short")
                                   : std::string("it is broken (") + IMG_GetError() + ")"));
  }
  // A decoded picture may be larger than its header claims: refuse it before
  // the conversion allocates four bytes a pixel.
  if (std::int64_t{decoded->w} * decoded->h > gdi::kMaxBitmapPixels) {
    SDL_FreeSurface(decoded);
    return Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
  }
  // A colour key (a GIF's transparent index) becomes alpha 0 in the conversion.
  Uint32 key = 0;
  // SDL_GetColorKey returns 0 only when the surface has a key, which for a paletted surface is a
  // palette index.
  const bool keyed = SDL_GetColorKey(decoded, &key) == 0;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, kPixelFormat, 0);
  if (rgba != nullptr && keyed && !SDL_ISPIXELFORMAT_ALPHA(decoded->format->format)) {
    // Make sure: mark keyed pixels transparent from the decoded surface.
    SDL_LockSurface(decoded);
    SDL_LockSurface(rgba);
    // Each raw pixel of 1 to 4 bytes is copied into value and kept to that width before it is
    // compared with the key. With one-byte paletted pixels and key 5, every pixel of index 5 gets
    // its alpha cleared in rgba.
    const int bytes = decoded->format->BytesPerPixel;
    for (int y = 0; y < decoded->h; ++y) {
      const auto* from = static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch;
      auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch);
      for (int x = 0; x < decoded->w; ++x) {
        Uint32 value = 0;
        std::memcpy(&value, from + x * bytes, static_cast<std::size_t>(bytes));
        if (bytes < 4) value &= (Uint32{1} << (8 * bytes)) - 1;
        if (value == key) to[x] &= 0x00FFFFFFu;
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_UnlockSurface(decoded);
  }
  // decoded is not needed on either path, so it is freed before the conversion result is checked.
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) {
    return Problem(PictureProblem::kUnreadable,
                   "Can't convert the picture '" + path + "': " + SDL_GetError());
  }

  gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(rgba->w, rgba->h);
  if (bitmap == nullptr) {
    // A bitmap that cannot be created is blamed on an empty picture when a side is 0, and on its
    // size otherwise.
    const bool empty = rgba->w <= 0 || rgba->h <= 0;
    SDL_FreeSurface(rgba);
    return empty ? Problem(PictureProblem::kUnreadable, "The picture '" + path + "' is empty")
                 : Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
  }
  const gdi::PixelView view = gdi::GetBitmapPixels(bitmap);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* from =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(view.data) +
                                                static_cast<std::size_t>(y) * view.strideBytes);
    for (int x = 0; x < rgba->w; ++x) {
      // rgba holds R in the low byte and A in the top byte, so an opaque pixel only loses its
      // alpha byte to become 0x00BBGGRR.
      const Uint32 pixel = from[x];
      const Uint32 alpha = pixel >> 24;
      if (alpha == 255) {
        to[x] = pixel & 0x00FFFFFFu;
      } else {
        // Onto black: each channel times alpha.
        const Uint32 r = (pixel & 0xFF) * alpha / 255;
        const Uint32 g = ((pixel >> 8) & 0xFF) * alpha / 255;
        const Uint32 b = ((pixel >> 16) & 0xFF) * alpha / 255;
        to[x] = r | (g << 8) | (b << 16);
      }
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  LoadedPicture result;
  result.bitmap = bitmap;
  return result;
}

bool SavePictureAsGif(gdi::HBITMAP bitmap, const std::string& path, std::string* message) {
  auto fail = [&](const std::string& text) {
    if (message != nullptr) *message = text;
    return false;
  };
  const gdi::Size size = gdi::GetBitmapSize(bitmap);
  if (bitmap == nullptr || size.cx <= 0 || size.cy <= 0 || size.cx > 65535 || size.cy > 65535) {
    return fail("A GIF file needs a bitmap of 1 to 65535 pixels each way");
  }
  const gdi::PixelView view = gdi::GetBitmapPixels(bitmap);
  const std::size_t count = static_cast<std::size_t>(size.cx) * size.cy;
  auto pixel = [&](std::size_t i) -> std::uint32_t {
    const std::size_t y = i / size.cx, x = i % size.cx;
    // A monochrome view holds one byte a pixel, and any nonzero byte reads as white. A colour view
    // holds 32-bit pixels whose top byte is dropped.
    if (view.monochrome) {
      return static_cast<const std::uint8_t*>(view.data)[y * view.strideBytes + x] ? 0xFFFFFF : 0;
    }
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(view.data) +
                                                  y * view.strideBytes)[x] &
           0xFFFFFF;
  };

  std::vector<GifByteType> indices(count);
  std::vector<GifColorType> palette;
  std::unordered_map<std::uint32_t, GifByteType> lookup;
  bool exact = true;
  // One pass builds the palette in order of first appearance together with each pixel's index. It
  // stops at the 257th distinct colour, and the partial result is then discarded.
  for (std::size_t i = 0; i < count && exact; ++i) {
    const std::uint32_t c = pixel(i);
    auto found = lookup.find(c);
    if (found == lookup.end()) {
      if (palette.size() == 256) {
        exact = false;
        break;
      }
      found = lookup.emplace(c, static_cast<GifByteType>(palette.size())).first;
      // The channels are split from 0x00BBGGRR: 0x00336699 gives red 0x99, green 0x66 and blue
      // 0x33, with each cast keeping the low byte.
      palette.push_back({static_cast<GifByteType>(c & 0xFF), static_cast<GifByteType>(c >> 8),
                         static_cast<GifByteType>(c >> 16)});
    }
    indices[i] = found->second;
  }
  if (!exact) {
    // More than 256 colours: giflib's median-cut quantiser picks the palette.
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t c = pixel(i);
      red[i] = c & 0xFF;
      green[i] = (c >> 8) & 0xFF;
      blue[i] = (c >> 16) & 0xFF;
    }
    // GifQuantizeBuffer writes every pixel's index and the palette, and sets paletteSize to the
    // number of entries it filled.
    int paletteSize = 256;
    palette.assign(256, GifColorType{});
    if (GifQuantizeBuffer(static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy),
                          &paletteSize, red.data(), green.data(), blue.data(), indices.data(),
                          palette.data()) != GIF_OK) {
      return fail("Can't reduce the colours of the picture for '" + path + "'");
    }
    palette.resize(static_cast<std::size_t>(paletteSize));
  }
  // A colour map holds a power of two entries. Five colours give GifBitSize 3 and a map of 8, with
  // the three extra entries black.
  const int mapSize = 1 << GifBitSize(static_cast<int>(std::max<std::size_t>(palette.size(), 2)));
  palette.resize(static_cast<std::size_t>(mapSize), GifColorType{});

  // Opened here rather than by giflib, which would make the file readable by
  // its owner only; this way the user's umask decides, as for any other file.
  const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (handle < 0) return fail("Can't write '" + path + "': " + std::strerror(errno));
  int error = 0;
  GifFileType* gif = EGifOpenFileHandle(handle, &error);  // closes the handle from now on
  if (gif == nullptr) {
    ::close(handle);
    return fail("Can't write '" + path + "': " + GifErrorString(error));
  }
  ColorMapObject* map = GifMakeMapObject(mapSize, palette.data());
  bool ok = map != nullptr;
  // Writes one 8-bit screen with the palette as its global map and background index 0. Then one
  // non-interlaced image covers it with no map of its own, written row by row.
  ok = ok && EGifPutScreenDesc(gif, size.cx, size.cy, 8, 0, map) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, size.cx, size.cy, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < size.cy; ++y) {
    ok =
        EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * size.cx, size.cx) == GIF_OK;
  }
  // Saved before EGifCloseFile, which frees gif. A write error is reported in preference to a
  // close error.
  const int writeError = gif->Error;
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) {
    return fail("Can't write '" + path + "': " + GifErrorString(writeError ? writeError : error));
  }
  return true;
}

bool ReadPictureSize(const std::string& path, std::int64_t& width, std::int64_t& height) {
  width = height = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> head(64 * 1024);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // Only the header is consulted, so a WebP file, or a JPEG whose frame header lies past the first
  // 64 KiB, answers false.
  ClaimedSize(head.data(), static_cast<std::size_t>(in.gcount()), width, height);
  return width > 0 && height > 0;
}

bool SavePictureAsPng(gdi::HBITMAP bitmap, const std::string& path, std::string* message) {
  const gdi::Size size = gdi::GetBitmapSize(bitmap);
  // A null bitmap gets an empty view, whose null pixels SavePixelsAsPng refuses with its own
  // message.
  const gdi::PixelView view = bitmap != nullptr ? gdi::GetBitmapPixels(bitmap) : gdi::PixelView{};
  // A monochrome view has one byte a pixel, not the 32-bit pixels SavePixelsAsPng reads.
  if (view.monochrome) {
    if (message != nullptr) *message = "A PNG file is written from a colour bitmap";
    return false;
  }
  return SavePixelsAsPng(static_cast<const std::uint32_t*>(view.data), size.cx, size.cy,
                         view.strideBytes, path, message, true);
}

}  // namespace platform
