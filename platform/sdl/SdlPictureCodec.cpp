// PictureCodec over SDL2_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/picture/PictureCodec.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

namespace {

// Our pixel, 0xAABBGGRR, is on a little-endian machine the byte order R, G,
// B, A of SDL's ABGR8888.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ABGR8888;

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
  explicit WatchedSource(SDL_RWops* file) : file_(file), ops_(SDL_AllocRW()) {
    if (!ops_) return;
    ops_->type = SDL_RWOPS_UNKNOWN;
    ops_->hidden.unknown.data1 = this;
    ops_->size = [](SDL_RWops* ops) { return SDL_RWsize(Self(ops).file_); };
    ops_->seek = [](SDL_RWops* ops, Sint64 offset, int whence) {
      return SDL_RWseek(Self(ops).file_, offset, whence);
    };
    ops_->read = [](SDL_RWops* ops, void* to, size_t size, size_t count) {
      WatchedSource& self = Self(ops);
      const size_t got = SDL_RWread(self.file_, to, size, count);
      if (got < count) self.reachedEnd_ = true;
      return got;
    };
    ops_->write = [](SDL_RWops*, const void*, size_t, size_t) { return size_t{0}; };
    ops_->close = [](SDL_RWops*) { return 0; };
  }
  WatchedSource(const WatchedSource&) = delete;
  WatchedSource& operator=(const WatchedSource&) = delete;

  SDL_RWops* Get() const { return ops_.get(); }
  bool ReachedEnd() const { return reachedEnd_; }

 private:
  static WatchedSource& Self(SDL_RWops* ops) {
    return *static_cast<WatchedSource*>(ops->hidden.unknown.data1);
  }

  SDL_RWops* file_;
  sdl::AllocatedRWopsPtr ops_;
  bool reachedEnd_ = false;
};

// A place SDL_image writes into: the PNG is made in memory, so that nothing
// reaches the disk until it is whole.
class MemoryTarget {
 public:
  explicit MemoryTarget(std::string& bytes) : ops_(SDL_AllocRW()) {
    if (!ops_) return;
    ops_->type = SDL_RWOPS_UNKNOWN;
    ops_->hidden.unknown.data1 = &bytes;
    ops_->size = [](SDL_RWops* ops) { return static_cast<Sint64>(Bytes(ops).size()); };
    ops_->seek = [](SDL_RWops* ops, Sint64 offset, int whence) -> Sint64 {
      // Only where it stands: a PNG is written straight through.
      if (offset == 0 && whence != RW_SEEK_SET) return static_cast<Sint64>(Bytes(ops).size());
      return SDL_SetError("cannot seek while writing a PNG");
    };
    ops_->read = [](SDL_RWops*, void*, size_t, size_t) { return size_t{0}; };
    ops_->write = [](SDL_RWops* ops, const void* from, size_t size, size_t count) {
      Bytes(ops).append(static_cast<const char*>(from), size * count);
      return count;
    };
    ops_->close = [](SDL_RWops*) { return 0; };
  }
  MemoryTarget(const MemoryTarget&) = delete;
  MemoryTarget& operator=(const MemoryTarget&) = delete;

  SDL_RWops* Get() const { return ops_.get(); }

 private:
  static std::string& Bytes(SDL_RWops* ops) {
    return *static_cast<std::string*>(ops->hidden.unknown.data1);
  }

  sdl::AllocatedRWopsPtr ops_;
};

DecodedPicture Failed(DecodedPicture::Outcome outcome, std::string reason = {}) {
  DecodedPicture result;
  result.outcome = outcome;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

DecodedPicture DecodePicture(const unsigned char* bytes, std::size_t size,
                             std::int64_t allowedPixels) {
  using Outcome = DecodedPicture::Outcome;
  const Loader loader = LoaderFor(bytes, size);
  if (loader == nullptr) return Failed(Outcome::kNotAPicture);
  InitDecoder();
  sdl::SurfacePtr decoded;
  bool readToTheEnd = false;
  {
    const sdl::RWopsPtr file(SDL_RWFromConstMem(bytes, static_cast<int>(size)));
    if (!file) return Failed(Outcome::kCannotStart, SDL_GetError());
    const WatchedSource source(file.get());
    decoded.reset(source.Get() ? loader(source.Get()) : nullptr);
    // A decoder that gave up after asking for bytes beyond the end wanted more.
    readToTheEnd = source.ReachedEnd();
  }
  if (!decoded) {
    return readToTheEnd ? Failed(Outcome::kCutShort) : Failed(Outcome::kBroken, IMG_GetError());
  }
  // A decoded picture larger than its header claimed is refused before the
  // conversion allocates four bytes a pixel.
  if (std::int64_t{decoded->w} * decoded->h > allowedPixels) return Failed(Outcome::kTooBig);
  // A colour key (a GIF's transparent index) becomes alpha 0 in the conversion.
  Uint32 key = 0;
  const bool keyed = SDL_GetColorKey(decoded.get(), &key) == 0;
  sdl::SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), kPixelFormat, 0));
  if (rgba && keyed && !SDL_ISPIXELFORMAT_ALPHA(decoded->format->format)) {
    // Make sure: mark keyed pixels transparent from the decoded surface.
    SDL_LockSurface(decoded.get());
    SDL_LockSurface(rgba.get());
    const int pixelBytes = decoded->format->BytesPerPixel;
    for (int y = 0; y < decoded->h; ++y) {
      const auto* from = static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch;
      auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch);
      for (int x = 0; x < decoded->w; ++x) {
        Uint32 value = 0;
        std::memcpy(&value, from + x * pixelBytes, static_cast<std::size_t>(pixelBytes));
        if (pixelBytes < 4) value &= (Uint32{1} << (8 * pixelBytes)) - 1;
        if (value == key) to[x] &= 0x00FFFFFFu;
      }
    }
    SDL_UnlockSurface(rgba.get());
    SDL_UnlockSurface(decoded.get());
  }
  decoded.reset();
  if (!rgba) return Failed(Outcome::kUnconverted, SDL_GetError());

  DecodedPicture result;
  result.outcome = Outcome::kDecoded;
  result.width = rgba->w;
  result.height = rgba->h;
  SDL_LockSurface(rgba.get());
  result.pixels = static_cast<const std::uint32_t*>(rgba->pixels);
  result.strideBytes = rgba->pitch;
  result.owner = std::shared_ptr<const void>(rgba.release(), [](const void* surface) {
    auto* held = static_cast<SDL_Surface*>(const_cast<void*>(surface));
    SDL_UnlockSurface(held);
    sdl::handles::FreeSurface()(held);
  });
  return result;
}

bool EncodePng(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
               std::int32_t strideBytes, std::string& png, std::string* reason) {
  const auto fail = [&](const char* text) {
    if (reason != nullptr) *reason = text;
    return false;
  };
  // Read, never written: SDL only wants a pointer it could write through.
  const sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(pixels), width, height, 32, strideBytes, kPixelFormat));
  if (!surface) return fail(SDL_GetError());
  png.clear();
  const MemoryTarget target(png);
  if (!target.Get() || IMG_SavePNG_RW(surface.get(), target.Get(), 0) != 0) {
    return fail(IMG_GetError());
  }
  return true;
}

}  // namespace platform
