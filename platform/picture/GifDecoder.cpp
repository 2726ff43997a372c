#include "platform/picture/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/GdiHandles.h"

namespace platform {

namespace {

LoadedPicture Problem(PictureProblem problem, std::string message) {
  LoadedPicture result;
  result.problem = problem;
  result.message = std::move(message);
  return result;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Many GIF writers leave off the final empty block and the trailer. Reading
// on past the end gives up to two zero bytes, which end the image's data, so
// such a file still shows; truncated pixel data stays an error.
struct Source {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  int padding = 2;
  bool reachedEnd = false;  // a read found fewer bytes than it asked for
};

int ReadSource(GifFileType* gif, GifByteType* to, int count) {
  auto* source = static_cast<Source*>(gif->UserData);
  if (count < 0) return 0;
  const std::size_t take = std::min(static_cast<std::size_t>(count), source->size - source->at);
  if (take > 0) std::memcpy(to, source->data + source->at, take);
  source->at += take;
  int got = static_cast<int>(take);
  if (got < count) source->reachedEnd = true;
  while (got < count && source->padding > 0) {
    to[got++] = 0;
    --source->padding;
  }
  return got;
}

std::string Reason(int error) {
  const char* text = GifErrorString(error);
  return text ? text : "broken GIF data";
}

// The rows of an interlaced image arrive in four passes: every 8th row from
// 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<std::int32_t> RowOrder(std::int32_t height, bool interlaced) {
  std::vector<std::int32_t> order;
  order.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (std::int32_t y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  constexpr std::array<std::int32_t, 4> kStart{0, 4, 2, 1};
  constexpr std::array<std::int32_t, 4> kStep{8, 8, 4, 2};
  for (std::size_t pass = 0; pass < kStart.size(); ++pass) {
    for (std::int32_t y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  }
  return order;
}

}  // namespace

bool LooksLikeGif(const unsigned char* head, std::size_t size) {
  return size >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0);
}

LoadedPicture LoadGifData(const std::string& path, const unsigned char* data, std::size_t size) {
  const std::string unreadable = "Can't read the picture '" + path + "': ";
  Source source{data, size};
  // Whatever giflib calls it, an error after the file ran out is a file cut short.
  const auto broken = [&](int error) {
    return Problem(PictureProblem::kUnreadable,
                   unreadable + (source.reachedEnd ? "the file is cut short" : Reason(error)));
  };
  int error = 0;
  GifFile gif(DGifOpen(&source, ReadSource, &error));
  if (!gif) return broken(error);

  // Walk the records to the first image; a graphic control block before it
  // may name a transparent palette index.
  int transparentIndex = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) {
      return broken(gif->Error);
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
    if (record == TERMINATE_RECORD_TYPE) {
      return Problem(PictureProblem::kUnreadable, unreadable + "it holds no image");
    }
    if (record != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) {
      return broken(gif->Error);
    }
    // Each block is its length byte followed by that many bytes.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
      transparentIndex = (block[1] & 0x01) ? block[4] : -1;
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) {
        return broken(gif->Error);
      }
    }
  }
  if (DGifGetImageDesc(gif.get()) != GIF_OK) {
    return broken(gif->Error);
  }

  const GifImageDesc& image = gif->Image;
  const std::int64_t imageWidth = image.Width;
  const std::int64_t imageHeight = image.Height;
  if (imageWidth <= 0 || imageHeight <= 0) {
    return Problem(PictureProblem::kUnreadable, unreadable + "its image is empty");
  }
  // Every row of the image has to be decoded, even rows off the screen.
  if (imageWidth * imageHeight > gdi::kMaxBitmapPixels) {
    return Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
  }
  std::int64_t width = gif->SWidth;
  std::int64_t height = gif->SHeight;
  if (width <= 0 || height <= 0) {
    width = image.Left + imageWidth;
    height = image.Top + imageHeight;
  }
  if (width * height > gdi::kMaxBitmapPixels) {
    return Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
  }
  const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
  if (map == nullptr || map->Colors == nullptr || map->ColorCount <= 0) {
    return Problem(PictureProblem::kUnreadable, unreadable + "it has no colour table");
  }
  // Indices beyond the table, and the transparent one, read as black.
  std::array<std::uint32_t, 256> colours{};
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
    const GifColorType& c = map->Colors[i];
    colours[static_cast<std::size_t>(i)] =
        std::uint32_t{c.Red} | (std::uint32_t{c.Green} << 8) | (std::uint32_t{c.Blue} << 16);
  }
  if (transparentIndex >= 0) colours[static_cast<std::size_t>(transparentIndex)] = 0;

  gdi::OwnedBitmap bitmap(gdi::CreateCompatibleBitmap(static_cast<std::int32_t>(width),
                                                      static_cast<std::int32_t>(height)));
  if (!bitmap) {
    return Problem(PictureProblem::kTooBig, "The picture '" + path + "' is too big");
  }
  const gdi::PixelView view = gdi::GetBitmapPixels(bitmap.get());
  // The part of each image row that lands on the screen.
  const std::int64_t endColumn = std::min<std::int64_t>(imageWidth, width - image.Left);
  std::vector<GifPixelType> line(static_cast<std::size_t>(imageWidth));
  for (const std::int32_t row : RowOrder(static_cast<std::int32_t>(imageHeight), image.Interlace)) {
    if (DGifGetLine(gif.get(), line.data(), static_cast<int>(imageWidth)) != GIF_OK) {
      return broken(gif->Error);
    }
    const std::int64_t y = image.Top + row;
    if (y >= height) continue;
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(view.data) +
                                                static_cast<std::size_t>(y) * view.strideBytes);
    for (std::int64_t x = 0; x < endColumn; ++x) {
      to[image.Left + x] = colours[line[static_cast<std::size_t>(x)]];
    }
  }
  LoadedPicture result;
  result.bitmap = std::move(bitmap);
  return result;
}

}  // namespace platform
