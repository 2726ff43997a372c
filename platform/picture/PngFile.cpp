#include "platform/picture/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/files/AtomicFile.h"

namespace platform {

namespace {

// A place SDL_image writes into: the PNG is made in memory, so that nothing
// reaches the disk until it is whole.
class MemoryTarget {
 public:
  MemoryTarget() : ops_(SDL_AllocRW()) {
    if (ops_ == nullptr) return;
    ops_->type = SDL_RWOPS_UNKNOWN;
    ops_->hidden.unknown.data1 = &bytes_;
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
  ~MemoryTarget() {
    if (ops_ != nullptr) SDL_FreeRW(ops_);
  }
  MemoryTarget(const MemoryTarget&) = delete;
  MemoryTarget& operator=(const MemoryTarget&) = delete;

  SDL_RWops* Get() const { return ops_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  static std::string& Bytes(SDL_RWops* ops) {
    return *static_cast<std::string*>(ops->hidden.unknown.data1);
  }

  SDL_RWops* ops_;
  std::string bytes_;
};

}  // namespace

bool SavePixelsAsPng(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                     std::int32_t strideBytes, const std::string& path, std::string* message,
                     bool blackIsSeeThrough) {
  const auto fail = [&](const std::string& text) {
    if (message != nullptr) *message = text;
    return false;
  };
  if (pixels == nullptr || width <= 0 || height <= 0 || strideBytes < width * 4) {
    return fail("Can't write '" + path + "': there is no picture to write");
  }
  // Our pixel is the byte order R, G, B, A of ABGR8888 on a little-endian
  // machine; its top byte is 0, so it is copied with alpha set to opaque
  // (black alone left see-through when asked).
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) return fail("Can't write '" + path + "': " + SDL_GetError());
  SDL_LockSurface(surface);
  for (std::int32_t y = 0; y < height; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * strideBytes);
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                static_cast<std::size_t>(y) * surface->pitch);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t colour = from[x] & 0xFFFFFFu;
      to[x] = blackIsSeeThrough && colour == 0 ? 0u : colour | 0xFF000000u;
    }
  }
  SDL_UnlockSurface(surface);
  MemoryTarget target;
  const bool encoded = target.Get() != nullptr && IMG_SavePNG_RW(surface, target.Get(), 0) == 0;
  SDL_FreeSurface(surface);
  if (!encoded) return fail("Can't write '" + path + "': " + IMG_GetError());
  return WritePictureBytes(path, target.Bytes(), message);
}

bool WritePictureBytes(const std::string& path, std::string_view bytes, std::string* message) {
  // The atomic replace itself leaves a device, pipe or folder at the path alone.
  std::string problem;
  if (ReplaceFileAtomically(path, bytes, &problem)) return true;
  if (message != nullptr) *message = "Can't write '" + path + "': " + problem;
  return false;
}

}  // namespace platform
