#pragma once
// SDL2's own colour-key blit of a picture, as a yardstick for our sprite blit
// in the benchmarks (which may not include SDL themselves).

#include <memory>

#include "platform/gdi/Gdi.h"

namespace platform {

class SdlBlitReference {
 public:
  // Copies the picture into an SDL surface with black as its colour key
  // (RLE-accelerated when rle is true) and makes a destination surface of
  // destWidth x destHeight.
  SdlBlitReference(gdi::HBITMAP picture, int destWidth, int destHeight, bool rle);
  ~SdlBlitReference();
  SdlBlitReference(const SdlBlitReference&) = delete;
  SdlBlitReference& operator=(const SdlBlitReference&) = delete;

  bool Ready() const;
  // One colour-key blit of the whole picture to (x, y) of the destination.
  void Blit(int x, int y);

 private:
  struct Surfaces;
  std::unique_ptr<Surfaces> surfaces_;
};

}  // namespace platform
