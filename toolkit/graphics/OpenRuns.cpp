#include "toolkit/graphics/OpenRuns.h"

void OpenRuns::Reserve(std::int32_t pWidth) {
  // Open runs are parted by closed pixels: at most one in two pixels starts one.
  const std::size_t most = static_cast<std::size_t>(std::max(pWidth, 0)) / 2 + 1;
  if (mRuns.size() < most) {
    mRuns.resize(most);
    mSpare.resize(most);
  }
}
