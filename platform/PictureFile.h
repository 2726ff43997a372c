#pragma once
// Picture files: decoding a GIF (with giflib) or a PNG, BMP, JPEG or WebP
// picture (with SDL2_image) into a new colour bitmap, and writing a colour
// bitmap as a GIF or PNG file.

#include <cstdint>
#include <string>

#include "platform/gdi/Gdi.h"

namespace platform {

enum class PictureProblem {
  kNone,
  kUnreadable,  // missing, not a picture, truncated or otherwise broken
  kTooBig,      // a real picture, but more pixels than a bitmap may hold
};

struct LoadedPicture {
  gdi::HBITMAP bitmap = nullptr;  // the caller deletes it with gdi::DeleteBitmap
  PictureProblem problem = PictureProblem::kNone;
  // Unreadable because there is no file at the path at all (nothing there, or
  // a folder), rather than a file that is there but broken.
  bool missing = false;
  // What went wrong, for people: the file's path and why ("it is not a
  // picture", "the file is cut short", ...).
  std::string message;
};

// Decodes the file into a new colour bitmap of its own size. Only the first
// frame of an animated picture is read, on the picture's whole screen. Pixels the file marks
// transparent read as black; partly transparent ones are blended onto black.
LoadedPicture LoadPictureFile(const std::string& path);

// Writes the bitmap as a GIF file. Up to 256 distinct colours are kept
// exactly; more are reduced to a 256-colour palette. False with a message when
// the file cannot be written.
bool SavePictureAsGif(gdi::HBITMAP bitmap, const std::string& path, std::string* message = nullptr);

// The size a picture file claims in its header, read without decoding the
// picture. False when the file cannot be read or its format does not say
// (WebP); the decoder may still refuse a file whose header looked sound.
bool ReadPictureSize(const std::string& path, std::int64_t& width, std::int64_t& height);

// Writes the bitmap as a 32-bit PNG file in which black, the see-through
// colour of every picture the game paints, is transparent (for icons). False
// with a message when the file cannot be written.
bool SavePictureAsPng(gdi::HBITMAP bitmap, const std::string& path, std::string* message = nullptr);

}  // namespace platform
