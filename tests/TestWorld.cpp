/*
 * Sets up the test's program folder and headless host. The host is made with the scratch folder as
 * its program folder and stays installed as the current host until the world is destroyed.
 * Pictures are painted into the folder as GIFs, key changes are scheduled on the host by frame,
 * and WriteNotices fills the images folder.
 */
#include "tests/TestWorld.h"

#include <gtest/gtest.h>

#include "tools/PaintedFile.h"

namespace fs = std::filesystem;

TestWorld::TestWorld(platform::HeadlessHost::Options options) {
  options.programFolder = folder_.Path().string();
  host_ = std::make_unique<platform::HeadlessHost>(options);
  platform::SetCurrentHost(host_.get());
}

TestWorld::~TestWorld() {
  platform::SetCurrentHost(nullptr);
}

void TestWorld::WritePicture(const std::string& relativePath, std::int32_t width,
                             std::int32_t height, const Painter& painter) const {
  std::string message;
  EXPECT_TRUE(WritePaintedGif(folder_ / relativePath, width, height, painter, &message)) << message;
}

void TestWorld::HoldKeysFromNextFrame(const std::set<std::uint8_t>& keys) {
  // A change always takes effect on the frame after the host's current one. For example, holding
  // {A, B} and then asking for {B, C} schedules a release of A and a press of C, and leaves B
  // alone.
  const std::int32_t next = host_->Frame() + 1;
  for (const std::uint8_t key : held_) {
    if (!keys.count(key)) host_->ScheduleKeyRelease(next, key);
  }
  for (const std::uint8_t key : keys) {
    if (!held_.count(key)) host_->ScheduleKeyPress(next, key);
  }
  held_ = keys;
}

void TestWorld::WriteNotices() const {
  // The scenery and title cards the build painted, then plain notices of known
  // sizes over the build's own.
  const fs::path builtImages = fs::path(MORROWGATE_BUILD_DIR) / "images";
  if (fs::is_directory(builtImages)) {
    fs::create_directories(folder_ / "images");
    fs::copy(builtImages, folder_ / "images",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }
  const auto plain = [](std::uint32_t colour) {
    return [colour](std::int32_t, std::int32_t) { return colour; };
  };
  // These are written after the copy, so they replace any read-me, success and death pictures the
  // build provided.
  WritePicture("images/Text_Readme.gif", 300, 40, plain(0x00FFFF));
  WritePicture("images/Text_Success.gif", 200, 40, plain(0x00FF00));
  WritePicture("images/Text_Death.gif", 100, 40, plain(0x0000FF));
}
