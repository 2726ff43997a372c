#pragma once
// Picture files: decoding a GIF (with giflib) or a PNG, BMP, JPEG or WebP
// picture (through PictureCodec) into a new colour bitmap, and writing a colour
// bitmap as a GIF or PNG file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"

namespace platform {

enum class PictureProblem {
  kNone,
  kUnreadable,  // missing, not a picture, truncated or otherwise broken
  kTooBig,      // a real picture, but more pixels than a bitmap may hold
};

struct LoadedPicture {
  gdi::OwnedBitmap bitmap;  // empty when the picture could not be read
  PictureProblem problem = PictureProblem::kNone;
  // Unreadable because there is no file at the path at all (nothing there, or
  // a folder), rather than a file that is there but broken.
  bool missing = false;
  // What went wrong, for people: the file's path and why ("it is not a
  // picture", "the file is cut short", ...).
  std::string message;
  // The size the file's header gives, once it was read (also when the
  // picture was refused as too big); 0 x 0 before that.
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// The largest picture file read: an uncompressed picture needs at most 4
// bytes a pixel, and no picture that a bitmap of the budget can hold comes
// near this size.
constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{64} << 20;

// What a picture's header says, read without decoding it.
struct PictureHeader {
  enum class Format { kUnknown, kGif, kPng, kBmp, kJpeg, kWebp };
  Format format = Format::kUnknown;
  // The size of the bitmap the picture decodes into; 0 x 0 when the header
  // gives none (a broken file).
  std::int64_t width = 0;
  std::int64_t height = 0;
  // The most pixels that decoding one image of the file works through (a
  // GIF image may be larger than its screen).
  std::int64_t decodedPixels = 0;
  // No size because the bytes end before the header does.
  bool cutShort = false;
};

// Reads the header of a picture held in memory: the GIF screen and every
// image in the file, PNG, BMP, JPEG wherever its frame header sits, and
// WebP (VP8, VP8L and VP8X).
PictureHeader ReadPictureHeader(const unsigned char* bytes, std::size_t size);

// Asked with the size a picture's header gives, before anything is decoded:
// false refuses the picture as too big.
using PictureSizeCheck = std::function<bool(std::int64_t width, std::int64_t height)>;

// Decodes the file into a new colour bitmap of its own size. Only the first
// frame of an animated picture is read, on the picture's whole screen. Pixels the file marks
// transparent read as black; partly transparent ones are blended onto black.
// Only a regular file of at most kMaxPictureFileBytes is read. A picture
// whose bitmap would not fit in what is left of the drawing layer's budget,
// or that `accept` refuses, is too big, told from its header.
LoadedPicture LoadPictureFile(const std::string& path, const PictureSizeCheck& accept = {});

// Writes the bitmap as a GIF file, replacing any old one whole (see
// ReplaceFileAtomically). Up to 256 distinct colours are kept exactly; more
// are reduced to a 256-colour palette. False with a message when the file
// cannot be written; the old file is then untouched.
bool SavePictureAsGif(gdi::HBITMAP bitmap, const std::string& path, std::string* message = nullptr);

// Writes the bitmap as a 32-bit PNG file in which black, the see-through
// colour of every picture the game paints, is transparent (for icons),
// replacing any old one whole. False with a message when the file cannot be
// written; the old file is then untouched.
bool SavePictureAsPng(gdi::HBITMAP bitmap, const std::string& path, std::string* message = nullptr);

}  // namespace platform
