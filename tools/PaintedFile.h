#pragma once
// Small picture files painted by a function, for the tests, the benchmarks
// and the fuzz corpus: a GIF through the platform's writer, and the bytes of
// an uncompressed BMP written by hand.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using PixelPainter = std::function<std::uint32_t(std::int32_t x, std::int32_t y)>;

// Writes a GIF whose pixel (x, y) is paint(x, y), a 0x00BBGGRR colour, making
// the folders on the way. False with the reason in `message` when it cannot.
bool WritePaintedGif(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                     const PixelPainter& paint, std::string* message = nullptr);

// A 24-bit uncompressed BMP of the pixels, given row by row from the top as
// 0x00BBGGRR colours; the file stores the rows bottom-up, each padded to 4 bytes.
std::string BmpBytes(std::int32_t width, std::int32_t height,
                     const std::vector<std::uint32_t>& pixels);
