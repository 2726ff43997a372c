/*
 * Release selects back the bitmap that Hold displaced before dropping the owned one; the
 * destructor runs Release before the context handle goes.
 */
#include "platform/gdi/MemoryDC.h"

#include <utility>

namespace gdi {

MemoryDC::MemoryDC() : dc_(CreateCompatibleDC()) {}

MemoryDC::~MemoryDC() {
  Release();
}

void MemoryDC::Hold(OwnedBitmap bitmap) {
  Release();
  if (!bitmap) return;
  previous_ = SelectBitmap(dc(), bitmap.get());
  bitmap_ = std::move(bitmap);
}

void MemoryDC::Release() {
  if (!bitmap_) return;
  SelectBitmap(dc(), previous_);
  bitmap_.reset();
  previous_ = nullptr;
}

}  // namespace gdi
