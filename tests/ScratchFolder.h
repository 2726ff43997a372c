#pragma once
// A folder of the test's own under the temp folder, made new for every
// ScratchFolder (never one left over from an earlier run) and removed with
// everything in it when the ScratchFolder goes.

#include <filesystem>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

  // Leaves the folder in place when the running test has failed, for its logs.
  void KeepIfTestFails() { keepIfTestFails_ = true; }

 private:
  std::filesystem::path path_;
  bool keepIfTestFails_ = false;
};
