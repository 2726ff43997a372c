#pragma once
// The pictures that giflib does not read: PNG, BMP, JPEG and WebP bytes held
// in memory decoded to pixels, and pixels encoded as PNG bytes. Only bytes and
// pixels cross this line; the decoding library stays behind it
// (platform/sdl/SdlPictureCodec.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct DecodedPicture {
  enum class Outcome {
    kDecoded,
    kNotAPicture,  // not a PNG, BMP, JPEG or WebP file
    kCannotStart,  // the decoder could not be set up; reason says why
    kCutShort,     // the decoder gave up after asking for bytes beyond the end
    kBroken,       // the decoder refused the file; reason says why
    kTooBig,       // more pixels than allowed
    kUnconverted,  // decoded, but not to our pixels; reason says why
  };
  Outcome outcome = Outcome::kNotAPicture;
  std::string reason;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // width x height pixels, rows strideBytes apart, each 0xAABBGGRR: red in
  // the low byte, alpha in the top one (0 clear, 255 opaque). Pixels the file
  // marks transparent by a colour key have alpha 0. They are the decoder's
  // own buffer, read where it lies rather than copied, and stay as long as
  // owner does.
  const std::uint32_t* pixels = nullptr;
  std::int32_t strideBytes = 0;
  std::shared_ptr<const void> owner;
};

// Decodes a PNG, BMP, JPEG or WebP picture. One decoded to more than
// allowedPixels is refused before its pixels are converted.
DecodedPicture DecodePicture(const unsigned char* bytes, std::size_t size,
                             std::int64_t allowedPixels);

// Encodes width x height pixels of the form 0xAABBGGRR, rows strideBytes
// apart, as the bytes of a 32-bit PNG file with alpha. False with the reason
// when they cannot be encoded.
bool EncodePng(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
               std::int32_t strideBytes, std::string& png, std::string* reason);

}  // namespace platform
