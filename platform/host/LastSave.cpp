#include "platform/host/LastSave.h"

#include <utility>

namespace platform {

namespace {
std::function<void()> gLastSave;
}  // namespace

void SetLastSave(std::function<void()> save) {
  gLastSave = std::move(save);
}

void RunLastSave() {
  // Taken out first: a save that ends the same way cannot run it again.
  const std::function<void()> save = std::move(gLastSave);
  gLastSave = nullptr;
  if (!save) return;
  try {
    save();
  } catch (...) {
    // The program ends either way; the save has told what it could.
  }
}

}  // namespace platform
