#pragma once
// GIF files read with giflib: the first image of the file placed on its
// logical screen. Players' own GIFs come through here rather than through the
// general decoder, whose GIF reader misbehaves on some broken files.

#include <cstddef>
#include <string>

#include "platform/picture/PictureFile.h"

namespace platform {

// True when the bytes begin like a GIF file ("GIF87a" or "GIF89a").
bool LooksLikeGif(const unsigned char* head, std::size_t size);

// Decodes the first image of a GIF file held in memory (read from path, which
// names it in messages) into a new colour bitmap the size of the file's
// logical screen (the image's own extent when the screen is given as empty).
// Places the image does not cover, and its transparent index, read as black.
LoadedPicture LoadGifData(const std::string& path, const unsigned char* data, std::size_t size);

}  // namespace platform
