#pragma once
// A program folder of the fuzz run's own in the temp folder, with a headless
// host installed as the current host, made once per process. Each input is
// written to a file there and read back through the game's real readers.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/HeadlessHost.h"

class FuzzWorld {
 public:
  static FuzzWorld& Get();

  const std::filesystem::path& Folder() const { return folder_; }
  // Writes the bytes to the file (relative to the program folder) and
  // returns its full path.
  std::string Write(const std::string& relativePath, const std::uint8_t* data,
                    std::size_t size) const;

 private:
  FuzzWorld();

  std::filesystem::path folder_;
  std::unique_ptr<platform::HeadlessHost> host_;
};
