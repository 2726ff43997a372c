#pragma once
// A memory device context with at most one bitmap of its own selected into
// it, both released on every way out: a scratch surface that an error in the
// middle of drawing must not leak, or the long-lived picture of a sprite.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"

namespace gdi {

class MemoryDC {
 public:
  // A new context holding the stock bitmap.
  MemoryDC();
  ~MemoryDC();
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  // Releases the bitmap held so far, then selects this one and owns it. A null
  // bitmap leaves the context on its stock bitmap.
  void Hold(OwnedBitmap bitmap);
  // Puts the stock bitmap back and deletes the one held; the context stays.
  void Release();

  HDC dc() const { return dc_.get(); }
  // The bitmap held; null when there is none.
  HBITMAP bitmap() const { return bitmap_.get(); }

 private:
  OwnedDC dc_;
  OwnedBitmap bitmap_;
  HBITMAP previous_ = nullptr;
};

}  // namespace gdi
