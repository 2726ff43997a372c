#pragma once
// Fills a run of pixels with one colour. The sky and the ground are most of a
// frame's pixels and each is one colour, so this is the frame's largest
// single cost: it uses the widest stores the processor offers.

#include <cstddef>
#include <cstdint>

namespace gdi {

void FillPixels(std::uint32_t* pPixels, std::size_t pCount, std::uint32_t pColour);

}  // namespace gdi
