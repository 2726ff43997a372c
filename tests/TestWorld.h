#pragma once
// A program folder of the test's own in the temp folder, with a headless host
// installed as the current host. Tests paint the pictures they need into it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/headless/HeadlessHost.h"
#include "tests/ScratchFolder.h"
#include "tools/PaintedFile.h"

class TestWorld {
 public:
  using Painter = PixelPainter;

  explicit TestWorld(platform::HeadlessHost::Options options = {});
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  platform::HeadlessHost& Host() { return *host_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }

  // Writes a GIF of the given size; each pixel's colour comes from the painter
  // (0x00BBGGRR). The path is relative to the program folder.
  void WritePicture(const std::string& relativePath, std::int32_t width, std::int32_t height,
                    const Painter& painter) const;
  // Holds exactly these keys from the next frame on: presses what is new and
  // releases what is no longer held, as a bot choosing keys each frame needs.
  void HoldKeysFromNextFrame(const std::set<std::uint8_t>& keys);
  // The build's scenery and title cards, with the read-me, success and death
  // notices as small plain pictures.
  void WriteNotices() const;

 private:
  ScratchFolder folder_;
  std::unique_ptr<platform::HeadlessHost> host_;
  std::set<std::uint8_t> held_;
};
